/*
 * Adds the verb that lists actions. The registry's actions are gathered into a map by identifier,
 * which both drops duplicates and sorts the lines, since a QMap iterates in key order.
 */
#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Hosts/Command/Verb.h"

namespace kestrune {

namespace {

ExitCode listActions(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return WrongUsage;

    auto& registry = KTActionRegistry::sharedActionRegistry();
    registry.loadDefinitionFileActions();

    // Where several folders have an identifier, the first is the one that workflows use.
    QMap<QString, QString> names;
    for (const auto& action : registry.regularActions()) {
        if (!names.contains(action->bundleIdentifier()))
            names.insert(action->bundleIdentifier(), action->name());
    }
    // Tabs and line breaks inside a name become single spaces, so each line keeps exactly one tab
    // to split at.
    for (const auto& [identifier, name] : names.asKeyValueRange())
        printLine(identifier.simplified() + u'\t' + name.simplified());
    return Success;
}

// Initialising this constant registers the verb, before main() looks it up.
const bool added = addVerb({ "actions", "", "List the installed actions.",
    "Prints one line for each action: its identifier, a tab and its name. An action that lacks a file, an\n"
    "application or another action that it requires is left out.",
    listActions });

} // namespace

} // namespace kestrune

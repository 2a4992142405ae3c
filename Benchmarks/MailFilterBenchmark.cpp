#include "Benchmarks/Ratio.h"
#include "Engine/Actions/Loading/KTAppDefinitionProxyAction.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/BuiltinActions/KTFilterItemsAction.h"
#include "Platform/System/Locations.h"
#include "Tests/Scripting/ScriptTesting.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune {
namespace {

/// A mail folder of its own for each count, with the messages in an account's inbox and its sent mailbox, and one in
/// ten about the budget.
QString mailFolder(qsizetype count)
{
    QString root = scratchPath(QString("Mail%1").arg(count));
    if (QFileInfo::exists(root))
        return root;
    for (const char* maildir : { "Work", "Work/.Sent" }) {
        for (const char* part : { "cur", "new", "tmp" })
            QDir().mkpath(root + '/' + maildir + '/' + part);
    }
    for (qsizetype index = 0; index < count; ++index) {
        const QString mailbox = index % 2 ? "Work/.Sent" : "Work";
        const QString subject = index % 10 ? QString("Note %1").arg(index) : QString("Budget %1").arg(index);
        writeFile(QString("%1/%2/cur/%3.M%4.host:2,S").arg(root, mailbox).arg(1'400'000'000 + index).arg(index),
            QString("From: Ann <ann@example.org>\r\nTo: bob@example.org\r\nSubject: %1\r\n"
                    "Date: Wed, 14 May 2014 09:30:00 +0200\r\nMessage-ID: <%2@example.org>\r\n\r\nHello.\r\n")
                .arg(subject)
                .arg(index)
                .toUtf8());
    }
    return root;
}

/// The mail application's Filter Mail Items, as the library offers it, set to keep the messages in the inbox, whatever
/// account it is in, whose subject is about the budget. Null when the library has no such action.
std::shared_ptr<KTFilterItemsAction> budgetFilter()
{
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Mail");
    const QString identifier = QString(KTGenericActionLoader::FilterItemsIdentifier) + ".Mail";
    for (const auto& offered : definition ? definition->definedActions() : KTAbstractActionList()) {
        const auto proxy = std::dynamic_pointer_cast<KTAppDefinitionProxyAction>(offered);
        if (!proxy || proxy->bundleIdentifier() != identifier)
            continue;
        auto filter = std::dynamic_pointer_cast<KTFilterItemsAction>(proxy->realAction()->copy());
        if (filter) {
            const auto row = [](const char* property, const char* qualifier, const char* value) {
                return Dictionary { { "property", property }, { "qualifier", qualifier }, { "value", value } };
            };
            filter->parameters().set("findingName", "messages");
            filter->parameters().set(
                "whoseSettings", Array { row("mailbox", "is", "INBOX"), row("subject", "contains", "budget") });
        }
        return filter;
    }
    return nullptr;
}

/// The filter runs as in a workflow: it writes its script from its criteria and the application's template, and runs
/// it over every message.
void filterMessages(benchmark::State& state)
{
    const Subscription folder = Locations::replace(Folder::Mail, mailFolder(state.range()));
    const auto filter = budgetFilter();
    Error error;
    const auto messages = Script(R"(tell application "Mail" to every message)").execute(&error);
    if (!filter || !messages || messages->numberOfItems() != state.range()) {
        state.SkipWithError(filter ? "The messages were not there." : "There is no Filter Mail Items.");
        return;
    }
    // The headers are read once, and kept; what is measured is the filtering.
    filter->runWithInput(*messages, &error);
    for ([[maybe_unused]] const auto pass : state) {
        const auto kept = filter->runWithInput(*messages, &error).as<Descriptor>();
        if (error || !kept || kept->numberOfItems() != state.range() / 10)
            state.SkipWithError("The filter kept the wrong messages.");
    }
}
BENCHMARK(filterMessages)->Arg(2'000)->Arg(20'000)->MinTime(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

const bool promised = promise({ "Filtering 20,000 messages by mailbox and subject against 2,000",
    "filterMessages/20000", "filterMessages/2000", 12 });

} // namespace
} // namespace kestrune

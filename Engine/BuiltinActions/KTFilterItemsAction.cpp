/*
 * Writes the script that filters the input of the action. Each criteria row becomes a condition on
 * `currentItem`, the conditions are joined with "and" into a loop over the input, and the loop is
 * put into the application's "filter items" template. A row that tests a mailbox in Mail selects a
 * longer loop, which needs each condition in two wordings. Settings, the definition for the run
 * and error reporting come from the base class.
 */
#include "Engine/BuiltinActions/KTFilterItemsAction.h"

#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/BuiltinActions/KTWhoseCriterion.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

KT_REGISTER_ACTION(KTFilterItemsAction, KTFindItemsAction)

namespace {

struct Line {
    int indent;
    const char* text;
};

// The first placeholder is the class name and the second the joined tests. The tests bring their
// own leading " and ", so the line stays valid when there are none.
constexpr Line plainLoop[] = {
    { 0, "repeat with i from 1 to count of input" },
    { 3, "set currentItem to item i of input" },
    { 3, "try" },
    { 4, "if ((class of currentItem) as string) contains \"%1$@\"%2$@ then" },
    { 5, "copy currentItem to end of foundItems" },
    { 4, "end if" },
    { 3, "end try" },
    { 2, "end repeat" },
};

/// A message in a mailbox of an account is tested with the account's mailbox, and one in a mailbox of the
/// application's own with that.
constexpr Line mailboxLoop[] = {
    { 0, "repeat with i from 1 to count of input" },
    { 4, "set currentItem to item i of input" },
    { 4, "try" },
    { 5, "if (count of (every account of (the mailbox of currentItem))) is 0 then " },
    { 6, "if name of every mailbox contains \"%1$@\" then" },
    { 7, "if ((class of currentItem) as string) contains \"%2$@\"%3$@ then" },
    { 8, "copy currentItem to end of foundItems" },
    { 7, "end if" },
    { 6, "end if" },
    { 5, "else" },
    { 6, "set theAccount to the account of (the mailbox of the currentItem)" },
    { 6, "if name of every mailbox of theAccount contains \"%1$@\" then" },
    { 7, "if ((class of currentItem) as string) contains \"%2$@\"%4$@ then" },
    { 8, "copy currentItem to end of foundItems" },
    { 7, "end if" },
    { 6, "end if" },
    { 5, "end if" },
    { 4, "end try" },
    { 3, "end repeat" },
};

QString joined(std::span<const Line> lines)
{
    QStringList texts;
    for (const Line& line : lines)
        texts.append(QString(line.indent, u'\t') + line.text);
    // An indent of 3 becomes three tabs before the text.
    return texts.join(u'\n');
}

// The loops and the template have the quotation marks themselves. This keeps the escapes inside
// the quoted name and takes off its first and last character.
QString escapedName(const QString& name)
{
    return KTWhoseCriterion::quoted(name).sliced(1).chopped(1);
}

/// What one row tests, and how the test reads for a message outside the accounts where that differs.
struct Test {
    QString condition;
    // Empty when the condition serves messages inside and outside the accounts alike.
    QString outsideAccounts;
    // Set only by a mailbox row in Mail, and its presence selects the longer loop.
    std::optional<QString> mailbox;
};

/// None for a date that is not set, which tests nothing.
std::optional<Test> testFor(const KTWhoseCriterion& criterion, const QString& application, const QString& className)
{
    // For the property "subject" this gives "subject of currentItem".
    const QString property = criterion.property() + " of currentItem";
    if (criterion.isDate()) {
        auto dateCondition = criterion.dateCondition(property);
        if (!dateCondition)
            return std::nullopt;
        return Test { std::move(*dateCondition), {}, {} };
    }
    if (!criterion.isKnownProperty() || !criterion.isContainer())
        return Test { criterion.comparison(property), {}, {} };
    // This case comes before the general container cases, because only it needs two wordings. With
    // the qualifier "is" and the value INBOX, a message outside the accounts is tested with
    // `mailbox of currentItem is mailbox "INBOX"`, and one in an account with the same text and "
    // of theAccount", a variable that the mailbox loop sets.
    if (application == u"Mail" && criterion.property() == u"mailbox") {
        const QString condition = formatString(
            "%@ %@ %@ %@", property, criterion.qualifier(), criterion.property(), criterion.quotedValue());
        return Test { condition + " of theAccount", condition, criterion.textValue() };
    }
    // The class has a property that answers directly, so the object's own container can be
    // compared; otherwise membership is tested from the container's side.
    if (criterion.isAnsweredByClass(application, className))
        return Test { formatString("%@ %@ %@ %@", property, criterion.qualifier(), criterion.property(),
                          criterion.quotedValue()),
            {}, {} };
    return Test { criterion.membershipCondition("currentItem", className), {}, {} };
}

} // namespace

// Gives no source when the application, the class or the template is missing, which sets no error
// here. Unusable criteria are reported through the error.
std::optional<QString> KTFilterItemsAction::scriptSource(Error* error)
{
    const auto definition = definitionForRun();
    const Dictionary parameters = this->parameters();
    const QString findingName = parameters["findingName"].toString();
    if (!definition || findingName.isEmpty())
        return std::nullopt;
    const auto rows = criteriaRowsForRun(error);
    if (!rows)
        return std::nullopt;
    const QString application = definition->applicationName();

    // The settings store the plural name, but the loop compares the class of a single object. A
    // name that the definition does not list is used as it stands.
    const auto element = definition->dictionaryForElementName(findingName, "KTPluralName");
    const QString className = element ? (*element)["KTName"].toString() : findingName;
    const Array properties = element ? (*element)["KTProperties"].toArray() : Array();

    // With a mailbox, the loop has a branch for messages outside the accounts, whose test does not name one.
    QString tests;
    QString testsOutsideAccounts;
    std::optional<QString> mailbox;
    for (const Value& row : *rows) {
        const auto criterion = KTWhoseCriterion::fromSettings(row, properties, error);
        // One unusable row gives up the whole script; leaving the row out would let objects
        // through that the user meant to exclude.
        if (!criterion)
            return std::nullopt;
        const auto test = testFor(*criterion, application, className);
        // A date that is not set adds no condition, so the other rows still apply.
        if (!test)
            continue;
        if (test->mailbox)
            mailbox = test->mailbox;
        tests += " and " + test->condition;
        // Both texts must get a condition for every row that tests something, or the two branches
        // of the loop would filter differently.
        testsOutsideAccounts += " and " + (test->outsideAccounts.isEmpty() ? test->condition : test->outsideAccounts);
    }

    // The mailbox loop takes the tests for messages outside the accounts as its third argument and
    // those for account messages as its fourth, in the order of its branches.
    const QString loop = mailbox
        ? formatString(joined(mailboxLoop), escapedName(*mailbox), escapedName(className), testsOutsideAccounts, tests)
        : formatString(joined(plainLoop), escapedName(className), tests);
    const auto scriptTemplate = definition->scripts()["filter items"].asString();
    if (!scriptTemplate)
        return std::nullopt;
    // The template takes the application's name first and the finished loop second.
    return formatString(*scriptTemplate, escapedName(application), loop);
}

void KTFilterItemsAction::updateNameForApplication(const QString& application, const QString& findingName)
{
    if (!findingName.isEmpty() && !application.isEmpty())
        setName(KTLocalized("Filter %@ in %@", titleForFindingName(findingName), application));
    else
        setName(KTLocalized("Filter %@ Items", application));
}

} // namespace kestrune

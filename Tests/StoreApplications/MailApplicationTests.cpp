/*
 * Checks how the Mail application answers for accounts, mailboxes and messages, and how the find
 * and filter actions built on it behave. The fixture writes a small tree of maildirs, with file
 * names that carry the flags and dates counted back from today, and the tests read it through
 * scripts, action templates, an editor row and a find action. Much turns on mailboxes that share a
 * name: INBOX exists on this computer and in both accounts, so searches by mailbox name have to
 * gather from several places. Results are compared as script source text, in the order the
 * application gives.
 */
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/BuiltinActions/KTFindItemsAction.h"
#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/Image.h"
#include "Platform/System/Locations.h"
#include "Tests/StoreApplications/ScriptTemplates.h"

#include <QDir>
#include <QFile>

namespace kestrune {
namespace {

const QString InMail = R"(tell application "Mail" to %1)";

/// A day of mail: "1" today, "2" yesterday, and so on.
QDateTime daysAgo(int days)
{
    // Noon in UTC stays well clear of midnight, so the time zone is unlikely to move a message to
    // another day. daysAgo(0) is today at 12:00 and daysAgo(1) the day before.
    QDateTime noon = QDateTime::currentDateTimeUtc();
    noon.setTime({ 12, 0 });
    return noon.addDays(-days);
}

void writeMessage(const QString& relativePath, const QString& sender, const QString& subject, int daysOld = 1)
{
    // The relative path decides the account, the mailbox and the flags. The three values go into
    // one arg call, so a percent sign in a sender or subject would not be taken for a placeholder.
    const QString path = writeFile(Locations::path(Folder::Mail, relativePath),
        QString("From: %1\r\nSubject: %2\r\nDate: %3\r\n\r\nHello.\r\n")
            .arg(sender, subject, daysAgo(daysOld).toString(Qt::RFC2822Date))
            .toUtf8());
    // The file is opened again because writing it set its time to now. ReadWrite keeps the
    // contents, and the time then agrees with the Date header.
    QFile file(path);
    file.open(QFile::ReadWrite);
    file.setFileTime(daysAgo(daysOld), QFile::FileModificationTime);
}

/// Mail on this computer, and in an IMAP and a POP account.
class MailApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The top folder is this computer's inbox, and a folder with a leading dot is a mailbox
        // beside the inbox. Further dots divide levels, so ".Lists.Rust" is seen as "Lists/Rust".
        for (const char* maildir : { ".", ".Archive", "Work", "Work/.Sent", "Work/.Lists.Rust", "Home" }) {
            for (const char* part : { "cur", "new", "tmp" })
                QDir().mkpath(Locations::path(Folder::Mail, QString(maildir) + '/' + part));
        }
        // The Name entry makes this account "Office", though its folder is Work. With no type
        // given it counts as IMAP, and with no Enabled entry as enabled.
        writeFile(Locations::path(Folder::Mail, "Work/accountinfo"),
            "Name: Office\nUser name: ann\nServer name: imap.example.org\nEmail: ann@example.org\n");
        // With no Name entry, the account goes by its folder's name, "Home".
        writeFile(Locations::path(Folder::Mail, "Home/accountinfo"), "Type: POP\nEnabled: no\n");

        // The letters after ":2," are maildir flags: S for seen, R for replied, F for flagged and
        // P for passed on. A message without S, like the one in new, counts as unread.
        writeMessage("cur/1.local:2,S", "Bob <bob@example.org>", "Local \"quoted\" note", 3);
        writeMessage(".Archive/cur/2.old:2,RS", "ann@example.org", "Old news", 400);
        writeMessage("Work/new/3.fresh", "Ann <ann@example.org>", "Plan for today");
        writeMessage("Work/cur/4.seen:2,FS", "Carl <carl@example.org>", "Budget", 10);
        writeMessage("Work/.Sent/cur/5.sent:2,S", "Ann <ann@example.org>", "Re: Budget", 2);
        writeMessage("Work/.Lists.Rust/cur/6.list:2,", "list@example.org", "Release notes");
        writeMessage("Home/cur/7.home:2,P", "Mum <mum@example.org>", "Sunday", 1);
    }
};

TEST_F(MailApplicationTest, AnswersForAccountsMailboxesAndMessages)
{
    // "every mailbox" gives just the application's own two, while "every message" also covers the
    // accounts, hence 7. A message identifier leaves out cur or new and the flags, so
    // "Work/.Sent/5.sent" stands for "Work/.Sent/cur/5.sent:2,S". It must name the right mailbox,
    // and a path with ".." is refused even where it would lead to a real folder.
    expectOutcomes(
        {
            { "name of every account", R"({"Home", "Office"})" },
            { "class of every account", "{pop account, imap account}" },
            { "account type of every account", "{pop, imap}" },
            { "name of accounts whose enabled is true", R"({"Office"})" },
            { "user name of account \"Office\"", R"("ann")" },
            { "email addresses of account \"Office\"", R"({"ann@example.org"})" },
            { "name of every imap account", R"({"Office"})" },
            { "name of every mailbox", R"({"INBOX", "Archive"})" },
            { "name of every mailbox of account \"Office\"", R"({"INBOX", "Lists/Rust", "Sent"})" },
            { "subject of every message of mailbox \"Sent\" of account \"Office\"", R"({"Re: Budget"})" },
            { "count of every message", "7" },
            { "subject of messages whose sender contains \"ann\"", R"({"Old news", "Plan for today", "Re: Budget"})" },
            // By name, a mailbox is the application's own or else an account's.
            { "subject of every message of mailbox \"Sent\"", R"({"Re: Budget"})" },
            { "name of account of mailbox \"Sent\"", R"("Office")" },
            { "account of mailbox \"Archive\"", "missing value" },
            { "every account of mailbox \"Archive\"", "{}" },
            { "name of every account of mailbox \"Sent\"", R"({"Office"})" },
            { "name of container of mailbox \"Lists/Rust\"", "error -1728" },
            { "unread count of mailbox \"INBOX\" of account \"Office\"", "1" },
            { "read status of every message of mailbox \"INBOX\" of account \"Office\"", "{false, true}" },
            { "flagged status of every message of mailbox \"INBOX\" of account \"Office\"", "{false, true}" },
            { "was forwarded of every message of mailbox \"INBOX\" of account \"Home\"", "{true}" },
            { "name of mailbox of first message of mailbox \"Lists/Rust\"", R"("Lists/Rust")" },
            { "content of message 1 of mailbox \"Archive\" begins with \"Hello.\"", "true" },
            { "subject of message id \"Work/.Sent/5.sent\"", R"("Re: Budget")" },
            { "subject of message id \"Work/5.sent\"", "error -1728" },
            { "subject of message id \"../5.sent\"", "error -1728" },
            { "mailbox id \"Work/../Home\"", "error -1728" },
        },
        InMail);
}

TEST_F(MailApplicationTest, AnAccountIsShownWithThePictureOfAnAccount)
{
    for (const char* account : { "account \"Office\"", "account \"Home\"" }) {
        // The IMAP and the POP account share one picture. Just the end of the path is compared, as
        // the start depends on where the program's files lie.
        const QString path = _kt_imageRepresentation(runResult(InMail.arg(account)).value()).path();
        EXPECT_TRUE(path.endsWith("Mail.app/Contents/Resources/GenericAccountLarge.svg")) << qPrintable(path);
    }
}

TEST_F(MailApplicationTest, ListsMailboxNamesForTheCriteriaEditor)
{
    // The script with which a criterion's value pop-up lists the mailboxes.
    const QString mailboxScript
        = formatString("tell application \"%@\"\n"
                       "\tset theMailboxes to {}\n"
                       "\trepeat with i from 1 to count of accounts\n"
                       "\t\tset theMailboxes to (theMailboxes & (name of mailbox of item i of accounts))\n"
                       "\tend repeat\n"
                       "\tset theMailboxes to (theMailboxes & (name of every mailbox))\n"
                       "\treturn theMailboxes\n"
                       "end tell",
            "Mail");
    // Home gives its inbox, Office its three mailboxes and this computer its two, so INBOX comes
    // three times.
    EXPECT_EQ(outcomeOf(mailboxScript), R"({"INBOX", "INBOX", "Lists/Rust", "Sent", "INBOX", "Archive"})");

    // The editor offers each name once.
    const auto messages = KTApplicationRegistry::sharedApplicationRegistry()
                              .definitionForApplicationName("Mail")
                              ->dictionaryForElementName("messages", "KTPluralName");
    // The dictionary is dereferenced on the next line, so the test must stop here if the
    // definition has no such element.
    ASSERT_TRUE(messages);
    KTWhoseViewItem row((*messages)["KTProperties"].toArray(), Dictionary(),
        KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Mail"));
    // Choosing the property is what fills the list of values, and the first of them becomes the
    // row's value. The repeats of INBOX fall away and the first one keeps its place.
    row.changeProperty("mailbox");
    EXPECT_EQ(row.valueNames(), QStringList({ "INBOX", "Lists/Rust", "Sent", "Archive" }));
    EXPECT_EQ(row.settings()["value"], "INBOX");
}

QString mailScript(const char* key)
{
    // A missing definition gives empty text instead of a null dereference.
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Mail");
    return definition ? definition->scripts()[key].toString() : QString();
}

TEST_F(MailApplicationTest, ItsTemplatesFindInEveryMailbox)
{
    // The template goes through the mailboxes, and in the element text i stands for the one at
    // hand.
    const auto subjects = [](const QString& elementText) {
        const QString source = formatString(mailScript("find every message item"), "Mail", "mailbox", elementText);
        return propertyOf("Mail", "subject", runResult(source));
    };
    EXPECT_EQ(subjects(R"(messages of i whose subject contains "\"quoted\"")"), R"({"Local \"quoted\" note"})");
    // The window runs from a day before currentDate to a day after it. The three messages dated
    // yesterday are in it, while "Re: Budget", from two days ago, is not.
    EXPECT_EQ(subjects("messages of i whose date received is greater than or equal to (currentDate - 1 * days) and "
                       "date received < (currentDate + 24 * hours)"),
        R"({"Sunday", "Plan for today", "Release notes"})");
    EXPECT_EQ(
        subjects("messages of i whose read status is false and sender contains \"ann\""), R"({"Plan for today"})");
    // A search without a match gives an empty list, not an error.
    EXPECT_EQ(subjects("messages of i whose message size > 100000"), "{}");

    const auto found = [](const char* key, const QString& property, const QStringList& arguments) {
        // The templates take different numbers of fillings, so the values are gathered in a list,
        // with the application's name first.
        QList<Value> values { "Mail" };
        for (const QString& argument : arguments)
            values.append(argument);
        return propertyOf("Mail", property, runResult(formatValues(mailScript(key), values)));
    };
    EXPECT_EQ(found("find items", "subject", { R"(messages of mailbox "Sent" whose subject begins with "Re")" }),
        R"({"Re: Budget"})");
    EXPECT_EQ(found("find items", "name", { "accounts whose account type is pop" }), R"({"Home"})");
    // The mailboxes on this computer too.
    EXPECT_EQ(found("find every item", "name", { "account", R"(mailboxes of i whose name contains "r")" }),
        R"({"Archive", "Lists/Rust"})");
}

TEST_F(MailApplicationTest, FindingTheMessagesOfAMailboxSearchesEachMailboxOfThatName)
{
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Mail");
    ASSERT_TRUE(definition);
    std::shared_ptr<KTFindItemsAction> find;
    for (const auto& proxy : definition->definedActions()) {
        // The copy lets the test set parameters without changing the action that the registry
        // holds.
        if (proxy->bundleIdentifier() == QString(KTGenericActionLoader::FindItemsIdentifier) + ".Mail")
            find = std::dynamic_pointer_cast<KTFindItemsAction>(proxy->realAction()->copy());
    }
    // Stops the test both when no action has that identifier and when it is of another class, as
    // the cast then gives null.
    ASSERT_TRUE(find);
    // The same action serves each call, so both parameters are set anew before it runs. An error
    // is returned as text and shows in the comparison.
    const auto found = [&](const Array& rows) {
        find->parameters().set("findingName", "messages");
        find->parameters().set("whoseSettings", rows);
        Error error;
        const Value output = find->runWithInput(Descriptor::list(), &error);
        return error ? error.description() : propertyOf("Mail", "subject", Descriptor::fromValue(output));
    };
    // These are rows as the criteria editor would save them. Rows passed together must all hold:
    // the inboxes have four messages, and adding fromAnn leaves one.
    const auto mailbox = [](const char* name) {
        return Dictionary { { "property", "mailbox" }, { "type", "container" }, { "qualifier", "is" },
            { "value", name } };
    };
    const Dictionary fromAnn { { "property", "sender" }, { "type", "string" }, { "qualifier", "contains" },
        { "value", "ann" } };

    // This computer's inbox, and then those of each account.
    EXPECT_EQ(found({ mailbox("INBOX") }), R"({"Local \"quoted\" note", "Sunday", "Plan for today", "Budget"})");
    EXPECT_EQ(found({ mailbox("INBOX"), fromAnn }), R"({"Plan for today"})");
    EXPECT_EQ(found({ mailbox("Lists/Rust") }), R"({"Release notes"})");
    EXPECT_EQ(found({ mailbox("Drafts") }), "{}");
}

TEST_F(MailApplicationTest, ItsFilterKeepsTheMessagesOfAMailboxInAnAccountOrNot)
{
    // To the seven messages are added a mailbox, a reference to an application called "Nowhere"
    // and the text "message". The filter has to drop these three without giving up on the rest.
    Descriptor input = runResult(InMail.arg("every message")).value();
    input.append(runResult(InMail.arg("mailbox \"Archive\"")).value());
    input.append(
        Descriptor::specifier("book", KeyForm::ID, Descriptor::integer(7), Descriptor::application("Nowhere")));
    input.append(Descriptor::text("message"));
    // Kept because input is replaced further down, and the lambdas below capture input by
    // reference, so they filter whatever it holds when they are called.
    const Descriptor mixed = input;

    const auto kept = [&](const QString& loop) {
        return propertyOf(
            "Mail", "subject", runResult(formatString(mailScript("filter items"), "Mail", loop), runArguments(input)));
    };
    // The condition names theAccount, which the loop from mailboxLoop has to supply. "Archive"
    // belongs to no account, so the loop must cover this computer's mailboxes as well.
    const auto inMailbox = [&](const QString& name) {
        return kept(
            mailboxLoop(name, "message", " and mailbox of currentItem is mailbox \"" + name + "\" of theAccount"));
    };
    EXPECT_EQ(inMailbox("INBOX"), R"({"Local \"quoted\" note", "Sunday", "Plan for today", "Budget"})");
    EXPECT_EQ(inMailbox("Sent"), R"({"Re: Budget"})");
    EXPECT_EQ(inMailbox("Archive"), R"({"Old news"})");
    EXPECT_EQ(inMailbox("Drafts"), "{}");
    // One message, not in a list.
    input = mixed.items().first();
    EXPECT_EQ(inMailbox("INBOX"), R"({"Local \"quoted\" note"})");
    // Without this the checks below would see that single message alone.
    input = mixed;

    // "Budget" and "Re: Budget" both contain the word, whatever its case, but just the first has
    // the F flag.
    EXPECT_EQ(kept(plainLoop("message",
                  R"( and subject of currentItem contains "budget" and flagged status of currentItem is true)")),
        R"({"Budget"})");
    // Messages of 10 and 400 days ago fall outside the week, and "Sunday" is dropped because its P
    // flag marks it as forwarded. The other four remain.
    EXPECT_EQ(kept(plainLoop("message",
                  " and date sent of currentItem is greater than or equal to (currentDate - 7 * days) and date sent of "
                  "currentItem < (currentDate + 24 * hours) and was forwarded of currentItem is false")),
        R"({"Local \"quoted\" note", "Plan for today", "Release notes", "Re: Budget"})");
}

} // namespace
} // namespace kestrune

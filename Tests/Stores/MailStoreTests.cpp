/*
 * Builds Maildir folders and raw messages on disk and checks what the mail store finds in them:
 * accounts, mailboxes, messages, headers and body text. The helpers write below the Mail folder
 * and return full paths, or turn the store's lists into plain strings that are easy to compare. A
 * test goes from a mailbox identifier to a message, and from the message to its headers, content
 * or source. Several tests change files after a first answer, so the store may not rest on what it
 * read earlier. Unreadable input must give empty answers and a line in the log.
 */
#include "Platform/Stores/MailStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/Testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace kestrune {
namespace {

MailStore& store()
{
    // The static pointer keeps the store that was opened first for the life of the process, so
    // tests that run in one process share it and whatever it remembers.
    static MailStore* const store = StoreModule::open(MailStore::moduleName).value().store<MailStore>();
    return *store;
}

QString writeMessage(const QString& relativePath, QByteArray text)
{
    // The text is taken by value because replace() changes it in place. Messages lie on disk with
    // CRLF, while the tests below expect content with bare line feeds, so the store has to convert
    // them.
    return writeFile(Locations::path(Folder::Mail, relativePath), text.replace("\n", "\r\n"));
}

QString makeMaildir(const QString& relativePath)
{
    // A folder counts as a mailbox when it has these parts; the tests leave them out where a
    // folder must not be taken.
    for (const char* part : { "cur", "new", "tmp" })
        QDir().mkpath(Locations::path(Folder::Mail, relativePath + '/' + part));
    return Locations::path(Folder::Mail, relativePath);
}

QStringList namesOf(const QList<Mailbox>& mailboxes)
{
    QStringList names;
    for (const Mailbox& mailbox : mailboxes)
        names.append(mailbox.name + " = " + mailbox.identifier);
    return names;
}

QStringList identifiersOf(const QList<MailMessage>& messages)
{
    QStringList identifiers;
    for (const MailMessage& message : messages)
        identifiers.append(message.identifier);
    return identifiers;
}

TEST(MailStore, FindsAccountsAndMailboxesInEveryLayout)
{
    // Three layouts stand side by side. The top folder is itself a Maildir with dotted subfolders,
    // Work is an account with dotted subfolders of its own, and Home has plain nested folders and
    // no Maildir at its root.
    makeMaildir(".");
    makeMaildir(".Archive");
    writeFile(Locations::path(Folder::Mail, ".Archive/maildirfolder"), {});
    QDir().mkpath(Locations::path(Folder::Mail, ".Empty"));
    makeMaildir("Work");
    makeMaildir("Work/.Lists.Rust");
    // Names of dotted folders are in the modified UTF-7 of IMAP, where "&AOk-" stands for "é". The
    // "&" in the next name opens no valid sequence, so that name has to stay "R&D".
    makeMaildir("Work/.&AOk-t&AOk-");
    makeMaildir("Work/.R&D");
    // The two Email lines add up to a list, and the line without a colon is passed over without
    // harm to the rest.
    writeFile(Locations::path(Folder::Mail, "Work/accountinfo"),
        "Name: Office\nType: POP\nUser name: ann\nServer name: pop.example.org\nEmail: ann@example.org\n"
        "Email: a@example.org\nEnabled: no\nTwaddle\n");
    makeMaildir("Home/INBOX");
    makeMaildir("Home/Lists/Qt");
    makeMaildir("Home/[Stuff]/Sent");

    const QList<MailAccount> accounts = store().accounts();
    // The top folder's own mailboxes belong to no listed account; they are asked for with an empty
    // identifier.
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[0], (MailAccount { "Home", "Home" }));
    EXPECT_EQ(accounts[1],
        (MailAccount { "Work", "Office", MailAccount::Kind::Pop, "ann", "pop.example.org", {},
            { "ann@example.org", "a@example.org" }, false }));
    EXPECT_EQ(store().account("Work"), accounts[1]);

    EXPECT_EQ(namesOf(store().mailboxes({})), QStringList({ "INBOX = .", "Archive = .Archive" }));
    EXPECT_EQ(namesOf(store().mailboxes("Work")),
        QStringList({ "INBOX = Work", "Lists/Rust = Work/.Lists.Rust", "R&D = Work/.R&D", "été = Work/.&AOk-t&AOk-" }));
    // INBOX leads and the others follow by name. "[" sorts before "L" here although its character
    // code is higher, so plain comparison of codes would give another order.
    EXPECT_EQ(namesOf(store().mailboxes("Home")),
        QStringList({ "INBOX = Home/INBOX", "[Stuff]/Sent = Home/[Stuff]/Sent", "Lists/Qt = Home/Lists/Qt" }));
    EXPECT_EQ(store().mailbox("Work/.Lists.Rust"), (Mailbox { "Work/.Lists.Rust", "Work", "Lists/Rust" }));
    EXPECT_EQ(store().mailbox("Home/Lists/Qt"), (Mailbox { "Home/Lists/Qt", "Home", "Lists/Qt" }));

    // Refused are paths that climb out of the Mail folder, parts such as cur, folders that only
    // hold others, and detours such as ".Archive/../Work". The last leads to a real mailbox, but a
    // mailbox must answer to one identifier only.
    for (const char* identifier : { "", "..", "../Maildir", "Work/..", "Work/cur", ".Archive/../Work", "Home/Lists",
             ".Empty", "Work/.Lists.Rust/.x", "Home/.Lists/Qt", "/etc", "Nowhere" })
        EXPECT_FALSE(store().mailbox(identifier)) << identifier;
    EXPECT_TRUE(store().mailboxes("..").isEmpty());
    EXPECT_FALSE(store().account(".Archive"));
}

TEST(MailStore, TakesEachFolderOnceWhereverLinksLead)
{
    makeMaildir("Work");
    makeMaildir("Work/Lists/Qt");
    // Each link back would have the walk list the account again at every level: ten of them keep it going for hours.
    for (const char* name : { "a", "b" })
        ASSERT_TRUE(QFile::link(".", Locations::path(Folder::Mail, QString("Work/") + name)));
    // A relative link is resolved from the folder that holds it, so "." in Work and ".." in
    // Work/Lists both lead back to Work.
    ASSERT_TRUE(QFile::link("..", Locations::path(Folder::Mail, "Work/Lists/up")));
    // A folder that is kept elsewhere is still taken.
    for (const char* part : { "cur", "new", "tmp" })
        QDir().mkpath(scratchPath(QString("Elsewhere/") + part));
    ASSERT_TRUE(QFile::link(scratchPath("Elsewhere"), Locations::path(Folder::Mail, "Work/Linked")));

    EXPECT_EQ(namesOf(store().mailboxes("Work")),
        QStringList({ "INBOX = Work", "Linked = Work/Linked", "Lists/Qt = Work/Lists/Qt" }));
    EXPECT_TRUE(store().mailbox("Work/Lists/Qt"));
    // These paths exist on disk through the links, but a mailbox reached by a detour must not be
    // found under a second identifier.
    for (const char* identifier : { "Work/a", "Work/a/Lists/Qt", "Work/Lists/up/Lists/Qt", "Work/b/a" })
        EXPECT_FALSE(store().mailbox(identifier)) << identifier;
}

TEST(MailStore, ReadsMessagesAndTheirHeaders)
{
    makeMaildir("Work");
    // The part before ":2," is the identifier and the letters after it are the flags.
    const QString seen = writeMessage("Work/cur/1400000000.M1P2.host:2,FS",
        "From: =?UTF-8?Q?Jos=C3=A9?= <jose@example.org>\n"
        "Reply-To: \"Doe, Ann\" <ann@example.org>\n"
        "To: a@example.org, B <b@example.org>\nCc: c@example.org\n"
        "Subject: =?UTF-8?B?Q2Fmw6k=?= and\n more\n"
        "Date: Wed, 14 May 2014 09:30:00 +0200\nMessage-ID: <one@example.org>\nX-Spam-Flag: YES\n\n"
        "Hello.\n");
    writeMessage("Work/new/1300000000.M3P4.host", "Subject: Fresh\n\nBody\n");
    // Three times differ on purpose. The number in the file name is 13 May 2014 16:53:20 UTC, the
    // Date header is 07:30 UTC on 14 May, and the file's own time is 08:00. The message must take
    // the last, and its headers the second.
    const QDateTime delivered({ 2014, 5, 14 }, { 8, 0 }, Qt::UTC);
    QFile file(seen);
    // Setting the time needs an open file. ReadWrite keeps the contents, where WriteOnly alone
    // would cut the file to nothing.
    ASSERT_TRUE(file.open(QFile::ReadWrite) && file.setFileTime(delivered, QFile::FileModificationTime));

    const QList<MailMessage> messages = store().messages("Work");
    // The message in new was written second but comes first, as its name begins with the earlier
    // time.
    EXPECT_EQ(identifiersOf(messages), QStringList({ "1300000000.M3P4.host", "1400000000.M1P2.host" }));
    EXPECT_TRUE(messages[0].isNew);
    EXPECT_EQ(messages[1],
        (MailMessage { "1400000000.M1P2.host", "Work", seen, "FS", false, QFileInfo(seen).size(), delivered }));
    EXPECT_TRUE(messages[1].hasFlag('F') && !messages[1].hasFlag('R'));

    const MailHeaders headers = *store().headers(messages[1]);
    // The fold in the header becomes a single space after the encoded word is decoded.
    EXPECT_EQ(headers.subject, "Café and more");
    EXPECT_EQ(headers.sender, "José <jose@example.org>");
    EXPECT_EQ(headers.replyTo, "\"Doe, Ann\" <ann@example.org>");
    // The comma between addresses separates them, while the one inside the quoted name of Reply-To
    // above does not.
    EXPECT_EQ(headers.toRecipients, QStringList({ "a@example.org", "B <b@example.org>" }));
    EXPECT_EQ(headers.ccRecipients, QStringList { "c@example.org" });
    EXPECT_EQ(headers.dateSent, QDateTime({ 2014, 5, 14 }, { 7, 30 }, Qt::UTC));
    EXPECT_EQ(headers.messageID, "one@example.org");
    EXPECT_TRUE(headers.isJunk);
    // allHeaders keeps the encoded text as it was written and ends before the body.
    EXPECT_TRUE(headers.allHeaders.startsWith("From: =?UTF-8?Q?Jos=C3=A9?="));
    EXPECT_FALSE(headers.allHeaders.contains("Hello"));

    const MailHeaders fresh = *store().headers(messages[0]);
    EXPECT_EQ(fresh.subject, "Fresh");
    EXPECT_FALSE(fresh.dateSent.isValid() || fresh.isJunk);
    // The source is the file byte for byte, CRLF included.
    EXPECT_EQ(store().source(messages[1]), readFile(seen));
}

// The encoded words are those that Python's email.header writes, and what each header should read as is what Python's
// email package reads in it.
TEST(MailStore, DecodesTheHeadersOfOtherCharacterSetsAndAddresses)
{
    makeMaildir(".");
    writeMessage("cur/1.koi8",
        "From: =?koi8-r?b?6dfBziDwxdTSz9c=?=\n"
        "Subject: =?windows-1251?b?zvL3uPIg5+Ag7ODw8g==?=\n"
        "To: Team: a@example.org, B <b@example.org>;, undisclosed-recipients:;\n"
        "Cc: =?windows-1251?b?z7jy8A==?= <p@example.org>, =?windows-1251?b?weXnIODk8OXx4A==?=\n"
        "Reply-To: =?iso-2022-jp?b?GyRCMnE1RCROJCpDTiRpJDsbKEI=?=\n\n");
    writeMessage("cur/2.daemon", "From: MAILER DAEMON <>\nSubject: =?iso-2022-jp?b?GyRCMnE1RCROJCpDTiRpJDsbKEI=?=\n\n");

    const MailHeaders koi8 = *store().headers(store().message(".", "1.koi8").value());
    EXPECT_EQ(koi8.sender, "Иван Петров");
    EXPECT_EQ(koi8.subject, "Отчёт за март");
    // Groups are dissolved into their members: "Team:" gives its two addresses without its name,
    // and the empty undisclosed-recipients group adds nothing.
    EXPECT_EQ(koi8.toRecipients, QStringList({ "a@example.org", "B <b@example.org>" }));
    // The second entry is a bare name without an address and is kept as such rather than dropped.
    EXPECT_EQ(koi8.ccRecipients, QStringList({ "Пётр <p@example.org>", "Без адреса" }));
    EXPECT_EQ(koi8.replyTo, "会議のお知らせ");

    const MailHeaders daemon = *store().headers(store().message(".", "2.daemon").value());
    // Empty angle brackets are no address, yet the sender still shows all that the header holds.
    EXPECT_EQ(daemon.sender, "MAILER DAEMON <>");
    EXPECT_EQ(daemon.subject, "会議のお知らせ");
}

TEST(MailStore, FollowsAMessageWhoseFlagsChange)
{
    makeMaildir(".");
    const QString path = writeMessage("cur/1.A:2,", "Subject: Once\n\n");
    const MailMessage unread = store().message(".", "1.A").value();
    // Reading the headers before the rename gives the store a chance to remember them under the
    // old path; they must read the same afterwards.
    EXPECT_EQ(store().headers(unread)->subject, "Once");

    const QString renamed = Locations::path(Folder::Mail, "cur/1.A:2,RS");
    // A Maildir keeps flags in the file name, so marking a message as read and answered renames
    // its file. The identifier is the part that stays.
    ASSERT_TRUE(QFile::rename(path, renamed));
    writeMessage("new/2.B", "Subject: Twice\n\n");
    const MailMessage read = store().message(".", "1.A").value();
    EXPECT_EQ(read.path, renamed);
    EXPECT_EQ(read.flags, "RS");
    EXPECT_EQ(read.size, unread.size);
    EXPECT_EQ(store().headers(read)->subject, "Once");
    EXPECT_EQ(identifiersOf(store().messages(".")), QStringList({ "1.A", "2.B" }));
    // A message identifier is a bare name, so one with a folder in front finds nothing.
    EXPECT_FALSE(store().message(".", "cur/1.A"));
    EXPECT_FALSE(store().message("Nowhere", "1.A"));
}

TEST(MailStore, FindsTheTextOfTheBody)
{
    struct Case {
        const char* name;
        QByteArray message;
        QString content;
    };
    // The plain part wins over HTML even when it comes second, and an attachment is never the
    // body, even when it is plain text. "Plain" has no line feed at its end because the break
    // before a boundary belongs to the boundary. In "hidden", "</script >" closes the script but
    // "</scripts>" does not, so neither x() nor y() shows, and the style that is never closed
    // swallows the rest.
    const QList<Case> cases {
        { "plain",
            "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
            "Gr=FC=DFe\n",
            "Grüße\n" },
        { "alternative",
            "Content-Type: multipart/alternative; boundary=b\n\n--b\nContent-Type: text/html\n\n<p>Rich</p>\n"
            "--b\nContent-Type: text/plain\n\nPlain\n--b--\n",
            "Plain" },
        { "attachment",
            "Content-Type: multipart/mixed; boundary=m\n\n--m\nContent-Type: text/plain\n"
            "Content-Disposition: attachment; filename=notes.txt\n\nNotes\n--m\nContent-Type: text/html\n\n"
            "<html><style>p {}</style><p>Fish &amp; chips&#33;<br>Two</p></html>\n--m--\n",
            "Fish & chips!\nTwo" },
        { "none", "Content-Type: image/png\n\nPNG", "" },
        // A type without a subtype is not valid, which makes the part plain text.
        { "bare", "MIME-Version: 1.0\nContent-Type: text\n\nJust the text.\n", "Just the text.\n" },
        { "hidden", "Content-Type: text/html\n\n<SCRIPT>x()</script >Shown<script>y()</scripts></script><style>p {}",
            "Shown" },
    };
    makeMaildir(".");
    // Each message is stored under the name of its case, which serves as its identifier and also
    // labels a failure.
    for (const Case& one : cases) {
        writeMessage(QString("cur/") + one.name, one.message);
        EXPECT_EQ(store().content(store().message(".", one.name).value()), one.content) << one.name;
    }
}

// Messages that other programs write without keeping to the rules, read as Python's email package reads them, or,
// where it reads them oddly, as a mail program shows them.
TEST(MailStore, ReadsWhatOtherProgramsWriteAsTheirReadersDo)
{
    struct Case {
        const char* name;
        QByteArray message;
        QString subject;
        QString content;
    };
    // Literals are split before an "e" because it is a hex digit and would join the escape: "\xdf"
    // and "e" must stay two characters. In "8bit-utf8-latin", the byte 93 cannot begin a UTF-8
    // character, so the whole text falls back to the western set, where 93 and 94 are curly
    // quotation marks.
    const QList<Case> cases {
        // A folded line before the first header continues nothing and is left out.
        { "folded-first", " X-Odd: folded\nSubject: Folded\nFrom: a@example.org\n\nBody\n", "Folded", "Body\n" },
        // The first line that is no header begins the body.
        { "no-blank-line", "Subject: Joined\nThe body starts here\nand goes on\n", "Joined",
            "The body starts here\nand goes on\n" },
        { "no-headers", "Dear diary,\n\ttoday: nothing.\n", "", "Dear diary,\n\ttoday: nothing.\n" },
        // So also in each part.
        { "part-no-blank-line",
            "Subject: Parts\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\nbar\n\n"
            "--b\nContent-Type: text/html\n<p>baz</p>\n\n--b--\n",
            "Parts", "bar\n" },
        // Base64 has no spaces: text so labelled is shown as it is.
        { "not-base64",
            "Subject: B\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n"
            "plain words, not base64\nsecond line\n",
            "B", "plain words, not base64\nsecond line\n" },
        { "base64",
            "Subject: B\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nR3LDvMOfZQo=\n",
            "B", "Grüße\n" },
        // Bytes that the character set named, or the lack of one, cannot read are UTF-8 when they can be, and else
        // the western character set that most such mail is written in. Python's reader makes them marks of
        // replacement.
        { "8bit-no-charset",
            "Subject: E\nContent-Transfer-Encoding: 8bit\n\nGr\xfc\xdf"
            "e\n",
            "E", "Grüße\n" },
        { "8bit-ascii-utf8",
            "Subject: E\nContent-Type: text/plain; charset=us-ascii\n\nGr\xc3\xbc\xc3\x9f"
            "e \xe2\x88\xae\n",
            "E", "Grüße ∮\n" },
        { "8bit-utf8-latin",
            "Subject: E\nContent-Type: text/plain; charset=utf-8\n\n\x93Gr\xfc\xdf"
            "e\x94\n",
            "E", "“Grüße”\n" },
        { "8bit-koi8", "Subject: E\nContent-Type: text/plain; charset=koi8-r\n\n\xf0\xd2\xc9\xd7\xc5\xd4\n", "E",
            "Привет\n" },
    };
    makeMaildir(".");
    for (const Case& one : cases) {
        writeMessage(QString("cur/") + one.name, one.message);
        // Headers and content are asked of one message, so both must agree on where the headers
        // end.
        const MailMessage message = store().message(".", one.name).value();
        EXPECT_EQ(store().headers(message)->subject, one.subject) << one.name;
        EXPECT_EQ(store().content(message), one.content) << one.name;
    }
    // The stray first line costs only itself; the headers after it are still read.
    EXPECT_EQ(store().headers(store().message(".", "folded-first").value())->sender, "a@example.org");
}

TEST(MailStore, ReadsAHostileBodyInLinearTime)
{
    // Scripts that are opened and never closed once took time by the square of their number: minutes for this one.
    makeMaildir(".");
    // 150,000 openings of seven bytes make about one megabyte. A search to the end from each of
    // them would take some 11 billion comparisons for the openings alone.
    writeMessage("cur/hostile", "Content-Type: text/html\n\n<p>Hello</p>" + QByteArray("<script").repeated(150'000));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(store().content(store().message(".", "hostile").value()), "Hello");
    // The limit is wall-clock time, so it is wide enough for a slow machine and still far below
    // what quadratic work needs.
    EXPECT_LT(timer.elapsed(), 5'000);
}

TEST(MailStore, LogsAndLeavesOutWhatItCannotRead)
{
    // Nothing has been made yet, so the store must answer a missing mailbox with empty lists and
    // not fail.
    EXPECT_TRUE(store().accounts().isEmpty());
    EXPECT_TRUE(store().mailboxes({}).isEmpty());
    EXPECT_TRUE(store().messages(".").isEmpty());

    const CapturedLog log;
    makeMaildir("Work");
    const QString dangling = Locations::path(Folder::Mail, "Work/cur/2.B");
    // The link leads nowhere, the next entry is a folder and .hidden begins with a dot; none of
    // them may be listed as a message. The empty file 4.D is listed, since it can be read.
    ASSERT_TRUE(QFile::link(scratchPath("gone"), dangling));
    QDir().mkpath(Locations::path(Folder::Mail, "Work/cur/3.C"));
    writeMessage("Work/cur/1.A", "Subject: A\n\n");
    writeMessage("Work/cur/.hidden", "Subject: H\n\n");
    writeMessage("Work/cur/4.D", "");

    EXPECT_EQ(identifiersOf(store().messages("Work")), QStringList({ "1.A", "4.D" }));
    EXPECT_TRUE(log.contains(dangling));

    const MailMessage empty = store().message("Work", "4.D").value();
    // An empty message gives default headers, while one that is gone gives none at all; callers
    // can tell the two apart.
    EXPECT_EQ(*store().headers(empty), MailHeaders());
    EXPECT_EQ(store().content(empty), "");
    EXPECT_TRUE(log.contains(empty.path + ": It holds no message."));
    // Once, though a filter asks again at every run.
    const auto logged = log.records().size();
    store().headers(empty);
    store().content(empty);
    EXPECT_EQ(log.records().size(), logged);

    const MailMessage vanished = store().message("Work", "1.A").value();
    // The message was fetched while its file was there, so the store is asked with a path that no
    // longer exists.
    QFile::remove(vanished.path);
    EXPECT_FALSE(store().headers(vanished));
    EXPECT_FALSE(store().content(vanished));
    EXPECT_TRUE(log.contains(vanished.path));
}

} // namespace
} // namespace kestrune

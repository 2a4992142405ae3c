/*
 * Installs small service workflows in the user's library and runs them in two ways: through the
 * command line program, and by handing requests to the service runner's handlers in the test's own
 * process. Input and output travel over a named pasteboard, kept as a file in the runtime folder,
 * and the reply carries only an error text or nothing. The tests therefore look at the replies,
 * the pasteboard and the marks that the shell actions leave behind. A last test decodes rich text
 * directly.
 */
#include "Engine/Core/KTTypeRegistry.h"
#include "Platform/Objects/Codecs/RichText.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/NamedPasteboard.h"
#include "Platform/System/Sockets/SocketListener.h"
#include "Tests/Running/RunTesting.h"
#include "WorkflowServiceRunner/KTServiceHandlers.h"

#include <QDir>

namespace kestrune {
namespace {

QString installService(
    const QString& name, const Array& actions, const char* input, const char* output = KTTypeID::Text)
{
    const auto workflow = KTWorkflow::createWithPropertyList(Dictionary {
        { "KTDocumentVersion", "2" },
        { "actions", actions },
        { "workflowMetaData",
            Dictionary {
                { "workflowTypeIdentifier", "com.vantrel.Kestrune.servicesMenu" },
                { "serviceInputTypeIdentifier", input },
                { "serviceOutputTypeIdentifier", output },
                { "serviceProcessesInput", true },
            } },
    });
    QString path = Locations::path(Folder::UserLibrary, "Services/" + name + ".workflow");
    Files::createFolder(Files::parent(path));
    // A failure is recorded here but the path is still returned, so the caller's own checks fail
    // as well.
    EXPECT_TRUE(workflow && workflow->writeToURL(QUrl::fromLocalFile(path)));
    return path;
}

QList<Dictionary> repliesTo(const QString& path, const QString& pasteboardName = "board")
{
    // Shared with the function given to the handler, so its use count shows whether the handler
    // still holds that function. Waiting for the count to fall to 1, and not for the first reply,
    // also catches a second reply.
    const auto replies = std::make_shared<QList<Dictionary>>();
    workflow_service_runner_peer_handler(
        Dictionary { { "Todo", "RunWorkflow" }, { "WorkflowPath", path }, { "PasteboardName", pasteboardName } },
        [replies](const Dictionary& reply) { replies->append(reply); });
    // The handler lets go of the function when it will call it no more.
    EXPECT_TRUE(waitUntil([&] { return replies.use_count() == 1; }));
    return *replies;
}

TEST(Service, TheCommandListsServicesAndRunsThemOnEachKindOfInput)
{
    const QString marker = scratchPath("marker");
    installService("Addresses", Array { shellEntry("cat") }, KTTypeID::EmailAddress);
    // Gives no output, so the marker file is the only sign of what the action received.
    installService("Files", Array { shellEntry("cat > " + marker) }, KTTypeID::FileSystemObject, KTTypeID::Nothing);
    installService("No input", Array { shellEntry("echo alone") }, KTTypeID::Nothing);
    installService("Rich", Array { shellEntry("cat") }, KTTypeID::RichText);
    installService("Words", Array { shellEntry("tr ' ' '\\n'") }, KTTypeID::Text);

    EXPECT_EQ(runKestrune({ "service" }).output, "Addresses\nFiles\nNo input\nRich\nWords\n");
    EXPECT_EQ(runKestrune({ "service", "Words", "a b c" }).output, "a\nb\nc\n");
    // The second argument is the program's standard input. Of the link and the mail address in it,
    // only the address is passed on.
    EXPECT_EQ(
        runKestrune({ "service", "Addresses" }, "see https://a.example or bo@b.example").output, "bo@b.example\n");
    EXPECT_EQ(runKestrune({ "service", "No input" }).output, "alone\n");
    EXPECT_EQ(runKestrune({ "service", "Rich" }, R"({\rtf1 caf\'e9})").output, "café\n");

    const ProgramResult files = runKestrune({ "service", "Files", "." });
    EXPECT_EQ(files.exitCode, 0);
    EXPECT_EQ(files.output, "");
    // The dot must arrive as the full path of the current folder; trimming drops the line end.
    EXPECT_EQ(readFile(marker).trimmed(), QDir::currentPath().toUtf8());

    const ProgramResult failed = runKestrune({ "service", "Rich" }, "not rich");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.errors, "There was a problem with the input to the Service.\n");
    // The runs above, the failed one included, must leave no pasteboard file behind.
    EXPECT_EQ(QDir(Locations::path(Folder::Runtime)).entryList({ "pasteboard*" }), QStringList());
}

TEST(Service, AWorkflowThatIsNotRegisteredIsNotRun)
{
    const QString path
        = installService("Moved", Array { shellEntry("touch " + scratchPath("ran")) }, KTTypeID::Nothing);
    // The workflow stays as it was and only leaves the Services folder, so its place alone must
    // make the handler refuse it.
    QDir().rename(path, scratchPath("Moved.workflow"));

    const auto replies = repliesTo(scratchPath("Moved.workflow"));
    ASSERT_EQ(replies.size(), 1);
    EXPECT_TRUE(replies[0]["ErrorDescription"].toString().contains("WorkflowServiceRunner invalid payload"));
    EXPECT_FALSE(QFile::exists(scratchPath("ran")));
}

TEST(Service, EveryFailureGetsExactlyOneReplyAndLeavesItsTextOnThePasteboard)
{
    const QString general = installService("General", {}, KTTypeID::Nothing);
    // Puts the document of a plain workflow into an installed service: it lies in the right folder
    // but is no service.
    writeFile(general + "/Contents/document.wflow",
        readFile(writeDocument("Plain", Array { shellEntry("true") }) + "/Contents/document.wflow"));
    // Among the cases, "Crashes" kills the process that started the shell, so the reply has to
    // come although the run can't report its own end.
    const QStringList paths {
        general,
        installService("Empty", {}, KTTypeID::Nothing),
        installService("Fails", Array { shellEntry("exit 3") }, KTTypeID::Nothing),
        installService("Crashes", Array { shellEntry("kill -9 $PPID") }, KTTypeID::Nothing),
        installService("Missing", Array { actionEntry("org.example.missing") }, KTTypeID::Nothing),
        installService("Needs text", Array { shellEntry("cat") }, KTTypeID::Text),
    };
    for (const QString& path : paths) {
        // The name has slashes and dots in it and must still work as an ordinary name, for writing
        // as well as for reading back.
        const auto replies = repliesTo(path, "../../board");
        ASSERT_EQ(replies.size(), 1) << path.toStdString();
        EXPECT_FALSE(replies[0]["ErrorDescription"].toString().isEmpty()) << path.toStdString();
        // Compares the whole contents, so nothing but the error may be on the pasteboard, in the
        // same words as in the reply.
        EXPECT_EQ(NamedPasteboard("../../board").contents(),
            (Dictionary { { "NSServiceErrorReturnPasteboardType", replies[0]["ErrorDescription"] } }));
    }
}

TEST(Service, ThePasteboardOfAClientThatStoppedWaitingIsRemoved)
{
    const QString path = installService("Echo", Array { shellEntry("echo private") }, KTTypeID::Nothing);
    bool hasFinished = false;
    const auto listener = SocketListener::listen("service",
        [&](const auto& connection) { workflow_service_runner_xpc_handler(connection, [&] { hasFinished = true; }); });
    // The connection isn't kept in a variable, so the client is gone as soon as the request is
    // sent.
    SocketConnection::connectTo("service")->send(
        Dictionary { { "Todo", "RunWorkflow" }, { "WorkflowPath", path }, { "PasteboardName", "board" } });

    ASSERT_TRUE(waitUntil([&] { return hasFinished; }));
    // The action did echo a line, but with nobody left to fetch it the pasteboard has to be empty.
    EXPECT_EQ(NamedPasteboard("board").contents(), Dictionary());
}

TEST(Service, HandsInputAndOutputOverInFilesThatOnlyTheUserCanRead)
{
    const QString folder = Locations::path(Folder::Runtime);
    const QString modes = scratchPath("modes");
    // The modes are taken while the action runs, when the files of the hand-over are in use. The
    // cat then passes the input through as output.
    const QString path = installService("Private",
        Array { shellEntry(QString("stat -c %a '%1' '%1'/pasteboard-* > '%2'; cat").arg(folder, modes)) },
        KTTypeID::Text);
    const NamedPasteboard board("board");
    ASSERT_TRUE(board.setContents({ { NamedPasteboard::stringType, "secret" } }));
    const QString file = QDir(folder).entryInfoList({ "pasteboard-*" }).value(0).filePath();
    // Whoever opened it up to others, the next hand-over closes it again.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(board.setContents({ { NamedPasteboard::stringType, "secret" } }));

    const auto replies = repliesTo(path);
    ASSERT_EQ(replies.size(), 1);
    // An empty reply means success.
    EXPECT_EQ(replies[0], Dictionary());
    // One line for the folder and one for the single file in it.
    EXPECT_EQ(readFile(modes), "700\n600\n");
    EXPECT_EQ(board.contents()[NamedPasteboard::stringType], "secret");
    // Qt reports the rights of the owner a second time as those of the current user, so both
    // appear. Group and others have none.
    EXPECT_EQ(QFileInfo(file).permissions(), QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser);
}

TEST(RichText, GivesTheTextWithItsStyles)
{
    AttributedText expected("a ");
    expected.append("bold", Dictionary { { TextAttribute::Bold, true } });
    expected.append("\nЖ€😀 {link}");
    EXPECT_EQ(Value(decodeRichText(R"({\rtf1\ansicpg1251{\fonttbl{\f0 Sans;}}{\*\unknown x}a {\b bold}\par
\'c6\u8364?\uc0\u-10179\u-8704  \{{\field{\*\fldinst x}{\fldrslt link}}\}{\pict\bin2 }}}})")),
        Value(expected));

    // Without the header, with an open group or with a lone backslash at the end there is no text
    // at all, not a partial one. The 200,000 open braces must fail too and not exhaust the stack.
    for (const QByteArray& data :
        QByteArrayList { "plain", "{\\rtf1 open", "{\\rtf1 \\", "{\\rtf1" + QByteArray(200'000, '{') })
        EXPECT_FALSE(decodeRichText(data));
}

} // namespace
} // namespace kestrune

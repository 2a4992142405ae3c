#include "Platform/System/Locations.h"
#include "Tests/Kinds/KindTesting.h"

#include <QProcess>

namespace kestrune {
namespace {

/// Puts a document that runs the shell script into the bundle.
QString withScript(const QString& bundle, const QString& script)
{
    const Dictionary action { { "BundleIdentifier", "com.vantrel.RunShellScript" }, { "KTActionVersion", "1.0" },
        { "ActionParameters", Dictionary { { "shell", "/bin/sh" }, { "source", script } } } };
    writePropertyList(bundle + "/Contents/document.wflow",
        Dictionary { { "KTDocumentVersion", "2" }, { "actions", Array { Dictionary { { "action", action } } } } });
    return bundle;
}

class WatchCommand : public testing::Test {
protected:
    void SetUp() override
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(Locations::path(Folder::Programs, "kestrune"), { "watch" });
        ASSERT_TRUE(prints("Watching the calendars"));
    }

    void TearDown() override
    {
        m_process.terminate();
        EXPECT_TRUE(m_process.waitForFinished(patienceInMilliseconds()));
    }

    testing::AssertionResult prints(const QString& text)
    {
        if (waitUntil([&] { return m_output.append(m_process.readAll()).contains(text.toUtf8()); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "It printed: " << m_output.toStdString();
    }

    QProcess m_process;
    QByteArray m_output;
};

TEST_F(WatchCommand, RunsFolderActionsOnDroppedFilesAlsoAfterAFailure)
{
    const QString folder = makeFolder(scratchPath("Drop here"));
    const Document document(KTWorkflowTypeIdentifierFolderAction, { { "folderActionFolderPath", folder } });
    const QString workflow = withScript(document.bundle("Show"), R"(read -r path; grep good "$path")");
    EXPECT_FALSE(document.install(workflow));
    ASSERT_TRUE(prints("Watching " + folder));

    writeFile(folder + "/first", "bad");
    ASSERT_TRUE(prints(workflow + " failed"));
    writeFile(folder + "/-second file", "good news");
    EXPECT_TRUE(prints("good news"));
}

TEST_F(WatchCommand, FiresAnAlarmThatIsInstalledMeanwhile)
{
    const Document document(KTWorkflowTypeIdentifierHoravelAlarm);
    EXPECT_FALSE(document.install(withScript(document.bundle("Wake up"), "echo Good morning")));
    EXPECT_TRUE(prints("Good morning"));
}

TEST_F(WatchCommand, RunsOnlyOnce)
{
    const ProgramResult second = runKestrune({ "watch" });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.errors.contains("already running"));
}

} // namespace
} // namespace kestrune

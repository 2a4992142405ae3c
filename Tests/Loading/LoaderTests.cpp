/*
 * Drives the shared action loader through the saved entries that a document would hold and checks
 * the action or the error code that comes back. The tests install bundles in scratch folders,
 * describe them with saved() and read the refusal with refusalOf(), so a number such as -217 is
 * the observable result of a whole load. Several use the Marker fixture, whose library makes the
 * folder "marker" in the user's home as soon as it is loaded: if that folder is missing, no code
 * of the bundle has run. The steps within a test build on each other, since files, marks and
 * approvals stay in place until a later step changes them.
 */
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Security/BundleAssessment.h"
#include "Platform/System/Security/Quarantine.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Loading/LoadingSupport.h"

#include <QDir>

#include <sys/xattr.h>

namespace kestrune {
namespace {

using Loader = LoadingTest;

// A load can succeed and still fill the error. Here the saved version 1.3 is ahead of the
// installed 1.2, which gives the warning -111 next to a usable action. The KTDeprecated of the
// saved entry has no effect, or the code would be -216 as in the next test.
TEST_F(Loader, MergesASavedEntryOverTheInstalledBundle)
{
    // KTApplication is a plain string here but is read back as a list of one. The default
    // parameters hold two keys, of which the saved entry overrides one.
    const QString path = install("Sort",
        { { "CFBundleVersion", "1.2" }, { "KTKeywords", Array { "RelvoName", "find" } }, { "KTApplication", "Post" },
            { "KTAccepts", typeDictionary({ "a", "b" }) },
            { "KTDefaultParameters", Dictionary { { "kept", 1 }, { "order", 1 } } } });
    // The strings translate the name, a keyword and the application. "RelvoName" has a translation
    // too, yet the keywords expected below keep it untranslated while "find" becomes "seek".
    writeFile(path + "/Contents/Resources/en.lproj/InfoPlist.strings",
        R"("KTName" = "Arrange"; "find" = "seek"; "RelvoName" = "x"; "Post" = "Letters";)");

    Error warning;
    // Parameters merge key by key: "order" goes from 1 to 2 and "kept" stays 1. The input type "b"
    // is one that the bundle accepts and survives, whereas the output type "gone" is dropped to an
    // empty string. The unknown key "Foreign" is carried along in the definition.
    const auto action = loader().actionWithPropertyList(
        saved("Sort",
            { { "KTActionVersion", "v.1.3" }, { "ActionParameters", Dictionary { { "order", 2 } } }, { "UUID", "U" },
                { "KTSelectedInputType", "b" }, { "KTSelectedOutputType", "gone" }, { "Foreign", 7 },
                { "KTDeprecated", true } }),
        &warning);

    ASSERT_TRUE(action) << warning;
    EXPECT_EQ(warning.code(), -111);
    // The warning carries the loaded action itself, so that whoever handles the error can tell
    // which action it concerns.
    EXPECT_EQ(warning.details()[KTActionErrorKey].as<KTAction>(), action);
    // The version is the installed bundle's, not the one in the saved entry.
    EXPECT_EQ(action->version(), "1.2");
    EXPECT_EQ(action->name(), "Arrange");
    EXPECT_EQ(action->UUID(), "U");
    EXPECT_EQ(action->keywords(), (QStringList { "RelvoName", "seek" }));
    EXPECT_EQ(action->applications(), QStringList { "Letters" });
    EXPECT_EQ(action->parameters(), (Dictionary { { "kept", 1 }, { "order", 2 } }));
    EXPECT_EQ(action->arguments()["1"]["name"], "order");
    EXPECT_EQ(action->selectedInputType(), "b");
    EXPECT_EQ(action->selectedOutputType(), "");
    EXPECT_EQ(action->definition()["Foreign"], 7);
    EXPECT_TRUE(action->hasInput() && action->hasOutput());
}

TEST_F(Loader, WarnsOfVersionsAndAboveAllOfDeprecation)
{
    install("Plain", { { "CFBundleVersion", "1.2.0" } });
    install("Old", { { "KTDeprecated", true }, { "KTDReplacementActions", Array { "test.Plain" } } });
    // Returns the error of a load that succeeds. An untouched Error converts to false, which is
    // how the first check below recognises that there was no warning.
    const auto warning = [](const char* name, const char* version) {
        Error error;
        EXPECT_TRUE(loader().actionWithPropertyList(saved(name, { { "KTActionVersion", version } }), &error));
        return error;
    };

    // The third part of a version does not count: 1.2.9 against 1.2.0 is silent, while 1.1 against
    // 1.2.0 gives -112, the counterpart of -111 for a saved version that is ahead.
    EXPECT_FALSE(warning("Plain", "1.2.9"));
    EXPECT_EQ(warning("Plain", "1.1").code(), -112);
    EXPECT_EQ(warning("Old", "9.0").code(), -216);
    // The suggestion shows the replacement's name in quotation marks, although the bundle lists it
    // by the identifier "test.Plain". This needs the replacement to be installed.
    EXPECT_TRUE(warning("Old", "9.0").recoverySuggestion().contains("“Plain”"));
}

TEST_F(Loader, FindsAMovedBundleByNameAndRefusesWhatItMayNotLoad)
{
    install("Blocked");
    install("Classless", { { "NSPrincipalClass", "Nothing" } });
    install("Needy", requiring("file", "/no/such/file"));
    // The list holds bundle identifiers, not names or paths.
    UserDefaults::standard().set("KTActionBlacklist", Array { "test.Blocked" });
    // Nothing exists at this path, so the loader has to find the bundle in some other way.
    const Dictionary oldPath { { "ActionBundlePath", "/moved/Needy.action" } };

    // The code -208 speaks of a missing required resource, which can be known only after the
    // installed Needy has been found despite the stale path. "Other" is installed nowhere and
    // gives -200.
    EXPECT_EQ(refusalOf(saved("Needy", oldPath)), -208);
    EXPECT_EQ(refusalOf(saved("Other", oldPath)), -200);
    EXPECT_EQ(refusalOf(saved("Classless")), -201);
    EXPECT_EQ(refusalOf(saved("Blocked")), -205);
}

TEST_F(Loader, TellsApartTheWaysInWhichCodeCannotLoad)
{
    const QString file = installFixture("Marker.action") + "/Contents/Linux/MarkerAction";
    installFixture("Unresolved.action");
    // The intact bytes are kept in memory, because the loop overwrites the file and the end of the
    // test restores it from here.
    const QByteArray code = readFile(file);
    // Each case starts from the intact library, and the replacements work on a copy because
    // replace() changes its own array. Both replacements keep the length, "libKestrune.so." and
    // "libKestrune.so9" having 15 characters each, so nothing else in the file moves. The last
    // case cuts the file off after 2000 bytes.
    const std::pair<QByteArray, int> cases[] = {
        { "#!/bin/sh\n", -201 },
        { QByteArray(code).replace(18, 1, "\x02"), -202 },
        { QByteArray(code).replace("libKestrune.so.", "libKestrune.so9"), -203 },
        { code.left(2000), -204 },
    };
    for (const auto& [content, expected] : cases) {
        writeFile(file, content);
        EXPECT_EQ(refusalOf(saved("Marker")), expected);
    }
    // A library that is gone gives the same code as one that is cut short. An unresolved function
    // gives -205, the code that a blacklisted bundle also gets.
    Files::remove(file);
    EXPECT_EQ(refusalOf(saved("Marker")), -204);
    EXPECT_EQ(refusalOf(saved("Unresolved")), -205);

    // With its bytes restored the same bundle loads in the same process, so none of the earlier
    // refusals is remembered against it.
    writeFile(file, code);
    const auto action = loader().actionWithPropertyList(saved("Marker"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->className(), "MarkerAction");
}

TEST_F(Loader, ChecksRequiredResources)
{
    // Version 10.10 is chosen because it tells a comparison of numbers from one of text. It
    // satisfies a required 10.2, as 10 is more than 2, though as text it would sort lower; a
    // required 10.11 is refused with -207.
    installApplication("Post",
        { { "CFBundleIdentifier", "test.post" }, { "CFBundleSignature", "post" },
            { "CFBundleShortVersionString", "10.10" } });
    // Installed, without saying its version.
    installApplication("Quiet", { { "CFBundleIdentifier", "test.quiet" } });
    // This application is known by a desktop entry alone, which gives no version. Requiring
    // version 2 of it still passes, as a version that cannot be determined is not held against it.
    writeFile(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/test.quill.desktop",
        "[Desktop Entry]\nType=Application\nName=Quill\n");
    // Egg and Hen require each other, so a check that follows requirements has to end on a circle
    // and accept it. Broken is itself installed, but what it requires is not, and that surfaces as
    // -210 in whatever requires Broken.
    install("Egg", requiring("action", "test.Hen"));
    install("Hen", requiring("action", "test.Egg"));
    install("Broken", requiring("action", "test.Absent"));

    // A required file may begin with "~" for the home folder, and a type that the loader does not
    // know, such as "licence", counts as met.
    const std::pair<Dictionary, int> cases[] = {
        { requiring("application", "test.post", "10.2"), 0 },
        { requiring("application", "test.post", "10.11"), -207 },
        { requiring("application", "test.absent"), -206 },
        { requiring("application", "test.quiet"), 0 },
        { requiring("application", "test.quill", "2"), 0 },
        { requiring("creator code", "post", "10.2"), 0 },
        { requiring("creator code", "post", "11"), -207 },
        { requiring("creator code", "none"), -206 },
        { requiring("file", "~"), 0 },
        { requiring("action", "test.Egg"), 0 },
        { requiring("action", "test.Broken"), -210 },
        { requiring("licence", "any"), 0 },
    };
    for (const auto& [info, expected] : cases) {
        // The proxy is made from the dictionary alone, with no bundle behind it. For an empty list
        // value(0) gives a default Error, whose code 0 stands for "no complaint" in the table.
        const auto errors = loader().validationErrorsForActionResourcesWithAction(KTProxyAction(info));
        EXPECT_EQ(errors.value(0).code(), expected) << Value(info);
    }
}

TEST_F(Loader, AProxyLoadsItsActionOnlyForAKeyThatItLacks)
{
    install("Sort");
    // The registry hands out a proxy instead of the loaded action, and the cast proves it before
    // the rest of the test relies on it.
    const auto proxy = Value(registry().regularActionWithBundleIdentifier("test.Sort")).as<KTProxyAction>();
    ASSERT_TRUE(proxy);
    // Neither watching nor reading "name" may load the bundle, since the proxy can answer for that
    // key itself.
    const auto nameWatch = proxy->observe("name", [](const Change&) {});
    EXPECT_EQ(proxy->valueForKey("name"), "Sort");
    EXPECT_FALSE(proxy->isLoaded());

    // Declared before the watch, whose callback writes to it, and therefore destroyed after it.
    // The comment is set on the real action, and the change has to reach the observer that
    // registered with the proxy.
    Value seen;
    const auto watch = proxy->observe("comment", [&](const Change& change) { seen = change.newValue; });
    proxy->realAction()->setComment("mine");
    EXPECT_EQ(seen, "mine");
}

TEST_F(Loader, AnActionInsideADownloadIsQuarantinedWithIt)
{
    const QString download = scratchPath("Gift.workflow");
    const QString first = writeShellActionBundle(download + "/Contents", { .name = "First" }, "");
    const QString second = writeShellActionBundle(download + "/Contents", { .name = "Second" }, "");
    // The mark is set on the outer folder, with both bundles already inside. Approving the first
    // covers that bundle alone: the second still answers -217 through the folder around it.
    ASSERT_TRUE(Quarantine::mark(download));
    ASSERT_TRUE(Quarantine::approve(first));

    EXPECT_TRUE(loader().actionWithPropertyList(saved("First", { { "ActionBundlePath", first } })));
    EXPECT_EQ(refusalOf(saved("Second", { { "ActionBundlePath", second } })), -217);
}

TEST_F(Loader, ASavedPathLeadsOnlyToTheSavedActionAndOutsideTheActionFoldersOnlyOnceApproved)
{
    const QString elsewhere = installFixture("Marker.action", scratchPath("Unpacked"));
    // The entry names a folder that is not one of the action folders, so it is the path that leads
    // to the bundle.
    const Dictionary byPath { { "ActionBundlePath", elsewhere } };
    // Unpacked from an archive from anywhere, without any mark: a document, a pasteboard or another program's archive
    // may name it.
    const auto refusals = [&](const QString& name) {
        // Takes the second road to the same bundle, through an archive. There a failed load yields
        // a placeholder that keeps the error, and both roads have to report the same code.
        const Value archived = KTBundleAction::fromArchivedState(Array { saved(name, byPath) });
        const auto placeholder = archived.as<KTPlaceholderAction>();
        EXPECT_TRUE(placeholder);
        return QList<qint64> { refusalOf(saved(name, byPath)), placeholder ? placeholder->loadingError().code() : 0 };
    };

    // The bundle at the path is test.Marker. An entry for test.Other is answered with -200 as if
    // nothing were there, before approval comes into question, and approving the folder below does
    // not change that.
    EXPECT_EQ(refusals("Other"), (QList<qint64> { -200, -200 }));
    EXPECT_EQ(refusals("Marker"), (QList<qint64> { -217, -217 }));
    // Looking up the bundle without loading it is refused as well, and the missing folder shows
    // that its code has not run.
    EXPECT_FALSE(loader().bundleForActionWithPropertyList(saved("Marker", byPath)));
    EXPECT_FALSE(QDir::home().exists("marker"));

    ASSERT_TRUE(Quarantine::approve(elsewhere));
    EXPECT_EQ(refusals("Other"), (QList<qint64> { -200, -200 }));
    const auto action = loader().actionWithPropertyList(saved("Marker", byPath));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->bundlePath(), elsewhere);
    EXPECT_TRUE(QDir::home().exists("marker"));
}

TEST_F(Loader, ReadsABundleOnlyWithinItself)
{
    // The files outside are complete and usable in themselves, so a refusal below comes from where
    // they lie and not from what they contain.
    const QString outside = scratchPath("outside");
    const QString code = installFixture("Marker.action", outside) + "/Contents/Linux/MarkerAction";
    const QString info = writePropertyList(outside + "/Info.plist",
        Dictionary { { "CFBundleIdentifier", "test.Foreign" }, { "KTName", "Foreign" },
            { "NSPrincipalClass", "KTShellScriptAction" } });
    const QString strings = writeFile(outside + "/InfoPlist.strings", R"("KTName" = "Foreign";)");
    const QString script = writeFile(outside + "/main.command", "mkdir \"$HOME/marker\"");
    // Runs parallel to the targets below: the link at an index points to the target at the same
    // index. An entry added to one array needs its partner in the other.
    const std::pair<QString, QString> links[] = {
        { install("Plist"), "Contents/Info.plist" },
        { install("Strings"), "Contents/Resources/en.lproj/InfoPlist.strings" },
        { install("Script"), "Contents/Resources/main.command" },
        { installFixture("Marker.action"), "Contents/Linux/MarkerAction" },
    };
    const QString targets[] = { info, strings, script, code };
    // A link that stays inside is followed.
    const QString inside = install("Inside") + "/Contents/Resources/main.command";
    Files::remove(inside);
    writeFile(Files::parent(inside) + "/real.command", "cat");
    // The target is relative and is resolved from the link's own folder, so it stays within the
    // bundle.
    ASSERT_TRUE(QFile::link("real.command", inside));
    for (std::size_t index = 0; index < std::size(links); ++index) {
        const QString link = Files::join(links[index].first, links[index].second);
        // QFile::link does not replace an existing file, so the original goes first. The folder is
        // made because a bundle need not have an en.lproj yet.
        Files::remove(link);
        QDir().mkpath(Files::parent(link));
        ASSERT_TRUE(QFile::link(targets[index], link));
    }

    // With its Info.plist linked to the outside, the first bundle is not an action at all: neither
    // the foreign identifier nor the direct path finds it.
    EXPECT_FALSE(registry().regularActionWithBundleIdentifier("test.Foreign"));
    EXPECT_EQ(refusalOf(saved("Foreign", { { "ActionBundlePath", links[0].first } })), -200);
    // The other three are still known by their own Info.plist but do not load. Strings keeps its
    // own name, so the foreign translation was not read.
    EXPECT_EQ(registry().regularActionWithBundleIdentifier("test.Strings")->name(), "Strings");
    for (const char* name : { "Strings", "Script", "Marker" })
        EXPECT_EQ(refusalOf(saved(name)), -204) << name;
    EXPECT_FALSE(QDir::home().exists("marker"));

    EXPECT_TRUE(loader().actionWithPropertyList(saved("Inside")));
}

/// Marks and signs with the very commands of the documentation.
class Assessment : public LoadingTest {
protected:
    // Cuts the page down to the section under the heading and splits it at the code fences, so the
    // pieces with odd indexes are the code blocks. The first two characters of each are dropped,
    // which is where the language name "sh" stands. The blocks of a section run as one script, so
    // that a variable set in one is known in the next.
    void follow(const QString& heading)
    {
        const QString page = QString::fromUtf8(readFile(sourcePath("Docs/Signing.md")));
        const QStringList pieces = page.section("\n## " + heading + "\n", 1).section("\n## ", 0, 0).split("```");
        QString script = "cd; BUNDLE=$1; SECURITY=$2\n";
        for (qsizetype index = 1; index < pieces.size(); index += 2)
            script += pieces[index].mid(2);
        // With "-c" the argument after the script becomes $0, hence the extra "sh": the bundle is
        // then $1 and the Security folder $2. "-e" ends the script at the first command that
        // fails, which the exit code then reports.
        const auto result = runProgram(
            "/bin/sh", { "-ec", script, "sh", m_bundle, Locations::path(Folder::UserLibrary, "Security") });
        ASSERT_EQ(result.exitCode, 0) << result.errors.constData();
    }

    // Installed after the constructor of LoadingTest has run, as a base class is built before the
    // members of a derived one.
    const QString m_bundle = installFixture("Marker.action");
};

TEST_F(Assessment, RefusesADownloadedBundleOnEveryRoadUntilItIsApproved)
{
    // Added before signing, so that the signature covers it and the later change of its text
    // breaks the signature.
    const QString script = writeFile(m_bundle + "/Contents/Resources/main.command", "harmless");
    follow("Mark");
    // A signature alone changes nothing while its signer is not trusted, hence -217 twice. Trust
    // moves the answer to -219, which is still a refusal.
    EXPECT_EQ(refusalOf(saved("Marker")), -217);
    follow("Sign");
    EXPECT_EQ(refusalOf(saved("Marker")), -217);
    follow("Trust");
    EXPECT_EQ(refusalOf(saved("Marker")), -219);

    // The same bundle is tried through a proxy, a pasteboard entry and an import, none of which
    // may get round the refusal.
    const auto proxy = registry().regularActionWithBundleIdentifier("test.Marker");
    EXPECT_THROW(proxy->realAction(), Exception);
    EXPECT_EQ(refusalOf(proxy->_definitionForPasteboard()), -219);
    EXPECT_THROW(registry().importActionWithURL(url(m_bundle), true)->realAction(), Exception);

    follow("Block");
    EXPECT_EQ(refusalOf(saved("Marker")), -221);
    const QString list = Locations::path(Folder::UserLibrary, "Security/Known Malware.txt");
    // A folder in place of the list makes it impossible to read as a file. That refuses the bundle
    // with -220 and does not count as an empty list.
    Files::remove(list);
    Files::createFolder(list);
    EXPECT_EQ(refusalOf(saved("Marker")), -220);
    // The list is still unreadable here, so -218 shows that a broken signature is reported ahead
    // of it.
    writeFile(script, "tampered");
    EXPECT_EQ(refusalOf(saved("Marker")), -218);
    EXPECT_FALSE(QDir::home().exists("marker"));

    // Approval outweighs all that went before, the changed script and the unreadable list
    // included. The proxy is the one that threw earlier, so it tries again instead of remembering
    // its failure.
    ASSERT_TRUE(Quarantine::approve(m_bundle));
    EXPECT_EQ(proxy->realAction()->className(), "MarkerAction");
    EXPECT_TRUE(QDir::home().exists("marker"));
}

TEST_F(Assessment, ABrowsersMarkOnTheBundleOrAFolderAroundItIsADownloadsMark)
{
    const QString plain = install("Plain");
    // The value is stored without a terminating zero, and the flags 0 create the attribute or
    // replace it. The call returns 0 on success, which the lambda turns into true.
    const auto setAttribute = [](const QString& path, const char* name) {
        const QByteArray value = "https://example.org/plain.zip";
        return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0) == 0;
    };
    const auto removeAttribute
        = [](const QString& path, const char* name) { ::removexattr(QFile::encodeName(path).constData(), name); };

    // Two attributes on two places make four cases. The load after each removal proves that the
    // refusal came from the mark, and leaves the bundle unmarked for the next round.
    for (const char* attribute : { Quarantine::OriginAttributeName, Quarantine::ReferrerAttributeName }) {
        for (const QString& marked : { plain, folderOf(Folder::UserLibrary) }) {
            SCOPED_TRACE(attribute + (" on " + marked).toStdString());
            ASSERT_TRUE(setAttribute(marked, attribute)) << "The sandbox keeps no extended attributes.";
            EXPECT_EQ(refusalOf(saved("Plain")), -217);
            removeAttribute(marked, attribute);
            EXPECT_TRUE(loader().actionWithPropertyList(saved("Plain")));
        }
    }

    ASSERT_TRUE(setAttribute(m_bundle, Quarantine::OriginAttributeName));
    EXPECT_EQ(refusalOf(saved("Marker")), -217);
    EXPECT_THROW(registry().regularActionWithBundleIdentifier("test.Marker")->realAction(), Exception);
    EXPECT_FALSE(QDir::home().exists("marker"));
    follow("Approve");
    EXPECT_TRUE(loader().actionWithPropertyList(saved("Marker")));
    EXPECT_TRUE(QDir::home().exists("marker"));
}

TEST_F(Assessment, AMemoOfALoadAnswersForABundleOnlyWhileItIsUnchanged)
{
    const QString plain = install("Plain");
    // Reads a whole workflow and collects the codes of the entries that failed, in order. Entries
    // that load leave no trace in the result.
    const auto readAll = [](const QList<Dictionary>& entries) {
        Array elements;
        for (const Dictionary& entry : entries)
            elements.append(Dictionary { { "action", entry } });
        const auto workflow = KTWorkflow::createWithPropertyList({ { "actions", elements } });
        QList<qint64> codes;
        for (const Error& error : workflow->loadingErrors())
            codes.append(error.code());
        return codes;
    };
    ASSERT_TRUE(Quarantine::mark(plain));
    // Plain stands in the list twice and is reported twice, while the unmarked Marker between them
    // loads.
    EXPECT_EQ(readAll({ saved("Plain"), saved("Marker"), saved("Plain") }), (QList<qint64> { -217, -217 }));

    // Held to the end of the test, so the loads below run under one memo. The answer "approved"
    // from the first must not outlive the mark that follows.
    const BundleAssessment::Memo memo;
    ASSERT_TRUE(Quarantine::approve(plain));
    EXPECT_TRUE(loader().actionWithPropertyList(saved("Plain")));
    // A mark changes the bundle's status time, by which the memo sees that its answer is old.
    ASSERT_TRUE(Quarantine::mark(plain));
    EXPECT_EQ(refusalOf(saved("Plain")), -217);
    EXPECT_EQ(readAll({ saved("Plain"), saved("Marker") }), (QList<qint64> { -217 }));
}

TEST_F(Assessment, ASignatureCoversAddedFilesLinksAndItsOwnManifest)
{
    follow("Mark");
    follow("Sign");
    // An empty hidden file in the signature's own folder is about the least that can be added, and
    // it already breaks the signature. A link in its place does the same.
    const QString added = writeFile(m_bundle + "/Contents/Signature/.hidden", "");
    EXPECT_EQ(refusalOf(saved("Marker")), -218);
    Files::remove(added);
    QFile::link("/", added);
    EXPECT_EQ(refusalOf(saved("Marker")), -218);
    Files::remove(added);
    // Without the addition the signature holds again, and the answer returns to -217 for a signer
    // who is not trusted. This shows that the -218 before came from the addition.
    EXPECT_EQ(refusalOf(saved("Marker")), -217);

    const QString manifest = m_bundle + "/Contents/Signature/Manifest";
    writeFile(manifest, readFile(manifest) + "\n");
    EXPECT_EQ(refusalOf(saved("Marker")), -218);
}

} // namespace
} // namespace kestrune

/*
 * Gives the loading tests a system folder of their own and the helpers to fill it with actions,
 * applications and saved entries. The fixture swaps the system location when it is built and holds
 * the swap as a member, so bundles have to be installed from within a test. The helpers are static
 * and work on the shared loader and registry, which is why a test can call them from captureless
 * lambdas.
 */
#pragma once

#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <QFile>

#include <filesystem>

namespace kestrune {

/// Hides the shipped actions and applications, so that a test sees only its own.
class LoadingTest : public testing::Test {
protected:
    LoadingTest()
    {
        Files::createFolder(scratchPath("System/Library"));
        // The link to the frameworks is made before the system location is replaced, because its
        // target is the path of the real one.
        QFile::link(Locations::path(Folder::SystemLibrary, "Frameworks"), scratchPath("System/Library/Frameworks"));
        m_system = Locations::replace(Folder::System, scratchPath("System"));
    }

    static KTActionLoader& loader() { return KTActionLoader::sharedActionLoader(); }
    static KTActionRegistry& registry() { return KTActionRegistry::sharedActionRegistry(); }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }
    // The folder of a library in which the loader and the registry look for actions.
    static QString folderOf(Folder library) { return Locations::path(library, "Kestrune"); }

    /// An action with the identifier "test.<name>".
    static QString install(const QString& name, const Dictionary& info = {}, Folder library = Folder::UserLibrary)
    {
        return writeShellActionBundle(folderOf(library), { .name = name, .extra = info }, "cat");
    }

    /// Into the user's folder of actions, or into another folder.
    static QString installFixture(const QString& name, const QString& folder = folderOf(Folder::UserLibrary))
    {
        QString path = Files::join(folder, name);
        // An earlier copy is removed first: the recursive copy has no option to overwrite and
        // would fail on files that exist.
        Files::remove(path);
        Files::createFolder(path);
        std::filesystem::copy(
            fixturePath(name).toStdString(), path.toStdString(), std::filesystem::copy_options::recursive);
        return path;
    }

    static QString installApplication(const QString& name, const Dictionary& info)
    {
        // An application here is no more than a folder with an Info.plist, which may be empty.
        QString path = Locations::path(Folder::UserApplications, name + ".app");
        writePropertyList(path + "/Contents/Info.plist", info);
        return path;
    }

    // Info.plist entries that require a single resource. Without a version the entry holds an
    // empty value.
    static Dictionary requiring(const QString& type, const QString& resource, const Value& version = {})
    {
        const Dictionary entry { { "Type", type }, { "Resource", resource }, { "Version", version } };
        return { { "KTRequiredResources", Array { entry } } };
    }

    /// The entry of a document for "test.<name>".
    static Dictionary saved(const QString& name, const Dictionary& more = {})
    {
        Dictionary entry { { "BundleIdentifier", "test." + name }, { "ActionName", name } };
        entry.addEntries(more);
        return entry;
    }

    /// The code of the error with which the entry fails to load.
    static qint64 refusalOf(const Dictionary& entry)
    {
        // An action that loads after all fails the test here, and the code is then that of a
        // warning or 0.
        Error error;
        EXPECT_FALSE(loader().actionWithPropertyList(entry, &error));
        return error.code();
    }

    // Keeps the order of the list, on which many comparisons rely.
    template <class Actions> static QStringList namesOf(const Actions& actions)
    {
        QStringList names;
        for (const auto& action : actions)
            names.append(action->name());
        return names;
    }

private:
    // Held for the life of the fixture, so that the replaced location stays in force during the
    // test.
    Subscription m_system;
};

} // namespace kestrune

#pragma once

#include "Engine/Actions/Loading/KTAppDefinitionProxyAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/BuiltinActions/KTFindItemsAction.h"
#include "Platform/Scripting/Script.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Testing.h"

#include <QFileInfo>

#include <filesystem>

namespace kestrune {

/// The application of the tests, Crates, has five records, two crates, a record sleeve that has only a name, and two
/// records selected. Its two
/// definitions say the same in the two forms of the file; the newer one also offers Get Selected Items.
///
///     id  name        artist         stars  size      added       favorite  format        crate
///     1   Blue Train  Coltrane       4      50 MB     2014-05-14  yes       vinyl         Jazz
///     2   Say "Hi"    A"B            5      3 MB      2014-05-10  no        cassette      Jazz
///     3   Quiet       A"B            2      700 KB    2014-04-01  no        vinyl         Ambient
///     4   Loud        The A"B Band   4      20 MB     2013-12-24  yes       compact disc  -
///     5   Demo        A"B            3      1 KB      2014-05-13  no        cassette      Jazz
constexpr char NewerDefinition[] = "Crates.definition";
constexpr char OlderDefinition[] = "Crates Classic.definition";

/// Installs the application where it is found by name, as a program of its own would find it too.
inline QString installCrates()
{
    QString path = Locations::path(Folder::UserApplications, "Crates.app");
    if (!QFileInfo::exists(path)) {
        Files::createFolder(path);
        std::filesystem::copy(fixturePath("ScriptableApplications/Crates.app").toStdString(), path.toStdString(),
            std::filesystem::copy_options::recursive);
    }
    return path;
}

/// Installs one of the definitions among the user's.
inline QString installDefinition(const char* name = NewerDefinition)
{
    QString path = Locations::path(Folder::UserLibrary, QString("Kestrune/") + name);
    Files::createFolder(Files::parent(path));
    std::filesystem::copy_file(sourcePath(QString("Tests/GenericActions/Fixtures/") + name).toStdString(),
        path.toStdString(), std::filesystem::copy_options::overwrite_existing);
    return path;
}

/// The application's version of the generic action, as the library offers it. Null when there is none.
inline std::shared_ptr<KTAppDefinitionProxyAction> definedProxy(
    const QString& generic, const QString& application = "Crates")
{
    const auto definition
        = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(application);
    for (const auto& action : definition ? definition->definedActions() : KTAbstractActionList()) {
        if (action->bundleIdentifier() == generic + '.' + application)
            return std::dynamic_pointer_cast<KTAppDefinitionProxyAction>(action);
    }
    return nullptr;
}

/// A find or filter action for the records, with the rows of criteria given.
template <class Action = KTFindItemsAction>
std::shared_ptr<Action> recordsAction(const QString& generic, const Array& rows, const QString& findingName = "records")
{
    const auto proxy = definedProxy(generic);
    auto action = proxy ? std::dynamic_pointer_cast<Action>(proxy->realAction()->copy()) : nullptr;
    if (action) {
        action->parameters().set("findingName", findingName);
        action->parameters().set("whoseSettings", rows.deepCopy());
    }
    return action;
}

inline Dictionary row(const QString& property, const QString& qualifier, const Value& value, const QString& type = {})
{
    return { { "property", property }, { "qualifier", qualifier }, { "value", value }, { "type", type } };
}

/// The ids of the records, in order, or "error" and the number.
inline QString idsOf(const Value& output, const Error& error = {})
{
    if (error)
        return QString("error %1").arg(error.code());
    QStringList ids;
    for (const Descriptor& item : Descriptor::fromValue(output).toList()) {
        const auto key = item.descriptorForKeyword("seld");
        ids.append(key ? QString::number(key->integerValue()) : item.sourceForm());
    }
    return ids.join(u' ');
}

/// Every record, crate and sleeve, as the application gives them.
inline Descriptor recordsAndCrates()
{
    return Script("tell application \"Crates\" to get records & crates & record sleeves")
        .execute()
        .value_or(Descriptor());
}

/// The application and its newer definition are installed, and it is 15:30 on 14 May 2014.
class GenericTest : public testing::Test {
protected:
    GenericTest()
    {
        installCrates();
        installDefinition();
    }

    ManualClock clock { QDateTime({ 2014, 5, 14 }, { 15, 30 }, Qt::UTC) };
};

} // namespace kestrune

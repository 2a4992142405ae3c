#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Platform/System/Bundle.h"
#include "Tests/Fuzz/Input.h"

#include <QDir>
#include <QFile>

using namespace kestrune;

namespace {

/// Between the Info.plist and the bundle's translations of its entries.
constexpr char separator[] = "\n--\n";

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
}

/// One folder serves every input: the bundle it held is let go of before the next is written, so it is read afresh.
QString writeBundle(const QByteArray& info, const QByteArray& translations)
{
    static const QString path = QDir::temp().filePath("Fuzzed.action");
    QDir(path).removeRecursively();
    QDir().mkpath(path + "/Contents/Resources/en.lproj");
    writeFile(path + "/Contents/Info.plist", info);
    writeFile(path + "/Contents/Resources/en.lproj/InfoPlist.strings", translations);
    return path;
}

} // namespace

// An action's bundle as the library and the editor read it: what the cache keeps of it, and the action that the loader
// makes of its Info.plist, with its parameters, types and requirements, saved as a document saves it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype split = input.indexOf(separator);
    const QByteArray info = split < 0 ? input : input.left(split);
    const QByteArray translations = split < 0 ? QByteArray() : input.mid(split + qsizetype(sizeof separator) - 1);

    const auto bundle = Bundle::atPath(writeBundle(info, translations));
    if (!bundle)
        return 0;
    KTActionLoader& loader = KTActionLoader::sharedActionLoader();
    loader.cachingDictionaryForActionBundle(*bundle);
    loader.resolvedIconURLForActionBundle(*bundle);
    if (!loader.definitionForActionWithBundle(*bundle))
        return 0;

    // As the loader makes an action of a class that its bundle's code registers.
    const auto action = std::make_shared<KTBundleAction>();
    action->initWithBundle(bundle);
    action->inputTypeNames();
    action->outputTypeNames();
    action->acceptsContainer();
    action->providesContainer();
    loader.validationErrorsForActionResourcesWithAction(*action);
    loader.validateWarningActionsForAction(*action);
    if (const auto saved = action->propertyList())
        KTAction::create<KTBundleAction>(*saved, true);
    return 0;
}

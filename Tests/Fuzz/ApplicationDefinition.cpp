#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Platform/System/Image.h"
#include "Tests/Fuzz/Input.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace kestrune;

// An application's ".definition" file as the registry reads it from the application's library folder: its names,
// elements, types and variables, and the proxies of the generic actions it declares, as the library lists them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = QDir::temp().filePath("Fuzzed.definition");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fuzz::bytes(data, size)) != qint64(size))
        std::abort();
    file.close();

    const auto definition = KTApplicationDefinition::createWithDefinitionURL(QUrl::fromLocalFile(path));
    if (!definition)
        return 0;
    definition->variables();
    for (const Value& element : definition->elements())
        definition->dictionaryForElementName(element["KTName"].toString());

    auto& loader = KTGenericActionLoader::sharedGenericActionLoader();
    loader.actionIconForDefinition(*definition, false);
    const auto actions = definition->definedActions();
    for (const auto& action : actions) {
        action->name();
        action->keywords();
        action->inputTypeNames();
        action->outputTypeNames();
        action->descriptionDictionary();
    }
    definition->filterLibraryActions(actions);
    definition->copy();
    // The registry keeps each definition for as long as the program runs, and the proxies keep theirs in turn. Here
    // each is let go of, so that circle is broken first.
    definition->setDefinedActions({});
    return 0;
}

#include "Engine/Actions/Views/KTViewScripts.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Platform/Scripting/Script.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/Widgets/Alert.h"

#include <QAbstractButton>
#include <QPointer>

namespace kestrune {

namespace {

void sendClick(const Script& script, QAbstractButton& button, KTBundleAction& action)
{
    const QPointer view(&button);
    const QList<Descriptor> arguments { Descriptor::fromValue(button.objectName()),
        Descriptor::fromValue(action.valueForKey("parameters")) };
    Error error;
    const auto result = script.callHandler("Clicked", arguments, &error);
    if (error) {
        Alert::forError(error).begin(view);
    } else if (result && result->isRecord()) {
        action.setParameters(result->toValue().toDictionary());
        action.parametersChanged();
    }
}

} // namespace

void KTConnectViewScripts(QWidget& view, const std::shared_ptr<KTBundleAction>& action)
{
    const auto bundle = action->bundle();
    QHash<QString, std::shared_ptr<Script>> scripts;
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        const QString name = Files::removingExtension(button->property("scriptName").toString());
        if (!bundle || !Files::isPlainName(name))
            continue;
        if (!scripts.contains(name))
            scripts.insert(name, Script::fromFile(bundle->pathForResource(name, "scpt", "Scripts")));
        if (const auto script = scripts.value(name)) {
            QObject::connect(button, &QAbstractButton::clicked, [script, button, weakAction = std::weak_ptr(action)] {
                if (const auto owner = weakAction.lock())
                    sendClick(*script, *button, *owner);
            });
        }
    }
}

} // namespace kestrune

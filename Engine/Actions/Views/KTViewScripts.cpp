/*
 * Connects the buttons of a view to the scripts in the action's bundle. Connecting looks up each
 * button's script once and keeps it by name, so that buttons and later calls with the same
 * collection share it. A click passes the button's name and the action's present parameters to the
 * script, and a record in reply replaces those parameters.
 */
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
    // Guarded before the call, so that an alert is not given a dangling pointer if the button is
    // destroyed while the handler runs.
    const QPointer view(&button);
    const QList<Descriptor> arguments { Descriptor::fromValue(button.objectName()),
        Descriptor::fromValue(action.valueForKey("parameters")) };
    Error error;
    const auto result = script.callHandler("Clicked", arguments, &error);
    if (error) {
        // An error wins over a result, and a result that is not a record leaves the parameters
        // untouched.
        Alert::forError(error).begin(view);
    } else if (result && result->isRecord()) {
        action.setParameters(result->toValue().toDictionary());
        action.parametersChanged();
    }
}

} // namespace

void KTConnectViewScripts(QWidget& view, const std::shared_ptr<KTBundleAction>& action)
{
    KTViewScripts scripts;
    KTConnectViewScripts(view, action, scripts);
}

void KTConnectViewScripts(QWidget& view, const std::shared_ptr<KTBundleAction>& action, KTViewScripts& scripts)
{
    const auto bundle = action->bundle();
    QList<QAbstractButton*> buttons = view.findChildren<QAbstractButton*>();
    // findChildren does not include the view itself, which may be a button.
    if (auto* itself = qobject_cast<QAbstractButton*>(&view))
        buttons.prepend(itself);
    for (QAbstractButton* button : std::as_const(buttons)) {
        // The property may be written with or without an extension: "Convert.scpt" and "Convert"
        // name the same script.
        const QString name = Files::removingExtension(button->property("scriptName").toString());
        if (!bundle || !Files::isPlainName(name))
            continue;
        // Tested by key and not by value, so a name that gave no script is not loaded again for
        // the next button.
        if (!scripts.contains(name))
            scripts.insert(name, Script::fromFile(bundle->pathForResource(name, "scpt", "Scripts")));
        if (const auto script = scripts.value(name)) {
            // The button is the sender, so its pointer is valid whenever the connection fires. The
            // action is held weakly, because a strong pointer would let its own widget keep it
            // alive.
            QObject::connect(button, &QAbstractButton::clicked, [script, button, weakAction = std::weak_ptr(action)] {
                if (const auto owner = weakAction.lock())
                    sendClick(*script, *button, *owner);
            });
        }
    }
}

} // namespace kestrune

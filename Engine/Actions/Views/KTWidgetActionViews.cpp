// Gives actions their views from the moment that the views library is loaded.

#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Views/KTActionPanelController.h"
#include "Engine/Actions/Views/KTParameterControl.h"
#include "Engine/Actions/Views/KTPlaceholderView.h"
#include "Engine/Actions/Views/KTViewScripts.h"
#include "Engine/Actions/Views/KTWidgetSettingsView.h"
#include "Engine/BuiltinActions/KTGetItemsAction.h"
#include "Engine/BuiltinActions/Views/KTGetItemsTableView.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/BundleCode.h"
#include "Platform/System/Log.h"
#include "Platform/Widgets/Form.h"

#include <QApplication>

namespace kestrune {

namespace {

/// Names a second shared object beside the bundle's code, with the widget classes of its forms.
constexpr char ViewExecutableKey[] = "KTViewExecutable";

// Widgets need a QApplication. In a process with only a core application, or with none yet, the
// cast gives null and the callers make no view.
bool canMakeWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// True at once when the bundle names no view module. Otherwise the action's class is loaded before
// the module, and a failure of the first leaves the second untried.
bool loadViewCode(const Bundle& bundle, Error* error)
{
    const QString name = bundle.infoValue(ViewExecutableKey).toString();
    return name.isEmpty()
        || (KTActionLoader::sharedActionLoader().classForActionWithBundle(bundle, error)
            && BundleCode::loadModule(bundle, name, error));
}

// Hands the action to the controls among the form's widgets, at any depth. The form itself is left
// out on request.
void attachControls(QWidget& form, const std::shared_ptr<KTBundleAction>& action, bool includesForm = true)
{
    // Listed first, because a control may replace its own parts once it has its action.
    QList<QPointer<QWidget>> widgets;
    if (includesForm)
        widgets.append(&form);
    for (QWidget* widget : form.findChildren<QWidget*>())
        widgets.append(widget);
    // A control attached earlier may have deleted a widget further down the list; its pointer is
    // then null, and so is the cast.
    for (const QPointer<QWidget>& widget : widgets) {
        // The interface is not a QObject class, so qobject_cast cannot find it.
        if (auto* control = dynamic_cast<KTParameterControl*>(widget.data()))
            control->attachToAction(action);
    }
}

// Only logs the mismatch; the form is still used.
void checkItemsTable(const QWidget& form, const KTBundleAction& action)
{
    const QWidget* table
        = dynamic_cast<const KTGetItemsAction*>(&action) ? Form::findOutlet(form, "itemsTableView") : nullptr;
    if (table && !dynamic_cast<const KTGetItemsTableView*>(table))
        Log::message("%@ should have a KTGetItemsTableView", action.className());
}

// Makes the views of actions from widget forms. Each method that creates a view or a panel first
// checks that widgets can exist in this process.
class KTWidgetActionViews : public KTActionViews {
public:
    std::unique_ptr<KTActionSettingsView> loadView(KTBundleAction& action, const QString& nibPath) override
    {
        if (!canMakeWidgets())
            return nullptr;
        const auto owner = sharedFrom(&action);
        const auto bundle = action.bundle();
        Error error;
        // The view code has to be loaded before the form, which may name widget classes from it.
        // An action without a bundle goes straight to the form.
        auto form
            = !bundle || loadViewCode(*bundle, &error) ? Form::load(nibPath, bundle.get(), owner, &error) : nullptr;
        if (!form) {
            Log::message("The action %@ has no view: %@ %@", action.name(), error.description(), error.failureReason());
            return nullptr;
        }
        checkItemsTable(*form, action);
        // Scripts and controls come after loading, since both search the finished widget tree.
        // Attaching is last, because a control expects its form to be built and bound by then.
        KTConnectViewScripts(*form, owner);
        attachControls(*form, owner);
        return std::make_unique<KTWidgetSettingsView>(std::move(form));
    }

    // The view itself is not handed the action: it may be a control that wires what it holds once it has the action.
    void postLoadView(KTBundleAction& action, QWidget& view, KTViewScripts& scripts) override
    {
        const auto owner = sharedFrom(&action);
        // A view that arrives ready-made has not been through Form::load with the action, so it is
        // wired here before its scripts and controls.
        Form::wire(view, owner);
        KTConnectViewScripts(view, owner, scripts);
        attachControls(view, owner, false);
    }

    std::unique_ptr<KTActionSettingsView> createPlaceholderView(KTPlaceholderAction& placeholder) override
    {
        if (!canMakeWidgets())
            return nullptr;
        return std::make_unique<KTWidgetSettingsView>(std::make_unique<KTPlaceholderView>(sharedFrom(&placeholder)));
    }

    PanelResult runActionPanel(KTBundleAction& action) override
    {
        // Kept apart from Cancel, so that the caller can tell a process without widgets from a
        // user who declined.
        if (!canMakeWidgets())
            return PanelResult::Unavailable;
        return KTRunActionPanel(sharedFrom(&action)) ? PanelResult::Continue : PanelResult::Cancel;
    }
};

// The initializer of a namespace-scope constant runs when the library is loaded, which is what
// installs these views. The comma expression only supplies a value for the constant, which no code
// reads.
[[maybe_unused]] const bool isInstalled
    = (KTActionViews::replace(std::make_shared<KTWidgetActionViews>()).detach(), true);

} // namespace

} // namespace kestrune

#pragma once

#include "Platform/Objects/Subscription.h"

#include <QHash>
#include <QString>

#include <memory>

class QWidget;

// All that the engine asks of the views library on behalf of an action. Used on the main thread.

namespace kestrune {

class KTBundleAction;
class KTPlaceholderAction;
class Script;

/// The scripts of an action's view, by name, each loaded once for all the widgets that name it.
using KTViewScripts = QHash<QString, std::shared_ptr<Script>>;

/// The box in which the editor shows an action.
class KTActionBox {
public:
    /// Writes the box's place and collapsed state into the action's definition.
    virtual void updateParameters() = 0;
    virtual void setCollapsed(bool isCollapsed) = 0;
    virtual void updateForEnabledStateChange() { }

protected:
    ~KTActionBox() = default;
};

/// An action's own controls. The action owns this, and this the widget, which so outlives the box that shows it.
/// It may die on any thread, and inside an event of the widget.
class KTActionSettingsView {
public:
    virtual ~KTActionSettingsView() = default;

    virtual QWidget* widget() const = 0;
    /// The box that the widget is in now, or null.
    virtual KTActionBox* enclosingActionView() const = 0;
};

/// Makes actions' views and shows the show-when-run panel. This class stands for the absence of the views library:
/// no action has a view, and no panel can be shown.
class KTActionViews {
public:
    enum class PanelResult {
        Cancel,
        /// The panel has given the action its run-time parameters.
        Continue,
        /// There is nothing to show a panel with. The action fails, and says so.
        Unavailable,
    };

    virtual ~KTActionViews() = default;

    /// From any thread. Never null.
    static std::shared_ptr<KTActionViews> current();
    static Subscription replace(std::shared_ptr<KTActionViews> views);

    /// Loads the form with the action as its owner, and wires its controls to the action's parameters and variables.
    /// Null when it cannot be loaded.
    virtual std::unique_ptr<KTActionSettingsView> loadView(KTBundleAction& action, const QString& nibPath);
    /// Wires a view that was built in code, as `loadView` wires a form's: see `KTBundleAction::_postLoadView`.
    virtual void postLoadView(KTBundleAction& action, QWidget& view, KTViewScripts& scripts);
    /// The view that shows why an action could not be loaded.
    virtual std::unique_ptr<KTActionSettingsView> createPlaceholderView(KTPlaceholderAction& placeholder);
    /// Shows the panel and waits for the user. Unlike the rest, this is called on the thread that runs the action.
    virtual PanelResult runActionPanel(KTBundleAction& action);
};

} // namespace kestrune

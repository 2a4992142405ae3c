#pragma once

#include "Engine/Actions/KTActionViews.h"

#include <memory>

class QWidget;

namespace kestrune {

class KTBundleAction;

/// Gives each button that has the dynamic property "scriptName" the script of that name in the bundle's folder
/// "Scripts". A click calls the script's handler `Clicked(buttonName, parameters)`; a record that it answers becomes
/// the action's parameters. A script is loaded once for the view. Main thread only.
void KTConnectViewScripts(QWidget& view, const std::shared_ptr<KTBundleAction>& action);
/// The same, with scripts that are kept in the given ones.
void KTConnectViewScripts(QWidget& view, const std::shared_ptr<KTBundleAction>& action, KTViewScripts& scripts);

} // namespace kestrune

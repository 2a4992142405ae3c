/*
 * Keeps the one views object through which the engine asks for actions' controls, and gives the
 * answers that hold while no views library is installed: null views and an unavailable panel.
 * Callers fetch the object at each use, so a replacement takes effect from the next call.
 */
#include "Engine/Actions/KTActionViews.h"

#include "Platform/System/Replaceable.h"

namespace kestrune {

namespace {

Replaceable<std::shared_ptr<KTActionViews>>& installedViews()
{
    // Never destroyed, because the views library may end its subscription at exit.
    static auto* views = new Replaceable(std::make_shared<KTActionViews>());
    return *views;
}

} // namespace

std::shared_ptr<KTActionViews> KTActionViews::current()
{
    return installedViews().get();
}

Subscription KTActionViews::replace(std::shared_ptr<KTActionViews> views)
{
    return installedViews().replace(std::move(views));
}

std::unique_ptr<KTActionSettingsView> KTActionViews::loadView(KTBundleAction&, const QString&)
{
    return nullptr;
}

void KTActionViews::postLoadView(KTBundleAction&, QWidget&, KTViewScripts&) { }

std::unique_ptr<KTActionSettingsView> KTActionViews::createPlaceholderView(KTPlaceholderAction&)
{
    return nullptr;
}

KTActionViews::PanelResult KTActionViews::runActionPanel(KTBundleAction&)
{
    // The action's own `runActionPanel` turns this into a failed run with a message.
    return PanelResult::Unavailable;
}

} // namespace kestrune

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kestrune {

class KTBundleAction;

/// A control of an action's view that the show-when-run panel can show by itself.
struct KTShowWhenRunItem {
    /// What the control's label says.
    QString name;
    bool selected = false;
    /// The control, and its label if it has one.
    QList<QPointer<QWidget>> views;
};

/// The items of the action's view, made anew. There are none when the view has fewer than two, and the action then
/// stops offering to show selected items. Main thread only.
QList<KTShowWhenRunItem> showWhenRunItems(KTBundleAction& action);
/// Those among them that the user chose to be shown.
QList<KTShowWhenRunItem> selectedShowWhenRunItems(KTBundleAction& action);

} // namespace kestrune

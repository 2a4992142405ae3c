#pragma once

#include "Engine/Actions/Views/KTShowWhenRunItem.h"
#include "Platform/Objects/Subscription.h"

class QCheckBox;

namespace kestrune {

class KTAction;
class KTActionView;

/// The options pane: whether an action ignores its input, and whether it is shown when it runs, whole or in part. The
/// box owns it. Main thread only.
class KTShowWhenRunController : public QWidget {
public:
    explicit KTShowWhenRunController(KTActionView& actionView);

    /// Sorted by name.
    QList<KTShowWhenRunItem> createShowWhenRunItems() const;
    QStringList selectedShowWhenRunItemNames() const;

    QSize sizeHint() const override;

private:
    KTAction& action() const;
    QCheckBox* addCheckBox(const QString& key, const QString& title, void (KTShowWhenRunController::*didToggle)());
    void didToggleIgnoreInput();
    void didToggleShowWhenRun();
    void updateControls();

    KTActionView& m_actionView;
    std::vector<Subscription> m_observations;
    QCheckBox* m_ignoreInputButton;
    QCheckBox* m_showWhenRunButton;
    QCheckBox* m_showSelectedItemsButton;
    const bool m_hasItems;
};

} // namespace kestrune

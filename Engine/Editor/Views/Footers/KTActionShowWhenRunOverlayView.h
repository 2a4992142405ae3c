#pragma once

#include "Engine/Actions/Views/KTShowWhenRunItem.h"

class QCheckBox;

namespace kestrune {

/// Lies over one control of an action's view, and its label, while the user chooses what is shown when the action runs.
/// It has a check box in its corner, dims the control unless that is checked, and follows the control as it moves.
class KTActionShowWhenRunOverlayView : public QWidget {
public:
    /// The check box stands before the control, where it hides nothing, and needs this much room there.
    static constexpr int TabWidth = 22;

    /// The parent is an ancestor of the item's views.
    KTActionShowWhenRunOverlayView(KTShowWhenRunItem item, QWidget& parent, std::function<void()> selectedChanged);

    const KTShowWhenRunItem& showWhenRunItem() const { return m_item; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void place();

    KTShowWhenRunItem m_item;
    QCheckBox* m_button;
};

} // namespace kestrune

#pragma once

#include "Engine/Editor/Views/Boxes/KTActionView.h"

class QToolButton;

namespace kestrune {

/// The bar below an action's view, with the buttons that open and close the results pane and the options pane.
class KTActionFooterBar : public QWidget {
public:
    explicit KTActionFooterBar(KTActionView& box);

    void showFooter(KTActionView::Footer footer);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton* addButton(const QString& name, const QString& title);

    QToolButton* m_resultsButton;
    QToolButton* m_showWhenRunButton;
};

} // namespace kestrune

/*
 * Puts two checkable buttons below an action's view and passes their clicks on to that view, which
 * opens and closes the panes. showFooter() then sets the check marks to match the footer it is
 * given. The buttons are placed by hand whenever the bar is resized.
 */
#include "Engine/Editor/Views/Boxes/KTActionFooterBar.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"

#include <QToolButton>

namespace kestrune {
namespace {

constexpr int Margin = 4;
constexpr int ButtonPadding = 10;

} // namespace

KTActionFooterBar::KTActionFooterBar(KTActionView& box)
    : QWidget(&box)
    , m_resultsButton(addButton("resultsButton", KTLocalized("Results")))
    , m_showWhenRunButton(addButton("showWhenRunButton", KTLocalized("Options")))
{
    // Read once, when the bar is made.
    m_showWhenRunButton->setEnabled(box.action()->hasOptions());
    connect(m_resultsButton, &QToolButton::clicked, &box, &KTActionView::toggleResults);
    connect(m_showWhenRunButton, &QToolButton::clicked, &box, &KTActionView::toggleShowWhenRun);
}

QToolButton* KTActionFooterBar::addButton(const QString& name, const QString& title)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(title);
    button->setAutoRaise(true);
    button->setCheckable(true);
    return button;
}

void KTActionFooterBar::showFooter(KTActionView::Footer footer)
{
    // A click has already toggled its own button, so both are set here and at most one stays
    // checked. setChecked() does not emit clicked, so the view is not called back.
    m_resultsButton->setChecked(footer == KTActionView::Footer::Results);
    m_showWhenRunButton->setChecked(footer == KTActionView::Footer::ShowWhenRun);
}

QSize KTActionFooterBar::sizeHint() const
{
    // The width is left to the parent. With a font height of 16 the bar is 16 + 6 + 8 = 30 high,
    // and its buttons 22.
    return { 0, fontMetrics().height() + 6 + 2 * Margin };
}

void KTActionFooterBar::resizeEvent(QResizeEvent*)
{
    int x = 2 * Margin;
    for (QToolButton* button : { m_resultsButton, m_showWhenRunButton }) {
        // A title 50 wide gives a button of 70 at 8, and the next one starts at 8 + 70 + 4 = 82.
        const int width = fontMetrics().horizontalAdvance(button->text()) + 2 * ButtonPadding;
        button->setGeometry(x, Margin, width, height() - 2 * Margin);
        x += width + Margin;
    }
}

} // namespace kestrune

/*
 * Covers the union of an item's views with a translucent child of their common ancestor. Event
 * filters on the views and on what contains them call place() when one moves, resizes, or is shown
 * or hidden. A click anywhere on the overlay toggles the check box, whose signal updates the item,
 * repaints and then tells the owner.
 */
#include "Engine/Editor/Views/Footers/KTActionShowWhenRunOverlayView.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>

namespace kestrune {
namespace {

constexpr int Outset = 2;

} // namespace

KTActionShowWhenRunOverlayView::KTActionShowWhenRunOverlayView(
    KTShowWhenRunItem item, QWidget& parent, std::function<void()> selectedChanged)
    : QWidget(&parent)
    , m_item(std::move(item))
    , m_button(new QCheckBox(this))
{
    m_button->setAccessibleName(m_item.name);
    // Set before the signal is connected, so that the initial state is not reported as a change.
    m_button->setChecked(m_item.selected);
    m_button->setGeometry(3, 3, TabWidth - 4, 18);
    connect(m_button, &QCheckBox::toggled, this, [this, selectedChanged = std::move(selectedChanged)](bool isOn) {
        // The item changes before the callback runs, so that the callback can read the new state
        // from showWhenRunItem().
        m_item.selected = isOn;
        update();
        selectedChanged();
    });
    // Containers are watched too: when one moves, the view inside moves with it but gets no event
    // of its own.
    for (QWidget* view : std::as_const(m_item.views)) {
        for (; view && view != &parent; view = view->parentWidget())
            view->installEventFilter(this);
    }
    place();
}

void KTActionShowWhenRunOverlayView::place()
{
    QRect frame;
    for (const QWidget* view : std::as_const(m_item.views)) {
        // isVisibleTo() disregards whether the parent itself is shown, so the overlay is placed
        // correctly in a hidden parent as well.
        if (view && parentWidget()->isAncestorOf(view) && view->isVisibleTo(parentWidget()))
            frame |= QRect(view->mapTo(parentWidget(), QPoint()), view->size());
    }
    setVisible(!frame.isNull());
    // A control at x = 40, 100 wide, gives an overlay at 18 that is 124 wide. One at x = 10 would
    // start at -12, and is cut off at the parent's edge.
    frame.adjust(-TabWidth, -Outset, Outset, Outset);
    frame.setLeft(std::max(frame.left(), 0));
    setGeometry(frame);
}

bool KTActionShowWhenRunOverlayView::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::ShowToParent || type == QEvent::HideToParent)
        place();
    // The views must still get the events that are watched here.
    return false;
}

void KTActionShowWhenRunOverlayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_button->toggle();
}

void KTActionShowWhenRunOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor frameColor = KTBlendColors(KTPanelColor(palette()), palette().color(QPalette::Text), 0.55);
    if (m_item.selected) {
        painter.fillRect(0, 0, TabWidth - Outset, height(), palette().highlight());
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setStops({ { 0, QColor::fromRgbF(0, 0, 0, 0.25f) }, { 1, QColor::fromRgbF(0, 0, 0, 0.45f) } });
        painter.fillRect(rect(), gradient);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_item.selected ? palette().color(QPalette::Highlight) : frameColor);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kestrune

#include "Engine/Editor/Views/Footers/KTActionShowWhenRunOverlayView.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>

namespace kestrune {
namespace {

constexpr int Outset = 2;
/// The check box stands before the control, in the margin of the action's view, where it hides nothing.
constexpr int TabWidth = 17;
constexpr int TabHeight = 20;

} // namespace

KTActionShowWhenRunOverlayView::KTActionShowWhenRunOverlayView(
    KTShowWhenRunItem item, QWidget& parent, std::function<void()> selectedChanged)
    : QWidget(&parent)
    , m_item(std::move(item))
    , m_button(new QCheckBox(this))
{
    m_button->setAccessibleName(m_item.name);
    m_button->setChecked(m_item.selected);
    m_button->setGeometry(2, 1, TabWidth - 1, TabHeight - 2);
    connect(m_button, &QCheckBox::toggled, this, [this, selectedChanged = std::move(selectedChanged)](bool isOn) {
        m_item.selected = isOn;
        update();
        selectedChanged();
    });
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
        if (view && parentWidget()->isAncestorOf(view) && view->isVisibleTo(parentWidget()))
            frame |= QRect(view->mapTo(parentWidget(), QPoint()), view->size());
    }
    setVisible(!frame.isNull());
    frame.adjust(-TabWidth, -Outset, Outset, Outset);
    frame.setLeft(std::max(frame.left(), 0));
    setGeometry(frame);
}

bool KTActionShowWhenRunOverlayView::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::ShowToParent || type == QEvent::HideToParent)
        place();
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
    const QColor frameColor = KTBlendColors(palette().color(QPalette::Base), palette().color(QPalette::Text), 0.55);
    if (m_item.selected) {
        painter.fillRect(0, 0, TabWidth, TabHeight, QColor::fromRgbF(0, 0, 0, 0.4f));
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setStops({ { 0, QColor::fromRgbF(0, 0, 0, 0.25f) }, { 1, QColor::fromRgbF(0, 0, 0, 0.45f) } });
        painter.fillRect(rect(), gradient);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(frameColor);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kestrune

/*
 * Turns a slider's value into a row of stars and a pointer's position back into a value. Painting
 * and dragging share cellWidth(), so that a star lies where a press selects it. The base class
 * holds the value, its range and the pressed state.
 */
#include "Engine/Editor/Views/Controls/KTLevelIndicator.h"

#include "Platform/Widgets/Form.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <numbers>

namespace kestrune {
namespace {

constexpr QSize CellSize(15, 18);

// The ten corners are 36 degrees apart, clockwise from the top, and alternate between the full
// radius and 0.45 of it.
QPolygonF star(QPointF center, qreal radius)
{
    QPolygonF corners;
    for (int corner = 0; corner < 10; ++corner) {
        const qreal angle = corner * std::numbers::pi / 5;
        corners << center + QPointF(std::sin(angle), -std::cos(angle)) * radius * (corner % 2 ? 0.45 : 1);
    }
    return corners;
}

} // namespace

REGISTER_FORM_CLASS(KTLevelIndicator)

KTLevelIndicator::KTLevelIndicator(QWidget* parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setRange(0, 5);
    setPageStep(1);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KTLevelIndicator::sizeHint() const
{
    return { CellSize.width() * maximum(), CellSize.height() };
}

qreal KTLevelIndicator::cellWidth() const
{
    // Cells shrink when the widget is narrow: 60 points for 5 stars give 12 each. The lower bounds
    // of 1 keep the result above zero, as mouseMoveEvent() divides by it.
    return std::min<qreal>(CellSize.width(), qreal(std::max(width(), 1)) / std::max(maximum(), 1));
}

void KTLevelIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().windowText());
    for (int cell = 0; cell < maximum(); ++cell) {
        const QPointF center((cell + 0.5) * cellWidth(), height() / 2.0);
        painter.setOpacity(cell < value() ? 0.8 : 0.4);
        if (cell < value())
            painter.drawPolygon(star(center, cellWidth() / 2 - 0.5));
        else
            painter.drawEllipse(center, 1.5, 1.5);
    }
}

void KTLevelIndicator::mousePressEvent(QMouseEvent* event)
{
    // Must come before the call below, which ignores the pointer unless the slider is down.
    setSliderDown(event->button() == Qt::LeftButton);
    mouseMoveEvent(event);
}

// With cells 15 wide, x = 3 gives 0 stars, x = 4 gives 1 and x = 19 gives 2. Positions outside the
// widget are bounded to the range by setSliderPosition().
void KTLevelIndicator::mouseMoveEvent(QMouseEvent* event)
{
    // The leftmost quarter of a star belongs to the one before, so that there is a place for no stars.
    if (isSliderDown())
        setSliderPosition(int(std::ceil(event->position().x() / cellWidth() - 0.25)));
}

void KTLevelIndicator::mouseReleaseEvent(QMouseEvent*)
{
    setSliderDown(false);
}

} // namespace kestrune

/*
 * Lays out and paints the strip above the action boxes. Plugin views sit centred in a horizontal
 * layout, and one outline, `bottomLine`, serves both the fill and the edge, so the two always
 * agree on whether the tab is there.
 */
#include "Engine/Editor/Views/Header/KTWorkflowHeaderView.h"

#include "Engine/Editor/Views/Boxes/KTActionShape.h"
#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include <QBoxLayout>
#include <QPainter>

namespace kestrune {
namespace {

constexpr int Height = 75;
constexpr int Padding = 3;

} // namespace

KTWorkflowHeaderView::KTWorkflowHeaderView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(KTActionShape::HorizontalMargin, Padding, KTActionShape::HorizontalMargin,
        Padding + KTActionShape::VerticalMargin);
    // Sets a minimum height, not a fixed one: the strut and both vertical margins add up to the
    // full 75 pixels.
    layout->addStrut(Height - 2 * Padding - KTActionShape::VerticalMargin);
}

void KTWorkflowHeaderView::setShouldDrawHeaderConnection(bool shouldDraw)
{
    if (std::exchange(m_drawsConnection, shouldDraw) != shouldDraw)
        update();
}

void KTWorkflowHeaderView::addPluginView(QWidget& view)
{
    static_cast<QBoxLayout*>(layout())->addWidget(&view, 0, Qt::AlignCenter);
}

QPolygonF KTWorkflowHeaderView::bottomLine() const
{
    // The half pixel centres the one-pixel line on a pixel row, which keeps it sharp under
    // antialiasing.
    const qreal y = height() - KTActionShape::VerticalMargin - 0.5;
    const qreal middle = width() / 2.0;
    QPolygonF line { QPointF(0, y) };
    if (m_drawsConnection) {
        line << QPointF(middle - KTActionShape::ConnectionRadius, y) << QPointF(middle, y + KTActionShape::TabDepth)
             << QPointF(middle + KTActionShape::ConnectionRadius, y);
    }
    return line << QPointF(width(), y);
}

void KTWorkflowHeaderView::paintEvent(QPaintEvent*)
{
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KTBlendColors(window, text, 0.05));
    // The outline runs left to right, so adding the top right and then the top left corner closes
    // the strip.
    painter.drawPolygon(bottomLine() << QPointF(width(), 0) << QPointF(0, 0));
    painter.setPen(KTBlendColors(window, text, 0.3));
    painter.drawPolyline(bottomLine());
}

} // namespace kestrune

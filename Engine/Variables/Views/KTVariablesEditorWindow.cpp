/*
 * Shows the editor pane in a frameless, masked window that can swap the pane for a still picture
 * while its size is animated. A non-null picture is what marks the window as scaled: painting,
 * dragging and placing all go by it. The first setScale of a run takes the picture, later ones
 * only resize the window, and endScaling must close the run to bring the pane back.
 */
#include "Engine/Variables/Views/KTVariablesEditorWindow.h"

#include "Engine/Variables/Views/KTVariablesEditorView.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrune {

KTVariablesEditorWindow::KTVariablesEditorWindow(QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_editorView(new KTVariablesEditorView(this))
{
    setObjectName("variablesEditorWindow");
    m_editorView->move(0, 0);
}

KTVariablesEditorWindow::~KTVariablesEditorWindow() = default;

void KTVariablesEditorWindow::setFinalGeometry(const QRect& frame)
{
    m_finalGeometry = frame;
    // While scaled, the new frame is only stored; the next setScale or endScaling puts it to use.
    if (isScaled())
        return;
    setGeometry(frame);
    setShape(frame.size());
}

void KTVariablesEditorWindow::setShape(const QSize& size)
{
    // A mask, and not a translucent window, because a desktop without a compositor would fill the corners in black.
    const QPainterPath shape = KTVariablesEditorView::outline(QRectF(QPointF(), QSizeF(size)));
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void KTVariablesEditorWindow::setScale(double scale, Qt::Corner anchoredCorner)
{
    if (!isScaled()) {
        // Read before the pane is hidden, because hiding a widget takes the focus from it.
        m_focusBeforeScaling = focusWidget();
        m_picture = m_editorView->grab();
        m_editorView->hide();
    }
    m_scale = scale;
    // At least one pixel each way, so a scale of 0 still gives a 1 by 1 window. A 300 by 200 frame
    // at (100, 50), scaled by 0.5 about its top right corner, becomes 150 by 100 at (250, 50).
    const QSize size(
        std::max(1, qRound(m_finalGeometry.width() * scale)), std::max(1, qRound(m_finalGeometry.height() * scale)));
    QRect frame(QPoint(), size);
    switch (anchoredCorner) {
    case Qt::TopLeftCorner:
        frame.moveTopLeft(m_finalGeometry.topLeft());
        break;
    case Qt::TopRightCorner:
        frame.moveTopRight(m_finalGeometry.topRight());
        break;
    case Qt::BottomLeftCorner:
        frame.moveBottomLeft(m_finalGeometry.bottomLeft());
        break;
    case Qt::BottomRightCorner:
        frame.moveBottomRight(m_finalGeometry.bottomRight());
        break;
    }
    setGeometry(frame);
    setShape(size);
    update();
}

void KTVariablesEditorWindow::endScaling()
{
    // Dropping the picture ends the scaled state, even if the last scale was already 1.
    m_picture = {};
    m_scale = 1;
    m_editorView->show();
    setGeometry(m_finalGeometry);
    setShape(m_finalGeometry.size());
    if (m_focusBeforeScaling)
        m_focusBeforeScaling->setFocus();
}

void KTVariablesEditorWindow::paintEvent(QPaintEvent*)
{
    if (!isScaled())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

void KTVariablesEditorWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_grabOffset = event->globalPosition().toPoint() - pos();
    m_wasDragged = false;
}

void KTVariablesEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grabOffset || isScaled())
        return QWidget::mouseMoveEvent(event);
    // The final geometry stays as it was, so a later scaling goes by the frame last set, not by
    // where the drag led.
    move(event->globalPosition().toPoint() - *m_grabOffset);
    m_wasDragged = true;
}

void KTVariablesEditorWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_grabOffset)
        return QWidget::mouseReleaseEvent(event);
    m_grabOffset.reset();
    // A click without movement emits nothing.
    if (std::exchange(m_wasDragged, false))
        Q_EMIT dragEnded();
}

} // namespace kestrune

/*
 * Draws the inherited image into the contents rectangle with the stored opacity, which a setter
 * changes and follows with a repaint.
 */
#include "Engine/Editor/Views/Controls/KTImageView.h"

#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QPainter>

namespace kestrune {

REGISTER_FORM_CLASS(KTImageView)

void KTImageView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void KTImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawImage(painter, contentsRect(), image(), m_opacity);
}

} // namespace kestrune

/*
 * Hides whatever lies beneath by filling the whole widget with the base colour, then draws the
 * text centred, halfway between the base and text colours.
 */
#include "Engine/Editor/Views/Footers/KTResultsViewOverlayView.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include <QPainter>

namespace kestrune {

void KTResultsViewOverlayView::setOverlayString(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    update();
}

void KTResultsViewOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor base = palette().color(QPalette::Base);
    painter.fillRect(rect(), base);
    QFont large = font();
    // `fontInfo` gives pixels even for a font set in points, where `QFont::pixelSize` is -1.
    large.setPixelSize(std::max(16, fontInfo().pixelSize()));
    painter.setFont(large);
    painter.setPen(KTBlendColors(base, palette().color(QPalette::Text), 0.5));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace kestrune

/*
 * Fills the widget with a vertical gradient made from the palette's window colour and rules off
 * its lowest pixel row.
 */
#include "Engine/Editor/Views/Controls/KTGradientBackgroundView.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Platform/Widgets/Form.h"

#include <QPainter>

namespace kestrune {

REGISTER_FORM_CLASS(KTGradientBackgroundView)

void KTGradientBackgroundView::paintEvent(QPaintEvent*)
{
    const QColor window = palette().color(QPalette::Window);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setStops({ { 0, window.lighter(103) }, { 1, window.darker(104) } });
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
    // Drawn after the gradient, which would cover it: the row at height() - 1 is the last one
    // inside.
    painter.fillRect(0, height() - 1, width(), 1, KTBlendColors(window, palette().color(QPalette::WindowText), 0.25));
}

} // namespace kestrune

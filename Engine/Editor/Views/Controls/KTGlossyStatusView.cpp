/*
 * Washes the widget with the palette's base colour at 40 percent opacity, so that what lies behind
 * shows through.
 */
#include "Engine/Editor/Views/Controls/KTGlossyStatusView.h"

#include "Platform/Widgets/Form.h"

#include <QPainter>

namespace kestrune {

REGISTER_FORM_CLASS(KTGlossyStatusView)

void KTGlossyStatusView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(0.4);
    painter.fillRect(rect(), palette().base());
}

} // namespace kestrune

/*
 * Keeps a group box free of margins through the events at which the base class restores them, and
 * replaces its painting with an optional border. The border's dashes depend on a property of the
 * application object, read at each paint.
 */
#include "Engine/Editor/Views/Controls/KTGroupBox.h"

#include "Platform/Widgets/Form.h"

#include <QApplication>
#include <QPainter>

namespace kestrune {
namespace {

constexpr char TestingProperty[] = "isTestingInterface";

} // namespace

REGISTER_FORM_CLASS(KTGroupBox)

KTGroupBox::KTGroupBox(QWidget* parent) : QGroupBox(parent)
{
    setContentsMargins({});
}

void KTGroupBox::setShowBorder(bool showsBorder)
{
    m_showsBorder = showsBorder;
    update();
}

void KTGroupBox::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

bool KTGroupBox::hasTesting()
{
    return qApp->property(TestingProperty).isValid();
}

bool KTGroupBox::inTesting()
{
    return qApp->property(TestingProperty).toBool();
}

bool KTGroupBox::event(QEvent* event)
{
    // The base class must handle the event first, or the margins that it sets would stay.
    const bool isHandled = QGroupBox::event(event);
    // At these the base class makes room for a title and a frame again.
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setContentsMargins({});
    return isHandled;
}

void KTGroupBox::paintEvent(QPaintEvent*)
{
    if (!m_showsBorder)
        return;
    QPen pen(m_borderColor, 1);
    if (hasTesting())
        pen.setDashPattern({ 2, 2 });
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.7);
    painter.setPen(pen);
    // The half pixels centre the line on a pixel: a width of 100 gives edges at 3.5 and 96.5.
    painter.drawRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
}

} // namespace kestrune

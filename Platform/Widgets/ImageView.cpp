/*
 * Keeps one image and draws it anew on each paint event, dimmed while the widget is disabled; a
 * setter call and a bound value both end in the same member.
 */
#include "Platform/Widgets/ImageView.h"

#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QPainter>

namespace kestrune {

REGISTER_FORM_CLASS(ImageView)

ImageView::ImageView(QWidget* parent) : QWidget(parent) { }

void ImageView::setImage(const Image& image)
{
    m_image = image;
    updateGeometry();
    update();
}

QSize ImageView::sizeHint() const
{
    return displaySize(m_image);
}

bool ImageView::showBoundValue(const QString& name, const Value& value)
{
    if (name != BindingName::Value)
        return false;
    // A value that holds no image empties the view, as the null image draws nothing.
    setImage(value.as<Image>().value_or(Image()));
    return true;
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawImage(painter, contentsRect(), m_image, isEnabled() ? 1 : 0.4);
}

} // namespace kestrune

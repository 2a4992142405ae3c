#pragma once

#include "Platform/System/Image.h"
#include "Platform/Widgets/Binding.h"

#include <QWidget>

namespace kestrune {

/// Shows an image, as large as fits. In a form its class is "ImageView", and its "value" can be bound.
class ImageView : public QWidget, public Bindable {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    const Image& image() const { return m_image; }
    void setImage(const Image& image);

    QSize sizeHint() const override;
    bool showBoundValue(const QString& name, const Value& value) override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Image m_image;
};

} // namespace kestrune

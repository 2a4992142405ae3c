#pragma once

#include "Platform/Widgets/ImageView.h"

namespace kestrune {

/// An image view that can be partly transparent.
class KTImageView : public ImageView {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    using ImageView::ImageView;

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_opacity = 1;
};

} // namespace kestrune

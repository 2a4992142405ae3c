#pragma once

#include <QWidget>

namespace kestrune {

/// The background of a bar of controls above a list: a faint gradient, with a line along the bottom.
class KTGradientBackgroundView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace kestrune

#pragma once

#include <QWidget>

namespace kestrune {

/// The background of a status bar: a light veil over what is behind it.
class KTGlossyStatusView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace kestrune

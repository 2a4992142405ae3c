#pragma once

#include <QAbstractSlider>

namespace kestrune {

/// A rating, from 0 to 5 unless the range is changed, as a row of stars that the user sets with the pointer or the
/// arrow keys. It reports while it is dragged, and shows a dot for each missing star.
class KTLevelIndicator : public QAbstractSlider {
    Q_OBJECT

public:
    explicit KTLevelIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    qreal cellWidth() const;
};

} // namespace kestrune

#pragma once

#include <QAbstractSlider>

class QButtonGroup;

namespace kestrune {

/// A row of swatches in which the user chooses any number of the file labels 0 to 7. Its value has one bit for each.
class KTLabelView : public QAbstractSlider {
    Q_OBJECT

public:
    explicit KTLabelView(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    /// A set has no next and no previous value.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): passes over the slider's keys, which step the value
    void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): likewise its wheel
    void wheelEvent(QWheelEvent* event) override { QWidget::wheelEvent(event); }

private:
    QButtonGroup* m_swatches;
};

} // namespace kestrune

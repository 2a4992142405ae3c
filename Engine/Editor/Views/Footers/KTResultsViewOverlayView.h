#pragma once

#include <QWidget>

namespace kestrune {

/// Covers the results while there are none, and says why.
class KTResultsViewOverlayView : public QWidget {
public:
    using QWidget::QWidget;

    const QString& overlayString() const { return m_text; }
    void setOverlayString(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
};

} // namespace kestrune

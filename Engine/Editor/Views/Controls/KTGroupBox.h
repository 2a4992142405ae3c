#pragma once

#include <QGroupBox>

namespace kestrune {

/// Groups controls of an action's view so that they are shown when run as one item. It has no title, frame or margins,
/// but can show a coloured border to the author of a form.
class KTGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(bool showBorder READ showBorder WRITE setShowBorder)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit KTGroupBox(QWidget* parent = nullptr);

    bool showBorder() const { return m_showsBorder; }
    void setShowBorder(bool showsBorder);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    /// Whether the application has the property "isTestingInterface", as a form editor would, and whether it is true.
    /// The border is dashed in such an application.
    static bool hasTesting();
    static bool inTesting();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    bool m_showsBorder = false;
    QColor m_borderColor = Qt::red;
};

} // namespace kestrune

#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace kestrune {

class KTVariablesEditorView;

/// The small borderless window in which the variables editor hangs beside a control, above the window of that control.
/// It holds one pane, can be moved by its background, and can be drawn scaled about one of its corners for the
/// presenter's animations. Its parent window owns it. Main thread only.
class KTVariablesEditorWindow : public QWidget {
    Q_OBJECT

public:
    /// The parent is the window above which it stays.
    explicit KTVariablesEditorWindow(QWidget* parentWindow);
    ~KTVariablesEditorWindow() override;

    KTVariablesEditorView* editorView() const { return m_editorView; }

    /// The frame of the window at its full size and in its place. Setting it puts the window there unless it is
    /// being drawn scaled.
    QRect finalGeometry() const { return m_finalGeometry; }
    void setFinalGeometry(const QRect& frame);

    /// Shrinks or grows the window about that corner of its final frame, showing a picture of the pane taken when the
    /// scaling began, so that no frame lays out the pane again.
    void setScale(double scale, Qt::Corner anchoredCorner);
    /// Back to the pane itself, in the final frame.
    void endScaling();
    double scale() const { return m_scale; }
    bool isScaled() const { return !m_picture.isNull(); }

Q_SIGNALS:
    /// The user let go of the window after moving it.
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setShape(const QSize& size);

    KTVariablesEditorView* m_editorView = nullptr;
    QRect m_finalGeometry;
    QPixmap m_picture;
    QPointer<QWidget> m_focusBeforeScaling;
    double m_scale = 1;
    /// Where the pointer grabbed the window, from its top-left corner.
    std::optional<QPoint> m_grabOffset;
    bool m_wasDragged = false;
};

} // namespace kestrune

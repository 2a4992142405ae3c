#pragma once

#include <QWidget>

namespace kestrune {

/// The strip of a workflow's header. Its bottom edge has a tab, like an action's, when the first action takes its
/// input.
class KTWorkflowHeaderView : public QWidget {
public:
    explicit KTWorkflowHeaderView(QWidget* parent = nullptr);

    bool shouldDrawHeaderConnection() const { return m_drawsConnection; }
    void setShouldDrawHeaderConnection(bool shouldDraw);
    /// Shows the view in the middle of the strip, which grows only if a large font needs that.
    void addPluginView(QWidget& view);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPolygonF bottomLine() const;

    bool m_drawsConnection = false;
};

} // namespace kestrune

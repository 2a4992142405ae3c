#pragma once

#include "Engine/Editor/KTWorkflowDisplay.h"

class QWidget;

namespace kestrune {

/// The window of a widget, as a workflow controller sees it. Owned by that widget. Main thread only.
class KTWidgetWindow final : public KTWorkflowWindow {
public:
    explicit KTWidgetWindow(QWidget& view) : m_view(view) { }

    bool hasWindowController() const override;
    Qt::KeyboardModifiers modifierKeys() const override;
    void beginAlert(const KTAlert& alert, std::function<void(KTAlert::Answer)> handler) override;
    KTAlert::Answer runAlert(const KTAlert& alert) override;

private:
    QWidget& m_view;
};

} // namespace kestrune

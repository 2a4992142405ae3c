#pragma once

#include "Engine/Actions/KTActionViews.h"

#include <QPointer>
#include <QWidget>

namespace kestrune {

/// Owns an action's widget on the action's behalf.
class KTWidgetSettingsView : public KTActionSettingsView {
public:
    explicit KTWidgetSettingsView(std::unique_ptr<QWidget> widget) : m_widget(widget.release()) { }
    /// The widget goes in a later turn of the main event loop.
    ~KTWidgetSettingsView() override;

    QWidget* widget() const override { return m_widget; }
    KTActionBox* enclosingActionView() const override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace kestrune

/*
 * Deletes the widget through the event loop, unless something else has destroyed it first, and
 * finds the enclosing action box among its ancestors.
 */
#include "Engine/Actions/Views/KTWidgetSettingsView.h"

namespace kestrune {

KTWidgetSettingsView::~KTWidgetSettingsView()
{
    if (m_widget)
        m_widget->deleteLater();
}

KTActionBox* KTWidgetSettingsView::enclosingActionView() const
{
    for (QWidget* ancestor = m_widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* box = dynamic_cast<KTActionBox*>(ancestor))
            return box;
    }
    return nullptr;
}

} // namespace kestrune

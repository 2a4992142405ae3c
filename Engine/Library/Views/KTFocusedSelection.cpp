/*
 * Switches the selection colours in a view's palette as the view gains or loses the keyboard
 * focus. An event filter on the view triggers the change, and a new application palette has the
 * colours worked out again.
 */
#include "Engine/Library/Views/KTFocusedSelection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>

namespace kestrune {

namespace {

QColor mixed(const QColor& one, const QColor& other, double share)
{
    // Weighs each channel: 0.6 and 1.0 with a share of 0.45 give 0.27 + 0.55 = 0.82.
    return QColor::fromRgbF(float(one.redF() * share + other.redF() * (1 - share)),
        float(one.greenF() * share + other.greenF() * (1 - share)),
        float(one.blueF() * share + other.blueF() * (1 - share)));
}

} // namespace

KTFocusedSelection::KTFocusedSelection(QAbstractItemView& view) : QObject(&view), m_view(view)
{
    view.installEventFilter(this);
    update();
}

bool KTFocusedSelection::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A plain PaletteChange is left out, because update causes one itself by setting the view's
    // palette.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::ApplicationPaletteChange)
        update();
    return false;
}

void KTFocusedSelection::update()
{
    // The application's palette, since the list's own is what this changes.
    const QPalette standard = QApplication::palette(&m_view);
    // Starts from the view's own palette, so its other colours are kept.
    QPalette palette = m_view.palette();
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        if (m_view.hasFocus()) {
            palette.setColor(group, QPalette::Highlight, standard.color(group, QPalette::Highlight));
            palette.setColor(group, QPalette::HighlightedText, standard.color(group, QPalette::HighlightedText));
        } else {
            const QColor base = standard.color(group, QPalette::Base);
            palette.setColor(group, QPalette::Highlight, mixed(standard.color(group, QPalette::Mid), base, 0.45));
            palette.setColor(group, QPalette::HighlightedText, standard.color(group, QPalette::Text));
        }
    }
    m_view.setPalette(palette);
}

} // namespace kestrune

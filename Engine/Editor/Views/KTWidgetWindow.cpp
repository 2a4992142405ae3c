/*
 * Lets a workflow controller show alerts and read the keyboard through a widget it knows only as
 * an abstract window. Each alert is turned into a platform alert plus a parallel list of button
 * meanings, and the index of the pressed button is translated back through that list, whether the
 * alert runs at once or reports later.
 */
#include "Engine/Editor/Views/KTWidgetWindow.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/ModifierKeys.h"

namespace kestrune {

namespace {

/// An alert as it is shown, and what each of its buttons means.
struct Sheet {
    Alert alert;
    QList<KTAlert::Button> meanings;

    explicit Sheet(const KTAlert& source)
    {
        alert.message = source.message;
        alert.informativeText = source.informativeText;
        // A warning keeps the style that a new `Alert` starts with.
        if (source.style != KTAlert::Style::Warning)
            alert.style
                = source.style == KTAlert::Style::Critical ? Alert::Style::Critical : Alert::Style::Informational;
        if (source.showsSuppressionButton) {
            alert.suppressionTitle = source.suppressionTitle.isEmpty() ? KTLocalized("Do not show this message again")
                                                                       : source.suppressionTitle;
        }
        // The alternate button comes last, which makes it the one that Escape stands for.
        addButton(source.defaultButton.isEmpty() ? KTLocalized("OK") : source.defaultButton, KTAlert::Button::Default);
        addButton(source.otherButton, KTAlert::Button::Other);
        addButton(source.alternateButton, KTAlert::Button::Alternate);
    }

    // Skipping an untitled button in both lists keeps their indexes equal. With only an alternate
    // title "Cancel", the buttons are OK and Cancel, and answer 1 means Alternate.
    void addButton(const QString& title, KTAlert::Button meaning)
    {
        if (title.isEmpty())
            return;
        alert.buttons.append(title);
        meanings.append(meaning);
    }

    KTAlert::Answer translate(Alert::Answer answer) const
    {
        // An index that matches no button counts as Alternate.
        return { meanings.value(answer.button, KTAlert::Button::Alternate), answer.isSuppressionChecked };
    }
};

} // namespace

bool KTWidgetWindow::hasWindowController() const
{
    return m_view.window()->property(KTDocumentWindowProperty).toBool();
}

Qt::KeyboardModifiers KTWidgetWindow::modifierKeys() const
{
    return ModifierKeys::current();
}

void KTWidgetWindow::beginAlert(const KTAlert& alert, std::function<void(KTAlert::Answer)> handler)
{
    const Sheet sheet(alert);
    // The handler can run after this method has returned, so it holds its own copy of the sheet.
    sheet.alert.begin(&m_view, [sheet, handler = std::move(handler)](Alert::Answer answer) {
        if (handler)
            handler(sheet.translate(answer));
    });
}

KTAlert::Answer KTWidgetWindow::runAlert(const KTAlert& alert)
{
    const Sheet sheet(alert);
    return sheet.translate(sheet.alert.run(&m_view));
}

} // namespace kestrune

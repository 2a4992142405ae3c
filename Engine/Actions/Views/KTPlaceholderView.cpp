/*
 * Fills the view that stands in for an action that failed to load. The constructor writes the
 * loading error and its recovery suggestion, then adds buttons according to the placeholder's
 * remedy. Loading after approval first asks in a sheet and then goes through the same reload as
 * the plain button. The placeholder is held weakly, so the commands that need it lock it at each
 * click and do nothing once it is gone.
 */
#include "Engine/Actions/Views/KTPlaceholderView.h"

#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/Alert.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace kestrune {

namespace {

constexpr qreal smallFontScale = 0.85;

QLabel* addLabel(QBoxLayout& layout, const QString& text)
{
    // Error texts and action names may contain characters such as "<", which a label left to
    // detect the format itself could take for markup.
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout.addWidget(label);
    return label;
}

} // namespace

KTPlaceholderView::KTPlaceholderView(const std::shared_ptr<KTPlaceholderAction>& placeholder)
    : m_placeholder(placeholder)
{
    auto* rows = new QVBoxLayout(this);
    const Error error = placeholder->loadingError();
    addLabel(*rows,
        error ? error.description()
              : KTLocalized("The action \\U201C%@\\U201D could not be loaded because it could not be located.",
                  placeholder->name()));
    if (const QString suggestion = error.recoverySuggestion(); !suggestion.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * smallFontScale);
        addLabel(*rows, suggestion)->setFont(small);
    }

    auto* buttons = new QHBoxLayout;
    rows->addLayout(buttons);
    // Connecting with this view as the receiver ends the connection when the view is destroyed.
    const auto addButton = [&](const QString& title, void (KTPlaceholderView::*command)()) {
        auto* button = new QPushButton(title);
        connect(button, &QPushButton::clicked, this, command);
        buttons->addWidget(button);
    };
    // With any other remedy the row stays without buttons and the view only explains the error.
    if (placeholder->remedy() == KTPlaceholderAction::Remedy::LoadAfterApproval) {
        addButton(KTLocalized("Security Preferences…"), &KTPlaceholderView::openSecurityPref);
        addButton(KTLocalized("Load"), &KTPlaceholderView::displayApproveActionSheet);
    } else if (placeholder->remedy() == KTPlaceholderAction::Remedy::Load) {
        addButton(KTLocalized("Load"), &KTPlaceholderView::reloadAction);
    }
    buttons->addStretch();
}

void KTPlaceholderView::openSecurityPref()
{
    const QString folder = Locations::path(Folder::UserLibrary, "Security");
    // The folder is opened only after its creation has succeeded; otherwise the alert takes the
    // place of opening it.
    if (Error error; Files::createFolder(folder, &error))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    else
        Alert::forError(error).begin(this);
}

void KTPlaceholderView::displayApproveActionSheet()
{
    const auto placeholder = m_placeholder.lock();
    if (!placeholder)
        return;
    enum Button { Cancel, LoadAnyway };
    const Alert question {
        .message = KTLocalized("Untrusted Action"),
        .informativeText
        = KTLocalized("\\U201C%@\\U201D is an action from an unidentified developer. Are you sure you want to load it?",
            placeholder->name()),
        .buttons = { KTLocalized("Cancel"), KTLocalized("Load Anyway") },
        .escapeButton = Cancel,
    };
    // The answer comes in a callback, by which time the view may have been destroyed; the guarded
    // pointer is then null and nothing is loaded.
    question.begin(this, [self = QPointer(this)](Alert::Answer answer) {
        if (self && answer.button == LoadAnyway)
            self->reloadAction();
    });
}

void KTPlaceholderView::reloadAction()
{
    const auto placeholder = m_placeholder.lock();
    Error error;
    // A reload that fails without setting an error shows no alert.
    if (placeholder && !placeholder->reloadAction(&error) && error)
        Alert { error.description(), error.failureReason(), { KTLocalized("OK") } }.begin(this);
}

} // namespace kestrune

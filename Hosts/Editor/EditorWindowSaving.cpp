// What an EditorWindow asks and tells the user when it saves, reverts and closes.

#include "Hosts/Editor/EditorWindow.h"

#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Hosts/Editor/EditorDocument.h"
#include "Hosts/Editor/EditorResources.h"
#include "Hosts/Editor/InstallSheet.h"
#include "Platform/System/Files.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/Sheets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

namespace kestrune {
namespace {

bool confirm(QWidget* window, const QString& question, const QString& consequence, const QString& button)
{
    return Alert { question, consequence, { button, editorText("Cancel") } }.run(window).button == 0;
}

} // namespace

/// An action's name, or a cell of a table, stores what was typed when it loses the keyboard.
void EditorWindow::commitEditing()
{
    const QPointer<QWidget> control = focusWidget();
    if (!control || !m_view->isAncestorOf(control))
        return;
    // Sent by hand, as Qt sends none while a menu or another window has the keyboard.
    QFocusEvent loss(QEvent::FocusOut), gain(QEvent::FocusIn);
    QCoreApplication::sendEvent(control, &loss);
    if (control && control->hasFocus())
        QCoreApplication::sendEvent(control, &gain);
}

bool EditorWindow::isOpenInAnotherWindow(const QString& path) const
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), [&](const QWidget* widget) {
        const auto* window = dynamic_cast<const EditorWindow*>(widget);
        return window && window != this && window->isVisible() && window->document().isAt(path);
    });
}

bool EditorWindow::save()
{
    commitEditing();
    if (!m_document->canSaveInPlace())
        return saveAs();
    Error error;
    const bool succeeded = m_document->save(&error);
    return finishSaving(succeeded, error);
}

bool EditorWindow::saveAs()
{
    commitEditing();
    const auto kind = m_document->kind();
    Error error;
    // There is no point in asking for a name that could not be used.
    if (!kind->canSaveDocument(*m_document->workflow(), &error))
        return finishSaving(false, error);

    const QString path = kind->isPluginType() ? askWhereToInstall() : askWhereToSave();
    if (path.isEmpty())
        return false;
    if (isOpenInAnotherWindow(path)) {
        Alert { editorText("“%@” is open in another window.", Files::lastComponent(path)),
            editorText("Close that window first, or choose another name.") }
            .run(this);
        return false;
    }
    const bool succeeded = m_document->saveAs(path, &error);
    if (succeeded && kind->isPluginType()) {
        const auto metaData = m_document->workflow()->_workflowMetaData();
        if (const QString text = kind->infoStringForCompleteInstallationWithMetaData(*metaData); !text.isEmpty())
            Alert { .message = text, .style = Alert::Style::Informational }.run(this);
    }
    return finishSaving(succeeded, error);
}

QString EditorWindow::askWhereToSave()
{
    const auto kind = m_document->kind();
    const FilePanel panel {
        .mode = FilePanel::Mode::Save,
        .title = editorText("Save As"),
        .directory = m_document->path().isEmpty() ? kind->parentDirectoryURLCreatingIfNecessary(false).toLocalFile()
                                                  : Files::parent(m_document->path()),
        .fileName = m_document->displayName() + u'.' + kind->extension(),
        .extensions = { kind->extension() },
        .typeName = editorText(kind->extension() == u"app" ? "Applications" : "Workflows"),
    };
    return panel.run(this).value(0);
}

QString EditorWindow::askWhereToInstall()
{
    const auto kind = m_document->kind();
    auto sheet = std::make_unique<InstallSheet>(*kind, m_document->displayName());
    QString name;
    const auto readName = [&name, &sheet = *sheet](int) { name = sheet.name(); };
    if (Sheets::run(this, std::move(sheet), readName) != QDialog::Accepted)
        return {};

    Error error;
    const QString folder = kind->parentDirectoryURLCreatingIfNecessary(true, &error).toLocalFile();
    if (folder.isEmpty()) {
        finishSaving(false, error);
        return {};
    }
    const QString path = Files::join(folder, name + u'.' + kind->extension());
    const bool isFree = !QFileInfo::exists(path) || m_document->isAt(path)
        || confirm(this, editorText("“%@” is already installed. Do you want to replace it?", name),
            editorText("The installed workflow will be lost."), editorText("Replace"));
    return isFree ? path : QString();
}

bool EditorWindow::finishSaving(bool succeeded, const Error& error)
{
    updateTitle();
    if (succeeded)
        return true;

    Alert alert = Alert::forError(error);
    // A kind's check gives advice only.
    if (error.details()[ErrorKey::Description].toString().isEmpty())
        alert.message = editorText("“%@” could not be saved.", m_document->displayName());
    alert.run(this);
    return false;
}

void EditorWindow::revert()
{
    if (!confirm(this, editorText("Do you want to revert to the saved version of “%@”?", m_document->displayName()),
            editorText("Your changes since then will be lost."), editorText("Revert")))
        return;

    Error error;
    auto saved = EditorDocument::open(m_document->path(), &error);
    if (!saved)
        return Alert::forError(error).begin(this);
    setDocument(std::move(saved));
    showLoadingErrors();
}

bool EditorWindow::mayDiscardChanges()
{
    commitEditing();
    if (!m_document->hasUnsavedChanges())
        return true;

    enum Button { Save, DontSave, Cancel };
    const Alert question {
        .message = editorText("Do you want to save the changes made to “%@”?", m_document->displayName()),
        .informativeText = editorText("Your changes will be lost if you don’t save them."),
        .buttons = { editorText("Save"), editorText("Don’t Save"), editorText("Cancel") },
    };
    const int button = question.run(this).button;
    return button == DontSave || (button == Save && save());
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // Whoever put up a sheet is waiting for its answer, and needs the window afterwards.
    event->setAccepted(!Sheets::attachedSheet(*this) && mayDiscardChanges());
    if (!event->isAccepted())
        return;
    m_controller->stop();
    saveLibraryState();
    saveWorkflowViewState();
}

} // namespace kestrune

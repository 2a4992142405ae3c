/*
 * Creates and tracks the editor's windows and answers the commands that need no particular
 * document. Files named at the start or picked in the file panel go through `openDocument`, and
 * new documents through `newDocument`; both end in `showDocument`, which makes the window and adds
 * it to the list. Windows delete themselves on closing, so the list holds guarded pointers that
 * turn null. The window last active is remembered apart from the list, for what is picked in the
 * library panel.
 */
#include "Hosts/Editor/EditorApplication.h"

#include "Engine/Library/KTAssetKind.h"
#include "Engine/Library/Views/Chooser/KTPersonalityChooserDisplayController.h"
#include "Engine/Library/Views/KTLibraryPanel.h"
#include "Engine/Library/Views/KTMediaPanel.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Hosts/Editor/EditorDocument.h"
#include "Hosts/Editor/EditorResources.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/Sheets.h"
#include "Platform/Widgets/Windows.h"

#include <QApplication>
#include <QTimer>

namespace kestrune {

EditorApplication::EditorApplication() : m_placeInChain(ResponderChain::attach(*qApp, *this))
{
    QApplication::setApplicationDisplayName(editorText("Kestrune"));
    QApplication::setWindowIcon(editorIcon("Kestrune"));
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, [this] {
        // Focus in a panel or another window that is no `EditorWindow` leaves the front window as
        // it was. The library panel can thus have the keyboard while its picks still go to the
        // workflow used before.
        if (auto* window = dynamic_cast<EditorWindow*>(QApplication::activeWindow()))
            m_frontWindow = window;
    });
}

EditorApplication::~EditorApplication()
{
    // Disconnected first, as deleting windows moves the focus and would call back into an object
    // that is being destroyed.
    QObject::disconnect(m_focusConnection);
    for (const auto& window : std::as_const(m_windows))
        delete window.data();
}

bool EditorApplication::start(const QStringList& paths)
{
    if (paths.isEmpty())
        newDocument();
    for (const QString& path : paths)
        openDocument(path);
    return !windows().isEmpty();
}

EditorWindow* EditorApplication::newDocument()
{
    EditorWindow* window
        = showDocument(std::make_unique<EditorDocument>(KTWorkflowPersonality::generalWorkflowPersonality()));
    // The window appears with an empty general workflow, and the sheet that asks for the kind
    // follows once the window is in place.
    Windows::whenPlaced(*window, [this, window] { chooseKind(*window); });
    return window;
}

void EditorApplication::chooseKind(EditorWindow& window)
{
    using Chooser = KTPersonalityChooserDisplayController;
    auto sheet = std::make_unique<Chooser>();
    sheet->setWindowTitle(editorText("New Document"));
    sheet->setChooserString(editorText("Choose a kind for your document:"));
    // Each with a letter of its own for Alt.
    sheet->setChooseButtonTitle(u'&' + editorText("Choose"));
    // Puts the mark after the first letter, "C&lose", because "&Choose" already takes the C.
    sheet->setCloseButtonTitle(editorText("Close").insert(1, u'&'));
    sheet->setPersonalitiesToDisplay(KTWorkflowPersonality::workflowPersonalities());

    // The reference to the chooser stays valid when the sheet is handed over below: moving the
    // `unique_ptr` leaves the object where it is.
    const auto didEnd = [this, &window, &chooser = *sheet](int code) {
        // Closed in any other way, the sheet leaves the window with the workflow that it was opened with.
        if (code == Chooser::Chosen)
            window.setDocument(std::make_unique<EditorDocument>(chooser.selectedWorkflowPersonality()));
        else if (code == Chooser::OpenExistingFile)
            QTimer::singleShot(0, &window, [this, &window] { openInPlaceOf(window); });
    };
    Sheets::begin(&window, std::move(sheet), didEnd);
}

void EditorApplication::openInPlaceOf(EditorWindow& window)
{
    // The file panel runs while this function waits, and the window may be gone when it returns.
    const QPointer<EditorWindow> untitled = &window;
    const bool didOpen = chooseDocuments();
    // The untitled window gives way once at least one document is open, and a file that already
    // had a window counts too. Otherwise the question about the kind comes back.
    if (untitled && didOpen)
        untitled->close();
    else if (untitled)
        chooseKind(*untitled);
}

EditorWindow* EditorApplication::openDocument(const QString& path)
{
    // One file gets one window, so that two documents cannot save over each other's changes.
    for (EditorWindow* window : windows()) {
        if (window->document().isAt(path)) {
            window->raise();
            window->activateWindow();
            return window;
        }
    }

    Error error;
    auto document = EditorDocument::open(path, &error);
    if (document)
        return showDocument(std::move(document));
    Alert::forError(error).run(QApplication::activeWindow());
    return nullptr;
}

void EditorApplication::terminate()
{
    // Goes through a copy, since closing can involve the user and the list may change meanwhile.
    // The first window that refuses to close ends the loop, and the rest stay open.
    for (const auto& window : QList(m_windows)) {
        if (window && !window->close())
            return;
    }
}

QList<EditorWindow*> EditorApplication::windows() const
{
    QList<EditorWindow*> open;
    for (const auto& window : m_windows) {
        // A closed window is hidden at once but deleted later, so a pointer that is not null does
        // not yet mean an open window.
        if (window && window->isVisible())
            open.append(window);
    }
    return open;
}

std::optional<Command> EditorApplication::commandNamed(const QString& name)
{
    if (name == "newDocument")
        return Command { [this](QObject*) { newDocument(); } };
    if (name == "openDocument")
        return Command { [this](QObject*) { chooseDocuments(); } };
    if (name == "terminate")
        return Command { [this](QObject*) { terminate(); } };
    if (name == "orderFrontKestruneLibraryPanel")
        return Command { orderFrontKestruneLibraryPanel };
    if (name == KTAddActionsCommand || name == KTAddVariablesCommand) {
        // While a sheet is attached the window takes no actions or variables. The sheet for a new
        // document, for one, may replace the whole workflow when it ends.
        const bool canTake = m_frontWindow && !Sheets::attachedSheet(*m_frontWindow);
        return canTake ? m_frontWindow->commandNamed(name) : std::nullopt;
    }
    if (name == "toggleMediaPanel")
        return Command { [](QObject*) { KTMediaPanel::sharedMediaPanel().togglePanel(); } };
    return std::nullopt;
}

EditorWindow* EditorApplication::showDocument(std::unique_ptr<EditorDocument> document)
{
    auto* window = new EditorWindow(std::move(document));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Clears out the entries of windows that have been deleted since the last call.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    window->showLoadingErrors();
    return window;
}

bool EditorApplication::chooseDocuments()
{
    const FilePanel panel {
        .allowsMultipleSelection = true,
        .title = editorText("Open"),
        .directory = Locations::path(Folder::Documents),
        .extensions = { "workflow", "app", "wflow" },
        .typeName = editorText("Workflows"),
    };
    bool didOpen = false;
    for (const QString& path : panel.run(QApplication::activeWindow()))
        didOpen |= openDocument(path) != nullptr;
    return didOpen;
}

} // namespace kestrune

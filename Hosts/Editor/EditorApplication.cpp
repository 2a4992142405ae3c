#include "Hosts/Editor/EditorApplication.h"

#include "Engine/Library/Views/KTMediaPanel.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Hosts/Editor/EditorDocument.h"
#include "Hosts/Editor/EditorResources.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/FilePanel.h"

#include <QApplication>

namespace kestrune {

EditorApplication::EditorApplication() : m_placeInChain(ResponderChain::attach(*qApp, *this))
{
    QApplication::setApplicationDisplayName(editorText("Kestrune"));
    QApplication::setWindowIcon(editorIcon("Kestrune"));
}

EditorApplication::~EditorApplication()
{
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
    return showDocument(std::make_unique<EditorDocument>(KTWorkflowPersonality::generalWorkflowPersonality()));
}

EditorWindow* EditorApplication::openDocument(const QString& path)
{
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
    for (const auto& window : QList(m_windows)) {
        if (window && !window->close())
            return;
    }
}

QList<EditorWindow*> EditorApplication::windows() const
{
    QList<EditorWindow*> open;
    for (const auto& window : m_windows) {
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
    if (name == "toggleMediaPanel")
        return Command { [](QObject*) { KTMediaPanel::sharedMediaPanel().togglePanel(); } };
    return std::nullopt;
}

EditorWindow* EditorApplication::showDocument(std::unique_ptr<EditorDocument> document)
{
    auto* window = new EditorWindow(std::move(document));
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    window->showLoadingErrors();
    return window;
}

void EditorApplication::chooseDocuments()
{
    const FilePanel panel {
        .allowsMultipleSelection = true,
        .title = editorText("Open"),
        .directory = Locations::path(Folder::Documents),
        .extensions = { "workflow", "app", "wflow" },
    };
    for (const QString& path : panel.run(QApplication::activeWindow()))
        openDocument(path);
}

} // namespace kestrune

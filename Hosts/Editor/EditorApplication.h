#pragma once

#include "Platform/Widgets/ResponderChain.h"

#include <QList>
#include <QPointer>

namespace kestrune {

class EditorDocument;
class EditorWindow;

/// Opens the editor's windows, one for each document, and takes the commands that need none: "newDocument",
/// "openDocument", "terminate" and those of the panels. Made after the `QApplication`. Main thread only.
class EditorApplication final : public Responder {
public:
    EditorApplication();
    /// Destroys the windows that are still open, without asking.
    ~EditorApplication();

    /// Opens the documents, or a new one for none. False when that left no window.
    bool start(const QStringList& paths);

    /// The window first asks for the kind of workflow, and closes when the user chooses none.
    EditorWindow* newDocument();
    /// Brings the document's window forward if it has one. Null, after telling the user why, when it cannot be read.
    EditorWindow* openDocument(const QString& path);
    /// Closes the windows, up to the first that the user keeps.
    void terminate();

    QList<EditorWindow*> windows() const;

    std::optional<Command> commandNamed(const QString& name) override;

private:
    EditorWindow* showDocument(std::unique_ptr<EditorDocument> document);
    void chooseKind(EditorWindow& window);
    void openInPlaceOf(EditorWindow& window);
    /// False when none was opened.
    bool chooseDocuments();

    /// A window deletes itself when it is closed.
    QList<QPointer<EditorWindow>> m_windows;
    /// The one that had the keyboard last. It takes what the user picks in the library panel.
    QPointer<EditorWindow> m_frontWindow;
    QMetaObject::Connection m_focusConnection;
    Subscription m_placeInChain;
};

} // namespace kestrune

/*
 * Presents folders and text files as scriptable objects. rootObject wraps the Documents path in a
 * Notebook, and the class tables below list its notebooks and notes from there, making new objects
 * on each request. Note text passes through two stores: the Lazy in each Note, and the file cache
 * shared by the whole module.
 */
#include "Bundles/Applications/Support/FileCache.h"
#include "Bundles/Applications/Support/Lazy.h"
#include "Bundles/Applications/Support/StoreClass.h"
#include "Bundles/Applications/Support/StoreFolder.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

#include <QFileInfo>

// A store application for the tests of the shared support. The ".txt" files of the Documents folder are notes, those
// named "*.todo.txt" task notes, and each folder a notebook. A note's text is read when it is first asked for, and each
// reading is logged, so that the tests can count them.

namespace kestrune {
namespace {

QString documents()
{
    return Locations::path(Folder::Documents);
}

bool isNote(const QString& fileName)
{
    return fileName.endsWith(u".txt");
}

struct Note {
    QString path;
    Lazy<std::shared_ptr<const QString>> text;
};

struct Notebook {
    QString path;
};

// Returns null for a file that cannot be read or that contains a zero byte. The first message is
// logged before the attempt, so a failed reading is counted as well.
std::shared_ptr<const QString> readText(const QString& path)
{
    Log::message("Reading %@", path);
    const auto bytes = Files::read(path);
    if (!bytes || bytes->contains('\0')) {
        Log::message("Skipping the damaged note %@", path);
        return nullptr;
    }
    return std::make_shared<const QString>(QString::fromUtf8(*bytes));
}

// Shared by separate Note objects for the same path, whose own Lazy values start out empty.
FileCache<QString> texts;

Descriptor textOf(const Note& note)
{
    const auto text = note.text.get([&] { return texts.content(note.path, readText); });
    // A damaged note still exists as an object; just its text is a missing value.
    return text ? Descriptor::text(*text) : Descriptor::missingValue();
}

const QList<StoreClass<Note>::Property> noteProperties {
    { PropertyCode::Name, [](const Note& note) { return Descriptor::text(QFileInfo(note.path).baseName()); } },
    { "ntxt", textOf },
    { "nsiz", [](const Note& note) { return Descriptor::integer(QFileInfo(note.path).size()); } },
};

const StoreClass<Note> noteClass({
    .code = "note",
    .id = [](const Note& note) { return Descriptor::text(note.path); },
    .properties = noteProperties,
});

// Asking for "done" needs the note's text, so unlike the size it can cause a reading. A text of
// "[x] milk" gives true.
const StoreClass<Note> taskNoteClass({
    .code = "tnot",
    .parent = &noteClass,
    .id = [](const Note& note) { return Descriptor::text(note.path); },
    .properties = noteProperties
        + QList<StoreClass<Note>::Property> {
            { "done", [](const Note& note) { return Descriptor::boolean(textOf(note).stringValue()->startsWith("[x]")); } },
        },
});

ScriptableObject::Pointer noteAt(const QString& path)
{
    const auto note = std::make_shared<Note>(path);
    return (path.endsWith(u".todo.txt") ? taskNoteClass : noteClass).object(note);
}

ScriptableObject::List notesAt(const QStringList& paths)
{
    ScriptableObject::List notes;
    for (const QString& path : paths)
        notes.append(noteAt(path));
    return notes;
}

const StoreClass<Notebook> notebookClass({
    .code = "nbok",
    .id = [](const Notebook& notebook) { return Descriptor::text(notebook.path); },
    .properties = { { PropertyCode::Name,
        [](const Notebook& notebook) { return Descriptor::text(Files::lastComponent(notebook.path)); } } },
    .elements
    = { { &noteClass, [](const Notebook& notebook) { return notesAt(StoreFolder::filesIn(notebook.path, isNote)); } } },
});

// The root is a Notebook too, standing for the Documents folder. Notes have a second function that
// finds one by its id without listing the folder; notebooks have just the listing.
const StoreClass<Notebook> applicationClass({
    .code = ClassCode::Application,
    .elements = {
        { &notebookClass,
            [](const Notebook& root) {
                ScriptableObject::List notebooks;
                for (const QString& path : StoreFolder::folders(root.path))
                    notebooks.append(notebookClass.object(std::make_shared<Notebook>(path)));
                return notebooks;
            } },
        { &noteClass, [](const Notebook& root) { return notesAt(StoreFolder::files(root.path, isNote)); },
            [](const Notebook& root, const Descriptor& id) {
                // An id that is not text becomes an empty path, which isNote rejects, so the
                // answer is null.
                const QString path = id.stringValue().value_or(QString());
                // The id is a path supplied by the caller, so it has to pass both the folder check
                // and the name check before it becomes a note.
                return StoreFolder::isListable(root.path, path) && isNote(path) ? noteAt(path) : nullptr;
            } },
    },
});

} // namespace

class NotebookApplication : public ScriptableApplication {
public:
    ScriptableObject::Pointer rootObject() override
    {
        // The Documents path is looked up on each call, so a changed location takes effect with
        // the next root object.
        return applicationClass.object(std::make_shared<Notebook>(documents()));
    }
};
KT_REGISTER_CLASS(NotebookApplication, ScriptableApplication)

} // namespace kestrune

/*
 * Answers script requests from a small fixed library that the scripting tests know by heart. The
 * application hands out a new Root on each request, and Root makes its Shelf objects on the spot,
 * but all of them point to the same Book objects, so an author set by one path is seen by every
 * other. A shelf does not own its books: it picks out those whose "shlf" property equals its own
 * specifier. Merely loading the code also creates a folder in the user's home, by which tests can
 * tell that it ran.
 */
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/System/ClassRegistry.h"

#include <QDir>

#include <dlfcn.h>

// A scriptable application with two shelves and four books.

namespace kestrune {
namespace {

class Book : public ScriptableObject {
public:
    Book(FourCharCode kind, QHash<FourCharCode, Descriptor> properties)
        : m_kind(kind)
        , m_properties(std::move(properties))
    {
    }

    FourCharCode classCode() const override { return m_kind; }
    Descriptor specifier() const override
    {
        // Ids cannot be changed through setProperty, so a reference handed out earlier goes on
        // naming the same book. Owls, for example, is "pbok" id 9.
        return Descriptor::specifier(m_kind, KeyForm::ID, m_properties[PropertyCode::ID]);
    }

    // The loop ends only when checkForAbandonment does not return, which lets a test check that a
    // waiting script can be stopped. For other codes, no value means that a book has no such
    // property, while a property that is merely empty, like Ledger's author, yields missing value.
    std::optional<Descriptor> property(FourCharCode code) const override
    {
        // The index of words is never done.
        while (code == FourCharCode("indw"))
            ScriptableApplication::checkForAbandonment();
        return m_properties.contains(code) ? std::optional(m_properties[code]) : std::nullopt;
    }

    // False refuses the change, which a script sees as error -10006.
    bool setProperty(FourCharCode code, const Descriptor& value) override
    {
        const bool isAuthor = code == FourCharCode("auth");
        if (isAuthor)
            m_properties[code] = value;
        return isAuthor;
    }

private:
    FourCharCode m_kind;
    QHash<FourCharCode, Descriptor> m_properties;
};

// Books and shelves both build their reference to a shelf here. Shelf compares the two for
// equality, so they have to keep the same form.
Descriptor shelfNamed(const QString& name)
{
    return name.isEmpty() ? Descriptor::missingValue()
                          : Descriptor::specifier("shlf", KeyForm::Name, Descriptor::text(name));
}

// A null author becomes missing value. The finishing time is fixed at 09:00 UTC in May 2014, which
// the tests' date filters rely on.
ScriptableObject::Pointer book(FourCharCode kind, int id, const QString& name, const Value& author, int pages,
    FourCharCode binding, int dayFinished, const QString& shelf)
{
    return std::make_shared<Book>(kind,
        QHash<FourCharCode, Descriptor> {
            { PropertyCode::ID, Descriptor::integer(id) },
            { PropertyCode::Name, Descriptor::text(name) },
            { "auth", Descriptor::fromValue(author) },
            { "pags", Descriptor::integer(pages) },
            { "bind", Descriptor::enumerator(binding) },
            { "endd", Descriptor::date(QDateTime({ 2014, 5, dayFinished }, { 9, 0 }, Qt::UTC)) },
            { "shlf", shelfNamed(shelf) },
        });
}

// The order matters, since scripts pick books by index. Each call makes new books, so two lists
// never share a change. The quotation mark in Tides' author tests escaping, and Ledger has neither
// an author nor a shelf.
ScriptableObject::List everyBook()
{
    return {
        book("book", 7, "Salt", "Ada", 320, "hard", 14, "Fiction"),
        book("book", 8, "Tides", "A\"B", 120, "papr", 10, "Fiction"),
        book("pbok", 9, "Owls", "Ada", 24, "hard", 1, "Children"),
        book("book", 10, "Ledger", Value::null(), 500, "papr", 20, {}),
    };
}

/// Nothing for a class that is no kind of book.
std::optional<ScriptableObject::List> booksOfClass(ScriptableObject::List books, FourCharCode kind)
{
    // "book" is the general class and matches every kind, so asking for it keeps all four, while
    // "pbok" keeps Owls alone. The list is a copy, so the caller's stays whole.
    books.removeIf([&](const auto& one) { return kind != FourCharCode("book") && one->classCode() != kind; });
    return books.isEmpty() ? std::nullopt : std::optional(books);
}

class Shelf : public ScriptableObject {
public:
    // Takes the application's whole list, not just this shelf's share.
    Shelf(QString name, List books) : m_name(std::move(name)), m_books(std::move(books)) { }

    FourCharCode classCode() const override { return "shlf"; }
    Descriptor specifier() const override { return shelfNamed(m_name); }

    std::optional<Descriptor> property(FourCharCode code) const override
    {
        return code == PropertyCode::Name ? std::optional(Descriptor::text(m_name)) : std::nullopt;
    }

    std::optional<List> elements(FourCharCode kind) const override
    {
        // The class is checked against all books before the shelf is. Picture books of Fiction
        // therefore come out as an empty list, while a class that no book has gives nothing at
        // all.
        auto books = booksOfClass(m_books, kind);
        if (books)
            books->removeIf([&](const Pointer& one) { return one->property("shlf") != specifier(); });
        return books;
    }

private:
    QString m_name;
    List m_books;
};

class Root : public ScriptableObject {
public:
    explicit Root(List books) : m_books(std::move(books)) { }

    FourCharCode classCode() const override { return ClassCode::Application; }
    Descriptor specifier() const override { return {}; }
    std::optional<Descriptor> property(FourCharCode) const override { return std::nullopt; }

    std::optional<List> elements(FourCharCode kind) const override
    {
        // Shelves are made anew for each request and have only their name to identify them. Their
        // order makes Fiction shelf 1 and Children shelf 2.
        if (kind == FourCharCode("shlf"))
            return List { std::make_shared<Shelf>("Fiction", m_books), std::make_shared<Shelf>("Children", m_books) };
        return booksOfClass(m_books, kind);
    }

    // Looks only at the "echo" parameter, whatever the event's own codes are.
    std::optional<Descriptor> perform(const Descriptor& event) override { return event.descriptorForKeyword("echo"); }

private:
    List m_books;
};

} // namespace

class BookcaseApplication : public ScriptableApplication {
public:
    // A new root each time is enough, because what can change lives in the books, and m_books
    // keeps those for as long as the application exists. Its const fixes the list, not the books
    // it points to.
    ScriptableObject::Pointer rootObject() override { return std::make_shared<Root>(m_books); }

private:
    /// Each instance has books of its own, which scripts can change.
    const ScriptableObject::List m_books = everyBook();
};
KT_REGISTER_CLASS(BookcaseApplication, ScriptableApplication)

// Loading the code leaves a folder in the user's home named after the bundle that holds it, as "Bookcase.app loaded".
[[maybe_unused]] static const bool didLeaveMarker = [] {
    // Only the address counts: it lies inside this library, so dladdr reports the file the library
    // was loaded from.
    static const char anchor = 0;
    Dl_info code {};
    dladdr(&anchor, &code);
    // The library lies two folders below the bundle's own. The canonical path resolves the "..",
    // which would otherwise be taken for the folder's name.
    const QDir bundle(QFileInfo(QString::fromLocal8Bit(code.dli_fname)).absolutePath() + "/../..");
    return QDir::home().mkdir(QFileInfo(bundle.canonicalPath()).fileName() + " loaded");
}();

} // namespace kestrune

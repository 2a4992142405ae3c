/*
 * Serves a small fixed record collection through the scripting bridge, so that the generic actions
 * have an application to query. CratesApplication hands out a Root, whose elements are the crates,
 * the sleeve and the records, and whose one property is the selection. A crate finds its records
 * by comparing their crate property with its own specifier, so both must come from crateNamed().
 * The records are built once and shared; the other objects are made anew on each request and hold
 * no changing state. An unknown property or element kind is answered with nullopt.
 */
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/System/ClassRegistry.h"

// A scriptable record collection: five records, two crates, a record sleeve, and a selection of two records.

namespace kestrune {
namespace {

constexpr FourCharCode RecordClass("rcrd");
constexpr FourCharCode CrateClass("crat");
constexpr FourCharCode SleeveClass("rslv");

// An empty name stands for no crate and gives the missing value. Otherwise the crate is specified
// by name, in the same form for a record's property and for the crate itself, which lets the two
// be compared.
Descriptor crateNamed(const QString& name)
{
    return name.isEmpty() ? Descriptor::missingValue()
                          : Descriptor::specifier(CrateClass, KeyForm::Name, Descriptor::text(name));
}

// A read-only object backed by a table of properties. The table must contain PropertyCode::ID,
// because specifier() identifies the record by it.
class Record : public ScriptableObject {
public:
    explicit Record(QHash<FourCharCode, Descriptor> properties) : m_properties(std::move(properties)) { }

    FourCharCode classCode() const override { return RecordClass; }
    Descriptor specifier() const override
    {
        return Descriptor::specifier(RecordClass, KeyForm::ID, m_properties[PropertyCode::ID]);
    }
    std::optional<Descriptor> property(FourCharCode code) const override
    {
        // The contains() test keeps an absent property apart from one that is present: plain
        // lookup in a QHash would give a default Descriptor for both.
        return m_properties.contains(code) ? std::optional(m_properties[code]) : std::nullopt;
    }

private:
    QHash<FourCharCode, Descriptor> m_properties;
};

// The plain values of one record. allRecords() fills it by position, so a field that is moved or
// added here changes the meaning of every row there.
struct Entry {
    int id = 0;
    const char* name = nullptr;
    const char* artist = nullptr;
    /// Out of 100.
    int rating = 0;
    // In bytes, counted in steps of 1024: 50 MB is 50 * 1024 * 1024 = 52'428'800.
    qint64 fileSize = 0;
    // The day only; record() adds the time, 9:30 UTC, which matters to criteria that compare
    // moments.
    QDate added;
    bool isFavorite = false;
    FourCharCode format;
    // Empty when the record lies in no crate.
    const char* crate = nullptr;
};

ScriptableObject::Pointer record(const Entry& entry)
{
    // The keys are the codes under which scripts ask for the properties. The crate's class code
    // doubles as the code of the property that holds a record's crate, and Crate::elements()
    // relies on that.
    QHash<FourCharCode, Descriptor> properties {
        { PropertyCode::ID, Descriptor::integer(entry.id) },
        { PropertyCode::Name, Descriptor::text(entry.name) },
        { "arts", Descriptor::text(entry.artist) },
        { "fsiz", Descriptor::integer(entry.fileSize) },
        { "dadd", Descriptor::date(QDateTime(entry.added, { 9, 30 }, Qt::UTC)) },
        { "favr", Descriptor::boolean(entry.isFavorite) },
        { "frmt", Descriptor::enumerator(entry.format) },
        { CrateClass, crateNamed(entry.crate) },
        { "rtng", Descriptor::integer(entry.rating) },
    };
    return std::make_shared<Record>(std::move(properties));
}

// Built on the first call and then shared by all callers. The order matters: Root picks the
// selection by position, and expected results list the ids in this order.
const ScriptableObject::List& allRecords()
{
    static const ScriptableObject::List records {
        record({ 1, "Blue Train", "Coltrane", 80, 52'428'800, { 2014, 5, 14 }, true, "vnyl", "Jazz" }),
        record({ 2, "Say \"Hi\"", "A\"B", 100, 3'145'728, { 2014, 5, 10 }, false, "cass", "Jazz" }),
        record({ 3, "Quiet", "A\"B", 40, 716'800, { 2014, 4, 1 }, false, "vnyl", "Ambient" }),
        record({ 4, "Loud", "The A\"B Band", 80, 20'971'520, { 2013, 12, 24 }, true, "cdsc", "" }),
        record({ 5, "Demo", "A\"B", 60, 1024, { 2014, 5, 13 }, false, "cass", "Jazz" }),
    };
    return records;
}

/// Has a name and nothing else of a record.
class Sleeve : public ScriptableObject {
public:
    FourCharCode classCode() const override { return SleeveClass; }
    Descriptor specifier() const override
    {
        return Descriptor::specifier(SleeveClass, KeyForm::ID, Descriptor::integer(1));
    }
    std::optional<Descriptor> property(FourCharCode code) const override
    {
        return code == PropertyCode::Name ? std::optional(Descriptor::text("Blue Train sleeve")) : std::nullopt;
    }
};

// A crate holds only its name; its contents are worked out on request.
class Crate : public ScriptableObject {
public:
    explicit Crate(QString name) : m_name(std::move(name)) { }

    FourCharCode classCode() const override { return CrateClass; }
    Descriptor specifier() const override { return crateNamed(m_name); }
    std::optional<Descriptor> property(FourCharCode code) const override
    {
        return code == PropertyCode::Name ? std::optional(Descriptor::text(m_name)) : std::nullopt;
    }
    std::optional<List> elements(FourCharCode kind) const override
    {
        // Nullopt says that a crate has no such kind of element, which differs from the empty list
        // of a crate without records.
        if (kind != RecordClass)
            return std::nullopt;
        // A copy, so that the removal below leaves the shared list whole.
        List records = allRecords();
        // Jazz keeps 1, 2 and 5 and Ambient keeps 3. Record 4 has the missing value for a crate
        // and so belongs to neither, which searches that go crate by crate show.
        records.removeIf([&](const Pointer& one) { return one->property(CrateClass) != specifier(); });
        return records;
    }

private:
    QString m_name;
};

// The top of the object tree, where lookups of crates, sleeves and records begin. Its own
// specifier is an empty descriptor, as nothing contains it.
class Root : public ScriptableObject {
public:
    FourCharCode classCode() const override { return ClassCode::Application; }
    Descriptor specifier() const override { return {}; }

    std::optional<Descriptor> property(FourCharCode code) const override
    {
        if (code != FourCharCode("sele"))
            return std::nullopt;
        // Positions 0 and 2, which are the records with ids 1 and 3.
        return Descriptor::list({ allRecords()[0]->specifier(), allRecords()[2]->specifier() });
    }

    std::optional<List> elements(FourCharCode kind) const override
    {
        // New objects each time, so two crates are the same when their specifiers match, not their
        // pointers.
        if (kind == CrateClass)
            return List { std::make_shared<Crate>("Jazz"), std::make_shared<Crate>("Ambient") };
        if (kind == SleeveClass)
            return List { std::make_shared<Sleeve>() };
        return kind == RecordClass ? std::optional(allRecords()) : std::nullopt;
    }
};

} // namespace

class CratesApplication : public ScriptableApplication {
public:
    // A new root for each call does no harm, since it has no state of its own.
    ScriptableObject::Pointer rootObject() override { return std::make_shared<Root>(); }
};
KT_REGISTER_CLASS(CratesApplication, ScriptableApplication)

} // namespace kestrune

#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/BuiltinActions/KTFilterItemsAction.h"
#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Locations.h"
#include "Tests/StoreApplications/MediaFiles.h"
#include "Tests/Support/Testing.h"

#include <QDir>

// Every criterion that the editor can make for the shipped applications, written by the find and filter actions and
// run against the applications on real files.

namespace kestrune {
namespace {

QByteArray calendarTime(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0), Qt::UTC).toString("yyyyMMddThhmmssZ").toUtf8();
}

void writeMessage(const QString& relativePath, const QString& headers)
{
    writeFile(Locations::path(Folder::Mail, relativePath), (headers + "\r\n\r\nHello.\r\n").toUtf8());
}

/// The application's version of the generic action, as the library would add it to a workflow.
template <class Action>
std::shared_ptr<Action> definedAction(KTApplicationDefinition& definition, const QString& generic)
{
    for (const auto& proxy : definition.definedActions()) {
        if (proxy->bundleIdentifier() == generic + '.' + definition.applicationName())
            return std::dynamic_pointer_cast<Action>(proxy->realAction()->copy());
    }
    return nullptr;
}

/// The items found or kept, in a stable order, or the error.
QString outcome(const Value& output, const Error& error)
{
    if (error)
        return "error " + error.description();
    QStringList items;
    for (const Descriptor& item : Descriptor::fromValue(output).toList())
        items.append(item.sourceForm());
    items.sort();
    return items.join(u'\n');
}

/// Music, photos, mail, calendars and contacts of the test's own, in each of which some objects lack some of the
/// properties: a track without tags, a photo without metadata, a message with no date, an event with no end and a
/// to-do with no due date, a person without a birthday.
class GeneratedCriteria : public testing::Test {
protected:
    void SetUp() override
    {
        writeMP3(scratchPath("Music/One.mp3"), { "One", R"(A"B)", "First", "Rock", 2001, 1, 2, 80, false });
        writeMP3(scratchPath("Music/Two.mp3"), { "Two", "Band A", "", "", 0, 0, 0, 100, true });
        writeMP3(scratchPath("Music/Bare.mp3"), {});
        writeFile(scratchPath("Music/Mix.m3u"), "Two.mp3\nhttp://radio.example/stream\n");

        writeJPEG(scratchPath("Pictures/Beach.jpg"),
            { "Beach", "Warm", { "beach", "sun" }, 4, QDateTime(QDate::currentDate().addDays(-1), { 9, 30 }) });
        writeJPEG(scratchPath("Pictures/Trips/Bare.jpg"), {});

        for (const char* maildir : { ".", ".Archive", "Work", "Work/.Sent" }) {
            for (const char* part : { "cur", "new", "tmp" })
                QDir().mkpath(Locations::path(Folder::Mail, QString(maildir) + '/' + part));
        }
        writeFile(Locations::path(Folder::Mail, "Work/accountinfo"), "User name: ann\nServer name: imap.example.org\n");
        const QString today = QDateTime::currentDateTime().toString(Qt::RFC2822Date);
        writeMessage("cur/1.local:2,S", "From: Bob <bob@example.org>\r\nSubject: Local a\r\nDate: " + today);
        writeMessage(".Archive/cur/2.old:2,RS", "From: ann@example.org\r\nSubject: Undated");
        writeMessage("Work/new/3.fresh", "From: Ann <ann@example.org>\r\nSubject: Plan\r\nDate: " + today);
        writeMessage("Work/.Sent/cur/4.sent:2,FS", "From: Ann <ann@example.org>\r\nReply-To: b@example.org");

        QByteArray calendar = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:review\nSUMMARY:Review a\nDTSTART:"
            + calendarTime(0, 14) + "\nDTEND:" + calendarTime(0, 15)
            + "\nLOCATION:Main St\nURL:https://example.org\nEND:VEVENT\n"
              "BEGIN:VEVENT\nUID:open\nSUMMARY:Open\nDTSTART:"
            + calendarTime(-2, 9)
            + "\nEND:VEVENT\n"
              "BEGIN:VTODO\nUID:rent\nSUMMARY:Pay rent\nDUE:"
            + calendarTime(1, 0) + "\nPRIORITY:1\nEND:VTODO\nBEGIN:VTODO\nUID:someday\nSUMMARY:Someday\nEND:VTODO\n"
            + "END:VCALENDAR\n";
        writeFile(Locations::path(Folder::Calendars, "home/displayname"), "Home");
        writeFile(Locations::path(Folder::Calendars, "home/items.ics"), calendar.replace("\n", "\r\n"));

        QByteArray cards = "BEGIN:VCARD\nVERSION:3.0\nUID:ann\nN:Garcia;Ann;;;\nORG:Acme;Sales\nCATEGORIES:Choir\n"
                           "BDAY:1970-05-12\nNOTE:a note\nEND:VCARD\n"
                           "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nFN:Bob\nEND:VCARD\n";
        writeFile(Locations::path(Folder::Contacts, "book/all.vcf"), cards.replace("\n", "\r\n"));
    }

    Subscription m_music = Locations::replace(Folder::Music, scratchPath("Music"));
    Subscription m_pictures = Locations::replace(Folder::Pictures, scratchPath("Pictures"));
};

/// Each row that the editor offers for the property: one for each of its type's qualifiers, with the value that the
/// editor gives the type, or the first of the names that it offers. A container has a row for each of its names.
QList<Dictionary> rowsForProperty(
    const Array& properties, const Value& property, const std::shared_ptr<KTApplicationDefinition>& definition)
{
    QList<Dictionary> rows;
    const QString type = property["KTType"].toString();
    for (const QString& qualifier : KTWhoseViewItem::_qualifiersNamesForType(type)) {
        KTWhoseViewItem item(properties, Dictionary(), definition);
        item.changeProperty(property["KTName"].toString());
        item.changeQualifier(qualifier);
        if (type == u"string")
            item.setValue("a");
        else if (type == u"number")
            item.setValue(1);
        else if (type == u"date")
            item.setValue(Clock::current()->now().addDays(-1));
        else if (type == u"data size")
            item.changeSizeUnit("KB");
        if (type != u"container")
            rows.append(item.settings());
        for (const QString& name : type == u"container" ? item.valueNames() : QStringList()) {
            item.changeValue(name);
            rows.append(item.settings().deepCopy());
        }
    }
    return rows;
}

/// What the find action finds and the filter action keeps of every item of the class, or their errors.
struct Outcomes {
    QString found;
    QString kept;
    Value items;
};

Outcomes outcomesOf(
    KTApplicationDefinition& definition, const QString& plural, const Array& rows, const Descriptor& all)
{
    const auto find = definedAction<KTFindItemsAction>(definition, KTGenericActionLoader::FindItemsIdentifier);
    const auto filter = definedAction<KTFilterItemsAction>(definition, KTGenericActionLoader::FilterItemsIdentifier);
    if (!find || !filter)
        return { "no action", "no action" };
    for (const auto& action : { std::static_pointer_cast<KTFindItemsAction>(filter), find }) {
        action->parameters().set("findingName", plural);
        action->parameters().set("whoseSettings", rows.deepCopy());
    }
    Outcomes outcomes;
    Error error;
    outcomes.items = find->runWithInput(Descriptor::list(), &error);
    outcomes.found = outcome(outcomes.items, error);
    error = {};
    outcomes.kept = outcome(filter->runWithInput(Value(all), &error), error);
    return outcomes;
}

TEST_F(GeneratedCriteria, OfEveryPropertyOfEveryShippedApplicationRunAndFindWhatTheFilterKeeps)
{
    int runs = 0;
    for (const auto& definition : KTApplicationRegistry::sharedApplicationRegistry().applicationDefinitions()) {
        for (const Value& element : definition->elements()) {
            const QString plural = element["KTPluralName"].toString();
            const Array properties = element["KTProperties"].toArray();
            SCOPED_TRACE(qPrintable(definition->applicationName() + ' ' + plural));

            QList<Dictionary> rows;
            QList<Dictionary> containerRows;
            for (const Value& property : properties) {
                for (const Dictionary& settings : rowsForProperty(properties, property, definition)) {
                    rows.append(settings);
                    if (settings["type"] == "container")
                        containerRows.append(settings);
                }
            }

            // Where each case searches: every item of the class, as a find with an empty criterion gives them, or
            // those of a container, which may hold more, as a playlist holds streams. Each case is a row on its own,
            // or a row after one that says where to search.
            const Dictionary anything { { "property", properties[0]["KTName"] }, { "qualifier", "contains" },
                { "type", "string" }, { "value", "" } };
            QList<std::pair<Array, Descriptor>> cases;
            Descriptor everything;
            Descriptor all = Descriptor::list();
            for (const Dictionary& where : QList<Dictionary> { anything } + containerRows) {
                const Outcomes searched = outcomesOf(*definition, plural, { where }, Descriptor());
                ASSERT_FALSE(searched.found.startsWith("error")) << qPrintable(searched.found);
                const Descriptor items = Descriptor::fromValue(searched.items);
                for (const Descriptor& item : items.toList()) {
                    if (!all.toList().contains(item))
                        all.append(item);
                }
                if (where == anything)
                    everything = items;
                for (const Dictionary& settings : where == anything ? QList<Dictionary>() : rows)
                    cases.append({ Array { where, settings }, items });
            }
            for (const Dictionary& settings : rows)
                cases.append({ Array { settings }, settings["type"] == "container" ? all : everything });
            ASSERT_FALSE(cases.isEmpty());
            for (const auto& [criteria, searched] : cases) {
                SCOPED_TRACE(qPrintable(Value(criteria).description()));
                const Outcomes outcomes = outcomesOf(*definition, plural, criteria, searched);
                EXPECT_FALSE(outcomes.kept.startsWith("error")) << qPrintable(outcomes.kept);
                EXPECT_EQ(outcomes.found, outcomes.kept);
                ++runs;
            }
        }
    }
    EXPECT_GT(runs, 500);
}

/// Photos whose keywords exiftool wrote, in XMP and in IPTC (Tests/StoreApplications/Media says how).
class KeywordsTaggedElsewhere : public testing::Test {
protected:
    void SetUp() override { copyMediaFixtures("Pictures", scratchPath("Tagged/Pictures")); }

    Subscription m_pictures = Locations::replace(Folder::Pictures, scratchPath("Tagged/Pictures"));
};

TEST_F(KeywordsTaggedElsewhere, EachCriterionAsksWhetherAnyKeywordMeetsIt)
{
    // As exiftool reads them back: harbour "sea", "boats"; quay "Sea", "Quay wall"; field none.
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Lumisto");
    ASSERT_TRUE(definition);
    const QString every = outcomesOf(*definition, "photos",
        { Dictionary { { "property", "name" }, { "qualifier", "contains" }, { "type", "string" }, { "value", "" } } },
        Descriptor())
                              .found;
    const auto photo = [](const QString& name) {
        return Descriptor::specifier("ipmr", KeyForm::ID,
            Descriptor::text(scratchPath("Tagged/Pictures/" + name + ".jpg")), Descriptor::application("Lumisto"));
    };
    const Descriptor all = Descriptor::list({ photo("field"), photo("harbour"), photo("quay") });
    const auto photos = [&](const QStringList& names) {
        QStringList specifiers;
        for (const QString& name : names)
            specifiers.append(photo(name).sourceForm());
        specifiers.sort();
        return specifiers.join(u'\n');
    };
    EXPECT_EQ(every, photos({ "field", "harbour", "quay" }));

    const struct {
        const char* qualifier;
        const char* value;
        QStringList names;
    } cases[] {
        { "is", "SEA", { "harbour", "quay" } },
        { "is", "quay", {} },
        { "is not", "sea", { "field" } },
        { "is not", "boats", { "field", "quay" } },
        { "contains", "wall", { "quay" } },
        { "does not contain", "oat", { "field", "quay" } },
        { "begins with", "bo", { "harbour" } },
        { "ends with", "ALL", { "quay" } },
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(std::string(one.qualifier) + ' ' + one.value);
        const Outcomes outcomes = outcomesOf(*definition, "photos",
            { Dictionary { { "property", "keywords" }, { "qualifier", one.qualifier }, { "type", "string" },
                { "value", one.value } } },
            all);
        EXPECT_EQ(outcomes.found, photos(one.names));
        EXPECT_EQ(outcomes.kept, photos(one.names));
    }
}

} // namespace
} // namespace kestrune

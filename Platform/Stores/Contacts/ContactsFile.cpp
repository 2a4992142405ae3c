#include "Platform/Stores/Contacts/ContactsFile.h"

#include "Platform/Objects/Format.h"
#include "Platform/Stores/Contacts/VCard.h"
#include "Platform/System/Clock.h"

#include <QDir>
#include <QRegularExpression>

namespace kestrune {
namespace {

using namespace ContactProperty;

QString labelOf(const VCardLine& line)
{
    static const QStringList unspecific { "pref", "internet", "voice", "quoted-printable" };
    for (const char* label : { ContactLabel::Home, ContactLabel::Work }) {
        // A fax or a mobile number at home is not the home number.
        if (line.types.contains(label) && !line.types.contains("fax") && !line.types.contains("cell"))
            return label;
    }
    for (const QString& type : line.types) {
        if (!unspecific.contains(type) && type != ContactLabel::Home && type != ContactLabel::Work)
            return type;
    }
    return {};
}

void add(ContactRecord& record, const char* property, const Value& value, const QString& label = {})
{
    if (!value.isNil() && !value.isEmpty())
        record.properties[property].append({ label, value });
}

/// "1970-05-12", "19700512" or, without a year, "--0512". A time after it is ignored.
Value dayIn(const QString& text)
{
    static const QRegularExpression form(R"(^(?:(\d{4})-?|--)(\d\d)-?(\d\d))");
    const auto match = form.match(text);
    const int year = match.captured(1).isEmpty() ? ContactRecord::unknownYear : match.captured(1).toInt();
    const QDate day(year, match.captured(2).toInt(), match.captured(3).toInt());
    return day.isValid() ? Value(QDateTime(day, QTime(12, 0), Clock::current()->timeZone())) : Value();
}

/// ISO 8601, with or without its separators.
Value momentIn(const QString& text)
{
    static const QRegularExpression compact(R"(^(\d{4})(\d\d)(\d\d)T(\d\d)(\d\d)(\d\d))");
    const QDateTime date = QDateTime::fromString(QString(text).replace(compact, R"(\1-\2-\3T\4:\5:\6)"), Qt::ISODate);
    return date.isValid() ? Value(date) : dayIn(text);
}

QString withoutPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive) ? text.mid(prefix.size()) : text;
}

QString identifierIn(const VCardLine& line)
{
    return withoutPrefix(line.text(), "urn:uuid:");
}

using LineReader = std::function<void(ContactRecord&, const VCardLine&)>;

LineReader text(const char* property)
{
    return [=](ContactRecord& record, const VCardLine& line) { add(record, property, line.text(), labelOf(line)); };
}

LineReader parts(const QList<const char*>& properties)
{
    return [=](ContactRecord& record, const VCardLine& line) {
        const QStringList parts = line.parts(';');
        for (qsizetype index = 0; index < properties.size(); ++index)
            add(record, properties[index], parts.value(index));
    };
}

LineReader date(const char* property, Value (*parse)(const QString&), const QString& label = {})
{
    return [=](ContactRecord& record, const VCardLine& line) { add(record, property, parse(line.text()), label); };
}

void readPhone(ContactRecord& record, const VCardLine& line)
{
    add(record, Phone, withoutPrefix(line.text(), "tel:"), labelOf(line));
}

void readUrl(ContactRecord& record, const VCardLine& line)
{
    const QString label = labelOf(line);
    const bool isHomePage = label.isEmpty() || label == ContactLabel::Home;
    add(record, Urls, line.text(), isHomePage ? ContactLabel::HomePage : label);
    if (isHomePage && !record.properties.contains(HomePage))
        add(record, HomePage, line.text());
}

void readAddress(ContactRecord& record, const VCardLine& line)
{
    // A post office box and an extended address come before the street.
    QStringList parts = line.parts(';');
    parts.resize(7);
    QStringList street = parts.first(3);
    street.removeAll(QString());

    Dictionary address { { ContactKey::Street, street.join('\n') }, { ContactKey::City, parts[3] },
        { ContactKey::State, parts[4] }, { ContactKey::Zip, parts[5] }, { ContactKey::Country, parts[6] } };
    for (const auto& [key, value] : address) {
        if (value.isEmpty())
            address.remove(key);
    }
    add(record, Address, address, labelOf(line));
}

/// "xmpp:ann@example.org"; the older X-JABBER has only the name.
void readInstantMessage(ContactRecord& record, const VCardLine& line)
{
    const QString address = line.text().contains(':') ? line.text() : "xmpp:" + line.text();
    const Dictionary account { { ContactKey::Service, address.section(':', 0, 0) },
        { ContactKey::Username, address.section(':', 1) } };
    add(record, InstantMessage, account, labelOf(line));
}

const QHash<QString, LineReader>& lineReaders()
{
    static const QHash<QString, LineReader> readers {
        { "UID", [](ContactRecord& record, const VCardLine& line) { record.identifier = identifierIn(line); } },
        { "FN", text(DisplayName) },
        { "N", parts({ LastName, FirstName, MiddleName, NamePrefix, NameSuffix }) },
        { "X-PHONETIC-FIRST-NAME", text(FirstNamePhonetic) },
        { "X-PHONETIC-MIDDLE-NAME", text(MiddleNamePhonetic) },
        { "X-PHONETIC-LAST-NAME", text(LastNamePhonetic) },
        { "NICKNAME", text(Nickname) },
        { "ORG", parts({ Organization, Department }) },
        { "TITLE", text(JobTitle) },
        { "NOTE", text(Note) },
        { "EMAIL", text(Email) },
        { "TEL", readPhone },
        { "URL", readUrl },
        { "ADR", readAddress },
        { "IMPP", readInstantMessage },
        { "X-JABBER", readInstantMessage },
        { "BDAY", date(Birthday, dayIn) },
        { "ANNIVERSARY", date(OtherDates, dayIn, ContactLabel::Anniversary) },
        { "X-ANNIVERSARY", date(OtherDates, dayIn, ContactLabel::Anniversary) },
        { "CREATED", date(CreationDate, momentIn) },
        { "REV", date(ModificationDate, momentIn) },
    };
    return readers;
}

/// What the card leaves unsaid of its identity and its age is taken from its file.
ContactRecord readRecord(const VCard& card, const QFileInfo& file, qsizetype position)
{
    ContactRecord record;
    for (const VCardLine& line : card) {
        if (const LineReader read = lineReaders().value(line.name))
            read(record, line);
    }

    if (record.identifier.isEmpty())
        record.identifier = formatString("%@/%@/%d", file.dir().dirName(), file.fileName(), position);
    if (!record.properties.contains(ModificationDate))
        add(record, ModificationDate, file.lastModified());
    if (!record.properties.contains(CreationDate)) {
        const QDateTime modified = record.value(ModificationDate).toDate();
        add(record, CreationDate, file.birthTime().isValid() ? std::min(file.birthTime(), modified) : modified);
    }
    return record;
}

/// The lines of that name, also where an older version has them as an extension ("X-…-KIND").
VCard linesNamed(VCard card, const QString& name)
{
    card.removeIf([&](const VCardLine& line) {
        return line.name != name && !(line.name.startsWith("X-") && line.name.endsWith('-' + name));
    });
    return card;
}

bool isGroup(const VCard& card)
{
    return linesNamed(card, "KIND").value(0).text().compare("group", Qt::CaseInsensitive) == 0;
}

ContactGroup readGroup(const VCard& card, const ContactRecord& record)
{
    ContactGroup group { record };
    add(group, GroupName, Person { record }.compositeName());
    for (const VCardLine& member : linesNamed(card, "MEMBER"))
        group.memberIdentifiers.append(identifierIn(member));
    return group;
}

} // namespace

std::unique_ptr<ContactsFile> ContactsFile::parse(const QString& path, const QByteArray& text)
{
    const auto cards = parseVCards(text);
    if (!cards)
        return nullptr;

    auto file = std::make_unique<ContactsFile>();
    file->path = path;
    const QFileInfo info(path);
    for (const VCard& card : *cards) {
        const ContactRecord record = readRecord(card, info, file->people.size() + file->groups.size());
        if (isGroup(card)) {
            file->groups.append(readGroup(card, record));
            continue;
        }
        file->people.append({ record });
        for (const VCardLine& line : linesNamed(card, "CATEGORIES")) {
            for (const QString& category : line.parts(','))
                file->categories[category].append(record.identifier);
        }
    }
    file->categories.remove(QString());
    return file;
}

QStringList ContactsFile::identifiers() const
{
    QStringList identifiers;
    for (const Person& person : people)
        identifiers.append(person.identifier);
    for (const ContactGroup& group : groups)
        identifiers.append(group.identifier);
    return identifiers;
}

} // namespace kestrune

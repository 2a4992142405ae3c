/*
 * Makes script values, looks into them and changes them. The factories bring input into one agreed
 * form where needed, such as an absolute path or milliseconds, and hand it to `make` with a type
 * code. Readers ask `payload` for the C++ type they need and take a null pointer to mean that the
 * descriptor holds something else. Several type codes share one payload type, so code that cares
 * about the difference tests `type()` first. A descriptor without content is the null descriptor.
 */
#include "Platform/Scripting/Descriptor.h"

#include "Platform/Scripting/DescriptorContent.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"

#include <QDir>
#include <QFileInfo>

#include <ostream>

namespace kestrune {

namespace {

QString absolutePath(const QString& path)
{
    // The tilde goes first: "~/notes" does not begin with a slash and would otherwise look like a
    // relative path.
    return FileNames::absolutePath(Files::expandTilde(path));
}

void setField(QList<Descriptor::Field>& fields, Descriptor::Field field)
{
    // Keyword and name must both match, so a field set by keyword and one set by name stay apart.
    // Replacing in place keeps the order of first setting, on which equality and the bytes depend.
    // Case counts here: "Size" and "size" are two fields.
    const auto existing = std::ranges::find_if(
        fields, [&](const auto& other) { return other.keyword == field.keyword && other.name == field.name; });
    if (existing == fields.end())
        fields.append(std::move(field));
    else
        *existing = std::move(field);
}

} // namespace

// Defined here because QSharedDataPointer needs the complete `Content` to copy or delete it, and
// the header just declares that type.
Descriptor::Descriptor() = default;
Descriptor::Descriptor(const Descriptor&) = default;
Descriptor::Descriptor(Descriptor&&) noexcept = default;
Descriptor& Descriptor::operator=(const Descriptor&) = default;
Descriptor& Descriptor::operator=(Descriptor&&) noexcept = default;
Descriptor::~Descriptor() = default;

Descriptor Descriptor::boolean(bool flag)
{
    return make(DescriptorType::Boolean, flag);
}

Descriptor Descriptor::integer(qint64 number)
{
    return make(DescriptorType::Integer, number);
}

Descriptor Descriptor::real(double number)
{
    // The two zeros are equal, so they must have the same bytes.
    return make(DescriptorType::Real, number == 0 ? 0.0 : number);
}

Descriptor Descriptor::text(QString text)
{
    return make(DescriptorType::Text, std::move(text));
}

Descriptor Descriptor::plainText(QString text)
{
    return make(DescriptorType::PlainText, std::move(text));
}

Descriptor Descriptor::date(const QDateTime& date)
{
    // The moment is kept but not the time zone, so 12:00 UTC and 13:00 at UTC+1 on the same day
    // give equal descriptors.
    return date.isValid() ? make(DescriptorType::Date, date.toMSecsSinceEpoch()) : missingValue();
}

Descriptor Descriptor::list(QList<Descriptor> items)
{
    return make(DescriptorType::List, std::move(items));
}

Descriptor Descriptor::record()
{
    return make(DescriptorType::Record, QList<Field>());
}

std::optional<Descriptor> Descriptor::alias(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString absolute = absolutePath(path);
    return FileNames::status(absolute, true) ? std::optional(make(DescriptorType::Alias, absolute)) : std::nullopt;
}

Descriptor Descriptor::file(const QString& path)
{
    return make(DescriptorType::File, path.isEmpty() ? path : absolutePath(path));
}

Descriptor Descriptor::typeCode(FourCharCode code, QString term)
{
    return make(DescriptorType::Type, CodeWithTerm { code, std::move(term) });
}

Descriptor Descriptor::enumerator(FourCharCode code, QString term)
{
    return make(DescriptorType::Enumerator, CodeWithTerm { code, std::move(term) });
}

Descriptor Descriptor::missingValue()
{
    return typeCode(ClassCode::MissingValue);
}

Descriptor Descriptor::application(QString name)
{
    return make(DescriptorType::Application, std::move(name));
}

Descriptor Descriptor::specifier(FourCharCode want, FourCharCode form, Descriptor key, Descriptor container)
{
    // The order of the fields counts, since equality and the bytes go through them in sequence.
    // Objects nest through `From`: for word 1 of paragraph 2, the word's specifier holds the
    // paragraph's.
    return make(DescriptorType::Specifier,
        QList<Field> {
            { Keyword::Want, {}, typeCode(want) },
            { Keyword::Form, {}, enumerator(form) },
            { Keyword::KeyData, {}, std::move(key) },
            { Keyword::From, {}, std::move(container) },
        });
}

Descriptor Descriptor::event(FourCharCode eventClass, FourCharCode eventID)
{
    return make(DescriptorType::Event,
        QList<Field> {
            { Keyword::EventClass, {}, typeCode(eventClass) }, { Keyword::EventID, {}, typeCode(eventID) } });
}

Descriptor Descriptor::runEvent(Descriptor directParameter)
{
    Descriptor run = event(EventCode::CoreClass, EventCode::OpenApplication);
    run.setDescriptor(Keyword::DirectParameter, std::move(directParameter));
    return run;
}

FourCharCode Descriptor::type() const
{
    return m_content ? m_content->type : DescriptorType::Null;
}

bool Descriptor::isMissingValue() const
{
    return type() == DescriptorType::Type && codeValue() == ClassCode::MissingValue;
}

bool Descriptor::isEmpty() const
{
    if (isString())
        return payload<QString>()->isEmpty();
    return isNull() || ((isList() || isRecord()) && numberOfItems() == 0);
}

int Descriptor::depth() const
{
    return m_content ? m_content->depth : 0;
}

FourCharCode Descriptor::codeValue() const
{
    const auto* content = payload<CodeWithTerm>();
    return content ? content->code : FourCharCode();
}

QString Descriptor::filePath() const
{
    // The type is tested first because texts and application names have the same payload type but
    // are not paths.
    return isAlias() || type() == DescriptorType::File ? *payload<QString>() : QString();
}

qsizetype Descriptor::numberOfItems() const
{
    if (const auto* list = payload<QList<Descriptor>>())
        return list->size();
    // Specifiers and events also hold fields but count as 0, which keeps access by index to lists
    // and records.
    return isRecord() ? payload<QList<Field>>()->size() : 0;
}

std::optional<Descriptor> Descriptor::descriptorAtIndex(qsizetype index) const
{
    // This also turns away whatever is neither a list nor a record, as it counts 0 items. What
    // passes and is no list must therefore be a record. With three items, index 3 reads position
    // 2, while 0 and 4 give nothing.
    if (index < 1 || index > numberOfItems())
        return std::nullopt;
    return isList() ? payload<QList<Descriptor>>()->at(index - 1) : payload<QList<Field>>()->at(index - 1).value;
}

QList<Descriptor> Descriptor::items() const
{
    if (const auto* list = payload<QList<Descriptor>>())
        return *list;
    QList<Descriptor> values;
    if (isRecord()) {
        for (const Field& field : *payload<QList<Field>>())
            values.append(field.value);
    }
    return values;
}

QList<Descriptor> Descriptor::toList() const
{
    // A record stays whole here, as the one item; `coercedTo` splits it into its values instead.
    return isList() ? items() : QList<Descriptor> { *this };
}

void Descriptor::append(Descriptor item)
{
    // `payloadToHold` has to see the item before the move, which leaves the item without content.
    if (auto* list = payloadToHold<QList<Descriptor>>(item))
        list->append(std::move(item));
}

void Descriptor::prepend(Descriptor item)
{
    if (auto* list = payloadToHold<QList<Descriptor>>(item))
        list->prepend(std::move(item));
}

void Descriptor::replace(qsizetype index, Descriptor item)
{
    if (!requireParameter(index >= 1 && index <= numberOfItems(), "index"))
        return;
    if (auto* list = payloadToHold<QList<Descriptor>>(item))
        (*list)[index - 1] = std::move(item);
}

QList<Descriptor::Field> Descriptor::fields() const
{
    const auto* fields = payload<QList<Field>>();
    return fields ? *fields : QList<Field>();
}

std::optional<Descriptor> Descriptor::descriptorForKeyword(FourCharCode keyword) const
{
    if (const auto* fields = payload<QList<Field>>()) {
        for (const Field& field : *fields) {
            if (field.keyword == keyword)
                return field.value;
        }
    }
    return std::nullopt;
}

std::optional<Descriptor> Descriptor::descriptorForName(const QString& name) const
{
    const QList<Field> all = fields();
    // Every field is tried for the exact name before case is ignored. With "Name" set before
    // "name", asking for "name" gives the second and "NAME" the first.
    for (const Qt::CaseSensitivity sensitivity : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (const Field& field : all) {
            if (!field.keyword && field.name.compare(name, sensitivity) == 0)
                return field.value;
        }
    }
    return std::nullopt;
}

void Descriptor::setDescriptor(FourCharCode keyword, Descriptor value)
{
    if (auto* fields = payloadToHold<QList<Field>>(value))
        setField(*fields, { keyword, {}, std::move(value) });
}

void Descriptor::setDescriptorForName(const QString& name, Descriptor value)
{
    if (auto* fields = payloadToHold<QList<Field>>(value))
        setField(*fields, { {}, name, std::move(value) });
}

bool Descriptor::operator==(const Descriptor& other) const
{
    // Copies that share content are settled here without walking the tree, and so are two null
    // descriptors, which have no content to follow below.
    if (m_content.constData() == other.m_content.constData())
        return true;
    // The type must agree as well as the payload: an integer and a date can hold the same number,
    // a text and a file the same string.
    return type() == other.type() && m_content->payload == other.m_content->payload;
}

std::ostream& operator<<(std::ostream& stream, const Descriptor& descriptor)
{
    return stream << descriptor.sourceForm().toStdString();
}

} // namespace kestrune

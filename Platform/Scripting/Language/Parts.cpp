/*
 * Reads and changes the properties of plain values and cuts texts into the pieces that a script
 * can index. propertyOfValue tries a record's own fields first, then what any value can answer,
 * then what belongs to dates or lists. setPropertyOfValue changes the caller's descriptor in
 * place. TextSplitter keeps one text and its pieces for each kind of part, and placeOfIndex turns
 * a script's index into a place in such a list.
 */
#include "Platform/Scripting/Language/Parts.h"

#include "Platform/Scripting/Language/Operations.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kestrune::script {

namespace {

// Whatever counts as a string is reported under the one Text code, so its class reads the same
// whatever type the descriptor has.
Descriptor classOf(const Descriptor& value)
{
    const FourCharCode code = value.isString() ? DescriptorType::Text : value.type();
    return Descriptor::typeCode(code, builtInClassName(code));
}

qint64 secondsSinceMidnight(const QDateTime& date)
{
    return date.time().msecsSinceStartOfDay() / 1000;
}

std::optional<Descriptor> propertyOfDate(const QDateTime& date, const QString& key)
{
    if (key == u"time")
        return Descriptor::integer(secondsSinceMidnight(date));
    if (key == u"year")
        return Descriptor::integer(date.date().year());
    if (key == u"month")
        return Descriptor::integer(date.date().month());
    if (key == u"day")
        return Descriptor::integer(date.date().day());
    if (key == u"weekday")
        return Descriptor::text(QLocale::c().dayName(date.date().dayOfWeek()));
    return std::nullopt;
}

std::optional<Descriptor> dateWithProperty(const QDateTime& date, const QString& key, qint64 number)
{
    const QDate day = date.date();
    // Anything beyond these is out of range anyway.
    const int bounded = static_cast<int>(std::clamp<qint64>(number, -100'000'000, 100'000'000));
    // The time gets the number as given. The other parts become a difference that is added to the
    // day, and for that they need the bounded int.
    if (key == u"time")
        return dateOnTheClock(day, number);
    if (key == u"year")
        return dateOnTheClock(day.addYears(bounded - day.year()), secondsSinceMidnight(date));
    // Moving by a difference lets a number beyond the calendar carry over: month 13 set on a day
    // in May adds 8 months and lands in January of the next year. QDate shortens a day that the
    // new month lacks, so 31 January becomes the last day of February.
    if (key == u"month")
        return dateOnTheClock(day.addMonths(bounded - day.month()), secondsSinceMidnight(date));
    // Day 31 set on 10 April adds 21 days and gives 1 May.
    if (key == u"day")
        return dateOnTheClock(day.addDays(bounded - day.day()), secondsSinceMidnight(date));
    return std::nullopt;
}

std::optional<Descriptor> propertyOfList(QList<Descriptor> items, const QString& key)
{
    // An empty list has no rest: it fails this test, then the one for "reverse", and so ends as
    // nothing.
    if (key == u"rest" && !items.isEmpty())
        return Descriptor::list(items.sliced(1));
    if (key != u"reverse")
        return std::nullopt;
    std::ranges::reverse(items);
    return Descriptor::list(items);
}

QStringList between(QTextBoundaryFinder::BoundaryType boundaries, const QString& text)
{
    QStringList pieces;
    QTextBoundaryFinder finder(boundaries, text);
    for (qsizetype start = 0; finder.toNextBoundary() >= 0; start = finder.position()) {
        // Only a boundary that ends an item yields a piece, which drops blanks and punctuation
        // between words: "Hi, you" gives "Hi" and "you". The start moves on at every boundary, so
        // a dropped stretch never gets into the next piece.
        if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem))
            pieces.append(text.sliced(start, finder.position() - start));
    }
    return pieces;
}

QStringList piecesOf(const QString& text, Part part)
{
    // The pair must come first among the alternatives. Otherwise "\r\n" would count as two breaks
    // with an empty paragraph between them.
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    // Splitting an empty text would give one empty paragraph, so it is answered here with none.
    if (part == Part::Paragraph)
        return text.isEmpty() ? QStringList() : text.split(lineBreak);
    return between(part == Part::Word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text);
}

} // namespace

std::optional<Descriptor> propertyOfValue(const Descriptor& value, const Name& name)
{
    // Fields go first, so a record with a field called "class" or "contents" answers with that
    // field and not with the built-in property.
    if (auto field = value.isRecord() ? value.descriptorForName(name.text) : std::nullopt)
        return field;
    if (name.key == u"class")
        return classOf(value);
    if (name.key == u"contents")
        return value;
    if (name.key == u"posix path" && !value.isList()) {
        const auto file = value.coercedTo(DescriptorType::File);
        return file ? std::optional(Descriptor::text(file->filePath())) : std::nullopt;
    }
    if (value.type() == DescriptorType::Date)
        return propertyOfDate(value.dateValue(), name.key);
    return value.isList() ? propertyOfList(value.items(), name.key) : std::nullopt;
}

bool setPropertyOfValue(Descriptor& value, const Name& name, Descriptor newValue)
{
    if (value.type() == DescriptorType::Date) {
        const auto changed = dateWithProperty(value.dateValue(), name.key, toInteger(newValue));
        // For a key that dates don't have, the value is assigned to itself and stays as it was.
        value = changed.value_or(value);
        return changed.has_value();
    }
    if (!value.isRecord())
        return false;

    // The field keeps the spelling that it has, which matters to whoever reads the record as a dictionary.
    QString spelling;
    for (const Descriptor::Field& field : value.fields()) {
        // An exact spelling wins wherever it stands, else the first field that differs only in
        // case. With the fields "Name" and "name", setting "name" changes the second and setting
        // "NAME" the first.
        if (field.name == name.text || (spelling.isEmpty() && field.name.toLower() == name.key))
            spelling = field.name;
    }
    value.setDescriptorForName(spelling.isEmpty() ? name.text : spelling, std::move(newValue));
    return true;
}

bool isPropertyOfLists(const Name& name)
{
    static const QStringList keys { "class", "contents", "length", "rest", "reverse" };
    return keys.contains(name.key);
}

QList<Descriptor> TextSplitter::split(const Descriptor& text, Part part)
{
    // These are references into the map, so filling them updates what is remembered. With one text
    // for each part, a loop that alternates between two texts splits them anew each time.
    auto& [lastText, pieces] = m_last[part];
    if (lastText != text) {
        pieces.clear();
        for (const QString& piece : piecesOf(toText(text), part))
            pieces.append(Descriptor::text(piece));
    }
    lastText = text;
    return pieces;
}

std::optional<qsizetype> placeOfIndex(qint64 index, qsizetype count)
{
    // With 5 items, index 1 gives place 0 and -1 gives 4. Index 0 and -6 both give -1, and 6 gives
    // 5, so all three are refused below.
    const qint64 place = index < 0 ? count + index : index - 1;
    return place >= 0 && place < count ? std::optional<qsizetype>(place) : std::nullopt;
}

} // namespace kestrune::script

/*
 * Splits a date pattern into pieces, shows each piece as a sample date, and joins the pieces again
 * for the clipboard. A piece is a plain string whose first character tells its kind: a pattern
 * letter means a field, anything else literal text. The splitting and the quoting of typed text
 * both keep to this, and the choice of tokens and menus relies on it. Nothing is stored between
 * calls except the callback that reports an edit.
 */
#include "Engine/Variables/Views/KTVariablesEditorDateFormatDelegate.h"

#include "Platform/Objects/DateFormat.h"
#include "Platform/System/Clock.h"
#include "Platform/Widgets/Tokens/TokenField.h"

#include <QActionGroup>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimeZone>

namespace kestrune {

namespace {

constexpr QChar apostrophe = u'\'';

/// The letters that name the fields of a date. Any other character is literal.
bool isPatternLetter(QChar character)
{
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

// The first character is enough, because quoted letters come after their opening apostrophe in the
// same piece, so literal text never starts with a letter.
bool isField(const QString& piece)
{
    return !piece.isEmpty() && isPatternLetter(piece.front());
}

/// Repeats the letter each number of times.
QStringList widths(QChar letter, std::initializer_list<int> counts)
{
    QStringList found;
    for (const int count : counts)
        found.append(QString(count, letter));
    return found;
}

} // namespace

KTVariablesEditorDateFormatDelegate::KTVariablesEditorDateFormatDelegate(std::function<void()> patternWasEdited)
    : m_patternWasEdited(std::move(patternWasEdited))
{
}

// Walks through the pattern and closes a piece when the kind or the letter changes. "d 'de' MMM"
// gives "d", " 'de' " and "MMM", and "HHmm" gives "HH" and "mm". Apostrophes stay in the pieces,
// so joining them restores the pattern. After an apostrophe that is never closed, the rest is
// literal.
Array KTVariablesEditorDateFormatDelegate::representedObjectsForPattern(const QString& pattern)
{
    Array pieces;
    QString piece;
    bool isQuoted = false;
    const auto add = [&](QStringView text, bool isLetter) {
        // A letter continues only a run of the same letter, while literal text continues any
        // literal piece. An empty piece is never appended, so the first character simply starts
        // one.
        const bool continues = isLetter ? isField(piece) && piece.front() == text.front() : !isField(piece);
        if (!continues && !piece.isEmpty())
            pieces.append(std::exchange(piece, {}));
        piece += text;
    };

    for (qsizetype index = 0; index < pattern.size(); ++index) {
        const QChar character = pattern[index];
        // This test must come before the one for a single apostrophe, or a doubled one would
        // switch the quoting on and off. The increment skips its second half.
        if (character == apostrophe && index + 1 < pattern.size() && pattern[index + 1] == apostrophe) {
            // A doubled apostrophe is one literal apostrophe, inside quotes as well as outside. Kept whole, it stays
            // with its text, so that "o''clock" shows as it will be written.
            add(QStringView(pattern).mid(index++, 2), false);
        } else if (character == apostrophe) {
            isQuoted = !isQuoted;
            add(QStringView(pattern).mid(index, 1), false);
        } else {
            add(QStringView(pattern).mid(index, 1), !isQuoted && isPatternLetter(character));
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

QDateTime KTVariablesEditorDateFormatDelegate::sampleDate()
{
    // Day, month, minute and second have one digit, so "d" and "dd" look different as 5 and 05.
    // The hour is past noon, which tells "H" (19) from "h" (7).
    return { QDate(1999, 1, 5), QTime(19, 8, 9), Clock::current()->timeZone() };
}

QString KTVariablesEditorDateFormatDelegate::displayStringForPattern(const QString& piece)
{
    const QString shown = DateFormat::format(sampleDate(), piece);
    // A piece that formats to nothing shows its own pattern, so that its token is not blank.
    return shown.isEmpty() ? piece : shown;
}

QString KTVariablesEditorDateFormatDelegate::displayValueForPattern(const QString& piece)
{
    static const QStringList hours = { "h", "hh", "H", "HH", "K", "KK", "k", "kk" };
    if (!hours.contains(piece))
        return displayStringForPattern(piece);

    // The hours of one day, as the field counts them: from 0 to 23 or 11, or from 1 to 24 or 12.
    const QDate day = sampleDate().date();
    const QTimeZone zone = sampleDate().timeZone();
    const bool countsFromZero = piece.front() == u'H' || piece.front() == u'K';
    const QDateTime first(day, QTime(countsFromZero ? 0 : 1, 0), zone);
    // Fields that count from one show midnight as their highest number, so their last hour is 0:00
    // of the next day. "kk" thus runs from 01:00 to midnight and gives "01-24", while "KK" runs
    // from 0:00 to 23:00 and gives "00-11".
    const QDateTime last
        = countsFromZero ? QDateTime(day, QTime(23, 0), zone) : QDateTime(day.addDays(1), QTime(0, 0), zone);
    const QString start = DateFormat::format(first, piece);
    const QString end = DateFormat::format(last, piece);
    return start.isEmpty() || end.isEmpty() ? piece : start + u'-' + end;
}

QStringList KTVariablesEditorDateFormatDelegate::formatsForPattern(const QString& piece)
{
    if (!isField(piece))
        return {};
    const QChar letter = piece.front();
    // All hour letters share one list, so a token can change between the 12-hour and 24-hour forms
    // and not only its width. The zone letters below share theirs in the same way.
    if (QStringView(u"hHKk").contains(letter))
        return { "h", "hh", "H", "HH", "K", "KK", "k", "kk" };
    if (QStringView(u"zvZ").contains(letter))
        return { "z", "zzzz", "v", "vvvv", "Z" };
    switch (letter.unicode()) {
    case u'y':
        return { "yy", "yyyy" };
    case u'M':
        return widths(letter, { 1, 2, 3, 4 });
    case u'E':
        return widths(letter, { 3, 4 });
    case u'd':
    case u'm':
    case u's':
        return widths(letter, { 1, 2 });
    case u'a':
        return { "a" };
    case u'S':
        return widths(letter, { 1, 2, 3, 4, 5 });
    default:
        return {};
    }
}

bool KTVariablesEditorDateFormatDelegate::isToken(const TokenField& field, const Value& object)
{
    return field.isReadOnly() || isField(object.toString());
}

QString KTVariablesEditorDateFormatDelegate::displayString(const TokenField&, const Value& object)
{
    return object.isString() ? displayStringForPattern(object.toString()) : object.description();
}

bool KTVariablesEditorDateFormatDelegate::hasMenu(const TokenField& field, const Value& object)
{
    const QString piece = object.toString();
    return !field.isReadOnly() && isField(piece) && piece.front() != u'a' && !formatsForPattern(piece).isEmpty();
}

// Typed text must not turn into fields when the pattern is read again. "o'clock" has its
// apostrophe doubled and is then quoted, giving 'o''clock', which splits into one literal piece.
// Text such as " / " has neither letters nor apostrophes and stays as it is.
Value KTVariablesEditorDateFormatDelegate::representedObjectForEditingString(const TokenField&, const QString& text)
{
    if (!std::ranges::any_of(text, [](QChar each) { return each == apostrophe || isPatternLetter(each); }))
        return text;
    QString piece = text;
    piece.replace(apostrophe, "''");
    // Text of apostrophes alone needs no quotes around its doubled ones.
    if (text.count(apostrophe) < text.size())
        piece = apostrophe + piece + apostrophe;
    return piece;
}

// A literal piece is offered without its quotes, so 'de' is edited as "de", and
// representedObjectForEditingString puts quotes around it again.
std::optional<QString> KTVariablesEditorDateFormatDelegate::editingString(TokenField& field, const Value& object)
{
    return displayString(field, object);
}

void KTVariablesEditorDateFormatDelegate::fillMenu(TokenField& field, QMenu& menu, const Value& object, int position)
{
    // An action group is exclusive by default, so at most one width is marked.
    auto* widths = new QActionGroup(&menu);
    for (const QString& width : formatsForPattern(object.toString())) {
        // The menu stays open while the field may change, so the choice checks that the token is still there.
        QAction* choice = menu.addAction(
            displayValueForPattern(width), [field = QPointer(&field), piece = object, width, position] {
                // Comparing the piece as well as the position keeps the choice from replacing a
                // different token that has moved there.
                if (field && field->tokenAt(position) == piece)
                    field->replaceToken(position, width);
            });
        // The width the token has now is marked, as a pop-up marks its chosen item.
        choice->setCheckable(true);
        choice->setChecked(width == object.toString());
        widths->addAction(choice);
    }
}

void KTVariablesEditorDateFormatDelegate::textDidChange(TokenField&)
{
    if (m_patternWasEdited)
        m_patternWasEdited();
}

bool KTVariablesEditorDateFormatDelegate::writeRepresentedObjects(
    const TokenField&, const Array& objects, QMimeData& pasteboard)
{
    pasteboard.setText(objects.join());
    return true;
}

// Unlike typed text, pasted text is not quoted, so its letters become fields: "at" gives the two
// pieces "a" and "t". Without text the result is an empty array, not an absent one.
std::optional<Array> KTVariablesEditorDateFormatDelegate::readFromPasteboard(TokenField&, const QMimeData& pasteboard)
{
    return pasteboard.hasText() ? representedObjectsForPattern(pasteboard.text()) : Array();
}

} // namespace kestrune

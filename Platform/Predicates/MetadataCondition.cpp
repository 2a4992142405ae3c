/*
 * Builds a tree of conditions and tests metadata items against it. `comparison` prepares its
 * constant once, as a number or a folded `TextPattern`, and keeps it in a `Test`; the other
 * factories make constants or join conditions. The constructor sorts children by cost, and
 * `evaluate` stops at the first child that decides, so costly attributes are read only when
 * cheaper ones leave the answer open. Texts of an item are folded with the pattern's own options
 * before they meet it.
 */
#include "Platform/Predicates/MetadataCondition.h"

#include "Platform/Predicates/TextComparison.h"

#include <algorithm>

namespace kestrune {
namespace {

using Operator = MetadataCondition::Operator;

/// A quoted text of a query, in the form in which texts are tested against it: the pieces of folded text between the
/// stars, each with the places of its "?".
class TextPattern {
public:
    // Each star closes a piece, so there is one piece more than there are stars. "a*b?c" gives "a"
    // and "b?c" with a "?" at place 1, while "a\*b" is the single piece "a*b". A backslash at the
    // very end stands for itself.
    TextPattern(const QString& written, TextOptions options) : m_options(options)
    {
        // Each run of plain characters is folded alone, so that folding cannot move a "?".
        QString run;
        Piece piece;
        const auto endRun = [&] { piece.text += foldText(std::exchange(run, {}), options); };
        for (qsizetype index = 0; index < written.size(); ++index) {
            const bool isEscape = written[index] == u'\\' && index + 1 < written.size();
            const QChar character = written[index + isEscape];
            index += isEscape;
            m_literal += character;
            if (isEscape || (character != u'*' && character != u'?')) {
                run += character;
            } else if (character == u'?') {
                endRun();
                // The place is counted in the folded text, whose length may differ from that of
                // the written text.
                piece.anyCharacters.append(piece.text.size());
                piece.text += u'?';
            } else {
                endRun();
                m_pieces.append(std::exchange(piece, {}));
            }
        }
        endRun();
        m_pieces.append(piece);
        m_literal = foldText(m_literal, options);
    }

    /// The text without its escapes, its wildcards taken as they stand, for an order of texts.
    const QString& literal() const { return m_literal; }
    TextOptions options() const { return m_options; }

    /// Whether the text ends in a "*", so that what matches may go on.
    bool isPrefix() const { return m_pieces.size() > 1 && m_pieces.last().text.isEmpty(); }

    /// The text must already be folded.
    bool matches(QStringView text) const
    {
        // Without a star the whole text must match. The lengths are compared first because `isAt`
        // needs room for the entire piece.
        if (m_pieces.size() == 1)
            return text.size() == m_pieces[0].text.size() && m_pieces[0].isAt(text, 0);

        const Piece& first = m_pieces.first();
        const Piece& last = m_pieces.last();
        // The first and last pieces must not overlap: "ab*ba" does not match "aba", which has 3
        // characters where 4 are needed.
        if (text.size() < first.text.size() + last.text.size() || !first.isAt(text, 0)
            || !last.isAt(text, text.size() - last.text.size()))
            return false;
        // The leftmost place of each middle piece leaves the most room for the rest.
        qsizetype place = first.text.size();
        const qsizetype end = text.size() - last.text.size();
        for (qsizetype index = 1; index + 1 < m_pieces.size(); ++index) {
            // The search ends where the last piece begins. For "a*b*c" in "abxc", "b" is sought in
            // "abx" from place 1. Two stars in a row leave an empty piece, which is found at once
            // and moves nothing.
            const qsizetype found = m_pieces[index].find(text.first(end), place);
            if (found < 0)
                return false;
            place = found + m_pieces[index].text.size();
        }
        return true;
    }

private:
    struct Piece {
        QString text;
        /// The places of the "?" in it.
        QList<qsizetype> anyCharacters;

        // The caller must make sure that the piece fits at this place, since the loop below reads
        // without a check of the length.
        bool isAt(QStringView within, qsizetype place) const
        {
            if (anyCharacters.isEmpty())
                return within.sliced(place).startsWith(text);
            for (qsizetype index = 0; index < text.size(); ++index) {
                if (within[place + index] != text[index] && !anyCharacters.contains(index))
                    return false;
            }
            return true;
        }

        qsizetype find(QStringView within, qsizetype from) const
        {
            if (anyCharacters.isEmpty())
                return within.indexOf(text, from);
            for (qsizetype place = from; place + text.size() <= within.size(); ++place) {
                if (isAt(within, place))
                    return place;
            }
            return -1;
        }
    };

    QList<Piece> m_pieces;
    QString m_literal;
    TextOptions m_options;
};

/// Runs of letters and digits, each alone, or each with all that follows it.
template <class Function> bool anyWord(QStringView text, bool withTheRest, const Function& test)
{
    // -1 means that no word is open. The loop runs one step past the end to close a word that ends
    // the text. For "annual report 2023" the test gets "annual", "report" and "2023", or with the
    // rest "annual report 2023", "report 2023" and "2023".
    qsizetype start = -1;
    for (qsizetype index = 0; index <= text.size(); ++index) {
        const bool isInWord = index < text.size() && text[index].isLetterOrNumber();
        if (isInWord && start < 0)
            start = index;
        if (!isInWord && start >= 0) {
            if (test(withTheRest ? text.sliced(start) : text.sliced(start, index - start)))
                return true;
            start = -1;
        }
    }
    return false;
}

template <class T> bool isOrdered(Operator type, const T& value, const T& bound)
{
    switch (type) {
    case Operator::Less:
        return value < bound;
    case Operator::LessOrEqual:
        return value <= bound;
    case Operator::Greater:
        return value > bound;
    case Operator::GreaterOrEqual:
        return value >= bound;
    // Serves Equal; `comparison` has already turned NotEqual into a negated Equal.
    default:
        return value == bound;
    }
}

} // namespace

// What a comparison tests, with either `number` or `pattern` set. An empty `attribute` means that
// the name is not known, and such a test fails unless it is for every text.
struct MetadataCondition::Test {
    std::optional<MetadataItem::Attribute> attribute;
    bool isEveryText = false;
    Operator type = Operator::Equal;
    std::optional<double> number;
    std::optional<TextPattern> pattern;
    bool matchesWords = false;

    bool holdsFor(const Value& value) const
    {
        // One matching element is enough, for an ordering too, and an empty array never matches.
        if (value.isArray()) {
            const QList<Value> elements = value.toList();
            return std::ranges::any_of(elements, [&](const Value& element) { return holdsFor(element); });
        }
        // There is no conversion between kinds: a text such as "5" does not equal the number 5.
        if (number)
            return value.isNumber() && isOrdered(type, value.toReal(), *number);
        return pattern && value.isString() && holdsForText(*pattern, value.toString());
    }

    bool holdsForText(const TextPattern& textPattern, const QString& text) const
    {
        const QString folded = foldText(text, textPattern.options());
        // The sign of the comparison with the literal is set against 0, so wildcards and words
        // play no part in an ordering.
        if (type != Operator::Equal)
            return isOrdered(type, folded.compare(textPattern.literal()), 0);
        // With `matchesWords`, "report*" finds "annual report 2023": the whole text fails, but the
        // rest from the second word, "report 2023", matches.
        const auto matches = [&](QStringView part) { return textPattern.matches(part); };
        // A beginning of several words, such as "annual report*", begins at a word of the text, not in one word.
        return matches(folded) || (matchesWords && anyWord(folded, textPattern.isPrefix(), matches));
    }

    bool holdsFor(MetadataItem& item) const
    {
        if (isEveryText) {
            const QStringList texts = item.texts();
            // Each text becomes a string value, so a comparison with a number fails for all of
            // them.
            return std::ranges::any_of(texts, [&](const QString& text) { return holdsFor(text); });
        }
        return attribute && holdsFor(item.value(*attribute));
    }
};

MetadataCondition::MetadataCondition(Kind kind, std::vector<MetadataCondition> children)
    : m_kind(kind)
    , m_children(std::move(children))
{
    // The order of the children does not change the result of "and" or "or", only how soon it is
    // known. Children are complete when they arrive, so their costs are final; those of equal cost
    // keep the order in which they were given.
    std::ranges::stable_sort(m_children, {}, &MetadataCondition::cost);
    for (const MetadataCondition& child : m_children)
        m_cost = std::max(m_cost, child.cost());
}

MetadataCondition MetadataCondition::constant(bool value)
{
    MetadataCondition condition(Kind::Constant, {});
    condition.m_constant = value;
    return condition;
}

// Without children this holds for every item, whereas `anyOf` without children holds for none.
MetadataCondition MetadataCondition::allOf(std::vector<MetadataCondition> children)
{
    return { Kind::And, std::move(children) };
}

MetadataCondition MetadataCondition::anyOf(std::vector<MetadataCondition> children)
{
    return { Kind::Or, std::move(children) };
}

MetadataCondition MetadataCondition::negation(MetadataCondition child)
{
    // `evaluate` reads the first child of a negation without a check, so there must be exactly
    // one.
    return { Kind::Not, { std::move(child) } };
}

MetadataCondition MetadataCondition::comparison(const Comparison& comparison)
{
    auto test = std::make_shared<Test>();
    test->isEveryText = comparison.attributeName == u"*";
    const auto attribute = MetadataItem::attributeNamed(comparison.attributeName);
    test->attribute = attribute;
    // "Is not" is the contrary of "is", also for an attribute with several values or none.
    test->type = comparison.type == Operator::NotEqual ? Operator::Equal : comparison.type;
    test->matchesWords = comparison.matchesWords;
    if (comparison.value.isString())
        test->pattern.emplace(
            comparison.value.toString(), TextOptions { comparison.ignoresCase, comparison.ignoresDiacritics });
    else
        test->number = comparison.value.toReal();

    MetadataCondition condition(Kind::Comparison, {});
    // An unknown attribute costs nothing because no value is fetched for it. The cost has to be
    // worked out before `test` is moved from below.
    condition.m_cost = test->isEveryText ? MetadataItem::costOfTexts()
        : attribute                      ? MetadataItem::costOf(*attribute)
                                         : 0;
    condition.m_test = std::move(test);
    // The negation surrounds the whole test, so "is not x" fails if any one of several values is x
    // and holds if there is no value.
    return comparison.type == Operator::NotEqual ? negation(std::move(condition)) : condition;
}

bool MetadataCondition::evaluate(MetadataItem& item) const
{
    const auto holds = [&](const MetadataCondition& child) { return child.evaluate(item); };
    switch (m_kind) {
    case Kind::Constant:
        return m_constant;
    case Kind::Comparison:
        return m_test->holdsFor(item);
    case Kind::And:
        // Stops at the first child that fails, as the case below stops at the first that holds.
        return std::ranges::all_of(m_children, holds);
    case Kind::Or:
        return std::ranges::any_of(m_children, holds);
    case Kind::Not:
        return !holds(m_children.front());
    }
    return false;
}

} // namespace kestrune

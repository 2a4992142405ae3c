/*
 * Turns query text into a tree of conditions by recursive descent. The public entry makes one
 * parser for one text, and its methods call each other in the order of the grammar below, from the
 * loosest joiner down to a single comparison, while one shared place moves forward through the
 * text. Each method returns the condition it read or nothing. Nothing means that the reading has
 * failed for good: callers pass it straight up without trying another reading, and the recorded
 * problem becomes part of the reported error.
 */
#include "Platform/Predicates/MetadataCondition.h"

#include "Platform/Objects/Format.h"

// Reads the text of a metadata query:
//
//     query      = either { "||" either }
//     either     = unary { "&&" unary }
//     unary      = "!" unary | "(" query ")" | "true" | "false" | comparison
//     comparison = ( attribute | "*" ) operator ( number | quoted [ "c" | "d" | "w" ]... )

namespace kestrune {
namespace {

using Operator = MetadataCondition::Operator;

/// A query is outside input, so its nesting is limited like that of any other.
constexpr int maximumDepth = 256;

// The first entry that fits is taken, so the two-character operators must stand before "<" and
// ">". With "<" first, "a <= 5" would lose only its "<", and "= 5" would then be read as the
// value.
constexpr std::pair<const char*, Operator> operators[]
    = { { "==", Operator::Equal }, { "!=", Operator::NotEqual }, { "<=", Operator::LessOrEqual },
          { ">=", Operator::GreaterOrEqual }, { "<", Operator::Less }, { ">", Operator::Greater } };

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) { }

    // A query must use up the whole text. In "a == 1 b == 2" the reading stops before "b", and the
    // error names character 8.
    std::optional<MetadataCondition> parseQuery()
    {
        auto condition = query();
        skipSpaces();
        if (condition && m_place < m_text.size())
            return failure("an operator");
        return condition;
    }

    const QString& problem() const { return m_problem; }

private:
    // "||" is joined outside "&&" and so binds more loosely: "a == 1 || b == 2 && c == 3" becomes
    // anyOf(a, allOf(b, c)).
    std::optional<MetadataCondition> query() { return joined("||", &Parser::either, &MetadataCondition::anyOf); }

    std::optional<MetadataCondition> either() { return joined("&&", &Parser::unary, &MetadataCondition::allOf); }

    // Reads one part, then another after each joiner. A joiner with nothing readable after it
    // fails the whole query, since the part that follows it returns nothing.
    std::optional<MetadataCondition> joined(const char* joiner, std::optional<MetadataCondition> (Parser::*part)(),
        MetadataCondition (*join)(std::vector<MetadataCondition>))
    {
        std::vector<MetadataCondition> parts;
        do {
            auto condition = (this->*part)();
            if (!condition)
                return std::nullopt;
            parts.push_back(std::move(*condition));
        } while (take(joiner));
        // A lone part is handed up as it is. Every comparison passes through here for both
        // joiners, and would otherwise be wrapped in two groups of one.
        if (parts.size() == 1)
            return std::move(parts.front());
        return join(std::move(parts));
    }

    std::optional<MetadataCondition> unary()
    {
        // Each "!" and each "(" costs a level, and so does the comparison inside them: 255
        // brackets around a comparison still fit, 256 do not. The limit bounds the recursion, and
        // with it the use of the stack.
        if (++m_depth > maximumDepth)
            return failure("less nesting");
        auto condition = [&]() -> std::optional<MetadataCondition> {
            if (take("!")) {
                // Only the next unary is negated, so "!a == 1 && b == 2" negates the first
                // comparison alone.
                auto negated = unary();
                return negated ? std::optional(MetadataCondition::negation(std::move(*negated))) : std::nullopt;
            }
            if (take("(")) {
                auto inner = query();
                if (inner && !take(")"))
                    return failure("\")\"");
                return inner;
            }
            // The constants are tried before a comparison, which would read "true" as an attribute
            // name and then ask for an operator.
            if (takeWord("true"))
                return MetadataCondition::constant(true);
            if (takeWord("false"))
                return MetadataCondition::constant(false);
            return comparison();
        }();
        // Given back on the way out, so that the depth counts nesting and not the number of
        // conditions side by side.
        --m_depth;
        return condition;
    }

    std::optional<MetadataCondition> comparison()
    {
        MetadataCondition::Comparison comparison;
        skipSpaces();
        if (take("*"))
            comparison.attributeName = "*";
        else
            comparison.attributeName = identifier();
        if (comparison.attributeName.isEmpty())
            return failure("an attribute");

        // The search also consumes: `take` moves the place only for the entry that fits, and the
        // search ends there.
        const auto* found = std::ranges::find_if(operators, [&](const auto& entry) { return take(entry.first); });
        if (found == std::end(operators))
            return failure("a comparison");
        comparison.type = found->second;

        skipSpaces();
        if (m_place < m_text.size() && (m_text[m_place] == u'\'' || m_text[m_place] == u'"')) {
            const auto quoted = this->quoted();
            if (!quoted)
                return failure("the end of the text");
            comparison.value = *quoted;
            // The flags must follow the closing quote directly, in any order, and may repeat. A
            // space ends them, so in "a == 'x' c" the "c" is left over and fails the query.
            for (; m_place < m_text.size() && QStringView(u"cdw").contains(m_text[m_place]); ++m_place) {
                bool& flag = m_text[m_place] == u'c' ? comparison.ignoresCase
                    : m_text[m_place] == u'd'        ? comparison.ignoresDiacritics
                                                     : comparison.matchesWords;
                flag = true;
            }
        } else if (const auto number = this->number()) {
            comparison.value = *number;
        } else {
            return failure("a number or a quoted text");
        }
        return MetadataCondition::comparison(comparison);
    }

    // Empty when no name starts here, which the caller reports. It skips no spaces itself, so the
    // caller has to do that first.
    QString identifier()
    {
        const qsizetype start = m_place;
        while (m_place < m_text.size()
            && (m_text[m_place].isLetterOrNumber() || m_text[m_place] == u'_' || m_text[m_place] == u'.'
                || m_text[m_place] == u':'))
            ++m_place;
        return m_text.sliced(start, m_place - start);
    }

    /// The text between the quotes as it stands, escapes included.
    std::optional<QString> quoted()
    {
        const QChar quote = m_text[m_place++];
        const qsizetype start = m_place;
        // A backslash takes the next character with it, so an escaped quote does not end the text:
        // 'it\'s' gives it\'s, with the backslash kept for the matching of wildcards later.
        for (; m_place < m_text.size(); ++m_place) {
            if (m_text[m_place] == u'\\')
                ++m_place;
            else if (m_text[m_place] == quote)
                return m_text.sliced(start, m_place++ - start);
        }
        return std::nullopt;
    }

    std::optional<double> number()
    {
        const qsizetype start = m_place;
        const auto isNumberCharacter = [&](qsizetype place) {
            const QChar character = m_text[place];
            // A sign counts only at the start or right after an exponent's "e". Thus "-1e-5" is
            // read whole, while "5-3" stops after the 5.
            const bool isSign = (character == u'-' || character == u'+')
                && (place == start || m_text[place - 1] == u'e' || m_text[place - 1] == u'E');
            return character.isDigit() || character == u'.' || character == u'e' || character == u'E' || isSign;
        };
        while (m_place < m_text.size() && isNumberCharacter(m_place))
            ++m_place;
        bool isNumber = false;
        // Collecting the characters is only a rough cut; the conversion decides, and refuses an
        // empty run or one like "1.2.3".
        const double value = m_text.sliced(start, m_place - start).toDouble(&isNumber);
        return isNumber ? std::optional(value) : std::nullopt;
    }

    // Spaces are skipped even when the token is not there, so a failure reported next points at
    // the unexpected character and not at the space before it.
    bool take(const char* token)
    {
        skipSpaces();
        const QString wanted = QString::fromLatin1(token);
        if (!QStringView(m_text).sliced(m_place).startsWith(wanted))
            return false;
        m_place += wanted.size();
        return true;
    }

    /// Not the start of a longer name.
    bool takeWord(const char* word)
    {
        skipSpaces();
        const qsizetype start = m_place;
        if (!take(word))
            return false;
        // "trueSize" starts with "true" but is a name. The place goes back, so that the comparison
        // can read it from its start.
        if (m_place < m_text.size() && (m_text[m_place].isLetterOrNumber() || m_text[m_place] == u'_'))
            m_place = start;
        return m_place != start;
    }

    void skipSpaces()
    {
        while (m_place < m_text.size() && m_text[m_place].isSpace())
            ++m_place;
    }

    std::nullopt_t failure(const char* expected)
    {
        // The place counts from 0, the message from 1: for "size 5" the place is 5, and a
        // comparison is expected at character 6.
        if (m_problem.isEmpty())
            m_problem = formatString("%s was expected at character %ld", expected, m_place + 1);
        return std::nullopt;
    }

    const QString m_text;
    // The index of the next character to be read.
    qsizetype m_place = 0;
    int m_depth = 0;
    QString m_problem;
};

} // namespace

std::optional<MetadataCondition> MetadataCondition::parse(const QString& text, Error* error)
{
    Parser parser(text);
    auto condition = parser.parseQuery();
    if (!condition) {
        reportError(error,
            Error(PlatformErrorDomain, UnreadableData, formatString("The query cannot be read: %@", text),
                parser.problem() + u'.'));
    }
    return condition;
}

} // namespace kestrune

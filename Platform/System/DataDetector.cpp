/*
 * Each kind of data has one large pattern and one function that refines what the pattern finds. A
 * search runs the pattern over the whole text, and the function turns each find into a match or
 * drops it. Links lose trailing punctuation and gain a URL, phone numbers are checked once more,
 * and dates and addresses pass as they are. The patterns judge by shape alone, so a date need not
 * exist in the calendar.
 */
#include "Platform/System/DataDetector.h"

#include <QRegularExpression>

// The patterns are written in the extended syntax, in which blanks and line breaks mean nothing. Every repetition in
// them is bounded or possessive, so a search takes linear time whatever the text.

namespace kestrune::DataDetector {
namespace {

// The DEFINE group matches nothing by itself; it holds the parts that (?&name) calls. The groups
// "email" and "absolute" tell linkFrom() which form was found. A bare domain needs one of the
// listed endings, and what follows it counts only if a non-blank comes after the mark: in
// "example.com: see" the colon stays out.
constexpr char linkPattern[] = R"re(
    (?i) (?<! [\w@.+%-] )
    (?:
        (?<email> (?: mailto: )? (?: [\w.%+-] | (?<=\w)' ){1,64}+ @ (?&host) )
      | (?<absolute> [a-z][a-z0-9+]{1,15} :// | (?: feed | feeds | tel ) : (?=\w) ) (?&rest)
      | (?: www\. (?&host) | (?: (?&label) \. ){1,8} (?: com | org | net | edu | gov | io | info | uk | de | fr ) \b )
        (?: (?= [/:?\#] \S ) (?&rest) )?
    )
    (?(DEFINE)
        (?<label> [\p{L}\d][\p{L}\d-]{0,62}+ )
        (?<host> (?&label) (?: \. (?&label) ){0,8} \. \p{L}{2,24} \b )
        (?<rest> [^\s<>"“”‘’]++ )
    ))re";

// Case is ignored except for names that are also common words or short forms: "May 5" is a date,
// "may 5" is not. The ordinal refuses a following colon and digit, so "May 5:30" yields only the
// time 5:30. In the forms with slashes both numbers run to 31, which admits day first and month
// first alike.
constexpr char datePattern[] = R"re(
    (?i) (?<! [\w/.-] | \d: )
    (?:
        (?: (?&time) \h (?: on \h )? )? (?&day) (?: (?: ,? \h (?: at \h )? | T ) (?&time) )?
      | (?&time)
    )
    (?! \w | [/:-] \d )
    (?(DEFINE)
        (?<month>
            (?: January | February | (?-i: March | May | August ) | April | June | July | September | October | November
              | December ) \b
          | (?-i: Jan | Feb | Mar | Apr | Jun | Jul | Aug | Sept? | Oct | Nov | Dec ) \b (?: \. (?= \h \d ) )? )
        (?<weekday> (?: Mon | Tues | Wednes | Thurs | Fri | Satur | Sun ) day \b )
        (?<shortWeekday> (?-i: Mon | Tues? | Wed | Thu(?:rs)? | Fri | Sat | Sun ) \.? )
        (?<number> 3[01] | [12]\d | 0?[1-9] )
        (?<ordinal> (?&number) (?: st | nd | rd | th )? \b (?! :\d ) )
        (?<year> [12]\d{3} \b )
        (?<day>
            (?: (?: (?&weekday) | (?&shortWeekday) ) ,? \h )?
            (?:
                (?&month) \h (?&ordinal) (?: ,? \h (?&year) )?
              | (?&ordinal) \h (?: of \h )? (?&month) (?: ,? \h (?&year) )?
              | [12]\d{3} - (?: 0[1-9] | 1[0-2] ) - (?&number) (?!\d)
              | (?&number) / (?&number) / (?: (?&year) | \d\d \b )
              | (?&number) [.-] (?&number) [.-] (?&year)
            )
          | (?&month) \h (?&year)
          | (?: (?: next | last | this ) \h )? (?&weekday)
          | (?: today | tonight | tomorrow | yesterday ) \b )
        (?<time>
            (?: 1[0-2] | 0?[1-9] ) (?: :[0-5]\d ){0,2} \h? (?: [ap]m \b | [ap]\.m\. )
          | (?: 2[0-3] | [01]?\d ) (?: :[0-5]\d ){1,2} (?: Z | [+-]\d\d:\d\d )?
          | noon \b | midnight \b )
    ))re";

// The look-arounds refuse digits cut out of something longer, such as the decimals of
// 3.1415926535, although ten bare digits would pass alone. The notes after # belong to the
// extended syntax and are not matched.
constexpr char phoneNumberPattern[] = R"re(
    (?<! [\w/$€£.+-] | \d [,:] )
    (?:
        \+ \d{1,3} (?: [\h.-]? (?: \( \d{1,4} \) | \d{1,4} ) ){2,6}          # with a country code
      | (?: 1 [\h.-] )? (?: \( \d{3} \) \h? | \d{3} [\h.-] ) \d{3} [\h.-] \d{4}
      | (?: \( 0\d{1,4} \) | 0\d{1,4} ) (?: [\h/-] \d{2,8} ){1,4}            # with a trunk prefix
      | [2-9]\d\d - \d{4}
      | \d{10,11}
    )
    (?: \h? (?: x | ext\.? ) \h? \d{1,5} )?
    (?! \w | [.,:/-] \d ))re";

constexpr char addressPattern[] = R"re(
    (?<! [\w/.-] | \d: )
    (?:
        \d{1,6} [A-Za-z]? \h (?: (?&compass) \h )? (?: (?: (?&name) | \d{1,3} (?: st | nd | rd | th ) ) \h ){1,4}
        (?&street) (?: \h (?&compass) )?
      | (?i: P\.? \h? O\.? \h Box ) \h \d{1,6} \b
    )
    (?: ,? \h (?: (?i: Apt | Apartment | Suite | Ste | Unit | Flat | Floor ) \.? \h | \# ) [\dA-Z]{1,5} \b )?
    (?:
        (?: , \s{1,2} | \n ) (?&name) (?: \h (?&name) ){0,2}? ,? \h (?&postalCode)
      | , \h (?! I \b ) (?&name) (?: \h (?&name) ){0,2} (?: , \h [A-Z]{2} \b )?
    )?
    (?(DEFINE)
        (?<name> (?: St | Mt | Dr | Jr ) \. | \p{Lu} [\p{L}'’-]{0,30}+ )
        (?<compass> (?: [NS][EW]? | [EW] ) \b (?: \. (?= , | \h \p{Lu} ) )? )
        (?<street>
            (?i: Street | Avenue | Road | Boulevard | Drive | Lane | Court | Place | Way | Square | Terrace | Parkway
              | Highway | Circle | Loop | Plaza | Crescent | Close | Gardens | Row | Trail | Alley ) \b
          | (?: St | Ave | Rd | Blvd | Dr | Ln | Ct | Pl | Sq | Pkwy | Hwy | Cir ) \b (?: \. (?= , | \h [\p{Ll}\#] ) )? )
        (?<postalCode>
            (?: (?: [A-Z]{2} | (?&name) ) \h )? (?: \d{5} (?: -\d{4} )? | [A-Z]\d[A-Z] \h \d[A-Z]\d ) \b
          | [A-Z]{1,2} \d [A-Z\d]? \h \d [A-Z]{2} \b )
    ))re";

QRegularExpression compiled(const char* pattern)
{
    // Without the first option the blanks in the patterns would have to match. The second extends
    // \w, \d and \b beyond ASCII.
    return QRegularExpression(
        pattern, QRegularExpression::ExtendedPatternSyntaxOption | QRegularExpression::UseUnicodePropertiesOption);
}

/// A link does not include the punctuation of the sentence around it, nor a bracket that it did not open.
QString withoutSentencePunctuation(QString link)
{
    qsizetype unopened = link.count(u')') + link.count(u']') - link.count(u'(') - link.count(u'[');
    for (; !link.isEmpty(); link.chop(1)) {
        if (QStringView(u")]").contains(link.back()) ? unopened-- <= 0 : !QStringView(u".,;:!?'").contains(link.back()))
            break;
    }
    return link;
}

std::optional<Match> linkFrom(const QRegularExpressionMatch& found)
{
    const QString text = withoutSentencePunctuation(found.captured());
    // Neither the name nor the host of an address can hold a colon, so a colon means that
    // "mailto:" is already there.
    if (found.hasCaptured("email"))
        return Match { text, QUrl(text.contains(u':') ? text : "mailto:" + text) };
    return Match { text, QUrl(found.hasCaptured("absolute") ? text : "http://" + text) };
}

std::optional<Match> phoneNumberFrom(const QRegularExpressionMatch& found)
{
    static const QRegularExpression date(R"(^\d\d[/-]\d\d[/-](\d\d){1,2}$)");
    const QString text = found.captured();
    // The pattern also admits short groups such as "010 12", so at least seven digits are
    // required; "555-0123" just passes. "01-02-2024" has eight and fits the form with a trunk
    // prefix, but is dropped as a date.
    const auto digits = std::ranges::count_if(text, [](QChar character) { return character.isDigit(); });
    return digits >= 7 && !text.contains(date) ? std::optional(Match { text }) : std::nullopt;
}

std::optional<Match> textFrom(const QRegularExpressionMatch& found)
{
    return Match { found.captured() };
}

// `refine` may answer nothing, which leaves the find out of the result.
struct Detector {
    Kind kind;
    QRegularExpression pattern;
    std::optional<Match> (*refine)(const QRegularExpressionMatch& found);
};

} // namespace

QList<Match> find(Kind kind, const QString& text)
{
    // Built at the first call and kept, so the patterns are set up once. Each Kind needs a row
    // here, because the result of the lookup below is dereferenced without a test.
    static const std::array detectors {
        Detector { Kind::Date, compiled(datePattern), textFrom },
        Detector { Kind::Address, compiled(addressPattern), textFrom },
        Detector { Kind::Link, compiled(linkPattern), linkFrom },
        Detector { Kind::PhoneNumber, compiled(phoneNumberPattern), phoneNumberFrom },
    };
    const Detector& detector = *std::ranges::find(detectors, kind, &Detector::kind);

    QList<Match> matches;
    for (const QRegularExpressionMatch& found : detector.pattern.globalMatch(text)) {
        if (auto match = detector.refine(found))
            matches.append(std::move(*match));
    }
    return matches;
}

} // namespace kestrune::DataDetector

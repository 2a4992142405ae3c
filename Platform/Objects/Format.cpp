#include "Platform/Objects/Format.h"

namespace kestrune {
namespace {

/// One specifier, without its percent sign: `[position$][flags][width][.precision][length]conversion`.
struct Specifier {
    std::optional<int> position;
    bool padsWithZeros = false;
    bool alignsLeft = false;
    int width = 0;
    std::optional<int> precision;
    QChar conversion;
    qsizetype length = 0;
};

std::optional<Specifier> parseSpecifier(QStringView text)
{
    qsizetype at = 0;
    const auto take = [&](QStringView choices) {
        const bool matches = at < text.size() && choices.contains(text[at]);
        at += matches;
        return matches;
    };
    // Three digits at most, so that a format from outside cannot ask for a text of any size.
    const auto takeNumber = [&] {
        const qsizetype start = at;
        while (at - start < 3 && take(u"0123456789")) { }
        return text.sliced(start, at - start).toInt();
    };

    Specifier specifier;
    if (const int number = takeNumber(); number > 0 && take(u"$"))
        specifier.position = number - 1;
    else
        at = 0;
    specifier.alignsLeft = take(u"-");
    specifier.padsWithZeros = take(u"0");
    specifier.width = takeNumber();
    if (take(u"."))
        specifier.precision = takeNumber();
    while (take(u"hlqz")) { }
    if (!take(u"@sdiuxXfg"))
        return std::nullopt;
    specifier.conversion = text[at - 1];
    specifier.length = at;
    return specifier;
}

QString convert(const Specifier& specifier, const Value& argument)
{
    const auto unsignedNumber
        = [&](int base) { return QString::number(static_cast<quint64>(argument.toInteger()), base); };
    switch (specifier.conversion.unicode()) {
    case 'd':
    case 'i':
        return QString::number(argument.toInteger());
    case 'u':
        return unsignedNumber(10);
    case 'x':
        return unsignedNumber(16);
    case 'X':
        return unsignedNumber(16).toUpper();
    case 'f':
    case 'g':
        return QString::number(argument.toReal(), specifier.conversion.toLatin1(), specifier.precision.value_or(6));
    default:
        return argument.description();
    }
}

QString pad(const Specifier& specifier, const QString& text)
{
    if (specifier.alignsLeft)
        return text.leftJustified(specifier.width);
    if (specifier.padsWithZeros && text.startsWith(u'-'))
        return u'-' + text.mid(1).rightJustified(specifier.width - 1, u'0');
    return text.rightJustified(specifier.width, specifier.padsWithZeros ? u'0' : u' ');
}

} // namespace

QString formatValues(const QString& format, std::span<const Value> arguments)
{
    QString result;
    size_t nextArgument = 0;
    QStringView rest = format;
    for (qsizetype percent = 0; (percent = rest.indexOf(u'%')) >= 0;) {
        result += rest.first(percent);
        rest = rest.sliced(percent + 1);

        const auto specifier = parseSpecifier(rest);
        const size_t index = !specifier ? arguments.size()
            : specifier->position       ? *specifier->position
                                        : nextArgument++;
        if (index < arguments.size()) {
            result += pad(*specifier, convert(*specifier, arguments[index]));
            rest = rest.sliced(specifier->length);
        } else {
            result += u'%';
            rest = rest.sliced(rest.startsWith(u'%') ? 1 : 0);
        }
    }
    return result += rest;
}

} // namespace kestrune

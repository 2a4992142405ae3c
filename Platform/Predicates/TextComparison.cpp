#include "Platform/Predicates/TextComparison.h"

#include <QCollator>

#include <unicode/unistr.h>

#include <algorithm>

namespace kestrune {
namespace {

/// Unlike QString's, this folding knows the letters that become two, such as "ß".
QString foldCase(const QString& text)
{
    icu::UnicodeString folded(reinterpret_cast<const char16_t*>(text.constData()), static_cast<int32_t>(text.size()));
    folded.foldCase();
    return QString::fromUtf16(folded.getBuffer(), folded.length());
}

/// Only the marks that all alphabets share. Those of one script, such as its vowel signs, make other letters.
bool isDiacritic(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF)
        || (code >= 0x1DC0 && code <= 0x1DFF);
}

QCollator makeCollator()
{
    // The "C" locale sorts by code, which puts every accented letter after "z".
    QCollator collator;
    if (collator.locale().language() == QLocale::C)
        collator.setLocale(QLocale::English);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

QString foldText(const QString& text, TextOptions options)
{
    if (std::all_of(text.begin(), text.end(), [](QChar character) { return character.unicode() < 0x80; }))
        return options.ignoresCase ? text.toLower() : text;

    QString folded = text.normalized(QString::NormalizationForm_D);
    if (options.ignoresCase)
        folded = foldCase(folded);
    if (options.ignoresDiacritics)
        folded.removeIf(isDiacritic);
    return folded.normalized(QString::NormalizationForm_C);
}

int compareLocalizedIgnoringCase(const QString& text, const QString& other)
{
    thread_local const QCollator collator = makeCollator();
    return collator.compare(text, other);
}

} // namespace kestrune

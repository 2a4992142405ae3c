/*
 * Folds the searchable texts of each asset into two long strings when the index is made, then
 * answers a search by looking for the folded words in them. The predicate offers the same search
 * by key, without an index.
 */
#include "Engine/Library/KTSearchIndex.h"

#include "Platform/Predicates/TextComparison.h"

#include <numeric>

namespace kestrune {
namespace {

/// Cannot be typed into a search field.
constexpr char16_t Separator = u'\n';

// Puts a separator before each text, so that "Files" and "Web" become one string in which each
// starts on a new line. Line breaks within a text turn into spaces, or they would pass for the
// start of another text.
QString foldedTexts(const Object& asset, const QStringList& keys)
{
    QString texts;
    for (const QString& key : keys) {
        for (QString text : asset.valueForKey(key).toStringList())
            texts += QChar(Separator) + text.replace(Separator, u' ');
    }
    return foldText(texts, IgnoringCaseAndDiacritics);
}

} // namespace

KTSearchIndex::KTSearchIndex(KTGroup::Assets assets, const Keys& keys) : m_assets(std::move(assets))
{
    // Entries and assets share their order, so a row number stands for both.
    for (const KTGroup::Asset& asset : std::as_const(m_assets))
        m_entries.push_back({ foldedTexts(*asset, keys.beginningWithWord), foldedTexts(*asset, keys.containingWord) });
}

KTGroup::Assets KTSearchIndex::assetsMatching(const QStringList& words) const
{
    std::vector<size_t> rows(m_entries.size());
    std::iota(rows.begin(), rows.end(), 0);
    for (const QString& typed : words) {
        const QString word = foldText(typed, IgnoringCaseAndDiacritics);
        const QString beginning = QChar(Separator) + word;
        // Each word narrows the rows left by the one before, and their order is kept. Without
        // words, all rows remain.
        std::erase_if(rows, [&](size_t row) {
            return !m_entries[row].contents.contains(word) && !m_entries[row].beginnings.contains(beginning);
        });
    }

    KTGroup::Assets matches;
    matches.reserve(qsizetype(rows.size()));
    for (const size_t row : rows)
        matches.append(m_assets.at(qsizetype(row)));
    return matches;
}

Predicate KTSearchIndex::predicateMatching(const QStringList& words, const Keys& keys)
{
    QList<Predicate> perWord;
    for (const QString& word : words) {
        QList<Predicate> places;
        for (const QString& key : keys.beginningWithWord) {
            places.append(Predicate::compare(
                key, PredicateOperator::BeginsWith, word, IgnoringCaseAndDiacritics, PredicateModifier::Any));
        }
        for (const QString& key : keys.containingWord)
            places.append(Predicate::compare(key, PredicateOperator::Contains, word, IgnoringCaseAndDiacritics));
        // One place is enough for a word, but every word needs one.
        perWord.append(Predicate::anyOf(places));
    }
    return Predicate::allOf(perWord);
}

} // namespace kestrune

#pragma once

#include "Application/KTGroup.h"
#include "Platform/Predicates/Predicate.h"

namespace kestrune {

/// A list of assets with their texts folded once, so that a keystroke in the search field only compares.
class KTSearchIndex {
public:
    /// Where a word is looked for. Each key has a text or a list of texts.
    struct Keys {
        QStringList beginningWithWord;
        QStringList containingWord;
    };

    KTSearchIndex() = default;
    KTSearchIndex(KTGroup::Assets assets, const Keys& keys);

    /// Those that match every word, whatever the case and the accents, in their order.
    KTGroup::Assets assetsMatching(const QStringList& words) const;
    /// The same condition for one asset, for a filter that keeps no index. No word matches everything.
    static Predicate predicateMatching(const QStringList& words, const Keys& keys);

private:
    /// In both, each text follows a separator.
    struct Entry {
        QString beginnings;
        QString contents;
    };

    KTGroup::Assets m_assets;
    std::vector<Entry> m_entries;
};

} // namespace kestrune

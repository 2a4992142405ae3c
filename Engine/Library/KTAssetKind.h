#pragma once

#include "Engine/Library/KTLibraryTree.h"
#include "Engine/Library/KTSearchIndex.h"

class QMimeData;

namespace kestrune {

struct KTDescriptionViewItem;

/// What the host is sent, up the responder chain, when the user picks the selected actions or variables.
inline constexpr char KTAddActionsCommand[] = "addKestruneActions";
inline constexpr char KTAddVariablesCommand[] = "addKestruneVariables";

/// All in which browsing actions differs from browsing variables.
struct KTAssetKind {
    static const KTAssetKind& actions();
    static const KTAssetKind& variables();

    /// "Actions" or "Variables", as in the names of saved state.
    QString name;
    QString pasteboardType;
    QString addCommand;
    QString removalQuestion;

    KTLibraryTree& (*tree)();
    KTGroup::Ptr (*createGroup)(const QString& name);
    KTSearchIndex::Keys searchKeys;
    KTDescriptionViewItem (*describe)(const Object& asset);
    /// False when there is nothing to drag.
    bool (*write)(const KTGroup::Assets& assets, QMimeData& pasteboard);
    bool (*canRead)(const QMimeData& pasteboard);
    /// Adds what the pasteboard holds to a group from `createGroup`, and says for each item whether it was taken. The
    /// group's place in its tree is known when the items were let go on its row.
    QList<bool> (*read)(const QMimeData& pasteboard, KTGroup& group, const std::optional<KTIndexPath>& groupPath);
};

} // namespace kestrune

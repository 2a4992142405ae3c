#pragma once

#include "Engine/Actions/KTActionKeys.h"
#include "Platform/Objects/Value.h"

namespace kestrune {

class Bundle;
class Image;
class KTAbstractAction;
class KTAction;
struct KTDescriptionViewItem;

using KTAbstractActionList = QList<std::shared_ptr<KTAbstractAction>>;

/// Where `containsSearchValue` looks.
enum KTActionSearchMask { KTSearchName = 1, KTSearchApplications = 2, KTSearchKeywords = 16 };

/// What a loaded action and a proxy for an installed one have in common: all that the action cache can answer.
/// Listing, searching, sorting and the conversion search ask only this, and so load no bundle.
///
/// The keys are "name", "bundleIdentifier", "bundlePath", "categories", "applications", "unlocalizedApplications",
/// "keywords", "inputTypeNames", "outputTypeNames", "acceptsDictionary", "providesDictionary", "requiredResources",
/// "warningDictionary", "descriptionDictionary", "parameters", "version", "bundleVersion", "isDeprecated",
/// "isGenericAction", "isCustomAction", "canIgnoreInput", "dateAdded", "useCount", "icon", "largeIcon", "relevance",
/// "showsRelevance" and "isLeaf".
class KTAbstractAction : public Object {
public:
    /// The action itself, or the one that a proxy stands for. A proxy loads it now, and throws when it cannot.
    virtual std::shared_ptr<KTAction> realAction() = 0;
    virtual bool isProxy() const { return false; }
    /// What a drag or a copy carries of the action. A proxy loads it for this, but does not throw.
    virtual Dictionary _definitionForPasteboard() const = 0;

    virtual QString name() const = 0;
    virtual QString bundleIdentifier() const = 0;
    virtual QString bundlePath() const = 0;
    virtual std::shared_ptr<Bundle> bundle() const = 0;
    virtual QString version() const = 0;
    virtual QString bundleVersion() const = 0;
    virtual QStringList categories() const = 0;
    virtual QStringList applications() const = 0;
    virtual QStringList unlocalizedApplications() const = 0;
    virtual QStringList keywords() const = 0;
    virtual Dictionary parameters() const = 0;
    virtual Array requiredResources() const = 0;
    virtual Dictionary warningDictionary() const = 0;
    virtual bool isGenericAction() const = 0;
    virtual bool isCustomAction() const = 0;
    virtual QDateTime dateAdded() const = 0;
    virtual qint64 useCount() const = 0;
    virtual QString iconPath() const = 0;
    virtual Image icon() const = 0;
    virtual Image largeIcon() const = 0;

    // Types.

    virtual std::optional<Dictionary> acceptsDictionary() const = 0;
    virtual std::optional<Dictionary> providesDictionary() const = 0;
    /// It declares no type on either side. It then takes and gives any, and its output is its input.
    bool _isPassThroughAction() const;
    QStringList _acceptsTypes() const;
    QStringList _providesTypes() const;
    bool acceptsInput() const;
    bool providesOutput() const;
    bool hasGenericInputType() const;
    bool hasGenericOutputType() const;
    bool canIgnoreInput() const;
    QString acceptsContainer() const;
    QString providesContainer() const;
    /// The display names of the types that have one, each once.
    QStringList inputTypeNames() const;
    QStringList outputTypeNames() const;

    // Description.

    /// The "KTD…" texts.
    virtual Dictionary descriptionDictionary() const = 0;
    virtual QString copyrightString() const = 0;
    virtual bool isDeprecated() const = 0;
    /// The bundle identifiers of the actions to use in place of a deprecated one.
    virtual QStringList replacementActions() const = 0;
    /// Advice on what to use instead. Empty unless the action is deprecated.
    QString deprecatedReplacementActionsStringAsHTML(bool asHTML) const;
    KTDescriptionViewItem _descriptionViewItem() const;

    // The library's search. On the main thread.

    /// Whether each word of the text occurs, in any case, in one of the places that the `KTActionSearchMask` names.
    bool containsSearchValue(const QString& text, unsigned mask) const;
    /// All of them, and at least one.
    bool containsKeywords(const QStringList& words) const;
    /// Any of them.
    bool containsCategories(const QStringList& wanted) const;
    qint64 relevance() const { return m_relevance; }
    void setRelevance(qint64 relevance);
    bool showsRelevance() const { return m_showsRelevance; }
    void setShowsRelevance(bool showsRelevance);
    bool isLeaf() const { return true; }

    // Marks for a search among conversion actions. On the main thread.

    qint64 conversionLabel() const { return m_conversionLabel; }
    void setConversionLabel(qint64 label) { m_conversionLabel = label; }
    qint64 conversionDistance() const { return m_conversionDistance; }
    void setConversionDistance(qint64 distance) { m_conversionDistance = distance; }
    /// The actions that lead here, ending with this one. The path keeps none of them alive.
    KTAbstractActionList conversionPath() const;
    void setConversionPath(const KTAbstractActionList& path);
    /// Makes the path that of the predecessor, and then this action.
    void addToConversionPath(const std::shared_ptr<KTAbstractAction>& predecessor);
    void clearConversionPath() { m_conversionPath.clear(); }

    /// The name.
    QString description() const override { return name(); }
    Value valueForKey(const QString& key) const override;
    /// Whether the key is one of those listed above.
    static bool handlesKey(const QString& key);

protected:
    /// The version that the description shows: the bundle's version, or else `version`.
    virtual QString describedVersion() const;

private:
    qint64 m_relevance = 0;
    bool m_showsRelevance = false;
    qint64 m_conversionLabel = 0;
    qint64 m_conversionDistance = 0;
    QList<std::weak_ptr<KTAbstractAction>> m_conversionPath;
};

} // namespace kestrune

#pragma once

#include "Engine/Actions/Loading/KTDefinedAction.h"
#include "Engine/BuiltinActions/KTGenericAction.h"

#include <mutex>

namespace kestrune {

class KTApplicationDefinition;
class KTWhoseViewItem;

/// Posted with no object when a find action has woken with its application.
inline constexpr char KTActionChangedApplication[] = "KTActionChangedApplication";

/// Finds the objects of one class of an application ("findingName", such as "tracks") that meet every row of its
/// criteria ("whoseSettings"). Its script is not stored: it is written for each run from the criteria and the script
/// templates of the application's definition.
///
/// The parameters are the criteria, and the rows of the view edit them in place. The rows exist once the view has
/// been loaded; the widgets that show them, a `KTWhoseListView` and a finding pop-up, are in the view's form. Made,
/// edited and shown on the main thread; the script is written on the thread that runs the action.
class KTFindItemsAction : public KTGenericAction, public KTDefinedAction {
public:
    using WhoseItems = QList<std::shared_ptr<KTWhoseViewItem>>;

    /// Both take the application from a "definition.plist" in the action's own bundle, if it has one.
    void initWithBundle(const std::shared_ptr<Bundle>& bundle) override;
    void initWithDefinition(const Dictionary& definition, bool fromArchive) override;

    // Running.

    /// Null when the application, its definition, the class of objects or the template is missing, or when a
    /// criterion cannot be written. A script that does not compile is logged, and fails when it runs.
    std::shared_ptr<Script> script() override;
    /// The source of `script`. Nothing with error -212 for criteria that are missing or damaged or that cannot be
    /// written safely, and nothing without an error for the rest.
    virtual std::optional<QString> scriptSource(Error* error = nullptr);
    /// Refuses criteria that cannot be written, with error -212, and runs nothing then.
    Value runWithInput(const Value& input, Error* error) override;

    // The application.

    /// The one that the action was given, or else the one that "fromApplication" names.
    std::shared_ptr<KTApplicationDefinition> applicationDefinition() const;
    void setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition) override;
    /// The applications whose definitions have scripts. Found once.
    QStringList applicationNames();
    /// The "Provides" of the application's scripts, if they have one.
    std::optional<Dictionary> providesDictionary() const override;

    // The classes of objects, and the rows of criteria. The keys "findingNames" and "whoseItems" can be observed.

    /// The plural names of the application's elements, in the order of its definition.
    const QStringList& findingNames() const { return m_findingNames; }
    void setFindingNames(const QStringList& names);
    /// The name as the definition's bundle translates it.
    QString titleForFindingName(const QString& name) const;
    QString findingName() const { return parameters()["findingName"].toString(); }
    /// One for each entry of "whoseSettings", in order.
    const WhoseItems& whoseItems() const { return m_whoseItems; }

    /// Makes the rows. Called when the view has been loaded.
    void awakeFromNib();
    /// The user chose the class of objects, which leaves one new row; nothing shows the stored class.
    void changeFindingType(const std::optional<QString>& chosen = std::nullopt);
    /// Adds a row after the given one, or at the end.
    void addWhoseItem(const std::shared_ptr<KTWhoseViewItem>& clicked = nullptr);
    /// Removes the row, or the last one, unless it is the only one.
    void removeWhoseItem(const std::shared_ptr<KTWhoseViewItem>& clicked = nullptr);

    // The name.

    /// "Find %@ in %@" with the class and the application, or "Find %@ Items" with the application alone.
    virtual void updateNameForApplication(const QString& application, const QString& findingName);
    /// Names the action after its application, and after its class when it has one that the application knows.
    void updateName() override;

    /// Parameters that replace the present ones bring their own rows.
    void parametersUpdated() override;
    Value valueForKey(const QString& key) const override;

protected:
    std::unique_ptr<KTActionSettingsView> createView() override;
    /// The definition of the application that the script is for: the first of the unlocalised applications. From
    /// any thread.
    std::shared_ptr<KTApplicationDefinition> definitionForRun();

    Dictionary _defaultSettings() const;
    std::optional<Dictionary> _settingsAtIndex(qsizetype index) const;
    void _insertSettings(const Dictionary& settings, qsizetype index);
    void _addSettings(const Dictionary& settings);
    static QStringList _elementNamesFromElements(const Array& elements, const QString& key);
    static std::optional<Dictionary> _elementOfElements(const Array& elements, const QString& name, const QString& key);
    /// At the end for a negative index.
    void _insertWhoseItemAtIndex(qsizetype index, const Dictionary& settings);
    void _removeWhoseItemAtIndex(qsizetype index);
    /// Leaves one row with the default settings.
    void _removeAllWhoseItems();
    void _setPropertiesAndSettingsOfWhoseItemAtIndex(
        const Array& properties, const Dictionary& settings, qsizetype index);
    std::shared_ptr<Bundle> _applicationDefinitionBundle() const;
    /// The stored rows of criteria, for a run. A document written elsewhere may hold none, or something else than a
    /// list: that is refused with error -212, since a search without a criterion would give every item.
    std::optional<Array> criteriaRowsForRun(Error* error) const;

private:
    Array whoseSettings() const;
    std::optional<Dictionary> currentElement() const;
    /// The element's types of input and output become the action's; the input stays as optional as it was. Answers
    /// whether either changed.
    bool takeTypesOfElement(const Dictionary& element);
    void setWhoseItems(WhoseItems items);
    void takeDefinitionFromOwnBundle();

    mutable std::mutex m_definitionMutex;
    std::shared_ptr<KTApplicationDefinition> m_applicationDefinition;
    std::optional<QStringList> m_applicationNames;
    QStringList m_findingNames;
    WhoseItems m_whoseItems;
    /// The rows exist once the view has woken.
    bool m_isAwake = false;
};

} // namespace kestrune

#pragma once

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

namespace kestrune {

/// The two controls of a predicate-editor action's view, as the action sees them: a pop-up of item types, each item of
/// which has the index of its entry in the action's table as its tag, and a predicate editor. The views library makes
/// them. Main thread only.
class _KTPredicateEditorActionView {
public:
    /// The items of the pop-up, in order.
    virtual QList<int> itemTypeTags() const = 0;
    /// Gives each item of the pop-up an item type to stand for.
    virtual void setRepresentedItemTypes(const QStringList& itemTypes) = 0;
    /// The tag of the chosen item, or -1 when none is.
    virtual int selectedItemTypeTag() const = 0;
    /// Empty when no item is chosen.
    virtual QString selectedItemType() const = 0;
    /// Unless no item stands for the type.
    virtual void selectItemType(const QString& itemType) = 0;

    virtual void setCanRemoveAllRows(bool canRemove) = 0;
    virtual void setFormattingDictionary(const Dictionary& table) = 0;
    virtual void setRowTemplates(const RowTemplates& templates) = 0;
    /// Nothing when there are no rows.
    virtual std::optional<Predicate> predicate() const = 0;
    virtual void setPredicate(const std::optional<Predicate>& predicate) = 0;
    virtual void addRow() = 0;

protected:
    ~_KTPredicateEditorActionView() = default;
};

/// The base of the actions that filter items of some applications by criteria which the user builds in a predicate
/// editor. The view has a pop-up of item types above the editor; the action keeps the chosen item type and the
/// criteria in its parameters "itemType" and "predicate", so that they are saved with the workflow, and it sets the
/// view up anew whenever either changes.
///
/// A subclass fills the table of item types, with the rows of its factory for each, and runs the filter. The run, on
/// the runner's thread, reads only the parameters and the table, so it needs no view.
class _KTPredicateEditorAction : public KTBundleAction {
public:
    /// One entry of the table.
    struct ItemTypeInfo {
        /// The last is the item type that the action filters, which is stored as "itemType".
        QStringList acceptsTypes;
        /// A string table in the library's bundle that words the rows of the editor.
        QString formattingStringsFilename;
        RowTemplates rowTemplates;
        /// The action's name while the item type is chosen.
        QString name;
        /// The entry's index.
        int itemTag = 0;
        /// Which turns the criteria into what the items are tested by.
        const _KTRowTemplateFactory* factory = nullptr;
    };

    const QList<ItemTypeInfo>& perItemTypeInfo() const { return m_perItemTypeInfo; }

    QString itemType() const;
    void setItemType(const QString& itemType);
    /// Nothing when none is stored. An error for stored criteria that cannot be read.
    std::optional<Predicate> predicate(Error* error = nullptr) const;
    /// Nothing changes for no criteria.
    void setPredicate(const std::optional<Predicate>& predicate);

    /// The criteria as the items can be tested by them, from the factory of the chosen item type. An error when
    /// there are none that can be read, or no entry for the item type. Throws when the factory cannot convert them.
    std::optional<Predicate> evaluationPredicate(Error* error = nullptr) const;

    /// The view has been made. The action keeps the controls until `viewWillClose`.
    void awakeFromNib(_KTPredicateEditorActionView& view);
    void viewWillClose(const _KTPredicateEditorActionView& view);
    bool hasLoadedControls() const { return m_controls != nullptr; }

    void opened() override { }
    void initWithDefinition(const Dictionary& definition, bool fromArchive) override;
    /// Stores what the controls show. Without them, the parameters are left as they are.
    void updateParameters() override;
    void parametersUpdated() override;
    /// The table must have an entry that accepts the type.
    void setUpUIForItemType(const QString& itemType, const std::optional<Predicate>& predicate);

    // What the controls do.
    void itemTypePopUpButtonSelectionChanged();
    void predicateEditorChanged();

protected:
    /// Before the view is loaded.
    void setPerItemTypeInfo(QList<ItemTypeInfo> table) { m_perItemTypeInfo = std::move(table); }

private:
    const ItemTypeInfo* infoForItemType(const QString& itemType) const;
    /// The action's name is that of the chosen item type's entry, with the view and without it, so that a workflow
    /// that runs names its actions as they were saved.
    void nameAfterItemType();
    /// The chosen item type and the criteria.
    void storeControls();
    /// The stored criteria, or with none one fresh row.
    void showPredicate(const std::optional<Predicate>& predicate);

    QList<ItemTypeInfo> m_perItemTypeInfo;
    _KTPredicateEditorActionView* m_controls = nullptr;
    bool m_isSettingUp = false;
    /// Parameters that the view cannot show are kept until the user edits the fresh row that stands in for them.
    bool m_keepsStoredParameters = false;
};

} // namespace kestrune

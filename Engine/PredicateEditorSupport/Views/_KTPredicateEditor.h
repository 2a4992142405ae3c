#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"
#include "Platform/Widgets/PredicateEditor/PredicateEditor.h"

class QComboBox;

namespace kestrune {

/// The predicate editor of a predicate-editor action's view, which forms may name. With the form's pop-up
/// "itemTypePopUpButton" it is what the action knows as its controls. It draws no background, so the action's box
/// shows through, and the box grows and shrinks with its rows. Main thread only.
class _KTPredicateEditor : public PredicateEditor, public KTParameterControl, public _KTPredicateEditorActionView {
    Q_OBJECT

public:
    explicit _KTPredicateEditor(QWidget* parent = nullptr);
    ~_KTPredicateEditor() override;

    void attachToAction(const std::shared_ptr<KTBundleAction>& owner) override;

    QList<int> itemTypeTags() const override;
    void setRepresentedItemTypes(const QStringList& itemTypes) override;
    int selectedItemTypeTag() const override;
    QString selectedItemType() const override;
    void selectItemType(const QString& itemType) override;

    void setCanRemoveAllRows(bool canRemove) override { PredicateEditor::setCanRemoveAllRows(canRemove); }
    void setFormattingDictionary(const Dictionary& table) override { PredicateEditor::setFormattingDictionary(table); }
    void setRowTemplates(const RowTemplates& templates) override { PredicateEditor::setRowTemplates(templates); }
    std::optional<Predicate> predicate() const override { return PredicateEditor::predicate(); }
    void setPredicate(const std::optional<Predicate>& predicate) override { PredicateEditor::setPredicate(predicate); }
    void addRow() override { PredicateEditor::addRow(); }

private:
    std::weak_ptr<_KTPredicateEditorAction> m_action;
    QComboBox* m_itemTypePopUp = nullptr;
};

} // namespace kestrune

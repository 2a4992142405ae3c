#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Widgets/PopUpButton.h"

class QMimeData;

namespace kestrune {

class KTWorkflow;

/// A pop-up in an action's view in which a variable can be chosen in place of one of its own items. Main thread only.
///
/// In a form its class is "KTVariablePopUpButton", and it is filled and bound as any combo box. After its own items
/// comes a section with the variables that were made from it or dropped on it, and a command that makes another. The
/// list and the choice are kept in the properties of the bound parameter; the section is rebuilt from them.
class KTVariablePopUpButton : public PopUpButton, public KTParameterControl {
    Q_OBJECT

public:
    explicit KTVariablePopUpButton(QWidget* parent = nullptr);

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override;
    /// The action, or null.
    std::shared_ptr<KTBundleAction> delegate() const { return m_action.lock(); }
    virtual QString observedParameterKey() const;
    /// The parameter's entry in the action's parameter properties. Without one, a dictionary that nobody keeps.
    Dictionary parameterKeyDictionary() const;
    /// Empty while one of the pop-up's own items is chosen.
    virtual QString selectedVariableUUID() const;
    QStringList variableUUIDsInMenu() const;

    // These change the own items and then rebuild the section, which `QComboBox`'s functions leave to the next opening.
    void addItemWithTitle(const QString& title) { addItemsWithTitles({ title }); }
    void addItemsWithTitles(const QStringList& titles);
    void insertItemWithTitle(const QString& title, int index);
    void removeAllItems();
    void removeItemWithTitle(const QString& title) { removeItemAtIndex(findText(title)); }
    void removeItemAtIndex(int index);
    void createVariablesSection();

    /// Also records the choice of a variable, or that none is chosen any more.
    bool selectItemAtIndex(int index) override;
    /// Lists and chooses one of the workflow's variables.
    virtual void useVariable(const QString& uuid);
    /// Adds a variable to the workflow, chooses it and opens its editor.
    void makeNewVariable();

protected:
    std::shared_ptr<KTWorkflow> workflow() const;

    virtual KTVariableList variablesToAddToMenu() const;
    virtual bool offersSubmenus() const { return true; }
    virtual std::shared_ptr<KTVariable> defaultNewVariable() const;
    /// The empty string records that no variable is chosen.
    virtual void updateParameterWithValue(const QString& uuid);
    virtual void removeVariableWithUUID(const QString& uuid);
    virtual bool _allowDrag(const QMimeData& contents) const;
    virtual void concludeDragOperation(const QMimeData& contents);

    void popUpButtonWillPopUp() override { createVariablesSection(); }
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addVariable(const std::shared_ptr<KTVariable>& variable);
    void addNewVariableMenuItem();
    void showChosenVariable();
    void storeProperty(const QString& key, const Value& value);

    std::weak_ptr<KTBundleAction> m_action;
    Subscription m_notices;
    bool m_isRebuilding = false;
};

} // namespace kestrune

/*
 * Connects the predicate editor and the form's item type pop-up with the action that owns the
 * view. Attaching stores the action, finds the pop-up, connects the signals and then lets the
 * action set itself up. The pop-up is optional, and each entry carries a tag from the form and,
 * once the action has supplied it, an item type.
 */
#include "Engine/PredicateEditorSupport/Views/_KTPredicateEditor.h"

#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Form.h"

#include <QComboBox>

namespace kestrune {

REGISTER_FORM_CLASS(_KTPredicateEditor)

_KTPredicateEditor::_KTPredicateEditor(QWidget* parent) : PredicateEditor(parent) { }

_KTPredicateEditor::~_KTPredicateEditor()
{
    // The editor holds the action weakly, so either may go first. An action that is still alive is
    // told while the overrides of this class can still be called.
    if (const auto action = m_action.lock())
        action->viewWillClose(*this);
}

void _KTPredicateEditor::attachToAction(const std::shared_ptr<KTBundleAction>& owner)
{
    const auto action = std::dynamic_pointer_cast<_KTPredicateEditorAction>(owner);
    if (!action)
        return;
    m_action = action;
    // The form is not in a box yet.
    m_itemTypePopUp = Form::outlet<QComboBox>(*window(), "itemTypePopUpButton");
    // Makes a slot that calls the given method of the action. It locks the weak pointer on each
    // call, so the connection doesn't keep the action alive.
    const auto tell = [this](void (_KTPredicateEditorAction::*message)()) {
        return [this, message] {
            if (const auto action = m_action.lock())
                (*action.*message)();
        };
    };
    connect(this, &PredicateEditor::predicateChanged, this, tell(&_KTPredicateEditorAction::predicateEditorChanged));
    if (m_itemTypePopUp) {
        // activated is emitted for the user's choices only, so selectItemType doesn't send the
        // action a message about its own change.
        connect(m_itemTypePopUp, &QComboBox::activated, this,
            tell(&_KTPredicateEditorAction::itemTypePopUpButtonSelectionChanged));
    }
    // Comes last, so that the action finds the pop-up in place and the signals connected.
    action->awakeFromNib(*this);
}

QList<int> _KTPredicateEditor::itemTypeTags() const
{
    QList<int> tags;
    for (int index = 0; m_itemTypePopUp && index < m_itemTypePopUp->count(); ++index)
        tags.append(m_itemTypePopUp->itemData(index, Binding::TagRole).toInt());
    return tags;
}

void _KTPredicateEditor::setRepresentedItemTypes(const QStringList& itemTypes)
{
    // Item types are matched to entries by position, in the order of itemTypeTags(). The shorter
    // of the two lists sets the limit. They go into the default user role, next to the tags in
    // TagRole.
    for (int index = 0; m_itemTypePopUp && index < std::min<qsizetype>(itemTypes.size(), m_itemTypePopUp->count());
         ++index)
        m_itemTypePopUp->setItemData(index, itemTypes[index]);
}

int _KTPredicateEditor::selectedItemTypeTag() const
{
    // Gives -1 both without a pop-up and when nothing is selected in it.
    return m_itemTypePopUp && m_itemTypePopUp->currentIndex() >= 0
        ? m_itemTypePopUp->currentData(Binding::TagRole).toInt()
        : -1;
}

QString _KTPredicateEditor::selectedItemType() const
{
    return m_itemTypePopUp ? m_itemTypePopUp->currentData().toString() : QString();
}

void _KTPredicateEditor::selectItemType(const QString& itemType)
{
    // Finds only item types stored by setRepresentedItemTypes. An unknown one leaves the selection
    // as it is.
    if (const int index = m_itemTypePopUp ? m_itemTypePopUp->findData(itemType) : -1; index >= 0)
        m_itemTypePopUp->setCurrentIndex(index);
}

} // namespace kestrune

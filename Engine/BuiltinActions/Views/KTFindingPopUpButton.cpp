/*
 * Keeps a pop-up of class names in step with a find action, in both directions. A user's choice
 * goes to changeFindingType(), while changes of the names or of the chosen name rebuild the whole
 * menu. The action is held weakly, so once it is gone the pop-up does nothing.
 */
#include "Engine/BuiltinActions/Views/KTFindingPopUpButton.h"

#include "Engine/BuiltinActions/KTFindItemsAction.h"
#include "Platform/Widgets/Form.h"

namespace kestrune {

REGISTER_FORM_CLASS(KTFindingPopUpButton)

KTFindingPopUpButton::KTFindingPopUpButton(QWidget* parent) : PopUpButton(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The signal activated is sent for the user's choices but not when showClasses() rebuilds the
    // menu, so a refresh is not taken for a choice.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString name = item(index).representedObject;
        if (const auto action = m_action.lock(); action && !name.isEmpty() && name != action->findingName())
            action->changeFindingType(name);
    });
}

void KTFindingPopUpButton::attachToAction(const std::shared_ptr<KTBundleAction>& action)
{
    const auto findAction = std::dynamic_pointer_cast<KTFindItemsAction>(action);
    if (!findAction)
        return;
    m_action = findAction;
    const ObservingOptions onMainThread { .delivery = Delivery::MainThread };
    m_namesObservation = findAction->observe(
        "findingNames", [this](const Change&) { showClasses(); }, onMainThread);
    m_choiceObservation = findAction->observe(
        "parameters.findingName", [this](const Change&) { showClasses(); }, onMainThread);
    showClasses();
}

void KTFindingPopUpButton::showClasses()
{
    const auto action = m_action.lock();
    if (!action)
        return;
    clear();
    for (const QString& name : action->findingNames())
        appendItem({ .title = action->titleForFindingName(name), .representedObject = name });
    selectMenuItemWithRepresentedObject(action->findingName());
}

} // namespace kestrune

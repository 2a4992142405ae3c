#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/Objects/Subscription.h"
#include "Platform/Widgets/PopUpButton.h"

namespace kestrune {

class KTFindItemsAction;

/// The finding pop-up of a find or filter action: one item for each class of the application's objects, titled as
/// the application's definition translates it. Choosing one makes it the action's class. Main thread only.
class KTFindingPopUpButton : public PopUpButton, public KTParameterControl {
public:
    explicit KTFindingPopUpButton(QWidget* parent = nullptr);

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override;

private:
    void showClasses();

    std::weak_ptr<KTFindItemsAction> m_action;
    Subscription m_namesObservation;
    Subscription m_choiceObservation;
};

} // namespace kestrune

/*
 * Copies the list of items to and from the stored parameter.
 */
#include "Bundles/Actions/Support/ListAction.h"

namespace kestrune {

void ListAction::updateParameters()
{
    // An unchanged list is not written again. The deep copies, here and on loading, keep edits on
    // one side from reaching the other.
    if (m_hasLoadedItems && storedParameters()[m_parameterKey] != items())
        storedParameters().set(m_parameterKey, items().deepCopy());
}

void ListAction::parametersUpdated()
{
    m_hasLoadedItems = true;
    loadItems(Array(storedParameters()[m_parameterKey].deepCopy().toList()));
}

std::unique_ptr<KTActionSettingsView> ListAction::createView()
{
    // The view needs the list at once; the observation only brings later changes.
    parametersUpdated();
    m_observation = observe(KeyPath::fromKeys({ "parameters", m_parameterKey }),
        [this](const Change&) { parametersUpdated(); }, { .delivery = Delivery::MainThread });
    return KTGetItemsAction::createView();
}

} // namespace kestrune

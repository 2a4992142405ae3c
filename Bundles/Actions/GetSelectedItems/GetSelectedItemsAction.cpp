#include "Engine/Actions/Loading/KTDefinedAction.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/BuiltinActions/KTGenericAction.h"
#include "Engine/BuiltinActions/KTWhoseCriterion.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

/// Gets what is selected in the application that the parameter "fromApplication" names. An application that has
/// no windows has no selection, so only a definition of an application that does offers this action.
class GetSelectedItemsAction : public KTGenericAction, public KTDefinedAction {
public:
    void setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition) override
    {
        const std::lock_guard lock(m_mutex);
        m_applicationName = definition ? definition->localizedApplicationName() : QString();
    }

    void updateName() override
    {
        QString application = applicationName();
        if (application.isEmpty())
            application = parameters()["fromApplication"].toString();
        setName(KTLocalized("Get Selected %@ Items", application));
    }

    std::shared_ptr<Script> script() override
    {
        const QString application = unlocalizedApplications().value(0);
        if (application.isEmpty())
            return nullptr;
        return std::make_shared<Script>(
            formatString("tell application %@ to get selection", KTWhoseCriterion::quoted(application)));
    }

private:
    QString applicationName() const
    {
        const std::lock_guard lock(m_mutex);
        return m_applicationName;
    }

    mutable std::mutex m_mutex;
    QString m_applicationName;
};
KT_REGISTER_ACTION(GetSelectedItemsAction, KTGenericAction)

} // namespace kestrune

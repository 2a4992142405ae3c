#include "Engine/Actions/Script/KTVantrelScriptAction.h"

namespace kestrune {

/// Runs the script in its parameter "source".
class RunScriptAction : public KTVantrelScriptAction {
public:
    std::shared_ptr<Script> script() override { return std::make_shared<Script>(parameters()["source"].toString()); }
};
KT_REGISTER_ACTION(RunScriptAction, KTVantrelScriptAction)

} // namespace kestrune

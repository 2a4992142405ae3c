#pragma once

#include "Engine/Actions/Script/KTVantrelScriptAction.h"

namespace kestrune {

/// The base of the actions that the generic bundles make for each application: they work on the objects of the
/// application that their parameter "fromApplication" names, and show its icon.
class KTGenericAction : public KTVantrelScriptAction {
public:
    /// Names the loaded action after its application at once.
    void initWithDefinition(const Dictionary& definition, bool fromArchive) override;
    /// The application's, or else the library's picture of an action.
    QString iconPath() const override;
};

} // namespace kestrune

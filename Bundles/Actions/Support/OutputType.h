#pragma once

#include <QString>

namespace kestrune {

class KTAction;

/// For an action that is declared to provide anything and learns what it provides only when it runs: makes the
/// workflow choose the conversions after the action for this type. The empty type is ignored. From any thread.
void announceOutputType(KTAction& action, const QString& type);

} // namespace kestrune

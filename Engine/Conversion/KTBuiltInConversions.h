#pragma once

#include <QList>

#include <memory>

// The conversion actions that are part of the library. Safe on any thread.

namespace kestrune {

class KTAction;

/// New instances of those that the action registry lists, in the order in which a search prefers them: those of
/// everyday values, and then those of calendar data.
QList<std::shared_ptr<KTAction>> KTBuiltInConversionActions();

/// A new instance of the one with that class name, such as "KTConvertPathToAlias"; null for any other name.
std::shared_ptr<KTAction> KTBuiltInConversionActionNamed(const QString& className);

} // namespace kestrune

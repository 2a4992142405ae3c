#pragma once

#include "Platform/Objects/Value.h"

#include <mutex>

namespace kestrune {

class KTAction;

/// For an action that is declared to provide anything, and learns what it provides only when it runs. The action
/// answers `providesDictionary` from this. Safe on any thread.
class OutputType {
public:
    /// What was last announced, or else the declaration.
    std::optional<Dictionary> providesDictionary(const std::optional<Dictionary>& declared) const;

    /// Makes the workflow choose the conversions after the action for this type. The empty type is ignored.
    void announce(KTAction& action, const QString& type);

private:
    mutable std::mutex m_mutex;
    std::optional<Dictionary> m_announced;
};

} // namespace kestrune

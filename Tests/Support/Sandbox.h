#pragma once

#include <QTemporaryDir>

namespace kestrune {

/// Points the environment of this process, and so of its children, at a temporary folder, away from the user's own
/// files and display. Made first thing in `main`; each test then runs in a fresh one (see `FreshSandboxes.h`).
class Sandbox {
public:
    Sandbox();

private:
    QTemporaryDir m_folder;
};

} // namespace kestrune

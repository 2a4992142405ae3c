#pragma once

#include <QTemporaryDir>

namespace kestrune {

/// Points the environment of this process, and so of its children, at a temporary folder, away from the user's own
/// files and display. Made first thing in `main`.
class Sandbox {
public:
    Sandbox();

private:
    QTemporaryDir m_folder;
};

} // namespace kestrune

#pragma once

#include "Platform/System/Pasteboard.h"

/// The desktop's clipboard, to be read and filled with the functions of `Pasteboard`. Main thread only.
namespace kestrune::Clipboard {

/// Good until the next turn of the event loop.
const QMimeData& contents();
void setContents(std::unique_ptr<QMimeData> contents);

} // namespace kestrune::Clipboard

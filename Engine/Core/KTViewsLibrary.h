#pragma once

#include "Platform/Objects/Value.h"

#include <QCoreApplication>

/// For hosts that seldom need a window. They link no widgets, and load the views library only for a document that
/// will ask the user something. Called once, first thing on the main thread.
namespace kestrune::KTViewsLibrary {

/// Whether there is a display, and an enabled action of the document, or of one that it runs, is shown when run. The
/// path, which may be empty, is where relative paths in the document start.
bool isWantedFor(const Dictionary& document, const QString& path);
/// Reads the document, unless there is no display. False for one that cannot be read.
bool isWantedForDocumentAtPath(const QString& path);

/// The application object: one that can show widgets when they are wanted and the display can be reached. It is given
/// no arguments, so that it takes none of the host's for an option of its own.
std::unique_ptr<QCoreApplication> createApplication(char* programName, bool wantsViews);

/// What the views library exports under this name.
using ApplicationFactory = QCoreApplication*(char* programName);
inline constexpr char ApplicationFactoryName[] = "KTCreateViewsApplication";

} // namespace kestrune::KTViewsLibrary

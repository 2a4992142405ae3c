#pragma once

#include "Platform/Objects/Error.h"

// How a program without a window shows what goes into a run and what comes of it.

namespace kestrune {

class KTAction;

/// Waits for the end of standard input, and serves events meanwhile.
QByteArray readStandardInput();

/// The items as a list of strings, with the lines of standard input in place of "-". Nil for no items.
Value inputFromItems(const QStringList& items);

/// To standard output: an item to a line at any depth of lists, data and what a shell action printed as they are,
/// and a file as its path. False when it could not all be written.
bool printOutput(const Value& output);

/// To standard error: the description, the reason, the suggestion, any loading errors, and "(error CODE)".
void printError(const Error& error);
void printWarning(const Error& warning);
void printLogMessage(const QString& message, const std::shared_ptr<KTAction>& action);

} // namespace kestrune

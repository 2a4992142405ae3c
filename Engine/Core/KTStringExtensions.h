#pragma once

#include "Platform/Objects/Value.h"

// Identifiers, versions, variable tokens, and guesses at what a user typed or dropped. Safe on any thread.

namespace kestrune {

/// 36 characters, with upper-case digits.
QString createUUID();

/// -1, 0 or 1, by the first two components. A version with fewer is the same as any other.
int kt_compareToVersion(const QString& version, const QString& other);

/// The suffixes of a person's name that are written without a comma before them.
const QStringList& kt_addressBookPersonNameExtensionsThatDoNotNeedCommas();

/// The variable form of a text is "$(" + text + ")".
bool hasVariableForm(const QString& text);
QString addVariableForm(const QString& text);
QString removeVariableForm(const QString& text);
/// What stands inside each "$(…)" of a string, or of the joined elements of an array.
QStringList variableTokensIn(const Value& text);

/// The "feed://" addresses that a "feeds:" text lists; any other text as a list of one.
QStringList splitURLs(const QString& text);
/// A file URL when the text is the path of an existing item, else the text read as a URL, escaped if need be.
std::optional<QUrl> bestGuessAtURL(const QString& text);
/// The path of a "file://" URL of this machine, or the text with a leading tilde expanded.
std::optional<QString> bestGuessAtPath(const QString& text);
bool isFeedURL(const QUrl& url);

} // namespace kestrune

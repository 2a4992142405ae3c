#pragma once

#include "Platform/Objects/Value.h"

// What the library's own conversion actions share. Safe on any thread.

namespace kestrune {

class KTAction;

/// Makes the action a conversion from lists of one type to lists of another.
void declareConversion(KTAction& action, const QString& acceptedType, const QString& providedType);
/// Gives the action the name, and declares the conversion, unless the definition that it was made of has a name, or
/// types, of its own: those of a bundle that names a library's class win.
void nameAndDeclareConversion(KTAction& action, const Dictionary& definition, const QString& name,
    const QString& acceptedType, const QString& providedType);

/// The path of a file URL, or of a URL without a scheme. Empty for any other: the path of a web address must never
/// be taken for a file of this machine.
QString localPathOfURL(const QUrl& url);
/// A string as it is, and a URL by its local path. Empty for anything else.
QString localPathOfItem(const Value& item);

} // namespace kestrune

#pragma once

#include "Platform/Scripting/Bridge/ScriptingObject.h"

// What the library asks of descriptors. A descriptor of the wrong shape gives an empty answer, never an exception.
// Safe on any thread.

namespace kestrune {

/// The type's four characters in single quotes.
QString descriptorTypeString(const Descriptor& descriptor);

/// Whether this is a text, or a list or record that holds texts and nothing else.
bool isText(const Descriptor& descriptor);
/// Whether this is a record, or a list with one at any depth.
bool containsRecords(const Descriptor& descriptor);
/// Two lists are compared item by item, and anything else as a list of one. Aliases are equal when they lead to the
/// same file. Lists without items are never equal, and no descriptor is equal to none, but none equals none.
bool _isEqualToVantrelEventDescriptor(const std::optional<Descriptor>& first, const std::optional<Descriptor>& second);

/// A list of aliases. None for no paths, and none when any of them names no file.
std::optional<Descriptor> AEDescListOfAliases(const QStringList& paths);
/// Empty for a descriptor that stands for no path.
QString KTPathFromAliasDescriptor(const Descriptor& alias);

/// The path of the installed application that a process serial number or a name stands for. A path in place of the
/// name stands for none.
QString _applicationPath(const Descriptor& descriptor);
/// An object specifier with null as its outermost container, and the path of the application that it named. None
/// for any other descriptor.
std::optional<Descriptor> descriptorCopyWithNullApplicationFromPath(const Descriptor& specifier, QString* path);
/// An object specifier without the process serial number, if any, in which its chain of containers ends.
Descriptor objectDescriptorByRemovingApplicationPSN(const Descriptor& specifier);
/// The name of the application that an object specifier points into.
QString applicationName(const Descriptor& specifier);

/// Asks the application for the object that the specifier denotes. None, and the application's error, when it has no
/// such object.
std::optional<ScriptingObject> KTSBObjectFromObjectDescriptor(
    const Descriptor& specifier, ScriptingApplication& application, Error* error = nullptr);

} // namespace kestrune

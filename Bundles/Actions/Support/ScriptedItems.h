#pragma once

#include "Platform/Predicates/Predicate.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"

namespace kestrune {

/// Tests the objects of a scriptable application by a predicate whose key paths name their properties in camel case:
/// "albumArtist" is the property "album artist". An enumerator is the number of its code, and "content.get" is the
/// value of "content", which scripts get from a reference.
///
/// Each property that the predicate speaks of is asked of each object once. Used on the thread of the action's run.
namespace ScriptedItems {

/// The objects of a list of specifiers, or of one, in the application.
QList<ScriptingObject> objectsOf(ScriptingApplication& application, const Value& input);
/// The objects that the predicate holds for, in order. An object that cannot tell its properties, as when its file has
/// gone since it was listed, is left out.
QList<ScriptingObject> filter(const QList<ScriptingObject>& objects, const Predicate& predicate);
/// The specifiers of the objects, as the action's output.
Value specifiersOf(const QList<ScriptingObject>& objects);

} // namespace ScriptedItems

} // namespace kestrune

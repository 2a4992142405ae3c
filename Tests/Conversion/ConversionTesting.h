#pragma once

#include "Engine/Conversion/KTConverter.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <QFileInfo>

namespace kestrune {

/// Makes an empty file in the scratch folder, and answers its path.
QString scratchFile(const QString& name);

Descriptor textList(const QStringList& texts);
Descriptor aliasList(const QStringList& paths);

/// Installs, under that name, a scriptable application whose tracks and photos are files and whose playlists and
/// albums are folders. Answers its path.
QString installMediaApplication(const QString& name);
/// One of its objects.
Descriptor mediaObject(const QString& application, FourCharCode classCode, const QString& path);
/// Installs, as "Horavel", a scriptable application of the calendar store's calendars, events and to-dos. Reading
/// an item whose title is "Unreadable" fails with error -10004.
void installCalendarApplication();

/// A conversion action named "<from> to <to>". Without a body its output is its input.
std::shared_ptr<TestAction> conversionAction(const QString& from, const QString& to, TestAction::Body body = {});
/// The built-in conversion actions, and then these.
KTConverter converterWith(const KTConverter::Actions& more = {});

} // namespace kestrune

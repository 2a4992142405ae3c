#pragma once

#include "Platform/Objects/Value.h"

#include <QMimeData>

namespace kestrune::PasteboardType {

/// Plain text.
inline constexpr char String[] = "NSStringPboardType";
/// A list of paths: the local files of a uri-list.
inline constexpr char Filenames[] = "NSFilenamesPboardType";
/// A list of the texts of all URLs of a uri-list, or of a browser's links.
inline constexpr char URL[] = "NSURLPboardType";
/// Two lists, URLs and their titles: a browser's links.
inline constexpr char URLsWithTitles[] = "WebURLsWithTitledPboardType";

} // namespace kestrune::PasteboardType

/// The content of the clipboard or of a drag, by pasteboard type. The four types above are what other programs offer
/// and understand; any other travels under a MIME type made from its name. Needs no widgets.
namespace kestrune::Pasteboard {

QString mimeTypeFor(const QString& type);

bool offers(const QMimeData& pasteboard, const QString& type);
/// The first of the types that is offered, or the empty string.
QString availableType(const QMimeData& pasteboard, const QStringList& types);

QByteArray data(const QMimeData& pasteboard, const QString& type);
QString string(const QMimeData& pasteboard, const QString& type = PasteboardType::String);
/// Nil when the type is not offered or its data is damaged.
Value propertyList(const QMimeData& pasteboard, const QString& type);

void setData(QMimeData& pasteboard, const QString& type, const QByteArray& data);
void setString(QMimeData& pasteboard, const QString& type, const QString& text);
/// False, with nothing written, for a value that is not a property list.
bool setPropertyList(QMimeData& pasteboard, const QString& type, const Value& value);

} // namespace kestrune::Pasteboard

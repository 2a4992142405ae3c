#pragma once

#include <QString>

// How a descriptor is shown to the user. For an object specifier these ask its application, and wait for the answer.
// Safe on any thread.

namespace kestrune {

class Descriptor;
class Image;

/// The name of an application's object, the source form of a record, or the text of anything else. The delimiter
/// stands between the items of a list.
QString _kt_humanReadableNameWithDelimiter(const Descriptor& descriptor, const QString& delimiter = {});
/// A picture of the object that a specifier names, else its application's icon. Null for any other descriptor.
Image _kt_imageRepresentation(const Descriptor& descriptor);

/// Of a photo in the photo library; empty for anything else.
QString thumbnailPath(const Descriptor& specifier);
/// The four-character kind of an album in the photo library; empty for anything else.
QString typeOfAlbum(const Descriptor& specifier);

} // namespace kestrune

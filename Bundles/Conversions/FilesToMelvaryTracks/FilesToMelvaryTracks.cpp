#include "Bundles/Conversions/Support/FileObjectsConversion.h"

namespace kestrune {

/// Gives the music application's tracks of song files. What it asks of the application is in its Info.plist.
class FilesToMelvaryTracks : public FileObjectsConversion { };
KT_REGISTER_ACTION(FilesToMelvaryTracks, KTAliasToSBObjectConversionAction)

} // namespace kestrune

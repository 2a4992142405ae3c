#include "Bundles/Conversions/Support/ObjectFilesConversion.h"

namespace kestrune {

/// Gives the files of the music application's tracks. What it asks of the application is in its Info.plist.
class MelvaryTracksToFiles : public ObjectFilesConversion { };
KT_REGISTER_ACTION(MelvaryTracksToFiles, KTSBObjectToAliasConversionAction)

} // namespace kestrune

#include "Bundles/Conversions/Support/ObjectFilesConversion.h"

namespace kestrune {

/// Gives the files of the photo library's photos. What it asks of the application is in its Info.plist.
class LumistoPhotosToFiles : public ObjectFilesConversion { };
KT_REGISTER_ACTION(LumistoPhotosToFiles, KTSBObjectToAliasConversionAction)

} // namespace kestrune

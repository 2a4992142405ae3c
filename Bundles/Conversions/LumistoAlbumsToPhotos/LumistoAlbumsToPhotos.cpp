#include "Bundles/Conversions/Support/ElementsConversion.h"

namespace kestrune {

/// Gives the photos of the photo library's albums. What it asks of the application is in its Info.plist.
class LumistoAlbumsToPhotos : public ElementsConversion { };
KT_REGISTER_ACTION(LumistoAlbumsToPhotos, KTSBObjectToSBObjectConversionAction)

} // namespace kestrune

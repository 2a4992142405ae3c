#include "Bundles/Conversions/Support/ElementsConversion.h"

namespace kestrune {

/// Gives the tracks of the music application's playlists. What it asks of the application is in its Info.plist.
class MelvaryPlaylistsToTracks : public ElementsConversion { };
KT_REGISTER_ACTION(MelvaryPlaylistsToTracks, KTSBObjectToSBObjectConversionAction)

} // namespace kestrune

/*
 * Keeps the names of media groups and media objects as string constants, so that code refers to
 * them as members and a misspelt one does not compile. The group types stand in one list macro,
 * which takes the name of another macro and applies it to each entry; `MediaNames` passes it the
 * macro that declares a constant. A new group type therefore needs only a new entry in the list,
 * with a backslash at the end of each line but the last. The keys of media objects are declared
 * one by one in the struct.
 */
#pragma once

// clang-format off
/// Applies a macro to the name of each known kind of media group.
#define KT_FOR_EACH_MEDIA_GROUP_TYPE(apply) \
    apply(NVPhotosRootGroupTypeIdentifier) \
    apply(NVPhotosSharedGroupTypeIdentifier) \
    apply(NVPhotosAlbumsGroupTypeIdentifier) \
    apply(NVPhotosAlbumTypeIdentifier) \
    apply(NVPhotosFolderTypeIdentifier) \
    apply(NVPhotosSmartAlbumTypeIdentifier) \
    apply(NVPhotosPublishedAlbumTypeIdentifier) \
    apply(NVPhotosAllMomentsGroupTypeIdentifier) \
    apply(NVPhotosMomentGroupTypeIdentifier) \
    apply(NVPhotosAllCollectionsGroupTypeIdentifier) \
    apply(NVPhotosCollectionGroupTypeIdentifier) \
    apply(NVPhotosAllYearsGroupTypeIdentifier) \
    apply(NVPhotosYearGroupTypeIdentifier) \
    apply(NVPhotosLastImportGroupTypeIdentifier) \
    apply(NVPhotosMyPhotoStreamTypeIdentifier) \
    apply(NVPhotosSharedPhotoStreamTypeIdentifier) \
    apply(NVPhotosFavoritesGroupTypeIdentifier) \
    apply(NVPhotosPanoramasGroupTypeIdentifier) \
    apply(NVPhotosVideosGroupTypeIdentifier) \
    apply(NVLumistoRootGroupTypeIdentifier) \
    apply(NVLumistoAlbumTypeIdentifier) \
    apply(NVLumistoLibraryAlbumTypeIdentifier) \
    apply(NVLumistoSmartAlbumTypeIdentifier) \
    apply(NVLumistoEventAlbumTypeIdentifier) \
    apply(NVLumistoMonthAlbumTypeIdentifier) \
    apply(NVMelvaryPlaylistTypeIdentifier) \
    apply(NVMelvaryRootGroupTypeIdentifier) \
    apply(NVMelvaryPurchasedPlaylistTypeIdentifier) \
    apply(NVMelvarySmartPlaylistTypeIdentifier) \
    apply(NVMelvaryFolderPlaylistTypeIdentifier) \
    apply(NVMelvaryPodcastPlaylistTypeIdentifier) \
    apply(NVMelvaryVideoPlaylistTypeIdentifier) \
    apply(NVMelvaryPartyShufflePlaylistTypeIdentifier) \
    apply(NVMelvaryMoviesPlaylistTypeIdentifier) \
    apply(NVMelvaryTVShowsPlaylistTypeIdentifier) \
    apply(NVMelvaryAudioBooksPlaylistTypeIdentifier) \
    apply(NVMelvaryMusicPlaylistTypeIdentifier) \
    apply(NVMelvaryMentavoPlaylistTypeIdentifier) \
    apply(NVPrismelGenericAlbumTypeIdentifier) \
    apply(NVPrismelUserAlbumTypeIdentifier) \
    apply(NVPrismelUserSmartAlbumTypeIdentifier) \
    apply(NVPrismelSystemSmartAlbumTypeIdentifier) \
    apply(NVPrismelProjectAlbumTypeIdentifier) \
    apply(NVPrismelLibraryFolderTypeIdentifier) \
    apply(NVPrismelFolderAlbumTypeIdentifier) \
    apply(NVPrismelProjectFolderAlbumTypeIdentifier) \
    apply(NVPrismelBookTypeIdentifier) \
    apply(NVPrismelWebGalleryTypeIdentifier) \
    apply(NVPrismelWebJournalTypeIdentifier) \
    apply(NVPrismelLightTableTypeIdentifier) \
    apply(NVPrismelImportTypeIdentifier) \
    apply(NVPrismelSmartWebGalleryTypeIdentifier) \
    apply(NVPrismelProjectSyncoraWebGalleryTypeIdentifier) \
    apply(NVPrismelAlbumSyncoraWebGalleryTypeIdentifier) \
    apply(NVPrismelAllProjectsTypeIdentifier) \
    apply(NVPrismelRootGroupTypeIdentifier) \
    apply(NVPrismelMasterLibraryTypeIdentifier) \
    apply(NVFolderGroupTypeIdentifier) \
    apply(NVFolderRootGroupTypeIdentifier)
// clang-format on

namespace kestrune {

/// The type identifiers of media groups and the keys of media objects. Each holds its own name.
struct MediaNames {
// Makes the member and its text from the same token, so the two cannot differ: `NVPathKey` becomes
// `static constexpr char NVPathKey[] = "NVPathKey";`. Renaming a member thus changes the string as
// well, and with it what stored or compared text must match. The semicolon belongs to the macro
// because the entries of the list have nothing between them.
#define KT_MEDIA_NAME(name) static constexpr char name[] = #name;
    // The macro is passed by its bare name, which the preprocessor leaves alone until the list
    // puts parentheses after it. A name that is listed twice, or also declared below, fails to
    // compile as a repeated member.
    KT_FOR_EACH_MEDIA_GROUP_TYPE(KT_MEDIA_NAME)

    KT_MEDIA_NAME(NVPathKey)
    KT_MEDIA_NAME(NVNameKey)
    KT_MEDIA_NAME(NVMediaObjectKeywordsKey)
    KT_MEDIA_NAME(NVLumistoPluginIdentifier)
    KT_MEDIA_NAME(NVLumistoFlaggedKey)
    KT_MEDIA_NAME(NVLumistoImagePathKey)
    KT_MEDIA_NAME(NVLumistoCommentKey)
    KT_MEDIA_NAME(NVLumistoDateAsTimerIntervalKey)
    KT_MEDIA_NAME(NVLumistoModDateAsTimerIntervalKey)
    KT_MEDIA_NAME(NVLumistoRatingKey)
    KT_MEDIA_NAME(NVLumistoOriginalPathKey)
#undef KT_MEDIA_NAME
};

} // namespace kestrune

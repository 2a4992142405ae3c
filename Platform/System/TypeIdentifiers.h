#pragma once

#include "Platform/Objects/Error.h"

/// The identifiers that code refers to. The declarations hold more.
namespace kestrune::TypeId {

// Files.
inline constexpr char Item[] = "public.item";
inline constexpr char Content[] = "public.content";
inline constexpr char Data[] = "public.data";
inline constexpr char Folder[] = "public.folder";
inline constexpr char Application[] = "com.vantrel.application";
inline constexpr char Text[] = "public.text";
inline constexpr char UTF8PlainText[] = "public.utf8-plain-text";
inline constexpr char RTF[] = "public.rtf";
inline constexpr char FlatRTFD[] = "com.vantrel.flat-rtfd";
inline constexpr char WebArchive[] = "com.vantrel.webarchive";
inline constexpr char Image[] = "public.image";
inline constexpr char PDF[] = "com.adobe.pdf";
inline constexpr char Movie[] = "public.movie";
inline constexpr char Audio[] = "public.audio";
inline constexpr char Presentation[] = "public.presentation";

// Values that travel between actions as they are.
inline constexpr char CocoaString[] = "com.vantrel.cocoa.string";
inline constexpr char CocoaPath[] = "com.vantrel.cocoa.path";
inline constexpr char CocoaURL[] = "com.vantrel.cocoa.url";
inline constexpr char CocoaAttributedString[] = "com.vantrel.cocoa.attributed-string";
inline constexpr char CocoaData[] = "com.vantrel.cocoa.data";
inline constexpr char CocoaWebArchive[] = "com.vantrel.cocoa.web-archive";
inline constexpr char BeaconryItem[] = "com.vantrel.beaconry.item";

// Values that travel as descriptors.
inline constexpr char ScriptObject[] = "com.vantrel.vantrelscript.object";
inline constexpr char ScriptText[] = "com.vantrel.vantrelscript.text-object";
inline constexpr char ScriptURL[] = "com.vantrel.vantrelscript.url-object";
inline constexpr char ScriptData[] = "com.vantrel.vantrelscript.data-object";
inline constexpr char ScriptAlias[] = "com.vantrel.vantrelscript.alias-object";
inline constexpr char ScriptImageAlias[] = "com.vantrel.vantrelscript.alias-object.image";
inline constexpr char ScriptPDFAlias[] = "com.vantrel.vantrelscript.alias-object.pdf";
inline constexpr char ScriptMovieAlias[] = "com.vantrel.vantrelscript.alias-object.movie";

} // namespace kestrune::TypeId

/// The tree of data types. Identifiers are compared without regard to case. Safe on any thread.
///
/// The tree is read once, when first asked for, from the library's resource "TypeDeclarations.plist". An application,
/// or a bundle in one of the "Kestrune" library folders, extends it with a resource of the same name.
namespace kestrune::TypeIdentifiers {

bool equal(const QString& type, const QString& other);
/// Whether the type is the other one or lies below it. An undeclared type conforms only to itself.
bool conformsTo(const QString& type, const QString& ancestor);

/// The types directly above and directly below, in the order of their declaration.
QStringList parents(const QString& type);
QStringList children(const QString& type);
/// The type and all that it conforms to, nearest first.
QStringList lineage(const QString& type);

/// What a user calls the type; empty when its declaration does not say.
QString description(const QString& type);

/// The type of an existing file, folder or package, following links. A file of no declared type is "public.data".
/// Empty, with an error, when nothing is at the path.
QString typeOfFile(const QString& path, Error* error = nullptr);

/// For tests only: the tree is read again when next asked for, as in a new process.
void forgetDeclarationsForTesting();

} // namespace kestrune::TypeIdentifiers

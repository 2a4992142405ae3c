/*
 * Tests how type identifiers relate to each other and which one a file gets. Conformance, lineage,
 * parents and children are first asked of the built-in types, and then of types declared by
 * bundles that a test writes into the user's library. Files are judged by extension, by content,
 * and by whether they are plain files or folders.
 */
#include "Platform/System/Locations.h"
#include "Tests/Conversion/ConversionTesting.h"

namespace kestrune {

using namespace TypeIdentifiers;
using testing::ElementsAre;

namespace {

Dictionary declaration(const QString& type, const QStringList& parents)
{
    return Dictionary { { "Identifier", type }, { "ConformsTo", Array(parents) } };
}

QString declarationsOf(const QString& bundleName)
{
    return Locations::path(
        Folder::UserLibrary, "Kestrune/" + bundleName + "/Contents/Resources/TypeDeclarations.plist");
}

} // namespace

TEST(TypeIdentifiers, ConformanceGoesUpwardOnlyAndIgnoresCase)
{
    EXPECT_TRUE(conformsTo("com.vantrel.Melvary.Track-Object", TypeId::ScriptObject));
    EXPECT_FALSE(conformsTo(TypeId::ScriptObject, TypeId::ScriptText));
    EXPECT_FALSE(conformsTo(TypeId::CocoaPath, TypeId::Item));
    // An undeclared type still conforms to itself, but an empty identifier does not even do that.
    EXPECT_TRUE(conformsTo("test.undeclared", "test.undeclared"));
    EXPECT_FALSE(conformsTo({}, {}));
    // The lineage begins with the type itself and goes on to ever more general ones.
    EXPECT_THAT(
        lineage("public.png"), ElementsAre("public.png", TypeId::Image, TypeId::Data, TypeId::Content, TypeId::Item));
    EXPECT_THAT(children(TypeId::ScriptAlias),
        ElementsAre(TypeId::ScriptImageAlias, TypeId::ScriptPDFAlias, TypeId::ScriptMovieAlias));
}

TEST(TypeIdentifiers, ABundleAddsTypesButCannotRedeclareOrLoopThem)
{
    Dictionary scan = declaration("test.scan", { TypeId::Image });
    scan.set("Extensions", Array { "scan" });
    // Only some entries may take effect: the built-in path type must keep its parent, "test.a"
    // names itself and forms a loop with "test.b", and the last entry is no dictionary.
    writePropertyList(declarationsOf("Scanner.action"),
        Array { scan, declaration(TypeId::CocoaPath, { TypeId::Item }), declaration("test.a", { "test.b", "test.a" }),
            declaration("test.b", { "test.a" }), "no declaration" });
    // A second bundle that cannot be parsed must be logged without keeping the first one's types
    // from loading.
    writeFile(declarationsOf("Damaged.action"), "<plist");
    // Capturing starts before the first question about a type, so that messages from reading the
    // bundles are caught.
    const CapturedLog log;

    EXPECT_EQ(children(TypeId::Image).last(), "test.scan");
    EXPECT_EQ(typeOfFile(scratchFile("page.SCAN")), "test.scan");
    EXPECT_THAT(parents(TypeId::CocoaPath), ElementsAre(TypeId::CocoaString));
    // The walk must end despite the loop, with each type listed once.
    EXPECT_THAT(lineage("test.a"), ElementsAre("test.a", "test.b"));
    EXPECT_TRUE(log.contains("Damaged.action"));
}

TEST(TypeIdentifiers, FilesGetTheNearestDeclaredType)
{
    // Writing a file inside makes the folder exist; the path returned is the folder's own.
    const auto folder = [](const QString& name) { return QFileInfo(scratchFile(name + "/content")).path(); };
    // The same extension can mean different things: "a.app" is a plain file of zero bytes and so
    // mere data, while the folder "b.app" is an application even with a slash at its end. A folder
    // named "b.jpg" stays a folder, and the file without an extension is known by its first bytes.
    const std::pair<QString, const char*> cases[] {
        { scratchFile("a.JPG"), "public.jpeg" },
        { scratchFile("a.svg"), TypeId::Image },
        { scratchFile("a.pdf"), TypeId::PDF },
        { scratchFile("a.mkv"), TypeId::Movie },
        { scratchFile("a.flac"), TypeId::Audio },
        { scratchFile("a.m3u"), "public.playlist" },
        { scratchFile("a.rtf"), TypeId::RTF },
        { scratchFile("a.odp"), TypeId::Presentation },
        { scratchFile("a.docx"), "public.composite-content" },
        { scratchFile("a.cpp"), TypeId::Text },
        { writeFile(scratchPath("no extension"), "%PDF-1.4\n"), TypeId::PDF },
        { writeFile(scratchPath("a.app"), QByteArray(8, '\0')), TypeId::Data },
        { scratchFile("a.definition"), "com.vantrel.kestrune-type-definition" },
        { folder("b.definition"), "com.vantrel.kestrune-type-definition" },
        { folder("b.app") + '/', TypeId::Application },
        { folder("b.jpg"), TypeId::Folder },
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(typeOfFile(path), type) << qPrintable(path);

    Error error;
    // The extension would suggest a type, but a file that does not exist gets none, and the error
    // tells why.
    EXPECT_EQ(typeOfFile(scratchPath("missing.jpg"), &error), "");
    EXPECT_EQ(error.code(), ENOENT);
}

} // namespace kestrune

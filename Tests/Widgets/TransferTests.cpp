/*
 * Checks the traffic of data with other programs: MIME data is built by hand, turned into
 * pasteboard types and back, sent through the clipboard, and offered to a drop handler. The
 * pasteboard calls take the QMimeData as an argument, so the conversions need no clipboard. The
 * drag test puts the same question outside and inside a drag of the program's own and compares the
 * answers.
 */
#include "Platform/System/FileNames.h"
#include "Platform/Widgets/Clipboard.h"
#include "Platform/Widgets/Drag.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QDropEvent>

namespace kestrune {
namespace {

TEST(Pasteboard, MapsWhatOtherProgramsOffer)
{
    QMimeData files;
    // The slash that ends a folder's address is cut off, %20 becomes a space, and localhost counts
    // as this machine. The address on another host has no local path and is left out.
    files.setData("text/uri-list", "file:///a/b%20c/\r\nfile://localhost/d\r\nfile://elsewhere/e\r\n");
    EXPECT_EQ(Pasteboard::propertyList(files, PasteboardType::Filenames), (Array { "/a/b c", "/d" }));

    // A name that is not UTF-8 is dropped and dragged by its bytes.
    QMimeData latin;
    latin.setData("text/uri-list", "file:///a/caf%E9\r\n");
    const Value latinPaths = Array { FileNames::text("/a/caf\xe9") };
    EXPECT_EQ(Pasteboard::propertyList(latin, PasteboardType::Filenames), latinPaths);
    QMimeData dragged;
    ASSERT_TRUE(Pasteboard::setPropertyList(dragged, PasteboardType::Filenames, latinPaths));
    EXPECT_EQ(dragged.data("text/uri-list").trimmed(), "file:///a/caf%E9");

    QMimeData link;
    const QString text = "https://example.org/\nBücher";
    // The format holds UTF-16 code units, hence two bytes for each, with a line break between
    // address and title.
    link.setData("text/x-moz-url", QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size()));
    EXPECT_EQ(Pasteboard::availableType(link, { PasteboardType::Filenames, PasteboardType::URL }), PasteboardType::URL);
    EXPECT_EQ(Pasteboard::propertyList(link, PasteboardType::URLsWithTitles),
        (Array { Array { "https://example.org/" }, Array { "Bücher" } }));
}

TEST(Pasteboard, CarriesOwnTypesOverTheClipboardAndRefusesDamage)
{
    const Dictionary list { { "Actions", Array { 1, "two" } } };
    auto contents = std::make_unique<QMimeData>();
    ASSERT_TRUE(Pasteboard::setPropertyList(*contents, "Some type", list));
    Pasteboard::setData(*contents, "Damaged", "bplist00");
    Clipboard::setContents(std::move(contents));
    EXPECT_EQ(Pasteboard::propertyList(Clipboard::contents(), "Some type"), list);
    EXPECT_TRUE(Pasteboard::propertyList(Clipboard::contents(), "Damaged").isNil());
}

TEST(Drag, AnotherProgramIsNeverToldToMove)
{
    const auto answerToMove = [](const QMimeData& contents, Qt::DropActions offered) {
        QDropEvent event({}, offered, &contents, Qt::LeftButton, Qt::ShiftModifier);
        Drag::answer(event, Qt::MoveAction);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    EXPECT_EQ(answerToMove(QMimeData(), Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(answerToMove(QMimeData(), Qt::MoveAction), Qt::IgnoreAction);

    QWidget source;
    // While the subscription lives, the lambda stands in for the drag itself. Inside a run the
    // program is its own source, so the move that was refused above is granted.
    const Subscription mouse = Drag::replace(answerToMove);
    EXPECT_EQ(Drag::run(source, std::make_unique<QMimeData>()), Qt::MoveAction);
    EXPECT_FALSE(Drag::source());
}

} // namespace
} // namespace kestrune

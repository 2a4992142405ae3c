/*
 * Exercises the library panel, the list cell with an info string under its title, and the
 * description pane with its label-and-value lines, all as real widgets. Where positions matter, a
 * test shows the widget, runs the event loop so that layouts settle, and then reads geometry back
 * from the child widgets. Description items go to the pane by pointer, and null empties it. The
 * panel's last place, the URL handlers, the clipboard and the responder chain reach beyond a
 * single widget.
 */
#include "Engine/Library/Views/KTDescriptionImageTextCell.h"
#include "Engine/Library/Views/KTDescriptionLineItemView.h"
#include "Engine/Library/Views/KTDescriptionViewController.h"
#include "Engine/Library/Views/KTLibraryPanel.h"
#include "Platform/Widgets/ResponderChain.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocumentFragment>

namespace kestrune {
namespace {

TEST(LibraryPanel, OpensNearTheCornerAndThenWhereItWasLeft)
{
    KTLibraryPanel panel;
    EXPECT_EQ(panel.geometry(), QRect(50, 50, 357, 600));
    showAndActivate(panel);
    panel.setGeometry(120, 90, 400, 300);
    // The move and resize have to be delivered before the second panel is made. The first panel is
    // still alive then, so its place cannot be handed on by its destructor alone.
    QCoreApplication::processEvents();

    KTLibraryPanel next;
    showAndActivate(next);
    EXPECT_EQ(next.geometry(), panel.geometry());
}

TEST(LibraryPanel, OnlyAMenuItemHidesItAndTheApplicationHearsOfIt)
{
    struct Host final : Responder {
        std::optional<Command> commandNamed(const QString& name) override
        {
            if (name != KTSetShowingLibraryCommand)
                return std::nullopt;
            return Command { [this](QObject* sender) { heard.append(sender->property(KTShowingLibraryProperty)); } };
        }
        QVariantList heard;
    } host;
    // Locals are destroyed in reverse order, so this place in the chain ends while the responder
    // it was made for still exists.
    const auto placeInChain = ResponderChain::attach(*qApp, host);

    const QAction item;
    auto& panel = KTLibraryPanel::sharedLibraryPanel();
    // Traced from a hidden panel: the item shows it, the call without a sender leaves it shown,
    // and the item's second call hides it. The host hears a single false, so showing is not
    // reported to it.
    orderFrontKestruneLibraryPanel(&item);
    orderFrontKestruneLibraryPanel();
    panel.displayVariables();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.selectedVariables().size(), 1);
    orderFrontKestruneLibraryPanel(&item);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(host.heard == QVariantList { false });
}

TEST(DescriptionCell, DrawsTheInfoStringBelowTheTitle)
{
    QListWidget list;
    list.setItemDelegate(new KTDescriptionImageTextCell(&list));
    auto* item = new QListWidgetItem("Title", &list);
    const QRect row = list.visualItemRect(item);
    // Splits one grab of the row into two images of equal size. The row rectangle was taken before
    // the info string is set, so both grabs cover the same area and can be compared pixel by
    // pixel.
    const auto halves = [&] {
        const QImage picture = list.viewport()->grab(row).toImage();
        const int half = picture.height() / 2;
        return std::pair(picture.copy(0, 0, row.width(), half), picture.copy(0, half, row.width(), half));
    };
    const auto [top, bottom] = halves();
    item->setData(KTDescriptionImageTextCell::InfoStringRole, "A summary\nof two lines");
    // The title must already sit in the upper half while there is no info string. A title centred
    // in the row would move here, and the pictures would differ.
    EXPECT_TRUE(halves().first == top);
    EXPECT_FALSE(halves().second == bottom);
}

TEST(DescriptionPane, KeepsItsLinesForTheSameItemAndItsLabelColumnForAnother)
{
    KTDescriptionViewController pane;
    pane.resize(300, 400);
    showAndActivate(pane);
    // Runs pending layout work first, so that x() is settled when a caller reads it. Gives null
    // when no label has exactly this text.
    const auto valueOf = [&](const QString& text) {
        QCoreApplication::processEvents();
        const auto labels = pane.findChildren<QLabel*>();
        const auto found = std::ranges::find(labels, text, &QLabel::text);
        return found == labels.end() ? nullptr : *found;
    };

    const KTDescriptionViewItem sorts { .name = "Sort", .summary = "Sorts.", .version = "1.0" };
    pane.setDescriptionViewItem(&sorts);
    QLabel* version = valueOf("1.0");
    ASSERT_TRUE(version);
    const int valuesStart = version->x();
    // An equal item at another address. The pane must keep the very same label widget, as the
    // pointer comparison shows, so it cannot go by the item's address.
    const KTDescriptionViewItem same = sorts;
    pane.setDescriptionViewItem(&same);
    EXPECT_EQ(valueOf("1.0"), version);

    // Shares no line with the first item, and neither has related items. The values still start at
    // the same x, because the column is sized for the widest label of all keys and not for those
    // shown.
    const KTDescriptionViewItem warns { .name = "Warn", .alert = "Careful", .copyright = "Ours" };
    pane.setDescriptionViewItem(&warns);
    ASSERT_TRUE(valueOf("Ours"));
    EXPECT_EQ(valueOf("Ours")->x(), valuesStart) << "as wide as the widest label, \"Related Actions:\"";
    EXPECT_EQ(valueOf("Careful")->x(), valuesStart);
    pane.setDescriptionViewItem(nullptr);
    EXPECT_FALSE(valueOf("Ours"));
}

TEST(DescriptionLine, LabelsEachKeyAndStartsEveryValueAtOnePlace)
{
    QStringList keys;
    int widest = 0;
    for (const auto& [key, label] : KTDescriptionLineItemView::labelsForKeys()) {
        keys.append(key);
        widest = std::max(widest, QFontMetrics(KTDescriptionLineItemView::labelFont()).horizontalAdvance(label));
    }
    EXPECT_EQ(keys,
        (QStringList { "alert", "requires", "inputDescription", "options", "outputDescription",
            "relatedItemsDescription", "note", "version", "website", "copyright" }));
    EXPECT_EQ(KTDescriptionLineItemView::labelsForKeys()[5].second, "Related Actions:");
    // The column is four pixels wider than the widest label in the bold font, so a label of 100
    // gives 104.
    EXPECT_EQ(KTDescriptionLineItemView::maxLabelWidth(), widest + 4);
    EXPECT_TRUE(KTDescriptionLineItemView::labelFont().bold());

    KTDescriptionLineItemView line;
    line.setLabelKey("version");
    line.setValueString("1.0");
    EXPECT_EQ(line.label()->text(), "Version:");
    EXPECT_EQ(line.label()->width(), KTDescriptionLineItemView::maxLabelWidth());
    EXPECT_EQ(line.valueString(), "1.0");
    // Too narrow for both, the value goes below the label.
    showAndActivate(line);
    // The second width leaves 20 pixels beside the label column, too few for the value. The check
    // width < 400 picks out that round, which needs the column plus 20 to stay under 400.
    for (const int width : { 400, KTDescriptionLineItemView::maxLabelWidth() + 20 }) {
        line.resize(width, 100);
        QCoreApplication::processEvents();
        const bool isBelow = line.valueField()->y() > line.label()->geometry().bottom();
        EXPECT_EQ(isBelow, width < 400) << width;
        EXPECT_LE(line.valueField()->geometry().right(), width) << width;
    }
    // A key with no label of its own is shown as it stands.
    line.setLabelKey("colour");
    EXPECT_EQ(line.label()->text(), "colour");

    // The pane makes one line for each text, in the order of the keys.
    KTDescriptionViewController pane;
    const KTDescriptionViewItem item { .name = "Sort", .note = "N", .version = "2", .copyright = "C" };
    pane.setDescriptionViewItem(&item);
    QStringList shown;
    for (const auto* each : pane.findChildren<KTDescriptionLineItemView*>())
        shown.append(each->labelKey() + "=" + each->valueString());
    EXPECT_EQ(shown, (QStringList { "note=N", "version=2", "copyright=C" }));
}

TEST(DescriptionLine, AClickOpensOnlyTheWebSiteOfAWebSiteLine)
{
    // It shows what it is given to open, and complains that it has no such page.
    const auto click = [&](const QString& key, const QString& value) {
        // Receives the addresses: its setSource slot is called by name, and source() then tells
        // what was opened, or gives an empty address if nothing was.
        QTextBrowser opened;
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(scheme, &opened, "setSource");
        KTDescriptionLineItemView line;
        line.setLabelKey(key);
        line.setValueString(value);
        line.resize(300, 30);
        QTest::mouseClick(&line, Qt::LeftButton, {}, { 150, 10 });
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(scheme);
        return opened.source().toString();
    };
    EXPECT_EQ(click("website", "https://example.org/actions"), "https://example.org/actions");
    EXPECT_EQ(click("website", " http://example.org "), "http://example.org");
    // One has another scheme, one has none, and one has a web scheme but no host.
    for (const char* value : { "file:///etc/passwd", "not an address", "https://" })
        EXPECT_EQ(click("website", value), "") << value;
    EXPECT_EQ(click("copyright", "https://example.org/"), "");
}

TEST(DescriptionPane, WrapsLongAddressesToItsWidthInsteadOfScrollingSideways)
{
    KTDescriptionViewController pane;
    pane.resize(420, 400);
    showAndActivate(pane);
    const QString address = "https://example.org/actions/a-rather-long-path/with/many/parts/index.html?lang=en";
    const QString path = "/usr/share/kestrune/Library/SomeVeryLongFolderNameWithoutAnyBreaks/Inside";
    const KTDescriptionViewItem item {
        .name = "Fetch", .note = "Reads " + path + " first.", .version = "1.0", .website = address
    };
    pane.setDescriptionViewItem(&item);
    const auto fits = [&] {
        QCoreApplication::processEvents();
        const QWidget* content = pane.widget();
        return content->width() <= pane.viewport()->width() && !pane.horizontalScrollBar()->isVisible();
    };
    EXPECT_TRUE(fits());
    for (const int width : { 300, 220, 420 }) {
        pane.resize(width, 400);
        EXPECT_TRUE(fits()) << width;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            EXPECT_LE(label->geometry().right(), pane.viewport()->width()) << label->text().toStdString();
    }

    // What the pane shows reads as it was written.
    QStringList shown;
    // Labels may hold markup, and zero-width spaces (U+200B) as places to break. Both are taken
    // out before comparing with the plain text.
    for (const QLabel* label : pane.findChildren<QLabel*>())
        shown.append(QTextDocumentFragment::fromHtml(label->text()).toPlainText().remove(QChar(0x200B)));
    EXPECT_TRUE(shown.contains(address));
    EXPECT_TRUE(shown.contains("Reads " + path + " first."));
    EXPECT_TRUE(shown.contains("1.0"));
}

TEST(DescriptionPane, CopiesALongValueAsItWasWritten)
{
    KTDescriptionViewController pane;
    pane.resize(260, 400);
    showAndActivate(pane);
    const QString path = "/usr/share/kestrune/Library/SomeVeryLongFolderNameWithoutAnyBreaks/Inside";
    const QString address = "https://example.org/actions/a-rather-long-path/index.html?lang=en";
    const KTDescriptionViewItem item { .name = "Fetch", .summary = "Fetches " + address, .note = path };
    pane.setDescriptionViewItem(&item);
    QCoreApplication::processEvents();

    for (const QString& value : { path, "Fetches " + address }) {
        const auto labels = pane.findChildren<QLabel*>();
        const auto found = std::ranges::find_if(
            labels, [&](const QLabel* label) { return QString(label->text()).remove(QChar(0x200B)) == value; });
        ASSERT_NE(found, labels.end()) << value.toStdString();
        QLabel* label = *found;
        // Without places to break in the label, the copy below would prove nothing.
        ASSERT_NE(label->text(), value) << "is given places to break";
        label->setFocus();
        label->setSelection(0, int(label->text().size()));
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The two values differ, so the second round cannot pass on what the first left in the
        // clipboard.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), value);
    }
}

} // namespace
} // namespace kestrune

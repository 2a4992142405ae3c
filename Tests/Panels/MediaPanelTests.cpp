/*
 * Runs the media panel and its browser view on small files written into the media folders, and
 * checks what is listed, drawn, dragged and announced. The model loads in the background, so names
 * are read through a helper that first waits until loading has ended. The panel is one shared
 * object and the chosen media type is kept in the user defaults, so a stored type has to be set
 * before the view opens.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Library/Views/KTMediaPanel.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Pasteboard.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Media/MediaBrowserView.h"
#include "Platform/Widgets/Media/MediaObjectsModel.h"
#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QApplication>
#include <QListView>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeWidget>

namespace kestrune {
namespace {

QString addFile(Folder folder, const QString& name)
{
    // One byte is no real media; files are listed by their names, not by what they hold.
    return writeFile(Locations::path(folder, name), "x");
}

MediaObjectsModel& loadedModel(const QWidget& browser)
{
    // The cast holds only while the list shows this model directly, with no proxy between them.
    auto* model = static_cast<MediaObjectsModel*>(browser.findChild<QListView*>()->model());
    EXPECT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    return *model;
}

QStringList listedNames(const QWidget& browser)
{
    const MediaObjectsModel& model = loadedModel(browser);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.objectAt(row).name);
    return names;
}

QAbstractButton* segment(const QWidget& panel, MediaType type)
{
    // Takes the type as a position, so the tool buttons must be created in the order of the type's
    // values. Past the end the result is null.
    return panel.findChildren<QToolButton*>().value(int(type));
}

TEST(MediaPanel, ListsTheMediaOfTheSelectedFolderAndDragsThemAsFiles)
{
    // Nothing may be linked yet when the body starts, and other tests here use the plug-in
    // manager, so it needs a process of its own.
    if (!runsInAFreshProcess())
        return;
    const QString second = addFile(Folder::Music, "Album/Track 2.mp3");
    const QString tenth = addFile(Folder::Music, "Album/Track 10.FLAC");
    // Only the first is a song to list. The others are a picture, a text, a hidden file and a file
    // in a hidden folder.
    for (const char* name : { "aria.wav", "Album/cover.png", "notes.txt", ".hidden.mp3", ".trash/gone.mp3" })
        addFile(Folder::Music, name);
    // A link back to the top folder, which a walk that follows links would enter again and again.
    QFile::link(Locations::path(Folder::Music), Locations::path(Folder::Music, "Album/circle"));

    EXPECT_FALSE(KTNVMediaBrowserSoftLinking::isLinked());
    auto& panel = KTMediaPanel::sharedMediaPanel();
    panel.showWindow();
    // Numbers in names sort by value, since by characters "Track 10" would come before "Track 2".
    // The extension counts in capitals too.
    EXPECT_EQ(listedNames(panel), QStringList({ "aria", "Track 2", "Track 10" }));

    auto* groups = panel.findChild<QTreeWidget*>();
    ASSERT_EQ(groups->topLevelItem(0)->childCount(), 1);
    groups->setCurrentItem(groups->topLevelItem(0)->child(0));
    EXPECT_EQ(listedNames(panel), QStringList({ "Track 2", "Track 10" }));

    auto* list = panel.findChild<QListView*>();
    list->selectAll();
    ASSERT_EQ(panel.selectedMediaObjects().size(), 2);
    EXPECT_EQ(panel.selectedMediaObjects().last().path, tenth);
    EXPECT_TRUE(list->dragEnabled());
    const std::unique_ptr<QMimeData> drag(list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    EXPECT_EQ(
        Pasteboard::propertyList(*drag, PasteboardType::Filenames).toStringList(), QStringList({ second, tenth }));

    panel.close();
    addFile(Folder::Music, "Ballad.mp3");
    panel.showWindow();
    EXPECT_TRUE(listedNames(panel).contains("Ballad"));
}

TEST(MediaPanel, OpensOnTheStoredTypeAndStoresTheChosenOne)
{
    addFile(Folder::Movies, "Film.mp4");
    addFile(Folder::Music, "Song.mp3");
    addFile(Folder::Pictures, "Damaged.png");
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(Locations::path(Folder::Pictures, "Red.png"));
    UserDefaults::standard().set(MediaBrowserMediaTypeKey, 2);

    auto& panel = KTMediaPanel::sharedMediaPanel();
    panel.showWindow();
    EXPECT_TRUE(segment(panel, MediaType::Movie)->isChecked());
    EXPECT_EQ(listedNames(panel), QStringList { "Film" });

    // The answer for the songs comes too late to be shown.
    panel.displayAudioBrowser();
    EXPECT_TRUE(segment(panel, MediaType::Audio)->isChecked());
    segment(panel, MediaType::Image)->click();
    ASSERT_EQ(listedNames(panel), QStringList({ "Damaged", "Red" }));
    EXPECT_EQ(UserDefaults::standard().value(MediaBrowserMediaTypeKey), 1);

    const QModelIndex red = loadedModel(panel).index(1);
    EXPECT_TRUE(waitUntil([&] {
        // At one device pixel per point, 400 x 200 shrinks to 80 x 40, where row 40 would lie just
        // outside. The pixel is red if the picture is centred in a square of 80 or fills it.
        return red.data(Qt::DecorationRole).value<QIcon>().pixmap(80).toImage().pixelColor(40, 40) == Qt::red;
    }));
}

TEST(MediaPanel, HidesGroupsOfOtherKindsAndSurvivesABadStoredType)
{
    EXPECT_TRUE(KTMediaPanel::shouldDisplayMediaGroup(KTNVMediaBrowserSoftLinking::NVLumistoAlbumTypeIdentifier));
    EXPECT_FALSE(KTMediaPanel::shouldDisplayMediaGroup("unknown"));

    addFile(Folder::Music, "Hidden/a.mp3");
    addFile(Folder::Music, "Shown/b.mp3");
    // Not a usable type, yet the groups of the music folder are expected, so the view falls back
    // to audio. They are counted right after show(), with no wait, unlike the names in the list.
    UserDefaults::standard().set(MediaBrowserMediaTypeKey, 7);
    MediaBrowserView browser(*KTNVMediaBrowserSoftLinking::NVPluginManager(),
        { [](const MediaGroup& group) { return group.name != "Hidden"; }, [](auto) { return QString(); } });
    browser.show();
    const QTreeWidgetItem* root = browser.findChild<QTreeWidget*>()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "Shown");
}

TEST(MediaPanel, ShadesAlternateRowsToSuitADarkScheme)
{
    const QPalette usual = QApplication::palette();
    QPalette dark = usual;
    dark.setColor(QPalette::Base, QColor(30, 33, 36));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::AlternateBase, Qt::white);
    QApplication::setPalette(dark);
    const MediaBrowserView browser(*KTNVMediaBrowserSoftLinking::NVPluginManager(),
        { [](auto&) { return true; }, [](auto) { return QString(); } });
    // The usual palette is back before the check, so the view must have picked its shade while it
    // was built. A base of (30, 33, 36) has a lightness of about 0.13, against 1 for the white set
    // as the alternate.
    QApplication::setPalette(usual);
    EXPECT_LT(browser.findChild<QListView*>()->palette().color(QPalette::AlternateBase).lightnessF(), 0.25);
}

/// Keeps the names that a list draws.
struct DrawnNames : QProxyStyle {
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // The cast gives null for options of other kinds, so only view items are noted, with the
        // text that the style is asked to draw. A later drawing of a row replaces its earlier
        // entry.
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option))
            names.insert(item->index.row(), item->text);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable QMap<int, QString> names;
};

TEST(MediaPanel, GivesAPhotoNameTwoLinesAndShortensItsMiddlePastThem)
{
    const QString name = "Holiday at the beach with the whole family 2023";
    const QString unbroken = "IMG_20240512_183045_panorama_from_the_hill";
    QDir().mkpath(Locations::path(Folder::Pictures));
    for (const QString& photo : { QString("Cat"), name, unbroken })
        QImage(8, 8, QImage::Format_RGB32).save(Locations::path(Folder::Pictures, photo + ".png"));
    addFile(Folder::Music, name + ".mp3");
    // Declared before the browser so that it outlives the list, which does not own its style.
    DrawnNames drawn;
    MediaBrowserView browser(*KTNVMediaBrowserSoftLinking::NVPluginManager(),
        { [](auto&) { return true; }, [](auto) { return QString(); } });
    auto* list = browser.findChild<QListView*>();
    list->setStyle(&drawn);
    browser.resize(400, 500);
    browser.show();

    ASSERT_EQ(listedNames(browser).size(), 1);
    // The list lays its items out on a later turn of the event loop, and draws nothing before.
    list->doItemsLayout();
    list->viewport()->grab();
    EXPECT_EQ(drawn.names.value(0), name);

    browser.setMediaType(MediaType::Image);
    ASSERT_EQ(listedNames(browser), QStringList({ "Cat", name, unbroken }));
    list->doItemsLayout();
    list->viewport()->grab();
    EXPECT_EQ(drawn.names.value(0), "Cat");
    for (const int row : { 1, 2 }) {
        const QString full = row == 1 ? name : unbroken;
        const QStringList lines = drawn.names.value(row).split(QChar::LineSeparator);
        ASSERT_EQ(lines.size(), 2) << drawn.names.value(row).toStdString();
        EXPECT_TRUE(full.startsWith(lines[0]) && lines[0].size() > 3) << lines[0].toStdString();
        if (full.contains(u' ')) {
            // The space at the break belongs to neither line: after a first line "Holiday at", 10
            // long, full.at(10) is that space.
            EXPECT_EQ(full.at(lines[0].size()), u' ') << "breaks between words";
        }
        EXPECT_TRUE(lines[1].contains(u'…') && full.endsWith(lines[1].section(u'…', 1))) << lines[1].toStdString();
        for (const QString& line : lines)
            EXPECT_LE(
                list->fontMetrics().horizontalAdvance(line), list->visualRect(list->model()->index(row, 0)).width());
    }
}

TEST(MediaPanel, TellsEachLiveRegistrationOfOpeningAndClosing)
{
    struct Recorder final : KTMediaPanelObserver {
        void mediaPanelDidOpen() override { heard += "open "; }
        void mediaPanelDidClose() override { heard += "close "; }
        QString heard;
    };
    auto& panel = KTMediaPanel::sharedMediaPanel();
    const auto recorder = std::make_shared<Recorder>();
    panel.addObserver(recorder);
    panel.addObserver(recorder);
    // Nothing here keeps this recorder alive, so it may be gone when the panel opens. The next
    // line removes one that was never added, which must leave the others alone.
    panel.addObserver(std::make_shared<Recorder>());
    panel.removeObserver(Recorder());

    // Two registrations hear the opening twice. Removing takes away one of them, so the closing is
    // heard once, and closing a closed panel tells nobody.
    panel.togglePanel();
    EXPECT_TRUE(panel.isVisible());
    panel.removeObserver(*recorder);
    panel.togglePanel();
    EXPECT_FALSE(panel.isVisible());
    panel.close();
    EXPECT_EQ(recorder->heard, "open open close ");
}

} // namespace
} // namespace kestrune

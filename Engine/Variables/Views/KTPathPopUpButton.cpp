/*
 * Offers paths and variables in one menu and keeps one choice, a path or a variable. m_path holds
 * the path with its home folder abbreviated, or is empty. A choice from the menu, a panel or a
 * drop goes through chooseItem() to setPath(), which lets go of the variable, commits the binding
 * and has _updateItems() select the matching item. buildItems() makes the whole menu from the
 * flags and has to run again after they change, while _updateItems() only adds or removes the item
 * of a path that is not listed.
 */
#include "Engine/Variables/Views/KTPathPopUpButton.h"

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextDocument>

namespace kestrune {

REGISTER_FORM_CLASS(KTPathPopUpButton)

namespace {

// The property has three states. Unset and true both let the pop-up work; set to false, it keeps
// buildItems() from filling the menu and _updateItems() from touching it.
constexpr char testingProperty[] = "isTestingInterface";

// "~/Applications/Foo.app" becomes "Foo" and "notes.txt" stays as it is. A path without a last
// component is shown whole.
QString displayName(const QString& path)
{
    const QString name = Files::lastComponent(Files::expandTilde(path));
    if (name.isEmpty())
        return path;
    return Files::extension(name) == u"app" ? Files::removingExtension(name) : name;
}

QStringList standardFolders()
{
    QStringList paths;
    for (const Folder folder : { Folder::Desktop, Folder::Home, Folder::LocalApplications, Folder::Documents,
             Folder::Downloads, Folder::Movies, Folder::Music, Folder::Pictures })
        paths.append(Files::abbreviateWithTilde(Locations::path(folder)));
    // A desktop may let the home folder serve for any of the others.
    paths.removeDuplicates();
    return paths;
}

// Keyed by the shown name, so two applications of one name give one entry. The local folder is
// read second and its insert replaces the system's entry.
QStringList applications()
{
    QMap<QString, QString> pathsByName;
    for (const Folder folder : { Folder::SystemApplications, Folder::LocalApplications }) {
        for (const QString& path : Applications::bundlePaths()) {
            if (Files::isInside(path, Locations::path(folder)))
                pathsByName.insert(displayName(path), path);
        }
    }
    QStringList paths = pathsByName.values();
    // The map's own order goes by character code, which would put "Zebra" before "apple".
    std::ranges::sort(paths, [](const QString& first, const QString& second) {
        return displayName(first).toCaseFolded().localeAwareCompare(displayName(second).toCaseFolded()) < 0;
    });
    return paths;
}

/// Older documents may hold a variable's UUID where the path belongs.
bool isBareUUID(const QString& path)
{
    // A UUID's 32 digits and four hyphens make 36 characters. The digits themselves are not
    // checked, but a file that exists under such a name still counts as a path.
    return path.size() == 36 && path.count(u'-') == 4 && !path.contains(u'/') && !QFileInfo::exists(path);
}

// Every path that enters m_path goes through here, so that equal paths compare equal as strings. A
// variable form gives an empty path, as variables are kept apart from m_path.
QString storedForm(const QString& path)
{
    return hasVariableForm(path) ? QString() : Files::abbreviateWithTilde(path);
}

} // namespace

KTPathPopUpButton::KTPathPopUpButton(QWidget* parent) : KTVariablePopUpButton(parent)
{
    // The width does not follow the names of the files.
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(14);
    _setupItems();
}

/// In the order of the archive.
std::span<const KTPathPopUpButton::ArchivedFlag> KTPathPopUpButton::archivedFlags()
{
    // The archive constructor and encodeWithCoder() both walk this table, so a flag added here is
    // read and written alike.
    static constexpr ArchivedFlag flags[] = {
        { KTCanChooseNewPaths, &KTPathPopUpButton::m_canChooseNewPaths },
        { KTCanChooseExistingPaths, &KTPathPopUpButton::m_canChooseExistingPaths },
        { KTCanChooseDirectories, &KTPathPopUpButton::m_canChooseDirectories },
        { KTCanChooseFiles, &KTPathPopUpButton::m_canChooseFiles },
        { KTShowStandardPaths, &KTPathPopUpButton::m_showStandardPaths },
        { KTShowPathComponents, &KTPathPopUpButton::m_showPathComponents },
        { KTDisplayPanelAsSheet, &KTPathPopUpButton::m_displayPanelAsSheet },
        { KTCanChooseApplications, &KTPathPopUpButton::m_canChooseApplications },
        { KTShowPlaceholder, &KTPathPopUpButton::m_showPlaceholder },
    };
    return flags;
}

KTPathPopUpButton::KTPathPopUpButton(const Dictionary& archive, QWidget* parent) : KTPathPopUpButton(parent)
{
    // A flag that is missing or of another type leaves the member at its default. Numbers are
    // accepted as well as booleans.
    for (const auto& [key, member] : archivedFlags()) {
        if (const Value flag = archive[key]; flag.isBool() || flag.isNumber())
            this->*member = flag.toBool();
    }
    if (const Value placeholder = archive[KTPlaceholder]; placeholder.isString())
        m_placeholder = placeholder.toString();
    // The delegated constructor has already built a menu from the default flags and may have taken
    // a path from it. That path is dropped before the menu is made again, or takeSelectedPath()
    // would keep it.
    m_path.clear();
    _setupItems();
}

void KTPathPopUpButton::encodeWithCoder(Dictionary& archive) const
{
    for (const auto& [key, member] : archivedFlags())
        archive.set(key, this->*member);
    archive.set(KTPlaceholder, m_placeholder);
}

bool KTPathPopUpButton::hasTesting()
{
    return QCoreApplication::instance()->property(testingProperty).isValid();
}

bool KTPathPopUpButton::inTesting()
{
    return QCoreApplication::instance()->property(testingProperty).toBool();
}

void KTPathPopUpButton::awakeFromForm(QWidget&, const std::shared_ptr<Observable>&)
{
    // This comes before buildItems(), which reads both members. The flag hides the item, and the
    // fallback title is there in case the flag is turned on later.
    if (m_placeholder.isEmpty()) {
        m_showPlaceholder = false;
        m_placeholder = KTLocalized("No Selection");
    }
    buildItems();
    // The path that was taken before the form had configured the pop-up is no choice of anybody's.
    if (!Binding::find(*this, KTPathBinding)) {
        m_path.clear();
        _setupItems();
    }
}

void KTPathPopUpButton::attachToAction(const std::shared_ptr<KTBundleAction>& action)
{
    KTVariablePopUpButton::attachToAction(action);
    // The action is to run with the folder that the user sees.
    takeSelectedPath();
}

// The key of the path binding comes first; without one the base class's key is used.
QString KTPathPopUpButton::observedParameterKey() const
{
    const QString key = KTObservedParameterKey(*this, { KTPathBinding });
    return key.isEmpty() ? KTVariablePopUpButton::observedParameterKey() : key;
}

// The path

QString KTPathPopUpButton::expandedPath() const
{
    return Files::expandTilde(m_path);
}

// Path and variable exclude each other, so the variable is released here, as useVariable() clears
// the path. No signal is sent; chooseItem() adds that for a user's choice.
void KTPathPopUpButton::setPath(const QString& path)
{
    updateParameterWithValue({});
    m_path = storedForm(path);
    Binding::commit(*this, KTPathBinding, m_path);
    _updateItems();
}

// The value comes from the binding, so it is shown but not committed back. False leaves other
// bindings to the caller.
bool KTPathPopUpButton::showBoundValue(const QString& name, const Value& value)
{
    if (name != KTPathBinding)
        return false;
    m_path = storedForm(value.toString());
    _updateItems();
    return true;
}

// With no placeholder, the first listed folder is what the pop-up displays, so it becomes the
// path, for example "~/Desktop". A placeholder in first position has another tag and leaves the
// path empty, and an existing path or variable is never replaced.
void KTPathPopUpButton::takeSelectedPath()
{
    const PopUpItem selected = selectedItem();
    if (m_path.isEmpty() && selected.tag == ListedPathTag && selectedVariableUUID().isEmpty())
        setPath(selected.representedObject);
}

void KTPathPopUpButton::setCustomPaths(const QStringList& paths)
{
    m_customPaths = paths;
    buildItems();
}

// While updates are off, a new path changes m_path but not the menu; turning them on again brings
// the menu up to date.
void KTPathPopUpButton::setShouldUpdateItems(bool shouldUpdate)
{
    m_shouldUpdateItems = shouldUpdate;
    _updateItems();
}

// The menu

void KTPathPopUpButton::_setupItems()
{
    buildItems();
    takeSelectedPath();
}

Image KTPathPopUpButton::_imageAtPath(const QString& path) const
{
    const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(Files::expandTilde(path)));
    KTImageRegistry& images = KTImageRegistry::sharedImageRegistry();
    if (Image image = images.imageForURL(url, KTImageSize::Small); !image.isNull())
        return image;
    // Nothing is at the path yet.
    const QString extension = Files::extension(path);
    // Where folders can be chosen, a name without an extension is taken for a folder; otherwise
    // the extension decides the icon.
    return m_canChooseDirectories && extension.isEmpty()
        ? images.imageFromSystemNamed("GenericFolderIcon", KTImageSize::Small)
        : images.iconForFileType(extension, KTImageSize::Small);
}

// The action captures the path by value because it runs long after the caller's string is gone.
PopUpItem KTPathPopUpButton::itemForPath(const QString& path, Tag tag)
{
    return { .title = displayName(path),
        .tag = tag,
        .representedObject = path,
        .icon = iconFor(_imageAtPath(path)),
        .action = [this, path] { chooseItem(path); } };
}

void KTPathPopUpButton::appendPaths(const QStringList& paths)
{
    for (const QString& path : paths)
        appendItem(itemForPath(path, ListedPathTag));
    // The separator follows only a group that has items, so an empty group does not leave two
    // separators in a row.
    if (!paths.isEmpty())
        appendItem(PopUpItem::separator());
}

void KTPathPopUpButton::buildItems()
{
    clear();
    if (hasTesting() && !inTesting())
        return;

    if (m_showPlaceholder && !m_placeholder.isEmpty()) {
        appendItem({ .title = m_placeholder, .tag = PlaceholderTag, .action = [this] { chooseItem({}); } });
        appendItem(PopUpItem::separator());
    }
    if (m_showStandardPaths && m_canChooseDirectories)
        appendPaths(standardFolders());
    if (m_showStandardPaths && m_canChooseApplications)
        appendPaths(applications());
    appendPaths(m_customPaths);

    constexpr auto command = PopUpItem::Kind::Command;
    if (m_canChooseNewPaths) {
        appendItem({ .kind = command, .title = KTLocalized("New\\U2026"), .tag = NewTag, .action = [this] {
                        chooseNewPath();
                    } });
    }
    if (m_canChooseExistingPaths) {
        appendItem({ .kind = command, .title = KTLocalized("Other\\U2026"), .tag = OtherTag, .action = [this] {
                        choosePath();
                    } });
    }
    // Without New and Other, nothing follows the last list of paths but the variables section, which brings its own.
    if (count() > 0 && item(count() - 1).kind == PopUpItem::Kind::Separator)
        removeItem(count() - 1);
    createVariablesSection();
    // Comes last because placing the current path's item depends on where New, Other and the
    // variables section are.
    _updateItems();
}

// Expects the path in stored form and converts the items to match. Only listed paths are compared,
// so the current path's own item is not found.
int KTPathPopUpButton::_indexOfItemWithPath(const QString& path) const
{
    for (int index = 0; index < count(); ++index) {
        const PopUpItem each = item(index);
        if (each.tag == ListedPathTag && storedForm(each.representedObject) == path)
            return index;
    }
    return -1;
}

int KTPathPopUpButton::insertCurrentPathItem()
{
    // In a menu of Desktop, separator, New, Other, the walk stops at 2. A separator goes in before
    // New, the one after Desktop serves as the upper one, and the path lands at 2: Desktop,
    // separator, path, separator, New, Other.
    int index = 0;
    while (index < count() && !QList<int> { NewTag, OtherTag, KTVariablesSectionTag }.contains(item(index).tag))
        ++index;
    // Separators of its own part it from the paths above and from New and Other below; the variables section brings
    // its own.
    const auto isSeparator = [this](int at) { return item(at).kind == PopUpItem::Kind::Separator; };
    // These separators carry the path item's tag, so _updateItems() removes them together with it.
    if (index < count() && item(index).tag != KTVariablesSectionTag)
        insertItemAtIndex(PopUpItem::separator(CurrentPathTag), index);
    if (index > 0 && !isSeparator(index - 1))
        insertItemAtIndex(PopUpItem::separator(CurrentPathTag), index++);
    insertItemAtIndex(itemForPath(m_path, CurrentPathTag), index);
    return index;
}

void KTPathPopUpButton::_updateItems()
{
    if (!m_shouldUpdateItems || (hasTesting() && !inTesting()))
        return;

    // The current path has an item for as long as no other item stands for it. It goes with its own separator, and
    // with no other item.
    const bool hadItem = indexOfItemWithTag(CurrentPathTag) >= 0;
    removeAllItemsWithTag(CurrentPathTag);
    const bool hasPath = !m_path.isEmpty() && !isBareUUID(m_path);
    // Without a usable path the first item is selected, which is the placeholder when that is
    // shown. A result of -1 means that the path is not listed and needs an item of its own.
    int index = hasPath ? _indexOfItemWithPath(m_path) : 0;
    const bool hasItem = index < 0;
    if (hasItem)
        index = insertCurrentPathItem();
    // The variables section is parted from the items above it, when there are any.
    if (hadItem != hasItem && indexOfItemWithTag(KTVariablesSectionTag) >= 0)
        createVariablesSection();
    // The index was found before the variables section was rebuilt, and still holds because that
    // section lies below it.
    setCurrentIndex(index);

    // "/srv/data/a.txt" reads "srv > data > a.txt". The root has no components and is shown as it
    // is.
    const QStringList components = expandedPath().split(u'/', Qt::SkipEmptyParts);
    const QString trail = components.isEmpty() ? expandedPath() : components.join(" > ");
    // A file's name is no markup.
    setToolTip(Qt::mightBeRichText(trail) ? Qt::convertFromPlainText(trail) : trail);
}

// Choosing

void KTPathPopUpButton::chooseItem(const QString& path)
{
    setPath(path);
    Q_EMIT pathChosen(m_path);
}

void KTPathPopUpButton::choosePath()
{
    const bool choosesFiles = m_canChooseFiles || m_canChooseApplications;
    FilePanel panel;
    // Folders together with files or applications give the mixed mode, and folders alone the
    // folder mode. Without folders the panel keeps its default mode.
    if (m_canChooseDirectories)
        panel.mode = choosesFiles ? FilePanel::Mode::FilesAndFolders : FilePanel::Mode::Folders;
    panel.title = panel.prompt = KTLocalized("Choose");
    panel.extensions = m_canChooseApplications ? QStringList { "app", "desktop" } : m_allowedFileTypes;
    if (m_canChooseApplications)
        panel.typeName = KTLocalized("Applications");
    // The folders that hold applications are the system's.
    panel.canCreateFolders = !m_canChooseApplications;
    // The panel starts among the applications only when nothing else can be chosen.
    if (m_canChooseApplications && !m_canChooseFiles && !m_canChooseDirectories)
        panel.directory = Locations::resolve("/Applications/");
    runPanel(panel);
}

void KTPathPopUpButton::chooseNewPath()
{
    runPanel({ .mode = FilePanel::Mode::Save, .extensions = m_allowedFileTypes });
}

void KTPathPopUpButton::runPanel(const FilePanel& panel)
{
    // The handler may run after the pop-up has been destroyed, so it holds a QPointer and not a
    // bare pointer. An empty list leaves the present choice alone.
    panel.begin(m_displayPanelAsSheet ? this : nullptr, [self = QPointer(this)](const QStringList& paths) {
        if (self && !paths.isEmpty())
            self->chooseItem(paths.first());
    });
}

// Variables

std::shared_ptr<KTVariable> KTPathPopUpButton::defaultNewVariable() const
{
    return std::make_shared<KTVariable>(KTVariableIdentifier::PathTemplate);
}

void KTPathPopUpButton::useVariable(const QString& uuid)
{
    KTVariablePopUpButton::useVariable(uuid);
    // If the base class did not take the variable, the path stays.
    if (selectedVariableUUID() != uuid)
        return;
    // The path is cleared directly because setPath() would also release the variable that was just
    // chosen.
    m_path.clear();
    Binding::commit(*this, KTPathBinding, m_path);
    _updateItems();
}

// Drags

bool KTPathPopUpButton::_allowDrag(const QMimeData& contents) const
{
    if (!Pasteboard::offers(contents, PasteboardType::Filenames))
        return KTVariablePopUpButton::_allowDrag(contents);
    const QStringList paths = Pasteboard::propertyList(contents, PasteboardType::Filenames).toStringList();
    if (paths.size() != 1)
        return false;
    const QFileInfo file(paths.first());
    // Where files and folders are both allowed, any single path passes, even one that does not
    // exist. Otherwise it must exist and be of the right kind: with files only, a folder gives
    // true != true and is refused.
    return (m_canChooseFiles && m_canChooseDirectories) || (file.exists() && file.isDir() != m_canChooseFiles);
}

void KTPathPopUpButton::concludeDragOperation(const QMimeData& contents)
{
    // Variables take precedence when the drag offers them. A dropped file goes through
    // chooseItem(), so it is announced like a choice from the menu.
    if (Pasteboard::offers(contents, KTVariablesPboardType))
        return KTVariablePopUpButton::concludeDragOperation(contents);
    if (const QStringList paths = Pasteboard::propertyList(contents, PasteboardType::Filenames).toStringList();
        !paths.isEmpty())
        chooseItem(paths.first());
}

} // namespace kestrune

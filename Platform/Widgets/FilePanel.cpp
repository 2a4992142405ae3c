#include "Platform/Widgets/FilePanel.h"

#include "Platform/System/Files.h"
#include "Platform/System/Replaceable.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Sheets.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QTreeView>

namespace kestrune {

namespace {

using Mode = FilePanel::Mode;

Replaceable<std::function<QStringList(const FilePanel&)>> replacement;

/// The size the user last gave a panel, which the next one starts at; Qt keeps only the columns' widths.
QSize chosenSize;
/// Where the user last chose something, where a panel that is given no folder starts; else the home folder, since a
/// program started from a menu has no working directory that means anything to the user.
QString chosenFolder;

/// Qt's dialog opens in the working directory when asked for one that is missing, such as a Documents folder that was
/// never made; the folder that holds it is a better guess at what the user looks for.
QString nearestExistingFolder(QString path)
{
    while (!QFileInfo(path).isDir() && Files::parent(path) != path)
        path = Files::parent(path);
    return path;
}

/// No desktop's own dialog can choose a bundle, or both files and folders, so for those this is Qt's, with its own
/// idea of what may be chosen.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(const FilePanel& panel) : m_panel(panel)
    {
        setOption(DontUseNativeDialog, needsOwnRules());
        setWindowTitle(panel.title);
        setAcceptMode(panel.mode == Mode::Save ? AcceptSave : AcceptOpen);
        setFileMode(qtFileMode());
        setOption(ShowDirsOnly, panel.mode == Mode::Folders);
        setOption(ReadOnly, !panel.canCreateFolders);
        if (!panel.extensions.isEmpty())
            setNameFilter(nameFilter());
        if (!panel.prompt.isEmpty())
            setLabelText(Accept, panel.prompt);
        QString start = panel.directory;
        if (start.isEmpty())
            start = QFileInfo(chosenFolder).isDir() ? chosenFolder : QDir::homePath();
        setDirectory(nearestExistingFolder(start));
        selectFile(panel.fileName);
        connect(this, &QFileDialog::directoryEntered, this, &FileDialog::chooseEnteredBundle);
    }

    QStringList chosenPaths() const
    {
        if (result() != Accepted)
            return {};
        return needsOwnRules() ? m_chosen : selectedFiles();
    }

    void accept() override
    {
        const QStringList paths = selectedFiles();
        const bool canChoose
            = !paths.isEmpty() && std::ranges::all_of(paths, std::bind_front(&FileDialog::isChoosable, this));
        if (needsOwnRules() && canChoose)
            choose(paths);
        else if (!needsOwnRules()
            || !std::ranges::all_of(paths, [](const auto& path) { return QFileInfo(path).isFile(); }))
            QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (!event->spontaneous() && !m_startSize.isValid())
            resize(m_startSize = chosenSize.isValid() ? chosenSize : sizeFittingColumns());
    }

    void done(int code) override
    {
        if (m_startSize.isValid() && size() != m_startSize)
            chosenSize = size();
        if (code == Accepted)
            chosenFolder = directory().absolutePath();
        QFileDialog::done(code);
    }

private:
    /// Qt starts the dialog at a size that cuts its columns short: sizes, kinds and dates. Once the user has set their
    /// widths, Qt keeps them, and the dialog starts at a size that shows them.
    QSize sizeFittingColumns()
    {
        auto* list = findChild<QTreeView*>("treeView");
        if (!list || !list->isVisibleTo(this))
            return size();
        QHeaderView& header = *list->header();
        if (!QSettings(QSettings::UserScope, "QtProject").contains("FileDialog/treeViewHeader")) {
            // The columns of Qt's model of files, each with a long text of its kind.
            const QString longTexts[] = {
                locale().formattedDataSize(1023),
                QMimeDatabase().mimeTypeForName("text/plain").comment(),
                locale().toString(QDateTime({ 2000, 12, 28 }, { 23, 58, 58 }), QLocale::ShortFormat),
            };
            const int margins = 4 * style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int column = 1; column <= 3 && column < header.count(); ++column) {
                const QString title = header.model()->headerData(column, Qt::Horizontal).toString();
                const int textWidth = std::max(header.fontMetrics().horizontalAdvance(title),
                    list->fontMetrics().horizontalAdvance(longTexts[column - 1]));
                header.resizeSection(column, std::max(header.sectionSize(column), textWidth + margins));
            }
        }
        // The list reads its folder only once it shows, and a long folder then takes room for the scroll bar.
        const QScrollBar& scrollBar = *list->verticalScrollBar();
        const int scrollBarWidth
            = scrollBar.isVisibleTo(list) ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &scrollBar);
        const int missing = header.length() + scrollBarWidth - list->viewport()->width();
        return { width() + std::max(0, missing), height() };
    }

    QString nameFilter() const
    {
        const QString patterns = "*." + m_panel.extensions.join(" *.");
        return tr("%1 (%2)").arg(m_panel.typeName.isEmpty() ? tr("Files") : m_panel.typeName, patterns);
    }

    bool needsOwnRules() const { return m_panel.mode == Mode::FilesAndFolders || !m_panel.extensions.isEmpty(); }

    FileMode qtFileMode() const
    {
        if (m_panel.mode == Mode::Save)
            return AnyFile;
        if (m_panel.mode == Mode::Folders)
            return Directory;
        return m_panel.allowsMultipleSelection ? ExistingFiles : ExistingFile;
    }

    bool hasWantedExtension(const QString& path) const
    {
        return m_panel.extensions.contains(Files::extension(path), Qt::CaseInsensitive);
    }

    bool isChoosable(const QString& path) const
    {
        const QFileInfo item(path);
        if (item.isDir())
            return hasWantedExtension(path) || m_panel.mode == Mode::Folders || m_panel.mode == Mode::FilesAndFolders;
        if (m_panel.mode == Mode::Save)
            return item.dir().exists();
        return item.exists() && (m_panel.extensions.isEmpty() || hasWantedExtension(path));
    }

    void chooseEnteredBundle(const QString& path)
    {
        if (!hasWantedExtension(path))
            return;
        setDirectory(Files::parent(path));
        choose({ path });
    }

    void choose(QStringList paths)
    {
        if (m_panel.mode == Mode::Save) {
            if (!hasWantedExtension(paths.first()))
                paths.first() += u'.' + m_panel.extensions.first();
            if (QFileInfo::exists(paths.first()) && !confirmReplacing(paths.first()))
                return;
        }
        m_chosen = paths;
        done(Accepted);
    }

    bool confirmReplacing(const QString& path)
    {
        const Alert question {
            .message = tr("%1 already exists.\nDo you want to replace it?").arg(Files::lastComponent(path)),
            .buttons = { tr("Cancel"), tr("Replace") },
            .escapeButton = 0,
        };
        return question.run(this).button == 1;
    }

    const FilePanel m_panel;
    QStringList m_chosen;
    QSize m_startSize;
};

} // namespace

void FilePanel::begin(QWidget* view, std::function<void(const QStringList&)> handler) const
{
    if (const auto chooser = replacement.get())
        return handler(chooser(*this));
    auto dialog = std::make_unique<FileDialog>(*this);
    const auto finish = [dialog = dialog.get(), handler = std::move(handler)](int) { handler(dialog->chosenPaths()); };
    Sheets::begin(view, std::move(dialog), finish);
}

QStringList FilePanel::run(QWidget* view) const
{
    if (const auto chooser = replacement.get())
        return chooser(*this);
    QStringList paths;
    auto dialog = std::make_unique<FileDialog>(*this);
    const auto finish = [&paths, dialog = dialog.get()](int) { paths = dialog->chosenPaths(); };
    Sheets::run(view, std::move(dialog), finish);
    return paths;
}

Subscription FilePanel::replace(std::function<QStringList(const FilePanel&)> chooser)
{
    return replacement.replace(std::move(chooser));
}

} // namespace kestrune

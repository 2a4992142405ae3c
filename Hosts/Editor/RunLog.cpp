/*
 * Shows a run as rows of text, with a picture for the state and a duration at the end. Calls
 * arrive in the order of the run: beginRun empties the list, beginAction opens a row, endAction
 * closes it, and one of the runDid methods closes what is left and adds a final row. The open rows
 * are kept by action UUID, and m_runTimer is valid only from beginRun to endRun, which is how the
 * other methods tell whether a run is going on.
 */
#include "Hosts/Editor/RunLog.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Hosts/Editor/EditorResources.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTextDocument>
#include <QTimer>

namespace kestrune {
namespace {

enum Column { MessageColumn, DurationColumn };

} // namespace

RunLog::RunLog(QWidget* parent) : QTreeWidget(parent)
{
    setAccessibleName(editorText("Log"));
    setHeaderLabels({ editorText("Log"), editorText("Duration") });
    // Otherwise the spare width would go to the durations instead of the messages.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(MessageColumn, QHeaderView::Stretch);
    headerItem()->setTextAlignment(DurationColumn, Qt::AlignTrailing | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(ExtendedSelection);
    setFrameShape(NoFrame);
}

void RunLog::beginRun()
{
    // The open rows point at items that clear() deletes, so they are dropped with them.
    m_runningActions.clear();
    clear();
    m_runTimer.start();
}

void RunLog::beginAction(const KTAction& action)
{
    OpenRow& row = m_runningActions[action.UUID()];
    row.item = addRow(action.name(), KTImageRegistry::progressImage());
    row.timer.start();
}

void RunLog::endAction(const KTAction& action)
{
    // An action without an open row yields an empty OpenRow, whose item is null. That is the case
    // once endRun has closed the rows, so a late end leaves the picture and time they got there.
    if (const OpenRow row = m_runningActions.take(action.UUID()); row.item)
        closeRow(row, KTImageRegistry::successImage());
}

void RunLog::addMessage(const QString& message, KTLogLevel level)
{
    Image image;
    if (level == KTLogLevelWarn)
        image = KTImageRegistry::warningImage();
    else if (level == KTLogLevelError)
        image = KTImageRegistry::errorImage();
    // Only the first line gets the picture, as the exchange leaves an empty one for the rest:
    // "a\n\nb" as a warning gives a row "a" with the picture and a row "b" without.
    for (const QString& line : message.split(u'\n', Qt::SkipEmptyParts))
        addRow(line, std::exchange(image, {}));
}

void RunLog::runDidComplete()
{
    endRun(editorText("Workflow completed"), KTImageRegistry::successImage());
}

void RunLog::runDidStop()
{
    // A stop can be reported more than once.
    if (m_runTimer.isValid())
        endRun(editorText("Workflow stopped"), KTImageRegistry::warningImage());
}

void RunLog::runDidFail(const Error& error)
{
    // Without a run in progress the rows are those of an earlier run, and there is no start to
    // measure the duration from.
    if (!m_runTimer.isValid())
        beginRun();
    addError(error);
    // The entries that are errors get rows of their own, between the main error and the closing
    // row.
    for (const Value& entry : error.details()[KTActionErrorKey].toArray()) {
        if (const auto loadingError = entry.as<Error>())
            addError(*loadingError);
    }
    endRun(editorText("Workflow failed"), KTImageRegistry::errorImage());
}

std::optional<Command> RunLog::commandNamed(const QString& name)
{
    if (name == CommandName::Copy)
        return Command { [this](QObject*) { copySelectedRows(); },
            [this](QAction&) { return selectionModel()->hasSelection(); } };
    if (name == CommandName::SelectAll)
        return Command { [this](QObject*) { selectAll(); } };
    // Passed on, these would remove actions while the user is looking at selected rows.
    if (name == CommandName::Cut || name == CommandName::Delete)
        return Command { [](QObject*) {}, [](QAction&) { return false; } };
    return std::nullopt;
}

QTreeWidgetItem* RunLog::addRow(const QString& text, const Image& image)
{
    auto* item = new QTreeWidgetItem(this, { text });
    // As rich text the tool tip wraps long lines, and the conversion escapes markup, so that "<b>"
    // in a message is shown as typed.
    item->setToolTip(MessageColumn, Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
    item->setTextAlignment(DurationColumn, Qt::AlignTrailing | Qt::AlignVCenter);
    // A row without a picture keeps the room for one, so that the texts line up.
    item->setData(
        MessageColumn, Qt::DecorationRole, image.isNull() ? QVariant(QColor(Qt::transparent)) : iconFor(image));

    // Scrolling lays out every row, so it waits until a burst of them is over.
    if (!std::exchange(m_isScrollPending, true)) {
        // The first row of a burst starts the timer and the others find the flag set, so 100 rows
        // within 30 ms cause one scroll. With `this` as its context, the timer does nothing once
        // the log is destroyed.
        QTimer::singleShot(std::chrono::milliseconds(30), this, [this] {
            m_isScrollPending = false;
            scrollToBottom();
        });
    }
    return item;
}

void RunLog::closeRow(const OpenRow& row, const Image& image)
{
    row.item->setIcon(MessageColumn, iconFor(image));
    // 1234 ms is shown as 1.234 s, with the decimal sign of the locale.
    row.item->setText(DurationColumn, editorText("%@ s", locale().toString(row.timer.elapsed() / 1000.0, 'f', 3)));
}

void RunLog::addError(const Error& error)
{
    // Texts that are empty leave no blank rows, since addMessage skips empty lines.
    const QStringList texts { error.description(), error.failureReason(), error.recoverySuggestion() };
    addMessage(texts.join(u'\n'), KTLogLevelError);
}

void RunLog::endRun(const QString& text, const Image& image)
{
    // Actions still open take the picture of the run's end, such as the warning after a stop. The
    // exchange empties the table, so an endAction that comes later finds nothing to close.
    for (const OpenRow& row : std::exchange(m_runningActions, {}))
        closeRow(row, image);
    closeRow({ addRow(text, image), m_runTimer }, image);
    // This marks the run as over, so that runDidStop ignores a repeated stop and runDidFail starts
    // a new list.
    m_runTimer.invalidate();
}

void RunLog::copySelectedRows()
{
    QStringList lines;
    // The iterator walks the rows from top to bottom, whatever the order in which they were
    // selected.
    for (QTreeWidgetItemIterator row(this, QTreeWidgetItemIterator::Selected); *row; ++row)
        lines.append((*row)->text(MessageColumn));
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

} // namespace kestrune

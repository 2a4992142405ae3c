#pragma once

#include "Engine/Actions/KTActionRunner.h"
#include "Platform/Objects/Error.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QElapsedTimer>
#include <QTreeWidget>

namespace kestrune {

class Image;

/// Lists what the latest run did: its actions with their durations, their messages, and how it ended. Its rows can be
/// selected and copied.
class RunLog : public QTreeWidget, public Responder {
public:
    explicit RunLog(QWidget* parent = nullptr);

    void beginRun();
    void beginAction(const KTAction& action);
    void endAction(const KTAction& action);
    void addMessage(const QString& message, KTLogLevel level);

    /// A run ends with one of these. It may fail without having begun.
    void runDidComplete();
    void runDidStop();
    void runDidFail(const Error& error);

    std::optional<Command> commandNamed(const QString& name) override;

private:
    struct OpenRow {
        QTreeWidgetItem* item = nullptr;
        QElapsedTimer timer;
    };

    QTreeWidgetItem* addRow(const QString& text, const Image& image);
    void closeRow(const OpenRow& row, const Image& image);
    void addError(const Error& error);
    void endRun(const QString& text, const Image& image);
    void copySelectedRows();

    /// By the action's UUID.
    QHash<QString, OpenRow> m_runningActions;
    QElapsedTimer m_runTimer;
    bool m_isScrollPending = false;
};

} // namespace kestrune

#pragma once

#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"

namespace kestrune {

class KTRemoteRunner;
class KTRunnerProcess;
class KTWorkflow;

/// Is told of a run in the runner process. The actions that its callbacks name are stand-ins: see `KTRemoteRunner`.
///
/// A run that was launched has exactly one outcome: "did run", "did stop" or "did error" as in process, or else
/// `workflowDidError` or `stopWithError`.
class KTRunnerInterfaceDelegate : public KTWorkflowRunnerDelegate {
public:
    /// Names the connection.
    virtual QString UUID() const = 0;
    /// The document that is run, if the delegate holds it. Every action's output comes with its end; only then does
    /// the output that an action collects by running once for each item of a list come back too.
    virtual std::shared_ptr<KTWorkflow> workflow() const { return nullptr; }

    /// With the runner when the process has been launched, and with null when it has gone.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): by value, because the overrides keep it
    virtual void setRunner(std::shared_ptr<KTRunner>) { }
    /// The process could not load the workflow, or did not start it in time.
    virtual void workflowDidError(const Error&) { }
    /// The process died before its run had ended. The error has the library's domain and code 0.
    virtual void stopWithError(const Error&) { }
    /// The process has exited, for whatever reason. Always last.
    virtual void kestruneRunnerDied() { }
};

/// The calling side of a run in the runner process, "Kestrune Runner": checks the document, starts the process,
/// answers what it asks of the document and the input, and follows it until it has exited.
///
/// It follows one process at a time: the next launch invalidates the connection, and so does the interface's death.
/// Made with `std::make_shared`. Main thread only.
class KTRunnerInterface : public std::enable_shared_from_this<KTRunnerInterface> {
public:
    /// How long the process has to start the run.
    static constexpr std::chrono::seconds startTimeout { 30 };

    std::shared_ptr<KTRunnerInterfaceDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KTRunnerInterfaceDelegate> delegate) { m_delegate = std::move(delegate); }
    bool shouldDisplayProgressInMenuBar() const { return m_shouldDisplayProgressInMenuBar; }
    void setShouldDisplayProgressInMenuBar(bool shouldDisplay) { m_shouldDisplayProgressInMenuBar = shouldDisplay; }

    /// True when the process was started. A document without actions gives false and no error.
    bool runWorkflowAtPath(const QString& path, const Value& input, Error* error = nullptr);
    /// The path may be empty.
    bool runWorkflowWithPropertyList(
        const Dictionary& propertyList, const QString& path, const Value& input, Error* error = nullptr);

    /// Whether a document of this version can be run: any up to the present one, and one that names none.
    static bool checkDocumentVersion(const Dictionary& propertyList);

    // What the process is told, when it asks, of the run that was last launched: the document, where it was read
    // from (empty for none), its input, and what names the connection, the delegate's `UUID`.

    Dictionary propertyList() const { return m_propertyList; }
    QString path() const { return m_path; }
    Value input() const { return m_input; }
    /// The input as the process gets it, archived when the run was launched. Nothing for no input.
    std::optional<QByteArray> archivedInputData() const { return m_archivedInput; }
    QString UUID() const;

    /// Stops following the process, which stops its run, unheard, and returns when the process has exited.
    void invalidateConnection();

    /// Null, and 0, while there is no process.
    std::shared_ptr<KTRunner> runner() const;
    qint64 processId() const;

private:
    bool launchRunner(const Dictionary& startMessage, Error* error);
    void handleMessage(const Value& message);
    Value answer(const QString& question) const;
    void workflowDidError(const Error& error);
    void startDidTimeOut();
    void connectionDied();
    void taskDied();

    /// How long a process that is no longer wanted has to wind down.
    static constexpr std::chrono::seconds exitTimeout { 15 };

    std::weak_ptr<KTRunnerInterfaceDelegate> m_delegate;
    bool m_shouldDisplayProgressInMenuBar = false;
    Dictionary m_propertyList;
    QString m_path;
    Value m_input;
    /// Made when the run is launched, so that a failure is that call's and a later edit does not reach the run.
    QByteArray m_archivedPropertyList;
    std::optional<QByteArray> m_archivedInput;
    std::shared_ptr<KTRunnerProcess> m_process;
    std::shared_ptr<KTRemoteRunner> m_runner;
    quint64 m_launchCount = 0;
    Subscription m_startTimer;
};

} // namespace kestrune

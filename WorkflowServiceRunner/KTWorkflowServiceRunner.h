#pragma once

#include "Engine/Editor/KTWorkflowControllerDelegate.h"
#include "Platform/System/NamedPasteboard.h"

namespace kestrune {

class KTServiceWorkflowMetaData;

/// The pasteboard type under which a failed service leaves its error's description.
inline constexpr char KTServiceErrorPasteboardType[] = "NSServiceErrorReturnPasteboardType";

/// One run of a service: takes the input from a pasteboard, runs the workflow in the runner process, and puts the
/// output back, each as the types that the service declares. Main thread only.
class KTWorkflowServiceRunner : public KTWorkflowControllerDelegate {
public:
    using CompletionBlock = std::function<void(const Error& error, const Value& result)>;

    KTWorkflowServiceRunner(QUrl workflowURL, const QString& pasteboardName);
    ~KTWorkflowServiceRunner() override;

    /// Whatever happens, the block is called exactly once, on a later turn of the event loop. The caller keeps the
    /// runner until then.
    void runWorkflowWithCompletionBlock(CompletionBlock completionBlock);

    /// The input is nil for a service that takes none.
    std::optional<Value> getInputFromPasteBoard(
        const KTServiceWorkflowMetaData& metaData, Error* error = nullptr) const;
    bool writeOutputToPasteBoard(
        const Value& output, const KTServiceWorkflowMetaData& metaData, Error* error = nullptr) const;

    void workflowControllerDidRun(KTWorkflowController& controller) override;
    void workflowControllerDidStop(KTWorkflowController& controller) override;
    void workflowControllerDidError(KTWorkflowController& controller, const Error& error) override;

private:
    bool startRun(Error* error);
    void presentError(const Error& error) const;
    void completeWorkflowRun(const Value& result, Error error);

    const QUrl m_workflowURL;
    const NamedPasteboard m_pasteboard;
    std::shared_ptr<KTServiceWorkflowMetaData> m_metaData;
    std::shared_ptr<KTWorkflowController> m_controller;
    CompletionBlock m_completionBlock;
};

} // namespace kestrune

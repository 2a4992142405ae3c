/*
 * Runs one service workflow: loads it, reads its input from a named pasteboard, hands it to a
 * controller, and puts the outcome back on that pasteboard before the caller is told. A run either
 * fails while starting or goes on until the controller reports to its delegate, which is the
 * runner. Both ways end in completeWorkflowRun(), which gives up the stored block when it first
 * uses it, so only the first outcome counts.
 */
#include "WorkflowServiceRunner/KTWorkflowServiceRunner.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTTextDetector.h"
#include "Engine/Core/KTTextExtensions.h"
#include "Engine/Core/KTTypeRegistry.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTServiceWorkflowMetaData.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Codecs/RichText.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/Stores/WebArchive.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {
namespace {

constexpr char misconfiguredText[] = "The Service cannot be run because it is not configured correctly.";
constexpr char badInputText[] = "There was a problem with the input to the Service.";
constexpr char badResultText[] = "There was a problem returning the result from the Service.";

Error serviceError(const char* text)
{
    return KTError(KTGeneralError, _KTKestruneFrameworkString("WorkflowServiceRunner", text));
}

// The order of `types` is the order of preference: flat RTFD is taken before RTF when both are
// there. Nil if none is.
Value firstAvailable(const Dictionary& pasteboard, const QStringList& types)
{
    for (const QString& type : types) {
        if (pasteboard.containsKey(type))
            return pasteboard[type];
    }
    return {};
}

// Only chooses the wording of a failure in getInputFromPasteBoard(); it does not keep a type from
// being read.
bool isReadable(const KTType& type)
{
    return type.isCustomApplicationType() || type.category() == KTTypeCategory::Text
        || type.category() == KTTypeCategory::FilesAndFolders || type.category() == KTTypeCategory::Other;
}

/// Nil when the pasteboard holds nothing of the type.
Value readInput(const Dictionary& pasteboard, const KTType& type)
{
    // Rich text and web content are tested before the categories, so that neither can be taken for
    // a plain string or a list of files.
    if (type.kestruneTypeID() == KTTypeID::RichText)
        return decodeRichText(firstAvailable(pasteboard, { TypeId::FlatRTFD, TypeId::RTF }).toData());
    if (type.kestruneTypeID() == KTTypeID::WebContent)
        return WebArchive::fromData(pasteboard[WebArchive::pasteboardType].toData());
    if (type.category() == KTTypeCategory::Text)
        return pasteboard[NamedPasteboard::stringType].asString();
    if (type.category() == KTTypeCategory::FilesAndFolders)
        return pasteboard[NamedPasteboard::filenamesType].asArray();

    // Of the types that get this far, only a custom application type can give an input, decoded as
    // a list. The others end as nil.
    const Value data = firstAvailable(pasteboard, type.utiTypes());
    return type.isCustomApplicationType() && data.isData() ? Descriptor::fromData(DescriptorType::List, data.toData())
                                                           : std::nullopt;
}

/// Picks the pieces of the declared kind out of the text.
Value processInput(const Value& input, const KTType& type, Error* error)
{
    // Without a list of matches the result is nil, and the detector's own error explains it.
    const auto matches
        = KTTextDetector::sharedTextDetector().matchesInString(input.toString(), type.kestruneTypeID(), error);
    return matches ? Value(Array(*matches)) : Value();
}

/// A string or an attributed text. Nil for an output that is no text.
Value textOf(const Value& output)
{
    const auto descriptor = output.as<Descriptor>();
    // A descriptor is unpacked first, so a script's result and a plain value take the same path,
    // and a single value is treated as a list.
    const Array items((descriptor ? descriptor->toValue() : output).toList());
    // The first item decides how the whole list is joined: "a" and "b" become two lines. An empty
    // list has no first item and gives nil.
    if (items.firstObject().isString())
        return items.join("\n");
    return items.firstObject().is<AttributedText>() ? KTStringObjectWithArray(items, "\n") : Value();
}

} // namespace

KTWorkflowServiceRunner::KTWorkflowServiceRunner(QUrl workflowURL, const QString& pasteboardName)
    : m_workflowURL(std::move(workflowURL))
    , m_pasteboard(pasteboardName)
{
    // Checks the member, because the parameter has already been moved from.
    requireParameter(!m_workflowURL.isEmpty(), "workflowURL");
}

// The controller holds a plain pointer to this object and is shared, so it may live longer.
// Without this it could call a runner that is gone.
KTWorkflowServiceRunner::~KTWorkflowServiceRunner()
{
    if (m_controller)
        m_controller->setDelegate(nullptr);
}

void KTWorkflowServiceRunner::runWorkflowWithCompletionBlock(CompletionBlock completionBlock)
{
    // Stored before anything can fail, since completeWorkflowRun() does nothing without a block.
    m_completionBlock = std::move(completionBlock);
    try {
        if (Error error; !startRun(&error))
            completeWorkflowRun({}, error);
    } catch (...) {
        // An exception while starting is turned into an ordinary error, so the caller still gets
        // its answer.
        completeWorkflowRun({}, KTError(KTGeneralError, currentExceptionReason()));
    }
}

bool KTWorkflowServiceRunner::startRun(Error* error)
{
    const auto workflow = KTWorkflow::createWithContentsOfURL(m_workflowURL, error);
    if (!workflow)
        return false;
    // Kept in a member because the output type is needed when the run ends, long after this method
    // has returned. Null if the workflow is of another kind.
    m_metaData = std::dynamic_pointer_cast<KTServiceWorkflowMetaData>(workflow->_workflowMetaData());
    if (!m_metaData)
        Log::message("Workflow's metaData should be service metaData!");
    // A controller says nothing about a workflow that cannot run, and the client would wait for ever.
    if (!m_metaData || !workflow->canRun())
        return fail(error, serviceError(misconfiguredText));

    // Tests the optional, not the value: a service without input gives a nil value and goes on,
    // while nullopt means that reading failed.
    const auto input = getInputFromPasteBoard(*m_metaData, error);
    if (!input)
        return false;

    m_controller = std::make_shared<KTWorkflowController>();
    m_controller->setWorkflow(workflow);
    m_controller->setRunLocally(false);
    // The delegate and the input must be set before run(), or an early end would go unreported and
    // the workflow would start without its input.
    m_controller->setDelegate(this);
    m_controller->setShouldDisplayProgressInMenuBar(true);
    workflow->setInput(*input);
    m_controller->run();
    return true;
}

std::optional<Value> KTWorkflowServiceRunner::getInputFromPasteBoard(
    const KTServiceWorkflowMetaData& metaData, Error* error) const
{
    if (metaData.serviceHasNoInput())
        return Value();

    const auto type = metaData.inputType();
    // The text to report if the input turns out nil. The detector may replace it with a more exact
    // error.
    Error failure = serviceError(isReadable(*type) ? badInputText : misconfiguredText);
    Value input = readInput(m_pasteboard.contents(), *type);
    // Missing input skips the detector, so it is reported as such and not searched as if it were
    // text.
    if (!input.isNil() && metaData.serviceProcessesInput())
        input = processInput(input, *type, &failure);
    if (!input.isNil())
        return input;
    reportError(error, failure);
    return std::nullopt;
}

bool KTWorkflowServiceRunner::writeOutputToPasteBoard(
    const Value& output, const KTServiceWorkflowMetaData& metaData, Error* error) const
{
    const QString type = metaData.outputType()->kestruneTypeID();
    // A service that returns nothing succeeds without touching the pasteboard.
    if (type == KTTypeID::Nothing)
        return true;
    if (type != KTTypeID::Text)
        return fail(error, serviceError(misconfiguredText));

    const Value text = textOf(output);
    const Dictionary contents {
        { NamedPasteboard::stringType, text.description() },
        { NamedPasteboard::attributedTextType, text.as<AttributedText>() },
    };
    // A text that is nil is not written. That and a refused write give the same error.
    return (!text.isNil() && m_pasteboard.setContents(contents)) || fail(error, serviceError(badResultText));
}

// Called on success too: nothing is logged then, but the error entry is still set, from an error
// that holds none.
void KTWorkflowServiceRunner::presentError(const Error& error) const
{
    if (error) {
        Log::message("WorkflowServiceRunner received error running Workflow Service at %@: %@",
            m_workflowURL.toLocalFile(), error.description());
    }
    m_pasteboard.setContents(Dictionary { { KTServiceErrorPasteboardType, error.description() } });
}

void KTWorkflowServiceRunner::completeWorkflowRun(const Value& result, Error error)
{
    // After the reply the pasteboard is the client's again.
    if (!m_completionBlock)
        return;
    // Must come before the output, so that the result is the last thing written. An error from
    // writing the output therefore reaches the caller through the block only.
    presentError(error);
    // A run that failed has a nil result. Skipping it also keeps m_metaData from being followed
    // when the start failed before it was set.
    if (!result.isNil())
        writeOutputToPasteBoard(result, *m_metaData, &error);
    // The member is emptied at once, so a later report from the controller stops at the check
    // above. The block is posted, not called, because it may hold the last reference to this
    // runner, which must not be destroyed inside its own callback.
    MainThread::post(std::bind_front(std::exchange(m_completionBlock, nullptr), error, result));
}

void KTWorkflowServiceRunner::workflowControllerDidRun(KTWorkflowController& controller)
{
    completeWorkflowRun(controller.workflow()->output(), {});
}

// A stopped run counts as finished: whatever output the workflow has is returned, with no error.
void KTWorkflowServiceRunner::workflowControllerDidStop(KTWorkflowController& controller)
{
    completeWorkflowRun(controller.workflow()->output(), {});
}

// The nil result means that no output is written, only the error.
void KTWorkflowServiceRunner::workflowControllerDidError(KTWorkflowController&, const Error& error)
{
    completeWorkflowRun({}, error);
}

} // namespace kestrune

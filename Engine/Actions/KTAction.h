#pragma once

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/KTActionRegistration.h"
#include "Engine/Actions/KTActionRunner.h"
#include "Platform/Objects/AttributedText.h"
#include "Platform/Objects/Format.h"
#include "Platform/Objects/Range.h"

#include <mutex>

class QWidget;

namespace kestrune {

class KTConnectionPoint;
class KTResultsItem;
enum class KTImageSize;

using KTActionList = QList<std::shared_ptr<KTAction>>;
using KTConnectionPointList = QList<std::shared_ptr<KTConnectionPoint>>;
using KTResultsItemList = QList<std::shared_ptr<KTResultsItem>>;

/// One step of a workflow, and the base class of every action.
///
/// All that outlives a run is in one dictionary, the definition, which is also what a document keeps of the action.
/// A subclass overrides one of the three entry points, and is registered with `KT_REGISTER_ACTION`.
///
/// An action is made with `std::make_shared` and then given one `init…` call, as `create` does. It is edited, copied
/// and saved on the main thread, and run on another; the definition and the run state are safe on any.
///
/// Beyond the keys of `KTAbstractAction`, these can be read and observed: "definition", "UUID", "comment", "summary",
/// "userDescription", "isDisabled", "ignoresInput", "showWhenRun", "canShowWhenRun", "canShowSelectedItemsWhenRun",
/// "showOnlySelectedItemsWhenRun", "selectedShowWhenRunItemNames", "hasOptions", "hasBeenRun", "parameterProperties",
/// "selectedInputType", "selectedOutputType", "progressValue", "isStopped" and "output". What the user edits can be
/// written by key too. The key "parameters" always gives the stored parameters, so that a control never edits those of
/// a run.
class KTAction : public KTAbstractAction {
public:
    // Creation.

    template <std::derived_from<KTAction> T = KTAction>
    static std::shared_ptr<T> create(const Dictionary& definition = {}, bool fromArchive = false)
    {
        auto action = std::make_shared<T>();
        static_cast<KTAction&>(*action).initWithDefinition(definition, fromArchive);
        return action;
    }
    /// What the loader makes of the bundle at the URL.
    static std::shared_ptr<KTAction> createWithContentsOfURL(const QUrl& url, Error* error = nullptr);
    /// Loads actions, each with a new UUID, from definitions off the pasteboard. It ends at the first that fails.
    static KTActionList actionsFromDescriptions(const Array& descriptions, Error* error = nullptr);

    /// Adds the entries to the definition, sharing their values. Unless from an archive, the action gets a new UUID.
    virtual void initWithDefinition(const Dictionary& entries, bool fromArchive);
    /// An action of the same class. It keeps the UUID, unless it is a bundle action.
    virtual std::shared_ptr<KTAction> copy() const;
    /// An action of the same class that has not been given a definition. Only an unregistered class overrides this.
    virtual std::shared_ptr<KTAction> createBlankInstance() const;

    /// The same UUID, and the other's class or one derived from it.
    bool isEqual(const Object& other) const override;
    std::shared_ptr<KTAction> realAction() override { return sharedFrom(this); }

    // Saving.

    /// The dictionary itself. Editing it edits the action.
    Dictionary definition() const;
    void _setDefinition(const Dictionary& definition);
    /// Writes the action's document entry. The definition loses the keys that are never saved.
    virtual void writeToDictionary(Dictionary target);
    /// The document entry, or error -214 when it is not a property list.
    std::optional<Dictionary> propertyList(Error* error = nullptr);
    /// The definition of a copy, with the variables that its parameters refer to.
    Dictionary _definitionForPasteboard() const override;
    Array _variablePropertyListsFromActionParameters() const;

    static QString customActionsDirectory();
    /// Makes the folder, and moves aside a file that is in its way.
    static bool checkCustomActionsDirectoryOnDisk();
    /// Writes a file named by the definition's UUID.
    static bool writeCustomActionToDiskWithProperties(const Dictionary& properties);

    // Identity. The setters of UUIDs ignore the empty string.

    QString UUID() const;
    void setUUID(const QString& uuid);
    void generateUUIDs();
    QString inputUUID() const;
    void setInputUUID(const QString& uuid);
    QString outputUUID() const;
    void setOutputUUID(const QString& uuid);
    QString errorUUID() const;
    void setErrorUUID(const QString& uuid);
    QString bundleIdentifier() const override;
    QString bundlePath() const override;
    std::shared_ptr<Bundle> bundle() const override { return nullptr; }
    QString version() const override { return "0.0"; }
    QString bundleVersion() const override { return "0.0"; }
    std::shared_ptr<KTWorkflow> workflow() const;
    void setWorkflow(std::weak_ptr<KTWorkflow> workflow);

    // Description.

    QString name() const override;
    void setName(const std::optional<QString>& name);
    QString comment() const;
    void setComment(const QString& comment);
    QString summary() const;
    void setSummary(const QString& summary);
    QString userDescription() const;
    void setUserDescription(const QString& description);
    QStringList categories() const override;
    void setCategories(const QStringList& categories);
    QStringList applications() const override;
    void setApplications(const QStringList& applications);
    QStringList unlocalizedApplications() const override;
    QStringList keywords() const override;
    void setKeywords(const std::optional<QStringList>& keywords);
    QString helpLocation() const;
    void setHelpLocation(const QString& location);
    qint64 helpType() const;
    void setHelpType(qint64 type);
    Dictionary descriptionDictionary() const override;
    Dictionary warningDictionary() const override;
    QString copyrightString() const override;
    bool isDeprecated() const override { return m_isDeprecated; }
    void _setIsDeprecated(bool isDeprecated) { m_isDeprecated = isDeprecated; }
    QStringList replacementActions() const override;

    /// The icons are made from this when they are first asked for.
    QString iconPath() const override { return {}; }
    Image icon() const override;
    void setIcon(const Image& icon);
    Image largeIcon() const override;
    void setLargeIcon(const Image& icon);

    // What the registry and the library know of the action.

    bool isGenericAction() const override;
    bool isCustomAction() const override;
    void setCustomAction(bool isCustom);
    Array customActionVariablePropertyLists() const;
    void setCustomActionVariablePropertyLists(const std::optional<Array>& propertyLists);
    Array requiredResources() const override;
    void setRequiredResources(const Array& resources);
    Array resourceFailures() const;
    void setResourceFailures(const Array& failures);
    bool hasResourceFailures() const { return !resourceFailures().isEmpty(); }
    virtual bool checkForResourceFailure() { return false; }
    /// The distant past when it is not known.
    QDateTime dateAdded() const override;
    void setDateAdded(const QDateTime& date);
    qint64 useCount() const override;
    void setUseCount(qint64 count);

    // The user's options.

    bool isDisabled() const;
    virtual void setDisabled(bool isDisabled);
    bool ignoresInput() const;
    void setIgnoresInput(bool ignoresInput);
    bool isStartAction() const;
    void setAsStartAction(bool isStartAction);
    bool showWhenRun() const;
    void setShowWhenRun(bool showWhenRun);
    /// Only an action with a view can, so this may load the view.
    bool canShowWhenRun() const;
    void setCanShowWhenRun(bool canShow);
    bool canShowSelectedItemsWhenRun() const;
    void setCanShowSelectedItemsWhenRun(bool canShow);
    bool showOnlySelectedItemsWhenRun() const;
    void setShowOnlySelectedItemsWhenRun(bool showOnlySelected);
    QStringList selectedShowWhenRunItemNames() const;
    void setSelectedShowWhenRunItemNames(const QStringList& names);
    bool hasOptions() const { return canIgnoreInput() || canShowWhenRun(); }

    // Types and connection points.

    std::optional<Dictionary> acceptsDictionary() const override;
    void setAcceptsDictionary(const std::optional<Dictionary>& dictionary);
    std::optional<Dictionary> providesDictionary() const override;
    void setProvidesDictionary(const std::optional<Dictionary>& dictionary);
    std::optional<Dictionary> atRunAcceptsDictionary() const;
    void setAtRunAcceptsDictionary(const std::optional<Dictionary>& dictionary);
    std::optional<Dictionary> atRunProvidesDictionary() const;
    void setAtRunProvidesDictionary(const std::optional<Dictionary>& dictionary);

    /// The user's choice among the declared types. The setters ignore the empty string and throw for any other type.
    QString selectedInputType() const;
    virtual void setSelectedInputType(const QString& type);
    QString selectedOutputType() const;
    virtual void setSelectedOutputType(const QString& type);

    KTConnectionPointList inputConnectionPoints() const;
    KTConnectionPointList outputConnectionPoints() const;
    bool hasInput() const { return !inputConnectionPoints().isEmpty(); }
    bool hasOutput() const { return !outputConnectionPoints().isEmpty(); }
    /// The side gets its UUID now, even for a null point.
    void addInputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point);
    void addOutputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point);
    void removeInputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point);
    void removeOutputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point);

    // Parameters. Only bundle actions have any.

    Dictionary parameters() const override { return {}; }
    virtual void setParameters(const Dictionary&) { }
    virtual Dictionary runtimeParameters() const { return parameters(); }
    virtual void setRuntimeParameters(const std::optional<Dictionary>&) { }
    virtual std::optional<Dictionary> createRuntimeParameters() { return std::nullopt; }
    virtual void assignBindingsToVariables() { }
    /// Tells the workflow of a change that no binding made.
    void parametersChanged();
    /// From now on tells the workflow that holds the action, on the main thread, of each change of its parameters,
    /// bindings' too. The observation lasts as long as the action, since one for each time that a workflow takes the
    /// action in would cost an edit of many actions more than the edit itself.
    void _reportParameterChangesToWorkflow();
    Dictionary arguments() const;
    void setArguments(const Dictionary& arguments);
    /// The empty string when there is none.
    Value value() const;
    void setValue(const Value& value);

    /// For each parameter's key, a dictionary of `KTParameterPropertyKey`s.
    Dictionary parameterProperties() const;
    void setParameterProperties(const std::optional<Dictionary>& properties);
    Dictionary createNewParameterProperties() const;
    /// Adds and removes entries to match the parameters.
    void updateParameterProperties();
    bool parameterKeyIsBoundToKTTokenField(const QString& key) const;
    bool hasVariableBoundToInput() const;
    /// The groups "Action" and "Parameters", whose "children" are the very entries of the parameter properties.
    Array bindings();
    Array createNewBindings();
    static QString nameForParameterKey(const QString& key);

    // The view, and hooks for the editor. The library calls each hook through its twin with an underscore, if any.

    virtual QWidget* view() const { return nullptr; }
    virtual bool hasView() const { return false; }
    virtual bool isViewLoaded() const { return false; }
    virtual QString actionViewClassName() const { return "KTActionView"; }

    /// Gives the connection points their default types.
    virtual void willOpen();
    virtual void opened() { }
    virtual void willBecomeActive() { }
    virtual void activated() { }
    /// Copy the state of the view into the parameters.
    virtual void updateParameters() { }
    /// The parameters have changed: show them.
    virtual void parametersUpdated() { }
    virtual void closed() { }
    /// The outcome of a run in another process was copied into this action.
    virtual void proxyActionDidRun(const Value&) { }
    /// For a host that drives actions by command. The library itself uses none of the three.
    virtual bool acceptsProgramControl() const { return true; }
    virtual Value command() const { return {}; }
    virtual void setCommand(const Value&) { }
    /// Answers a `KTActionMessage`, with nil if there is no result. Nothing means that the action does not know it.
    virtual std::optional<Value> performMessage(const QString& message, const Value& argument = {});

    void _opened() { opened(); }
    void _activated() { activated(); }
    virtual void _updateParameters() { updateParameters(); }
    void _parametersUpdated() { parametersUpdated(); }
    virtual void _closed() { closed(); }

    // The entry points, of which a class overrides one. The most derived override is run; with none, the action ends
    // at once without output. An override may call the base, which never calls it back.

    /// Answers the output, or nil and an error.
    virtual Value runWithInput(const Value& input, Error* error);
    /// What a run of `runWithInput` stores as the output: its answer, unless the class keeps its output in a form of
    /// its own until it is asked for, as a shell action keeps what it printed.
    virtual Value runWithInputKeepingOutput(const Value& input, Error* error) { return runWithInput(input, error); }
    /// Starts the work. The action later calls `setOutput` and `finishRunningWithError`, from any thread.
    virtual void runAsynchronouslyWithInput(const Value& input);
    /// The older form, in which a failure is the details of an error. The action is the loop parent, or null.
    virtual Value runWithInputFromAction(
        const Value& input, const std::shared_ptr<KTAction>& action, std::optional<Dictionary>* errorDictionary);

    /// Reports the end of the run to the run delegate, or else to the runner. Only a run's first report counts.
    void finishRunningWithError(const Error& error = {});
    void didFinishRunningWithError(const std::optional<Dictionary>& errorDictionary);

    // Hooks of a run. `stop`, `pause` and `resume` come from another thread than the one that runs the action.

    virtual void willFinishRunning() { }
    virtual void stop() { }
    virtual void pause() { }
    virtual void resume() { }
    virtual void reset() { }
    /// What the action is given when it takes input and there is none.
    virtual Value _emptyInput() const;

    // For those who run actions.

    /// Prepares the input and the parameters and calls the entry point, whose exceptions reach the caller.
    void runWithInputLoopParent(const Value& input, const std::shared_ptr<KTAction>& loopParent = nullptr);
    /// Calls the synchronous entry point and nothing else: no output is stored and no report made.
    Value _runConversionActionWithInput(const Value& input, Error* error = nullptr);
    /// Whether the class has its own form of an entry point or of a hook of a run, such as "pause".
    bool kt_hasOverrideForSelector(const QString& function) const;
    /// Whether the action may go on after `runWithInputLoopParent` has returned.
    bool runsAsynchronously() const { return kt_hasOverrideForSelector("runAsynchronouslyWithInput"); }

    std::shared_ptr<KTActionRunner> runner() const;
    void setRunner(std::weak_ptr<KTActionRunner> runner);
    std::shared_ptr<KTActionRunDelegate> _delegate() const;
    void _setDelegate(std::weak_ptr<KTActionRunDelegate> delegate);
    std::shared_ptr<KTAction> loopParent() const;
    void setLoopParent(const std::shared_ptr<KTAction>& loopParent);

    bool isStopped() const { return m_isStopped; }
    /// Marks the action as stopped and calls `stop`.
    void _stop();
    /// For a control of the action: stops the action and its workflow, once.
    void _stopWorkflow();
    /// Calls the function when the action is stopped, or now if it has been, until the subscription ends. The call
    /// comes on the stopping thread, so the function holds what it uses.
    Subscription whenStopped(std::function<void()> handler) const;
    /// Forgets the last run.
    void _reset();
    void resetForLoop();

    // The state of a run.

    Value input() const;
    void setInputValue(const Value& input);
    /// The output as every action and view takes it: what a shell action printed is made into its items here.
    Value output() const;
    void setOutput(const Value& output);
    /// The output as it was stored, for the runner to pass to an action that `takesPrintedOutput`: what a shell
    /// action printed stays bytes.
    Value outputAsStored() const;
    /// Whether the action reads what a shell action printed as it is, as bytes (a `KTShellScriptOutput`).
    virtual bool takesPrintedOutput() const { return false; }
    /// Whether `value` stands in for the output.
    virtual bool treatsOutputAsValue() const { return false; }
    /// From 0 to 1, or -1 for indeterminate.
    double progressValue() const { return m_progressValue; }
    void setProgressValue(double progress);
    bool hasBeenRun() const;
    void setHasBeenRun(bool hasBeenRun);

    Error error() const;
    void setError(const Error& error);
    std::optional<qint64> errorNumber() const;
    void setErrorNumber(std::optional<qint64> number);
    std::optional<QString> errorString() const;
    void setErrorString(const std::optional<QString>& text);
    /// Where in a script the last error was. A range that is not found removes it.
    Range errorRange() const;
    void setErrorRange(const Range& range);
    /// The three as they are stored, the range as its text, for copying the outcome of a run in another process into
    /// an action here without reading anything into them.
    Value proxyErrorNumber() const;
    Value proxyErrorString() const;
    Value proxyErrorRange() const;

    /// Sends a message, formatted as by `formatString`, to the runner.
    template <class... Arguments>
    void logMessageWithLevel(KTLogLevel level, const QString& format, const Arguments&... arguments)
    {
        logMessage(level, formatString(format, arguments...));
    }

    // The output, for showing. Text and items are made when first asked for, and kept until the next output.

    virtual std::optional<AttributedText> richTextOutput() const;
    /// The same, for the copy of an action that ran in another process.
    std::optional<AttributedText> proxyRichTextOutput() const { return richTextOutput(); }
    qsizetype countOfOutput() const;
    std::optional<KTResultsItemList> outputAsArrayOfResultsItems() const;
    bool hasOutputAsArrayOfResultsItems() const;
    std::optional<KTResultsItemList> createOutputAsArrayOfResultsItems() const;
    /// The output as an archive; nothing when it cannot be archived.
    std::optional<QByteArray> _proxyOutputData(Error* error = nullptr) const;

    Value valueForKey(const QString& key) const override;
    bool setValueForKey(const QString& key, const Value& value) override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;
    QString describedVersion() const override;

    /// From the start of a run until its report, a pause included.
    bool isRunning() const { return m_isRunning; }
    /// The last step before the entry point. False means that the run has been ended instead.
    virtual bool prepareToRun() { return true; }
    /// The input of the run under way, if a variable or the output is to receive it.
    Value outputOfPreviousAction() const;
    /// What `writeToDictionary` gives as the version.
    virtual QString savedVersion() const { return version(); }
    /// One entry of the parameter properties, or nil.
    Value propertiesOfParameter(const QString& key) const;
    void stopRunnerWithError(const Error& error);

    /// Gives a copy what is not in the definition: the icons, the selected types and the deprecation.
    void copyStateTo(KTAction& copy) const;
    void storeSelectedTypes(Dictionary definition) const;
    /// Takes the selected types from the definition, unchecked.
    void restoreSelectedTypes();

private:
    /// The input or the output side.
    struct Side {
        KTConnectionPointList points;
        QString selectedType;
    };

    /// An output, and what has been made of it.
    struct Output {
        Value value;
        std::optional<AttributedText> richText;
        std::optional<KTResultsItemList> resultsItems;
    };

    void callEntryPoint(const Value& input);
    void runSynchronously(const Value& input, bool usesLegacyEntry);
    Value runLegacyEntryPoint(const Value& input, Error* error);
    void callWillFinishRunning();
    void logMessage(KTLogLevel level, const QString& message);

    void selectType(Side& side, const QString& key, const QString& type);
    void addConnectionPoint(Side& side, const std::shared_ptr<KTConnectionPoint>& point);
    Image iconOfSize(Value& cache, KTImageSize size) const;
    template <class T, class Make> std::optional<T> cachedForOutput(std::optional<T> Output::*cache, Make make) const;

    template <class T> T read(const T& member) const
    {
        const std::lock_guard lock(m_mutex);
        return member;
    }
    /// Answers the old value, which so dies outside the lock.
    template <class T> T exchange(T& member, std::type_identity_t<T> value) const
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(member, std::move(value));
    }

    std::atomic<bool> m_isDeprecated = false;
    std::atomic<bool> m_isStopped = false;
    std::atomic<bool> m_isRunning = false;
    std::atomic<bool> m_hasReported = false;
    std::atomic<quint64> m_runNumber = 0;
    std::atomic<double> m_progressValue = -1;

    /// Guards the members below, and is never held during a call.
    mutable std::mutex m_mutex;
    Dictionary m_definition;
    Side m_inputSide;
    Side m_outputSide;
    std::optional<Array> m_bindings;
    mutable Value m_icon;
    mutable Value m_largeIcon;
    std::weak_ptr<KTWorkflow> m_workflow;
    std::weak_ptr<KTActionRunner> m_runner;
    std::weak_ptr<KTActionRunDelegate> m_delegate;
    std::weak_ptr<KTAction> m_loopParent;
    Value m_input;
    Value m_outputOfPreviousAction;
    mutable Output m_output;
    Error m_error;
    /// Used on the main thread. Last, so that it ends while what it observes is still there.
    Subscription m_parametersObservation;
};

} // namespace kestrune

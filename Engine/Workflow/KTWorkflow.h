#pragma once

#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Workflow/IndexedList.h"
#include "Platform/Objects/Error.h"

#include <mutex>
#include <unordered_map>

namespace kestrune {

class FileWrapper;
class KTAction;
class KTActionConnector;
class KTConnectionPoint;
class KTVariable;
class KTWorkflowMetaData;
class KTWorkflowOptions;
class KTWorkflowPersonality;
class KTWorkflowPresenter;
class UndoManager;

/// The object is a dictionary with "variable" and "workflow".
inline constexpr char KTWorkflowDidAddVariableNotification[] = "KTWorkflowDidAddVariableNotification";
/// The object is a dictionary with "variableUUID" and "workflow".
inline constexpr char KTWorkflowDidRemoveVariableNotification[] = "KTWorkflowDidRemoveVariableNotification";

inline constexpr char KTWorkflowPropertyListVariablesKey[] = "variables";

/// The document types. An application is a workflow's bundle with the application stub added.
inline constexpr char KTWorkflowDocumentType[] = "Workflow";
inline constexpr char KTApplicationDocumentType[] = "Application";

/// A workflow document in memory: a chain of actions, the connectors between them, variables, and a kind.
///
/// Every edit keeps the chain connected, registers its inverse for undo, marks the document changed and tells the
/// controller. "canRun", "hasUnsavedChanges", "variables", "variableNames" and "workflowMetaData" can be observed.
///
/// Main thread only, except for what a running action needs: `UUID`, the lookup of variables and their values,
/// `variableWasEdited` and the reports from actions. Those that change something do so on the main thread, and wait.
class KTWorkflow : public Object {
public:
    using Actions = QList<std::shared_ptr<KTAction>>;
    using Connectors = QList<std::shared_ptr<KTActionConnector>>;
    using Variables = QList<std::shared_ptr<KTVariable>>;

    /// An empty workflow of the general kind.
    static std::shared_ptr<KTWorkflow> create();
    /// Null, with the reader's error, for a document that cannot be read.
    static std::shared_ptr<KTWorkflow> createWithContentsOfURL(const QUrl& url, Error* error = nullptr);
    static std::shared_ptr<KTWorkflow> createWithFileWrapper(const FileWrapper& wrapper, Error* error = nullptr);
    static std::shared_ptr<KTWorkflow> createWithPropertyList(const Dictionary& propertyList, Error* error = nullptr);

    /// Runs a document in the runner process and answers its output.
    static Value runWorkflowAtURL(const QUrl& url, const Value& input, Error* error = nullptr);

    ~KTWorkflow() override;

    /// The same UUID and input, and copies of the actions, which are not connected and do not know their workflow.
    std::shared_ptr<KTWorkflow> copy() const;

    // Properties

    QString UUID() const { return m_uuid; }
    void setUUID(const QString& uuid) { m_uuid = uuid; }
    /// Where the document was last read or written; empty for nowhere.
    QUrl fileURL() const { return m_fileURL; }
    void setFileURL(const QUrl& url) { m_fileURL = url; }
    std::shared_ptr<KTWorkflowOptions> options() const { return m_options; }
    void setOptions(std::shared_ptr<KTWorkflowOptions> options) { m_options = std::move(options); }
    /// The input of the next run.
    Value input() const { return m_input; }
    void setInput(const Value& input);
    /// Kept for a scripting host and never read.
    Value scriptingRunData() const { return m_scriptingRunData; }
    void setScriptingRunData(const Value& data) { m_scriptingRunData = data; }
    QString owningApplication() const { return m_owningApplication; }
    void setOwningApplication(const QString& application) { m_owningApplication = application; }
    /// What was last read or written. Keys that the library does not know survive a save through it.
    std::optional<Dictionary> savedPropertyList() const { return m_savedPropertyList; }
    void setSavedPropertyList(std::optional<Dictionary> list) { m_savedPropertyList = std::move(list); }
    /// The errors and warnings of the actions when the document was read.
    QList<Error> loadingErrors() const { return m_loadingErrors; }
    void setLoadingErrors(const QList<Error>& errors) { m_loadingErrors = errors; }
    bool isBeingEdited() const { return m_isBeingEdited; }
    void setBeingEdited(bool isBeingEdited) { m_isBeingEdited = isBeingEdited; }
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    void setHasUnsavedChanges(bool hasUnsavedChanges);
    /// Grows with each edit, even of a workflow that already has unsaved changes. "editCount" can be observed.
    quint64 editCount() const { return m_editCount; }
    /// The document version of the saved property list, else that which is written.
    QString version() const;

    std::shared_ptr<KTWorkflowPresenter> workflowController() const { return m_controller.lock(); }
    void setWorkflowController(std::weak_ptr<KTWorkflowPresenter> controller) { m_controller = std::move(controller); }
    std::shared_ptr<UndoManager> _undoManager() const;

    // The actions

    Actions actions() const;
    /// Stores the list as it is: nothing is connected, observed or told.
    void setActions(const Actions& actions);
    /// -1 for an action that is not in the list. Amortised constant time.
    qsizetype indexOfAction(const KTAction* action) const;
    std::shared_ptr<KTAction> actionForUUID(const QString& uuid) const;
    std::shared_ptr<KTAction> lastEnabledActionBeforeIndex(qsizetype index) const;
    std::shared_ptr<KTAction> nextEnabledActionAfterIndex(qsizetype index) const;
    /// The nearest enabled action before the index whose output is not "*"; for index 0, the first action itself.
    std::shared_ptr<KTAction> lastActionWithDefinedOutputBeforeIndex(qsizetype index) const;
    /// The number on the action's box, which counts enabled actions from 1; 0 for a disabled action.
    qsizetype displayedIndexOfAction(const std::shared_ptr<KTAction>& action) const;

    /// Those of the last enabled action.
    Value output() const;
    Value richTextOutput() const;
    /// The archive of `output`; empty when it cannot be archived.
    QByteArray _proxyOutputData() const;
    /// What the first action accepts and what the last provides, enabled or not.
    QStringList inputTypes() const;
    QStringList outputTypes() const;

    /// Whether there is an enabled action and no update is under way.
    bool canRun() const;
    bool isUpdatingActions() const { return m_updateCount > 0; }
    enum UpdateMode { BeginUpdate = 0, EndUpdate = 1 };
    void changeUpdateCount(UpdateMode mode);

    // Editing. Inserting an action twice or past the end, and naming a stranger in a list, are programming errors.

    void insertAction(const std::shared_ptr<KTAction>& action, qsizetype index);
    void insertActions(const Actions& actions, qsizetype index);
    void addAction(const std::shared_ptr<KTAction>& action);
    void addActions(const Actions& actions);
    /// Appends and answers a copy of the installed action; null when there is none.
    std::shared_ptr<KTAction> _addActionWithBundleIdentifier(const QString& bundleIdentifier);
    void finishAddingAction(const std::shared_ptr<KTAction>& action);
    void removeAction(const std::shared_ptr<KTAction>& action);
    void removeActions(const Actions& actions);
    /// `to` is the index that the action has afterwards.
    void moveActionAtIndex(qsizetype from, qsizetype to);
    /// Moves the actions to the gap before the index, as the list is now.
    void moveActions(const Actions& actions, qsizetype index);
    void moveActionsAtIndexes(const IndexSet& sources, const IndexSet& targets);

    // Broadcasts to the actions. An exception from an action is logged.

    void opened();
    void activated();
    void updateParameters();
    void parametersUpdated();
    void reset();

    // Reports from actions

    void actionWasModified(const std::shared_ptr<KTAction>& action);
    void actionWasRenamed(const std::shared_ptr<KTAction>& action);
    void actionDidChangeInputType(const std::shared_ptr<KTAction>& action);
    void actionDidChangeOutputType(const std::shared_ptr<KTAction>& action);
    void actionDidChangeEnabledState(const std::shared_ptr<KTAction>& action);
    void actionDidChangeIgnoringInput(const std::shared_ptr<KTAction>& action);
    /// From an action, for each change of its parameters; it counts while the workflow observes the action.
    void actionParameterDidChange(const std::shared_ptr<KTAction>& action, const QString& key);
    /// From a point of an action that the workflow observes: its connector, run-time connector or type changed.
    void connectionPointDidChange(const KTConnectionPoint& point);

    // Connections

    /// In no particular order. Each action is connected to its neighbours in the list, enabled or not.
    Connectors connectors() const;
    /// Stores the list as it is.
    void setConnectors(const Connectors& connectors);
    void connectAction(const std::shared_ptr<KTAction>& source, const std::shared_ptr<KTAction>& target);
    void connectActionToFollowing(const std::shared_ptr<KTAction>& action);
    /// Finds where the connector delivers at run time, its conversions, and the types that its points show.
    void evaluateConnectionForActionConnector(const std::shared_ptr<KTActionConnector>& connector);
    /// Makes the action, and the pass-through actions after it, show the type that the source delivers.
    void displayInheritedTypesForAction(std::shared_ptr<KTAction> action, std::shared_ptr<KTAction> source);
    void removeInputConnectionsForAction(const std::shared_ptr<KTAction>& action);
    void removeOutputConnectionsForAction(const std::shared_ptr<KTAction>& action);
    void removeConnectionsForAction(const std::shared_ptr<KTAction>& action);
    /// The actions that feed the action, and those that it feeds; and the one of them whose point has the UUID.
    Actions connectorsToAction(const std::shared_ptr<KTAction>& action) const;
    Actions connectorsFromAction(const std::shared_ptr<KTAction>& action) const;
    std::shared_ptr<KTAction> connectorToAction(const std::shared_ptr<KTAction>& action, const QString& uuid) const;
    std::shared_ptr<KTAction> connectorFromAction(const std::shared_ptr<KTAction>& action, const QString& uuid) const;
    /// Whether the type is a generic scripting item type.
    static bool isGenericType(const QString& type);

    // The kind and its header

    /// Both are null for a document of a kind that is not known here.
    std::shared_ptr<KTWorkflowMetaData> _workflowMetaData() const { return m_metaData; }
    std::shared_ptr<KTWorkflowPersonality> _workflowPersonality() const;
    void _setWorkflowMetaData(std::shared_ptr<KTWorkflowMetaData> metaData);
    void _setWorkflowPersonality(const std::shared_ptr<KTWorkflowPersonality>& personality);
    /// For a kind that gets its input from outside the editor: the texts of the warning that it gets none there,
    /// under `ErrorKey::Description` and `ErrorKey::RecoverySuggestion`.
    std::optional<Dictionary> _warningMessageDictOnRun() const;
    QString _suggestedTestingActionBundleID() const;
    QString _headerInputType() const;
    std::shared_ptr<KTAction> _firstActionToConnectToHeaderView() const;
    bool _shouldShowWorkflowHeaderOutputConnection() const;
    std::shared_ptr<KTAction> _lastActionProvidingOutput() const;
    /// The types that the workflow delivers at its end.
    QStringList _workflowOutputTypeNames() const;

    // Variables

    Variables variables() const;
    /// Stores the list as it is.
    void setVariables(const Variables& variables);
    QStringList variableNames() const;
    std::shared_ptr<KTVariable> variableWithName(const QString& name) const;
    std::shared_ptr<KTVariable> variableWithUUID(const QString& uuid) const;
    QString variableNameForUUID(const QString& uuid) const;
    /// "*" and "?" are wildcards.
    Variables variablesMatchingIdentifier(const QString& pattern) const;
    bool containsVariable(const std::shared_ptr<KTVariable>& variable) const;
    bool containsVariableWithUUID(const QString& uuid) const;
    /// False for a built-in variable that the workflow already holds.
    bool wouldAddVariable(const std::shared_ptr<KTVariable>& variable) const;
    /// Adds a copy with a UUID and a name of its own, and answers it. For a variable that the workflow already holds
    /// it answers the one held.
    std::shared_ptr<KTVariable> addVariable(const std::shared_ptr<KTVariable>& variable);
    std::shared_ptr<KTVariable> addVariableWithPropertyList(const Dictionary& propertyList);
    /// Gives the variable the next free name: "Date 1" for "Date", "Date 4" for "Date 3".
    void createNewNameForVariable(const std::shared_ptr<KTVariable>& variable) const;
    void removeVariable(const std::shared_ptr<KTVariable>& variable);
    /// False unless exactly one variable has the name and it is editable.
    bool setValue(const Value& value, const QString& variableName);
    /// Nil unless exactly one variable has the name.
    Value valueForVariableWithName(const QString& name) const;
    void variableWasEdited(const std::shared_ptr<KTVariable>& variable);
    /// Adds to each variable's children the variables whose tokens its value holds.
    void updateVariableChildren();
    void loadVariablesFromWorkflowDocument(const Array& propertyLists);
    /// Adds the variables, and answers their new UUIDs by their saved ones.
    Dictionary loadVariablesFromCustomAction(const Array& propertyLists);

    // Reading and writing. An action that cannot be made becomes a placeholder and never fails the read.

    bool readFromURL(const QUrl& url, Error* error = nullptr);
    /// A bundle, or a plain file with the property list.
    bool readFromFileWrapper(const FileWrapper& wrapper, Error* error = nullptr);
    bool readFromPropertyList(const Dictionary& propertyList, Error* error = nullptr);
    /// False for a document that was saved by a newer version.
    static bool checkDocumentVersion(const Dictionary& propertyList);
    /// Replaces the connectors by those of a document's "connectors" entry. Reading goes by the order of the actions.
    void loadConnectors(const Dictionary& savedConnectors);

    std::optional<Dictionary> propertyListReturningError(Error* error = nullptr);
    std::optional<Dictionary> _propertyListUpdatingParameters(bool updatesParameters, Error* error = nullptr);
    /// 40 hexadecimal digits that are equal for equal content; empty when the workflow cannot be saved.
    QString _propertyListDigest();
    /// The bundle to write. It is made by editing `originalContents`, when given, so that other files survive.
    std::shared_ptr<FileWrapper> fileWrapperForWritingReturningSavedPropertyList(Dictionary* savedPropertyList,
        const QString& documentType, const std::shared_ptr<FileWrapper>& originalContents, Error* error = nullptr);
    /// Replaces what is at the URL in one step, and takes the save name from it. An application that is there stays
    /// an application.
    bool writeToURL(const QUrl& url, Error* error = nullptr);
    /// The same as the given type of document, with the other files of the bundle at `originalURL`, which may be empty.
    bool writeToURLOfType(
        const QUrl& url, const QString& documentType, const QUrl& originalURL, Error* error = nullptr);

    QString description() const override;
    Value valueForKey(const QString& key) const override;

protected:
    KTWorkflow();

    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    template <class Message, class... Arguments>
    void tellController(Message message, const Arguments&... arguments) const
    {
        if (const auto controller = workflowController())
            std::invoke(message, controller, arguments...);
    }
    /// Observers of "canRun" also rely on it to learn of any change to the chain.
    ChangeScope changingCanRun() const { return changing("canRun"); }

    /// The digest's form leaves out the connectors, and the check of each action's entry, which encoding makes again.
    enum class DocumentForm { Saved, Digest };
    std::optional<Dictionary> documentPropertyList(bool updatesParameters, DocumentForm form, Error* error);
    void metaDataDidChange();
    void broadcast(const std::function<void()>& messages);
    void registerObservingForAction(const std::shared_ptr<KTAction>& action);
    void unregisterObservingForAction(const std::shared_ptr<KTAction>& action);

    Subscription beginUndoGroup(const QString& name);
    void registerUndo(const QString& name, std::function<void(KTWorkflow&)> inverse);
    bool checkInsertionIndex(qsizetype index) const;
    bool holdsAnyOf(const Actions& actions) const;
    void adoptAction(const std::shared_ptr<KTAction>& action);
    void _removeAction(const std::shared_ptr<KTAction>& action);
    void _removeActionsInRange(Range range);

    bool link(const std::shared_ptr<KTAction>& source, const std::shared_ptr<KTAction>& target);
    void connectRange(Range range);
    void evaluateConnections(qsizetype first, qsizetype last);
    void actionDidChangeType(const std::shared_ptr<KTAction>& action, bool isInput);

    bool prepareVariableForAdding(const std::shared_ptr<KTVariable>& variable);
    void announceAddedVariable(const std::shared_ptr<KTVariable>& variable, bool isFirst);

    bool readDocument(const QByteArray& data, const QString& fileName, Error* error);
    void loadActions(const Array& elements, bool isVersion1);

    QString m_uuid;
    QUrl m_fileURL;
    std::shared_ptr<KTWorkflowOptions> m_options;
    Value m_input;
    Value m_scriptingRunData;
    QString m_owningApplication;
    std::optional<Dictionary> m_savedPropertyList;
    QList<Error> m_loadingErrors;
    std::shared_ptr<KTWorkflowMetaData> m_metaData;
    std::weak_ptr<KTWorkflowPresenter> m_controller;
    bool m_isBeingEdited = false;
    bool m_hasUnsavedChanges = false;
    quint64 m_editCount = 0;
    int m_updateCount = 0;

    IndexedList<KTAction> m_actions;
    IndexedList<KTActionConnector> m_connectors;
    mutable std::mutex m_variablesMutex;
    Variables m_variables;

    /// The actions that the workflow observes, with their points that report to it.
    std::unordered_map<const KTAction*, std::vector<std::weak_ptr<KTConnectionPoint>>> m_observedActions;
    Subscription m_metaDataObservation;
};

} // namespace kestrune

#pragma once

#include <QString>

// The names under which actions keep things. Documents hold them, so their texts are fixed. Each is made once, since
// actions look them up all the time.

namespace kestrune {

/// Keys of an action's definition, which is also its entry in a document. Unknown keys are kept and written back.
namespace KTActionKey {
inline const QString UUID = QStringLiteral("UUID");
inline const QString InputUUID = QStringLiteral("InputUUID");
inline const QString OutputUUID = QStringLiteral("OutputUUID");
inline const QString ErrorUUID = QStringLiteral("ErrorUUID");
inline const QString BundleIdentifier = QStringLiteral("BundleIdentifier");
inline const QString BundlePath = QStringLiteral("ActionBundlePath");
/// The generic action that this one was made from. It is saved as the bundle identifier.
inline const QString GenericBundleIdentifier = QStringLiteral("KTGenericBundleIdentifier");
inline const QString GenericAction = QStringLiteral("KTGenericAction");
inline const QString ClassName = QStringLiteral("Class Name");
inline const QString BundleVersion = QStringLiteral("CFBundleVersion");
/// The version that wrote the entry, after `KTVariablesVersionPrefix` when the action uses variables.
inline const QString ActionVersion = QStringLiteral("KTActionVersion");
inline const QString Deprecated = QStringLiteral("KTDeprecated");
inline const QString ReplacementActions = QStringLiteral("KTDReplacementActions");
inline const QString RequiredResources = QStringLiteral("KTRequiredResources");
inline const QString NibPath = QStringLiteral("nibPath");
inline const QString Assistant = QStringLiteral("KTAssistant");

inline const QString Name = QStringLiteral("ActionName");
inline const QString Comment = QStringLiteral("ActionNameComment");
inline const QString Summary = QStringLiteral("ActionSummary");
inline const QString Category = QStringLiteral("Category");
inline const QString Application = QStringLiteral("Application");
inline const QString UnlocalizedApplications = QStringLiteral("UnlocalizedApplications");
inline const QString Keywords = QStringLiteral("Keywords");
inline const QString HelpPath = QStringLiteral("HelpPath");
inline const QString HelpType = QStringLiteral("HelpType");

inline const QString Accepts = QStringLiteral("KTAccepts");
inline const QString Provides = QStringLiteral("KTProvides");
inline const QString AtRunAccepts = QStringLiteral("KTAtRunAccepts");
inline const QString AtRunProvides = QStringLiteral("KTAtRunProvides");
inline const QString SelectedInputType = QStringLiteral("KTSelectedInputType");
inline const QString SelectedOutputType = QStringLiteral("KTSelectedOutputType");

inline const QString Parameters = QStringLiteral("ActionParameters");
inline const QString RuntimeParameters = QStringLiteral("ActionRuntimeParameters");
inline const QString ParameterProperties = QStringLiteral("KTParameterProperties");
inline const QString Bindings = QStringLiteral("KTBindings");
inline const QString Arguments = QStringLiteral("arguments");
inline const QString Value = QStringLiteral("Value");
/// Only on the pasteboard and in custom actions.
inline const QString VariablePropertyLists = QStringLiteral("KTVariablePropertyLists");

inline const QString IgnoresInput = QStringLiteral("IgnoresInput");
inline const QString Disabled = QStringLiteral("Disabled");
inline const QString StartAction = QStringLiteral("StartAction");
inline const QString ShowWhenRun = QStringLiteral("ShowWhenRun");
inline const QString CanShowWhenRun = QStringLiteral("CanShowWhenRun");
inline const QString CanShowSelectedItemsWhenRun = QStringLiteral("CanShowSelectedItemsWhenRun");
inline const QString ShowOnlySelectedItemsWhenRun = QStringLiteral("ShowOnlySelectedItemsWhenRun");
inline const QString SelectedShowWhenRunItemNames = QStringLiteral("SelectedShowWhenRunItemNames");
inline const QString Location = QStringLiteral("location");
inline const QString IsViewVisible = QStringLiteral("isViewVisible");

// Never saved.
inline const QString UserDescription = QStringLiteral("UserDescription");
inline const QString ResourceFailures = QStringLiteral("ResourceFailures");
inline const QString HasBeenRun = QStringLiteral("HasBeenRun");
inline const QString LastErrorNumber = QStringLiteral("LastErrorNumber");
inline const QString LastErrorString = QStringLiteral("LastErrorString");
inline const QString LastErrorRange = QStringLiteral("LastErrorRange");
inline const QString IsCustom = QStringLiteral("isCustom");
inline const QString UseCount = QStringLiteral("useCount");
inline const QString DateAdded = QStringLiteral("dateAdded");
} // namespace KTActionKey

inline const QString KTVariablesVersionPrefix = QStringLiteral("v.");

/// Keys of a type dictionary, the value of "KTAccepts" and "KTProvides".
namespace KTTypeKey {
/// Type identifiers, in order of preference.
inline const QString Types = QStringLiteral("Types");
/// `KTListContainer` or `KTSingleContainer`.
inline const QString Container = QStringLiteral("Container");
/// Whether the action can run without input.
inline const QString Optional = QStringLiteral("Optional");
} // namespace KTTypeKey

inline const QString KTListContainer = QStringLiteral("List");
inline const QString KTSingleContainer = QStringLiteral("Single");
/// Among an action's types: any type.
inline const QString KTAnyType = QStringLiteral("*");

/// The parameter in which the runner hands an action a folder of its own. Never saved.
inline const QString KTTemporaryItemsPathParameter = QStringLiteral("temporary items path");
/// Beside the parameters' keys, the parameter properties may have these two, for the input and the output.
inline const QString KTActionInputParameter = QStringLiteral("com.vantrel.Kestrune.Action.Input");
inline const QString KTActionOutputParameter = QStringLiteral("com.vantrel.Kestrune.Action.Output");

/// Keys of one parameter's entry in the parameter properties, which ties it to controls and variables.
namespace KTParameterPropertyKey {
/// The content of the parameter's token field. Its presence says that there is such a field.
inline const QString TokenizedValue = QStringLiteral("tokenizedValue");
inline const QString SelectedVariableUUID = QStringLiteral("selectedVariableUUID");
inline const QString IsPathPopUp = QStringLiteral("isPathPopUp");
inline const QString VariableUUIDsInMenu = QStringLiteral("variableUUIDsInMenu");
/// The variable that receives the value after the action has run.
inline const QString BoundVariableUUID = QStringLiteral("boundVariableUUID");
inline const QString Name = QStringLiteral("name");
inline const QString ParameterKey = QStringLiteral("parameterKey");
} // namespace KTParameterPropertyKey

/// What the library may ask of certain bundles through `KTAction::performMessage`.
namespace KTActionMessage {
/// With an array of paths.
inline const QString AddFileNames = QStringLiteral("addFileNames");
/// With an array of contacts' UIDs.
inline const QString AddItemsWithUIDs = QStringLiteral("addItemsWithUIDs");
/// With a variable's UUID.
inline const QString SelectVariableMenuItemWithUUID = QStringLiteral("selectVariableMenuItemWithUUID");
/// Answers a dictionary whose keys are the paths of the shells on offer.
inline const QString ShellInfo = QStringLiteral("shellInfo");
/// With the path of the shell, and with the text of the script, that the next run is to use.
inline const QString SetShell = QStringLiteral("setShell");
inline const QString SetSource = QStringLiteral("setSource");
} // namespace KTActionMessage

} // namespace kestrune

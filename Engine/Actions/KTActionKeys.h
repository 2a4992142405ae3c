#pragma once

// The names under which actions keep things. Documents hold them, so their texts are fixed.

namespace kestrune {

/// Keys of an action's definition, which is also its entry in a document. Unknown keys are kept and written back.
namespace KTActionKey {
inline constexpr char UUID[] = "UUID";
inline constexpr char InputUUID[] = "InputUUID";
inline constexpr char OutputUUID[] = "OutputUUID";
inline constexpr char ErrorUUID[] = "ErrorUUID";
inline constexpr char BundleIdentifier[] = "BundleIdentifier";
inline constexpr char BundlePath[] = "ActionBundlePath";
/// The generic action that this one was made from. It is saved as the bundle identifier.
inline constexpr char GenericBundleIdentifier[] = "KTGenericBundleIdentifier";
inline constexpr char GenericAction[] = "KTGenericAction";
inline constexpr char ClassName[] = "Class Name";
inline constexpr char BundleVersion[] = "CFBundleVersion";
/// The version that wrote the entry, after `KTVariablesVersionPrefix` when the action uses variables.
inline constexpr char ActionVersion[] = "KTActionVersion";
inline constexpr char Deprecated[] = "KTDeprecated";
inline constexpr char ReplacementActions[] = "KTDReplacementActions";
inline constexpr char RequiredResources[] = "KTRequiredResources";
inline constexpr char NibPath[] = "nibPath";
inline constexpr char Assistant[] = "KTAssistant";

inline constexpr char Name[] = "ActionName";
inline constexpr char Comment[] = "ActionNameComment";
inline constexpr char Summary[] = "ActionSummary";
inline constexpr char Category[] = "Category";
inline constexpr char Application[] = "Application";
inline constexpr char UnlocalizedApplications[] = "UnlocalizedApplications";
inline constexpr char Keywords[] = "Keywords";
inline constexpr char HelpPath[] = "HelpPath";
inline constexpr char HelpType[] = "HelpType";

inline constexpr char Accepts[] = "KTAccepts";
inline constexpr char Provides[] = "KTProvides";
inline constexpr char AtRunAccepts[] = "KTAtRunAccepts";
inline constexpr char AtRunProvides[] = "KTAtRunProvides";
inline constexpr char SelectedInputType[] = "KTSelectedInputType";
inline constexpr char SelectedOutputType[] = "KTSelectedOutputType";

inline constexpr char Parameters[] = "ActionParameters";
inline constexpr char RuntimeParameters[] = "ActionRuntimeParameters";
inline constexpr char ParameterProperties[] = "KTParameterProperties";
inline constexpr char Bindings[] = "KTBindings";
inline constexpr char Arguments[] = "arguments";
inline constexpr char Value[] = "Value";
/// Only on the pasteboard and in custom actions.
inline constexpr char VariablePropertyLists[] = "KTVariablePropertyLists";

inline constexpr char IgnoresInput[] = "IgnoresInput";
inline constexpr char Disabled[] = "Disabled";
inline constexpr char StartAction[] = "StartAction";
inline constexpr char ShowWhenRun[] = "ShowWhenRun";
inline constexpr char CanShowWhenRun[] = "CanShowWhenRun";
inline constexpr char CanShowSelectedItemsWhenRun[] = "CanShowSelectedItemsWhenRun";
inline constexpr char ShowOnlySelectedItemsWhenRun[] = "ShowOnlySelectedItemsWhenRun";
inline constexpr char SelectedShowWhenRunItemNames[] = "SelectedShowWhenRunItemNames";
inline constexpr char Location[] = "location";
inline constexpr char IsViewVisible[] = "isViewVisible";

// Never saved.
inline constexpr char UserDescription[] = "UserDescription";
inline constexpr char ResourceFailures[] = "ResourceFailures";
inline constexpr char HasBeenRun[] = "HasBeenRun";
inline constexpr char LastErrorNumber[] = "LastErrorNumber";
inline constexpr char LastErrorString[] = "LastErrorString";
inline constexpr char LastErrorRange[] = "LastErrorRange";
inline constexpr char IsCustom[] = "isCustom";
inline constexpr char UseCount[] = "useCount";
inline constexpr char DateAdded[] = "dateAdded";
} // namespace KTActionKey

inline constexpr char KTVariablesVersionPrefix[] = "v.";

/// Keys of a type dictionary, the value of "KTAccepts" and "KTProvides".
namespace KTTypeKey {
/// Type identifiers, in order of preference.
inline constexpr char Types[] = "Types";
/// `KTListContainer` or `KTSingleContainer`.
inline constexpr char Container[] = "Container";
/// Whether the action can run without input.
inline constexpr char Optional[] = "Optional";
} // namespace KTTypeKey

inline constexpr char KTListContainer[] = "List";
inline constexpr char KTSingleContainer[] = "Single";
/// Among an action's types: any type.
inline constexpr char KTAnyType[] = "*";

/// The parameter in which the runner hands an action a folder of its own. Never saved.
inline constexpr char KTTemporaryItemsPathParameter[] = "temporary items path";
/// Beside the parameters' keys, the parameter properties may have these two, for the input and the output.
inline constexpr char KTActionInputParameter[] = "com.vantrel.Kestrune.Action.Input";
inline constexpr char KTActionOutputParameter[] = "com.vantrel.Kestrune.Action.Output";

/// Keys of one parameter's entry in the parameter properties, which ties it to controls and variables.
namespace KTParameterPropertyKey {
/// The content of the parameter's token field. Its presence says that there is such a field.
inline constexpr char TokenizedValue[] = "tokenizedValue";
inline constexpr char SelectedVariableUUID[] = "selectedVariableUUID";
inline constexpr char IsPathPopUp[] = "isPathPopUp";
inline constexpr char VariableUUIDsInMenu[] = "variableUUIDsInMenu";
/// The variable that receives the value after the action has run.
inline constexpr char BoundVariableUUID[] = "boundVariableUUID";
inline constexpr char Name[] = "name";
inline constexpr char ParameterKey[] = "parameterKey";
} // namespace KTParameterPropertyKey

/// What the library may ask of certain bundles through `KTAction::performMessage`.
namespace KTActionMessage {
/// With an array of paths.
inline constexpr char AddFileNames[] = "addFileNames";
/// With an array of contacts' UIDs.
inline constexpr char AddItemsWithUIDs[] = "addItemsWithUIDs";
/// With a variable's UUID.
inline constexpr char SelectVariableMenuItemWithUUID[] = "selectVariableMenuItemWithUUID";
/// Answers a dictionary whose keys are the paths of the shells on offer.
inline constexpr char ShellInfo[] = "shellInfo";
/// With the path of the shell, and with the text of the script, that the next run is to use.
inline constexpr char SetShell[] = "setShell";
inline constexpr char SetSource[] = "setSource";
} // namespace KTActionMessage

} // namespace kestrune

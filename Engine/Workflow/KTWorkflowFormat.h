#pragma once

/// The names in a saved workflow, which its reader and its writer share.
namespace kestrune::KTWorkflowFormat {

inline constexpr char ContentsFolder[] = "Contents";
inline constexpr char DocumentFile[] = "document.wflow";
inline constexpr char DocumentPath[] = "Contents/document.wflow";

inline constexpr char CurrentVersion[] = "2";

/// No workflow that a person builds comes near it, and each action takes memory and time to load, even one that is
/// missing: a document of a million empty entries is refused before that is spent. A workflow of more is not saved,
/// since it could not be opened again.
inline constexpr long MaximumActions = 10'000;

// The keys of the document's property list.
inline constexpr char ActionsKey[] = "actions";
inline constexpr char ConnectorsKey[] = "connectors";
inline constexpr char MetaDataKey[] = "workflowMetaData";
inline constexpr char OwningApplicationKey[] = "Owning Application";
inline constexpr char VersionKey[] = "KTDocumentVersion";
inline constexpr char ApplicationVersionKey[] = "KTApplicationVersion";
inline constexpr char ApplicationBuildKey[] = "KTApplicationBuild";

// The keys of an element of "actions".
inline constexpr char ActionKey[] = "action";
inline constexpr char IsViewVisibleKey[] = "isViewVisible";

} // namespace kestrune::KTWorkflowFormat

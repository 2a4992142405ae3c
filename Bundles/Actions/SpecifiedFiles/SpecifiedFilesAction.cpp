#include "Bundles/Actions/Support/FileListAction.h"

namespace kestrune {

/// Adds the files that its parameter "fileNames" lists to its input.
class SpecifiedFilesAction : public FileListAction {
public:
    SpecifiedFilesAction() : FileListAction("fileNames") { }
};
KT_REGISTER_ACTION(SpecifiedFilesAction, KTGetItemsAction)

} // namespace kestrune

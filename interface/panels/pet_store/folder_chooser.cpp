#include "panels/pet_store/folder_chooser.h"

namespace drovix::panels {

namespace {
FolderChooser& scripted() {
    static FolderChooser chooser;
    return chooser;
}
FolderChooser& scriptedFiles() {
    static FolderChooser chooser;
    return chooser;
}
}  // namespace

void setScriptedFolderChooser(FolderChooser chooser) { scripted() = std::move(chooser); }
const FolderChooser& scriptedFolderChooser() { return scripted(); }
void setScriptedFileChooser(FolderChooser chooser) { scriptedFiles() = std::move(chooser); }
const FolderChooser& scriptedFileChooser() { return scriptedFiles(); }

}  // namespace drovix::panels

// Choosing the folder a pet is imported from, and the file a backup is
// restored from. The views open the desktop's own dialog; a scripted session
// (the end-to-end launcher) installs a chooser that answers in its place, and
// tests hand one to the view-model.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace drovix::panels {

// No path: the choice was cancelled.
using FolderAnswer = std::function<void(std::optional<std::string> path)>;
using FolderChooser = std::function<void(const std::string& title, FolderAnswer answer)>;

// Answers every folder choice of the process in place of the dialog; empty
// gives the dialog back.
void setScriptedFolderChooser(FolderChooser chooser);
const FolderChooser& scriptedFolderChooser();

// The same for every file choice.
void setScriptedFileChooser(FolderChooser chooser);
const FolderChooser& scriptedFileChooser();

}  // namespace drovix::panels

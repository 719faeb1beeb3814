// The open and save file dialogs. A dialog is answered by the installed responder (the window
// front end, or a test's script); with none installed it is cancelled.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace host {

struct FileDialogRequest {
    bool save = true;
    std::string filter;           // "Description|*.ext|..." pairs
    std::string defaultExtension; // added to a name typed without one
    std::string initialFolder;
    std::string fileName;
    bool overwritePrompt = false;
    uint32_t helpContext = 0;
};

// The chosen file's path, or nothing when the dialog is cancelled.
using FileDialogResponder = std::function<std::optional<std::string>(const FileDialogRequest&)>;

void setFileDialogResponder(FileDialogResponder responder);
std::optional<std::string> showFileDialog(const FileDialogRequest& request);

} // namespace host

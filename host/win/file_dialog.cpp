#include "host/win/file_dialog.h"

namespace host {

namespace {

FileDialogResponder g_responder;

} // namespace

void setFileDialogResponder(FileDialogResponder responder) {
    g_responder = std::move(responder);
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request) {
    if (!g_responder)
        return std::nullopt;
    std::optional<std::string> chosen = g_responder(request);
    if (chosen && !request.defaultExtension.empty()) {
        // A name typed without an extension gets the default one, as the system dialog does.
        const std::size_t slash = chosen->find_last_of('/');
        const std::size_t dot = chosen->find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            *chosen += "." + request.defaultExtension;
    }
    return chosen;
}

} // namespace host

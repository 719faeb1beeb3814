#include "graph/files/graph_editor_handoff.h"

#include "host/sys/disk_names.h"
#include "host/sys/file_claims.h"

#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/sys/safe_file.h"
#include "host/sys/spawn.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

void tell(uint32_t id, const std::string& arg = {}) {
    std::string text;
    host::loadString(id, text);
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, arg);
    host::showMessageBox(host::mainWindow(), text, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace

std::string mGraphEditorProgram() {
    if (const char* named = std::getenv("KSX13_GRAPH_EDITOR"); named != nullptr && *named != '\0')
        return named;
    return host::programDir() + "/ksx13ge";
}

bool mEditGraphInEditor(std::size_t window) {
    if (window >= mGraphWindows().size())
        return false;
    const std::string editor = mGraphEditorProgram();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(host::diskPath(editor), ec);
    if (ec || !std::filesystem::is_regular_file(status) ||
        (status.permissions() & std::filesystem::perms::owner_exec) == std::filesystem::perms::none) {
        tell(STR_GRAPH_EDITOR_MISSING, editor);
        return false;
    }
    const std::string file = mGraphFileText(window);
    // The copy carries the graph files' extension, by which the editor (and a person looking at
    // the folder) knows it: a new name claimed in the temporary folder, with ".KGF" after it.
    const std::string stem = file.empty() ? std::string() : host::createTemporaryFile("ksx");
    std::string path = stem.empty() ? std::string() : stem + ".KGF";
    // The name is made only when nothing has it (another process's copy keeps its own).
    if (!path.empty() && host::claimNewFile(path) != 0)
        path.clear();
    const bool written = !path.empty() && host::replaceFile(path, file, false) == 0;
    if (!path.empty())
        host::releaseClaim(path, !written);
    if (!stem.empty())
        host::removeTemporaryFile(stem);
    if (!written) {
        tell(STR_GRAPH_EDITOR_NO_COPY);
        return false;
    }
    if (!host::startProgram({host::diskPath(editor), "--", host::diskPath(path)})) {
        host::removeTemporaryFile(path);
        tell(STR_GRAPH_EDITOR_NOT_STARTED, editor);
        return false;
    }
    return true;
}

bool mEditCurrentGraphInEditor() {
    const CmGraphDoc* graph = CmGraphDoc::mGetCurrentGraph();
    const auto& docs = CmGraphDoc::vcmGraphs;
    const auto it = std::find(docs.begin(), docs.end(), graph);
    if (graph == nullptr || it == docs.end())
        return false;
    return mEditGraphInEditor(static_cast<std::size_t>(it - docs.begin()));
}

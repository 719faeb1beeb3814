#include "files/dialogs/project_graphs.h"

#include "base/cmstring.h"
#include "base/compress.h"
#include "base/printf_format.h"
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/project_items.h"
#include "files/file_manager.h"
#include "files/workspace/graph_bindings.h"
#include "files/workspace/workspace.h"
#include "files/workspace/workspace_entry.h"
#include "host/exports/exports.h"
#include "host/storage/storage.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "session/line_store.h"

#include <vector>

namespace {

constexpr uint32_t kReadMode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;

struct Storages {
    host::Storage *root = nullptr, *graphs = nullptr, *graph = nullptr;
    ~Storages() {
        for (host::Storage* s : {graph, graphs, root})
            if (s != nullptr)
                s->release();
    }
};

void projectFileError() {
    mQueueMessage(10114, ERROR_MSG);
}

void graphFileError(const std::string& name) {
    mQueueMessageArgsUnique(g_MessageCollector, 10113, MSG_TO_SESSION, ERROR_MSG, {name});
}

INT4 openGraph(const std::string& path) {
    CmWorkSpace& space = mGetWorkSpace();
    const std::string item = space.mGetChosenItem();
    if (item.empty()) {
        projectFileError();
        return 0;
    }
    const std::string name = mEmbeddedGraphName(item);
    // An optimization plot is looked for under each of its kinds; any other item is a graph.
    INT4 kind = WSPART_GRAPH;
    std::unique_ptr<std::string> storageName;
    if (item.find(CmString(10128).str() + ": '") != std::string::npos) {
        for (INT4 k : {WSPART_OPT_PLOT_OLD, WSPART_OPT_PLOT_QUADRATIC, WSPART_OPT_PLOT_FACTORIAL,
                       WSPART_OPT_PLOT_MIXTURE}) {
            storageName = space.mFindItemStorage(path, item, k);
            if (storageName) {
                kind = k;
                break;
            }
        }
    } else {
        storageName = space.mFindItemStorage(path, item, WSPART_GRAPH);
    }
    if (!storageName) {
        projectFileError();
        return 0;
    }
    Storages s;
    if (host::openStorageFile(path, kReadMode, &s.root) != host::S_OK ||
        s.root->openStorage("Graphs", kReadMode, &s.graphs) != host::S_OK ||
        s.graphs->openStorage(*storageName, kReadMode, &s.graph) != host::S_OK) {
        projectFileError();
        return 0;
    }
    if (mNoticeWanted("ADDGRAPHTOFILE") && mShowNoticeDialog("ADDGRAPHTOFILE") != host::IDOK) {
        mLinePutText(CmString(10120).str());
        mLineEnd();
        return 0;
    }
    const CmGraphBindings graphs = mGraphBindings();
    // Optimization plots are drawn by the response optimizer, which has no reader here: they
    // are reported as graphs that cannot be read.
    if (kind != WSPART_GRAPH || !mGraphBindingsComplete(graphs)) {
        graphFileError(name);
        return 0;
    }
    host::WindowId view = 0;
    if (void* block = graphs.readFromStorage(s.graph)) {
        view = graphs.createFromClipFmt(block, 0);
        zulDeAlloc(block);
    }
    if (view == 0) {
        graphFileError(name);
        return 0;
    }
    graphs.setDirtyHandle(view, false);
    graphs.setDocTitle(view, name.c_str());
    if (const host::WindowId frame = host::parentWindow(view); frame != 0)
        host::setWindowText(frame, name);
    mLinePutText(zul::formatPrintf(CmString(10155).str(), {name, path}));
    mLineEnd();
    return 1;
}

} // namespace

std::string mEmbeddedGraphName(const std::string& item) {
    // The second of the texts between apostrophes (empty texts do not count).
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= item.size()) {
        const std::size_t at = item.find('\'', start);
        const std::string token =
            item.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!token.empty())
            tokens.push_back(token);
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    if (tokens.size() >= 2)
        return tokens[1];
    return item.size() > 7 ? item.substr(7) : std::string();
}

INT4 mOpenEmbeddedGraph(const char* path) {
    const INT4 result = openGraph(path != nullptr ? path : "");
    mSessionView().mEnterKey(true);
    return result;
}

INT4 mShowEmbeddedGraphs(host::WindowId, const char* path) {
    if (path == nullptr || mCheckProjectFile(path) != 6)
        return 0;
    CmWorkSpace& space = mGetWorkSpace();
    const INT4 result = mRunProjectItemDialog(path, false, true);
    space.bListWorksheets = false;
    space.bListGraphs = true;
    return result;
}

void mRegisterEmbeddedGraphExports() {
    host::registerExport("mOpenEmbeddedGraph", reinterpret_cast<host::ExportedFunction>(&mOpenEmbeddedGraph));
    host::registerExport("mShowEmbeddedGraphs",
                         reinterpret_cast<host::ExportedFunction>(&mShowEmbeddedGraphs));
}

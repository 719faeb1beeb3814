// The graph document library's functions that the project's graph parts call, found by their
// export names (host/exports): a graph written into a storage and read back as a native block
// that makes a new graph window, the changed mark, the worksheet a graph is linked to, the
// document's title and the order numbers of the open graphs. Without the library (no functions
// registered) projects are saved and read without graphs.
#pragma once
#include "base/types.h"
#include "host/win/window.h"
#include "worksheet/owner_id.h"

#include <vector>

namespace host {
class Storage;
}

struct CmGraphBindings {
    bool (*writeToStorage)(host::Storage* storage, host::WindowId view, INT4 level) = nullptr;
    // A block of malloc memory (freed with zulDeAlloc), or null.
    void* (*readFromStorage)(host::Storage* storage) = nullptr;
    host::WindowId (*createFromClipFmt)(void* block, INT4 flags) = nullptr;
    void (*setDirtyHandle)(host::WindowId view, bool changed) = nullptr;
    OwnerId (*getAssociate)(host::WindowId view) = nullptr;
    void (*setAssociate)(host::WindowId view, OwnerId worksheet) = nullptr;
    // Gives the graph document of the view the title; false when the view has no document.
    bool (*setDocTitle)(host::WindowId view, const char* title) = nullptr;
    INT4 (*getGraphOrder)(host::WindowId view) = nullptr;
    host::WindowId (*viewFromFrame)(host::WindowId frame) = nullptr;
    bool (*setGraphVector)(const std::vector<INT4>& order) = nullptr;
};

// The functions registered now; complete() is true when the parts can use them.
CmGraphBindings mGraphBindings();
inline bool mGraphBindingsComplete(const CmGraphBindings& b) {
    return b.writeToStorage && b.readFromStorage && b.createFromClipFmt && b.setDirtyHandle &&
           b.getAssociate && b.setAssociate && b.setDocTitle && b.getGraphOrder && b.viewFromFrame &&
           b.setGraphVector;
}

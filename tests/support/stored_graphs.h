// The graphs of a project file as stored: each storage of "Graphs" with its native block and its
// "LinkedWorksheet" text, in the order of the storages' names.
#pragma once
#include "files/workspace/stream_words.h"
#include "graph/files/graph_transfer.h"
#include "host/storage/storage.h"

#include <string>
#include <vector>

struct StoredGraph {
    std::string storage, block, linkedWorksheet;
};

inline std::vector<StoredGraph> storedGraphs(const std::string& path) {
    std::vector<StoredGraph> out;
    host::Storage* root = nullptr;
    if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &root) != host::S_OK)
        return out;
    host::Storage* graphs = nullptr;
    if (root->openStorage("Graphs", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &graphs) == host::S_OK) {
        for (const host::StorageElement& e : graphs->elements()) {
            host::Storage* one = nullptr;
            if (graphs->openStorage(e.name, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &one) != host::S_OK)
                continue;
            StoredGraph g{e.name, {}, {}};
            mGraphReadFromStorage(one, g.block);
            host::Stream* s = nullptr;
            if (one->openStream("LinkedWorksheet", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &s) ==
                host::S_OK) {
                wsstream::readText(*s, g.linkedWorksheet);
                s->release();
            }
            one->release();
            out.push_back(g);
        }
        graphs->release();
    }
    root->release();
    return out;
}

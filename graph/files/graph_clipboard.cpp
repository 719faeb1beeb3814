#include "graph/files/graph_clipboard.h"

#include "graph/files/graph_data_object.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/clipboard/clipboard.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"

#include <algorithm>

bool mCopyGraphWindowToClipboard(std::size_t window) {
    const std::unique_ptr<host::clipboard::DataObject> object = mGraphWriteToIDataObject(window);
    // Without its picture the graph is not copied (the clipboard is left as it was).
    if (object == nullptr || !object->hasData(host::clipboard::registerFormat("PNG")))
        return false;
    host::clipboard::setDataObject(*object);
    return true;
}

bool mCopyGraphToClipboard(const CmGraphDoc* graph) {
    const auto& docs = CmGraphDoc::vcmGraphs;
    const auto it = std::find(docs.begin(), docs.end(), graph);
    if (graph == nullptr || it == docs.end())
        return false;
    return mCopyGraphWindowToClipboard(static_cast<std::size_t>(it - docs.begin()));
}

#include "graph/graph_clipboard.h"

#include "graph/graph_doc.h"
#include "graph/graph_transfer.h"
#include "graph/graph_windows.h"
#include "host/clipboard/clipboard.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"

#include <algorithm>

bool mCopyGraphWindowToClipboard(std::size_t window) {
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    if (window >= windows.size())
        return false;
    const GraphWindowRecord& r = windows[window];
    const host::gfx::PixelSize size = host::gfx::driverWindowSize(r.path);
    if (size.width <= 0 || size.height <= 0)
        return false;
    const std::string png =
        host::raster::encodePng(host::gfx::renderToRaster(r.path, size.width, size.height), 24);
    if (png.empty())
        return false;
    host::clipboard::empty();
    // The native block first, so a graph pasted back opens as a graph; then the picture.
    if (std::string block = mGraphWriteNativeClipFormat(window); !block.empty())
        host::clipboard::setData(host::clipboard::registerFormat(mGraphGetClipFmtUserName()),
                                 std::move(block));
    host::clipboard::setData(host::clipboard::registerFormat("PNG"), png);
    return true;
}

bool mCopyGraphToClipboard(const CmGraphDoc* graph) {
    const auto& docs = CmGraphDoc::vcmGraphs;
    const auto it = std::find(docs.begin(), docs.end(), graph);
    if (graph == nullptr || it == docs.end())
        return false;
    return mCopyGraphWindowToClipboard(static_cast<std::size_t>(it - docs.begin()));
}

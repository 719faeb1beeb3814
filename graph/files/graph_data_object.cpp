#include "graph/files/graph_data_object.h"

#include "host/sys/disk_names.h"

#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/user_options.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace clip = host::clipboard;

namespace {

void putWord(std::string& out, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// `text` as little-endian wide characters (Windows-1252 bytes taken as their code points) into a
// zero-filled area of `size` bytes, terminated.
void putWide(std::string& out, std::size_t at, const std::string& text, std::size_t size) {
    const std::size_t chars = std::min(text.size(), size / 2 - 1);
    for (std::size_t i = 0; i < chars; ++i)
        out[at + 2 * i] = text[i];
}

struct Released {
    void operator()(host::Storage* s) const {
        if (s)
            s->release();
    }
};

} // namespace

std::string mGraphObjectDescriptor(const std::string& title) {
    std::string block(kObjectDescriptorSize, '\0');
    putWord(block, 0, 52);
    const host::ClassId id = host::ClassId::fromText(kGraphObjectClassId);
    for (int i = 0; i < 16; ++i)
        block[4 + static_cast<std::size_t>(i)] = static_cast<char>(id.bytes[i]);
    putWord(block, 20, 1); // draw aspect: content
    putWord(block, 40, 1); // status
    putWord(block, 44, 52);
    putWord(block, 48, 564);
    putWide(block, 52, "Kestrix Graph", 512);
    putWide(block, 564, title, 512);
    return block;
}

std::string mGraphEmbedStorage(std::size_t window) {
    const std::string path = host::createTemporaryFile("ksx");
    if (path.empty())
        return {};
    bool written = false;
    {
        host::Storage* raw = nullptr;
        if (host::createStorageFile(path,
                                    host::STGM_CREATE | host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE,
                                    &raw) == host::S_OK) {
            std::unique_ptr<host::Storage, Released> storage(raw);
            written = storage->setClass(host::ClassId::fromText(kGraphObjectClassId)) == host::S_OK &&
                      mGraphWriteToStorage(storage.get(), window, 0) && storage->commit() == host::S_OK;
        }
    }
    std::string bytes;
    if (written) {
        std::ifstream in(host::diskPath(path), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    host::removeTemporaryFile(path);
    return bytes;
}

std::unique_ptr<clip::DataObject> mGraphWriteToIDataObject(std::size_t window) {
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    if (window >= windows.size())
        return nullptr;
    const GraphWindowRecord record = windows[window];
    auto object = std::make_unique<clip::DataObject>();
    if (std::string block = mGraphWriteNativeClipFormat(window); !block.empty())
        object->setData(clip::registerFormat(mGraphGetClipFmtUserName()), std::move(block));
    object->setData(clip::registerFormat("Object Descriptor"), mGraphObjectDescriptor(record.title));
    if (const std::string storage = mGraphEmbedStorage(window); !storage.empty()) {
        object->setData(clip::registerFormat("Embedded Object"), storage);
        object->setData(clip::registerFormat("Embed Source"), storage);
    }
    const host::gfx::PixelSize size = host::gfx::driverWindowSize(record.path);
    if (size.width > 0 && size.height > 0)
        if (std::string png =
                host::raster::encodePng(host::gfx::renderToRaster(record.path, size.width, size.height), 24);
            !png.empty())
            object->setData(clip::registerFormat("PNG"), std::move(png));
    if (size.width > 0 && size.height > 0) {
        if (std::string svg = host::gfx::renderToSvg(record.path, size.width, size.height); !svg.empty())
            object->setData(clip::registerFormat("image/svg+xml"), std::move(svg));
        if (std::string pdf = host::gfx::renderToPdf(record.path, size.width, size.height); !pdf.empty())
            object->setData(clip::registerFormat("application/pdf"), std::move(pdf));
    }
    return object;
}

bool mGraphQueryRenderAs(clip::Format format) {
    if (format == clip::CF_BITMAP)
        return true;
    if (format != clip::CF_ENHMETAFILE && format != clip::CF_METAFILEPICT)
        return false;
    if (host::gfx::segmentKey("?Current") == 0)
        return true;
    host::gfx::openSegment("?Current");
    const INT4 useBitmap = ged::mShowUserInteger("UseBitmap");
    host::gfx::closeSegment();
    return useBitmap == 0;
}

INT4 mGraphUpdateRegistry() {
    return 0;
}

void mRegisterGraphTransferExports() {
    // The program's start-up calls it without a result.
    const host::ExportedFunction update = [] { mGraphUpdateRegistry(); };
    host::registerExport("mGraphUpdateRegistry", update);
    mRegisterGraphProjectExports();
}

namespace {

// The desktop types of a graph's renderings, read through `get` (a clipboard format's bytes):
// the graph's own type first, then the pictures; none without the native block.
template <typename Get> std::vector<std::pair<std::string, std::string>> desktopTypes(const Get& get) {
    std::vector<std::pair<std::string, std::string>> typed;
    std::string bytes;
    if (!get(clip::registerFormat(mGraphGetClipFmtUserName()), bytes))
        return typed;
    typed.emplace_back(kGraphMimeType, std::move(bytes));
    const std::pair<const char*, const char*> pictures[] = {
        {"PNG", "image/png"}, {"image/svg+xml", "image/svg+xml"}, {"application/pdf", "application/pdf"}};
    for (const auto& picture : pictures)
        if (std::string rendering; get(clip::registerFormat(picture.first), rendering))
            typed.emplace_back(picture.second, std::move(rendering));
    return typed;
}

} // namespace

std::vector<std::pair<std::string, std::string>> mGraphClipboardMimeData() {
    return desktopTypes([](clip::Format format, std::string& out) { return clip::getData(format, out); });
}

std::vector<std::pair<std::string, std::string>> mGraphMimeData(std::size_t window) {
    const std::unique_ptr<clip::DataObject> object = mGraphWriteToIDataObject(window);
    if (object == nullptr)
        return {};
    return desktopTypes(
        [&object](clip::Format format, std::string& out) { return object->getData(format, out); });
}

bool mTakeGraphMimeData(const std::string& block, const std::string& png) {
    NativeGraphBlock parts;
    if (!mParseNativeGraphBlock(block, parts))
        return false;
    // Only a graph file is taken: ";; HMF" within its first seven characters, as a graph file
    // on disk is recognised.
    std::string_view head = parts.file.substr(0, 7);
    head = head.substr(0, head.find('\n'));
    if (head.find(";; HMF") == std::string_view::npos)
        return false;
    clip::empty();
    clip::setData(clip::registerFormat(mGraphGetClipFmtUserName()), block);
    if (!png.empty())
        clip::setData(clip::registerFormat("PNG"), png);
    return true;
}

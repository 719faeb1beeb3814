#include "graph/files/graph_transfer.h"

#include "base/compress.h"
#include "graph/files/graph_export.h"
#include "graph/files/opti_plot_streams.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/clipboard/clipboard.h"
#include "host/exports/exports.h"
#include "host/storage/storage.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void transferPutWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t wordAt(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A title field of `size` bytes: at most size - 1 characters and the zero, the rest zero.
void putTitle(std::string& out, const std::string& title, std::size_t size) {
    const std::size_t n = std::min(title.size(), size - 1);
    out.append(title, 0, n);
    out.append(size - n, '\0');
}

bool writeAll(host::Stream* stream, std::string_view bytes) {
    uint32_t done = 0;
    return stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done) == host::S_OK &&
           done == bytes.size();
}

bool readExactly(host::Stream* stream, std::size_t count, std::string& out) {
    out.assign(count, '\0');
    uint32_t done = 0;
    return stream->read(out.data(), static_cast<uint32_t>(count), &done) == host::S_OK && done == count;
}

// The bytes left behind the stream's position: a length read from the stream is believed only
// when they are there.
uint64_t bytesLeft(host::Stream* stream) {
    uint64_t position = 0;
    if (stream->seek(0, host::STREAM_SEEK_CUR, &position) != host::S_OK)
        return 0;
    const uint64_t size = stream->size();
    return size > position ? size - position : 0;
}

struct TransferReleased {
    void operator()(host::Stream* s) const {
        if (s)
            s->release();
    }
};

} // namespace

const char* mGraphGetClipFmtUserName() {
    return "Kestrix Graph Object";
}

std::string mGraphWriteNativeClipFormat(std::size_t window) {
    if (window >= mGraphWindows().size())
        return {};
    const std::string file = mGraphFileText(window);
    if (file.empty())
        return {};
    std::string block;
    block.reserve(kNativeGraphHeaderSize + file.size());
    transferPutWord(block, kNativeGraphHeaderSize);
    transferPutWord(block, static_cast<uint32_t>(file.size()));
    putTitle(block, mGraphWindows()[window].title, kNativeGraphTitleSize);
    block += file;
    return block;
}

bool mParseNativeGraphBlock(std::string_view block, NativeGraphBlock& out) {
    if (block.size() < kNativeGraphHeaderSize || wordAt(block, 0) != kNativeGraphHeaderSize)
        return false;
    const uint32_t length = wordAt(block, 4);
    if (length > block.size() - kNativeGraphHeaderSize)
        return false;
    const std::string_view title = block.substr(8, kNativeGraphTitleSize);
    out.title.assign(title.substr(0, std::min(title.find('\0'), title.size())));
    out.file = block.substr(kNativeGraphHeaderSize, length);
    return true;
}

bool mGraphCreateFromClipFmt(std::string_view block, bool insertTitle) {
    if (hmInitializeHoops() != 1)
        return false;
    NativeGraphBlock parts;
    if (!mParseNativeGraphBlock(block, parts))
        return false;
    const std::string path = host::createTemporaryFile("ksx");
    if (path.empty())
        return false;
    const size_t before = mGraphWindows().size();
    bool opened = host::replaceFile(path, parts.file, false) == 0 && mOpenGraphFile(path, insertTitle);
    host::removeTemporaryFile(path);
    opened = opened && mGraphWindows().size() > before;
    if (opened)
        mSetGraphWindowTitle(mGraphWindows().size() - 1, parts.title);
    return opened;
}

bool mGraphWriteToStream(host::Stream* stream, std::size_t window, INT4 level) {
    if (stream == nullptr || window >= mGraphWindows().size())
        return false;
    const std::string block = mGraphWriteNativeClipFormat(window);
    if (block.empty())
        return false;
    std::string data = block;
    if (level != 0) {
        void* packed = nullptr;
        LONG32 packedLength = 0;
        if (level > 0 && level <= 4 &&
            mCompress(block.data(), static_cast<LONG32>(block.size()), &packed, &packedLength,
                      static_cast<INT2>(level)) == 1) {
            data.assign(static_cast<const char*>(packed), static_cast<std::size_t>(packedLength));
            zulDeAlloc(packed);
        } else {
            level = 0;
        }
    }
    std::string header;
    transferPutWord(header, 0);
    transferPutWord(header, kGraphStreamHeaderSize);
    putTitle(header, mGraphWindows()[window].title, kNativeGraphTitleSize);
    transferPutWord(header, static_cast<uint32_t>(level));
    header.append(8, '\0');
    transferPutWord(header, static_cast<uint32_t>(data.size()));
    return writeAll(stream, header) && writeAll(stream, data);
}

bool mGraphReadFromStream(host::Stream* stream, std::string& block) {
    block.clear();
    if (stream == nullptr)
        return false;
    std::string word;
    if (!readExactly(stream, 4, word))
        return false;
    const uint32_t first = wordAt(word, 0);
    if (first != 0) {
        // The earlier form: the block's length, then the block.
        if (first > bytesLeft(stream) || !readExactly(stream, first, block)) {
            block.clear();
            return false;
        }
        return true;
    }
    std::string header;
    if (!readExactly(stream, kGraphStreamHeaderSize, header))
        return false;
    const uint32_t level = wordAt(header, 132);
    const uint32_t length = wordAt(header, 144);
    std::string data;
    if (length == 0 || length > bytesLeft(stream) || !readExactly(stream, length, data))
        return false;
    if (level == 0) {
        block = std::move(data);
        return true;
    }
    if (level > 4)
        return false;
    void* expanded = nullptr;
    LONG32 expandedLength = 0;
    if (mUncompress(data.data(), static_cast<LONG32>(data.size()), &expanded, &expandedLength,
                    static_cast<INT2>(level)) != 1)
        return false;
    block.assign(static_cast<const char*>(expanded), static_cast<std::size_t>(expandedLength));
    zulDeAlloc(expanded);
    return !block.empty();
}

bool mGraphWriteToStorage(host::Storage* storage, std::size_t window, INT4 level) {
    if (storage == nullptr)
        return false;
    host::Stream* raw = nullptr;
    if (storage->createStream("CONTENTS", host::STGM_CREATE | host::STGM_SHARE_EXCLUSIVE | host::STGM_WRITE,
                              &raw) != host::S_OK)
        return false;
    std::unique_ptr<host::Stream, TransferReleased> stream(raw);
    return mGraphWriteToStream(stream.get(), window, level);
}

bool mGraphReadFromStorage(host::Storage* storage, std::string& block) {
    block.clear();
    if (storage == nullptr)
        return false;
    host::Stream* raw = nullptr;
    if (storage->openStream("CONTENTS", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw) != host::S_OK)
        return false;
    std::unique_ptr<host::Stream, TransferReleased> stream(raw);
    return mGraphReadFromStream(stream.get(), block);
}

bool mPasteGraphFromClipboard(bool insertTitle) {
    std::string block;
    if (!host::clipboard::getData(host::clipboard::registerFormat(mGraphGetClipFmtUserName()), block))
        return false;
    return mGraphCreateFromClipFmt(block, insertTitle);
}

bool mGraphWindowOfView(host::WindowId view, std::size_t& window) {
    const CmGraphDoc* doc = CmGraphDoc::mGetGraphDocFromHwnd(view);
    if (doc == nullptr)
        return false;
    const std::vector<GraphWindowRecord>& graphs = mGraphWindows();
    for (std::size_t i = 0; i < graphs.size(); ++i)
        if (graphs[i].doc == doc) {
            window = i;
            return true;
        }
    return false;
}

namespace {

constexpr const char* kOptiPlotStream = "MROptPlot";

// The exported forms take and give what the project's callers hold: view handles, a native
// block in memory the caller frees with zulDeAlloc, and the worksheet's owner as a number.
bool writeToStorageByView(host::Storage* storage, host::WindowId view, INT4 level) {
    std::size_t window = 0;
    if (!mGraphWindowOfView(view, window) || !mGraphWriteToStorage(storage, window, level))
        return false;
    // An optimization plot keeps its optimizer and settings in a stream of its own.
    if (const auto write = mGetOptiPlotStreamHooks().write) {
        const std::string bytes = write(mGraphWindows()[window].number);
        host::Stream* raw = nullptr;
        if (!bytes.empty() &&
            storage->createStream(kOptiPlotStream,
                                  host::STGM_CREATE | host::STGM_SHARE_EXCLUSIVE | host::STGM_WRITE,
                                  &raw) == host::S_OK) {
            std::unique_ptr<host::Stream, TransferReleased> stream(raw);
            uint32_t done = 0;
            if (stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done) != host::S_OK ||
                done != bytes.size())
                return false;
        }
    }
    return true;
}

// The plot stream read with the last graph block, until the graph is made from that block.
std::string& pendingOptiPlot() {
    static std::string bytes;
    return bytes;
}

void* readFromStorageAsBlock(host::Storage* storage) {
    std::string block;
    NativeGraphBlock parts;
    // Only a whole native block is handed on: its header then tells its length.
    pendingOptiPlot().clear();
    if (!mGraphReadFromStorage(storage, block) || !mParseNativeGraphBlock(block, parts))
        return nullptr;
    host::Stream* raw = nullptr;
    if (storage->openStream(kOptiPlotStream, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw) ==
        host::S_OK) {
        std::unique_ptr<host::Stream, TransferReleased> stream(raw);
        std::string bytes(static_cast<std::size_t>(stream->size()), '\0');
        uint32_t done = 0;
        if (!bytes.empty() &&
            stream->read(bytes.data(), static_cast<uint32_t>(bytes.size()), &done) == host::S_OK &&
            done == bytes.size())
            pendingOptiPlot() = std::move(bytes);
    }
    void* out = std::malloc(block.size());
    if (out != nullptr)
        std::memcpy(out, block.data(), block.size());
    return out;
}

host::WindowId createFromBlock(void* block, INT4 flags) {
    if (block == nullptr)
        return 0;
    // The block's length is in its header (a block from readFromStorageAsBlock was checked whole).
    const auto* bytes = static_cast<const char*>(block);
    const uint32_t headerSize = wordAt(std::string_view(bytes, 4), 0);
    if (headerSize != kNativeGraphHeaderSize)
        return 0;
    const uint32_t length = wordAt(std::string_view(bytes + 4, 4), 0);
    const std::string_view whole(bytes, std::size_t{kNativeGraphHeaderSize} + length);
    std::string plot;
    plot.swap(pendingOptiPlot());
    if (!mGraphCreateFromClipFmt(whole, flags != 0) || mGraphWindows().empty())
        return 0;
    if (!plot.empty() && mGetOptiPlotStreamHooks().rebuild)
        mGetOptiPlotStreamHooks().rebuild(mGraphWindows().back().number, plot);
    const CmGraphDoc* doc = mGraphWindows().back().doc;
    return CmGraphDoc::mIsOpen(doc) ? doc->mGetViewHandle() : 0;
}

void setDirtyByView(host::WindowId view, bool changed) {
    ged::mSetGraphDirtyHandle(view, changed);
}

uint64_t associateOf(host::WindowId view) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ged::mGetAssociate(view)));
}

void associateWith(host::WindowId view, uint64_t worksheet) {
    ged::mSetAssociate(view, reinterpret_cast<void*>(static_cast<uintptr_t>(worksheet)));
}

bool setTitleByView(host::WindowId view, const char* title) {
    std::size_t window = 0;
    return title != nullptr && mGraphWindowOfView(view, window) && mSetGraphWindowTitle(window, title);
}

INT4 graphOrderOfView(host::WindowId view) {
    return CmGraphDoc::mGetGraphOrder(CmGraphDoc::mGetGraphDocFromHwnd(view));
}

bool setGraphVector(const std::vector<INT4>& order) {
    return CmGraphDoc::mSetGraphVector(std::vector<long>(order.begin(), order.end()));
}

} // namespace

void mRegisterGraphProjectExports() {
    auto as = [](auto fn) { return reinterpret_cast<host::ExportedFunction>(fn); };
    host::registerExport("mGraphWriteToStorage", as(&writeToStorageByView));
    host::registerExport("mGraphReadFromStorage", as(&readFromStorageAsBlock));
    host::registerExport("mGraphCreateFromClipFmt", as(&createFromBlock));
    host::registerExport("mSetGraphDirtyHandle", as(&setDirtyByView));
    host::registerExport("mGetAssociate", as(&associateOf));
    host::registerExport("mSetAssociate", as(&associateWith));
    host::registerExport("mSetGraphDocTitle", as(&setTitleByView));
    host::registerExport("mGetGraphOrder", as(&graphOrderOfView));
    host::registerExport("mGraphGetViewHandleFromFrame", as(&ged::mGraphGetViewHandleFromFrame));
    host::registerExport("mSetGraphVector", as(&setGraphVector));
}

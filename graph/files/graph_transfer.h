// Graphs outside their windows: the native graph block (the clipboard's "Kestrix Graph Object"
// and what projects carry: a 136-byte header with the graph file's length and the window's title,
// then the graph file), and the stream "CONTENTS" of a compound file that holds one (a zero word,
// a 148-byte header with an optional compression level, then the block; an older form is a
// nonzero length and the block). Every length and count read from outside is checked against the
// bytes that are there before anything is taken or allocated.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace host {
class Storage;
class Stream;
} // namespace host

inline constexpr uint32_t kNativeGraphHeaderSize = 136;
inline constexpr uint32_t kNativeGraphTitleSize = 128;
inline constexpr uint32_t kGraphStreamHeaderSize = 148;

// The name the native format is registered under: "Kestrix Graph Object".
const char* mGraphGetClipFmtUserName();

// The native graph block of open graph `window` (an index into mGraphWindows()); empty when there
// is no such graph or its graph file is empty.
std::string mGraphWriteNativeClipFormat(std::size_t window);

// The parts of a native graph block: the window's title and the graph file.
struct NativeGraphBlock {
    std::string title;
    std::string_view file;
};
// False unless the block starts with the header size 136 and holds the whole graph file its
// header announces (a longer block's extra bytes are ignored).
bool mParseNativeGraphBlock(std::string_view block, NativeGraphBlock& out);

// Opens a native graph block as a new graph window titled as the block says; false (nothing
// opened) for a block that is not one or a graph file that does not read.
bool mGraphCreateFromClipFmt(std::string_view block, bool insertTitle);

// Writes graph `window` into `stream` in the current form; a nonzero `level` (1 to 4)
// compresses the block, a level that cannot be used writes it as it is with level 0. False when
// there is no stream or graph, or a write failed.
bool mGraphWriteToStream(host::Stream* stream, std::size_t window, INT4 level);
// Reads a native graph block from `stream` (either form) into `block` (emptied first). False on
// a short stream, a zero length, a length beyond the stream's end, or data that does not expand.
bool mGraphReadFromStream(host::Stream* stream, std::string& block);
// The same on the stream "CONTENTS" of a storage.
bool mGraphWriteToStorage(host::Storage* storage, std::size_t window, INT4 level);
bool mGraphReadFromStorage(host::Storage* storage, std::string& block);

// The open graph (an index into mGraphWindows()) addressed by `view`, its view window or, without
// one, its document's own handle (CmGraphDoc::mGetViewHandle); false when none.
bool mGraphWindowOfView(host::WindowId view, std::size_t& window);

// Registers the functions the project's graph parts find by name: writing a graph into a
// storage and reading it back as a new graph, the changed mark, the associated worksheet, the
// title, the order of the open graphs, and the view of a graph frame.
void mRegisterGraphProjectExports();

// Opens the graph on the clipboard (format "Kestrix Graph Object") in a new window; false when
// the clipboard holds none or what it holds is not a whole native graph block.
bool mPasteGraphFromClipboard(bool insertTitle);

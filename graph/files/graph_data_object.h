// A graph offered in every format at once: the data object of the clipboard copy (the native
// graph block, the object descriptor, the graph as an embeddable compound file, and its picture),
// which formats a graph is rendered in, and the registration of the graph's formats.
#pragma once
#include "base/types.h"
#include "host/clipboard/clipboard.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The class ids of the graph object and of the data-transfer object, in their braced text form.
inline constexpr const char* kGraphObjectClassId = "{6F1E2A40-3C5B-4D7E-9A18-2B4C6D8E0F13}";
inline constexpr const char* kGraphDataTransferClassId = "{6F1E2A41-3C5B-4D7E-9A18-2B4C6D8E0F13}";
// The size of the object descriptor block.
inline constexpr std::size_t kObjectDescriptorSize = 1076;

// The object descriptor of a graph titled `title`.
std::string mGraphObjectDescriptor(const std::string& title);
// A compound file (its bytes) holding graph `window` in its stream "CONTENTS" at level 0, with
// the graph object's class id; empty on failure.
std::string mGraphEmbedStorage(std::size_t window);

// Every rendering of graph `window` (an index into mGraphWindows()), in this order: "Kestrix
// Graph Object" (native block), "Object Descriptor", "Embedded Object" and "Embed Source"
// (compound files), "PNG" (the picture at the window's size, where the platform's bitmap would
// be), then the vector pictures other programs paste, at the same size: "image/svg+xml" and
// "application/pdf" (where the platform's metafiles would be). A rendering that cannot be made is
// left out; null when there is no such graph.
std::unique_ptr<host::clipboard::DataObject> mGraphWriteToIDataObject(std::size_t window);
// Whether the graph is rendered in a clipboard format: the metafile formats when the current
// graph's "UseBitmap" is 0, the bitmap always, nothing else.
bool mGraphQueryRenderAs(host::clipboard::Format format);
// The registration of the graph's formats: on this system the desktop registration of the graph
// file type, made with the program's other file types; nothing further to write. 0 (success).
INT4 mGraphUpdateRegistry();
void mRegisterGraphTransferExports();

// The graph on the system clipboard, in the desktop's types: what a copied graph is offered to
// other programs as, each type with the clipboard format its bytes come from. The graph's own
// type carries the native graph block, so that a paste into this program or the graph editor
// gives an editable graph again.
inline constexpr const char* kGraphMimeType = "application/x-kestrix-graph";
// The renderings of the graph the clipboard holds, as (type, bytes) in this order: the graph's
// own type, "image/png", "image/svg+xml", "application/pdf" (those that are there); empty when
// the clipboard holds no graph.
std::vector<std::pair<std::string, std::string>> mGraphClipboardMimeData();
// The same desktop types for graph `window` (an index into mGraphWindows()) itself, rendered
// without touching the clipboard: what dragging the graph out of its window carries. Empty when
// there is no such graph.
std::vector<std::pair<std::string, std::string>> mGraphMimeData(std::size_t window);
// A graph another program put on the system clipboard (its native graph block) becomes the
// clipboard's graph, with its picture when one came; false (the clipboard left as it was) when
// the bytes are not a whole native graph block whose graph file reads as one.
bool mTakeGraphMimeData(const std::string& block, const std::string& png);

// A graph offered in every format at once: the data object of the clipboard copy (the native
// graph block, the object descriptor, the graph as an embeddable compound file, and its picture),
// which formats a graph is rendered in, and the registration of the graph's formats.
#pragma once
#include "base/types.h"
#include "host/clipboard/clipboard.h"

#include <cstddef>
#include <memory>
#include <string>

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
// be). A rendering that cannot be made is left out; null when there is no such graph.
std::unique_ptr<host::clipboard::DataObject> mGraphWriteToIDataObject(std::size_t window);
// Whether the graph is rendered in a clipboard format: the metafile formats when the current
// graph's "UseBitmap" is 0, the bitmap always, nothing else.
bool mGraphQueryRenderAs(host::clipboard::Format format);
// The registration of the graph's formats: on this system the desktop registration of the graph
// file type, made with the program's other file types; nothing further to write. 0 (success).
INT4 mGraphUpdateRegistry();
void mRegisterGraphTransferExports();

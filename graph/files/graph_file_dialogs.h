// The open and save dialogs of graph files. The save dialog offers the graph file and every
// picture format (its type index is the EGraphFileFormat value); a name typed without an
// extension gets the chosen type's, and an existing file is replaced only when the user agrees.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>

// The save dialog's file types, '|' between descriptions and patterns.
const char* mSaveGraphFilter();

// Asks where to save open graph `window` (an index into mGraphWindows()). With the graph-file
// type chosen: 1, `path` set, and the caller writes the graph file. With a picture type: the
// picture is exported to the chosen path here and 0 returned. Cancelled: 0, `path` empty.
INT4 mGetSaveGraphFileName(std::size_t window, std::string& path, const std::string& title = "Save Graph As");
// The type chosen in the last save dialog that ended with OK (1 before any).
INT4 mLastSaveGraphFormat();

// Asks for a graph file to open: 1 with `path` set (".kgf" added to a name without an extension,
// the current folder becomes the file's), 0 when cancelled. A name that is no file is refused
// with "File not found: ..." and the dialog stays open.
INT4 mGetOpenGraphFileName(std::string& path, const std::string& title = "Open Kestrix Graph");

// Saves graph `window` where the user chooses, as a graph file or a picture; true only when a
// graph file was written.
bool mSaveGraphWindowAs(std::size_t window);

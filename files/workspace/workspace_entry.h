// One entry of a project file's "Index" stream: the part's type, texts, compression level,
// window ordinal and placement. Entries are written one after another with no header or count;
// a version other than 0 ends the index.
#pragma once
#include "base/types.h"

#include <string>

namespace host {
class Stream;
}

// Part types of a project file.
enum : INT4 {
    WSPART_MAIN_WINDOW = 1,
    WSPART_DESCRIPTION = 2,
    WSPART_WORKSHEET = 3,
    WSPART_SESSION = 4,
    WSPART_HISTORY = 6,
    WSPART_GRAPH = 7,
    WSPART_STATE_VARIABLES = 10,
    WSPART_GLOBAL_ATTRIBUTES = 11,
    WSPART_OPT_PLOT_OLD = 12,
    WSPART_PROJMAN_WINDOW = 17,
    WSPART_OPT_PLOT_QUADRATIC = 18,
    WSPART_OPT_PLOT_FACTORIAL = 19,
    WSPART_OPT_PLOT_MIXTURE = 20,
    WSPART_REPORT_RTF = 21,
    WSPART_DOCUMENTS = 22,
    WSPART_DIALOGS = 23,
    WSPART_GRAPH_DIALOG = 24,
    WSPART_PROJMAN_SETTINGS = 25,
    WSPART_GRAPH_ORDER = 26,
    WSPART_REPORT = 27,
};

// The longest name of a stream or storage inside a compound file.
inline constexpr INT4 STG_NAME_LENGTH = 31;
// The fixed bytes of an entry: three header words, three lengths and thirteen values.
inline constexpr INT4 WSENTRY_FIXED_SIZE = 76;

// Results of reading an index entry.
enum : INT4 {
    WSENTRY_READ = 0,
    WSENTRY_END = 1,
    WSENTRY_DAMAGED = 2,
};

struct CmWorkSpaceEntry {
    INT4 version = 0;
    INT4 type = 0;
    std::string title;
    std::string fileName;
    std::string storageName;
    INT4 level = 0;
    INT4 ordinal = 0;
    INT4 placementFlags = 1;
    INT4 showCommand = 5;
    INT4 minimizedX = -1;
    INT4 minimizedY = -1;
    INT4 maximizedX = -1;
    INT4 maximizedY = -1;
    INT4 normalLeft = -1;
    INT4 normalTop = -1;
    INT4 normalRight = -1;
    INT4 normalBottom = -1;
    INT4 extra = 0;

    // Bytes the entry occupies: 76 and its three texts.
    INT4 mGetSize() const;
    // The entry's bytes as stored.
    std::string mEncode() const;
    // Appends the entry to the index stream; 0 or the stream's result.
    INT4 mWrite(host::Stream& index) const;
    // Reads the next entry from the stream's position: WSENTRY_READ for an entry, WSENTRY_END
    // at the end of the index (nothing left, or a version other than 0), WSENTRY_DAMAGED for an
    // entry that starts but does not fit in the stream (its texts and size are checked against
    // the bytes that remain). Only a read entry changes the object.
    INT4 mRead(host::Stream& index);
    // Stores a placement, moving positions beyond the desktop's right or bottom edge to -1.
    void mClampToDesktop(INT4 desktopRight, INT4 desktopBottom);
};

// The name under which a part is stored: the title cut to 31 characters with "\", "/", "!",
// ":", "." and blanks made "_"; with n other than 0, "_" and n are appended, cutting the text
// so that the name stays within 31 characters.
std::string mMakeStorageName(const std::string& title, INT4 n);

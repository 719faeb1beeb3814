// Helpers of the conversion library's tests: a scratch folder, files written into it, and a read
// callback that keeps every record it is handed.
#pragma once
#include "io/io_types.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace iotest {

// Each test process has its own scratch folder (tests run in parallel, one process each, and
// would otherwise write the same file names), removed when the process ends.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ksx_io_tests-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline std::string scratchFile(const std::string& name) {
    static ScratchFolder folder;
    std::filesystem::create_directories(folder.path);
    return (folder.path / name).string();
}

inline std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratchFile(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What a read callback was handed.
struct Received {
    std::vector<_DATATYPE> cells;
    INT2 answerToFirstData = kFirstDataNoted;
    int refuseAfter = -1; // refuse the n-th record (0-based); -1 never
};

inline Received& received() {
    static Received r;
    return r;
}

inline INT2 keepCell(_DATATYPE* cell, INT4) {
    Received& r = received();
    r.cells.push_back(*cell);
    if (r.refuseAfter >= 0 && static_cast<int>(r.cells.size()) > r.refuseAfter)
        return 0;
    return cell->iType == DT_FIRST_DATA ? r.answerToFirstData : 1;
}

// A table of cells to write: rows of cells; a row of a single kind-1 cell is left out.
struct Table {
    std::vector<std::vector<_DATATYPE>> rows;
};

inline Table& table() {
    static Table t;
    return t;
}

inline INT2 giveCell(_DATATYPE* cell, UINT4 row, UINT4 column, INT4) {
    const Table& t = table();
    if (row >= t.rows.size() || column >= t.rows[row].size())
        return 0;
    *cell = t.rows[row][column];
    return 1;
}

inline _DATATYPE number(double v) {
    _DATATYPE c{};
    c.iType = DT_REAL;
    c.u.dValue = v;
    return c;
}

inline _DATATYPE text(const char* s) {
    _DATATYPE c{};
    mSetCellText(c, s, std::char_traits<char>::length(s), DT_TEXT);
    return c;
}

inline _DATATYPE ofKind(INT4 kind) {
    _DATATYPE c{};
    c.iType = kind;
    return c;
}

} // namespace iotest

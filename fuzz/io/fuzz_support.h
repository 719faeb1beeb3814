// What the conversion library's fuzz targets share: the input as a file, a date/time object
// that reads "#<number>" as a date, and a read callback that checks every record it is handed.
#pragma once
#include "io/io_types.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzio {

inline std::string inputFile(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/ksx_fuzz_io_" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

class FakeTime final : public IoDateTime {
public:
    bool mParse(const char* text, double& value) override {
        if (text[0] != '#')
            return false;
        value = std::strtod(text + 1, nullptr);
        return true;
    }
    void mFormat(double value, std::string& out) override { out = std::to_string(value); }
    void mUseDatePart() override {}
    void mUseTimePart() override {}
    void mRebuildPattern() override {}
    bool mSetPattern(const char*) override { return true; }
    std::string mPatternText() override { return "MM/DD/YYYY"; }
    bool mDateParts(double value, INT4& year, INT4& month, INT4& day) override {
        if (!(value > -1e6 && value < 1e7))
            return false;
        year = 1900 + static_cast<INT4>(value) / 365;
        month = 1;
        day = 1;
        return true;
    }
};

struct Seen {
    INT4 rows = 0, cols = 0;
    long cells = 0;
};

inline Seen& seen() {
    static Seen s;
    return s;
}

// Checks that a record is whole: a size first, texts terminated within the record.
inline INT2 checkCell(_DATATYPE* cell, INT4) {
    Seen& s = seen();
    if (cell->iType == DT_SIZE) {
        if (cell->i4Row < 0 || cell->i4Col < 0)
            std::abort();
        s.rows = cell->i4Row;
        s.cols = cell->i4Col;
        return 1;
    }
    if (cell->iType == DT_FIRST_DATA)
        return kFirstDataNoted;
    if (cell->iType == DT_TEXT || cell->iType == DT_DATETIME_TEXT) {
        if (strnlen(cell->u.szValue, sizeof cell->u.szValue) > static_cast<size_t>(kMaxCellText))
            std::abort();
    }
    if (cell->i4Row < 0 || cell->i4Col < 0)
        std::abort();
    ++s.cells;
    return 1;
}

} // namespace fuzzio

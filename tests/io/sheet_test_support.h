// Shared helpers of the spreadsheet reader and writer tests: the cells a reader delivers,
// collected; a writer's data set served cell by cell; record bytes built by hand; a date/time
// object over the program's own; temporary files; and the fixture folder.
#pragma once
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"
#include "io/excel/le_bytes.h"
#include "io/io_types.h"
#include "support/test_paths.h"
#include "worksheet/time_value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace ksxtest {

// One delivered cell in a comparable form.
struct Cell {
    INT4 kind = 0;
    INT4 row = 0;
    INT4 col = 0;
    double number = 0; // kinds 2 (the first row and column word), 3, 4, 6 and 9
    std::string text;  // kinds 5 and 8
    bool operator==(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "{kind " << c.kind << " at " << c.row << "," << c.col << ": " << c.number << " \"" << c.text
               << "\"}";
}

inline Cell fromRecord(const _DATATYPE& d) {
    Cell c;
    c.kind = d.iType;
    c.row = d.i4Row;
    c.col = d.i4Col;
    switch (d.iType) {
    case DT_SIZE:
    case DT_INTEGER:
        c.number = d.u.i4Value;
        break;
    case DT_REAL:
    case DT_DATETIME:
        c.number = d.u.dValue;
        break;
    case DT_BOOLEAN:
        c.number = d.u.bValue;
        break;
    case DT_TEXT:
    case DT_DATETIME_TEXT:
        c.text.assign(d.u.szValue, strnlen(d.u.szValue, sizeof d.u.szValue));
        break;
    default:
        break;
    }
    return c;
}

// Collects what a reader sends; stops the read after `stopAfter` cells when it is set.
class CellSink {
public:
    CellSink() : m_previous(current()) { current() = this; }
    ~CellSink() { current() = m_previous; }
    CellSink(const CellSink&) = delete;
    CellSink& operator=(const CellSink&) = delete;
    static INT2 callback(_DATATYPE* cell, INT4) {
        CellSink* sink = current();
        sink->cells.push_back(fromRecord(*cell));
        return sink->stopAfter > 0 && sink->cells.size() >= sink->stopAfter ? 0 : 1;
    }
    std::vector<Cell> cells;
    std::size_t stopAfter = 0;

private:
    CellSink* m_previous;
    static CellSink*& current() {
        static CellSink* sink = nullptr;
        return sink;
    }
};

// A data set served to a writer: rows of cells (kind 0 cells are served as empty cells).
class CellSource {
public:
    explicit CellSource(std::vector<std::vector<Cell>> rows)
        : m_rows(std::move(rows)), m_previous(current()) {
        current() = this;
    }
    ~CellSource() { current() = m_previous; }
    CellSource(const CellSource&) = delete;
    CellSource& operator=(const CellSource&) = delete;
    static INT2 callback(_DATATYPE* cell, UINT4 row, UINT4 column, INT4) {
        const auto& rows = current()->m_rows;
        if (row >= rows.size() || column >= rows[row].size())
            return 0;
        const Cell& c = rows[row][column];
        std::memset(cell, 0, sizeof *cell);
        cell->iType = c.kind;
        switch (c.kind) {
        case DT_INTEGER:
            cell->u.i4Value = static_cast<INT4>(c.number);
            break;
        case DT_REAL:
        case DT_DATETIME:
            cell->u.dValue = c.number;
            break;
        case DT_BOOLEAN:
            cell->u.bValue = static_cast<INT2>(c.number);
            break;
        case DT_TEXT:
        case DT_DATETIME_TEXT:
            std::strncpy(cell->u.szValue, c.text.c_str(), kMaxCellText);
            break;
        default:
            break;
        }
        return 1;
    }

private:
    static CellSource*& current() {
        static CellSource* source = nullptr;
        return source;
    }
    std::vector<std::vector<Cell>> m_rows;
    CellSource* m_previous;
};

inline Cell real(INT4 row, INT4 col, double v) {
    return {DT_REAL, row, col, v, {}};
}
inline Cell date(INT4 row, INT4 col, double v) {
    return {DT_DATETIME, row, col, v, {}};
}
inline Cell text(INT4 row, INT4 col, std::string t) {
    return {DT_TEXT, row, col, 0, std::move(t)};
}
inline Cell size(INT4 rows, INT4 cols, double origin = 0) {
    return {DT_SIZE, rows, cols, origin, {}};
}

// The program's date/time object as the library sees it (the one shared object: tests start it
// afresh with mResetTimeState).
class TestTime final : public IoDateTime {
public:
    bool mParse(const char* text, double& value) override { return g_TimeCls.mParseValue(text, value); }
    void mFormat(double value, std::string& out) override { g_TimeCls.mFormatValue(value, false, out); }
    void mUseDatePart() override { g_TimeCls.mUseDatePattern(); }
    void mUseTimePart() override { g_TimeCls.mUseTimePattern(); }
    void mRebuildPattern() override { g_TimeCls.mRebuildPattern(); }
    bool mSetPattern(const char* text) override { return g_TimeCls.mSetPattern(text); }
    std::string mPatternText() override { return g_TimeCls.mGetPatternText(); }
    bool mDateParts(double, INT4&, INT4&, INT4&) override { return false; }
};

// Records of 16-bit type, 16-bit length and body, built up by hand.
class Records {
public:
    Records& add(uint16_t type, const std::string& body) {
        kio::putU16(bytes, type);
        kio::putU16(bytes, static_cast<uint16_t>(body.size()));
        bytes += body;
        return *this;
    }
    std::string bytes;
};

// Little-endian bodies: b(u16(1), u8(2), f64(3.5), "text").
inline std::string u8(uint8_t v) {
    return std::string(1, static_cast<char>(v));
}
inline std::string u16(uint16_t v) {
    std::string s;
    kio::putU16(s, v);
    return s;
}
inline std::string u32(uint32_t v) {
    std::string s;
    kio::putU32(s, v);
    return s;
}
inline std::string f64(double v) {
    std::string s;
    kio::putF64(s, v);
    return s;
}

// A temporary folder of the test, removed with it.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps apart the folders of tests that run in parallel processes, where
        // the same object may well lie at the same address.
        m_path =
            std::filesystem::temp_directory_path() / ("ksx-sheet-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path m_path;
};

// Points the program's private temporary folder into a folder of this test while it lives, so
// that what the test finds there is its own (tests run in parallel processes).
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() {
        if (const char* old = std::getenv("TMPDIR")) {
            m_hadOld = true;
            m_old = old;
        }
        setenv("TMPDIR", m_folder.file("").c_str(), 1);
    }
    ~OwnTemporaryFolder() {
        if (m_hadOld)
            setenv("TMPDIR", m_old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // The files in the private temporary folder whose names start with `prefix`.
    int count(const std::string& prefix) const {
        int n = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(host::temporaryFolder(), ignored))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

private:
    TempFolder m_folder;
    bool m_hadOld = false;
    std::string m_old;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A compound file holding one stream.
inline void writeCompoundFile(const std::string& path, const std::string& streamName,
                              const std::string& bytes) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path, host::STGM_CREATE | host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* stream = nullptr;
    ASSERT_EQ(root->createStream(streamName, host::STGM_CREATE | host::STGM_READWRITE, &stream), host::S_OK);
    uint32_t done = 0;
    stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    stream->release();
    root->commit();
    root->release();
}

// The bytes of one stream of a compound file ("" when it has none).
inline std::string compoundStream(const std::string& path, const std::string& streamName) {
    host::Storage* root = nullptr;
    if (host::openStorageFile(path, host::STGM_READ, &root) != host::S_OK)
        return {};
    host::Stream* stream = nullptr;
    std::string out;
    if (root->openStream(streamName, host::STGM_READ, &stream) == host::S_OK) {
        out.resize(stream->size());
        uint32_t done = 0;
        stream->read(out.data(), static_cast<uint32_t>(out.size()), &done);
        stream->release();
    }
    root->release();
    return out;
}

// The fixture folder tests/io/data.
inline std::string fixture(const std::string& name) {
    return (std::filesystem::path(ksxtest::testSourceDir()) / "io/data" / name).string();
}

} // namespace ksxtest

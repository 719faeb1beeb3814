// Reading parts of a compound worksheet file without opening it as a worksheet: the record
// finder, the description and extent readers, and the cell converter that feeds a file's
// columns to a conversion read callback for merges and previews.
#include "files/conversion/conversion_state.h"
#include "files/conversion/worksheet_cell_converter.h"
#include "files/worksheet_file/record_finder.h"
#include "files/worksheet_file/worksheet_probes.h"
#include "worksheet/record_io.h"
#include "worksheet/worksheet_record.h"
#include "worksheet_file_fixture.h"

#include <vector>

using namespace ksxtest;

namespace {

// What the converter passed to the callback, and when the callback stops it.
struct Received {
    INT4 row, column, type;
    double value;
    std::string text;
};
std::vector<Received> g_received;
INT4 g_user = -1;
size_t g_stopAfter = SIZE_MAX;

INT2 receive(_DATATYPE* cell, INT4 user) {
    if (cell->iType == DT_SIZE)
        g_user = user;
    const bool text = cell->iType == DT_TEXT;
    g_received.push_back({cell->i4Row, cell->i4Col, cell->iType, text ? 0.0 : cell->u.dValue,
                          text ? std::string(cell->u.szValue) : std::string()});
    return g_received.size() >= g_stopAfter ? 0 : 1;
}

struct HostRelease {
    void operator()(host::Storage* storage) const { storage->release(); }
};
using StoragePtr = std::unique_ptr<host::Storage, HostRelease>;

class WorksheetProbeTest : public WorksheetFileTest {
protected:
    void SetUp() override {
        WorksheetFileTest::SetUp();
        g_received.clear();
        g_user = -1;
        g_stopAfter = SIZE_MAX;
        state().bMerge = false;
        state().pCInfo = nullptr;
        state().u4Cols = 0;
    }
    void TearDown() override {
        state().pCInfo = nullptr;
        state().u4Cols = 0;
        state().bMerge = false;
        WorksheetFileTest::TearDown();
    }
    static _PREVIEWINFO& state() { return mPreviewInfo(); }

    StoragePtr open(const std::string& file) {
        host::Storage* raw = nullptr;
        EXPECT_EQ(host::openStorageFile(file, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw), 0);
        return StoragePtr(raw);
    }
    // Writes the source worksheet and converts the file.
    bool convertSource(bool reportIgnored = false) {
        EXPECT_EQ(mWriteWorksheetToFile(*sheet, path("source.ksw"), WORKSHEET_FILE_13), 0);
        return convert(path("source.ksw"), reportIgnored);
    }
    bool convert(const std::string& file, bool reportIgnored = false) {
        StoragePtr storage = open(file);
        if (!storage)
            return false;
        _EFILEOPTIONS options{};
        const bool result = mConvertWorksheetFile(storage.get(), receive, 7, options, reportIgnored);
        // The option record is set once the extent was read, before the size goes out.
        EXPECT_EQ(options.enFileType, g_received.empty() ? FILE_UNKNOWN : FILE_KSW);
        EXPECT_EQ(options.i4FirstDataRow, g_received.empty() ? 0 : 1);
        return result;
    }
    void numericColumn(INT4 number, INT4 rows, INT4 formatClass = CLASS_FIXED) {
        std::vector<double> values(static_cast<size_t>(rows));
        for (INT4 r = 0; r < rows; ++r)
            values[static_cast<size_t>(r)] = number * 1000.0 + r + 1;
        CmVariable* c = variable(number, COLUMN_VARIABLE);
        c->cmVarData.mSetNumericValues(rows, 1, values.data(), true);
        c->mSetFormatKind(formatClass);
    }
    // The cells passed for one column (the name at row 0 included).
    static std::vector<Received> column(INT4 c) {
        std::vector<Received> out;
        for (const Received& r : g_received)
            if (r.type != DT_SIZE && r.column == c)
                out.push_back(r);
        return out;
    }
};

TEST_F(WorksheetProbeTest, FinderStopsAtTheWantedRecord) {
    const std::string head = headerRecord();
    const std::string extent = record(5, le4(3) + le4(2) + le4(6) + le4(0) + le4(0));
    const std::string column1 = record(3, le4(1) + std::string(8, 'a'), 16);
    const std::string column3 = record(3, le4(3) + std::string(8, 'b'), 16);
    const std::string description = record(6, counted("t") + counted("c") + counted("") + counted(""));
    const std::string stream = head + extent + column1 + column3 + description;
    struct Case {
        const char* what;
        std::string bytes;
        INT4 type, number;
        host::HRESULT result;
        size_t at;
    };
    const size_t atColumn3 = head.size() + extent.size() + column1.size();
    const Case cases[] = {
        {"any record of a type", stream, 3, 0, 0, head.size() + extent.size()},
        {"by number", stream, 3, 3, 0, atColumn3},
        {"number not there", stream, 3, 2, 1, 0},
        {"type not there", stream, 99, 0, 1, 0},
        {"last record", stream, 6, -1, 0, atColumn3 + column3.size()},
        {"damaged record on the way", head + le4(41) + le4(8) + le4(12) + description, 6, 0, 1, 0},
        {"a few bytes after the last record", stream + "ab", 7, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryIStream io(c.bytes);
        const host::HRESULT result = CmWorksheetRecordFinder().mFind(&io.stream, c.type, c.number);
        EXPECT_EQ(result, c.result);
        if (result == 0) {
            EXPECT_EQ(wsrec::position(&io.stream), c.at);
        }
    }
    // A second search goes on from where the first one stopped.
    MemoryIStream io(stream);
    ASSERT_EQ(CmWorksheetRecordFinder().mFind(&io.stream, 3, 0), 0);
    CmUnknownRecord skip;
    ASSERT_EQ(skip.mRead(&io.stream, 0), 0);
    ASSERT_EQ(CmWorksheetRecordFinder().mFind(&io.stream, 3, 0), 0);
    EXPECT_EQ(wsrec::position(&io.stream), atColumn3);
}

TEST_F(WorksheetProbeTest, DescriptionAndExtentReaders) {
    fillSource();
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("rich.ksw"), WORKSHEET_FILE_13), 0);
    StoragePtr storage = open(path("rich.ksw"));
    ASSERT_TRUE(storage);
    CmDescriptionInfo description;
    description.name = "kept";
    ASSERT_EQ(mReadWorksheetFileDescription(storage.get(), description), 0);
    EXPECT_EQ(description.creator, "A. Smith");
    EXPECT_EQ(description.dates, "2026");
    EXPECT_EQ(description.comments, "two\nlines");
    EXPECT_EQ(description.name, "kept");
    INT4 lastColumn = -1, rows = -1, lastConstant = -1, lastMatrix = -1;
    ASSERT_EQ(mReadWorksheetFileExtent(storage.get(), lastColumn, rows, lastConstant, lastMatrix), 0);
    EXPECT_EQ(lastColumn, 5);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(lastConstant, 3);
    EXPECT_EQ(lastMatrix, 2);
    // Both release the stream: it opens exclusively again.
    CmIStream again;
    EXPECT_EQ(mOpenWorksheetStreamForReading(storage.get(), again), 0);
}

TEST_F(WorksheetProbeTest, ReadersOfHandMadeStreams) {
    const std::string longExtent = record(5, le4(9) + le4(8) + le4(72) + le4(1) + le4(2) + "more");
    const std::string description = record(6, counted("title") + counted("c") + counted("d") + counted("e"));
    struct Case {
        const char* what;
        std::string stream;
        host::HRESULT extent, description;
        INT4 lastColumn;
    };
    const Case cases[] = {
        {"longer extent", headerRecord() + longExtent + description, 0, 0, 9},
        {"no records", headerRecord(), 1, 1, -1},
        {"extent too short", headerRecord() + record(5, le4(9) + le4(8)) + description, 1, 0, -1},
        {"text past its record", headerRecord() + record(6, le4(50) + "x"), 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(path("hand.ksw"), c.stream);
        StoragePtr storage = open(path("hand.ksw"));
        ASSERT_TRUE(storage);
        INT4 lastColumn = -1, rows = 0, constant = 0, matrix = 0;
        EXPECT_EQ(mReadWorksheetFileExtent(storage.get(), lastColumn, rows, constant, matrix), c.extent);
        EXPECT_EQ(lastColumn, c.lastColumn);
        CmDescriptionInfo info;
        EXPECT_EQ(mReadWorksheetFileDescription(storage.get(), info), c.description);
        if (c.description == 0) {
            EXPECT_EQ(info.creator, "c");
        }
    }
    // A storage without the worksheet stream gives the storage's result.
    host::Storage* raw = nullptr;
    ASSERT_EQ(host::createStorageFile(path("none.ksw"), host::STGM_CREATE | host::STGM_READWRITE, &raw), 0);
    StoragePtr empty(raw);
    CmDescriptionInfo info;
    EXPECT_NE(mReadWorksheetFileDescription(empty.get(), info), 0);
    INT4 a = 0, b = 0, c = 0, d = 0;
    EXPECT_NE(mReadWorksheetFileExtent(empty.get(), a, b, c, d), 0);
}

TEST_F(WorksheetProbeTest, ConverterPassesColumnsCellByCell) {
    numericColumn(1, 2);
    variable(1, COLUMN_VARIABLE)->mSetLabel(CmString("Yield"), false, true, false, true);
    const CmString texts[] = {"Low", "Hi"};
    variable(3, COLUMN_VARIABLE)->cmVarData.mSetTextValues(2, 1, texts, 3, true);
    numericColumn(4, 1, CLASS_DATETIME);
    numericColumn(5, 1, CLASS_NONE);
    _CINFO descriptors[6] = {};
    state().pCInfo = descriptors;
    state().u4Cols = 6;
    ASSERT_TRUE(convertSource());
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received[0].type, DT_SIZE);
    EXPECT_EQ(g_received[0].row, 3); // two rows and the names row
    EXPECT_EQ(g_received[0].column, 5);
    EXPECT_EQ(g_user, 7);
    struct Expected {
        INT4 column;
        std::vector<INT4> types;
        std::string name;
    };
    const Expected expected[] = {
        {0, {DT_TEXT, DT_REAL, DT_REAL}, "Yield"},
        {1, {DT_TEXT}, ""}, // no record: an empty column with an empty name
        {2, {DT_TEXT, DT_TEXT, DT_TEXT}, ""},
        {3, {DT_TEXT, DT_DATETIME}, ""},
        {4, {DT_TEXT, DT_REAL}, ""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.column);
        const std::vector<Received> cells = column(e.column);
        ASSERT_EQ(cells.size(), e.types.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].type, e.types[i]);
            EXPECT_EQ(cells[i].row, static_cast<INT4>(i));
        }
        EXPECT_EQ(cells[0].text, e.name);
        EXPECT_EQ(descriptors[e.column].i4SourceRows, static_cast<INT4>(e.types.size() - 1));
    }
    EXPECT_EQ(column(0)[2].value, 1002.0);
    EXPECT_EQ(column(2)[2].text, "Hi");
    EXPECT_EQ(column(3)[1].value, 4001.0);
}

TEST_F(WorksheetProbeTest, PreviewPassesAHundredRowsAndMergeAll) {
    numericColumn(1, 250);
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        g_received.clear();
        state().bMerge = merge;
        ASSERT_TRUE(convertSource());
        EXPECT_EQ(g_received[0].row, merge ? 251 : 101);
        const std::vector<Received> cells = column(0);
        ASSERT_EQ(cells.size(), merge ? 251u : 101u);
        EXPECT_EQ(cells.back().value, merge ? 1250.0 : 1100.0);
    }
}

TEST_F(WorksheetProbeTest, AtMost1024Columns) {
    for (INT4 c = 1; c <= 1100; ++c)
        numericColumn(c, 1);
    ASSERT_TRUE(convertSource());
    EXPECT_EQ(g_received[0].column, 1024);
    EXPECT_EQ(g_received.back().column, 1023);
    EXPECT_EQ(g_received.size(), 1u + 2 * 1024);
}

TEST_F(WorksheetProbeTest, IgnoredConstantsAndMatricesAreShownOnce) {
    struct Case {
        const char* what;
        bool constant, matrix, report;
        const char* box;
    };
    const Case cases[] = {
        {"constants", true, false, true, "Constants in worksheet ignored."},
        {"matrices", false, true, true, "Matrices in worksheet ignored."},
        {"both", true, true, true, "Constants and Matrices in worksheet ignored."},
        {"not asked", true, true, false, nullptr},
        {"neither", false, false, true, nullptr},
    };
    numericColumn(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->mDeleteVariable(CONSTANT_VARIABLE, 4);
        sheet->mDeleteVariable(MATRIX_VARIABLE, 2);
        if (c.constant)
            variable(4, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 2.5, true);
        if (c.matrix) {
            const double cells[] = {1, 2};
            variable(2, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(1, 2, cells, true);
        }
        boxes.boxes.clear();
        ASSERT_TRUE(convertSource(c.report));
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.box);
    }
}

TEST_F(WorksheetProbeTest, FailuresStopTheConversion) {
    numericColumn(1, 3);
    numericColumn(2, 3);
    // The callback stops at the second cell of the first column: the column held data.
    g_stopAfter = 3;
    EXPECT_TRUE(convertSource());
    EXPECT_EQ(g_received.size(), 3u);
    // Stopped at the size record: nothing held data.
    g_received.clear();
    g_stopAfter = 1;
    EXPECT_FALSE(convertSource());
    EXPECT_EQ(g_received.size(), 1u);
    g_stopAfter = SIZE_MAX;

    // Without an extent record nothing reaches the callback.
    g_received.clear();
    makeFile(path("noextent.ksw"), headerRecord());
    EXPECT_FALSE(convert(path("noextent.ksw")));
    EXPECT_TRUE(g_received.empty());

    // A column record whose cells reach past the record is damage: the conversion fails there.
    const std::string extent = record(5, le4(2) + le4(3) + le4(6) + le4(0) + le4(0));
    MemoryIStream io;
    ASSERT_EQ(variable(1, COLUMN_VARIABLE)->mWriteRecord(&io.stream, 0), 0);
    std::string damaged = io.bytes();
    damaged.replace(24, 4, le4(300)); // the cell count
    g_received.clear();
    makeFile(path("damaged.ksw"), headerRecord() + extent + damaged);
    EXPECT_FALSE(convert(path("damaged.ksw")));
    ASSERT_EQ(g_received.size(), 1u); // the size record only
    // A stream that ends inside a column record: the record does not read.
    std::string cut = headerRecord() + extent + io.bytes();
    cut.resize(cut.size() - 10);
    g_received.clear();
    makeFile(path("cut.ksw"), cut);
    EXPECT_FALSE(convert(path("cut.ksw")));
}

} // namespace

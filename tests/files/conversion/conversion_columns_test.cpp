// Converted cells into worksheet columns: names made valid, cells as names, the loading of text
// files through the conversion library (bound by name) with its missing-value options, display
// formats inferred from preview cells, the preview store in memory and on disk, merge placement
// and the cells offered for export.
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/foreign_write.h"
#include "files/conversion/io_binding.h"
#include "support/box_recorder.h"
#include "support/conversion_file_fixture.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"

#include <cstring>
#include <fstream>

namespace {

class ConversionColumnsTest : public ConversionFileFixture {
protected:
    // Writes `text` and loads it in two passes as a comma-separated file.
    bool load(const std::string& text) {
        std::ofstream(path("in.txt"), std::ios::binary) << text;
        _EFILEOPTIONS& o = mWorkingOpenOptions();
        o.i2Separator = ',';
        o.enFieldDefinition = FIELD_SINGLE_CHARACTER;
        mPreviewInfo().bMerge = false;
        return mConvertFileIn(path("in.txt").c_str(), false) && mFinishConvertedColumns();
    }
    static std::string alpha(INT4 column, INT4 row) {
        char buffer[128];
        mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
        return buffer;
    }
    ksxtest::BoxRecorder boxes;
};

TEST(ColumnNames, NamesFromFilesAreMadeValid) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{" #Total* ", "_Total*"},
                 {"*x", "_x"},
                 {"a'b\tc", "a_b_c"},
                 {"", "                               "},
                 {"   ", "                               "},
                 {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz01234"}};
    for (const auto& c : cases) {
        std::string name = c.in;
        mSanitiseColumnName(name);
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST(ColumnNames, CellsAsNames) {
    const char saved = mGetInputDecimal();
    _DATATYPE cell{};
    cell.iType = DT_REAL;
    char buffer[64];
    const struct {
        double value;
        char decimal;
        const char* name;
    } cases[] = {{2.50, '.', "2.5"},
                 {3.0, '.', "3"},
                 {-0.125, '.', "-0.125"},
                 {2.50, ',', "2.500000000"},
                 {3.0, ',', "3.000000000"}};
    for (const auto& c : cases) {
        mSetInputDecimal(c.decimal);
        cell.u.dValue = c.value;
        std::strcpy(buffer, "        ");
        EXPECT_STREQ(mCellToText(cell, buffer), c.name);
    }
    mSetInputDecimal(saved);
    const std::string longText(40, 'n');
    mSetCellText(cell, longText.c_str(), longText.size(), DT_TEXT);
    EXPECT_EQ(std::string(mCellToText(cell, buffer)), longText.substr(0, 31));
    _DATATYPE boolean{};
    boolean.iType = DT_BOOLEAN;
    std::strcpy(buffer, "        ");
    EXPECT_STREQ(mCellToText(boolean, buffer), "        ");
}

TEST_F(ConversionColumnsTest, LoadsNamesNumbersTextsAndMissingRows) {
    const std::string longText(120, 't');
    ASSERT_TRUE(load("a,b,c\n1,,x\n2e18,,\n-1.0009e18,5," + longText + "\n-1.001e18,6,y\n"));
    EXPECT_EQ(mGetRCRowCt(3, 1), 4);
    EXPECT_EQ(mGetNumericCell(1, 1), 1.0);
    EXPECT_EQ(mGetNumericCell(1, 2), kMissingValue); // too large: missing
    EXPECT_EQ(mGetNumericCell(1, 3), -1.0009e18);
    EXPECT_EQ(mGetNumericCell(1, 4), kMissingValue);
    // Column b begins in the third data row: the rows before it are missing.
    EXPECT_EQ(mGetRCRowCt(3, 2), 4);
    EXPECT_EQ(mGetNumericCell(2, 1), kMissingValue);
    EXPECT_EQ(mGetNumericCell(2, 2), kMissingValue);
    EXPECT_EQ(mGetNumericCell(2, 3), 5.0);
    EXPECT_EQ(mGetRCMissingCt(3, 2), 2);
    // A long text is cut to 80 characters and widens its column.
    EXPECT_TRUE(mIsRCVarAlpha(3, 3));
    EXPECT_EQ(alpha(3, 3), longText.substr(0, 80));
    EXPECT_EQ(mGetRCCharCt(3, 3), 80);
    EXPECT_EQ(alpha(3, 4), "y");
    char name[40];
    mGetLongVarLabel(3, 2, 33, name, 0, 0);
    EXPECT_STREQ(name, "b");
}

TEST_F(ConversionColumnsTest, MissingValueOptionsOnTheWayIn) {
    _EFILEOPTIONS& o = mWorkingOpenOptions();
    o.i4NumMissFromKind = 2;
    std::strcpy(o.uNumMissFrom.szText, "NA");
    o.i4NumMissToKind = 1;
    o.dNumMissTo = 0;
    std::strcpy(o.szTextMissFrom, "");
    std::strcpy(o.szTextMissTo, "none");
    ASSERT_TRUE(load("n,t\n1,a\nNA,\n3,c\n"));
    EXPECT_EQ(mGetNumericCell(1, 2), 0.0);
    EXPECT_EQ(alpha(2, 2), "none");

    // From a number to the missing value.
    mResetConversionOptions();
    _EFILEOPTIONS& p = mWorkingOpenOptions();
    p.i4NumMissFromKind = 1;
    p.uNumMissFrom.dValue = -99;
    p.i4NumMissToKind = 0;
    ASSERT_TRUE(load("n\n-99\n4\n"));
    EXPECT_EQ(mGetNumericCell(1, 1), kMissingValue);
    EXPECT_EQ(mGetNumericCell(1, 2), 4.0);
}

TEST_F(ConversionColumnsTest, BlankRowsAndRowCountsAreEnforced) {
    _EFILEOPTIONS& o = mWorkingOpenOptions();
    o.bIgnoreBlankRows = true;
    ASSERT_TRUE(load("x,y\n1,a\n,\n,\n2,b\n3,c\n"));
    EXPECT_EQ(mGetRCRowCt(3, 1), 3);
    EXPECT_EQ(mGetNumericCell(1, 2), 2.0);
    EXPECT_EQ(alpha(2, 3), "c");

    mResetConversionOptions();
    mWorkingOpenOptions().i4DataRows = 2;
    ASSERT_TRUE(load("x\n1\n2\n3\n4\n"));
    EXPECT_EQ(mGetRCRowCt(3, 1), 2);
}

TEST_F(ConversionColumnsTest, DisplayFormatsFromPreviewCells) {
    const struct {
        std::vector<double> values;
        const char* format;
    } cases[] = {{{1.5, 2.25, 100}, "% 12.2f"},
                 {{1200, 3400}, "% 12.0f"},
                 {{0, 0}, "% 12.0f"},
                 {{12345678901.0, 1}, "% 12.5e"},
                 {{0.125, -3}, "% 12.3f"}};
    for (const auto& c : cases) {
        _PREVIEWINFO& state = mPreviewInfo();
        mFreePreviewStore();
        ASSERT_TRUE(mAllocateColumnInfo(1, state));
        ASSERT_TRUE(mAllocatePreviewStore(static_cast<UINT4>(c.values.size()), 1));
        for (size_t r = 0; r < c.values.size(); ++r) {
            _DATATYPE cell{};
            cell.iType = DT_REAL;
            cell.u.dValue = c.values[r];
            mPutPreviewCell(cell, static_cast<UINT4>(r), 0);
        }
        mWorkingOpenOptions().i4FirstDataRow = 0;
        mSetColumnInfo(0, DT_REAL, "v");
        mInferDisplayFormat(0);
        _CINFO* d = nullptr;
        ASSERT_TRUE(mGetColumnInfo(0, &d));
        EXPECT_STREQ(d->szFormat, c.format) << c.values[0];
    }
    mFreePreviewStore();
}

TEST_F(ConversionColumnsTest, DiskStoreKeepsSeventyNineCharacters) {
    ASSERT_TRUE(mCreateDiskStore(3, 2));
    const std::string store = mPreviewInfo().szDiskStoreName;
    EXPECT_NE(store.find("ksxprev"), std::string::npos);
    const std::string t79(79, 'a'), t80(80, 'b');
    _DATATYPE cell{};
    mSetCellText(cell, t79.c_str(), t79.size(), DT_TEXT);
    mPutPreviewCell(cell, 0, 0);
    mSetCellText(cell, t80.c_str(), t80.size(), DT_TEXT);
    mPutPreviewCell(cell, 1, 1);
    _DATATYPE number{};
    number.iType = DT_REAL;
    number.u.dValue = 2.5;
    mPutPreviewCell(number, 3, 1); // the last row of the last column
    _DATATYPE out{};
    mGetPreviewCell(out, 0, 0, false);
    EXPECT_EQ(std::string(out.u.szValue), t79);
    mGetPreviewCell(out, 1, 1, false);
    EXPECT_EQ(std::string(out.u.szValue), t80.substr(0, 79));
    mGetPreviewCell(out, 3, 1, false);
    EXPECT_EQ(out.u.dValue, 2.5);
    mGetPreviewCell(out, 2, 0, true);
    EXPECT_EQ(out.iType, DT_EMPTY);
    mFreePreviewStore();
    EXPECT_FALSE(std::filesystem::exists(store));
}

TEST_F(ConversionColumnsTest, MemoryStoreIsFreedWhateverTheRowCountBecame) {
    _PREVIEWINFO& state = mPreviewInfo();
    ASSERT_TRUE(mAllocatePreviewStore(5, 2));
    _DATATYPE cell{};
    mSetCellText(cell, "kept", 4, DT_TEXT);
    mPutPreviewCell(cell, 4, 1);
    // The loading pass takes the announced rows; the store keeps its own five.
    state.u4Rows = 100000;
    mPutPreviewCell(cell, 500, 1);
    _DATATYPE out{};
    mGetPreviewCell(out, 500, 1, true);
    EXPECT_EQ(out.iType, DT_EMPTY);
    mGetPreviewCell(out, 4, 1, false);
    EXPECT_STREQ(out.u.szValue, "kept");
    mFreePreviewStore();
}

TEST_F(ConversionColumnsTest, MergedColumnsGoAfterTheLastOrIntoAGap) {
    const double one = 1;
    for (INT4 c : {1, 2, 6, 3990}) {
        ASSERT_TRUE(mAllocateColumn(c, 1, 0, 0));
        mSetNumericCell(c, 1, one);
        mSetVarLabel(3, c, ("v" + std::to_string(c)).c_str(), 0, 0);
    }
    EXPECT_EQ(mFindPlaceForNewColumns(3), 3990);
    // Too many for the end: the first run of enough free columns after a used one.
    EXPECT_EQ(mFindPlaceForNewColumns(10), 6);
    EXPECT_EQ(mFindPlaceForNewColumns(3), 3990);
    EXPECT_EQ(mFindPlaceForNewColumns(3), 3990);
    EXPECT_EQ(mFindPlaceForNewColumns(4000), 3990);
}

TEST_F(ConversionColumnsTest, ExportCellsAndNames) {
    ASSERT_TRUE(mAllocateColumn(1, 2, 0, 0));
    mSetVarLabel(3, 1, "x", 0, 0);
    mSetNumericCell(1, 1, 7);
    mSetNumericCell(1, 2, kMissingValue);
    ASSERT_TRUE(mAllocateAlphaColumn(5, 1, 4));
    mSetAlphaCell(5, 1, "NA");
    mSetVarLabel(3, 5, "t", 0, 0);
    _EFILEOPTIONS& o = mSaveOptions();
    o.bVarNames = true;
    o.i4NumMissFromKind = 0;
    o.i4NumMissToKind = 1;
    o.dNumMissTo = -99;
    std::strcpy(o.szTextMissFrom, "NA");
    std::strcpy(o.szTextMissTo, "");
    ASSERT_TRUE(mBuildExportColumns("x.txt"));
    EXPECT_EQ(mPreviewInfo().u4Rows, 3u);
    EXPECT_EQ(mPreviewInfo().u4Cols, 2u);
    _DATATYPE cell{};
    mGetExportCell(cell, 0, 0);
    EXPECT_STREQ(cell.u.szValue, "x");
    mGetExportCell(cell, 0, 1);
    EXPECT_STREQ(cell.u.szValue, "t");
    // Without names the cells start at the first row, and unnamed columns are named by number.
    o.bVarNames = false;
    mSetVarLabel(3, 5, "", 0, 0);
    ASSERT_TRUE(mBuildExportColumns("x.txt"));
    _CINFO* d = nullptr;
    ASSERT_TRUE(mGetColumnInfo(1, &d));
    EXPECT_STREQ(d->szName, "C5-T");
    EXPECT_EQ(d->i4ColNumber, 5);
    mGetExportCell(cell, 0, 0);
    EXPECT_EQ(cell.u.dValue, 7);
    o.bVarNames = true;
    ASSERT_TRUE(mBuildExportColumns("x.txt"));
    mGetExportCell(cell, 2, 0);
    EXPECT_EQ(cell.u.dValue, -99);
    mGetExportCell(cell, 1, 1);
    EXPECT_STREQ(cell.u.szValue, "");
    mGetExportCell(cell, 2, 1);
    EXPECT_EQ(cell.iType, DT_EMPTY);
    EXPECT_EQ(mWriteCellCallback(&cell, 3, 0, 0), 0);
    EXPECT_EQ(mWriteCellCallback(&cell, 0, 2, 0), 0);
}

TEST_F(ConversionColumnsTest, NothingToSaveIsRefused) {
    EXPECT_FALSE(mBuildExportColumns("empty.txt"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "No data to save. File empty.txt not created.");
}

} // namespace

// Stored records of constants, columns and matrices: exact bytes, round trips, older and newer
// records, and damaged records that must be refused without touching the variable's cells.
#include "support/records_fixture.h"
#include "worksheet/cell_store.h"
#include "worksheet/column_record.h"
#include "worksheet/variable_records.h"

#include <cmath>
#include <filesystem>
#include <vector>

using namespace ksxtest;

namespace {

class VariableRecordTest : public RecordsTest {
protected:
    // Writes the variable's record and reads it back into `target`; returns the read's result.
    INT4 roundTrip(CmVariable& source, CmVariable& target, std::string* bytes = nullptr) {
        MemoryIStream io;
        EXPECT_EQ(source.mWriteRecord(&io.stream, 0), 0);
        if (bytes)
            *bytes = io.bytes();
        io.rewind();
        return target.mReadRecord(&io.stream);
    }
    INT4 readInto(CmVariable& target, const std::string& bytes) {
        MemoryIStream io(bytes);
        return target.mReadRecord(&io.stream);
    }
};

TEST_F(VariableRecordTest, NumericConstantRecordBytes) {
    CmVariable* k1 = variable(1, CONSTANT_VARIABLE);
    k1->cmVarData.mSetNumeric(1, 1, 3.5, true);
    MemoryIStream io;
    ASSERT_EQ(k1->mWriteRecord(&io.stream, 0), 0);
    const CmWorkFormat& f = *k1->mGetFormat();
    const std::string expected = le4(2) + le4(95) + le4(87) + le4(1) + le4(1) + le4(8) + le4(1) + le4(0) +
                                 le4(0) + le4(0) + le4(1) + le4(39) + le2(f.mGetCharWidth()) +
                                 le2(f.mGetNaturalWidth()) + le2(f.mGetCharWidth()) + le4(0) + le4(1) +
                                 le4(0) + le4(1) + le4(0) + le2(0) + le2(0) + le8(f.mGetRealWidth()) +
                                 std::string(1, '\0') + le8(3.5);
    EXPECT_EQ(io.bytes(), expected);
}

TEST_F(VariableRecordTest, TextConstantAndMatrixCells) {
    CmVariable* k2 = variable(2, CONSTANT_VARIABLE);
    k2->cmVarData.mSetText(1, 1, CmString("hello"), true);
    std::string bytes;
    CmConstantVariable copy(7, 2);
    ASSERT_EQ(roundTrip(*k2, copy, &bytes), 0);
    EXPECT_EQ(bytes.substr(20, 4), le4(9));                      // cell size: width 5 + 4
    EXPECT_EQ(bytes.substr(bytes.size() - 9), le4(5) + "hello"); // width, then the text
    CmString text;
    copy.cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(copy.cmVarId.mGetNumber(), 2);

    CmVariable* m1 = variable(1, MATRIX_VARIABLE);
    const double cells[] = {1, 2, 3, 4, 5, 6}; // column by column
    m1->cmVarData.mSetNumericValues(2, 3, cells, true);
    CmMatrixVariable m(1, 2);
    ASSERT_EQ(roundTrip(*m1, m, &bytes), 0);
    EXPECT_EQ(bytes.substr(24, 16), le4(6) + le4(8) + le4(2) + le4(3));
    EXPECT_EQ(bytes.substr(bytes.size() - 48), le8(1) + le8(2) + le8(3) + le8(4) + le8(5) + le8(6));
    EXPECT_EQ(m.cmVarData.mGetRowCt(), 2);
    EXPECT_EQ(m.cmVarData.mGetColCt(), 3);
    EXPECT_EQ(m.cmVarData.mGetNumeric(2, 3), 6);
}

TEST_F(VariableRecordTest, ColumnSizesAndFullRoundTrip) {
    CmVariable* c1 = variable(1, COLUMN_VARIABLE);
    const double values[] = {1.5, kMissingValue, -2};
    c1->cmVarData.mSetNumericValues(3, 1, values, true);
    c1->mSetFormatKind(CLASS_NONE);
    std::string bytes;
    CmColumnVariable plain(9, 2);
    ASSERT_EQ(roundTrip(*c1, plain, &bytes), 0);
    EXPECT_EQ(bytes.size(), 131u); // 48 + 28 + 31 + 24
    EXPECT_EQ(bytes.substr(4, 8), le4(131) + le4(107));

    // Name, description, date/time format, hidden, legal values and a user order.
    CmVariable* c2 = variable(2, COLUMN_VARIABLE);
    const double days[] = {36526.5, 40000.25};
    c2->cmVarData.mSetNumericValues(2, 1, days, true);
    c2->mSetLabel(CmString("Arrival"), false, true, false, true);
    c2->mSetDescription(CmString("when they came"));
    c2->mSetFormatKind(CLASS_DATETIME);
    const UINT4 pattern[3] = {0x12345678, 0x9ABCDEF0, 0x0F0F0F0F};
    c2->mGetFormat()->mSetPattern(pattern);
    c2->mGetFormat()->mSetRealWidth(14.5);
    c2->mSetHidden(true);
    const double legal[] = {36526.5, 40000.25};
    c2->cmVarData.mSetLegalNumbers(legal, 2, true);
    const double order[] = {40000.25, 36526.5};
    c2->cmVarData.mSetNumericOrder(order, 2, true);

    CmColumnVariable back(9, 1);
    ASSERT_EQ(roundTrip(*c2, back), 0);
    EXPECT_EQ(back.mGetName(true), "Arrival");
    EXPECT_EQ(back.mGetDescription(), "when they came");
    EXPECT_EQ(back.mGetFormat()->mGetKind(), FORMAT_TIME);
    UINT4 got[3];
    back.mGetFormat()->mGetPattern(got);
    EXPECT_EQ(got[0], pattern[0]);
    EXPECT_EQ(got[2], pattern[2]);
    EXPECT_EQ(back.mGetFormat()->mGetRealWidth(), 14.5);
    EXPECT_TRUE(back.mIsHidden());
    EXPECT_EQ(back.cmVarData.mGetNumeric(2, 1), 40000.25);
    EXPECT_EQ(back.cmVarData.mGetValueOrder(), ORDER_USER);
    std::vector<double> list;
    INT4 count = 0;
    back.cmVarData.mGetNumericOrder(list, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], 40000.25);
    back.cmVarData.mGetLegalNumbers(list, count);
    EXPECT_EQ(count, 2);
}

TEST_F(VariableRecordTest, TextColumnWithTextOrder) {
    CmVariable* c3 = variable(3, COLUMN_VARIABLE);
    const CmString texts[] = {"Low", "High", "Mid"};
    c3->cmVarData.mSetTextValues(3, 1, texts, 4, true);
    const CmString order[] = {"Low", "Mid", "High"};
    c3->cmVarData.mSetTextOrder(order, 3, true);
    c3->mSetFormatKind(CLASS_TEXT);
    std::string bytes;
    CmColumnVariable back(9, 1);
    ASSERT_EQ(roundTrip(*c3, back, &bytes), 0);
    EXPECT_NE(bytes.find(le4(4) + std::string("Low\0", 4)), std::string::npos);
    CmString text;
    back.cmVarData.mGetTextString(2, 1, text);
    EXPECT_EQ(text, "High");
    EXPECT_EQ(back.cmVarData.mGetTextRank(CmString("Mid")), 2);
    EXPECT_EQ(back.mGetFormat()->mGetKind(), FORMAT_TEXT);
}

// Builds a numeric constant record by hand with the format part given.
std::string constantRecord(const std::string& format, double value, INT4 headerExtra = 0) {
    const INT4 header = 40 + static_cast<INT4>(format.size()) + headerExtra;
    return le4(2) + le4(header + 8) + le4(header) + le4(1) + le4(1) + le4(8) + le4(1) + le4(0) + le4(0) +
           le4(0) + format + std::string(static_cast<size_t>(headerExtra), 'x') + le8(value);
}

TEST_F(VariableRecordTest, OlderAndNewerRecordsRead) {
    const std::string flags = le2(8) + le2(0) + le2(8) + le4(0) + le4(1) + le4(0) + le4(1);
    // Ends after the numeric settings: no real width, no hidden flag.
    CmConstantVariable k(1, 2);
    k.mSetHidden(true);
    ASSERT_EQ(readInto(k, constantRecord(le4(1) + le4(31) + flags + le4(1) + le2(3) + le2(0), 7.25)), 0);
    EXPECT_TRUE(k.mIsHidden());
    EXPECT_EQ(k.mGetFormat()->mGetStyle(), STYLE_EXPONENTIAL);
    EXPECT_EQ(k.cmVarData.mGetNumeric(1, 1), 7.25);
    // A later writer's extra header bytes are passed over.
    CmConstantVariable k2(1, 2);
    ASSERT_EQ(readInto(k2, constantRecord(le4(1) + le4(39) + flags + le4(0) + le2(2) + le2(0) + le8(8) +
                                              std::string(1, '\1'),
                                          -4, 6)),
              0);
    EXPECT_EQ(k2.cmVarData.mGetNumeric(1, 1), -4);
    EXPECT_TRUE(k2.mIsHidden());
    // An unknown format kind is skipped by its size and leaves a format of kind none.
    CmConstantVariable k3(1, 2);
    ASSERT_EQ(readInto(k3, constantRecord(le4(7) + le4(5) + "abcde", 1)), 0);
    EXPECT_EQ(k3.cmVarData.mGetNumeric(1, 1), 1);
}

TEST_F(VariableRecordTest, DamagedRecordsAreRefusedAndLeaveCellsAlone) {
    CmVariable* c1 = variable(1, COLUMN_VARIABLE);
    const double values[] = {1, 2, 3};
    c1->cmVarData.mSetNumericValues(3, 1, values, true);
    c1->mSetLabel(CmString("Weight"), false, true, false, true);
    c1->mSetFormatKind(CLASS_FIXED);
    std::string good;
    {
        MemoryIStream io;
        ASSERT_EQ(c1->mWriteRecord(&io.stream, 0), 0);
        good = io.bytes();
    }
    auto patched = [&](size_t at, const std::string& with) {
        std::string bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    const size_t nameAt = 32 + 28;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"object size beyond the stream", patched(4, le4(100000))},
        {"header size beyond the object", patched(8, le4(200))},
        {"frame smaller than itself", patched(4, le4(8) + le4(8))},
        {"number 0", patched(12, le4(0))},
        {"number above the columns", patched(12, le4(4001))},
        {"cell count beyond the record", patched(24, le4(1000))},
        {"negative cell count", patched(24, le4(-1))},
        {"numeric cell size not 8", patched(20, le4(4))},
        {"rows differ from the cell count", patched(32, le4(2))},
        {"more rows used than the column has", patched(36, le4(4))},
        {"name longer than the record", patched(nameAt, le4(0x7FFFFFF0))},
        {"negative name length", patched(nameAt, le4(-3))},
        {"list count beyond the record", patched(32 + 12, le4(50))},
        {"negative format size", patched(nameAt + 4 + 6 + 4 + 4, le4(-1))},
    };
    for (const Case& c : cases) {
        CmColumnVariable target(5, 2);
        const double keep[] = {42};
        target.cmVarData.mSetNumericValues(1, 1, keep, true);
        EXPECT_EQ(readInto(target, c.bytes), 1) << c.what;
        EXPECT_EQ(target.cmVarData.mGetRowCt(), 1) << c.what;
        EXPECT_EQ(target.cmVarData.mGetNumeric(1, 1), 42) << c.what;
    }
    // A matrix whose shape does not account for its cells.
    CmVariable* m1 = variable(1, MATRIX_VARIABLE);
    const double cells[] = {1, 2, 3, 4};
    m1->cmVarData.mSetNumericValues(2, 2, cells, true);
    MemoryIStream io;
    ASSERT_EQ(m1->mWriteRecord(&io.stream, 0), 0);
    std::string bytes = io.bytes();
    bytes.replace(36, 4, le4(3));
    CmMatrixVariable m(1, 2);
    EXPECT_EQ(readInto(m, bytes), 1);
    EXPECT_EQ(m.cmVarData.mGetSize(), 0);
    // Text cells whose length word lies about the width.
    CmVariable* k2 = variable(2, CONSTANT_VARIABLE);
    k2->cmVarData.mSetText(1, 1, CmString("abc"), true);
    MemoryIStream text;
    ASSERT_EQ(k2->mWriteRecord(&text.stream, 0), 0);
    bytes = text.bytes();
    bytes.replace(bytes.size() - 7, 4, le4(2));
    CmConstantVariable k(1, 2);
    EXPECT_EQ(readInto(k, bytes), 1);
}

// A matrix or constant that holds cells says how many; a count set to 0 together with the shape
// that would account for it must not read as an empty variable.
TEST_F(VariableRecordTest, AHeldMatrixOrConstantWithNoCellsIsDamaged) {
    CmVariable* m1 = variable(1, MATRIX_VARIABLE);
    const double cells[] = {1, 2, 3, 4, 5, 6};
    m1->cmVarData.mSetNumericValues(2, 3, cells, true);
    CmVariable* k1 = variable(1, CONSTANT_VARIABLE);
    k1->cmVarData.mSetNumeric(1, 1, 2.5, true);
    CmVariable* k2 = variable(2, CONSTANT_VARIABLE);
    k2->cmVarData.mSetText(1, 1, CmString("abc"), true);
    struct Case {
        const char* what;
        CmVariable* source;
        std::vector<size_t> zeroed; // offsets of the words set to 0
    } cases[] = {
        {"matrix cells and rows", m1, {24, 32}},
        {"matrix cells and columns", m1, {24, 36}},
        {"numeric constant's cell", k1, {24}},
        {"text constant's cell", k2, {24}},
    };
    for (const Case& c : cases) {
        MemoryIStream io;
        ASSERT_EQ(c.source->mWriteRecord(&io.stream, 0), 0);
        std::string bytes = io.bytes();
        for (const size_t at : c.zeroed)
            bytes.replace(at, 4, le4(0));
        if (c.source == m1) {
            CmMatrixVariable m(1, 2);
            EXPECT_EQ(readInto(m, bytes), 1) << c.what;
        } else {
            CmConstantVariable k(1, 2);
            EXPECT_EQ(readInto(k, bytes), 1) << c.what;
        }
    }
    // An empty matrix and an empty constant still read.
    CmMatrixVariable emptyMatrix(2, 2), readMatrix(2, 2);
    EXPECT_EQ(roundTrip(emptyMatrix, readMatrix), 0);
    CmConstantVariable emptyConstant(3, 2), readConstant(3, 2);
    EXPECT_EQ(roundTrip(emptyConstant, readConstant), 0);
}

TEST_F(VariableRecordTest, RecordsSurviveARealCompoundFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ksx_records_test.ksw";
    std::filesystem::remove(path);
    CmVariable* c1 = variable(1, COLUMN_VARIABLE);
    const CmString texts[] = {"a", "bb", ""};
    c1->cmVarData.mSetTextValues(3, 1, texts, 2, true);
    CmVariable* m2 = variable(2, MATRIX_VARIABLE);
    const double cells[] = {0.1, 0.2};
    m2->cmVarData.mSetNumericValues(1, 2, cells, true);
    {
        host::Storage* root = nullptr;
        ASSERT_EQ(host::createStorageFile(path.string(), host::STGM_READWRITE | host::STGM_CREATE, &root), 0);
        CmIStream stream;
        ASSERT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, stream.mGetStreamPointer()), 0);
        EXPECT_EQ(c1->mWriteRecord(&stream, 0), 0);
        EXPECT_EQ(m2->mWriteRecord(&stream, 0), 0);
        stream.Release();
        EXPECT_EQ(root->commit(), 0);
        root->release();
    }
    host::Storage* root = nullptr;
    ASSERT_EQ(host::openStorageFile(path.string(), host::STGM_READ, &root), 0);
    CmIStream stream;
    ASSERT_EQ(root->openStream("Worksheet", host::STGM_READ, stream.mGetStreamPointer()), 0);
    CmColumnVariable c(1, 1);
    CmMatrixVariable m(1, 1);
    EXPECT_EQ(c.mReadRecord(&stream), 0);
    EXPECT_EQ(m.mReadRecord(&stream), 0);
    CmString text;
    c.cmVarData.mGetTextString(2, 1, text);
    EXPECT_EQ(text, "bb");
    EXPECT_EQ(m.cmVarData.mGetNumeric(1, 2), 0.2);
    stream.Release();
    root->release();
    std::filesystem::remove(path);
}

} // namespace

// The old flat worksheet form in both precisions: round trips, long names, the header check and
// records whose lengths lie.
#include "files/worksheet_file/flat_form.h"
#include "host/bytes/little_endian.h"
#include "services/ksx_message.h"
#include "support/records_fixture.h"
#include "worksheet/cell_store.h"

#include <sstream>

using namespace ksxtest;

namespace {

uint32_t flatWord(const std::string& bytes, size_t at) {
    return host::le::getU32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

class FlatFormTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        mResetMessageCollector();
        variable(1, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 0.1, true);
        variable(2, CONSTANT_VARIABLE)->cmVarData.mSetText(1, 1, CmString("maybe"), true);
        CmVariable* c1 = variable(1, COLUMN_VARIABLE);
        const double values[] = {1.25, kMissingValue, -3};
        c1->cmVarData.mSetNumericValues(3, 1, values, true);
        c1->mSetLabel(CmString("Temperature"), false, true, false, true);
        c1->mSetFormatKind(CLASS_EXPONENTIAL);
        CmVariable* c2 = variable(2, COLUMN_VARIABLE);
        const CmString texts[] = {"ab", "cdefg", "h"};
        c2->cmVarData.mSetTextValues(3, 1, texts, 5, true);
        const double cells[] = {1, 2, 3, 4, 5, 6};
        variable(1, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(2, 3, cells, true);
        sheet->mSetComments("two\nlines");
    }
    std::string write(INT4 form) {
        std::ostringstream out;
        std::tm date{};
        date.tm_year = 124, date.tm_mon = 0, date.tm_mday = 9;
        EXPECT_EQ(mWriteFlatFormDated(*sheet, out, form, date), 0);
        return out.str();
    }
    INT4 read(const std::string& bytes) {
        mAddWorksheet(3);
        mSetCurrentWorksheet(1);
        target = mFindWorksheet(3);
        std::istringstream in(bytes);
        return mReadFlatForm(*target, in);
    }
    CmWorksheet* target = nullptr;
};

TEST_F(FlatFormTest, DoublePrecisionRoundTrip) {
    const std::string bytes = write(1);
    EXPECT_EQ(bytes.substr(0, 35), "WORKSHEET STORED BY KESTRIX VERSION");
    EXPECT_EQ(bytes.substr(64, 3), "EAD");
    EXPECT_EQ(bytes[79], '1');
    EXPECT_EQ(bytes.substr(44, 8), "2024 109");
    // The eleven-character name: its first eight in the record, then a type-13 record.
    EXPECT_NE(bytes.find(le4(13) + le4(1) + le4(3) + le4(11) + "TemperatTemperature "), std::string::npos);
    ASSERT_EQ(read(bytes), 0);
    const CmVariable* c1 = target->mFindVariable(1, COLUMN_VARIABLE);
    EXPECT_EQ(c1->mGetName(true), "Temperature");
    EXPECT_EQ(c1->cmVarData.mGetNumeric(2, 1), kMissingValue);
    EXPECT_EQ(c1->mGetFormatClass(), CLASS_EXPONENTIAL);
    EXPECT_EQ(target->mFindVariable(1, CONSTANT_VARIABLE)->cmVarData.mGetNumeric(1, 1), 0.1);
    CmString text;
    target->mFindVariable(2, CONSTANT_VARIABLE)->cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text, "maybe");
    target->mFindVariable(2, COLUMN_VARIABLE)->cmVarData.mGetTextString(2, 1, text);
    EXPECT_EQ(text, "cdefg");
    EXPECT_EQ(target->mFindVariable(1, MATRIX_VARIABLE)->cmVarData.mGetNumeric(2, 3), 6);
    EXPECT_EQ(target->mGetComments(), "two\nlines   ");
}

TEST_F(FlatFormTest, TheWorksheetsOwnEntryPointsUseTheFlatForm) {
    std::ostringstream out;
    ASSERT_EQ(sheet->mWriteFlat(out, 1), 0);
    EXPECT_EQ(out.str().substr(0, 35), "WORKSHEET STORED BY KESTRIX VERSION");
    mAddWorksheet(3);
    mSetCurrentWorksheet(1);
    CmWorksheet* copy = mFindWorksheet(3);
    std::istringstream in(out.str());
    ASSERT_EQ(copy->mReadFlat(in), 0);
    EXPECT_EQ(copy->mFindVariable(1, COLUMN_VARIABLE)->mGetName(true), "Temperature");
}

TEST_F(FlatFormTest, SinglePrecisionRoundTrip) {
    const std::string bytes = write(0);
    EXPECT_EQ(bytes.substr(64, 3), "EA ");
    ASSERT_EQ(read(bytes), 0);
    EXPECT_EQ(target->mFindVariable(1, CONSTANT_VARIABLE)->cmVarData.mGetNumeric(1, 1), 0.1f);
    EXPECT_EQ(target->mFindVariable(2, CONSTANT_VARIABLE), nullptr); // text constants are not written
    EXPECT_EQ(target->mFindVariable(1, COLUMN_VARIABLE)->cmVarData.mGetNumeric(2, 1), kMissingValue);
    CmString text;
    target->mFindVariable(2, COLUMN_VARIABLE)->cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text, "ab");
}

TEST_F(FlatFormTest, AFileCutBeforeItsWindowSettingsIsRefused) {
    // Cut at each record's start (where the file would read well but for the records that are
    // gone) and inside each record's header, up to the worksheet-wide window record: refused.
    for (const INT4 form : {0, 1}) {
        const std::string bytes = write(form);
        size_t at = 80;
        bool settingsWhole = false;
        while (at + 24 <= bytes.size() && !settingsWhole) {
            const INT4 type = static_cast<INT4>(flatWord(bytes, at));
            const size_t length = 4 * flatWord(bytes, at + 8);
            for (const size_t cut : {at, at + 10}) {
                EXPECT_EQ(read(bytes.substr(0, cut)), FLAT_MALFORMED)
                    << "form " << form << ", cut at " << cut;
                mRemoveWorksheet(3);
            }
            settingsWhole = type == 128;
            at += 24 + length;
        }
        ASSERT_TRUE(settingsWhole);
        // From the worksheet-wide window record on, only column display settings could be missing.
        EXPECT_EQ(read(bytes.substr(0, at)), FLAT_OK) << "form " << form;
        mRemoveWorksheet(3);
    }
}

TEST_F(FlatFormTest, HeaderCheckAndLyingRecords) {
    std::string bytes = write(0);
    std::string old = bytes;
    old.replace(60, 4, "8.0 ");
    EXPECT_EQ(read(old), 4);
    EXPECT_NE(g_MessageCollector.find(279), nullptr);
    mRemoveWorksheet(3);
    std::string integerNames = write(1);
    integerNames[65] = ' ';
    EXPECT_EQ(read(integerNames), 0);
    mRemoveWorksheet(3);
    // A length beyond the file ends the read; the records before stay.
    const size_t matrixAt = bytes.find(le4(4) + le4(1));
    std::string lying = bytes;
    lying.replace(matrixAt + 8, 4, le4(0x40000000));
    EXPECT_EQ(read(lying), 3);
    EXPECT_NE(target->mFindVariable(1, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(target->mFindVariable(1, MATRIX_VARIABLE), nullptr);
    mRemoveWorksheet(3);
    // A text width that cannot be negated (found by fuzzing).
    std::string widest = bytes;
    widest.replace(bytes.find(le4(3) + le4(2)) + 12, 4, le4(INT32_MIN));
    EXPECT_EQ(read(widest), 3);
    mRemoveWorksheet(3);
    // A matrix shape whose word count overflows in the double form (found by fuzzing).
    std::string wide = write(1);
    wide.replace(wide.find(le4(4) + le4(1)) + 12, 4, le4(1886217556));
    EXPECT_EQ(read(wide), 3);
    mRemoveWorksheet(3);
    // Types 127 and 129 are passed over; an unknown type gives one note.
    std::string extra = bytes.substr(0, 80) + le4(129) + le4(0) + le4(3) + le4(0) + std::string(8, ' ') +
                        "xyz" + le4(127) + le4(0) + le4(0) + le4(0) + std::string(8, ' ') + le4(55) + le4(0) +
                        le4(1) + le4(0) + std::string(8, ' ') + "abcd" + bytes.substr(80);
    EXPECT_EQ(read(extra), 0);
    EXPECT_NE(g_MessageCollector.find(277), nullptr);
    EXPECT_EQ(target->mFindVariable(1, MATRIX_VARIABLE)->cmVarData.mGetNumeric(1, 2), 3);
}

// A count or kind word changed inside a record that still fits the file: refused as damaged,
// never opened with a constant or matrix dropped, emptied or turned into a text.
TEST_F(FlatFormTest, ADamagedCountOrKindIsRefusedNotOpenedInPart) {
    struct Case {
        INT4 form, type, number;
        size_t field; // 0 the type, 8 the word count, 12 the shape
        INT4 value;
    };
    const Case cases[] = {
        {0, 2, 1, 12, -1},                  // K1 read as a one-character text from its number's bytes
        {0, 2, 1, 12, 1},                   // a constant with a column count
        {1, 5, 1, 12, -1},                  // K1's double record as a text
        {1, 5, 1, 12, 2},  {1, 5, 1, 0, 6}, // the record carrying K1 gone: K1 dropped with only a note
        {1, 5, 2, 0, 6},                    // the same for the text constant K2
        {1, 5, 2, 8, 1},                    // K2's word count short of its width
        {0, 4, 1, 8, 0},                    // M1's cell count 0 under three columns
        {1, 4, 1, 8, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = write(c.form);
        const size_t at = bytes.find(le4(c.type) + le4(c.number), 80);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at + c.field, 4, le4(c.value));
        EXPECT_EQ(read(bytes), FLAT_MALFORMED) << "form " << c.form << ", record " << c.type << "/"
                                               << c.number << ", word " << c.field << " = " << c.value;
        mRemoveWorksheet(3);
    }
}

// A column's word count set to 0 leaves its cells behind, to be read as the records that follow:
// refused, never opened with the column emptied. Columns that truly hold no rows, beside full
// ones, still open.
TEST_F(FlatFormTest, AColumnEmptiedByItsCountIsRefusedAColumnOfNoRowsOpens) {
    const double zeros[6] = {};
    variable(3, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(6, 1, zeros, true);
    variable(4, COLUMN_VARIABLE)->mSetLabel(CmString("none"), false, true, false, true);
    variable(5, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(0, 1, nullptr, true);
    variable(6, COLUMN_VARIABLE)->cmVarData.mSetTextValues(0, 1, nullptr, 3, true);
    variable(6, COLUMN_VARIABLE)->mSetLabel(CmString("blank"), false, true, false, true);
    for (const INT4 form : {0, 1}) {
        const std::string whole = write(form);
        ASSERT_EQ(read(whole), FLAT_OK) << "form " << form;
        EXPECT_EQ(target->mFindVariable(3, COLUMN_VARIABLE)->cmVarData.mGetRowCt(), 6);
        EXPECT_EQ(target->mFindVariable(4, COLUMN_VARIABLE)->mGetName(true), "none");
        EXPECT_EQ(target->mFindVariable(4, COLUMN_VARIABLE)->cmVarData.mGetRowCt(), 0);
        EXPECT_EQ(target->mFindVariable(6, COLUMN_VARIABLE)->mGetName(true), "blank");
        mRemoveWorksheet(3);
        // The numbers, the texts (read as records: in the double form, their words as reals) and
        // the zeros of C1, C2 and C3.
        for (const INT4 number : {1, 2, 3}) {
            std::string bytes = whole;
            const size_t at = bytes.find(le4(3) + le4(number), 80);
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at + 8, 4, le4(0));
            EXPECT_EQ(read(bytes), FLAT_MALFORMED) << "form " << form << ", C" << number;
            mRemoveWorksheet(3);
        }
    }
}

} // namespace

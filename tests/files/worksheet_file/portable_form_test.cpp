// The portable worksheet form: a golden file written by hand from the layout, checked against
// the writer and read back; malformed and lying files.
#include "files/worksheet_file/portable_form.h"
#include "services/ksx_message.h"
#include "support/records_fixture.h"
#include "support/test_paths.h"
#include "worksheet/cell_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace ksxtest;

namespace {

std::string golden(const char* name) {
    std::ifstream in(std::filesystem::path(ksxtest::testSourceDir()) / "files/worksheet_file/golden" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PortableFormTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        mResetMessageCollector();
    }
    void fillSample() {
        variable(1, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 35, true);
        CmVariable* c1 = variable(1, COLUMN_VARIABLE);
        const double values[] = {1, -0.000123, 1000, kMissingValue, 2.5, 3, 4};
        c1->cmVarData.mSetNumericValues(7, 1, values, true);
        c1->mSetLabel(CmString("Weight"), false, true, false, true);
        CmVariable* c2 = variable(2, COLUMN_VARIABLE);
        const CmString texts[] = {"alpha", "beta", "gamma", "delta", "eps", "zeta", "eta", "theta", "iota"};
        c2->cmVarData.mSetTextValues(9, 1, texts, 9, true);
        c2->mSetLabel(CmString("Group"), false, true, false, true);
        const double cells[] = {1, 2, 3, 4};
        variable(1, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(2, 2, cells, true);
        sheet->mSetCreator("Ann");
    }
    // Reads `text` into a new worksheet 3 (not current).
    INT4 read(const std::string& text) {
        mAddWorksheet(3);
        mSetCurrentWorksheet(1);
        target = mFindWorksheet(3);
        std::istringstream in(text);
        return mReadPortableForm(*target, in);
    }
    CmWorksheet* target = nullptr;
};

TEST_F(PortableFormTest, WriterMatchesTheGoldenFile) {
    fillSample();
    std::ostringstream out;
    std::tm date{};
    date.tm_year = 124, date.tm_mon = 2, date.tm_mday = 5;
    ASSERT_EQ(mWritePortableFormDated(*sheet, out, date), 0);
    EXPECT_EQ(out.str(), golden("sample.ksp"));
}

TEST_F(PortableFormTest, GoldenFileReadsBack) {
    ASSERT_EQ(read(golden("sample.ksp")), 0);
    CmVariable* k1 = target->mFindVariable(1, CONSTANT_VARIABLE);
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k1->cmVarData.mGetNumeric(1, 1), 35);
    CmVariable* c1 = target->mFindVariable(1, COLUMN_VARIABLE);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->mGetName(true), "Weight");
    EXPECT_EQ(c1->cmVarData.mGetRowCt(), 7);
    EXPECT_DOUBLE_EQ(c1->cmVarData.mGetNumeric(2, 1), -0.000123);
    EXPECT_EQ(c1->cmVarData.mGetNumeric(4, 1), kMissingValue);
    CmString text;
    target->mFindVariable(2, COLUMN_VARIABLE)->cmVarData.mGetTextString(9, 1, text);
    EXPECT_EQ(text, "iota");
    CmVariable* m1 = target->mFindVariable(1, MATRIX_VARIABLE);
    EXPECT_EQ(m1->cmVarData.mGetNumeric(2, 2), 4);
    EXPECT_EQ(m1->cmVarData.mGetNumeric(1, 2), 3);
    EXPECT_EQ(target->mGetCreator(), "Ann             "); // kept to its 16-character unit
    EXPECT_NE(target->mGetFileTime(), 0);
}

TEST_F(PortableFormTest, NumberFields) {
    EXPECT_EQ(mPortableShortField(-0.000123), "-1.230000000E-04");
    EXPECT_EQ(mPortableShortField(1000), " 1.000000000E+03");
    EXPECT_EQ(mPortableShortField(kMissingValue), "               *");
    EXPECT_EQ(mPortableLongField(kMissingValue), std::string(31, ' ').append("*"));
    // Three exponent digits take the place of the last mantissa digit.
    EXPECT_EQ(mPortableShortField(1.5e-200), " 1.50000000E-200");
    EXPECT_EQ(mPortableLongField(-2e300).size(), 32u);
}

TEST_F(PortableFormTest, ExtremeValuesAndTextConstantsRoundTrip) {
    variable(2, CONSTANT_VARIABLE)->cmVarData.mSetText(1, 1, CmString("yes"), true);
    variable(3, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 0.1, true);
    const double values[] = {1.5e-200, -2.25e250, 123456.789};
    variable(4, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(3, 1, values, true);
    std::ostringstream out;
    ASSERT_EQ(mWritePortableForm(*sheet, out), 0);
    EXPECT_EQ(out.str().find("%      2      2"), std::string::npos); // text constants only as type 5
    ASSERT_EQ(read(out.str()), 0);
    CmString text;
    target->mFindVariable(2, CONSTANT_VARIABLE)->cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text, "yes");
    EXPECT_EQ(target->mFindVariable(3, CONSTANT_VARIABLE)->cmVarData.mGetNumeric(1, 1), 0.1);
    const CmVariableData& c4 = target->mFindVariable(4, COLUMN_VARIABLE)->cmVarData;
    EXPECT_DOUBLE_EQ(c4.mGetNumeric(1, 1), 1.5e-200);
    EXPECT_DOUBLE_EQ(c4.mGetNumeric(2, 1), -2.25e250);
}

TEST_F(PortableFormTest, MalformedAndLyingFiles) {
    const std::string good = golden("sample.ksp");
    const size_t lineC1 = 81 * 3, lineC2 = 81 * 6;
    auto patched = [&](size_t at, const std::string& with) {
        std::string text = good;
        text.replace(at, with.size(), with);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        INT4 result;
        bool keepsK1;
    } cases[] = {
        {"header without the point", patched(79, " "), 2, false},
        {"not a portable worksheet", patched(0, "Someone"), 2, false},
        {"count beyond the file", patched(lineC1 + 15, "  99999"), 2, true},
        {"negative count", patched(lineC1 + 15, "     -7"), 2, true},
        {"short data line", good.substr(0, lineC1 + 81 + 40) + "\n", 2, true},
        {"number that is not one", patched(lineC1 + 81 + 2, "x"), 2, true},
        {"text wider than a line", patched(lineC2 + 22, "    -95"), 2, true},
        {"column number out of range", patched(lineC1 + 8, "   4001"), 2, true},
        {"matrix shape that does not divide", patched(81 * 9 + 22, "      3"), 2, true},
        {"text matrix", patched(81 * 9 + 22, "     -2"), 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text), c.result) << c.what;
        EXPECT_EQ(target->mFindVariable(1, CONSTANT_VARIABLE) != nullptr, c.keepsK1) << c.what;
        mRemoveWorksheet(3);
    }
}

TEST_F(PortableFormTest, AFileCutBeforeItsDescriptionsIsRefused) {
    // Cut at the end of each line up to the first description record: at a record's end the
    // file would read well but for the records that are gone.
    const std::string good = golden("sample.ksp");
    for (size_t lines = 1; lines <= 13; ++lines) {
        EXPECT_EQ(read(good.substr(0, 81 * lines)), PORTABLE_MALFORMED) << lines << " lines";
        mRemoveWorksheet(3);
    }
    // Cut without the last line end, or with the three descriptions whole: all of it is there.
    EXPECT_EQ(read(good.substr(0, good.size() - 1)), PORTABLE_OK);
    mRemoveWorksheet(3);
    EXPECT_EQ(read(good.substr(0, 81 * 14 + 81)), PORTABLE_OK);
}

TEST_F(PortableFormTest, TextsOfTheWidestCellRoundTripWhole) {
    const std::string widest(kMaxTextWidth, 'w');
    const std::string narrower = std::string(kMaxTextWidth - 2, 'n') + "!";
    const CmString texts[] = {CmString(widest), CmString(narrower), CmString("x")};
    variable(1, COLUMN_VARIABLE)->cmVarData.mSetTextValues(3, 1, texts, kMaxTextWidth, true);
    variable(1, CONSTANT_VARIABLE)->cmVarData.mSetText(1, 1, CmString(widest), true);
    std::ostringstream out;
    ASSERT_EQ(mWritePortableForm(*sheet, out), 0);
    ASSERT_EQ(read(out.str()), PORTABLE_OK);
    CmString text;
    const CmVariableData& c1 = target->mFindVariable(1, COLUMN_VARIABLE)->cmVarData;
    ASSERT_EQ(c1.mGetRowCt(), 3);
    c1.mGetTextString(1, 1, text);
    EXPECT_EQ(text.str(), widest);
    c1.mGetTextString(2, 1, text);
    EXPECT_EQ(text.str(), narrower);
    c1.mGetTextString(3, 1, text);
    EXPECT_EQ(text.str(), "x");
    target->mFindVariable(1, CONSTANT_VARIABLE)->cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text.str(), widest);
}

TEST_F(PortableFormTest, AColumnOrMatrixBeyondTheCountFieldIsNeverWritten) {
    // The count field holds seven digits: the largest count is written in full and read back.
    fillSample();
    std::ostringstream out;
    ASSERT_EQ(mWritePortableForm(*sheet, out), 0);
    std::string text = out.str();
    const size_t c1 = text.find("%      3      1      7");
    ASSERT_NE(c1, std::string::npos);
    text.replace(c1 + 15, 7, std::to_string(kPortableMostValues));
    EXPECT_EQ(text.substr(c1, 22), "%      3      1" + std::to_string(kPortableMostValues));
    // (The file now lies about its count: the reader takes the field whole and finds it short.)
    EXPECT_EQ(read(text), PORTABLE_MALFORMED);
    // The finder names the first column or matrix over the limit, with its count.
    int64_t values = 0;
    EXPECT_EQ(mFindPortableOverflow(*sheet, values), nullptr);
    EXPECT_EQ(mFindPortableOverflow(*sheet, values, 9), nullptr);
    EXPECT_EQ(mFindPortableOverflow(*sheet, values, 8), variable(2, COLUMN_VARIABLE));
    EXPECT_EQ(values, 9);
    EXPECT_EQ(mFindPortableOverflow(*sheet, values, 6), variable(1, COLUMN_VARIABLE));
    EXPECT_EQ(values, 7);
    variable(1, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(2, 1, std::vector<double>{1, 2}.data(), true);
    variable(2, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(2, 1, std::vector<double>{1, 2}.data(), true);
    EXPECT_EQ(mFindPortableOverflow(*sheet, values, 3), variable(1, MATRIX_VARIABLE));
    EXPECT_EQ(values, 4);
}

TEST_F(PortableFormTest, UnknownRecordsAreSkippedWithOneNote) {
    std::string text = golden("sample.ksp");
    const std::string unknown = std::string("%     77      1      6      0") + std::string(50, ' ');
    const std::string filler(80, 'z');
    text.insert(81, unknown.substr(0, 79) + ".\n" + filler + "\n" + filler + "\n");
    ASSERT_EQ(read(text), 0);
    const KsxMessageRecord* note = g_MessageCollector.find(277);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->severity, NOTE_MSG);
    EXPECT_EQ(target->mFindVariable(1, COLUMN_VARIABLE)->cmVarData.mGetRowCt(), 7);
}

} // namespace

// Display formats and the variable classes: format kinds and classes, widths, erasing,
// in-use tests, copies and number formatting.
#include "support/box_recorder.h"
#include "support/variable_fixture.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <memory>

using namespace ksxtest;

namespace {

class FormatTest : public VariableTest {};

TEST_F(FormatTest, NewFormatDefaults) {
    const CmWorkFormat format;
    EXPECT_EQ(format.mGetKind(), FORMAT_NONE);
    EXPECT_EQ(format.mGetWidth(), CmWorkFormat::mGetStandardWidth());
    EXPECT_EQ(format.mGetWidth(), 8);
    EXPECT_TRUE(format.mGetAutoWidth());
    EXPECT_TRUE(format.mGetAutoFormat());
    EXPECT_FALSE(format.mGetHidden());
    EXPECT_EQ(format.mGetStyle(), 0); // reported: not a numeric format
}

TEST_F(FormatTest, NaturalWidthOfAutomaticNumericFormats) {
    mAddWorksheet(1);
    CmVariable* c1 = mGetCurrentWorksheet()->mGetVariable(1, COLUMN_VARIABLE);
    c1->mSetFormatKind(CLASS_FIXED);
    c1->mGetFormat()->mSetDigits(3);
    c1->mGetFormat()->mSetDecimals(2);
    EXPECT_EQ(c1->mGetFormat()->mGetWidth(), 7);
    c1->mSetFormatKind(CLASS_EXPONENTIAL);
    EXPECT_EQ(c1->mGetFormat()->mGetWidth(), 12);
    c1->mSetFormatKind(CLASS_INTEGER);
    EXPECT_EQ(c1->mGetFormat()->mGetWidth(), 4);
    c1->mGetFormat()->mSetAutoFormat(false);
    c1->mGetFormat()->mSetRealWidth(9.75);
    EXPECT_EQ(c1->mGetFormat()->mGetWidth(), 9);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetLastFormattedColumn(), 1);
}

TEST_F(FormatTest, CloneKeepsKindSettingsAndReplacesTheTarget) {
    CmWorkNumericFormat numeric;
    numeric.mSetStyle(STYLE_EXPONENTIAL);
    numeric.mSetDecimals(4);
    numeric.mSetDigits(2);
    numeric.mSetHidden(true);
    CmWorkFormat* target = new CmWorkTextFormat;
    numeric.mClone(&target);
    EXPECT_EQ(target->mGetKind(), FORMAT_NUMERIC);
    EXPECT_EQ(target->mGetStyle(), STYLE_EXPONENTIAL);
    EXPECT_EQ(target->mGetDecimals(), 4);
    EXPECT_EQ(target->mGetDigits(), 2);
    EXPECT_TRUE(target->mGetHidden());
    delete target;
}

TEST_F(FormatTest, DisplayClassesAndColumnTypes) {
    CmColumnVariable column(1, 0);
    struct Case {
        INT4 displayClass, kind, type;
    } cases[] = {
        {CLASS_TEXT, FORMAT_TEXT, COLTYPE_TEXT},
        {CLASS_FIXED, FORMAT_NUMERIC, COLTYPE_NUMERIC},
        {CLASS_EXPONENTIAL, FORMAT_NUMERIC, COLTYPE_NUMERIC},
        {CLASS_DATETIME, FORMAT_TIME, COLTYPE_DATETIME},
        {CLASS_NONE, FORMAT_NONE, COLTYPE_NONE},
        {CLASS_INTEGER, FORMAT_NUMERIC, COLTYPE_NUMERIC},
    };
    column.mGetFormat()->mSetRealWidth(12.5);
    for (const Case& c : cases) {
        column.mSetFormatKind(c.displayClass);
        EXPECT_EQ(column.mGetFormatClass(), c.displayClass);
        EXPECT_EQ(column.mGetFormat()->mGetKind(), c.kind);
        EXPECT_EQ(column.mGetColumnType(), c.type);
        EXPECT_EQ(column.mGetFormat()->mGetRealWidth(), 12.5); // common settings carried over
    }
}

TEST_F(FormatTest, NewConstantIsEmptyWithAFixedFormat) {
    CmConstantVariable k1(1, 0);
    EXPECT_EQ(k1.cmVarData.mGetNumeric(1, 1), kEmptyMarker);
    EXPECT_TRUE(k1.cmVarData.mIsEmpty());
    EXPECT_FALSE(k1.mHasValue());
    EXPECT_EQ(k1.mGetFormatClass(), CLASS_FIXED);
    k1.cmVarData.mSetNumeric(1, 1, 2.0, true);
    EXPECT_TRUE(k1.mHasValue());
    EXPECT_TRUE(k1.cmVarData.mHasData());
}

TEST_F(FormatTest, EraseWithoutFormatLeavesNone) {
    CmColumnVariable column(1, 0);
    column.mSetHidden(true);
    column.mErase(false);
    EXPECT_EQ(column.mGetFormat(), nullptr);
    EXPECT_FALSE(column.mIsHidden());
    column.mEnsureFormat(FORMAT_TEXT);
    EXPECT_EQ(column.mGetFormatClass(), CLASS_TEXT);
}

// Erasing leaves a variable numbered -1 alone, and a model term's inverse of C1 is numbered -1:
// destroying such a variable still releases its display format.
TEST_F(FormatTest, VariableNumberedMinusOneReleasesItsFormat) {
    auto column = std::make_unique<CmColumnVariable>();
    column->cmVarId.mSet(0, -1, COLUMN_VARIABLE, false);
    column->mErase(false);
    EXPECT_NE(column->mGetFormat(), nullptr); // the erase left it alone
    column.reset(); // the sanitizer build reports the format as leaked unless it went too
}

TEST_F(FormatTest, InUse) {
    CmMatrixVariable matrix(1, 0);
    EXPECT_FALSE(matrix.mIsInUse());
    matrix.mSetDescription("notes");
    EXPECT_TRUE(matrix.mIsInUse());
    CmColumnVariable column(2, 0);
    EXPECT_FALSE(column.mIsInUse());
    column.mSetFormatKind(CLASS_FIXED); // a formatted column counts as in use
    EXPECT_TRUE(column.mIsInUse());
}

TEST_F(FormatTest, CopyTwiceCopiesAttributesOnceAndDataEachTime) {
    openTwoWorksheets();
    CmWorksheet* ws = mFindWorksheet(2);
    CmVariable* source = ws->mGetVariable(1, COLUMN_VARIABLE);
    source->mSetLabel("Source", false, false, false, false);
    source->mSetDescription("first");
    const double values[] = {1.0, 2.0};
    source->cmVarData.mSetNumericValues(2, 1, values, true);
    CmColumnVariable target(0, 0);
    source->mCopyTo(target, false);
    EXPECT_EQ(target.cmVarData.mGetRowCt(), 2);
    EXPECT_EQ(target.mGetDescription().str(), "first");
    EXPECT_EQ(target.mGetName(false).str(), "Source"); // the target took the source's identity
    source->mSetDescription("second");
    source->cmVarData.mSetNumeric(3, 1, 3.0, true);
    source->mCopyTo(target, false);
    EXPECT_EQ(target.mGetDescription().str(), "first");
    EXPECT_EQ(target.cmVarData.mGetRowCt(), 3);
    source->mCopyTo(*source, false);
    EXPECT_EQ(source->cmVarData.mGetRowCt(), 3);
}

TEST_F(FormatTest, FormattingNumbers) {
    CmColumnVariable column(1, 0);
    column.mSetFormatKind(CLASS_FIXED);
    column.mGetFormat()->mSetDecimals(2);
    EXPECT_EQ(column.mFormatValue(3.14159), "3.14");
    EXPECT_EQ(column.mFormatValue(-0.001), "0.00"); // a zero has no sign
    EXPECT_EQ(column.mFormatValue(-0.005), "-0.01");
    EXPECT_EQ(column.mFormatValue(-0.0), "0.00");
    EXPECT_EQ(column.mFormatValue(0.5), "0.50");
    EXPECT_EQ(column.mFormatValue(0.125), "0.13");   // halves round up
    EXPECT_EQ(column.mFormatValue(-2.675), "-2.67"); // 2.675 lies below the half in binary
    EXPECT_EQ(column.mFormatValue(99.999), "100.00");
    column.mSetFormatKind(CLASS_EXPONENTIAL);
    column.mGetFormat()->mSetDecimals(3);
    EXPECT_EQ(column.mFormatValue(12345.0), "1.235E+04");
    EXPECT_EQ(column.mFormatValue(0.0), "0.000E+00");
    EXPECT_EQ(column.mFormatValue(-2.5E-7), "-2.500E-07");
    EXPECT_EQ(column.mFormatValue(9.9996), "1.000E+01");
    EXPECT_EQ(column.mFormatValue(1.0E100), "1.000E+100");
}

// The data window's text of a value under the automatic fixed format (six decimals): the digits
// that read back as the value, as many as the width holds; a value too small to show a digit in
// the fixed form is written in the exponential form, never as zero.
TEST_F(FormatTest, ValuesShownInTheDataWindowNeverReadAsZeroWhenTheyAreNot) {
    CmColumnVariable column(1, 0);
    column.mSetFormatKind(CLASS_FIXED);
    column.mGetFormat()->mSetDecimals(6);
    const struct {
        double value;
        double width;
        const char* shown;
    } cases[] = {
        {0.1, 8, "0.1"},
        {0.25, 8, "0.25"},
        {1.0 / 3.0, 8, "0.333333"},
        {0.0, 8, "0"},
        {1E-10, 8, "1E-10"},
        {-1E-10, 8, "-1E-10"},
        {1.5E-9, 8, "1.5E-09"},
        {1E-7, 8, "1E-07"},
        {1E-10, 14, "0.0000000001"},
        {1.23456789E-8, 8, "1.23E-08"},
        // Too long for the width with the format's digits: fewer digits, or the exponential form,
        // never a text wider than the cell.
        {123.4567891, 5, "123.5"},
        {123456789012.5, 8, "1.23E+11"},
        {-123456789012.5, 8, "-1.2E+11"},
        {0.000123, 5, "1E-04"},
        {123456789012.0, 14, "123456789012"},
        // a fixed text with fewer significant digits than the exponential form that fits
        {1.23456789E-7, 9, "1.235E-07"},
        {-1.23456789E-7, 10, "-1.235E-07"},
        {0.000012, 8, "0.000012"},
        {0.0001234567, 8, "0.000123"},
        {0.00012345, 6, "0.0001"}, // 1E-04 keeps no more
        {1.0, 9, "1"},
        {1234.5678, 6, "1234.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column.mFormatValueToShow(c.value, c.width), c.shown) << c.value << " in " << c.width;
    // The automatic exponential form (five decimals) in the standard width.
    column.mSetFormatKind(CLASS_EXPONENTIAL);
    column.mGetFormat()->mSetDecimals(5);
    EXPECT_EQ(column.mFormatValueToShow(123456789012.5, 8), "1.23E+11");
    EXPECT_EQ(column.mFormatValueToShow(-1.0E100, 8), "-1E+100");
    EXPECT_EQ(column.mFormatValueToShow(2.5E+11, 11), "2.5E+11");
}

TEST_F(FormatTest, AutomaticFormatFromTheData) {
    openTwoWorksheets();
    CmVariable* column = mFindWorksheet(2)->mGetVariable(1, COLUMN_VARIABLE);
    const double values[] = {0.5, 1.25, -3.0};
    column->cmVarData.mSetNumericValues(3, 1, values, true);
    EXPECT_TRUE(column->mDeriveAutoFormat());
    EXPECT_EQ(column->mGetFormatClass(), CLASS_FIXED);
    EXPECT_EQ(column->mGetFormat()->mGetDecimals(), 2);
    EXPECT_EQ(column->mGetFormat()->mGetDigits(), 1);
    const double huge[] = {1.0E12};
    column->cmVarData.mSetNumericValues(1, 1, huge, true);
    column->mDeriveAutoFormat();
    EXPECT_EQ(column->mGetFormatClass(), CLASS_EXPONENTIAL);
    EXPECT_EQ(column->mGetFormat()->mGetDecimals(), 5);
}

// The data window shows 1.23456789E-7 beside 1 with the digits its column's width holds, never
// as 0.0000001 (one significant digit); values as typed keep their digits.
TEST_F(FormatTest, TheDataWindowKeepsTheDigitsOfSmallValues) {
    openTwoWorksheets();
    CmVariable* column = mFindWorksheet(2)->mGetVariable(1, COLUMN_VARIABLE);
    const double mixed[] = {1.23456789E-7, 1};
    column->cmVarData.mSetNumericValues(2, 1, mixed, true);
    column->mDeriveAutoFormat();
    const double width = std::max(column->mGetFormat()->mGetRealWidth(), 9.0);
    EXPECT_EQ(column->mCellText(1, width), "1.235E-07");
    EXPECT_EQ(column->mCellText(2, width), "1");
    const double typed[] = {0.000012, 0.000023, 0.000045};
    column->cmVarData.mSetNumericValues(3, 1, typed, true);
    column->mDeriveAutoFormat();
    const double room = column->mGetFormat()->mGetRealWidth();
    EXPECT_EQ(column->mCellText(1, room), "0.000012") << room;
    EXPECT_EQ(column->mCellText(3, room), "0.000045") << room;
}

TEST_F(FormatTest, DescriptionRefreshesTheProjectManager) {
    mProjManSetExists(true);
    CmColumnVariable column(1, 0);
    column.mSetDescription("text");
    EXPECT_EQ(mProjManHintCount(15), 1);
}

TEST_F(FormatTest, VariablesHaveTypeAndDialogTitle) {
    BoxRecorder boxes;
    mAddWorksheet(2);
    mAddWorksheet(1);
    CmWorksheet* ws = mFindWorksheet(2);
    CmVariable* c1 = ws->mGetVariable(1, COLUMN_VARIABLE);
    c1->cmVarData.mSetNumeric(1, 1, 1.0, true);
    c1->mSetFormatKind(CLASS_FIXED);
    CmVariable* c2 = ws->mGetVariable(2, COLUMN_VARIABLE);
    c2->cmVarData.mSetText(1, 1, "a", true);
    c2->mSetFormatKind(CLASS_TEXT);
    const INT4 numeric[] = {1, 50};
    EXPECT_TRUE(mVariablesHaveType(*ws, COLUMN_VARIABLE, numeric, 2, CLASS_INTEGER, true));
    EXPECT_EQ(ws->mFindVariable(50, COLUMN_VARIABLE), nullptr); // asking created nothing
    const INT4 both[] = {1, 2};
    EXPECT_FALSE(mVariablesHaveType(*ws, COLUMN_VARIABLE, both, 2, CLASS_FIXED, true));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Previous formatting dialog not applicable for these column(s).");
    c2->mSetLabel("Name", false, false, false, false);
    EXPECT_EQ(mFormatDialogTitle(1, *c2).str(), "Format for C2 (Name)");
    EXPECT_EQ(mFormatDialogTitle(2, *c2).str(), "Format for selected columns");
}

} // namespace

namespace {

TEST_F(FormatTest, DateTimeFormatWidthAndValues) {
    mResetTimeState();
    ASSERT_TRUE(g_TimeCls.mSetPattern("dd/MM/yyyy"));
    UINT4 pattern[3] = {0, 0, 0};
    g_TimeCls.mPackFormat(pattern);
    mAddWorksheet(1);
    CmVariable* c1 = mGetCurrentWorksheet()->mGetVariable(1, COLUMN_VARIABLE);
    c1->mSetFormatKind(CLASS_DATETIME);
    c1->mGetFormat()->mSetPattern(pattern);
    auto* format = static_cast<CmWorkTimeFormat*>(c1->mGetFormat());
    EXPECT_EQ(format->mGetPatternWidth(), 10);
    format->mSetWidth(8);
    EXPECT_EQ(format->mGetWidth(), 8);
    format->mSetWidth(12);
    EXPECT_EQ(format->mGetWidth(), 10);
    EXPECT_EQ(c1->mFormatValue(2.0), "01/01/1900"); // day 2 is 1 January 1900
    UINT4 back[3] = {1, 1, 1};
    format->mGetPattern(back);
    EXPECT_EQ(back[0], pattern[0]);
    EXPECT_EQ(back[2], pattern[2]);
}

} // namespace

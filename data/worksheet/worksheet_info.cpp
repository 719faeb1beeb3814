#include "data/worksheet/worksheet_info.h"

#include "base/missing_value.h"
#include "command/session_loop.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr INT4 kConstantCount = 1000;
constexpr double kEulerNumber = 2.718281828459045;
constexpr INT4 kConstantTextShown = 15;

bool isTextColumn(INT4 column) {
    return mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
}

bool isDateColumn(INT4 column) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    const CmVariable* variable = sheet == nullptr ? nullptr : sheet->mGetVariable(column, COLUMN_VARIABLE);
    return variable != nullptr && mIsRCVarInUseByRef(COLUMN_VARIABLE, column) != 0 &&
           variable->mGetFormatClass() == CLASS_DATETIME;
}

// The missing-value count, counted first when it is not yet known.
INT4 missingCount(INT4 column) {
    INT4 count = mGetRCMissingCtByRef(COLUMN_VARIABLE, column);
    if (count == -1) {
        UpdateMissingByRef(column);
        count = mGetRCMissingCtByRef(COLUMN_VARIABLE, column);
    }
    return count;
}

bool columnListed(INT4 column) {
    return mIsRCVarInUseByRef(COLUMN_VARIABLE, column) != 0 || isTextColumn(column);
}

double constantValue(INT4 constant) {
    double value = kEmptyMarker;
    mGetConstantByRef(constant, value);
    return value;
}

// The three constants that every worksheet starts with, unnamed and unchanged.
bool isDefaultConstant(INT4 constant, double value) {
    if (mIsVarNamedByRef(CONSTANT_VARIABLE, constant) != 0 || mIsConstantTextByRef(constant) != 0)
        return false;
    return (constant == kConstantCount - 2 && value == kMissingValue) ||
           (constant == kConstantCount - 1 && value == kEulerNumber) ||
           (constant == kConstantCount && value == std::numbers::pi);
}

bool constantListed(INT4 constant) {
    const double value = constantValue(constant);
    const bool holds = mIsConstantTextByRef(constant) != 0 ||
                       mIsVarNamedByRef(CONSTANT_VARIABLE, constant) != 0 || value != kEmptyMarker;
    return holds && !isDefaultConstant(constant, value);
}

void putMarker(bool marker, const char* text) {
    if (marker)
        mLinePutText(text);
}

void putName(INT4 kind, INT4 number) {
    mLinePutVarName(kind, number, 0, 0, PUTVAR_BLANK_UNNAMED | PUTVAR_LONG);
}

void putNumberForm(INT4 kind, INT4 number, INT4 width) {
    mLinePutVarName(kind, number, 0, width, PUTVAR_NUMBER_FORM);
}

struct Listing {
    std::vector<INT4> columns, constants, matrices;
    bool marker = false, missing = false;
};

void addColumn(Listing& l, INT4 column) {
    l.columns.push_back(column);
    if (isTextColumn(column) || isDateColumn(column))
        l.marker = true;
    if (missingCount(column) > 0)
        l.missing = true;
}

void addConstant(Listing& l, INT4 constant) {
    l.constants.push_back(constant);
    if (mIsConstantTextByRef(constant) != 0)
        l.marker = true;
}

Listing gather() {
    Listing l;
    const INT4 arguments = mGetArgCount();
    if (arguments > 0) {
        for (INT4 i = 1; i <= arguments; ++i) {
            const INT4 kind = mGetArgKind(i), number = mGetArgId(i);
            if (kind == ARG_COLUMN)
                addColumn(l, number);
            else if (kind == ARG_CONSTANT)
                addConstant(l, number);
            else if (kind == ARG_MATRIX)
                l.matrices.push_back(number);
        }
        return l;
    }
    for (INT4 c = mGetFirstVarNumber(COLUMN_VARIABLE); c >= 1 && c <= mGetLastVarNumber(COLUMN_VARIABLE); ++c)
        if (columnListed(c))
            addColumn(l, c);
    for (INT4 k = mGetFirstVarNumber(CONSTANT_VARIABLE); k >= 1 && k <= mGetLastVarNumber(CONSTANT_VARIABLE);
         ++k)
        if (constantListed(k))
            addConstant(l, k);
    for (INT4 m = mGetFirstVarNumber(MATRIX_VARIABLE); m >= 1 && m <= mGetLastVarNumber(MATRIX_VARIABLE); ++m)
        if (mIsRCVarInUseByRef(MATRIX_VARIABLE, m) != 0)
            l.matrices.push_back(m);
    return l;
}

} // namespace

void mPrintColumnInfo(INT4 column, bool marker, bool missing, bool givenByArgument) {
    if (!givenByArgument && !columnListed(column))
        return;
    if (marker)
        mLinePutText(isTextColumn(column) ? "T " : isDateColumn(column) ? "D " : "  ");
    putNumberForm(COLUMN_VARIABLE, column, 6);
    mLineSkip(1);
    mLinePutInteger(mGetRCRowCtByRef(COLUMN_VARIABLE, column), 7);
    if (missing) {
        mLineSkip(1);
        mLinePutInteger(std::max(missingCount(column), 0), 7);
    }
    mLineSkip(2);
    putName(COLUMN_VARIABLE, column);
    mLineEnd();
}

void mPrintConstantInfo(INT4 constant, bool marker, bool givenByArgument) {
    if (!givenByArgument && !constantListed(constant))
        return;
    const bool text = mIsConstantTextByRef(constant) != 0;
    if (marker)
        mLinePutText(text ? "T " : "  ");
    putNumberForm(CONSTANT_VARIABLE, constant, 5);
    mLineSkip(1);
    if (text) {
        char field[kConstantTextShown + 1] = {};
        INT4 length = 0;
        mGetAlphaConstantByRef(constant, field, kConstantTextShown, length);
        length = std::min(std::max(length, 0), kConstantTextShown);
        mLineSkip(kConstantTextShown - length);
        mLinePutString(length, std::string_view(field, static_cast<std::size_t>(length)));
    } else {
        const double value = constantValue(constant);
        INT4 integerDigits = 1, decimals = 0;
        if (value != 0.0 && value != kMissingValue && value != kEmptyMarker)
            mFormatNumberEngine(std::fabs(value), 6, integerDigits, decimals);
        if (value == kEmptyMarker)
            mLineSkip(kConstantTextShown);
        else if (decimals > 9) // 6 significant digits need more than 9 decimals: 1E-30 is not 0
            mLinePutExponent(value, kConstantTextShown, 6);
        else
            mLinePutGeneral(value, kConstantTextShown, 6);
    }
    mLineSkip(2);
    putName(CONSTANT_VARIABLE, constant);
    mLineEnd();
}

void mPrintMatrixInfo(INT4 matrix, bool marker, bool givenByArgument) {
    if (!givenByArgument && mIsRCVarInUseByRef(MATRIX_VARIABLE, matrix) == 0)
        return;
    putMarker(marker, "  ");
    putNumberForm(MATRIX_VARIABLE, matrix, 5);
    mLineSkip(2);
    mLinePutInteger(mGetRCRowCtByRef(MATRIX_VARIABLE, matrix), 6);
    mLinePutText(" x ");
    mLinePutInteger(mGetRCColCtByRef(MATRIX_VARIABLE, matrix), 5);
    mLineSkip(2);
    putName(MATRIX_VARIABLE, matrix);
    mLineEnd();
}

INT4 mExecWorksheetInfo(CellStore&) {
    mImportantOutput();
    const bool byArgument = mGetArgCount() > 0;
    const Listing l = gather();
    mEchoPendingCommand();
    if (l.columns.empty() && l.constants.empty() && l.matrices.empty() && !byArgument) {
        mLineEnd();
        mLinePutText("  The worksheet is empty.");
        mLineEnd();
        return 0;
    }
    if (!l.columns.empty()) {
        mLineEnd();
        putMarker(l.marker, "  ");
        mLinePutText("Column   Count");
        if (l.missing)
            mLinePutText(" Missing");
        mLinePutText("  Name");
        mLineEnd();
        for (const INT4 c : l.columns)
            mPrintColumnInfo(c, l.marker, l.missing, byArgument);
    }
    if (!l.constants.empty()) {
        mLineEnd();
        putMarker(l.marker, "  ");
        mLinePutText("Constant        Value  Name");
        mLineEnd();
        for (const INT4 k : l.constants)
            mPrintConstantInfo(k, l.marker, byArgument);
    }
    if (!l.matrices.empty()) {
        mLineEnd();
        putMarker(l.marker, "  ");
        mLinePutText("Matrix   Rows by Cols  Name");
        mLineEnd();
        for (const INT4 m : l.matrices)
            mPrintMatrixInfo(m, l.marker, byArgument);
    }
    mLineEnd();
    return 0;
}

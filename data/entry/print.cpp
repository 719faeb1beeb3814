// PRINT and the brief echo of data just read: columns, stored constants and matrices laid out
// for the session.
#include "data/entry/print.h"

#include "base/missing_value.h"
#include "columns/engine_utilities.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "data/entry/entry_support.h"
#include "data/write/write_command.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/decimals.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr INT4 kBlockColumns = 160;
constexpr INT4 kGroupColumns = 20;
constexpr INT4 kRowField = 4;
constexpr INT4 kBriefRows = 4;
constexpr INT4 kLongestConstantText = 260;
constexpr INT4 kLongestName = 31;

bool stopped() {
    mYieldAndCheckBreak();
    return g_bBreakLatched != 0 || g_OutputState.bOutputStopped != 0;
}

// One column of a group: its number, field width and value format.
struct ShownColumn {
    INT4 column = 0;
    INT4 width = 0;
    INT4 rows = 0;
    CmFieldFormat format;
    bool exponent = false; // numbers in the exponent form with 6 significant digits
};

constexpr INT4 kShownDigits = 6;
constexpr INT4 kLeastShownDigits = 4;
constexpr INT4 kMostShownDecimals = 9;
constexpr INT4 kWidestShownNumber = 20;

// The decimals that show x with `digits` significant digits.
INT4 decimalsFor(double x, INT4 digits) {
    INT4 integerDigits = 1, decimals = 0;
    mFormatNumberEngine(x, digits, integerDigits, decimals);
    return decimals;
}

// True when x (a value times a power of ten, 0 or more) lies within 1E-10 * x of an integer: the
// value has no more decimals than that power's. Rounded by adding and taking away 2^52 (any
// nearest integer serves); from 2^52 on every double is an integer.
inline bool hasAtMostTheDecimals(double x) {
    constexpr double kIntegers = 4503599627370496.0; // 2^52
    if (!(x < kIntegers))
        return true;
    const double nearest = (x + kIntegers) - kIntegers;
    return std::fabs(nearest - x) <= 1E-10 * x;
}

// The format of a numeric column as PRINT shows it: the largest value keeps 6 significant
// digits, every other value of 1 or more at least 4, and a smaller one that the decimals would
// show with fewer than 2 gets 4 as well (each fewer when it has fewer), so that no value reads
// as another number (1.5 beside 1000000 is not shown as 2, 0.3 as 0, nor 0.000012 as 0.00001).
// Values that fixed decimals cannot show that way (more than 9 decimals, or a field wider than
// 20), and a column where a nonzero value, however small beside the others, would show as 0,
// are shown in the exponent form with 6 significant digits.
void fitNumericFormat(ShownColumn& c) {
    mFitShownNumberFormat(c.format, c.exponent);
}

} // namespace

void mFitShownNumberFormat(CmFieldFormat& f, bool& exponent) {
    if (f.column <= 0 || f.decimals < 0 || f.rows < 1)
        return;
    double largest = 0.0, mostNegative = 0.0;
    for (INT4 row = 1; row <= f.rows; ++row) {
        const double v = g_CellStore.real(f.offset + row);
        if (v != kMissingValue && std::isfinite(v)) {
            largest = std::max(largest, std::fabs(v));
            mostNegative = std::min(mostNegative, v);
        }
    }
    if (largest == 0.0)
        return;
    double smallest = 0.0;
    INT4 wanted = 0;
    // A value asks for more decimals than the column shows already (`shown`) only when those
    // give it fewer than 4 significant digits (a x 10^shown below 1000) from 1 up, fewer than 2
    // (a x 10^shown below 9.5) below 1, and it has more decimals than `shown` (with a margin well
    // inside the test below, which then passes at every place down to `shown`). Most values are
    // settled by these checks instead of the logarithms and powers of their own digits.
    INT4 shown = std::max(f.decimals, 0);
    double shownScale = std::pow(10.0, static_cast<double>(shown));
    for (INT4 row = 1; row <= f.rows; ++row) {
        const double v = g_CellStore.real(f.offset + row);
        if (v == kMissingValue || !std::isfinite(v) || v == 0.0)
            continue;
        const double a = std::fabs(v);
        smallest = smallest == 0.0 ? a : std::min(smallest, a);
        if (a >= 1E-12 &&
            (a * shownScale >= (a >= 1.0 ? 1000.0 : 9.5) || hasAtMostTheDecimals(a * shownScale)))
            continue;
        // 4 significant digits, less its trailing zeros
        INT4 own = decimalsFor(a, kLeastShownDigits);
        while (own > 0 && own <= kMostShownDecimals + 6) {
            const double unit = std::pow(10.0, -static_cast<double>(own - 1));
            if (std::fabs(std::round(a / unit) * unit - a) > 1E-9 * a)
                break;
            --own;
        }
        wanted = std::max(wanted, own);
        if (wanted > shown) {
            shown = wanted;
            shownScale = std::pow(10.0, static_cast<double>(shown));
        }
    }
    const INT4 d = std::max(f.decimals, wanted);
    INT4 integerDigits = 1, unused = 0;
    mFormatNumberEngine(largest, kShownDigits, integerDigits, unused);
    if (mostNegative < 0.0) {
        INT4 negativeDigits = 1;
        mFormatNumberEngine(-mostNegative, kShownDigits, negativeDigits, unused);
        integerDigits = std::max(integerDigits, negativeDigits + 1);
    }
    const bool negative = mostNegative < 0.0;
    const INT4 width = integerDigits + d + (d > 0 ? 1 : 0);
    const bool readsAsZero = smallest < 0.5 * std::pow(10.0, -static_cast<double>(d));
    if (d > kMostShownDecimals || width > kWidestShownNumber || readsAsZero) {
        exponent = true;
        // a third exponent digit below 1E-99
        f.width = mExponentWidth(negative ? -smallest : smallest, kShownDigits);
        f.decimals = 0;
        return;
    }
    f.width = width;
    f.decimals = d;
}

std::string mShownExponentText(double v, INT4 width) {
    std::string field(static_cast<std::size_t>(std::max<INT4>(width, 1)), ' ');
    if (v == 0.0)
        field.back() = '0';
    else
        mExponentField(v, static_cast<INT4>(field.size()), kShownDigits, field.data());
    return field;
}

namespace {

// The value of row `row` as the column shows it, without surrounding blanks.
std::string cellText(const ShownColumn& c, INT4 row) {
    if (c.exponent) {
        const std::string field = mShownExponentText(g_CellStore.real(c.format.offset + row), c.format.width);
        const std::size_t first = field.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : field.substr(first);
    }
    const INT4 length = std::max<INT4>(c.format.width, 1);
    std::string field(static_cast<std::size_t>(length), ' ');
    mFormatValueText(c.column, row, field.data(), length, JUSTIFY_LEFT, 1, c.format, g_CellStore);
    const std::size_t end = field.find_last_not_of(' ');
    field.erase(end == std::string::npos ? 0 : end + 1);
    return field;
}

// Puts a value right-aligned in `width` characters; a longer value is cut and ends in ">>".
void putValue(std::string text, INT4 width) {
    if (static_cast<INT4>(text.size()) > width) {
        text.resize(static_cast<std::size_t>(width));
        if (width >= 2)
            text.replace(text.size() - 2, 2, ">>");
    }
    mLineSkip(width - static_cast<INT4>(text.size()));
    mLinePutText(text);
}

void putDots(INT4 blanks) {
    for (int i = 0; i < 3; ++i) {
        mLineSkip(blanks);
        mLinePutChar('.');
    }
    mLineEnd();
}

// A column alone: its name, then the values across the line.
void showOneColumn(const ShownColumn& c, INT4 shownRows, INT4 lineWidth) {
    mLineEnd();
    mLinePutVarName(COLUMN_VARIABLE, c.column, 0, 0, 0);
    mLineEnd();
    const INT4 perLine = std::max<INT4>((lineWidth - kRowField) / c.width, 1);
    for (INT4 row = 1; row <= shownRows; ++row) {
        mLineSkip(1);
        putValue(cellText(c, row), c.width - 1);
        if (row % perLine == 0 || row == shownRows) {
            mLineEnd();
            if (stopped())
                return;
        }
    }
}

// Several columns side by side, one line per row under a header of names.
void showColumnsSideBySide(const std::vector<ShownColumn>& group, INT4 shownRows) {
    mLineEnd();
    mLinePutText(" Row");
    for (const ShownColumn& c : group)
        mLinePutVarName(COLUMN_VARIABLE, c.column, 0, c.width, PUTVAR_RIGHT);
    mLineEnd();
    mLineEnd();
    for (INT4 row = 1; row <= shownRows; ++row) {
        mLinePutInteger(row, kRowField);
        for (const ShownColumn& c : group) {
            if (row <= c.rows)
                putValue(cellText(c, row), c.width);
            else
                mLineSkip(c.width);
        }
        mLineEnd();
        if (stopped())
            return;
    }
}

// The field width of a column in a group: its display width and two blanks, within the line;
// the name's width too while other columns follow it. The last of several columns keeps at
// least one blank before its name (shown in at most 8 characters), so that it never runs into
// the name before it.
INT4 fieldWidth(const ShownColumn& c, INT4 lineWidth, bool othersFollow, bool sideBySide) {
    INT4 w = std::clamp<INT4>(c.format.width + 2, 3, std::max<INT4>(lineWidth - kRowField, 3));
    const INT4 name = static_cast<INT4>(mFormatVarNameText(COLUMN_VARIABLE, c.column, 0).size());
    if (othersFollow)
        w = std::max(w, name + 2);
    w = w < 7 ? w + 1 : w;
    if (sideBySide && !othersFollow)
        w = std::max(w, std::min<INT4>(name, 8) + 1);
    return w;
}

} // namespace

void mDisplayColumns(const INT4* columns, INT4 count, INT4 brief) {
    const INT4 lineWidth = mGetOutputWidth();
    INT4 next = 0;
    while (next < count) {
        std::vector<ShownColumn> group;
        INT4 position = kRowField;
        while (next < count && static_cast<INT4>(group.size()) < kGroupColumns) {
            ShownColumn c;
            c.column = columns[next];
            c.rows = mGetRCRowCt(COLUMN_VARIABLE, c.column);
            mGetVariableFormat(c.column, c.format, g_CellStore);
            mWidenTimeField(c.format);
            fitNumericFormat(c);
            c.width = fieldWidth(c, lineWidth, count - next > 1, count > 1);
            if (!group.empty() && position + c.width > lineWidth)
                break;
            position += c.width;
            group.push_back(c);
            ++next;
        }
        INT4 rows = 0;
        for (const ShownColumn& c : group)
            rows = std::max(rows, c.rows);
        const INT4 shownRows = brief != 0 ? std::min(rows, kBriefRows) : rows;
        if (group.size() == 1)
            showOneColumn(group.front(), shownRows, lineWidth);
        else
            showColumnsSideBySide(group, shownRows);
        if (g_bBreakLatched != 0 || g_OutputState.bOutputStopped != 0)
            return;
        if (shownRows < rows)
            putDots(group.size() == 1 ? 3 : 2);
    }
}

void mDisplayMatrix(INT4 matrix) {
    const INT4 rows = mGetRCRowCt(MATRIX_VARIABLE, matrix);
    const INT4 cols = mGetRCColCt(MATRIX_VARIABLE, matrix);
    if (rows <= 0 || cols <= 0)
        return;
    std::vector<double> cells; // column by column
    cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (INT4 j = 1; j <= cols; ++j)
        for (INT4 i = 1; i <= rows; ++i)
            cells.push_back(mGetNumericMatrixCell(matrix, i, j));
    const INT4 n = static_cast<INT4>(cells.size());

    mLinePageControl(rows + 2);
    mLineEnd();
    mLinePutText(" Matrix ");
    mLinePutVarName(MATRIX_VARIABLE, matrix, 0, 0, 0);
    mLineEnd();
    mLineEnd();

    double lo = 0.0, hi = 0.0;
    mMinMaxIgnoringMissing(cells.data(), n, lo, hi);
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    INT4 integerDigits = 1, decimals = 0;
    if (largest != 0.0)
        mFormatNumberEngine(largest, 6, integerDigits, decimals);
    if (rows == cols && largest != 0.0) {
        decimals = std::max({decimals, std::min(decimalsFor(largest, 7), decimalsFor(lo, 4)),
                             std::min(decimalsFor(largest, 8), decimalsFor(lo, 3))});
    }
    INT4 exponent = 0;
    mDecimalsForValue(cells.data(), n, exponent, largest);
    if (exponent < -4)
        --exponent;
    decimals = std::max<INT4>(0, std::min<INT4>({decimals, 9, -exponent}));

    const INT4 lineWidth = mGetOutputWidth();
    INT4 width = integerDigits + decimals + 2 + (decimals > 0 ? 1 : 0);
    if (width < 10 && static_cast<int64_t>(cols) * (width + 1) <= lineWidth)
        ++width;
    width = std::clamp<INT4>(width, 4, 13);

    const INT4 perBand = std::max<INT4>(lineWidth / width, 1);
    for (INT4 first = 1; first <= cols; first += perBand) {
        const INT4 last = std::min(cols, first + perBand - 1);
        for (INT4 i = 1; i <= rows; ++i) {
            for (INT4 j = first; j <= last; ++j) {
                if (j > first)
                    mLineSkip(1);
                mLinePutFixed(cells[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows) +
                                    static_cast<std::size_t>(i - 1)],
                              width - 1, decimals);
            }
            mLineEnd();
            if (stopped())
                return;
        }
        mLineEnd();
    }
}

void mDisplayVariables(INT4 brief) {
    if (mGetSevereErrorCount() > 0)
        return;
    mImportantOutput();
    // With subcommands the command belongs to the formatted writer.
    if (brief == 0 && mAreSubcommands() != 0) {
        INT4 result = 0;
        mWriteCommand(result);
        return;
    }
    const INT4 count = g_StatementState.iArgCount;
    if (count <= 0) {
        if (brief == 0)
            mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    mEchoPendingCommand();

    INT4 nameWidth = 0;
    for (INT4 i = 1; i <= count; ++i) {
        const INT4 k = mGetArgId(i);
        INT4 undefinedCount = 0;
        if (mGetArgKind(i) == ARG_CONSTANT && mIsVariableDefined(ARG_CONSTANT, i, undefinedCount) > 0) {
            const INT4 length =
                static_cast<INT4>(mFormatVarNameText(CONSTANT_VARIABLE, k, PUTVAR_LONG).size());
            nameWidth = std::max(nameWidth, std::min(length, kLongestName));
        }
    }

    bool undefined = false;
    std::vector<INT4> block;
    for (INT4 i = 1; i <= count; ++i) {
        const INT4 kind = mGetArgKind(i);
        const INT4 id = mGetArgId(i);
        if (kind == ARG_NUMBER) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, NOTE_MSG);
        } else if (kind == ARG_COLUMN) {
            mRequireColumnArg(i);
            INT4 undefinedCount = 0;
            if (mIsVariableDefined(ARG_COLUMN, i, undefinedCount) <= 0)
                undefined = true;
            block.push_back(id);
            if (static_cast<INT4>(block.size()) == kBlockColumns) {
                mDisplayColumns(block.data(), kBlockColumns, brief);
                block.clear();
            }
        } else if (kind == ARG_CONSTANT) {
            std::string shownName = mFormatVarNameText(CONSTANT_VARIABLE, id, PUTVAR_LONG);
            shownName.resize(std::min<std::size_t>(shownName.size(), kLongestName));
            double value = 0.0;
            if (mIsConstantTextByRef(id) != 0) {
                char text[kLongestConstantText];
                INT4 textLength = 0;
                mGetAlphaConstantByRef(id, text, kLongestConstantText, textLength);
                mLinePutText(shownName);
                mLineSkip(nameWidth - static_cast<INT4>(shownName.size()) + 4);
                mLinePutString(textLength, std::string_view(text, sizeof text));
                mLineEnd();
            } else if (mGetConstant(id, &value) != 0) {
                mLinePutText(shownName);
                mLineSkip(nameWidth - static_cast<INT4>(shownName.size()) + 4);
                // a constant keeps its 6 significant digits: one too small for 9 decimals (or
                // too large for the field) takes the exponent form
                if (value != 0.0 && value != kMissingValue &&
                    (decimalsFor(std::fabs(value), kShownDigits) > kMostShownDecimals ||
                     std::fabs(value) >= 1E12))
                    mLinePutExponent(value, mExponentWidth(value, kShownDigits), kShownDigits);
                else
                    mLinePutGeneral(value, 0, 6);
                mLineEnd();
            } else {
                undefined = true;
            }
        } else if (kind == ARG_MATRIX) {
            if (mGetRCRowCt(MATRIX_VARIABLE, id) > 0)
                mDisplayMatrix(id);
            else
                undefined = true;
        }
    }
    if (!block.empty())
        mDisplayColumns(block.data(), static_cast<INT4>(block.size()), brief);
    if (undefined) {
        mLinePutText("* NOTE  * One or more variables are undefined.");
        mLineEnd();
        mLineEnd();
    }
}

void mExecutePrintCommand(INT4&) {
    mDisplayVariables(0);
}

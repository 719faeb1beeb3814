#include "stats/nonparametric/nonparametric_support.h"

#include "base/missing_value.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>

namespace nonparametric {

std::vector<double> sortedColumnValues(INT4 column, INT4& missing) {
    missing = 0;
    std::vector<double> values;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    if (rows <= 0 || offset == 0)
        return values;
    values.reserve(static_cast<std::size_t>(rows));
    for (INT4 r = 1; r <= rows; ++r) {
        if (mIsRowInMask(r) == 0)
            continue;
        const double x = g_CellStore.real(offset + r);
        if (x >= kMissingValue)
            ++missing;
        else
            values.push_back(x);
    }
    std::sort(values.begin(), values.end());
    return values;
}

std::string nameField(INT4 column, INT4 width) {
    if (width > 8)
        return mColumnNameAt(column, width, 0);
    std::string field(static_cast<std::size_t>(std::max(width, 9)) + 1, ' ');
    INT4 length = 0;
    mGetVarNameField(COLUMN_VARIABLE, column, field.data(), width, 1, 0, length);
    field.resize(static_cast<std::size_t>(width));
    for (char& c : field)
        if (c == '\0')
            c = ' ';
    return field;
}

INT4 decimalsFor(double x, INT4 digits, INT4 cap) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, digits, integerDigits, decimals);
    if (decimals < 0)
        decimals = 0;
    return cap >= 0 ? std::min(decimals, cap) : decimals;
}

double sortedMedian(const std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n == 0)
        return kMissingValue;
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void putInterval(double lower, double upper, INT4 width, INT4 decimals) {
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    // a bound that the decimals would show as 0 keeps digits of its own
    mLinePutChar('(');
    mLinePutNonzero(lower, width, decimals);
    mLinePutChar(separator);
    mLinePutNonzero(upper, width, decimals);
    mLinePutChar(')');
}

bool CellValue::missing() const {
    return text ? chars.empty() : number >= kMissingValue;
}

CellValue cellValue(INT4 column, INT4 row) {
    CellValue v;
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    if (width > 0) {
        v.text = true;
        std::string field(static_cast<std::size_t>(width), ' ');
        mGetTextCell(row, column, width, field.data(), g_CellStore);
        const std::size_t last = field.find_last_not_of(' ');
        v.chars = last == std::string::npos ? std::string() : field.substr(0, last + 1);
        return v;
    }
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    v.number = offset != 0 && row <= mGetRCRowCtByRef(COLUMN_VARIABLE, column)
                   ? g_CellStore.real(offset + row)
                   : kMissingValue;
    return v;
}

bool sameValue(const CellValue& a, const CellValue& b, double tol) {
    if (a.text)
        return a.chars == b.chars;
    return std::fabs(b.number - a.number) <= tol + 1e-12 * std::fabs(a.number);
}

bool cellLess(const CellValue& a, const CellValue& b) {
    return a.text ? a.chars < b.chars : a.number < b.number;
}

double columnTolerance(INT4 column) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0)
        return 0.0;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    double largest = 0.0;
    for (INT4 r = 1; r <= rows && offset != 0; ++r) {
        const double x = g_CellStore.real(offset + r);
        if (x < kMissingValue)
            largest = std::max(largest, std::fabs(x));
    }
    return 1e-14 * largest;
}

std::string cellLabel(INT4 column, const CellValue& value) {
    if (value.text)
        return value.chars;
    CmWorksheet* sheet = mGetCurrentWorksheet();
    const CmVariable* variable = sheet != nullptr ? sheet->mGetVariable(column, COLUMN_VARIABLE) : nullptr;
    std::string text = variable != nullptr ? variable->mFormatValue(value.number) : std::string("*");
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string fitField(const std::string& text, INT4 width, bool right) {
    std::string t = text.substr(0, static_cast<std::size_t>(width));
    const std::string pad(static_cast<std::size_t>(width) - t.size(), ' ');
    return right ? pad + t : t + pad;
}

bool mStoreTextColumn(INT4 column, const std::vector<std::string>& texts, INT4 width) {
    const INT4 severe = mGetSevereErrorCount();
    const INT4 rows = static_cast<INT4>(texts.size());
    mAllocTextColumnStorage(rows, std::max(width, 1), column, g_CellStore);
    if (mGetSevereErrorCount() != severe)
        return false;
    for (INT4 r = 1; r <= rows; ++r) {
        const std::string& t = texts[static_cast<std::size_t>(r - 1)];
        mSetTextCell(r, column, static_cast<INT4>(t.size()), t.data(), g_CellStore);
    }
    return true;
}

bool readAlternativeSubcommands(INT4& alternative, std::string_view badAlternative, INT4 maxLines,
                                std::string_view outOfLinesLabel) {
    static constexpr char kWords[] = "ALTEALT ";
    static constexpr INT4 kCodes[] = {1114, 1114};
    const std::string bad(badAlternative);
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 2,
        .maxLines = maxLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword =
            [&](const SubcommandLine&) {
                const double k = mGetArgReal(1);
                if (k == -1.0 || k == 0.0 || k == 1.0) {
                    alternative = static_cast<INT4>(k);
                    return SubcommandStep::Next;
                }
                mLinePutText(bad);
                mLineEnd();
                return mInputAtInteractiveTerminal() ? SubcommandStep::ReadOn : SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::OutOfLines) {
        if (outOfLinesLabel.empty())
            return true;
        mPutInternalError("NONPARM", outOfLinesLabel);
        return false;
    }
    return end == SubcommandEnd::Finished;
}

namespace {

void failMedianRequest(MedianRequest& request, INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    request.abort = true;
}

} // namespace

INT4 readMedianConstant(MedianRequest& request) {
    const INT4 count = mGetArgCount();
    if (count < 1) {
        failMedianRequest(request, MSG_ILLEGAL_ARGUMENT_COUNT);
        return 0;
    }
    if (mGetArgKind(1) > ARG_CONSTANT)
        return 1;
    const double value = mGetArgReal(1);
    if (value >= kMissingValue) {
        failMedianRequest(request, MSG_UNDEFINED_CONSTANT);
        return 0;
    }
    if (request.isTest) {
        request.hypMedian = value;
    } else if (value >= 100.0) {
        failMedianRequest(request, MSG_ARGUMENTS_TOO_LARGE);
        return 0;
    } else if (value <= 0.0) {
        failMedianRequest(request, MSG_ARGUMENTS_TOO_SMALL);
        return 0;
    } else {
        request.confidence = value >= 1.0 ? value / 100.0 : value;
    }
    return 2;
}

bool readMedianColumns(MedianRequest& request, INT4 first) {
    const INT4 count = mGetArgCount();
    for (INT4 i = first; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            failMedianRequest(request, MSG_COLUMN_EXPECTED);
            return false;
        }
        const INT4 column = mGetArgId(i);
        request.columns.push_back(column);
        INT4 missing = 0;
        sortedColumnValues(column, missing);
        if (missing != 0)
            request.anyMissing = true;
    }
    request.nameWidth = mDistinctColumnNameWidth(request.columns, 8);
    return true;
}

} // namespace nonparametric

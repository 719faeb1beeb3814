#include "command/fixed_field_reader.h"

#include "base/engine_text.h"
#include "command/token_scanner.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <cstdlib>
#include <string>

FieldReportState g_FieldReports;

namespace {

constexpr INT4 kMaxFieldWidth = 307;
constexpr INT4 kMaxExponentDigits = 4;
constexpr INT4 kFullReports = 10;
const double kExponentBound = 86.0 / std::log(10.0);

constexpr const char* kProblemTexts[] = {
    "Illegal number",
    "Two decimal points",
    "Number is too large",
    "Number is not right justified",
    "Embedded blank",
    "Illegal character",
    "Too many characters in number.",
};

FreeReadState& R = g_FreeReadState;

char at(INT4 position) {
    if (position < 1 || position > static_cast<INT4>(sizeof R.lineBuffer))
        return ' ';
    return R.lineBuffer[position - 1];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool blankFrom(INT4 from, INT4 last) {
    for (INT4 i = from; i <= last; ++i)
        if (at(i) != ' ')
            return false;
    return true;
}

void forcedLine(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

std::string displayName(INT4 column) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* variable = sheet != nullptr ? sheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    if (variable != nullptr) {
        const std::string name = variable->mGetName(false).str();
        if (!name.empty())
            return name;
    }
    std::string number(1, 'C');
    number += std::to_string(column);
    return number;
}

// The value of the field, or the problem code that it has; `warning` is set for a number that
// is not right-justified but otherwise good.
INT4 parseField(INT4 first, INT4 last, INT4 decimals, double& value, bool& warning) {
    const char decimal = mGetInputDecimal();
    warning = false;
    INT4 p = first;
    while (p <= last && at(p) == ' ')
        ++p;
    if (p > last) {
        value = kMissingValue;
        return 0;
    }
    if (last - first + 1 > kMaxFieldWidth)
        return FIELD_TOO_WIDE;
    bool negative = false;
    if (at(p) == '-' || at(p) == '+') {
        negative = at(p) == '-';
        ++p;
    }
    if (at(p) == '*' && p <= last) {
        if (!blankFrom(p + 1, last))
            return FIELD_ILLEGAL_NUMBER;
        value = kMissingValue;
        return 0;
    }
    std::string digits;
    bool point = false;
    INT4 shift = 0;
    while (p <= last) {
        const char c = at(p);
        if (isDigit(c)) {
            digits += c;
            if (point)
                --shift;
        } else if (c == decimal) {
            if (point)
                return FIELD_TWO_POINTS;
            point = true;
        } else {
            break;
        }
        ++p;
    }
    if (digits.empty())
        return FIELD_ILLEGAL_NUMBER;
    const INT4 digitsEnd = p - 1;
    bool exponentGiven = false;
    INT4 exponent = 0;
    if (p <= last && at(p) != ' ') {
        const char c = at(p);
        INT4 q = 0;
        if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
            q = p + 1;
            if (q <= last && at(q) == ' ')
                ++q;
        } else if (c == '-' || c == '+') {
            q = p;
        } else {
            return FIELD_ILLEGAL_CHARACTER;
        }
        bool expNegative = false;
        if (q <= last && (at(q) == '-' || at(q) == '+')) {
            expNegative = at(q) == '-';
            ++q;
        }
        if (q > last || !isDigit(at(q)))
            return FIELD_ILLEGAL_CHARACTER;
        INT4 count = 0;
        while (q <= last && isDigit(at(q))) {
            if (++count > kMaxExponentDigits)
                return FIELD_ILLEGAL_NUMBER;
            exponent = exponent * 10 + (at(q) - '0');
            ++q;
        }
        exponent = expNegative ? -exponent : exponent;
        exponentGiven = true;
        if (!g_FieldReports.reportingOff)
            ++g_iExponentCount;
        p = q;
    }
    // What follows the number must be blank, and a number should end at the field's end.
    if (p <= last) {
        if (at(p) != ' ')
            return FIELD_ILLEGAL_CHARACTER;
        if (!blankFrom(p, last))
            return FIELD_EMBEDDED_BLANK;
    }
    const double mantissa = std::strtod(digits.c_str(), nullptr);
    double v = mantissa;
    if ((point || exponentGiven) && mantissa != 0.0) {
        const INT4 e = exponent + shift;
        if (e > kExponentBound || e + std::log10(mantissa) > kExponentBound)
            return FIELD_TOO_LARGE;
        v = std::strtod((digits + "e" + std::to_string(e)).c_str(), nullptr);
    }
    if (!point && decimals > 0) {
        if (digitsEnd != last)
            return FIELD_NOT_RIGHT_JUSTIFIED;
        v = std::strtod((digits + "e-" + std::to_string(decimals)).c_str(), nullptr);
    }
    warning = p <= last;
    value = negative ? -v : v;
    return 0;
}

} // namespace

void mResetFieldReports() {
    g_FieldReports = FieldReportState{};
}

void mReadFieldNumber(bool warnOnly, const INT4& first, const INT4& last, const INT4& decimals,
                      const INT4& row, const INT4& variable, INT4& errorCount) {
    double value = kMissingValue;
    bool warning = false;
    const INT4 problem = first >= 1 && last >= first ? parseField(first, last, decimals, value, warning)
                                                     : FIELD_ILLEGAL_NUMBER;
    if (problem != 0) {
        R.tokenValue = kMissingValue;
        R.tokenKind = -1;
        if (!g_FieldReports.reportingOff) {
            mReportFieldProblem(warnOnly, problem, ERROR_MSG, first, last, row, variable);
            if (!warnOnly)
                ++errorCount;
        }
        return;
    }
    R.tokenValue = value;
    R.tokenKind = 1;
    if (warning && !g_FieldReports.reportingOff)
        mReportFieldProblem(true, FIELD_NOT_RIGHT_JUSTIFIED, NOTE_MSG, first, last, row, variable);
}

void mReadFieldNumberAt(bool warnOnly, const INT4& first, const INT4& last, const INT4& decimals,
                        const INT4& row, const INT4& variable, INT4& errorCount) {
    mReadFieldNumber(warnOnly, first, last, decimals, row, variable, errorCount);
}

void mReportFieldProblem(bool warnOnly, const INT4& code, const INT4& severity, const INT4& first,
                         const INT4& last, const INT4& row, const INT4& variable) {
    FieldReportState& counts = g_FieldReports;
    if (code <= 0) {
        if (counts.warnings + counts.errors > kFullReports)
            forcedLine("Summary:  " + std::to_string(counts.errors) + " errors, " +
                       std::to_string(counts.warnings) + " warnings");
        return;
    }
    if (code > FIELD_TOO_WIDE) {
        mPutInternalError("FREEREAD", "395200");
        return;
    }
    const bool warning = severity < ERROR_GRADE_MSG || warnOnly;
    (warning ? counts.warnings : counts.errors) += 1;
    const INT4 total = counts.warnings + counts.errors;
    if (total > kFullReports) {
        if (total == kFullReports + 1) {
            forcedLine("* More than 10 messages -- only summary (");
            forcedLine("  information given for remaining errors.");
        }
        return;
    }
    const std::string prefix = warning ? "* WARNING * " : "* ERROR * ";
    const std::string indent(prefix.size(), ' ');
    forcedLine("");
    std::string head = prefix;
    if (row > 0) {
        head += "When reading ";
        if ((warning && counts.warnings == 1) || (!warning && counts.errors == 1))
            head += "row " + std::to_string(row) + " of " + displayName(variable);
    }
    forcedLine(head);
    forcedLine(indent + "* " + kProblemTexts[code - 1]);
    const INT4 width =
        std::max<INT4>(0, std::min<INT4>(last, sizeof R.lineBuffer) - std::max<INT4>(first, 1) + 1);
    forcedLine(indent + "* Number is:  " +
               std::string(R.lineBuffer + std::max<INT4>(first, 1) - 1, static_cast<std::size_t>(width)));
    forcedLine(std::string(indent.size() + 14, ' ') + std::string(static_cast<std::size_t>(width), '-'));
    forcedLine("");
    forcedLine("");
}

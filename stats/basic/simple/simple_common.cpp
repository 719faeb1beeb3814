#include "stats/basic/simple/simple_common.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>

namespace simple {

void queueMessage(INT4 id, INT4 severity) {
    mQueueMessage(id, severity);
}

void definitionError(const char* expression) {
    mAssert(expression, "SimpStatC", __LINE__);
}

double confidenceFraction(double value) {
    return value >= 1.0 ? value / 100.0 : value;
}

std::string commandName(const CDLKSXCommand& command) {
    return command.mGetName().str();
}

double subcommandValue(const CDLKSXCommand& subcommand) {
    return subcommand.mGetInputArgValue(0);
}

INT4 subcommandInt(const CDLKSXCommand& subcommand) {
    return subcommand.mGetInputArgInt(0);
}

bool readTestSubcommand(const CDLKSXCommand& sub, const std::string& name, double& confidence,
                        INT4& alternative, double& test) {
    if (name == "CONFIDENCE")
        confidence = confidenceFraction(subcommandValue(sub));
    else if (name == "ALTERNATIVE")
        alternative = subcommandInt(sub);
    else if (name == "TEST")
        test = subcommandValue(sub);
    else
        return false;
    return true;
}

std::vector<const CDLKSXCommand*> subcommands(const CDLKSXCommand& command) {
    std::vector<const CDLKSXCommand*> out;
    for (const auto& sub : command.mGetSubcommands()) {
        if (const auto* standard = dynamic_cast<const CDLKSXCommand*>(sub.get()))
            out.push_back(standard);
        else
            definitionError("false");
    }
    return out;
}

bool rowInSet(INT4 row) {
    return mIsRowInMask(row) != 0;
}

INT4 rowCount(const CmVariable& column) {
    return column.cmVarData.mGetRowCt();
}

bool isMissingCell(const CmVariable& column, INT4 row) {
    return column.cmVarData.mIsMissing(row, 1);
}

bool isTextColumn(const CmVariable& column) {
    return column.cmVarData.mGeteDataType() == TEXT_DATA;
}

std::vector<double> columnValues(const CmVariable& column) {
    std::vector<double> values;
    const INT4 rows = rowCount(column);
    values.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (INT4 r = 1; r <= rows; ++r)
        if (rowInSet(r) && !isMissingCell(column, r))
            values.push_back(column.cmVarData.mGetNumeric(r, 1));
    return values;
}

std::vector<INT4> presentRows(const CmVariable& column) {
    std::vector<INT4> rows;
    for (INT4 r = 1; r <= rowCount(column); ++r)
        if (rowInSet(r) && !isMissingCell(column, r))
            rows.push_back(r);
    return rows;
}

std::string columnName(const CmVariable& column) {
    return mTitleName(column);
}

void putComparison(INT4 alternative) {
    if (alternative < 0)
        mPutCString("< ");
    else if (alternative > 0)
        mPutCString("> ");
    else
        mPutResourceString(STR_NOT_EQUAL);
}

namespace {
// The confidence in percent with 1 decimal, or with as many more (up to 4) as it needs, so that
// 99.99 is not shown as 100.0.
void putPercent(double percent) {
    INT4 decimals = 1;
    while (decimals < 4 && std::fabs(percent * std::pow(10.0, decimals) -
                                     std::round(percent * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    mFPutData(percent, std::max(5, decimals + 4), decimals);
}
} // namespace

void putIntervalHeader(double percent, INT4 alternative, bool proportion) {
    if (alternative == 0) {
        mPutSpace(8);
        putPercent(percent);
        mPutResourceString(STR_PERCENT_CI);
        mPutSpace(proportion ? 5 : 4);
    } else {
        mPutSpace(1);
        putPercent(percent);
        mPutResourceString(alternative < 0 ? STR_PERCENT_UPPER_BOUND : STR_PERCENT_LOWER_BOUND);
    }
}

void putInterval(double lower, double upper, INT4 decimals, INT4 alternative, bool proportion) {
    if (alternative == 0) {
        // the bounds of a mean: one that the decimals would show as 0 gets digits of its own
        const auto put = proportion ? mFPutData : mNPutData;
        mPutCString("  (");
        put(lower, 8, decimals);
        mPutListSeparator();
        if (proportion)
            mPutSpace(1);
        put(upper, 8, decimals);
        mPutCString(")");
    } else {
        mPutSpace(11);
        (proportion ? mFPutData : mNPutData)(alternative < 0 ? upper : lower, 8, decimals);
    }
}

void putBoundWord(INT4 alternative) {
    mPutResourceString(alternative < 0   ? STR_WORD_UPPER_BOUND
                       : alternative > 0 ? STR_WORD_LOWER_BOUND
                                         : STR_WORD_CI);
}

namespace {
void putBound(double value, INT4 decimals) {
    if (decimals < 0)
        putFree(value);
    else
        putEstimateFree(value, decimals);
}
} // namespace

void putIntervalText(double lower, double upper, INT4 decimals, INT4 alternative) {
    if (alternative == 0) {
        mPutCString("(");
        putBound(lower, decimals);
        mPutListSeparator();
        mPutSpace(1);
        putBound(upper, decimals);
        mPutCString(")");
    } else {
        putBound(alternative > 0 ? lower : upper, decimals);
    }
}

INT4 decimalsFor(double value, INT4 digits) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumber(value, digits, &integerDigits, &decimals);
    return decimals;
}

INT4 meanTableDecimals(double value, double standardError) {
    return std::min({decimalsFor(value, 6), decimalsFor(standardError, 3), 6});
}

void putFree(double value) {
    mPutDataUsingGranularity(value, 0, 6);
}

void putGiven(double value) {
    // 6 significant digits, or as many as the value has (up to 15): a hypothesised mean typed as
    // 1000000.5 is not shown as 1000001
    INT4 digits = 6;
    if (value != 0.0 && value < kMissingValue && std::isfinite(value)) {
        for (; digits < 15; ++digits) {
            INT4 integerDigits = 1, decimals = 0;
            mFormatNumber(value, digits, &integerDigits, &decimals);
            const double scale = std::pow(10.0, decimals);
            if (std::fabs(std::round(value * scale) / scale - value) <= 1E-12 * std::fabs(value))
                break;
        }
    }
    mPutDataUsingGranularity(value, 0, digits);
}

void putFixedFree(double value, INT4 decimals) {
    if (!(value < kMissingValue))
        mPutCString("*");
    else
        mFPutData(value, 0, decimals);
}

void putEstimateFree(double value, INT4 decimals) {
    const bool showsZero = value != 0.0 && value < kMissingValue && std::isfinite(value) &&
                           std::fabs(value) < 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    putFixedFree(value, showsZero ? decimalsFor(value, 3) : decimals);
}

void putLeft(const std::string& text, INT4 width) {
    std::string field = text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
    field.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    mPutCString(field);
}

void putRight(const std::string& text, INT4 width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    const std::string cut = text.substr(0, w);
    mPutCString(std::string(w - cut.size(), ' ') + cut);
}

void setTitle(INT4 templateId, const std::vector<CmVariable*>& columns, INT4 budget) {
    const std::vector<const CmVariable*> list(columns.begin(), columns.end());
    if (budget == 82) {
        mSetTitleListObject(templateId, list);
        return;
    }
    CmString pattern;
    pattern.mLoadString(static_cast<int>(templateId));
    std::string text = pattern.str();
    std::string names;
    mFitNameList(list, budget - static_cast<INT4>(text.size()), names);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, names);
    mSetOutputTitle(text.c_str());
}

} // namespace simple

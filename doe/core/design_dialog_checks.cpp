#include "doe/core/design_dialog_checks.h"

#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"
#include "messages/message_ids.h"
#include "numeric/numeric_helpers.h"
#include "services/ksx_message.h"
#include "worksheet/var_name_syntax.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string printed(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", x);
    return text;
}

void refuse(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, args);
}

// A typed bound read as a number: false when it is empty or not a number (the message queued).
bool readBound(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0') {
        refuse(MSG_DOE_COMPONENT_LEVELS_NUMERIC, {});
        return false;
    }
    return true;
}

// A typed bound of more than 16 characters is too long a number (the message queued).
bool boundTooLong(const std::string& text) {
    if (text.size() <= 16)
        return false;
    refuse(MSG_DOE_NUMBER_TOO_LONG, {zul::FormatArg(text.substr(0, 16))});
    return true;
}

} // namespace

bool mCheckColumnNames(const std::vector<std::string>& names, const std::vector<std::string>& labels,
                       const std::string& labelText, INT4& index) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && mCheckVarNameSyntaxNoSignal(names[i].c_str()) == 0) {
            index = static_cast<INT4>(i);
            return false;
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (!names[i].empty() && lower(names[i]) == lower(names[j])) {
                const std::string other = j < labels.size() ? labels[j] : std::string();
                refuse(MSG_DOE_NAME_ALREADY_USED,
                       {zul::FormatArg(names[i]), zul::FormatArg(labelText), zul::FormatArg(other)});
                index = static_cast<INT4>(i);
                return false;
            }
    return true;
}

bool mCheckComponentBounds(const std::vector<std::string>& lowTexts,
                           const std::vector<std::string>& highTexts, double total, std::vector<double>& low,
                           std::vector<double>& high, INT4& row, INT4& column) {
    low.clear();
    high.clear();
    const std::size_t rows = std::min(lowTexts.size(), highTexts.size());
    for (std::size_t r = 0; r < rows; ++r) {
        row = static_cast<INT4>(r);
        double lo = 0, hi = 0;
        // A text that is not a number is refused before one that is too long, the low before the
        // high.
        column = 2;
        if (!readBound(lowTexts[r], lo))
            return false;
        column = 3;
        if (!readBound(highTexts[r], hi))
            return false;
        column = 2;
        if (boundTooLong(lowTexts[r]))
            return false;
        column = 3;
        if (boundTooLong(highTexts[r]))
            return false;
        column = 2;
        if (lo < 0) {
            refuse(MSG_DOE_COMPONENT_LEVEL_INVALID, {zul::FormatArg(lowTexts[r])});
            return false;
        }
        if (!(lo < total)) {
            refuse(MSG_DOE_LOWER_BOUND_NOT_BELOW_TOTAL, {});
            return false;
        }
        column = 3;
        if (!(hi > 0)) {
            refuse(MSG_DOE_COMPONENT_LEVEL_INVALID, {zul::FormatArg(highTexts[r])});
            return false;
        }
        if (hi > total && !mAreNearlyEqual(hi, total, 0.0)) {
            refuse(MSG_DOE_UPPER_BOUND_ABOVE_TOTAL, {});
            return false;
        }
        if (!(lo < hi)) {
            refuse(MSG_DOE_LOW_NOT_BELOW_HIGH, {});
            return false;
        }
        low.push_back(lo);
        high.push_back(hi);
    }
    double lows = 0, highs = 0;
    for (std::size_t i = 0; i < low.size(); ++i) {
        lows += low[i];
        highs += high[i];
    }
    row = 0;
    if (lows > total || mAreNearlyEqual(lows, total, 0.0)) {
        column = 2;
        refuse(MSG_DOE_TOTAL_NOT_ABOVE_LOWS, {zul::FormatArg(printed(total)), zul::FormatArg(printed(lows))});
        return false;
    }
    if (!(highs > total)) {
        column = 3;
        refuse(MSG_DOE_HIGH_TOTAL_TOO_SMALL,
               {zul::FormatArg(printed(highs)), zul::FormatArg(printed(total))});
        return false;
    }
    return true;
}

bool mHasTextFactor(const CmDesignBlock& d) {
    return std::any_of(d.factors.begin(), d.factors.end(), [](const CmDesignFactor& f) { return f.text; });
}

bool mHasTextProcessVariable(const CmDesignBlock& d) {
    return std::any_of(d.processVariables.begin(), d.processVariables.end(),
                       [](const CmDesignFactor& f) { return f.text; });
}

INT4 mGetNumericFactorPosition(const CmDesignBlock& d, INT4 n) {
    INT4 seen = 0;
    for (std::size_t i = 0; i < d.factors.size(); ++i)
        if (!d.factors[i].text && ++seen == n)
            return static_cast<INT4>(i + 1);
    return -1;
}

double mGetDistinctTotals(const CmDesignBlock& d, std::vector<double>& totals) {
    totals = d.mixtureTotals;
    std::sort(totals.begin(), totals.end());
    totals.erase(std::unique(totals.begin(), totals.end()), totals.end());
    double sum = 0;
    for (double t : totals)
        sum += t;
    return totals.empty() ? 0.0 : sum / static_cast<double>(totals.size());
}

void mGetFactorNamesAndColumns(const CmDesignBlock& d, INT4 count, std::vector<std::string>& names,
                               std::vector<INT4>& columns) {
    names.clear();
    columns.clear();
    const INT4 first = mDesignFirstFactorColumn(d);
    for (INT4 i = 0; i < count; ++i) {
        names.push_back(mGetFactorLetter(i, mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE));
        columns.push_back(first + i);
    }
}

void mGetProcessVarNamesAndColumns(const CmDesignBlock& d, std::vector<std::string>& names,
                                   std::vector<INT4>& columns) {
    names.clear();
    columns.clear();
    const INT4 first = mDesignFirstFactorColumn(d) + static_cast<INT4>(d.factors.size());
    for (std::size_t j = 0; j < d.processVariables.size(); ++j) {
        names.push_back(mFormatXName(static_cast<INT4>(j) + 1));
        // A custom design's process variables are the columns the user named.
        columns.push_back(j < d.customProcessVarColumns.size() ? d.customProcessVarColumns[j]
                                                               : first + static_cast<INT4>(j));
    }
}

#include "doe/optimizer/mropt_dialog_checks.h"

#include "base/is_number.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <strings.h>

namespace {

// A cell's text as the table gives it back: at most `limit` characters.
bool number(const std::string& text, double& value, std::size_t limit = 15) {
    const std::string cut = text.substr(0, limit);
    return mIsNumber(cut.c_str(), &value, "", false, false);
}

OptDialogRefusal refuse(INT4 row, INT4 column, INT4 message) {
    return {row, column, message};
}

} // namespace

INT4 mOptGoalCode(const std::string& name) {
    static const char* const kNames[] = {"Minimize", "Target", "Maximize"};
    for (INT4 code = 1; code <= 3; ++code)
        if (strcasecmp(name.c_str(), kNames[code - 1]) == 0)
            return code;
    return 2;
}

OptDialogRefusal mCheckOptSetupRows(const std::vector<OptSetupRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptSetupRow& row = rows[i];
        const INT4 r = static_cast<INT4>(i);
        double weight = 0, importance = 0, lower = 0, target = 0, upper = 0;
        if (!number(row.weight, weight) || weight < 0.1 || weight > 10)
            return refuse(r, 5, MSG_OPTDLG_WEIGHT);
        if (!number(row.importance, importance) || importance < 0.1 || importance > 10)
            return refuse(r, 6, MSG_OPTDLG_IMPORTANCE);
        switch (mOptGoalCode(row.goal)) {
        case 1:
            if (!number(row.target, target))
                return refuse(r, 3, MSG_OPTDLG_MINIMIZE_VALUES);
            if (!number(row.upper, upper))
                return refuse(r, 4, MSG_OPTDLG_MINIMIZE_VALUES);
            if (!(target < upper))
                return refuse(r, 4, MSG_OPTDLG_MINIMIZE_ORDER);
            break;
        case 3:
            if (!number(row.target, target))
                return refuse(r, 3, MSG_OPTDLG_MAXIMIZE_VALUES);
            if (!number(row.lower, lower))
                return refuse(r, 2, MSG_OPTDLG_MAXIMIZE_VALUES);
            if (!(target > lower))
                return refuse(r, 2, MSG_OPTDLG_MAXIMIZE_ORDER);
            break;
        default:
            if (!number(row.lower, lower))
                return refuse(r, 2, MSG_OPTDLG_TARGET_VALUES);
            if (!number(row.target, target))
                return refuse(r, 3, MSG_OPTDLG_TARGET_VALUES);
            if (!number(row.upper, upper))
                return refuse(r, 4, MSG_OPTDLG_TARGET_VALUES);
            if (!(lower < target && target < upper))
                return refuse(r, 3, MSG_OPTDLG_TARGET_ORDER);
            break;
        }
    }
    return {};
}

OptDialogRefusal mCheckOptStartRows(const std::vector<OptStartRow>& rows) {
    bool empty = false, filled = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptStartRow& row = rows[i];
        const INT4 r = static_cast<INT4>(i);
        const std::string text = row.text.substr(0, 80);
        if (text.find_first_not_of(" \t") == std::string::npos) {
            empty = true;
        } else if (row.textFactor) {
            filled = true;
        } else {
            double value = 0;
            if (!number(text, value, 80))
                return refuse(r, 1, MSG_OPTDLG_START_NUMERIC);
            if (value < row.low - 1e-12 || value > row.high + 1e-12)
                return refuse(r, 1, MSG_OPTDLG_START_OUTSIDE);
            filled = true;
        }
        if (empty && filled)
            return refuse(r, 1, MSG_OPTDLG_START_INCOMPLETE);
    }
    return {};
}

OptDialogRefusal mCheckOptMixtureStart(const std::vector<OptStartRow>& components,
                                       const std::vector<OptStartRow>& second, bool amountTotal) {
    OptDialogRefusal first = mCheckOptStartRows(components);
    if (first.refused() || second.empty())
        return first;
    const auto blank = [](const std::string& text) {
        return text.substr(0, 80).find_first_not_of(" \t") == std::string::npos;
    };
    OptDialogRefusal other;
    if (amountTotal) {
        const OptStartRow& row = second.front();
        double value = 0;
        if (!blank(row.text)) {
            if (!number(row.text.substr(0, 80), value, 80))
                other = refuse(0, 1, MSG_OPTDLG_START_NUMERIC);
            else if (value < row.low || value > row.high)
                other = refuse(0, 1, MSG_OPTDLG_START_OUTSIDE);
        }
    } else {
        other = mCheckOptStartRows(second);
    }
    if (other.refused()) {
        other.second = true;
        return other;
    }
    const auto allBlank = [&blank](const std::vector<OptStartRow>& rows) {
        return std::all_of(rows.begin(), rows.end(),
                           [&blank](const OptStartRow& r) { return blank(r.text); });
    };
    const bool noComponents = allBlank(components), noSecond = allBlank(second);
    if (noComponents != noSecond) {
        OptDialogRefusal incomplete = refuse(0, 1, MSG_OPTDLG_START_INCOMPLETE);
        incomplete.second = noSecond;
        return incomplete;
    }
    return {};
}

#include "data/manip/convert_command.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "data/manip/column_values.h"
#include "data/manip/manip_report.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace {

// The text without its trailing blanks (texts compare as if blank-padded to the longer one).
std::string_view trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string_view() : std::string_view(text).substr(0, end + 1);
}

// Whether the table's value f stands for the data value (both present): within a relative
// 1e-12 of f, or within eps.
bool numbersMatch(double f, double value, double eps) {
    const double tol = 1e-12 * std::fabs(f) + eps;
    return f - tol <= value && value <= f + tol;
}

// The table's from column, sorted, so that each data value finds its first matching row by a
// binary search: n log n in all, whatever the table's length.
class NumericTable {
public:
    NumericTable(const std::vector<double>& from, double eps) : eps_(eps) {
        for (std::size_t r = 0; r < from.size(); ++r) {
            if (from[r] == kMissingValue) {
                if (missingRow_ < 0)
                    missingRow_ = static_cast<INT4>(r);
            } else {
                keys_.push_back({from[r], static_cast<INT4>(r)});
            }
        }
        std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
            return a.value < b.value || (a.value == b.value && a.row < b.row);
        });
        // Of equal values only the first row can be the first match.
        keys_.erase(std::unique(keys_.begin(), keys_.end(),
                                [](const Key& a, const Key& b) { return a.value == b.value; }),
                    keys_.end());
    }
    // The first row of the table that matches the value; -1 when none does. A missing value
    // matches only a missing value.
    INT4 match(double value) const {
        if (value == kMissingValue)
            return missingRow_;
        // Every matching f lies within (1e-12 |value| + eps) / (1 - 1e-12) of the value; twice that
        // also takes what the rounding of the test may admit.
        const double reach = 2.0 * (1e-12 * std::fabs(value) + eps_);
        auto it = std::lower_bound(keys_.begin(), keys_.end(), value - reach,
                                   [](const Key& k, double v) { return k.value < v; });
        INT4 best = -1;
        for (; it != keys_.end() && it->value <= value + reach; ++it)
            if ((best < 0 || it->row < best) && numbersMatch(it->value, value, eps_))
                best = it->row;
        return best;
    }

private:
    struct Key {
        double value;
        INT4 row;
    };
    std::vector<Key> keys_;
    INT4 missingRow_ = -1;
    double eps_;
};

// The first row of each trimmed text of the table's from column.
class TextTable {
public:
    explicit TextTable(const std::vector<std::string>& from) {
        for (std::size_t r = 0; r < from.size(); ++r)
            first_.emplace(trimmed(from[r]), static_cast<INT4>(r));
    }
    INT4 match(const std::string& value) const {
        const auto it = first_.find(trimmed(value));
        return it == first_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string_view, INT4> first_;
};

} // namespace

void mConvertCommand(INT4& result) {
    result = 0;
    if (g_StatementState.iArgCount != 4) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    for (INT4 n = 1; n <= 4; ++n)
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
    const INT4 fromColumn = mGetArgId(1), toColumn = mGetArgId(2), dataColumn = mGetArgId(3);
    const INT4 output = mGetArgId(4);
    const SavedColumnAttributes saved({toColumn});
    const ColumnValues from = mReadColumnValues(fromColumn);
    const ColumnValues to = mReadColumnValues(toColumn);
    const ColumnValues data = mReadColumnValues(dataColumn);
    if (from.isText() != data.isText() && from.rows() > 0 && data.rows() > 0) {
        mManipErrorLine(mStringText(MSG_MISMATCHED_DATA_AND_CONVERSION_TABLE));
        return;
    }
    if (from.rows() != to.rows()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    double eps = 0.0;
    if (!from.isText())
        for (const double f : from.numbers)
            if (f != kMissingValue)
                eps = std::max(eps, std::fabs(f));
    eps *= 1e-14;

    ColumnValues out;
    out.width = to.width;
    INT4 unconverted = 0;
    const NumericTable numericTable(from.numbers, eps);
    const TextTable textTable(from.texts); // holds views of from's texts
    for (INT4 r = 0; r < data.rows(); ++r) {
        const auto row = static_cast<std::size_t>(r);
        INT4 match = -1;
        bool missing = false;
        if (data.isText()) {
            match = textTable.match(data.texts[row]);
            missing = trimmed(data.texts[row]).empty();
        } else {
            match = numericTable.match(data.numbers[row]);
            missing = data.numbers[row] == kMissingValue;
        }
        if (match < 0 && !missing)
            ++unconverted;
        const auto m = static_cast<std::size_t>(match);
        if (to.isText())
            out.texts.push_back(match < 0 ? std::string(static_cast<std::size_t>(to.width), ' ')
                                          : to.texts[m]);
        else
            out.numbers.push_back(match < 0 ? kMissingValue : to.numbers[m]);
    }
    if (!mWriteColumnValues(output, out))
        return;
    saved.giveTo({output});
    if (unconverted > 0) {
        mLineEnd();
        mLinePutText("* NOTE * ");
        const std::string count = std::to_string(unconverted);
        mLinePutText(count);
        mLinePutText(" other values converted to ");
        mLinePutText(to.isText() ? "blank" : "missing");
        mLineEnd();
        mLineEnd();
    }
}

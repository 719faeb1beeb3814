#include "data/manip/convert_command.h"

#include "base/missing_value.h"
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

namespace {

// The text without its trailing blanks (texts compare as if blank-padded to the longer one).
std::string_view trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string_view() : std::string_view(text).substr(0, end + 1);
}

// The first row of the table's from column that matches the value; -1 when none does.
INT4 numericMatch(const std::vector<double>& from, double value, double eps) {
    for (std::size_t r = 0; r < from.size(); ++r) {
        const double f = from[r];
        if (f == kMissingValue || value == kMissingValue) {
            if (f == value)
                return static_cast<INT4>(r);
            continue;
        }
        const double tol = 1e-12 * std::fabs(f) + eps;
        if (f - tol <= value && value <= f + tol)
            return static_cast<INT4>(r);
    }
    return -1;
}

INT4 textMatch(const std::vector<std::string>& from, const std::string& value) {
    const std::string_view wanted = trimmed(value);
    for (std::size_t r = 0; r < from.size(); ++r)
        if (trimmed(from[r]) == wanted)
            return static_cast<INT4>(r);
    return -1;
}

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
        mManipErrorLine("Mismatched data and conversion table");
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
    for (INT4 r = 0; r < data.rows(); ++r) {
        const auto row = static_cast<std::size_t>(r);
        INT4 match = -1;
        bool missing = false;
        if (data.isText()) {
            match = textMatch(from.texts, data.texts[row]);
            missing = trimmed(data.texts[row]).empty();
        } else {
            match = numericMatch(from.numbers, data.numbers[row], eps);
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

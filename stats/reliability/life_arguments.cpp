#include "stats/reliability/life_arguments.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "messages/message_ids.h"
#include "numeric/dist_eval.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"
#include "worksheet/text_cells.h"

#include <algorithm>

namespace {

bool isNumberKind(INT4 n) {
    const INT4 kind = mGetArgKind(n);
    return kind == ARG_NUMBER || kind == ARG_CONSTANT;
}

} // namespace

bool mReadConfidenceLevel(double& level, double& z) {
    const double a = mGetArgReal(1);
    if (mGetErrorCount() > 0)
        return false;
    if (a >= 100.0 || a <= 0.0) {
        mPutErrorLine(mStringText(MSG_SPECIFY_CONSTANTS_IN_THE_INTERVAL_0_100));
        return false;
    }
    const double p = a >= 1.0 ? a / 100.0 : a;
    level = 100.0 * p;
    mNormalQuantile(p + (1.0 - p) / 2.0, z);
    return true;
}

bool mReadColumnOrConstants(std::vector<double>& values) {
    values.clear();
    const INT4 count = mGetArgCount();
    if (count >= 1 && mGetArgKind(1) == ARG_COLUMN) {
        if (count != 1) {
            mPutErrorLine(mStringText(MSG_ENTER_ONE_COLUMN_OR_CONSTANTS));
            return false;
        }
        const INT4 column = mGetArgId(1);
        for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, column); ++r)
            values.push_back(mGetNumericCell(column, r));
        return true;
    }
    for (INT4 n = 1; n <= count; ++n) {
        if (!isNumberKind(n)) {
            mPutErrorLine(mStringText(MSG_ENTER_ONE_COLUMN_OR_CONSTANTS));
            return false;
        }
        values.push_back(mGetArgReal(n));
    }
    return mGetErrorCount() == 0;
}

bool mReadPercents(std::vector<double>& fractions) {
    std::vector<double> values;
    if (!mReadColumnOrConstants(values))
        return false;
    fractions.clear();
    for (double v : values) {
        if (!(v > 0.0 && v < 100.0)) {
            mPutErrorLine(mStringText(MSG_SPECIFY_CONSTANTS_IN_THE_INTERVAL_0_100));
            return false;
        }
        fractions.push_back(v / 100.0);
    }
    return true;
}

std::vector<double> mReadConstantList() {
    std::vector<double> values;
    for (INT4 n = 1; n <= mGetArgCount(); ++n)
        values.push_back(mGetArgReal(n));
    return values;
}

LifeTextOrNumber mReadTextOrNumber() {
    LifeTextOrNumber r;
    r.given = true;
    if (mIsTextArgument(1) == 1) {
        r.text = true;
        const INT4 ref = mGetTextArgumentRef(1);
        const INT4 length = mGetTextRefLengthCapped(ref);
        std::string buffer(static_cast<std::size_t>(std::max<INT4>(length, 1)), ' ');
        INT4 used = 0;
        mGetTextRefField(ref, length, buffer.data(), used);
        r.value = buffer.substr(0, static_cast<std::size_t>(length));
    } else {
        r.number = mGetArgReal(1);
    }
    return r;
}

bool mReadColumnIds(std::vector<INT4>& columns) {
    columns.clear();
    for (INT4 n = 1; n <= mGetArgCount(); ++n) {
        const INT4 id = mGetArgId(n);
        if (std::find(columns.begin(), columns.end(), id) != columns.end()) {
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return false;
        }
        columns.push_back(id);
    }
    return true;
}

bool mColumnListInfo(const std::vector<INT4>& columns, bool sameLength, std::vector<INT4>& rows,
                     std::vector<INT4>& widths) {
    rows.clear();
    widths.clear();
    for (INT4 c : columns) {
        rows.push_back(mGetRCRowCt(COLUMN_VARIABLE, c));
        widths.push_back(mIsRCVarAlpha(COLUMN_VARIABLE, c) != 0 ? mGetRCCharCt(COLUMN_VARIABLE, c) : 0);
        if (sameLength && rows.back() != rows.front()) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    return true;
}

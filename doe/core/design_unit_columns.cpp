#include "doe/core/design_unit_columns.h"

#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_matrix.h"
#include "doe/core/unit_conversions.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"

#include <string>
#include <vector>

namespace {

FactorColumn readFactorColumn(INT4 column, bool text) {
    FactorColumn out;
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r) {
        if (text) {
            char cell[256] = {};
            mGetAlphaCell(column, r, 0, cell, static_cast<INT4>(sizeof cell));
            out.words.emplace_back(cell);
        } else {
            out.numbers.push_back(mGetNumericCell(column, r));
        }
    }
    return out;
}

bool isFactorialOrSurface(INT4 type) {
    return type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL || type == DESIGN_PLACKETT_BURMAN ||
           type == DESIGN_BOX_BEHNKEN || type == DESIGN_CENTRAL_COMPOSITE || type == DESIGN_GENERAL_FULL;
}

} // namespace

bool mConvertDesignUnits(CmDesignBlock& d, INT4 target, bool quiet) {
    if (target == d.displayUnits)
        return true;
    if (!isFactorialOrSurface(d.type) || (target != UNITS_UNCODED && target != UNITS_CODED))
        return false;
    const bool toCoded = target == UNITS_CODED;
    const bool generalFull = d.type == DESIGN_GENERAL_FULL;
    bool ok = true;
    for (std::size_t i = 0; i < d.factors.size() && ok; ++i) {
        CmDesignFactor& f = d.factors[i];
        const INT4 column = mFactorColumn(d, static_cast<INT4>(i));
        if (d.inscribed && !f.text && !generalFull && d.alpha != 0) {
            const double a = d.alpha, low = f.low, high = f.high;
            f.low = ((a + 1) * low + (a - 1) * high) / (2 * a);
            f.high = ((a - 1) * low + (a + 1) * high) / (2 * a);
        }
        const bool columnIsText = mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
        const FactorColumn in = readFactorColumn(column, columnIsText);
        if (f.text && toCoded && !columnIsText)
            continue; // already numbers
        if (f.text && !toCoded && columnIsText)
            continue; // already words
        const FactorColumn out = mConvertFactorColumn(f, generalFull, in, toCoded);
        if (f.text && !toCoded) {
            std::vector<std::string> order;
            if (!generalFull)
                order = {f.lowText, f.highText};
            ok = mStoreDesignTextColumn(column, out.words, order);
        } else {
            ok = mStoreDesignColumn(column, out.numbers);
        }
    }
    if (ok)
        d.inscribed = d.type == DESIGN_CENTRAL_COMPOSITE ? false : d.inscribed;
    if (!ok && !quiet)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_DOE_MODIFY_DESIGN_FAILED, MSG_TO_BOX, ERROR_MSG, {});
    return ok;
}

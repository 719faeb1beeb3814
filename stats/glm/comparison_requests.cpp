#include "stats/glm/comparison_requests.h"

#include "base/engine_text.h"
#include "base/resource_text.h"
#include "columns/levels.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "graph/kit/range_error.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/time_value.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

// PAIR and CONT: the terms whose levels are compared.
bool mReadComparisonTerms(bool control) {
    GlmComparisonRequests& c = g_GlmState.comparisons;
    if (control) {
        c.bVsControl = 1;
        c.bCtrlBonferroni = c.bCtrlSidak = c.bCtrlDunnett = 0;
        c.bCtrlTests = c.bCtrlIntervals = 1;
        c.dCtrlAlpha = 0.05;
        c.i4CtrlAlternative = 0;
        c.i4CtrlLevelsAt = c.i4CtrlFactorCt = c.i4CtrlLevelsGiven = 0;
    } else {
        c.bPairwise = 1;
        c.bPairTukey = c.bPairBonferroni = c.bPairSidak = 0;
        c.bPairTests = c.bPairIntervals = 1;
        c.dPairAlpha = 0.05;
    }
    mGatherSubcommandText();
    if (mGlmReadingFailed())
        return false;
    if (control && (g_ModelText.text.find('|') != std::string::npos ||
                    g_ModelText.text.find('!') != std::string::npos)) {
        mGlmErrorLine(mStringText(MSG_SYNTAX_NOT_ALLOWED_FOR_CONTROL_GROUP));
        return false;
    }
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore))
        return false;
    std::vector<INT4> terms, masks, nests;
    for (const ModelTermRow& r : rows) {
        const INT4 t = mSubcommandModelTerm(r);
        if (t == 0)
            return false;
        terms.push_back(t);
        masks.push_back(r.crossed);
        nests.push_back(r.full);
    }
    if (control) {
        c.i4CtrlTermCt = static_cast<INT4>(terms.size());
        c.i4CtrlTermListAt = mStoreIntegerList(terms);
        c.i4CtrlMaskAt = mStoreIntegerList(masks);
        c.i4CtrlNestMaskAt = mStoreIntegerList(nests);
        // The factors of each term, in factor order, one entry each; the first level of each is
        // its control until LEVE names others.
        std::vector<INT4> columns, perTerm;
        for (INT4 m : nests) {
            INT4 n = 0;
            for (INT4 f = 1; f <= g_ModelTerms.factorCount; ++f)
                if ((static_cast<UINT4>(m) >> (f - 1)) & 1u) {
                    columns.push_back(mModelInteger(g_ModelTerms.factorTable, f));
                    ++n;
                }
            perTerm.push_back(n);
        }
        c.i4CtrlFactorCt = static_cast<INT4>(columns.size());
        c.i4CtrlFactorColumnAt = mStoreIntegerList(columns);
        c.i4CtrlTermFactorCtAt = mStoreIntegerList(perTerm);
        c.i4CtrlLevelsAt = mStoreIntegerList(std::vector<INT4>(columns.size(), 1));
    } else {
        c.i4PairTermCt = static_cast<INT4>(terms.size());
        c.i4PairTermListAt = mStoreIntegerList(terms);
        c.i4PairMaskAt = mStoreIntegerList(masks);
        c.i4PairNestMaskAt = mStoreIntegerList(nests);
    }
    return !mGlmReadingFailed();
}

// Confidence level: 1 or more is a percentage; the family error rate is 1 - level.
void mReadConfidenceLevel(double& alpha) {
    // A text argument is refused with its own message; the rate stays.
    const FreeReadState& r = g_FreeReadState;
    for (INT4 p = 1; p <= r.lastNonBlank; ++p)
        if (r.lineBuffer[p - 1] == '"' || r.lineBuffer[p - 1] == '\'') {
            mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
            mFlushMessagesKeepState();
            g_ModelText.i4Error = 1;
            return;
        }
    std::vector<double> v;
    if (!mReadConstantArguments(v))
        return;
    const double level = v[0] >= 1.0 ? v[0] / 100.0 : v[0];
    if (!(level >= 0.001 && level < 1.0)) {
        mReportRangeError(1, 0.001, 100.0, 0);
        g_ModelText.i4Error = 1;
        return;
    }
    alpha = 1.0 - level;
}

namespace {

// The arguments of an option line: numbers, stored constants and quoted texts. False (with
// "Constant is expected") for anything else.
bool readLevelArguments(std::vector<LevelArgument>& args) {
    const std::string line = mSubcommandArgumentText();
    std::size_t p = 0;
    const char sep = mGetInputListSeparator();
    while (p < line.size()) {
        if (line[p] == ' ' || line[p] == sep) {
            ++p;
            continue;
        }
        LevelArgument a;
        if (line[p] == '"' || line[p] == '\'') {
            const std::size_t close = line.find(line[p], p + 1);
            if (close == std::string::npos) {
                mGlmErrorLine(mStringText(MSG_CONSTANT_IS_EXPECTED));
                return false;
            }
            a.text = true;
            a.value = line.substr(p + 1, close - p - 1);
            p = close + 1;
        } else {
            std::size_t q = p;
            while (q < line.size() && line[q] != ' ' && line[q] != sep)
                ++q;
            std::string token = line.substr(p, q - p);
            p = q;
            if ((token[0] == 'K' || token[0] == 'k') && token.size() > 1 &&
                token.find_first_not_of("0123456789", 1) == std::string::npos) {
                const INT4 n = std::atoi(token.c_str() + 1);
                a.number = n >= 1 && n <= kMaxConstantNumber ? mScanConstantValue(n) : kEmptyMarker;
                if (a.number == kEmptyMarker) {
                    mGlmErrorLine(mStringText(MSG_CONSTANT_IS_EXPECTED));
                    return false;
                }
            } else if (!mParseInputNumber(token, a.number)) {
                mGlmErrorLine(mStringText(MSG_CONSTANT_IS_EXPECTED));
                return false;
            }
        }
        args.push_back(a);
    }
    return true;
}

} // namespace

// The level code (from 1, in the order of the factor's sorted levels) of a value of a factor
// column; 0 when the value is not a level.
INT4 mFindLevelCode(INT4 column, const LevelArgument& a) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows <= 0)
        return 0;
    std::vector<INT4> codes(static_cast<std::size_t>(rows), 1);
    INT4 k = 0, table = 0;
    const INT4 zero = 0, one = 1;
    mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, column), rows, column, zero, nullptr, one, one,
               codes.data(), k, table, g_CellStore);
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 row = 1; row <= rows; ++row) {
        bool equal = false;
        if (a.text) {
            std::string cell(static_cast<std::size_t>(std::max<INT4>(width, 1)), ' ');
            mGetTextCell(row, column, width, cell.data(), g_CellStore);
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
            equal = cell == a.value;
        } else {
            equal = g_CellStore.real(offset + row) == a.number;
        }
        if (equal)
            return codes[static_cast<std::size_t>(row - 1)];
    }
    return 0;
}

// LEVE: one control level per recorded factor of the CONT terms.
void mReadControlLevels() {
    GlmComparisonRequests& c = g_GlmState.comparisons;
    auto resetLevels = [&] {
        for (INT4 i = 0; i < c.i4CtrlFactorCt; ++i)
            g_CellStore.setInteger(c.i4CtrlLevelsAt + i, 1);
    };
    std::vector<LevelArgument> args;
    if (!readLevelArguments(args)) {
        resetLevels();
        return;
    }
    c.i4CtrlLevelsGiven = static_cast<INT4>(args.size());
    if (c.i4CtrlLevelsGiven != c.i4CtrlFactorCt) {
        mGlmErrorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVELS_2));
        resetLevels();
        return;
    }
    for (INT4 i = 0; i < c.i4CtrlFactorCt; ++i) {
        const INT4 column = mModelInteger(c.i4CtrlFactorColumnAt, i + 1);
        LevelArgument a = args[static_cast<std::size_t>(i)];
        const bool textColumn = mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
        const bool dateColumn = !textColumn && mIsVarDateTime(COLUMN_VARIABLE, column) != 0;
        if (dateColumn && a.text) {
            // A date/time level is written as text and found by the value it reads as; a number
            // is not taken for a date.
            double value = 0.0;
            const LONG32 length = static_cast<LONG32>(a.value.size());
            if (mParseTimeValueF(a.value.c_str(), length, value) == 0 || value == mGetConstsXMiss()) {
                mGlmErrorLine(mStringText(MSG_INVALID_DATE_TIME_VALUE));
                resetLevels();
                return;
            }
            a.text = false;
            a.number = value;
        } else if (dateColumn || a.text != textColumn) {
            mGlmErrorLine(mStringText(MSG_WRONG_LEVEL_TYPE_FOR_COLUMN));
            resetLevels();
            return;
        }
        const INT4 code = mFindLevelCode(column, a);
        if (code <= 0) {
            mGlmErrorLine(mStringText(MSG_INVALID_LEVEL));
            resetLevels();
            return;
        }
        g_CellStore.setInteger(c.i4CtrlLevelsAt + i, code);
    }
}

#include "doe/surface/bbdesign.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "doe/core/design_command_flags.h"
#include "doe/core/design_matrix.h"
#include "doe/surface/surface_support.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <iterator>

namespace {

struct BBDesignState {
    INT4 abort = 0;
    INT4 factors = 0, centre = -1;
    SurfaceLevels levels;
    std::vector<INT4> xmatrix;
    INT4 blocks = 0, designColumns = 0, brief = 2;
    INT4 stdOrderCol = 0, runOrderCol = 0;
    double seed = 0.0;
};
BBDesignState B;

// The factor pairs and triples of each design, in order.
const std::vector<INT4>& pointCodes(INT4 k) {
    static const std::vector<INT4> kCodes[] = {
        {12, 13, 23},
        {12, 34, 13, 24, 14, 23},
        {12, 34, 25, 13, 45, 23, 14, 35, 15, 24},
        {124, 235, 346, 145, 256, 136},
        {456, 167, 257, 124, 347, 135, 236},
    };
    return kCodes[k - 3];
}

SubcommandStep takeBbdesignKeyword(SubcommandLine& line) {
    const INT4 count = g_StatementState.iArgCount;
    const INT4 k = B.factors;
    switch (line.entry()) {
    case 1: // BLOCKS
        if (k == 3) {
            mPutErrorLine(mStringText(MSG_BLOCKING_NOT_ALLOWED_WITH_3_FACTORS));
            return surfaceFailure(line, B.abort, true);
        }
        B.blocks = k == 4 ? 3 : 2;
        B.designColumns = k + 1;
        if (!B.xmatrix.empty() && static_cast<INT4>(B.xmatrix.size()) != B.designColumns) {
            mPutErrorLine(mStringText(MSG_NUMBER_OF_COLUMNS_IN_XMATR_DOES_NOT));
            mSetErrorCount(1);
            B.designColumns = k;
            B.blocks = 0;
            return surfaceFailure(line, B.abort, true);
        }
        break;
    case 2: // CENTER
        B.centre = mGetArgInteger(1);
        break;
    case 3: // RANDOMIZE
        B.seed = count >= 1 ? mGetArgReal(1) : -1.0;
        if (B.seed == 0.0)
            B.seed = -1.0;
        break;
    case 4: // LEVELS
        if (!mReadSurfaceLevels(B.levels, k))
            return surfaceFailure(line, B.abort, true);
        break;
    case 5: // XMATRIX
        if (!mReadSurfaceColumns(B.xmatrix, B.designColumns))
            return surfaceFailure(line, B.abort, true);
        break;
    case 6: // BRIEF
        B.brief = mReadSurfaceBrief();
        break;
    case 7: // SORD
        B.stdOrderCol = mGetArgId(1);
        B.runOrderCol = mGetArgId(2);
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

void boxBehnkenPrintDesign(const std::vector<std::vector<double>>& rows, INT4 centre, bool randomized) {
    const INT4 k = B.factors;
    const bool blocked = B.blocks > 0;
    mLineEnd();
    mLinePutText("Box-Behnken Design");
    mLineEnd();
    mLineEnd();
    mLinePutText("Factors:");
    mLinePutInteger(k, 4);
    mLineSkip(6);
    mLinePutText("Blocks:");
    if (blocked)
        mLinePutInteger(B.blocks, 11);
    else
        mLinePutText("       none");
    mLineEnd();
    mLinePutText("Runs:");
    mLinePutInteger(static_cast<INT4>(rows.size()), 7);
    mLineSkip(6);
    mLinePutText("Center points:");
    mLinePutInteger(centre, 4);
    mLineEnd();
    mLineEnd();
    if (B.brief < 3)
        return;
    mPrintSurfaceDataMatrix(rows, k, blocked, randomized, 2, [](double v) {
        if (v > 0)
            mLinePutText("  +");
        else if (v < 0)
            mLinePutText("  -");
        else
            mLinePutInteger(0, 3);
    });
}

} // namespace

void mParseBBDesign(INT4&) {
    mSetSeverityLevel(3);
    mSetErrorCount(0);
    B = BBDesignState{};
    B.brief = g_OutputState.iDetailLevel;
    if (!mReadSurfaceFactorCount(B.factors, 3, 7, "Must specify from 3 to 7 factors.", B.abort))
        return;
    B.designColumns = B.factors;
    static constexpr char kWords[] = "BLOCCENTRANDLEVEXMATBRIESORD";
    static constexpr INT4 kCodes[] = {0, 1115, 116, 1958, 11920, 1115, 2220};
    mReadSurfaceSubcommands(kWords, kCodes, static_cast<INT4>(std::size(kCodes)), takeBbdesignKeyword,
                            B.abort);
}

void mExecBBDesign(INT4&) {
    const INT4 k = B.factors;
    std::vector<double> low, high;
    if (!mBeginSurfaceRun(B.abort, B.brief, B.levels, k, low, high, false))
        return;
    const INT4 centre = B.centre >= 0 ? B.centre : k <= 4 ? 3 : 6;
    const auto& codes = pointCodes(k);
    INT4 basePoints = 0;
    for (INT4 code : codes)
        basePoints += code >= 100 ? 8 : 4;
    const INT4 n = basePoints + centre;
    const bool blocked = B.blocks > 0;
    const std::size_t f0 = blocked ? 1 : 0;
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(n),
                                          std::vector<double>(f0 + static_cast<std::size_t>(k), 0.0));
    std::size_t row = 0;
    for (INT4 code : codes) {
        std::vector<INT4> factors;
        for (INT4 c = code; c > 0; c /= 10)
            factors.insert(factors.begin(), c % 10);
        const INT4 points = 1 << factors.size();
        for (INT4 p = 0; p < points; ++p, ++row)
            for (std::size_t i = 0; i < factors.size(); ++i)
                rows[row][f0 + static_cast<std::size_t>(factors[i] - 1)] = ((p >> i) & 1) != 0 ? 1.0 : -1.0;
    }
    std::vector<INT4> blockOf;
    if (blocked) {
        for (INT4 r = 0; r < n; ++r) {
            auto& x = rows[static_cast<std::size_t>(r)];
            INT4 b = 0;
            if (r < basePoints) {
                if (k == 4) {
                    b = r / 8 + 1;
                } else if (k == 5) {
                    b = r < 20 ? 1 : 2;
                } else {
                    double product = 1.0;
                    for (std::size_t j = 1; j < x.size(); ++j)
                        if (x[j] != 0.0)
                            product *= x[j];
                    b = product < 0 ? 1 : 2;
                }
            } else {
                const INT4 i = r - basePoints + 1;
                b = k == 4 ? (i % 3 == 0 ? 3 : i % 3) : (i % 2 == 1 ? 1 : 2);
            }
            x[0] = b;
        }
        blockOf = mSortRowsByBlock(rows);
    }
    const bool randomized = B.seed != 0.0;
    std::vector<INT4> order(static_cast<std::size_t>(n) + 1, 0);
    if (randomized)
        order = mShuffleSurfaceRows(rows, blockOf, B.seed, BLOCKS_ALL_RANDOM);
    mEchoPendingCommand();
    if (B.brief > 0)
        boxBehnkenPrintDesign(rows, centre, randomized);
    if (!B.xmatrix.empty() && !mStoreSurfaceColumns(rows, B.xmatrix, blocked, low, high, 1.0))
        return;
    if (mStoreOrderColumns(B.stdOrderCol, B.runOrderCol, n, randomized, order))
        mStoreDefaultBlocksColumn(n);
}

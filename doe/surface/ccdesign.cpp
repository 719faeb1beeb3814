#include "doe/surface/ccdesign.h"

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
#include <cmath>
#include <iterator>

namespace {

struct CCDesignState {
    INT4 abort = 0;
    INT4 factors = 0, cubeRuns = 0, cubeCentre = -1, axialCentre = -1;
    INT4 centreArgs = 0;
    SurfaceLevels levels;
    std::vector<INT4> xmatrix;
    INT4 blocks = 0, designColumns = 0, brief = 2;
    INT4 stdOrderCol = 0, runOrderCol = 0, inscribed = 0;
    double seed = 0.0, alpha = 0.0;
};
CCDesignState C;

SubcommandStep takeCcdesignKeyword(SubcommandLine& line) {
    const INT4 count = g_StatementState.iArgCount;
    const INT4 k = C.factors;
    switch (line.entry()) {
    case 1: { // BLOCKS
        const INT4 b = mGetArgInteger(1);
        if (mGetErrorCount() > 0)
            return surfaceFailure(line, C.abort, false);
        C.blocks = b == 1 ? 0 : b;
        bool wrong = false;
        const INT4 bl = C.blocks;
        if (k == 2)
            wrong = bl != 2;
        else if (k == 3 || k == 4)
            wrong = bl > 3;
        else if (k == 5)
            wrong = C.cubeRuns == 16 ? bl != 2 : bl > 3;
        else if (k == 6)
            wrong = C.cubeRuns == 32 ? bl > 3 : (bl == 4 || bl > 5);
        if (wrong) {
            mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_BLOCKS_2));
            C.blocks = 0;
            return surfaceFailure(line, C.abort, true);
        }
        if (C.blocks > 0) {
            C.designColumns = k + 1;
            if (!C.xmatrix.empty() && static_cast<INT4>(C.xmatrix.size()) != C.designColumns) {
                mPutErrorLine(mStringText(MSG_NUMBER_OF_COLUMNS_IN_XMATR_DOES_NOT));
                mSetErrorCount(1);
                C.designColumns = k;
                C.blocks = 0;
                return surfaceFailure(line, C.abort, true);
            }
        }
        break;
    }
    case 2: // CENTER
        C.centreArgs = count;
        C.cubeCentre = mGetArgInteger(1);
        if (count >= 2)
            C.axialCentre = mGetArgInteger(2);
        break;
    case 3: // RANDOMIZE
        C.seed = count >= 1 ? mGetArgReal(1) : -1.0;
        if (C.seed == 0.0)
            C.seed = -1.0;
        break;
    case 4: // LEVELS
        if (!mReadSurfaceLevels(C.levels, k))
            return surfaceFailure(line, C.abort, true);
        break;
    case 5: // XMATRIX
        if (!mReadSurfaceColumns(C.xmatrix, C.designColumns))
            return surfaceFailure(line, C.abort, true);
        break;
    case 6: // ALPHA
        C.alpha = mGetArgReal(1);
        break;
    case 7: // BRIEF
        C.brief = mReadSurfaceBrief();
        break;
    case 8: // HALF
        if (k == 5) {
            C.cubeRuns = 16;
            if (C.blocks != 0 && C.blocks != 2) {
                mPutErrorLine(mStringText(MSG_ILLEGAL_HALF_SUBCOMMAND_FOR_THE));
                mLinePutText(" number of blocks.");
                mLineEnd();
                return surfaceFailure(line, C.abort, false);
            }
        } else if (k == 6) {
            C.cubeRuns = 32;
            if (C.blocks > 3) {
                mPutErrorLine(mStringText(MSG_ILLEGAL_HALF_SUBCOMMAND_FOR_THE));
                mLinePutText(" number of blocks.");
                mLineEnd();
                return surfaceFailure(line, C.abort, false);
            }
        } else {
            mPutErrorLine(mStringText(MSG_ILLEGAL_HALF_SUBCOMMAND_FOR_THE));
            mLinePutText(" the number of factors.");
            mLineEnd();
            return surfaceFailure(line, C.abort, false);
        }
        break;
    case 9: // SORD
        C.stdOrderCol = mGetArgId(1);
        C.runOrderCol = mGetArgId(2);
        break;
    case 10: // INSCRIBE
        C.inscribed = 1;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

void defaultCentres() {
    struct Row {
        INT4 k, cube, none, cubeCentre, axialCentre;
    };
    static const Row kRows[] = {{2, 4, 5, 3, 3},   {3, 8, 6, 4, 2},  {4, 16, 7, 4, 2}, {5, 16, 6, 6, 1},
                                {5, 32, 10, 8, 4}, {6, 32, 9, 8, 2}, {6, 64, 14, 8, 6}};
    for (const Row& r : kRows)
        if (r.k == C.factors && r.cube == C.cubeRuns) {
            if (C.blocks == 0) {
                C.cubeCentre = r.none;
                C.axialCentre = 0;
            } else {
                C.cubeCentre = r.cubeCentre;
                C.axialCentre = r.axialCentre;
            }
        }
}

void printDesign(const std::vector<std::vector<double>>& rows, double alpha, bool randomized) {
    const INT4 k = C.factors;
    const bool blocked = C.blocks > 0;
    mLineEnd();
    mLinePutText(C.cubeRuns < (1 << k) ? "Central Composite Design, half fraction"
                                       : "Central Composite Design");
    mLineEnd();
    mLineEnd();
    mLinePutText("Factors:  ");
    mLinePutInteger(k, 4);
    mLineSkip(4);
    if (!blocked) {
        mLinePutText("Blocks:   none");
    } else {
        mLinePutText("Blocks:");
        mLinePutInteger(C.blocks, 7);
    }
    mLineSkip(4);
    mLinePutText(blocked ? "Center points in cube:" : "Center points:   ");
    mLinePutInteger(C.cubeCentre, 5);
    mLineEnd();
    mLinePutText("Runs:     ");
    mLinePutInteger(static_cast<INT4>(rows.size()), 4);
    mLineSkip(4);
    mLinePutText("Alpha: ");
    mLinePutFixed(alpha, 7, 3);
    if (blocked) {
        mLineSkip(4);
        mLinePutText("Center points in star:");
        mLinePutInteger(C.axialCentre, 5);
    }
    mLineEnd();
    mLineEnd();
    if (C.brief < 3)
        return;
    mPrintSurfaceDataMatrix(rows, k, blocked, randomized, 6, [](double v) {
        mLineSkip(1);
        mLinePutFixed(v, 6, 3);
    });
}

} // namespace

double mDefaultCCDAlpha(INT4 factors, INT4 cubeRuns, INT4 blocks) {
    if (blocks > 0 && factors == 3)
        return 1.633;
    if (blocks > 0 && cubeRuns == 32 && (factors == 5 || factors == 6))
        return 2.366;
    return std::pow(static_cast<double>(cubeRuns), 0.25);
}

void mParseCCDesign(INT4&) {
    mSetSeverityLevel(3);
    mSetErrorCount(0);
    C = CCDesignState{};
    C.brief = g_OutputState.iDetailLevel;
    if (!mReadSurfaceFactorCount(C.factors, 2, 6, "Must specify from 2 to 6 factors.", C.abort))
        return;
    C.cubeRuns = 1 << C.factors;
    C.designColumns = C.factors;
    static constexpr char kWords[] = "BLOCCENTRANDLEVEXMATALPHBRIEHALFSORDINSC";
    static constexpr INT4 kCodes[] = {1114, 1215, 116, 1958, 11920, 1112, 1115, 0, 2220, 0};
    mReadSurfaceSubcommands(kWords, kCodes, static_cast<INT4>(std::size(kCodes)), takeCcdesignKeyword,
                            C.abort);
}

void mExecCCDesign(INT4&) {
    const INT4 k = C.factors;
    std::vector<double> low, high;
    if (!mBeginSurfaceRun(C.abort, C.brief, C.levels, k, low, high, true))
        return;
    if (C.blocks == 0 && C.centreArgs >= 2) {
        mPutErrorLine(mStringText(MSG_ONLY_ONE_ARGUMENT_ALLOWED_ON_CENTER));
        return;
    }
    if (C.blocks > 0 && C.centreArgs == 1) {
        mPutErrorLine(mStringText(MSG_IN_CASE_OF_BLOCKING_TWO_CENTER_ARGUMENTS));
        return;
    }
    if (C.centreArgs == 0)
        defaultCentres();
    if (C.axialCentre < 0)
        C.axialCentre = 0;
    const INT4 cubeCentre = std::max<INT4>(C.cubeCentre, 0), axialCentre = std::max<INT4>(C.axialCentre, 0);
    const INT4 n = C.cubeRuns + 2 * k + cubeCentre + axialCentre;
    const double alpha = C.alpha != 0.0 ? C.alpha : mDefaultCCDAlpha(k, C.cubeRuns, C.blocks);
    const bool blocked = C.blocks > 0;
    const INT4 f0 = blocked ? 1 : 0;
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(n),
                                          std::vector<double>(static_cast<std::size_t>(k + f0), 0.0));
    const bool half = C.cubeRuns < (1 << k);
    const INT4 baseFactors = half ? k - 1 : k;
    for (INT4 r = 0; r < C.cubeRuns; ++r) {
        double product = 1.0;
        for (INT4 j = 0; j < baseFactors; ++j) {
            const double v = ((r >> j) & 1) != 0 ? 1.0 : -1.0;
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(f0 + j)] = v;
            product *= v;
        }
        if (half)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(f0 + k - 1)] = product;
    }
    for (INT4 m = 1; m <= k; ++m) {
        rows[static_cast<std::size_t>(C.cubeRuns + 2 * m - 2)][static_cast<std::size_t>(f0 + m - 1)] = -alpha;
        rows[static_cast<std::size_t>(C.cubeRuns + 2 * m - 1)][static_cast<std::size_t>(f0 + m - 1)] = alpha;
    }
    std::vector<INT4> blockOf;
    if (blocked) {
        const INT4 axialStart = C.cubeRuns, centreStart = C.cubeRuns + 2 * k;
        for (INT4 r = 0; r < n; ++r) {
            auto& row = rows[static_cast<std::size_t>(r)];
            auto value = [&row, f0](INT4 factor) { return row[static_cast<std::size_t>(f0 + factor - 1)]; };
            INT4 b = 0;
            if (r < axialStart) {
                if (C.blocks == 2) {
                    b = 1;
                } else if (C.blocks == 3) {
                    double p = 1.0;
                    if (k == 6 && C.cubeRuns == 32)
                        p = value(6) * value(1) * value(2);
                    else
                        for (INT4 j = 1; j <= k; ++j)
                            p *= value(j);
                    b = p < 0 ? 1 : 2;
                } else {
                    const double p = value(1) * value(2) * value(3) * value(6);
                    const double q = value(3) * value(4) * value(5) * value(6);
                    b = (p < 0 ? 1 : 2) + (q < 0 ? 0 : 2);
                }
            } else if (r < centreStart) {
                b = C.blocks;
            } else {
                const INT4 i = r - centreStart; // from 0
                const INT4 c = cubeCentre;
                if (C.blocks == 2)
                    b = i < c ? 1 : 2;
                else if (C.blocks == 3)
                    b = i < c / 2 ? 1 : i < c ? 2 : 3;
                else
                    b = i < c / 4 ? 1 : i < c / 2 ? 2 : i < 3 * c / 4 ? 3 : i < c ? 4 : 5;
            }
            row[0] = b;
        }
        blockOf = mSortRowsByBlock(rows);
    }
    const bool randomized = C.seed != 0.0;
    std::vector<INT4> order(static_cast<std::size_t>(n) + 1, 0);
    if (randomized)
        order = mShuffleSurfaceRows(rows, blockOf, C.seed, BLOCKS_LAST_STAYS);
    mEchoPendingCommand();
    if (C.brief > 0)
        printDesign(rows, alpha, randomized);
    if (!C.xmatrix.empty()) {
        for (INT4 j = 0; j < k; ++j) {
            double L = low[static_cast<std::size_t>(j)], H = high[static_cast<std::size_t>(j)];
            if (C.inscribed != 0) {
                const double l2 = (H * (alpha - 1.0) + L * (alpha + 1.0)) / (2.0 * alpha);
                const double h2 = (H * (alpha + 1.0) + L * (alpha - 1.0)) / (2.0 * alpha);
                L = l2;
                H = h2;
            }
            low[static_cast<std::size_t>(j)] = L;
            high[static_cast<std::size_t>(j)] = H;
        }
        if (!mStoreSurfaceColumns(rows, C.xmatrix, blocked, low, high, alpha))
            return;
    }
    if (mStoreOrderColumns(C.stdOrderCol, C.runOrderCol, n, randomized, order))
        mStoreDefaultBlocksColumn(n);
}

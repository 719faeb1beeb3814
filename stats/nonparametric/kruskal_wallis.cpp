#include "stats/nonparametric/kruskal_wallis.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/string_manip.h"
#include "columns/field_formats.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/anova_text.h"
#include "stats/basic/basic_support.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/grouping.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace nonparametric;

namespace {

constexpr INT4 TITLE_KRUSKAL_WALLIS = 29021;
constexpr INT4 kSmallSample = 5;
constexpr double kTieTolerance = 1e-12;

} // namespace

std::vector<double> mRankSumsByMerge(const std::vector<std::vector<double>>& groups, double& c, double eps) {
    const std::size_t k = groups.size();
    std::vector<double> sums(k, 0.0);
    // Every value with its group, in order: one sort, so that a factor with as many levels as
    // rows (a continuous column) costs n log n and not n times the levels.
    std::vector<std::pair<double, std::size_t>> all;
    double M = 0.0;
    for (std::size_t g = 0; g < k; ++g) {
        if (groups[g].empty())
            continue;
        M = std::max({M, std::fabs(groups[g].front()), std::fabs(groups[g].back())});
        for (const double y : groups[g])
            all.emplace_back(y, g);
    }
    std::sort(all.begin(), all.end());
    const double N = static_cast<double>(all.size());
    const double floor = 0.1 * eps * M;
    // A tie block starts at its smallest value v and takes every value up to v plus the
    // tolerance; each group's values in it share the block's middle rank.
    std::vector<double> inBlock(k, 0.0);
    std::vector<std::size_t> touched;
    double ranked = 0.0, T = 0.0;
    for (std::size_t i = 0; i < all.size();) {
        const double v = all[i].first;
        const double threshold = v + std::max(eps * std::fabs(v), floor);
        std::size_t j = i;
        for (; j < all.size() && all[j].first <= threshold; ++j) {
            const std::size_t g = all[j].second;
            if (inBlock[g] == 0.0)
                touched.push_back(g);
            inBlock[g] += 1.0;
        }
        const double t = static_cast<double>(j - i);
        T += t * t * t - t;
        std::sort(touched.begin(), touched.end());
        for (const std::size_t g : touched) {
            sums[g] += inBlock[g] * (ranked + (t + 1.0) / 2.0);
            inBlock[g] = 0.0;
        }
        touched.clear();
        ranked += t;
        i = j;
    }
    c = N > 1.0 ? 1.0 - T / ((N - 1.0) * N * (N + 1.0)) : 0.0;
    return sums;
}

void mRunKruskalWallis() {
    mSetSeverityLevel(3);
    if (mGetArgCount() != 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (mGetArgKind(1) != ARG_COLUMN || mGetArgKind(2) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return;
    }
    const INT4 response = mGetArgId(1), factor = mGetArgId(2);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, response) != 0) {
        mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
        return;
    }
    const INT4 rowsY = mGetRCRowCtByRef(COLUMN_VARIABLE, response);
    const INT4 rowsF = mGetRCRowCtByRef(COLUMN_VARIABLE, factor);
    if (rowsY <= 0 || rowsF <= 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (rowsY != rowsF)
        mQueueMessage(MSG_UNEQUAL_LENGTHS, NOTE_MSG);
    const INT4 n = std::min(rowsY, rowsF);
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* factorColumn = sheet != nullptr ? sheet->mGetVariable(factor, COLUMN_VARIABLE) : nullptr;
    if (factorColumn == nullptr) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    const INT4 offsetY = mGetVarOffsetByRef(COLUMN_VARIABLE, response);
    // the factor's levels over its present rows, then each row's level
    std::vector<INT4> factorRows;
    for (INT4 r = 1; r <= n; ++r)
        factorRows.push_back(r);
    CmGroupColumn levels;
    levels.mLoadValues(factorColumn, factorRows, false);
    const bool textFactor = levels.mGetDataType() == TEXT_DATA;
    auto levelOf = [&](INT4 row) -> INT4 {
        const INT4 index = levels.mGetValueIndex(row);
        if (index == SEL_XINT)
            return -1;
        if (textFactor) {
            const std::string text = levels.mGetTextValue(index).str();
            if (text.find_first_not_of(' ') == std::string::npos)
                return -1;
        } else if (levels.mGetNumericValue(index) >= kMissingValue) {
            return -1;
        }
        return index;
    };
    const INT4 levelCount = levels.mGetValueCt();
    std::vector<std::vector<double>> byLevel(static_cast<std::size_t>(std::max(levelCount, 0)));
    INT4 used = 0, missing = 0;
    for (INT4 r = 1; r <= n; ++r) {
        if (mIsRowInMask(r) == 0)
            continue;
        const INT4 level = levelOf(r);
        const double y = g_CellStore.real(offsetY + r);
        if (level < 0 || y >= kMissingValue) {
            ++missing;
            continue;
        }
        ++used;
        byLevel[static_cast<std::size_t>(level)].push_back(y);
    }
    if (used == 0) {
        mPutErrorLine(32, "Not enough valid cases ");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    std::vector<std::vector<double>> groups;
    std::vector<INT4> groupLevels;
    for (INT4 l = 0; l < levelCount; ++l) {
        auto& g = byLevel[static_cast<std::size_t>(l)];
        if (g.empty())
            continue;
        std::stable_sort(g.begin(), g.end());
        groups.push_back(g);
        groupLevels.push_back(l);
    }
    const INT4 k = static_cast<INT4>(groups.size());
    if (k <= 1) {
        mPutErrorLine(42, "Only one distinct subscript found");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    const INT4 columns[1] = {factor};
    mSetTitleOneVersusList(TITLE_KRUSKAL_WALLIS, response, columns, 1);
    mImportantOutput();
    mEchoPendingCommand();
    double c = 1.0;
    const std::vector<double> sums = mRankSumsByMerge(groups, c, kTieTolerance);
    if (c > 1.0)
        mPutInternalError("NONPARM", "525600");
    const double N = used;
    INT4 d = 0;
    std::vector<double> medians;
    std::size_t smallest = groups.front().size();
    for (const auto& g : groups) {
        medians.push_back(sortedMedian(g));
        d = std::max(d, decimalsFor(medians.back(), 4));
        smallest = std::min(smallest, g.size());
    }
    // one empty line after the title, as elsewhere
    if (missing > 0) {
        mLinePageControl(k + 8);
        mLinePutInteger(used, 5);
        mLinePutText(" cases were used");
        mLineEnd();
        mLinePutInteger(missing, 5);
        mLinePutText(" cases contained missing values");
        mLineEnd();
        mLineEnd();
    } else {
        mLinePageControl(k + 5);
    }
    mLinePutText("Kruskal-Wallis Test on ");
    mLinePutText(aovtext::fullName(response));
    mLineEnd();
    mLineEnd();
    // the groups' labels: 8 characters, or as many more as tell them apart
    std::vector<std::string> labels;
    for (INT4 g = 0; g < k; ++g) {
        CmString label;
        levels.mFormatValue(groupLevels[static_cast<std::size_t>(g)], 80, FMT_LEFT, false, label);
        labels.push_back(label.str());
    }
    const INT4 labelWidth = mDistinctTextWidth(labels, 8);
    // the N column widens for counts of more than 4 digits
    const INT4 nw = std::max<INT4>(4, static_cast<INT4>(std::to_string(used).size()));
    mLinePutText(nameField(factor));
    mLineSkip(nw - 4 + labelWidth - 8);
    mLinePutText("    N    Median    Ave Rank         Z");
    mLineEnd();
    double S = 0.0;
    for (INT4 g = 0; g < k; ++g) {
        const double ng = static_cast<double>(groups[static_cast<std::size_t>(g)].size());
        const double meanRank = sums[static_cast<std::size_t>(g)] / ng;
        const double dev = meanRank - (N + 1.0) / 2.0;
        const double z = dev * std::sqrt(12.0 / (N + 1.0)) / std::sqrt(N / ng - 1.0);
        S += ng * dev * dev;
        const std::size_t width = static_cast<std::size_t>(labelWidth);
        std::string text = labels[static_cast<std::size_t>(g)];
        text.erase(text.find_last_not_of(' ') + 1);
        text = text.substr(0, width);
        text = textFactor ? text + std::string(width - text.size(), ' ')
                          : std::string(width - text.size(), ' ') + text;
        mLinePutText(text);
        mLineSkip(1);
        mLinePutCount(static_cast<INT4>(ng), nw);
        mLineSkip(2);
        mLinePutFixed(medians[static_cast<std::size_t>(g)], 8, d);
        mLineSkip(4);
        mLinePutFixed(meanRank, 8, 1);
        mLineSkip(2);
        mLinePutFixed(z, 8, 2);
        mLineEnd();
    }
    mLinePutText("Overall");
    mLineSkip(1 + labelWidth - 8);
    mLinePutCount(used, nw + 1);
    mLineSkip(14);
    mLinePutFixed((N + 1.0) / 2.0, 8, 1);
    mLineEnd();
    mLineEnd();
    const double H = 12.0 * S / (N * (N + 1.0));
    const double adjusted = c > 0.0 ? H / c : H;
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(adjusted, 4, integerDigits, decimals);
    const INT4 w = integerDigits + 4;
    auto putH = [&](double h) {
        mLinePutText("H =");
        mLinePutFixed(h, w, 2);
        mLinePutText("  DF = ");
        mLinePutInteger(k - 1, 0);
        mLinePutText("  P = ");
        mLinePutFixed(mChiSqUpperTail(k - 1, h), 0, 3);
    };
    putH(H);
    mLineEnd();
    if (c <= 0.0) {
        mQueueMessage(MSG_IDENTICAL_VALUES, NOTE_MSG);
    } else if (c < 1.0) {
        putH(H / c);
        mLinePutText(" (adjusted for ties)");
        mLineEnd();
    }
    mLineEnd();
    if (smallest < static_cast<std::size_t>(kSmallSample)) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_ONE_OR_MORE_SMALL_SAMPLES));
        mLineEnd();
    }
}

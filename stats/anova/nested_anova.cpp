#include "stats/anova/nested_anova.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "columns/levels.h"
#include "command/cdl/cdl_model.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/usable_denominator.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>

using namespace aovtext;

namespace {

constexpr INT4 kNestedTitle = 29099;

bool nestedAnovaIsMissing(INT4 column, INT4 row) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
        INT4 blank = 0;
        mCompareTextRowWithBlank(column, row, blank, g_CellStore);
        return blank == 0;
    }
    return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row) == kMissingValue;
}

std::string trimmedName(INT4 column) {
    std::string s = name8(column);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

void putNested(const NestedAnova& a, INT4 response, const std::vector<INT4>& factors) {
    const INT4 L = static_cast<INT4>(a.df.size());
    auto levelName = [&](INT4 k) {
        std::string name =
            k < static_cast<INT4>(factors.size()) ? name8(factors[mSizeIndex(k)]) : std::string("Error");
        name.resize(8, ' ');
        return name;
    };
    mLineEnd();
    writeLine("Analysis of Variance for " + trimmedName(response));
    emptyLine();
    writeLine(std::string("Source     DF             SS           MS") +
              (a.balanced ? "       F       P" : ""));
    bool zero = false;
    const INT4 totalDf = std::accumulate(a.df.begin(), a.df.end(), 0);
    const double totalSs = std::accumulate(a.ss.begin(), a.ss.end(), 0.0);
    const double totalMs = totalDf > 0 ? totalSs / totalDf : 0.0;
    // Sums of squares, mean squares and variance components of data on a small scale keep their
    // digits (the small-value form) instead of printing 0.0000; a mean square at most 1e-12 still
    // divides when it is no rounding noise beside the total mean square.
    for (INT4 k = 0; k < L; ++k) {
        std::string line = levelName(k) + integer(a.df[mSizeIndex(k)], 5) +
                           nonzero(a.ss[mSizeIndex(k)], 15, 4) + nonzero(a.ms[mSizeIndex(k)], 13, 4);
        if (a.balanced && k + 1 < L) {
            const double denominator = a.ms[mSizeIndex(k + 1)];
            if (denominator > 1e-12 || (denominator > 0.0 && mUsableDenominator(denominator, totalMs))) {
                const double f = a.ms[mSizeIndex(k)] / denominator;
                line += fixed(f, 8, 3) +
                        fixed(mFUpperTail(a.df[mSizeIndex(k)], a.df[mSizeIndex(k + 1)], f), 8, 3);
            } else {
                line += "      **      **";
                zero = true;
            }
        }
        writeLine(line);
    }
    writeLine("Total   " + integer(totalDf, 5) + nonzero(totalSs, 15, 4));
    emptyLine();
    if (zero)
        writeLine("** Denominator of F-test is zero.");
    emptyLine();
    writeLine("Variance Components");
    emptyLine();
    writeLine("Source      Var Comp.   % of Total       StDev");
    double positive = 0.0;
    bool negative = false;
    for (double v : a.component)
        positive += v > 0.0 ? v : 0.0;
    for (INT4 k = 0; k < L; ++k) {
        const double v = a.component[mSizeIndex(k)];
        std::string line = levelName(k) + nonzero(v, 12, 3);
        if (v < 0.0) {
            negative = true;
            line += "*     " + fixed(0.0, 8, 2) + "  " + fixed(0.0, 10, 3);
        } else {
            line += "      " + fixed(positive > 0.0 ? 100.0 * v / positive : 0.0, 8, 2) + "  " +
                    nonzero(std::sqrt(v), 10, 3);
        }
        writeLine(line);
    }
    writeLine("Total  " + nonzero(positive, 13, 3) + std::string(15, ' ') +
              nonzero(std::sqrt(positive), 11, 3));
    emptyLine();
    if (negative)
        writeLine("* Value is negative, and is estimated by zero.");
    emptyLine();
    writeLine("Expected Mean Squares");
    emptyLine();
    for (INT4 k = 0; k < L; ++k) {
        std::string line = integer(k + 1, 2) + " " + levelName(k);
        INT4 written = 0;
        for (INT4 j = L - 1; j >= k; --j) {
            if (written == 5) {
                writeLine(line);
                line = std::string(10, ' ') + "+";
            } else if (written > 0) {
                line += " +";
            }
            line += fixed(a.coef[mSizeIndex(k * L + j)], 6, 2) + "(" + integer(j + 1, 1) + ")";
            ++written;
        }
        writeLine(line);
    }
    emptyLine();
}

} // namespace

bool mComputeNestedAnova(const std::vector<INT4>& rowLevels, INT4 factors, const std::vector<double>& y,
                         NestedAnova& a) {
    a = NestedAnova{};
    const INT4 N = static_cast<INT4>(y.size());
    // The group of a row at level k: the codes of factors 1..k.
    std::vector<std::vector<INT4>> groupOf(mSizeIndex(factors), std::vector<INT4>(mSizeIndex(N)));
    for (INT4 k = 0; k < factors; ++k) {
        std::map<std::vector<INT4>, INT4> index;
        for (INT4 r = 0; r < N; ++r) {
            const std::vector<INT4> key(rowLevels.begin() + r * factors,
                                        rowLevels.begin() + r * factors + k + 1);
            const auto found = index.emplace(key, static_cast<INT4>(index.size()));
            groupOf[mSizeIndex(k)][mSizeIndex(r)] = found.first->second;
        }
        a.groups.push_back(static_cast<INT4>(index.size()));
    }
    a.withError = factors == 0 || a.groups.back() < N;
    if (a.withError) {
        std::vector<INT4> own(mSizeIndex(N));
        std::iota(own.begin(), own.end(), 0);
        groupOf.push_back(own);
        a.groups.push_back(N);
    }
    const INT4 L = static_cast<INT4>(a.groups.size());
    INT4 previous = 1;
    for (INT4 g : a.groups) {
        if (g <= previous) {
            mPutErrorLine(mStringText(MSG_NO_DEGREES_OF_FREEDOM_FOR_FACTOR));
            return false;
        }
        previous = g;
    }
    // Sizes and totals of the groups of every level.
    std::vector<std::vector<double>> size(mSizeIndex(L)), total(mSizeIndex(L));
    for (INT4 k = 0; k < L; ++k) {
        size[mSizeIndex(k)].assign(mSizeIndex(a.groups[mSizeIndex(k)]), 0.0);
        total[mSizeIndex(k)].assign(mSizeIndex(a.groups[mSizeIndex(k)]), 0.0);
        for (INT4 r = 0; r < N; ++r) {
            size[mSizeIndex(k)][mSizeIndex(groupOf[mSizeIndex(k)][mSizeIndex(r)])] += 1.0;
            total[mSizeIndex(k)][mSizeIndex(groupOf[mSizeIndex(k)][mSizeIndex(r)])] += y[mSizeIndex(r)];
        }
    }
    // Balance: at every level all groups have the same number of subgroups.
    a.balanced = true;
    for (INT4 k = 0; k + 1 < L; ++k) {
        std::vector<INT4> subgroups(mSizeIndex(a.groups[mSizeIndex(k)]), 0);
        std::vector<bool> seen(mSizeIndex(a.groups[mSizeIndex(k + 1)]), false);
        for (INT4 r = 0; r < N; ++r) {
            const INT4 h = groupOf[mSizeIndex(k + 1)][mSizeIndex(r)];
            if (!seen[mSizeIndex(h)]) {
                seen[mSizeIndex(h)] = true;
                ++subgroups[mSizeIndex(groupOf[mSizeIndex(k)][mSizeIndex(r)])];
            }
        }
        a.balanced = a.balanced && std::all_of(subgroups.begin(), subgroups.end(),
                                               [&](INT4 s) { return s == subgroups.front(); });
    }
    const double grand = std::accumulate(y.begin(), y.end(), 0.0);
    auto S = [&](INT4 k) {
        if (k < 0)
            return grand * grand / N;
        double s = 0.0;
        for (std::size_t g = 0; g < size[mSizeIndex(k)].size(); ++g)
            s += total[mSizeIndex(k)][g] * total[mSizeIndex(k)][g] / size[mSizeIndex(k)][g];
        return s;
    };
    for (INT4 k = 0; k < L; ++k) {
        a.df.push_back(a.groups[mSizeIndex(k)] - (k == 0 ? 1 : a.groups[mSizeIndex(k - 1)]));
        a.ss.push_back(S(k) - S(k - 1));
        a.ms.push_back(a.ss.back() / a.df.back());
    }
    // K(k, j): over the groups g of level k, the sum of the squared sizes of the level-j groups
    // inside g, divided by the size of g; K(-1, j) takes the whole as the group.
    auto K = [&](INT4 k, INT4 j) {
        std::vector<double> inner(mSizeIndex(k < 0 ? 1 : a.groups[mSizeIndex(k)]), 0.0);
        std::vector<bool> seen(mSizeIndex(a.groups[mSizeIndex(j)]), false);
        for (INT4 r = 0; r < N; ++r) {
            const INT4 h = groupOf[mSizeIndex(j)][mSizeIndex(r)];
            if (seen[mSizeIndex(h)])
                continue;
            seen[mSizeIndex(h)] = true;
            const double n = size[mSizeIndex(j)][mSizeIndex(h)];
            inner[mSizeIndex(k < 0 ? 0 : groupOf[mSizeIndex(k)][mSizeIndex(r)])] += n * n;
        }
        double sum = 0.0;
        for (std::size_t g = 0; g < inner.size(); ++g)
            sum += inner[g] / (k < 0 ? N : size[mSizeIndex(k)][g]);
        return sum;
    };
    a.coef.assign(mSizeIndex(L * L), 0.0);
    for (INT4 k = 0; k < L; ++k)
        for (INT4 j = k; j < L; ++j)
            a.coef[mSizeIndex(k * L + j)] = (K(k, j) - K(k - 1, j)) / a.df[mSizeIndex(k)];
    a.component.assign(mSizeIndex(L), 0.0);
    for (INT4 k = L - 1; k >= 0; --k) {
        double v = a.ms[mSizeIndex(k)];
        for (INT4 j = k + 1; j < L; ++j)
            v -= a.coef[mSizeIndex(k * L + j)] * a.component[mSizeIndex(j)];
        a.component[mSizeIndex(k)] = v / a.coef[mSizeIndex(k * L + k)];
    }
    return true;
}

bool mExecNestedAnova(CDLCommandBase* command) {
    auto* model = dynamic_cast<CDLModel*>(command);
    if (model == nullptr)
        return true;
    std::vector<INT4> responses, factors;
    for (CmVariable* v : model->m_vpcmRespCols)
        responses.push_back(v->cmVarId.mGetNumber());
    for (CmModelTerm* t : model->m_vpModelTerms)
        if (t != nullptr && t->m_vpCrossed.size() == 1)
            factors.push_back(t->m_vpCrossed[0]->cmVarId.mGetNumber());
    if (factors.empty() || responses.empty())
        return true;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, factors[0]);
    std::vector<INT4> used;
    for (INT4 r = 1; r <= rows; ++r) {
        bool out = false;
        for (INT4 c : responses)
            out = out || r > mGetRCRowCtByRef(COLUMN_VARIABLE, c) || nestedAnovaIsMissing(c, r);
        for (INT4 c : factors)
            out = out || r > mGetRCRowCtByRef(COLUMN_VARIABLE, c) || nestedAnovaIsMissing(c, r);
        if (!out)
            used.push_back(r);
    }
    const INT4 nf = static_cast<INT4>(factors.size());
    const INT4 n = static_cast<INT4>(used.size());
    std::vector<INT4> levels(mSizeIndex(n * nf), 0);
    for (INT4 f = 0; f < nf && n > 0; ++f) {
        std::vector<INT4> codes(mSizeIndex(n), 1); // the levels are added as (level - 1)
        INT4 count = 0, table = 0;
        const INT4 one = 1;
        mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, factors[mSizeIndex(f)]), n, factors[mSizeIndex(f)],
                   one, used.data(), one, one, codes.data(), count, table, g_CellStore);
        if (mGetErrorCount() > 0)
            return true;
        for (INT4 r = 0; r < n; ++r)
            levels[mSizeIndex(r * nf + f)] = codes[mSizeIndex(r)];
    }
    const INT4 p = static_cast<INT4>(responses.size());
    if (p == 1)
        mSetTitleTwoLists(kNestedTitle, responses.data(), 1, factors.data(), nf);
    else
        mSetTitleFirstList(kNestedTitle, responses.data(), p);
    mImportantOutput();
    mEchoPendingCommand();
    for (INT4 k = 0; k < p; ++k) {
        if (p > 1) {
            mSetTitleTwoLists(kNestedTitle, &responses[mSizeIndex(k)], 1, factors.data(), nf);
            mEchoPendingCommand();
        }
        std::vector<double> y;
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, responses[mSizeIndex(k)]);
        for (INT4 r : used)
            y.push_back(g_CellStore.real(offset + r));
        NestedAnova a;
        if (!mComputeNestedAnova(levels, nf, y, a))
            return true;
        putNested(a, responses[mSizeIndex(k)], factors);
    }
    return true;
}

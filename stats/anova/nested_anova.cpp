#include "stats/anova/nested_anova.h"

#include "base/missing_value.h"
#include "columns/levels.h"
#include "command/cdl/cdl_model.h"
#include "command/session_loop.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/anova_text.h"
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

std::size_t at(INT4 i) {
    return static_cast<std::size_t>(i);
}

constexpr INT4 kNestedTitle = 29099;

bool isMissing(INT4 column, INT4 row) {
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
            k < static_cast<INT4>(factors.size()) ? name8(factors[at(k)]) : std::string("Error");
        name.resize(8, ' ');
        return name;
    };
    mLineEnd();
    writeLine("Analysis of Variance for " + trimmedName(response));
    emptyLine();
    writeLine(std::string("Source     DF             SS           MS") +
              (a.balanced ? "       F       P" : ""));
    bool zero = false;
    for (INT4 k = 0; k < L; ++k) {
        std::string line =
            levelName(k) + integer(a.df[at(k)], 5) + fixed(a.ss[at(k)], 15, 4) + fixed(a.ms[at(k)], 13, 4);
        if (a.balanced && k + 1 < L) {
            const double denominator = a.ms[at(k + 1)];
            if (denominator > 1e-12) {
                const double f = a.ms[at(k)] / denominator;
                line += fixed(f, 8, 3) + fixed(mFUpperTail(a.df[at(k)], a.df[at(k + 1)], f), 8, 3);
            } else {
                line += "      **      **";
                zero = true;
            }
        }
        writeLine(line);
    }
    const INT4 totalDf = std::accumulate(a.df.begin(), a.df.end(), 0);
    const double totalSs = std::accumulate(a.ss.begin(), a.ss.end(), 0.0);
    writeLine("Total   " + integer(totalDf, 5) + fixed(totalSs, 15, 4));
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
        const double v = a.component[at(k)];
        std::string line = levelName(k) + fixed(v, 12, 3);
        if (v < 0.0) {
            negative = true;
            line += "*     " + fixed(0.0, 8, 2) + "  " + fixed(0.0, 10, 3);
        } else {
            line += "      " + fixed(positive > 0.0 ? 100.0 * v / positive : 0.0, 8, 2) + "  " +
                    fixed(std::sqrt(v), 10, 3);
        }
        writeLine(line);
    }
    writeLine("Total  " + fixed(positive, 13, 3) + std::string(15, ' ') + fixed(std::sqrt(positive), 11, 3));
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
            line += fixed(a.coef[at(k * L + j)], 6, 2) + "(" + integer(j + 1, 1) + ")";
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
    std::vector<std::vector<INT4>> groupOf(at(factors), std::vector<INT4>(at(N)));
    for (INT4 k = 0; k < factors; ++k) {
        std::map<std::vector<INT4>, INT4> index;
        for (INT4 r = 0; r < N; ++r) {
            const std::vector<INT4> key(rowLevels.begin() + r * factors,
                                        rowLevels.begin() + r * factors + k + 1);
            const auto found = index.emplace(key, static_cast<INT4>(index.size()));
            groupOf[at(k)][at(r)] = found.first->second;
        }
        a.groups.push_back(static_cast<INT4>(index.size()));
    }
    a.withError = factors == 0 || a.groups.back() < N;
    if (a.withError) {
        std::vector<INT4> own(at(N));
        std::iota(own.begin(), own.end(), 0);
        groupOf.push_back(own);
        a.groups.push_back(N);
    }
    const INT4 L = static_cast<INT4>(a.groups.size());
    INT4 previous = 1;
    for (INT4 g : a.groups) {
        if (g <= previous) {
            mPutErrorLine("No degrees of freedom for factor.");
            return false;
        }
        previous = g;
    }
    // Sizes and totals of the groups of every level.
    std::vector<std::vector<double>> size(at(L)), total(at(L));
    for (INT4 k = 0; k < L; ++k) {
        size[at(k)].assign(at(a.groups[at(k)]), 0.0);
        total[at(k)].assign(at(a.groups[at(k)]), 0.0);
        for (INT4 r = 0; r < N; ++r) {
            size[at(k)][at(groupOf[at(k)][at(r)])] += 1.0;
            total[at(k)][at(groupOf[at(k)][at(r)])] += y[at(r)];
        }
    }
    // Balance: at every level all groups have the same number of subgroups.
    a.balanced = true;
    for (INT4 k = 0; k + 1 < L; ++k) {
        std::vector<INT4> subgroups(at(a.groups[at(k)]), 0);
        std::vector<bool> seen(at(a.groups[at(k + 1)]), false);
        for (INT4 r = 0; r < N; ++r) {
            const INT4 h = groupOf[at(k + 1)][at(r)];
            if (!seen[at(h)]) {
                seen[at(h)] = true;
                ++subgroups[at(groupOf[at(k)][at(r)])];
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
        for (std::size_t g = 0; g < size[at(k)].size(); ++g)
            s += total[at(k)][g] * total[at(k)][g] / size[at(k)][g];
        return s;
    };
    for (INT4 k = 0; k < L; ++k) {
        a.df.push_back(a.groups[at(k)] - (k == 0 ? 1 : a.groups[at(k - 1)]));
        a.ss.push_back(S(k) - S(k - 1));
        a.ms.push_back(a.ss.back() / a.df.back());
    }
    // K(k, j): over the groups g of level k, the sum of the squared sizes of the level-j groups
    // inside g, divided by the size of g; K(-1, j) takes the whole as the group.
    auto K = [&](INT4 k, INT4 j) {
        std::vector<double> inner(at(k < 0 ? 1 : a.groups[at(k)]), 0.0);
        std::vector<bool> seen(at(a.groups[at(j)]), false);
        for (INT4 r = 0; r < N; ++r) {
            const INT4 h = groupOf[at(j)][at(r)];
            if (seen[at(h)])
                continue;
            seen[at(h)] = true;
            const double n = size[at(j)][at(h)];
            inner[at(k < 0 ? 0 : groupOf[at(k)][at(r)])] += n * n;
        }
        double sum = 0.0;
        for (std::size_t g = 0; g < inner.size(); ++g)
            sum += inner[g] / (k < 0 ? N : size[at(k)][g]);
        return sum;
    };
    a.coef.assign(at(L * L), 0.0);
    for (INT4 k = 0; k < L; ++k)
        for (INT4 j = k; j < L; ++j)
            a.coef[at(k * L + j)] = (K(k, j) - K(k - 1, j)) / a.df[at(k)];
    a.component.assign(at(L), 0.0);
    for (INT4 k = L - 1; k >= 0; --k) {
        double v = a.ms[at(k)];
        for (INT4 j = k + 1; j < L; ++j)
            v -= a.coef[at(k * L + j)] * a.component[at(j)];
        a.component[at(k)] = v / a.coef[at(k * L + k)];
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
            out = out || r > mGetRCRowCtByRef(COLUMN_VARIABLE, c) || isMissing(c, r);
        for (INT4 c : factors)
            out = out || r > mGetRCRowCtByRef(COLUMN_VARIABLE, c) || isMissing(c, r);
        if (!out)
            used.push_back(r);
    }
    const INT4 nf = static_cast<INT4>(factors.size());
    const INT4 n = static_cast<INT4>(used.size());
    std::vector<INT4> levels(at(n * nf), 0);
    for (INT4 f = 0; f < nf && n > 0; ++f) {
        std::vector<INT4> codes(at(n), 1); // the levels are added as (level - 1)
        INT4 count = 0, table = 0;
        const INT4 one = 1;
        mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, factors[at(f)]), n, factors[at(f)], one, used.data(),
                   one, one, codes.data(), count, table, g_CellStore);
        if (mGetErrorCount() > 0)
            return true;
        for (INT4 r = 0; r < n; ++r)
            levels[at(r * nf + f)] = codes[at(r)];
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
            mSetTitleTwoLists(kNestedTitle, &responses[at(k)], 1, factors.data(), nf);
            mEchoPendingCommand();
        }
        std::vector<double> y;
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, responses[at(k)]);
        for (INT4 r : used)
            y.push_back(g_CellStore.real(offset + r));
        NestedAnova a;
        if (!mComputeNestedAnova(levels, nf, y, a))
            return true;
        putNested(a, responses[at(k)], factors);
    }
    return true;
}

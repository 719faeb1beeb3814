#include "stats/cluster/cluster_core.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "host/vm/vm.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool mCheckClusterColumns(const std::vector<INT4>& columns, INT4& n) {
    n = 0;
    for (std::size_t a = 0; a < columns.size(); ++a) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, columns[a]);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (a == 0) {
            n = rows;
            if (n < 2) {
                mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
                return false;
            }
        } else if (rows != n) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
        if (std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(a), columns[a]) !=
            columns.begin() + static_cast<std::ptrdiff_t>(a)) {
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return false;
        }
    }
    return true;
}

bool mClusterColumnsHaveMissing(const std::vector<INT4>& columns, INT4 n) {
    // a cell read through the worksheet costs about as much as reading 32 values
    for (INT4 column : columns)
        for (INT4 r = 1; r <= n; ++r) {
            mBreakPoint(32);
            if (mColumnValue(column, r) == kMissingValue)
                return true;
        }
    return false;
}

void mLoadClusterData(const std::vector<INT4>& columns, INT4 n, ClusterData& data) {
    data.n = n;
    data.p = static_cast<INT4>(columns.size());
    data.values.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(data.p), 0.0);
    for (INT4 v = 0; v < data.p; ++v) {
        const INT4 column = columns[static_cast<std::size_t>(v)];
        for (INT4 i = 0; i < n; ++i) {
            mBreakPoint(32);
            data.values[static_cast<std::size_t>(i) * data.p + v] = mColumnValue(column, i + 1);
        }
    }
}

bool mComputeColumnScales(ClusterData& data) {
    data.mean.assign(static_cast<std::size_t>(data.p), 0.0);
    data.sd.assign(static_cast<std::size_t>(data.p), 0.0);
    for (INT4 v = 0; v < data.p; ++v) {
        double s1 = 0.0, s2 = 0.0;
        for (INT4 i = 0; i < data.n; ++i) {
            const double x = data.at(i, v);
            s1 += x;
            s2 += x * x;
        }
        const double c = s2 - s1 * s1 / data.n;
        if (c <= 1E-5) {
            mPutErrorText(mStringText(MSG_CONSTANT_COLUMN));
            return false;
        }
        data.sd[static_cast<std::size_t>(v)] = std::sqrt(c / (data.n - 1));
        data.mean[static_cast<std::size_t>(v)] = s1 / data.n;
    }
    return true;
}

void mStandardiseClusterData(ClusterData& data) {
    for (INT4 i = 0; i < data.n; ++i)
        for (INT4 v = 0; v < data.p; ++v) {
            double& x = data.values[static_cast<std::size_t>(i) * data.p + v];
            x = (x - data.mean[static_cast<std::size_t>(v)]) / data.sd[static_cast<std::size_t>(v)];
        }
}

namespace {

// x[j] = sqrt(x[j]) for the count values, two at a time where the processor can (the same
// correctly rounded roots).
void takeRoots(double* x, std::size_t count) {
    std::size_t j = 0;
#if defined(__SSE2__)
    for (; j + 2 <= count; j += 2)
        _mm_storeu_pd(x + j, _mm_sqrt_pd(_mm_loadu_pd(x + j)));
#endif
    for (; j < count; ++j)
        x[j] = std::sqrt(x[j]);
}

// The largest of `largest` and the count values, as std::max(largest, x[j]) taken in turn gives
// it while `largest` is not a NaN: that takes the largest of the values that are not NaNs, in
// any order, so four runs over every fourth value are as good and do not wait for each other.
double largestFrom(double largest, const double* x, std::size_t count) {
    double a = largest, b = largest, c = largest, d = largest;
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        a = std::max(a, x[j]);
        b = std::max(b, x[j + 1]);
        c = std::max(c, x[j + 2]);
        d = std::max(d, x[j + 3]);
    }
    for (; j < count; ++j)
        a = std::max(a, x[j]);
    return std::max(std::max(a, b), std::max(c, d));
}

} // namespace

double mComputeObsDistances(const ClusterData& data, INT4 code, std::vector<double>& D) {
    const INT4 n = data.n, p = data.p;
    const std::size_t total = mPackedSize(n);
    D.clear();
    D.reserve(total);
    // The triangle is written whole, in order: its pages are given at once, not a fault each.
    // Small pages, no huge-page advice: the steps' reads of one pair in each row, a row apart,
    // would share fewer address translations on huge pages, but where most memory holds cached
    // files (the usual state of a machine that has run a while) the kernel compacts memory to
    // make each of them (10^4 objects, 3 columns, after another program's run: processor time
    // 0.6 s and system time 1.0 s on huge pages, 0.75 s and 0.2 s on small ones).
    host::vm::prefault(D.data(), total * sizeof(double));
    // Pearson distance without standardising weights each square by the column's variance.
    const bool weighted = (code == DIST_PEARSON || code == DIST_SQ_PEARSON) && !data.standardise;
    const bool root = code == DIST_EUCLIDEAN || code == DIST_PEARSON;
    std::vector<double> variance(static_cast<std::size_t>(p));
    if (weighted)
        for (INT4 v = 0; v < p; ++v)
            variance[static_cast<std::size_t>(v)] =
                data.sd[static_cast<std::size_t>(v)] * data.sd[static_cast<std::size_t>(v)];
    // The columns one after another, so that row i's distances to the rows before it are summed
    // column by column over all of them at once, each pair's sum still in column order.
    std::vector<double> columns(static_cast<std::size_t>(n) * static_cast<std::size_t>(p));
    for (INT4 i = 0; i < n; ++i)
        for (INT4 v = 0; v < p; ++v)
            columns[static_cast<std::size_t>(v) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] =
                data.at(i, v);
    std::vector<double> row(static_cast<std::size_t>(n));
    double dmax = 0.0;
    for (INT4 i = 2; i <= n; ++i) {
        mBreakPoint(int64_t{p} * (i - 1));
        const std::size_t count = static_cast<std::size_t>(i - 1);
        double* const sum = row.data();
        std::fill(sum, sum + count, 0.0);
        for (INT4 v = 0; v < p; ++v) {
            const double* const x =
                columns.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(n);
            const double xi = x[i - 1];
            if (code == DIST_MANHATTAN) {
                for (std::size_t j = 0; j < count; ++j)
                    sum[j] += std::fabs(xi - x[j]);
            } else if (weighted) {
                const double w = variance[static_cast<std::size_t>(v)];
                for (std::size_t j = 0; j < count; ++j) {
                    const double d = xi - x[j];
                    sum[j] += d * d / w;
                }
            } else {
                for (std::size_t j = 0; j < count; ++j) {
                    const double d = xi - x[j];
                    sum[j] += d * d;
                }
            }
        }
        if (root)
            takeRoots(sum, count);
        dmax = largestFrom(dmax, sum, count);
        D.insert(D.end(), sum, sum + count);
    }
    return dmax;
}

bool mCheckDistanceMatrix(INT4 matrix, INT4& n) {
    n = mGetRCColCtByRef(MATRIX_VARIABLE, matrix);
    if (mGetRCRowCtByRef(MATRIX_VARIABLE, matrix) != n) {
        mPutErrorText(mStringText(MSG_DISTANCE_MATRIX_MUST_BE_SQUARE));
        return false;
    }
    if (n < 2) {
        mPutErrorText(mStringText(MSG_ILLEGAL_DISTANCE_MATRIX));
        return false;
    }
    for (INT4 c = 2; c <= n; ++c)
        for (INT4 r = 1; r < c; ++r) {
            const double x = mGetNumericMatrixCell(matrix, r, c);
            if (x == kMissingValue || !(x >= 0.0)) {
                mPutErrorText(mStringText(MSG_DISTANCE_MATRIX_CANNOT_HAVE_NEGATIVE_OR));
                return false;
            }
        }
    return true;
}

double mReadDistanceMatrix(INT4 matrix, INT4 n, std::vector<double>& D) {
    D.assign(mPackedSize(n), 0.0);
    double dmax = 0.0;
    for (INT4 c = 2; c <= n; ++c)
        for (INT4 r = 1; r < c; ++r) {
            const double x = mGetNumericMatrixCell(matrix, r, c);
            D[mLowerPackedIndex(c, r)] = x;
            dmax = std::max(dmax, x);
        }
    return dmax;
}

bool mStoreDistanceMatrix(INT4 matrix, INT4 n, const std::vector<double>& D) {
    const INT4 severe = mGetSevereErrorCount(), errors = mGetErrorCount();
    mAllocMatrixStorage(n, n, matrix, 0, 1, g_CellStore);
    if (mGetSevereErrorCount() != severe || mGetErrorCount() != errors)
        return false;
    for (INT4 c = 1; c <= n; ++c)
        for (INT4 r = 1; r <= n; ++r)
            mSetNumericMatrixCell(matrix, r, c,
                                  r == c ? 0.0 : D[mLowerPackedIndex(std::max(r, c), std::min(r, c))]);
    return true;
}

namespace {

// The distance of the merged cluster J + I to cluster c of nc objects from their distances
// before the merge (Lance and Williams' formulas), for linkage L.
template <INT4 L>
inline double mergedDistance(double nI, double nJ, double nc, double dIJ, double dIc, double dJc) {
    if constexpr (L == LINK_AVERAGE)
        return (nJ * dJc + nI * dIc) / (nI + nJ);
    else if constexpr (L == LINK_CENTROID)
        return (nJ * dJc + nI * dIc) / (nI + nJ) - nI * nJ * dIJ / ((nI + nJ) * (nI + nJ));
    else if constexpr (L == LINK_COMPLETE)
        return std::max(dIc, dJc);
    else if constexpr (L == LINK_MCQUITTY)
        return 0.5 * (dIc + dJc);
    else if constexpr (L == LINK_MEDIAN)
        return 0.5 * (dIc + dJc) - 0.25 * dIJ;
    else if constexpr (L == LINK_SINGLE)
        return std::min(dIc, dJc);
    else
        return ((nc + nJ) * dJc + (nI + nc) * dIc - nc * dIJ) / (nI + nJ + nc);
}

// The agglomeration over the packed triangle D of m objects. Row i (from 1) of the triangle holds
// the pairs (i, j), j < i, from D[rowStart(i)] on.
class Agglomerator {
public:
    Agglomerator(INT4 m, std::vector<double>& D)
        : D_(D.data()), sizes_(static_cast<std::size_t>(m) + 1, 1),
          rowBest_(static_cast<std::size_t>(m) + 1, -1.0), rowColumn_(static_cast<std::size_t>(m) + 1, 0),
          live_(static_cast<std::size_t>(m)) {
        for (INT4 i = 1; i <= m; ++i)
            live_[static_cast<std::size_t>(i - 1)] = i;
        for (INT4 i = 2; i <= m; ++i)
            scanRow(i);
    }

    // The next step's pair: the smallest of the rows' minima, among equals the last row's. False
    // when no pair is left.
    bool nextPair(INT4& I, INT4& J, double& dIJ) const {
        double best = -1.0;
        I = 0;
        J = 0;
        for (const INT4 i : live_) {
            const INT4 column = rowColumn_[static_cast<std::size_t>(i)];
            const double d = rowBest_[static_cast<std::size_t>(i)];
            if (column != 0 && (best < 0.0 || d <= best)) {
                best = d;
                I = i;
                J = column;
            }
        }
        dIJ = best;
        return I != 0;
    }

    INT4 size(INT4 c) const { return sizes_[static_cast<std::size_t>(c)]; }

    // Joins cluster I to J (J < I) at the distance dIJ with linkage L.
    template <INT4 L> void merge(INT4 I, INT4 J, double dIJ) {
        const double nI = sizes_[static_cast<std::size_t>(I)], nJ = sizes_[static_cast<std::size_t>(J)];
        // Row and column I are dead: the scans pass the columns of absorbed clusters by.
        sizes_[static_cast<std::size_t>(J)] = static_cast<INT4>(nI + nJ);
        sizes_[static_cast<std::size_t>(I)] = 0;
        rowBest_[static_cast<std::size_t>(I)] = -1.0;
        rowColumn_[static_cast<std::size_t>(I)] = 0;
        const auto first = live_.begin();
        const std::size_t atJ = static_cast<std::size_t>(std::lower_bound(first, live_.end(), J) - first);
        const std::size_t atI = static_cast<std::size_t>(std::lower_bound(first, live_.end(), I) - first);
        live_.erase(first + static_cast<std::ptrdiff_t>(atI));
        const std::size_t count = live_.size();
        const INT4* const live = live_.data();
        const INT4* const sizes = sizes_.data();
        double* const D = D_; // a local copy: the compiler keeps the prefetches over it
        double* const rowI = D + rowStart(I);
        double* const rowJ = D + rowStart(J);
        // The clusters c < J: the pair (J, c) in row J, (I, c) in row I.
        for (std::size_t t = 0; t < atJ; ++t) {
            const INT4 c = live[t];
            rowJ[c - 1] = mergedDistance<L>(nI, nJ, sizes[c], dIJ, rowI[c - 1], rowJ[c - 1]);
        }
        // The clusters c > J hold the pair (c, J) in their rows, and so (c, I) when c > I: each a
        // row apart, far beyond what the processor fetches ahead by itself, so they are asked for
        // kAhead rows ahead. Each such row then gets its smallest distance anew.
        for (std::size_t t = atJ + 1; t < atI; ++t) {
            if (t + kAhead < count) {
                const INT4 c = live[t + kAhead];
                __builtin_prefetch(D + rowStart(c) + (J - 1), 1);
                if (c > I)
                    __builtin_prefetch(D + rowStart(c) + (I - 1));
            }
            const INT4 c = live[t];
            double& Jc = D[rowStart(c) + static_cast<std::size_t>(J - 1)];
            Jc = mergedDistance<L>(nI, nJ, sizes[c], dIJ, rowI[c - 1], Jc);
            newInRow(c, J, I, Jc);
        }
        for (std::size_t t = atI; t < count; ++t) {
            if (t + kAhead < count) {
                double* const ahead = D + rowStart(live[t + kAhead]);
                __builtin_prefetch(ahead + (J - 1), 1);
                __builtin_prefetch(ahead + (I - 1));
            }
            const INT4 c = live[t];
            double* const rowC = D + rowStart(c);
            const double d = mergedDistance<L>(nI, nJ, sizes[c], dIJ, rowC[I - 1], rowC[J - 1]);
            rowC[J - 1] = d;
            newInRow(c, J, I, d);
        }
        scanRow(J);
    }

private:
    static constexpr std::size_t kAhead = 32;

    static std::size_t rowStart(INT4 i) { return mLowerPackedIndex(i, 1); }

    // The smallest live distance of row i (over j < i) and its column, among equals the last
    // column: the step's pair is the smallest of the rows' minima, among equals the last row's, the
    // pair a scan of the whole triangle in its stored order would take last.
    void scanRow(INT4 i) {
        mBreakPoint(i);
        double best = -1.0;
        INT4 column = 0;
        const double* row = D_ + rowStart(i);
        for (const INT4 j : live_) {
            if (j >= i)
                break;
            const double d = row[j - 1];
            if (d >= 0.0 && (best < 0.0 || d <= best)) {
                best = d;
                column = j;
            }
        }
        rowBest_[static_cast<std::size_t>(i)] = best;
        rowColumn_[static_cast<std::size_t>(i)] = column;
    }

    // Row c's pair (c, J) became d by the merge of I into J. Only that pair changed in the row;
    // (c, I), now dead, was not its smallest unless the row is scanned again, as it is when its
    // smallest was (c, J) or (c, I).
    void newInRow(INT4 c, INT4 J, INT4 I, double d) {
        const INT4 column = rowColumn_[static_cast<std::size_t>(c)];
        if (column == J || column == I) {
            scanRow(c);
            return;
        }
        const double held = rowBest_[static_cast<std::size_t>(c)];
        if (d >= 0.0 && (column == 0 || d < held || (d <= held && J > column))) {
            rowBest_[static_cast<std::size_t>(c)] = d;
            rowColumn_[static_cast<std::size_t>(c)] = J;
        }
    }

    double* D_;
    std::vector<INT4> sizes_; // objects in cluster c (from 1), 0 once absorbed
    std::vector<double> rowBest_;
    std::vector<INT4> rowColumn_;
    std::vector<INT4> live_; // the live clusters in increasing order: the steps go over them alone
};

} // namespace

void mAgglomerate(INT4 linkage, INT4 m, std::vector<double>& D, double dmax, INT4 finalCount, double level,
                  Agglomeration& a) {
    const std::size_t steps = static_cast<std::size_t>(m - 1);
    a.survivor.assign(steps, 0);
    a.absorbed.assign(steps, 0);
    a.level.assign(steps, 0.0);
    a.size.assign(steps, 0);
    a.left.assign(steps, 0);
    a.membership.resize(static_cast<std::size_t>(m));
    for (INT4 i = 0; i < m; ++i)
        a.membership[static_cast<std::size_t>(i)] = i + 1;
    INT4 k = m;
    // Each row keeps its smallest distance; a step changes only row J, and column J and column I
    // of the rows below, and a row is scanned again only when the pair it held changed, so the
    // steps cost about m each instead of m^2 / 2.
    Agglomerator clusters(m, D);
    for (INT4 s = 1; s <= m - 1; ++s) {
        INT4 I = 0, J = 0;
        double dIJ = 0.0;
        const bool found = clusters.nextPair(I, J, dIJ);
        mBreakPoint(m);
        if (!found)
            break; // no pair left (refused distance matrices cannot get here)
        const INT4 joined = clusters.size(I) + clusters.size(J);
        switch (linkage) {
        case LINK_AVERAGE:
            clusters.merge<LINK_AVERAGE>(I, J, dIJ);
            break;
        case LINK_CENTROID:
            clusters.merge<LINK_CENTROID>(I, J, dIJ);
            break;
        case LINK_COMPLETE:
            clusters.merge<LINK_COMPLETE>(I, J, dIJ);
            break;
        case LINK_MCQUITTY:
            clusters.merge<LINK_MCQUITTY>(I, J, dIJ);
            break;
        case LINK_MEDIAN:
            clusters.merge<LINK_MEDIAN>(I, J, dIJ);
            break;
        case LINK_SINGLE:
            clusters.merge<LINK_SINGLE>(I, J, dIJ);
            break;
        default:
            clusters.merge<LINK_WARD>(I, J, dIJ);
            break;
        }
        const std::size_t t = static_cast<std::size_t>(s - 1);
        a.survivor[t] = J;
        a.absorbed[t] = I;
        a.level[t] = dIJ;
        a.size[t] = joined;
        const double similarity = 100.0 * (1.0 - dIJ / dmax);
        if (k == m - s + 1 && level <= similarity && finalCount <= m - s)
            k = m - s;
    }
    // The partition at the cut: the steps up to it joined each absorbed cluster I to its survivor
    // J, which names the joined cluster from then on; an object's cluster is the end of the chain
    // from its own number through the survivors of the steps that absorbed them.
    std::vector<INT4>& joinedTo = a.membership;
    for (INT4 s = 1; s <= m - k; ++s)
        joinedTo[static_cast<std::size_t>(a.absorbed[static_cast<std::size_t>(s - 1)] - 1)] =
            a.survivor[static_cast<std::size_t>(s - 1)];
    for (INT4 i = 1; i <= m; ++i) {
        INT4 root = joinedTo[static_cast<std::size_t>(i - 1)];
        while (joinedTo[static_cast<std::size_t>(root - 1)] != root)
            root = joinedTo[static_cast<std::size_t>(root - 1)];
        // the chain is walked once: every object on it now points at its end
        for (INT4 j = i; joinedTo[static_cast<std::size_t>(j - 1)] != root;) {
            const INT4 up = joinedTo[static_cast<std::size_t>(j - 1)];
            joinedTo[static_cast<std::size_t>(j - 1)] = root;
            j = up;
        }
    }
    // Clusters numbered 1..k in the order of their smallest object.
    std::vector<INT4> number(static_cast<std::size_t>(m) + 1, 0);
    INT4 next = 0;
    for (INT4& member : a.membership) {
        INT4& assigned = number[static_cast<std::size_t>(member)];
        if (assigned == 0)
            assigned = ++next;
        member = assigned;
    }
    a.k = k;
    for (INT4 s = 1; s <= m - 1; ++s)
        a.left[static_cast<std::size_t>(s - 1)] = m - s;
}

void mPrintAmalgamationSteps(bool standardise, INT4 distanceCode, INT4 linkage, INT4 m, double dmax,
                             const Agglomeration& a) {
    static const char* const kDistances[] = {"",
                                             "Absolute Correlation Coefficient Distance, ",
                                             "Correlation Coefficient Distance, ",
                                             "Euclidean Distance, ",
                                             "Manhattan Distance, ",
                                             "Pearson Distance, ",
                                             "Squared Euclidean Distance, ",
                                             "Squared Pearson Distance, "};
    static const char* const kLinkages[] = {"",
                                            "Average Linkage",
                                            "Centroid Linkage",
                                            "Complete Linkage",
                                            "McQuitty Linkage",
                                            "Median Linkage",
                                            "Single Linkage",
                                            "Ward Linkage"};
    mLineEnd();
    if (standardise)
        mLinePutText("Standardized Variables, ");
    mLinePutText(kDistances[std::clamp<INT4>(distanceCode, 0, 7)]);
    mLinePutText(kLinkages[std::clamp<INT4>(linkage, 1, 7)]);
    mLineEnd();
    mLineEnd();
    mLinePutText("Amalgamation Steps");
    mLineEnd();
    mLineEnd();
    mLinePutText("Step Number of Similarity  Distance  Clusters   New   Number of obs.");
    mLineEnd();
    mLinePutText("     clusters    level      level     joined  cluster in new cluster");
    mLineEnd();
    for (INT4 s = 1; s <= m - 1; ++s) {
        const std::size_t t = static_cast<std::size_t>(s - 1);
        mLinePutInteger(s, 3);
        mLineSkip(1);
        mLinePutInteger(m - s, 6);
        mLineSkip(4);
        mLinePutFixed(100.0 * (1.0 - a.level[t] / dmax), 8, 2);
        mLineSkip(2);
        mLinePutFixed(a.level[t], 10, 3);
        mLineSkip(2);
        mLinePutInteger(a.survivor[t], 4);
        mLinePutInteger(a.absorbed[t], 5);
        mLinePutInteger(a.survivor[t], 6);
        mLineSkip(2);
        mLinePutInteger(a.size[t], 10);
        mLineEnd();
    }
}

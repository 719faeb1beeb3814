#include "stats/cluster/cluster_core.h"

#include "base/missing_value.h"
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
            mPutErrorText("Constant column");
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

double mComputeObsDistances(const ClusterData& data, INT4 code, std::vector<double>& D) {
    D.assign(mPackedSize(data.n), 0.0);
    double dmax = 0.0;
    // Pearson distance without standardising weights each square by the column's variance.
    const bool weighted = (code == DIST_PEARSON || code == DIST_SQ_PEARSON) && !data.standardise;
    std::size_t at = 0;
    for (INT4 i = 2; i <= data.n; ++i)
        for (INT4 j = 1; j < i; ++j) {
            mBreakPoint(data.p);
            double sum = 0.0;
            for (INT4 v = 0; v < data.p; ++v) {
                const double d = data.at(i - 1, v) - data.at(j - 1, v);
                if (code == DIST_MANHATTAN)
                    sum += std::fabs(d);
                else if (weighted)
                    sum +=
                        d * d / (data.sd[static_cast<std::size_t>(v)] * data.sd[static_cast<std::size_t>(v)]);
                else
                    sum += d * d;
            }
            const double distance = code == DIST_EUCLIDEAN || code == DIST_PEARSON ? std::sqrt(sum) : sum;
            D[at++] = distance;
            dmax = std::max(dmax, distance);
        }
    return dmax;
}

bool mCheckDistanceMatrix(INT4 matrix, INT4& n) {
    n = mGetRCColCtByRef(MATRIX_VARIABLE, matrix);
    if (mGetRCRowCtByRef(MATRIX_VARIABLE, matrix) != n) {
        mPutErrorText("Distance matrix must be square");
        return false;
    }
    if (n < 2) {
        mPutErrorText("Illegal distance matrix");
        return false;
    }
    for (INT4 c = 2; c <= n; ++c)
        for (INT4 r = 1; r < c; ++r) {
            const double x = mGetNumericMatrixCell(matrix, r, c);
            if (x == kMissingValue || !(x >= 0.0)) {
                mPutErrorText("Distance matrix cannot have negative or missing entries");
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

void mAgglomerate(INT4 linkage, INT4 m, std::vector<double>& D, double dmax, INT4 finalCount, double level,
                  Agglomeration& a) {
    const std::size_t steps = static_cast<std::size_t>(m - 1);
    a.survivor.assign(steps, 0);
    a.absorbed.assign(steps, 0);
    a.level.assign(steps, 0.0);
    a.size.assign(steps, 0);
    a.left.assign(steps, 0);
    a.membership.resize(static_cast<std::size_t>(m));
    std::vector<INT4> sizes(static_cast<std::size_t>(m), 1);
    for (INT4 i = 0; i < m; ++i)
        a.membership[static_cast<std::size_t>(i)] = i + 1;
    INT4 k = m;
    auto entry = [&](INT4 x, INT4 y) -> double& {
        return D[mLowerPackedIndex(std::max(x, y), std::min(x, y))];
    };
    // The smallest live distance of each row i (over j < i) and its column, among equals the last
    // column: the step's pair is the smallest of the rows' minima, among equals the last row's, the
    // pair a scan of the whole triangle in its stored order would take last. A step changes only
    // row J, and column J and column I of the rows below; a row is scanned again only when the
    // pair it held changed, so the steps cost about m each instead of m^2 / 2.
    std::vector<double> rowBest(static_cast<std::size_t>(m) + 1, -1.0);
    std::vector<INT4> rowColumn(static_cast<std::size_t>(m) + 1, 0);
    const auto scanRow = [&](INT4 i) {
        mBreakPoint(i);
        double best = -1.0;
        INT4 column = 0;
        const double* row = D.data() + mLowerPackedIndex(i, 1);
        for (INT4 j = 1; j < i; ++j) {
            const double d = row[j - 1];
            if (d >= 0.0 && sizes[static_cast<std::size_t>(j - 1)] != 0 && (best < 0.0 || d <= best)) {
                best = d;
                column = j;
            }
        }
        rowBest[static_cast<std::size_t>(i)] = best;
        rowColumn[static_cast<std::size_t>(i)] = column;
    };
    for (INT4 i = 2; i <= m; ++i)
        scanRow(i);
    for (INT4 s = 1; s <= m - 1; ++s) {
        double best = -1.0;
        INT4 I = 0, J = 0;
        for (INT4 i = 2; i <= m; ++i) {
            const INT4 column = rowColumn[static_cast<std::size_t>(i)];
            const double d = rowBest[static_cast<std::size_t>(i)];
            if (column != 0 && (best < 0.0 || d <= best)) {
                best = d;
                I = i;
                J = column;
            }
        }
        mBreakPoint(m);
        if (I == 0)
            break; // no pair left (refused distance matrices cannot get here)
        const double dIJ = best;
        const double nI = sizes[static_cast<std::size_t>(I - 1)], nJ = sizes[static_cast<std::size_t>(J - 1)];
        for (INT4 c = 1; c <= m; ++c) {
            if (c == I || c == J || sizes[static_cast<std::size_t>(c - 1)] == 0)
                continue;
            const double nc = sizes[static_cast<std::size_t>(c - 1)];
            const double dIc = entry(I, c), dJc = entry(J, c);
            double d = 0.0;
            switch (linkage) {
            case LINK_AVERAGE:
                d = (nJ * dJc + nI * dIc) / (nI + nJ);
                break;
            case LINK_CENTROID:
                d = (nJ * dJc + nI * dIc) / (nI + nJ) - nI * nJ * dIJ / ((nI + nJ) * (nI + nJ));
                break;
            case LINK_COMPLETE:
                d = std::max(dIc, dJc);
                break;
            case LINK_MCQUITTY:
                d = 0.5 * (dIc + dJc);
                break;
            case LINK_MEDIAN:
                d = 0.5 * (dIc + dJc) - 0.25 * dIJ;
                break;
            case LINK_SINGLE:
                d = std::min(dIc, dJc);
                break;
            default:
                d = ((nc + nJ) * dJc + (nI + nc) * dIc - nc * dIJ) / (nI + nJ + nc);
                break;
            }
            entry(J, c) = d;
        }
        // Row and column I are dead: the scans pass the columns of absorbed clusters by.
        sizes[static_cast<std::size_t>(J - 1)] = static_cast<INT4>(nI + nJ);
        sizes[static_cast<std::size_t>(I - 1)] = 0;
        rowBest[static_cast<std::size_t>(I)] = -1.0;
        rowColumn[static_cast<std::size_t>(I)] = 0;
        scanRow(J);
        for (INT4 c = J + 1; c <= m; ++c) {
            const INT4 column = rowColumn[static_cast<std::size_t>(c)];
            if (c == I || (column == 0 && sizes[static_cast<std::size_t>(c - 1)] == 0))
                continue;
            if (column == J || column == I) {
                scanRow(c);
                continue;
            }
            // Only the pair (c, J) changed in this row; (c, I), now dead, was not its smallest.
            const double d = entry(c, J);
            const double held = rowBest[static_cast<std::size_t>(c)];
            if (d >= 0.0 && (column == 0 || d < held || (d <= held && J > column))) {
                rowBest[static_cast<std::size_t>(c)] = d;
                rowColumn[static_cast<std::size_t>(c)] = J;
            }
        }
        const std::size_t t = static_cast<std::size_t>(s - 1);
        a.survivor[t] = J;
        a.absorbed[t] = I;
        a.level[t] = dIJ;
        a.size[t] = static_cast<INT4>(nI + nJ);
        const double similarity = 100.0 * (1.0 - dIJ / dmax);
        if (k == m - s + 1 && level <= similarity && finalCount <= m - s) {
            for (INT4& member : a.membership)
                if (member == I)
                    member = J;
            k = m - s;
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

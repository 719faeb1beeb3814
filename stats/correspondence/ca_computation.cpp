#include "stats/correspondence/ca_computation.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/levels.h"
#include "messages/message_ids.h"
#include "numeric/eigen_solver.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"

#include <cmath>
#include <string>

namespace {

constexpr double kCaComputationIntegerTolerance = 1e-12;
constexpr double kSmall = 1e-6;

std::size_t at(INT4 i, INT4 j, INT4 I) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(I) + static_cast<std::size_t>(i);
}

bool isText(INT4 column) {
    return mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
}

bool notInteger(double v) {
    return std::fabs(v - std::trunc(v + 0.5)) > kCaComputationIntegerTolerance;
}

} // namespace

// The levels of a categorical column and the level (1..k) of each of its rows; false with
// "Cannot have missing values" for a missing number or a blank text.
bool mCategoryLevels(INT4 column, INT4 rows, INT4& k, std::vector<INT4>& level) {
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    INT4 L = 0;
    k = 0;
    mFindDistinctValuesMasked(offset, rows, column, 0, k, L, g_CellStore);
    if (L == 0 || mGetSevereErrorCount() > 0 || mGetErrorCount() > 0)
        return false;
    level = mLevelsOfRows(offset, rows, L, g_CellStore);
    for (const INT4 v : level)
        if (v < 1 || v > k) { // a blank text selects no category
            mPutErrorText(mStringText(MSG_CANNOT_HAVE_MISSING_VALUES));
            return false;
        }
    return true;
}

bool mAnalysisWithinReach(double rows, double order, const std::vector<std::pair<INT4, INT4>>& levels) {
    // Some seconds of arithmetic.
    constexpr double kMostSteps = 1e10;
    if (rows * order * order + order * order * order <= kMostSteps)
        return true;
    std::string text = "Too many categories to analyze: a table of " +
                       std::to_string(static_cast<long long>(rows)) + " by " +
                       std::to_string(static_cast<long long>(order));
    for (std::size_t a = 0; a < levels.size(); ++a)
        text += (a == 0 ? "; " : ", ") + mVariableName(COLUMN_VARIABLE, levels[a].first) + " has " +
                std::to_string(levels[a].second) + " levels";
    mPutErrorText(text);
    return false;
}

bool mBuildContingencyTable(const std::vector<INT4>& columns, bool tableFlag, INT4 rowVariables,
                            INT4 columnVariables, INT4& I, INT4& J, CAArray& table) {
    const INT4 count = static_cast<INT4>(columns.size());
    if (tableFlag) {
        J = count;
        for (INT4 c = 0; c < count; ++c) {
            const INT4 column = columns[static_cast<std::size_t>(c)];
            if (isText(column)) {
                mPutErrorText(mStringText(MSG_FREQUENCIES_MUST_BE_INTEGERS));
                return false;
            }
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            if (c == 0) {
                I = rows;
                if (I < 2) {
                    mPutErrorText(mStringText(MSG_CONTINGENCY_TABLE_MUST_BE_AT_LEAST_2_2));
                    return false;
                }
            } else if (rows != I) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
                return false;
            }
            for (INT4 r = 1; r <= rows; ++r)
                if (mColumnValue(column, r) == kMissingValue) {
                    mPutErrorText(mStringText(MSG_CANNOT_HAVE_MISSING_VALUES));
                    return false;
                }
            for (INT4 r = 1; r <= rows; ++r) {
                const double v = mColumnValue(column, r);
                if (v < 0.0) {
                    mPutErrorText(mStringText(MSG_FREQUENCIES_CANNOT_BE_NEGATIVE));
                    return false;
                }
                if (notInteger(v)) {
                    mPutErrorText(mStringText(MSG_FREQUENCIES_MUST_BE_INTEGERS));
                    return false;
                }
            }
        }
        if (count < 2) {
            mPutErrorText(mStringText(MSG_TOO_FEW_COLUMNS_FOR_CONTINGENCY_TABLE));
            return false;
        }
        if (!mAnalysisWithinReach(I, J, {}))
            return false;
        table.assign(static_cast<std::size_t>(I) * static_cast<std::size_t>(J), 0.0);
        for (INT4 j = 0; j < J; ++j)
            for (INT4 i = 0; i < I; ++i)
                table[at(i, j, I)] = mColumnValue(columns[static_cast<std::size_t>(j)], i + 1);
        return true;
    }
    if (count != rowVariables + columnVariables) {
        mPutErrorText(mStringText(MSG_WRONG_NUMBER_OF_INPUT_COLUMNS));
        return false;
    }
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, columns[0]);
    for (INT4 c = 0; c < count; ++c) {
        const INT4 column = columns[static_cast<std::size_t>(c)];
        if (!isText(column))
            for (INT4 r = 1; r <= mGetRCRowCtByRef(COLUMN_VARIABLE, column); ++r)
                if (mColumnValue(column, r) == kMissingValue) {
                    mPutErrorText(mStringText(MSG_CANNOT_HAVE_MISSING_VALUES));
                    return false;
                }
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    std::vector<INT4> k(static_cast<std::size_t>(count));
    std::vector<std::vector<INT4>> level(static_cast<std::size_t>(count));
    for (INT4 c = 0; c < count; ++c)
        if (!mCategoryLevels(columns[static_cast<std::size_t>(c)], rows, k[static_cast<std::size_t>(c)],
                             level[static_cast<std::size_t>(c)]))
            return false;
    // The pairs' counts in double: two columns of many levels would overflow a 32-bit count.
    const auto levelsOf = [&k](INT4 first, INT4 variables) {
        const double a = k[static_cast<std::size_t>(first)];
        return variables == 2 ? a * k[static_cast<std::size_t>(first) + 1] : a;
    };
    const double rowCategories = levelsOf(0, rowVariables),
                 columnCategories = levelsOf(rowVariables, columnVariables);
    if (rowCategories < 2 || columnCategories < 2) {
        mPutErrorText(mStringText(MSG_CONTINGENCY_TABLE_MUST_BE_AT_LEAST_2_2));
        return false;
    }
    std::vector<std::pair<INT4, INT4>> counted;
    for (INT4 c = 0; c < count; ++c)
        counted.emplace_back(columns[static_cast<std::size_t>(c)], k[static_cast<std::size_t>(c)]);
    if (!mAnalysisWithinReach(rowCategories, columnCategories, counted))
        return false;
    I = static_cast<INT4>(rowCategories);
    J = static_cast<INT4>(columnCategories);
    table.assign(static_cast<std::size_t>(I) * static_cast<std::size_t>(J), 0.0);
    for (INT4 r = 0; r < rows; ++r) {
        auto category = [&](INT4 first, INT4 variables) {
            const INT4 a = level[static_cast<std::size_t>(first)][static_cast<std::size_t>(r)];
            if (variables == 1)
                return a - 1;
            const INT4 b = level[static_cast<std::size_t>(first) + 1][static_cast<std::size_t>(r)];
            return (a - 1) * k[static_cast<std::size_t>(first) + 1] + b - 1;
        };
        table[at(category(0, rowVariables), category(rowVariables, columnVariables), I)] += 1.0;
    }
    return true;
}

bool mCheckSupplementary(INT4 side, const std::vector<INT4>& columns, INT4 length) {
    const bool rows = side == 1;
    for (INT4 column : columns) {
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) != length) {
            mPutErrorText(rows ? "Wrong length of a supplementary row"
                               : "Wrong length of a supplementary column");
            return false;
        }
        const char* const notIntegers =
            rows ? "Supplementary row must contain integers" : "Supplementary column must contain integers";
        if (isText(column)) {
            mPutErrorText(notIntegers);
            return false;
        }
        double sum = 0.0;
        for (INT4 r = 1; r <= length; ++r)
            if (mColumnValue(column, r) == kMissingValue) {
                mPutErrorText(rows ? "Cannot have missing values in supplementary row"
                                   : "Cannot have missing values in supplementary col");
                return false;
            }
        for (INT4 r = 1; r <= length; ++r) {
            const double v = mColumnValue(column, r);
            if (v < 0.0) {
                mPutErrorText(rows ? "Supplementary row cannot have negative value"
                                   : "Supplementary column cannot have negative value");
                return false;
            }
            if (notInteger(v)) {
                mPutErrorText(notIntegers);
                return false;
            }
            sum += v;
        }
        if (sum < kSmall) {
            mPutErrorText(rows ? "Supplementary row total is zero" : "Supplementary column total is zero");
            return false;
        }
    }
    return true;
}

bool mTableTotals(INT4 I, INT4 J, const CAArray& table, CAArray& rowTotals, CAArray& columnTotals,
                  double& grand, bool check) {
    rowTotals.assign(static_cast<std::size_t>(I), 0.0);
    columnTotals.assign(static_cast<std::size_t>(J), 0.0);
    grand = 0.0;
    for (INT4 i = 0; i < I; ++i) {
        for (INT4 j = 0; j < J; ++j)
            rowTotals[static_cast<std::size_t>(i)] += table[at(i, j, I)];
        if (check && !(rowTotals[static_cast<std::size_t>(i)] > 0.0)) {
            mPutErrorText(mStringText(MSG_ROW_TOTAL_CANNOT_BE_ZERO));
            return false;
        }
        grand += rowTotals[static_cast<std::size_t>(i)];
    }
    for (INT4 j = 0; j < J; ++j) {
        for (INT4 i = 0; i < I; ++i)
            columnTotals[static_cast<std::size_t>(j)] += table[at(i, j, I)];
        if (check && !(columnTotals[static_cast<std::size_t>(j)] > 0.0)) {
            mPutErrorText(mStringText(MSG_COLUMN_TOTAL_CANNOT_BE_ZERO));
            return false;
        }
    }
    return true;
}

void mDivideByMargins(INT4 mode, INT4 I, INT4 J, const CAArray& table, const CAArray& divisors,
                      CAArray& out) {
    out.assign(static_cast<std::size_t>(I) * static_cast<std::size_t>(J), 0.0);
    for (INT4 j = 0; j < J; ++j)
        for (INT4 i = 0; i < I; ++i)
            out[at(i, j, I)] = table[at(i, j, I)] / divisors[static_cast<std::size_t>(mode == 1 ? i : j)];
}

bool mExpectedAndInertia(INT4 I, INT4 J, const CAArray& table, const CAArray& r, const CAArray& c, double N,
                         CAInertia& out) {
    const std::size_t size = static_cast<std::size_t>(I) * static_cast<std::size_t>(J);
    out.expected.assign(size, 0.0);
    out.difference.assign(size, 0.0);
    out.chiSquare.assign(size, 0.0);
    out.relative.assign(size, 0.0);
    out.total = 0.0;
    for (INT4 i = 0; i < I; ++i)
        for (INT4 j = 0; j < J; ++j) {
            const std::size_t x = at(i, j, I);
            const double e = N * (c[static_cast<std::size_t>(j)] * r[static_cast<std::size_t>(i)]);
            const double d = table[x] - e;
            out.expected[x] = e;
            out.difference[x] = d;
            out.chiSquare[x] = d * d / e;
            out.total += out.chiSquare[x] / N;
        }
    if (!(out.total > kSmall)) {
        mPutErrorText(mStringText(MSG_INERTIA_IS_ZERO_ANALYSIS_IS_IMPOSSIBLE));
        return false;
    }
    for (std::size_t x = 0; x < size; ++x)
        out.relative[x] = out.chiSquare[x] / N / out.total;
    return true;
}

void mStandardizedResiduals(INT4 rows, INT4 cols, double total, const CAArray& table, const CAArray& r,
                            const CAArray& c, CAArray& S, CAArray& A) {
    S.assign(table.size(), 0.0);
    for (INT4 j = 0; j < cols; ++j)
        for (INT4 i = 0; i < rows; ++i) {
            const double rc = r[static_cast<std::size_t>(i)] * c[static_cast<std::size_t>(j)];
            S[at(i, j, rows)] = (table[at(i, j, rows)] / total - rc) / std::sqrt(rc);
        }
    A.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(cols), 0.0);
    for (INT4 l = 0; l < cols; ++l)
        for (INT4 j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (INT4 i = 0; i < rows; ++i)
                sum += S[at(i, j, rows)] * S[at(i, l, rows)];
            A[at(j, l, cols)] = sum;
        }
}

bool mSymmetricEigen(INT4 n, CAArray& A, CAArray& lambda, CAArray& z) {
    CAArray d(static_cast<std::size_t>(n)), e(static_cast<std::size_t>(n));
    z.assign(A.size(), 0.0);
    INT4 error = 0;
    mTridiagonalize(n, n, A.data(), d.data(), e.data(), z.data());
    mTridiagonalQL(n, n, d.data(), e.data(), z.data(), error);
    if (error != 0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    lambda.assign(static_cast<std::size_t>(n), 0.0);
    for (INT4 k = 0; k < n; ++k)
        lambda[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(n - 1 - k)];
    return true;
}

bool mCADecompose(INT4 I, INT4 J, double N, const CAArray& table, const CAArray& r, const CAArray& c,
                  CADecomposition& out) {
    CAArray s, A, z;
    mStandardizedResiduals(I, J, N, table, r, c, s, A);
    if (!mSymmetricEigen(J, A, out.lambda, z))
        return false;
    INT4 K = 0;
    while (K < J && out.lambda[static_cast<std::size_t>(K)] >= kSmall)
        ++K;
    if (K == J)
        K = J - 1;
    out.K = K;
    out.rowStandard.assign(static_cast<std::size_t>(I) * static_cast<std::size_t>(K), 0.0);
    out.rowPrincipal = out.rowStandard;
    out.columnStandard.assign(static_cast<std::size_t>(J) * static_cast<std::size_t>(K), 0.0);
    out.columnPrincipal = out.columnStandard;
    for (INT4 k = 0; k < K; ++k) {
        const double root = std::sqrt(out.lambda[static_cast<std::size_t>(k)]);
        const INT4 vector = J - 1 - k;
        for (INT4 i = 0; i < I; ++i) {
            double u = 0.0;
            for (INT4 j = 0; j < J; ++j)
                u += s[at(i, j, I)] * z[at(j, vector, J)];
            u /= root;
            const double a = u / std::sqrt(r[static_cast<std::size_t>(i)]);
            out.rowStandard[at(i, k, I)] = a;
            out.rowPrincipal[at(i, k, I)] = root * a;
        }
        for (INT4 j = 0; j < J; ++j) {
            const double b = z[at(j, vector, J)] / std::sqrt(c[static_cast<std::size_t>(j)]);
            out.columnStandard[at(j, k, J)] = b;
            out.columnPrincipal[at(j, k, J)] = root * b;
        }
    }
    return true;
}

void mSupplementaryCoordinates(const std::vector<INT4>& columns, INT4 length, INT4 ncom,
                               const CAArray& standard, const CAArray& otherMasses, double N,
                               const CAArray& lambda, CASupplementary& out) {
    const INT4 count = static_cast<INT4>(columns.size());
    out.count = count;
    out.principal.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(ncom), 0.0);
    out.standard = out.principal;
    out.mass.assign(static_cast<std::size_t>(count), 0.0);
    out.inertia.assign(static_cast<std::size_t>(count), 0.0);
    for (INT4 s = 0; s < count; ++s) {
        const INT4 column = columns[static_cast<std::size_t>(s)];
        double total = 0.0;
        for (INT4 x = 1; x <= length; ++x)
            total += mColumnValue(column, x);
        const double mass = total / N;
        double chi = 0.0;
        for (INT4 x = 0; x < length; ++x) {
            const double e = mass * otherMasses[static_cast<std::size_t>(x)] * N;
            const double d = mColumnValue(column, x + 1) - e;
            chi += d * d / e;
        }
        out.mass[static_cast<std::size_t>(s)] = mass;
        out.inertia[static_cast<std::size_t>(s)] = chi / N;
        for (INT4 k = 0; k < ncom; ++k) {
            double f = 0.0;
            for (INT4 x = 0; x < length; ++x)
                f += mColumnValue(column, x + 1) / total * standard[at(x, k, length)];
            out.principal[at(s, k, count)] = f;
            out.standard[at(s, k, count)] = f / std::sqrt(lambda[static_cast<std::size_t>(k)]);
        }
    }
}

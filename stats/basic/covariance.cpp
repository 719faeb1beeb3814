#include "stats/basic/covariance.h"
#include "columns/field_formats.h"

#include "columns/column_moments.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "worksheet/row_mask.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <vector>

namespace {

struct CovarianceArguments {
    std::vector<INT4> columns;
    INT4 matrix = 0;
    INT4 rows = 0;
};
CovarianceArguments g_cova;

} // namespace

double mPairwiseCovariance(const double* a, const double* b, const unsigned char* admitted, INT4 n,
                           double meanA, double meanB) {
    long double sab = 0.0L, sa = 0.0L, sb = 0.0L;
    INT4 j = 0;
    for (INT4 i = 0; i < n; ++i) {
        if (admitted[i] == 0 || a[i] == kMissingValue || b[i] == kMissingValue)
            continue;
        const long double da = static_cast<long double>(a[i]) - meanA,
                          db = static_cast<long double>(b[i]) - meanB;
        sab += da * db;
        sa += da;
        sb += db;
        ++j;
    }
    if (j <= 1)
        return kMissingValue;
    return static_cast<double>((sab - sa * sb / j) / (j - 1));
}

INT4 mParseCovariance(CellStore&) {
    g_cova = CovarianceArguments{};
    const INT4 n = mGetArgCount();
    if (n < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    INT4 columns = n;
    if (mGetArgKind(n) == ARG_MATRIX) {
        g_cova.matrix = mGetArgId(n);
        columns = n - 1;
        if (columns < 2) {
            mQueueMessage(MSG_ARGUMENT_CONFLICT, ERROR_MSG);
            return 0;
        }
    }
    std::vector<INT4> pairs;
    for (INT4 i = 1; i <= columns; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        g_cova.columns.push_back(mGetArgId(i));
        pairs.push_back(ARG_COLUMN);
        pairs.push_back(mGetArgId(i));
    }
    mCheckEqualLengths(g_cova.rows, columns, pairs.data());
    if (mCommandFailed())
        return 0;
    if (mCountRowsInMask(g_cova.rows) < 1)
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
    return 0;
}

INT4 mPrintCovariances(CellStore& store) {
    if (mCommandFailed())
        return 0;
    const INT4 k = static_cast<INT4>(g_cova.columns.size());
    const INT4 rows = g_cova.rows;
    if (g_cova.matrix > 0) {
        mAllocMatrixStorage(k, k, g_cova.matrix, 0, 1, store);
        if (mCommandFailed())
            return 0;
    }
    std::vector<unsigned char> admitted(static_cast<std::size_t>(rows));
    for (INT4 r = 1; r <= rows; ++r)
        admitted[static_cast<std::size_t>(r - 1)] = mIsRowInMask(r) != 0 ? 1 : 0;
    std::vector<std::vector<double>> data(static_cast<std::size_t>(k));
    std::vector<double> means(static_cast<std::size_t>(k)), variances(static_cast<std::size_t>(k));
    for (INT4 c = 0; c < k; ++c) {
        const INT4 column = g_cova.columns[static_cast<std::size_t>(c)];
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        auto& v = data[static_cast<std::size_t>(c)];
        v.resize(static_cast<std::size_t>(rows));
        for (INT4 r = 1; r <= rows; ++r)
            v[static_cast<std::size_t>(r - 1)] = store.real(offset + r);
        double sd = kMissingValue;
        const INT4 errors = mGetErrorCount(), severe = mGetSevereErrorCount();
        mColumnMeanStdDev(column, 1, means[static_cast<std::size_t>(c)], sd, store);
        mClearMessages();
        mSetErrorCount(errors);
        mSetSevereErrorCount(severe);
        variances[static_cast<std::size_t>(c)] = sd == kMissingValue ? 0.0 : sd * sd;
    }
    std::vector<double> cov(static_cast<std::size_t>(k * k), kMissingValue);
    bool tooFew = false;
    for (INT4 r = 0; r < k; ++r)
        for (INT4 c = 0; c <= r; ++c) {
            const double v =
                mPairwiseCovariance(data[static_cast<std::size_t>(r)].data(),
                                    data[static_cast<std::size_t>(c)].data(), admitted.data(), rows,
                                    means[static_cast<std::size_t>(r)], means[static_cast<std::size_t>(c)]);
            cov[static_cast<std::size_t>(r * k + c)] = cov[static_cast<std::size_t>(c * k + r)] = v;
            if (v == kMissingValue && !tooFew) {
                mQueueMessage(MSG_NOT_ENOUGH_DATA, NOTE_MSG);
                tooFew = true;
            }
        }
    if (g_cova.matrix > 0) {
        if (tooFew) {
            mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            mAllocMatrixStorage(0, 0, g_cova.matrix, 0, 1, store);
            return 0;
        }
        const INT4 offset = mGetVarOffsetByRef(ARG_MATRIX, g_cova.matrix);
        for (INT4 i = 0; i < k * k; ++i) // column-major, symmetric
            store.setReal(offset + i + 1, cov[static_cast<std::size_t>(i)]);
        return 0;
    }
    double vmax = 0.0, vmin = 1e30;
    for (const double v : variances) {
        vmax = std::max(vmax, v);
        if (v > 0.0)
            vmin = std::min(vmin, v);
    }
    INT4 imax = 0, dmax = 0, imin = 0, dmin = 0;
    mFormatNumberEngine(vmax, 8, imax, dmax);
    mFormatNumberEngine(vmin, 6, imin, dmin);
    const INT4 d = std::min({dmin, 8, dmax});
    // names alike in 8 characters print whole enough to tell apart, the cells as wide as they
    const INT4 nameWidth = mDistinctColumnNameWidth(g_cova.columns, 8);
    const INT4 names = nameWidth > 8 ? PUTVAR_LONG : 0;
    const INT4 w = std::max(std::clamp(imax + d + 1 + (d > 0 ? 1 : 0), 8, 11), nameWidth);
    mImportantOutput();
    mSetTitleOneList(29012, g_cova.columns.data(), k);
    mEchoPendingCommand();
    const INT4 perBlock = std::clamp((g_OutputState.iOutputWidth - nameWidth) / (w + 1), 1, 20);
    for (INT4 h = 0; h < k; h += perBlock) {
        const INT4 last = std::min(k, h + perBlock);
        mLinePageControl(k - h + 3);
        mLineEnd();
        mLineSkip(nameWidth);
        for (INT4 c = h; c < last; ++c) {
            mLineSkip(w + 1 - nameWidth);
            mLinePutVarName(COLUMN_VARIABLE, g_cova.columns[static_cast<std::size_t>(c)], 0, nameWidth,
                            PUTVAR_RIGHT | names);
        }
        mLineEnd();
        for (INT4 r = h; r < k; ++r) {
            mLinePutVarName(COLUMN_VARIABLE, g_cova.columns[static_cast<std::size_t>(r)], 0, nameWidth,
                            names);
            for (INT4 c = h; c < last && c <= r; ++c) {
                mLineSkip(1);
                // a variance or covariance far below the largest keeps digits of its own
                mLinePutNonzero(cov[static_cast<std::size_t>(r * k + c)], w, d);
            }
            mLineEnd();
        }
    }
    mLineEnd();
    return 0;
}

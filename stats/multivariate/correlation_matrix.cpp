#include "stats/multivariate/correlation_matrix.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <cmath>
#include <string>

namespace {

double value(INT4 offsetPlusOne, INT4 i) {
    return g_CellStore.real(offsetPlusOne - 1 + i);
}

} // namespace

bool mRowHasMissing(const std::vector<INT4>& offsets, INT4 i) {
    for (const INT4 offset : offsets)
        if (value(offset, i) == kMissingValue)
            return true;
    return false;
}

void mComputeCorrelationMatrix(std::vector<double>& means, std::vector<double>& scales,
                               std::vector<double>& matrix, INT4& incomplete,
                               const std::vector<INT4>& offsets, const std::vector<INT4>& columns,
                               const INT4& n, const INT4& p, const INT4& choice) {
    const auto P = static_cast<std::size_t>(p);
    means.assign(P, 0.0);
    scales.assign(P, 0.0);
    matrix.assign(P * P, 0.0);
    incomplete = 0;
    std::vector<char> complete(static_cast<std::size_t>(n) + 1, 0);
    for (INT4 i = 1; i <= n; ++i) {
        mBreakPoint(p);
        if (mRowHasMissing(offsets, i)) {
            ++incomplete;
            continue;
        }
        complete[static_cast<std::size_t>(i)] = 1;
        for (std::size_t j = 0; j < P; ++j)
            means[j] += value(offsets[j], i);
    }
    const INT4 m = n - incomplete;
    if (m < 2) {
        const std::string text = "Must have at least two nonmissing rows.";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        return;
    }
    for (double& mean : means)
        mean /= m;
    const bool correlation = choice == MATRIX_CORRELATION;
    std::vector<double> u(P);
    for (INT4 i = 1; i <= n; ++i) {
        mBreakPoint(int64_t{p} * p);
        if (complete[static_cast<std::size_t>(i)] == 0)
            continue;
        for (std::size_t j = 0; j < P; ++j)
            u[j] = value(offsets[j], i) - means[j];
        for (std::size_t j = 0; j < P; ++j) {
            if (correlation)
                scales[j] += u[j] * u[j];
            double* row = &matrix[j];
            for (std::size_t k = 0; k <= j; ++k)
                row[k * P] += u[k] * u[j];
        }
    }
    for (std::size_t j = 0; j < P; ++j) {
        if (correlation) {
            const double s = scales[j];
            const double v = m * means[j] * means[j];
            if (v + s < 1e-30 || s < 2e-7 * v) {
                char field[32] = {};
                INT4 length = 0;
                mGetVarNameField(COLUMN_VARIABLE, columns[j], field, 8, 1, 0, length);
                mLineEnd();
                mLinePutString(10, "* ERROR * ");
                mLinePutTrimmed(field, 8);
                mLinePutText(" is nearly zero or nearly constant.");
                mLineEndAsError();
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                return;
            }
            scales[j] = std::sqrt(s);
        }
        for (std::size_t k = 0; k <= j; ++k) {
            double& r = matrix[j + k * P];
            r = correlation && k == j
                    ? 1.0
                    : r / (correlation ? scales[j] * scales[k] : static_cast<double>(m - 1));
            matrix[k + j * P] = r;
        }
    }
}

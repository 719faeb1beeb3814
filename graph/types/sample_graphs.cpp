#include "graph/types/sample_graphs.h"

#include "graph/requests/graph_request.h"
#include "numeric/dist_front_ends.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable_id.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The non-missing values of the rows that the row mask admits.
std::vector<double> presentValues(INT4 column, CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    std::vector<double> values;
    for (INT4 r = 1; r <= rows; ++r) {
        const double x = store.real(offset + r);
        if (x != kMissingValue && mIsRowInMask(r) != 0)
            values.push_back(x);
    }
    return values;
}

} // namespace

void mMeanInterval(const INT4& distribution, const INT4& column, const double& alpha, const double& sigma,
                   double& mean, double& lower, double& upper, CellStore& store) {
    const std::vector<double> values = presentValues(column, store);
    mean = lower = upper = kMissingValue;
    const INT4 n = static_cast<INT4>(values.size());
    if (n < 2)
        return;
    long double sum = 0.0L;
    for (const double x : values)
        sum += x;
    mean = static_cast<double>(sum / n);
    long double squares = 0.0L;
    for (const double x : values)
        squares += (static_cast<long double>(x) - mean) * (x - mean);
    double half = 0.0;
    if (distribution == MEAN_INTERVAL_Z) {
        half = mNormalQuantileChecked(1.0 - alpha) * sigma / std::sqrt(static_cast<double>(n));
    } else {
        const double s = static_cast<double>(std::sqrt(squares / (n - 1)));
        half = mTQuantileFromCdf(1.0 - alpha, n - 1) * s / std::sqrt(static_cast<double>(n));
    }
    lower = mean - half;
    upper = mean + half;
}

std::string mColumnNameText(INT4 column) {
    char name[40] = {};
    mGetVarNameText(COLUMN_VARIABLE, column, 0, name, sizeof name);
    std::string text = name;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

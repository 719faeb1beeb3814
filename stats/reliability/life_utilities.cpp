#include "stats/reliability/life_utilities.h"

#include "services/number_format.h"

#include <algorithm>
#include <cmath>

INT4 mChooseDecimals(double x, INT4 digits) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, digits, integerDigits, decimals);
    if (std::fabs(x) > 1.0)
        return std::min<INT4>(decimals, 4);
    // Beyond 5 leading zeros the value keeps all its significant digits.
    if (decimals - digits <= 5)
        return std::min<INT4>(decimals - digits + 4, 6);
    return decimals;
}

void mVisitLifeColumns(const std::vector<std::vector<INT4>>& lists,
                       const std::function<double(INT4 column, INT4 row)>& levelCode,
                       std::vector<INT4>& rows) {
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
        for (auto column = list->rbegin(); column != list->rend(); ++column) {
            const INT4 c = *column;
            std::stable_sort(rows.begin(), rows.end(),
                             [&](INT4 a, INT4 b) { return levelCode(c, a) < levelCode(c, b); });
        }
}

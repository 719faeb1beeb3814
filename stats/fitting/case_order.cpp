#include "stats/fitting/case_order.h"

#include <algorithm>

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

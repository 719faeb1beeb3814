// The design columns of a model term for one row, as the logistic models and life regression
// build them: the products, over the term's columns in order (the last varying fastest), of each
// column's part: a factor's indicators of its levels other than the first (the reference), a
// covariate's value. The labels of the same columns come from regline::crossLabels.
#pragma once
#include "base/types.h"

#include <utility>
#include <vector>

// The indicators of v's level among levels[1], levels[2], ... (1 where v equals it, else 0).
void mFactorIndicators(double v, const std::vector<double>& levels, std::vector<double>& part);

// Appends the term's design columns to `out`; partOf(column, part) fills a column's part.
template <class PartOf>
void mAppendTermColumns(const std::vector<INT4>& term, PartOf partOf, std::vector<double>& out) {
    std::vector<double> crossed{1.0};
    std::vector<double> part, next;
    for (INT4 c : term) {
        part.clear();
        partOf(c, part);
        next.clear();
        for (double a : crossed)
            for (double b : part)
                next.push_back(a * b);
        std::swap(crossed, next);
    }
    out.insert(out.end(), crossed.begin(), crossed.end());
}

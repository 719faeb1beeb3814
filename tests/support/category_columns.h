// Category columns for the tests of charts' categories: a text column and a numeric column.
#pragma once
#include "graph/regions/chart_categories.h"

#include <string>
#include <utility>
#include <vector>

inline CategoryColumn texts(std::vector<std::string> t) {
    CategoryColumn c;
    c.text = true;
    c.texts = std::move(t);
    return c;
}
inline CategoryColumn numbers(std::vector<double> x) {
    CategoryColumn c;
    c.numbers = std::move(x);
    return c;
}

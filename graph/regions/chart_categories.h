// The categories of a chart axis: the distinct values of the category variable in order of first
// appearance, over one graph or merged over every graph that shares the axis, and every data
// value turned into the number of its category.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// One graph's category variable: numbers, or texts when `text` is set.
struct CategoryColumn {
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

struct CategoryList {
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    // merged lists: in how many graphs each category occurs
    std::vector<INT4> graphCounts;
    // the smallest and largest numeric category, missing values left out (the missing value and
    // its negative when there is none)
    double minimum = 0.0, maximum = 0.0;
    INT4 count() const { return static_cast<INT4>(text ? texts.size() : numbers.size()); }
};

// The categories of one graph.
CategoryList mCollectCategories(const CategoryColumn& column);
// The categories of all graphs merged. Text and numeric variables mixed give the error line
// "Categorical variables must all be text or numeric. " and an empty list. With `sameCategories`
// (a chart ordered by INCREASING or DECREASING under a common axis) a category missing from some
// graphs queues message 149.
CategoryList mCollectCommonCategories(const std::vector<CategoryColumn>& graphs, bool sameCategories);
// Each value's category number (from 1); 0 where no category matches.
std::vector<INT4> mMapDataToCategories(const CategoryColumn& column, const CategoryList& list);

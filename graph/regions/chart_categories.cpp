#include "graph/regions/chart_categories.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>

namespace {

bool sameNumber(double a, double b) {
    if (mIsMissingValue(a) || mIsMissingValue(b))
        return mIsMissingValue(a) && mIsMissingValue(b);
    return std::fabs(a - b) <= 1e-14 * std::fabs(a);
}

void addNumber(CategoryList& list, double x) {
    list.numbers.push_back(x);
    list.graphCounts.push_back(1);
    if (!mIsMissingValue(x)) {
        list.minimum = std::min(list.minimum, x);
        list.maximum = std::max(list.maximum, x);
    }
}

CategoryList emptyList(bool text) {
    CategoryList list;
    list.text = text;
    list.minimum = kMissingValue;
    list.maximum = -kMissingValue;
    return list;
}

// Merges the distinct values of one graph into the list, counting the graphs a category occurs in.
void merge(CategoryList& list, const CategoryColumn& column) {
    if (column.text) {
        std::vector<std::string> seen;
        for (const std::string& raw : column.texts) {
            // Texts compare without their trailing blanks.
            const std::string t = mTrimmedRight(raw);
            if (std::find(seen.begin(), seen.end(), t) != seen.end())
                continue;
            seen.push_back(t);
            const auto at = std::find(list.texts.begin(), list.texts.end(), t);
            if (at != list.texts.end())
                ++list.graphCounts[static_cast<std::size_t>(at - list.texts.begin())];
            else {
                list.texts.push_back(t);
                list.graphCounts.push_back(1);
            }
        }
        return;
    }
    std::vector<double> seen;
    for (const double x : column.numbers) {
        if (std::any_of(seen.begin(), seen.end(), [x](double s) { return sameNumber(s, x); }))
            continue;
        seen.push_back(x);
        const auto at = std::find_if(list.numbers.begin(), list.numbers.end(),
                                     [x](double c) { return sameNumber(c, x); });
        if (at != list.numbers.end())
            ++list.graphCounts[static_cast<std::size_t>(at - list.numbers.begin())];
        else
            addNumber(list, x);
    }
}

} // namespace

CategoryList mCollectCategories(const CategoryColumn& column) {
    CategoryList list = emptyList(column.text);
    merge(list, column);
    return list;
}

CategoryList mCollectCommonCategories(const std::vector<CategoryColumn>& graphs, bool sameCategories) {
    if (graphs.empty())
        return emptyList(false);
    for (const CategoryColumn& g : graphs)
        if (g.text != graphs.front().text) {
            mPutErrorLine("Categorical variables must all be text or numeric. ");
            return emptyList(graphs.front().text);
        }
    CategoryList list = emptyList(graphs.front().text);
    for (const CategoryColumn& g : graphs)
        merge(list, g);
    if (sameCategories) {
        const INT4 total = static_cast<INT4>(graphs.size());
        for (const INT4 c : list.graphCounts)
            if (c > 0 && c < total) {
                mQueueMessage(MSG_SAME_CATEGORIES_REQUIRED, ERROR_MSG);
                break;
            }
    }
    return list;
}

std::vector<INT4> mMapDataToCategories(const CategoryColumn& column, const CategoryList& list) {
    std::vector<INT4> numbers;
    if (column.text) {
        for (const std::string& raw : column.texts) {
            const std::string t = mTrimmedRight(raw);
            const auto at = std::find(list.texts.begin(), list.texts.end(), t);
            if (at == list.texts.end()) {
                mPutInternalError("GUTIL", "384800");
                numbers.push_back(0);
            } else
                numbers.push_back(static_cast<INT4>(at - list.texts.begin()) + 1);
        }
        return numbers;
    }
    const double scale = 1e-14 * std::max(list.minimum, list.maximum);
    for (const double x : column.numbers) {
        INT4 found = 0;
        for (std::size_t i = 0; i < list.numbers.size() && found == 0; ++i) {
            const double c = list.numbers[i];
            const bool match = mIsMissingValue(x)
                                   ? mIsMissingValue(c)
                                   : !mIsMissingValue(c) && std::fabs(x - c) <= std::fabs(x) * 1e-12 + scale;
            if (match)
                found = static_cast<INT4>(i) + 1;
        }
        if (found == 0)
            mPutInternalError("GUTIL", "381000");
        numbers.push_back(found);
    }
    return numbers;
}

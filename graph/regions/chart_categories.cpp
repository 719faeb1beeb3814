#include "graph/regions/chart_categories.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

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

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Numbers by value, each with its place in a list: a value finds the first place (in list order)
// of the numbers within reach of it in log n steps, as a scan of the list would find it, so that a
// category variable with a value per row (a continuous column) costs n log n.
class NumberPlaces {
public:
    void add(double x, std::size_t place) {
        if (mIsMissingValue(x)) {
            if (missing_ == kNone)
                missing_ = place;
        } else {
            byValue_.emplace(x, place);
        }
    }
    // The first place whose number c the test takes (tested only for c within `reach` of x, which
    // must hold every c it takes); a missing value finds the first missing number. kNone when none.
    template <class Test> std::size_t first(double x, double reach, Test takes) const {
        if (mIsMissingValue(x))
            return missing_;
        std::size_t best = kNone;
        for (auto it = byValue_.lower_bound(x - reach); it != byValue_.end() && it->first <= x + reach; ++it)
            if (it->second < best && takes(it->first))
                best = it->second;
        return best;
    }

private:
    std::multimap<double, std::size_t> byValue_;
    std::size_t missing_ = kNone;
};

// Every b that sameNumber(b, x) takes lies within 1e-14 |x| / (1 - 1e-14) of x; twice 1e-14 |x|
// also holds what rounding may admit.
double sameNumberReach(double x) {
    return 2e-14 * std::fabs(x);
}

// Merges the distinct values of one graph into the list, counting the graphs a category occurs in.
void merge(CategoryList& list, const CategoryColumn& column) {
    if (column.text) {
        std::unordered_set<std::string> seen;
        std::unordered_map<std::string, std::size_t> places;
        for (std::size_t i = 0; i < list.texts.size(); ++i)
            places.emplace(list.texts[i], i);
        for (const std::string& raw : column.texts) {
            // Texts compare without their trailing blanks.
            std::string t = mTrimmedRight(raw);
            if (!seen.insert(t).second)
                continue;
            const auto at = places.find(t);
            if (at != places.end())
                ++list.graphCounts[at->second];
            else {
                places.emplace(t, list.texts.size());
                list.texts.push_back(std::move(t));
                list.graphCounts.push_back(1);
            }
        }
        return;
    }
    NumberPlaces seen, places;
    std::size_t seenCount = 0;
    for (std::size_t i = 0; i < list.numbers.size(); ++i)
        places.add(list.numbers[i], i);
    for (const double x : column.numbers) {
        const double reach = sameNumberReach(x);
        if (seen.first(x, reach, [x](double s) { return sameNumber(s, x); }) != kNone)
            continue;
        seen.add(x, seenCount++);
        const std::size_t at = places.first(x, reach, [x](double c) { return sameNumber(c, x); });
        if (at != kNone)
            ++list.graphCounts[at];
        else {
            places.add(x, list.numbers.size());
            addNumber(list, x);
        }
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
            mPutErrorLine(mStringText(MSG_CATEGORICAL_VARIABLES_MUST_ALL_BE_TEXT));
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
        std::unordered_map<std::string, std::size_t> places;
        for (std::size_t i = 0; i < list.texts.size(); ++i)
            places.emplace(list.texts[i], i);
        for (const std::string& raw : column.texts) {
            const auto at = places.find(mTrimmedRight(raw));
            if (at == places.end()) {
                mPutInternalError("GUTIL", "384800");
                numbers.push_back(0);
            } else
                numbers.push_back(static_cast<INT4>(at->second) + 1);
        }
        return numbers;
    }
    const double scale = 1e-14 * std::max(list.minimum, list.maximum);
    NumberPlaces places;
    for (std::size_t i = 0; i < list.numbers.size(); ++i)
        places.add(list.numbers[i], i);
    for (const double x : column.numbers) {
        const double tolerance = std::fabs(x) * 1e-12 + scale;
        const std::size_t at = places.first(x, 2.0 * std::max(tolerance, 0.0), [x, tolerance](double c) {
            return std::fabs(x - c) <= tolerance;
        });
        if (at == kNone)
            mPutInternalError("GUTIL", "381000");
        numbers.push_back(at == kNone ? 0 : static_cast<INT4>(at) + 1);
    }
    return numbers;
}

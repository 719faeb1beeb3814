// The computations of the control charts: for one charted column, the plotted statistic of
// every subgroup or point, the estimates of the process parameters per historical stage (or the
// given ones), and the series of the chart: the plotted values, the reference lines, the
// control or sigma limits and the centre line.
#pragma once
#include "base/types.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// One series of a chart, a value for each point: kept one value a point, or, for a line that is
// level over each stage (the centre line and the limits of most charts), as its runs of one
// value, which take no room a point.
class ChartSeries {
public:
    ChartSeries() = default;
    ChartSeries(std::vector<double> values) : values_(std::move(values)) {} // NOLINT: a series is its values
    // The runs: each the end (exclusive) of its points and their value, in order of the points.
    static ChartSeries levels(std::vector<std::pair<INT4, double>> runs) {
        ChartSeries series;
        series.runs_ = std::move(runs);
        return series;
    }

    std::size_t size() const {
        return runs_.empty() ? values_.size() : static_cast<std::size_t>(runs_.back().first);
    }
    bool empty() const { return size() == 0; }
    double operator[](std::size_t i) const {
        if (runs_.empty())
            return values_[i];
        if (runs_.size() == 1)
            return runs_.front().second;
        const auto run =
            std::upper_bound(runs_.begin(), runs_.end(), static_cast<INT4>(i),
                             [](INT4 point, const std::pair<INT4, double>& r) { return point < r.first; });
        return run == runs_.end() ? runs_.back().second : run->second;
    }
    // The values of a series kept one a point (none for runs).
    const double* data() const { return values_.data(); }
    // Whether the series is kept as runs of one value.
    bool level() const { return !runs_.empty(); }
    // Of a series kept as runs: whether the points from `from` to `to` all lie in one run, and
    // then its value.
    bool oneRun(INT4 from, INT4 to, double& value) const {
        if (runs_.empty())
            return false;
        const auto run =
            std::upper_bound(runs_.begin(), runs_.end(), from,
                             [](INT4 point, const std::pair<INT4, double>& r) { return point < r.first; });
        if (run == runs_.end() || to >= run->first)
            return false;
        value = run->second;
        return true;
    }
    // Calls f with each run's value (a series kept one a point: with each value).
    template <class F> void forEachValue(F f) const {
        if (runs_.empty())
            for (double v : values_)
                f(v);
        else
            for (const auto& run : runs_)
                f(run.second);
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = const double*;
        using reference = double;
        const_iterator() = default;
        const_iterator(const ChartSeries* series, std::size_t i) : series_(series), i_(i) {}
        double operator*() const { return (*series_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const ChartSeries* series_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = const_iterator;
    using value_type = double;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const ChartSeries& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
    }

private:
    std::vector<double> values_;
    std::vector<std::pair<INT4, double>> runs_;
};

// The stage (from 1) of each point, kept as its runs of one stage: a chart has few stages and
// may have millions of points.
class PointStages {
public:
    std::size_t size() const { return runs_.empty() ? 0 : static_cast<std::size_t>(runs_.back().first); }
    bool empty() const { return runs_.empty(); }
    void reserve(std::size_t) {}
    void push_back(INT4 stage) {
        if (runs_.empty() || runs_.back().second != stage)
            runs_.push_back({static_cast<INT4>(size()) + 1, stage});
        else
            ++runs_.back().first;
    }
    // `count` points more of one stage (push_back of each in turn)
    void append(std::size_t count, INT4 stage) {
        if (count == 0)
            return;
        if (runs_.empty() || runs_.back().second != stage)
            runs_.push_back({static_cast<INT4>(size()), stage});
        runs_.back().first += static_cast<INT4>(count);
    }
    // Whether every point is of stage `stage`.
    bool allOf(INT4 stage) const { return runs_.size() == 1 && runs_.front().second == stage; }
    // (one stage, the usual chart, answered inline; several looked up)
    INT4 operator[](std::size_t i) const { return runs_.size() == 1 ? runs_.front().second : lookUp(i); }
    // The runs: each the end (exclusive) of its points and their stage, in order of the points
    // (two runs one after the other are of two stages).
    const std::vector<std::pair<INT4, INT4>>& runs() const { return runs_; }

private:
    INT4 lookUp(std::size_t i) const {
        const auto run =
            std::upper_bound(runs_.begin(), runs_.end(), static_cast<INT4>(i),
                             [](INT4 point, const std::pair<INT4, INT4>& r) { return point < r.first; });
        return run == runs_.end() ? runs_.back().second : run->second;
    }
    std::vector<std::pair<INT4, INT4>> runs_; // the end (exclusive) of each run's points, its stage
};

struct ChartResult {
    INT4 points = 0; // plotted points
    // Without HLIN and SLIMITS: statistic, upper limit, lower limit, centre line. Otherwise the
    // statistic, the HLIN lines, with SLIMITS one upper series per multiple, one lower series
    // per multiple and the centre line.
    std::vector<ChartSeries> series;
    // subgroup counts or sample sizes (-1: none); empty for the individuals and moving-range
    // charts, whose every point is one value
    std::vector<double> n;
    // per stage: centre and standard deviation of the plotted statistic for the tests, and
    // whether the limits of the stage vary with the subgroup size
    std::vector<double> center, sigma;
    std::vector<INT4> unequal;
    PointStages stageOfPoint;
    double para[2] = {0, 0}; // the PARA values (XBAR: two; P and U: one)
    INT4 paraCount = 0;
};

// Computes the chart of the kind in g_ControlChartSettings. `values` are the column's rows (or
// the RSUB block), `sizes` the sample sizes or numbers of units of the P, NP and U charts (one
// per row; -1 where absent). False after an error line or message (the chart is not drawn).
// The values are taken over (the individuals chart keeps them as its statistic).
bool mComputeControlChart(std::vector<double> values, const std::vector<double>& sizes, ChartResult& r);

// Number of series of the chart with the current settings (without the character chart's label row).
INT4 mChartSeriesCount();

// The numbers of the detail output (output level 6) in `width` columns with `decimals` decimals:
// one too wide for the field keeps its digits in the width it needs (a mean of 10^7 is not cut
// to 1.10E+07), and a small one takes the small-value form (a sigma of 10^-6 never reads 0.000).
void mPutChartDetailValue(double value, INT4 width, INT4 decimals);
// The characters that value takes in fixed form with the decimals.
INT4 mChartFixedWidth(double value, INT4 decimals);

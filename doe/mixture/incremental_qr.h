// A least-squares QR factorization built one column at a time by Householder reflections, as the
// mixture regression and its model selection use it: a column that the columns before it (nearly)
// span is refused, so the columns taken are always of full rank.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

// A QR factorization built one column at a time by Householder reflections; a column that the
// columns before it (nearly) span is refused.
class IncrementalQR {
public:
    explicit IncrementalQR(std::size_t rows) : n_(rows) {}
    std::size_t size() const { return beta_.size(); }

    // The part of x left after projecting out the columns taken, relative to x.
    double residualShare(std::vector<double> x) const {
        const double whole = norm(x, 0);
        apply(x);
        return whole > 0.0 ? norm(x, size()) / whole : 0.0;
    }

    bool add(std::vector<double> x, double tolerance) {
        const double whole = norm(x, 0);
        apply(x);
        const std::size_t k = size();
        const double tail = norm(x, k);
        if (k >= n_ || whole == 0.0 || tail <= tolerance * whole)
            return false;
        const double alpha = x[k] > 0.0 ? -tail : tail;
        std::vector<double> v(n_, 0.0);
        for (std::size_t i = k; i < n_; ++i)
            v[i] = x[i];
        v[k] -= alpha;
        double vv = 0.0;
        for (std::size_t i = k; i < n_; ++i)
            vv += v[i] * v[i];
        std::vector<double> r(x.begin(), x.begin() + static_cast<long>(k));
        r.push_back(alpha);
        v_.push_back(std::move(v));
        beta_.push_back(2.0 / vv);
        r_.push_back(std::move(r));
        return true;
    }

    // Q' x in place.
    void apply(std::vector<double>& x) const {
        for (std::size_t j = 0; j < v_.size(); ++j) {
            double s = 0.0;
            for (std::size_t i = j; i < n_; ++i)
                s += v_[j][i] * x[i];
            s *= beta_[j];
            for (std::size_t i = j; i < n_; ++i)
                x[i] -= s * v_[j][i];
        }
    }

    double rAt(std::size_t i, std::size_t j) const { return i <= j ? r_[j][i] : 0.0; }

    // Solves R b = c (c of size() entries).
    std::vector<double> solve(const std::vector<double>& c) const {
        const std::size_t k = size();
        std::vector<double> b(k, 0.0);
        for (std::size_t ii = k; ii-- > 0;) {
            double s = c[ii];
            for (std::size_t j = ii + 1; j < k; ++j)
                s -= rAt(ii, j) * b[j];
            b[ii] = s / rAt(ii, ii);
        }
        return b;
    }

    // w with R' w = x; the leverage of x is |w|^2.
    std::vector<double> solveTransposed(const std::vector<double>& x) const {
        const std::size_t k = size();
        std::vector<double> w(k, 0.0);
        for (std::size_t i = 0; i < k; ++i) {
            double s = x[i];
            for (std::size_t j = 0; j < i; ++j)
                s -= rAt(j, i) * w[j];
            w[i] = s / rAt(i, i);
        }
        return w;
    }

private:
    static double norm(const std::vector<double>& x, std::size_t from) {
        double scale = 0.0, sum = 1.0;
        for (std::size_t i = from; i < x.size(); ++i) {
            const double a = std::fabs(x[i]);
            if (a == 0.0)
                continue;
            if (a > scale) {
                sum = 1.0 + sum * (scale / a) * (scale / a);
                scale = a;
            } else {
                sum += (a / scale) * (a / scale);
            }
        }
        return scale * std::sqrt(sum);
    }
    std::size_t n_;
    std::vector<std::vector<double>> v_, r_;
    std::vector<double> beta_;
};

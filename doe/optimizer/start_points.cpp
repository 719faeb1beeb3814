#include "doe/optimizer/start_points.h"

#include "doe/optimizer/mr_optimizer.h"

#include <algorithm>
#include <cmath>

namespace {
INT4 choose(INT4 n, INT4 k) {
    if (k < 0 || n < 0 || k > n)
        return 0;
    double c = 1.0;
    for (INT4 i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    const double rounded = std::floor(c + 0.5);
    return rounded > 2.147e9 ? 0 : static_cast<INT4>(rounded);
}
} // namespace

CmStartPoints::CmStartPoints(const CmMROptimizer& optimizer) : m_pOptimizer(&optimizer) {
    // Every combination of the levels of up to 16 text variables (beyond that the later ones
    // stay at their low level), so that the count stays within its integer.
    const INT4 t = std::min<INT4>(optimizer.mGetStartTextCount(), 16);
    m_i4TextCorners = t <= 0 ? 1 : static_cast<INT4>(std::pow(2.0, t));
}

CmStartPointIterator CmStartPoints::mEnd() const {
    return {m_pOptimizer->mGetStartPointCount(m_i4TextCorners), m_i4TextCorners, m_pOptimizer};
}

std::vector<double> CmStartPointIterator::mPoint() const {
    return m_pOptimizer->mGetStartPoint(m_i4Index, m_i4TextCorners);
}

void mNextTerm(INT4 n, std::vector<INT4>& term) {
    const INT4 k = static_cast<INT4>(term.size());
    if (k == 0) {
        term = {1};
        return;
    }
    if (term[k - 1] < n) {
        ++term[k - 1];
        return;
    }
    for (INT4 j = k - 2; j >= 0; --j) {
        if (n - term[j] >= k - j) {
            ++term[j];
            for (INT4 i = j + 1; i < k; ++i)
                term[i] = term[i - 1] + 1;
            return;
        }
    }
    term.resize(static_cast<std::size_t>(k) + 1);
    for (INT4 i = 0; i <= k; ++i)
        term[i] = i + 1;
}

INT4 mTermPosition(INT4 n, const std::vector<INT4>& term) {
    const INT4 k = static_cast<INT4>(term.size());
    INT4 position = 0;
    for (INT4 s = 1; s < k; ++s)
        position += choose(n, s);
    // Lexicographic rank of the subset among the subsets of size k.
    INT4 previous = 0;
    for (INT4 i = 0; i < k; ++i) {
        for (INT4 v = previous + 1; v < term[i]; ++v)
            position += choose(n - v, k - i - 1);
        previous = term[i];
    }
    return position;
}

INT4 mTermCount(INT4 n, INT4 order) {
    INT4 count = 0;
    for (INT4 s = 1; s <= order; ++s)
        count += choose(n, s);
    return count;
}

std::vector<INT4> CmTermRange::mEnd() const {
    std::vector<INT4> term(static_cast<std::size_t>(m_i4Order) + 1);
    for (INT4 i = 0; i <= m_i4Order; ++i)
        term[i] = i + 1;
    return term;
}

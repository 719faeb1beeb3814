// Starting points of the response optimizer's search and the order of factorial model terms.
//
// Starting points: without a START point the centre of the factor box once for every
// combination of the text factors' levels, then every corner of the box; with a START point the
// START point once for every combination of the text factors' levels. The mixture optimizer has
// its own sequence (the blend means, each component pushed to its lower bound, the corners of the
// process variables or the amount), computed by the optimizer itself.
//
// Term order over n factors: all subsets of the factor numbers 1..n, smaller subsets first, in
// lexicographic order within one size: (1) (2) .. (n) (1 2) (1 3) .. (n-1 n) (1 2 3) ...
#pragma once
#include "base/types.h"

#include <vector>

class CmMROptimizer;

class CmStartPointIterator {
public:
    CmStartPointIterator(INT4 index, INT4 textCorners, const CmMROptimizer* optimizer)
        : m_i4Index(index), m_i4TextCorners(textCorners), m_pOptimizer(optimizer) {}
    bool operator==(const CmStartPointIterator& other) const { return m_i4Index == other.m_i4Index; }
    bool operator!=(const CmStartPointIterator& other) const { return m_i4Index != other.m_i4Index; }
    CmStartPointIterator& operator++() {
        ++m_i4Index;
        return *this;
    }
    INT4 mGetIndex() const { return m_i4Index; }
    // The point of this index (recomputed at each call).
    std::vector<double> mPoint() const;

private:
    INT4 m_i4Index;
    INT4 m_i4TextCorners;
    const CmMROptimizer* m_pOptimizer;
};

class CmStartPoints {
public:
    explicit CmStartPoints(const CmMROptimizer& optimizer);
    CmStartPointIterator mBegin() const { return {0, m_i4TextCorners, m_pOptimizer}; }
    CmStartPointIterator mEnd() const;

private:
    const CmMROptimizer* m_pOptimizer;
    INT4 m_i4TextCorners;
};

// The successor of `term` (strictly increasing numbers in 1..n) in the term order.
void mNextTerm(INT4 n, std::vector<INT4>& term);
// The 0-based position of `term` among all terms over n factors.
INT4 mTermPosition(INT4 n, const std::vector<INT4>& term);
// The number of terms of sizes 1..order over n factors.
INT4 mTermCount(INT4 n, INT4 order);

// The terms of sizes 1..R over n factors, in term order.
class CmTermRange {
public:
    CmTermRange(INT4 n, INT4 order) : m_i4N(n), m_i4Order(order) {}
    std::vector<INT4> mBegin() const { return {1}; }
    // The first term of size R + 1.
    std::vector<INT4> mEnd() const;
    INT4 mGetFactorCount() const { return m_i4N; }

private:
    INT4 m_i4N;
    INT4 m_i4Order;
};

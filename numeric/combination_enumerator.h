// Enumerator of the k-subsets of {0, ..., n-1} in lexicographic order. One shared instance serves
// the engine through the Ref entries (1-based indices); other callers keep instances of their own.
#pragma once
#include "base/types.h"

#include <vector>

class CmCombinationEnumerator {
public:
    virtual ~CmCombinationEnumerator() = default;

    // Starts an enumeration of the k-subsets of n items; returns C(n, k) (0 when k is not in
    // 1..n or the count exceeds 2.147E9).
    INT4 mStart(INT4 n, INT4 k);
    // The next subset (0-based, increasing) into `out`; false, with an assertion, when all
    // C(n, k) subsets were handed out already or no enumeration was started.
    bool mNext(std::vector<INT4>& out);

private:
    std::vector<INT4> m_subset;
    INT4 m_n = 0;
    INT4 m_k = 0;
    INT4 m_count = 0;
    INT4 m_total = 0;
};

extern CmCombinationEnumerator g_CombinationEnumerator;

// mStart on the shared instance.
INT4 mStartCombinationsRef(const INT4& n, const INT4& k);
// The next subset of the shared instance into `subscripts` as 1-based indices; `size` must be
// the subset size k (only that many items are written).
void mNextCombinationRef(INT4* subscripts, const INT4& size);
// Ends the shared instance's enumeration (engine reset; tests).
void mResetCombinationEnumerator();

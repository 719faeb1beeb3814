#include "numeric/combination_enumerator.h"

#include "base/assert.h"
#include "numeric/numeric_helpers.h"

namespace {
constexpr const char* kEnumeratorFile = "MathUtilC.cpp";
} // namespace

CmCombinationEnumerator g_CombinationEnumerator;

INT4 CmCombinationEnumerator::mStart(INT4 n, INT4 k) {
    m_subset.clear();
    m_n = m_k = m_count = m_total = 0;
    if (!(k > 0 && k <= n)) {
        mAssert("i4K > 0 && i4K <= i4N", kEnumeratorFile, 522);
        return 0;
    }
    m_n = n;
    m_k = k;
    m_subset.resize(static_cast<size_t>(k));
    for (INT4 i = 0; i < k; ++i)
        m_subset[static_cast<size_t>(i)] = i;
    m_total = mChoose(n, k);
    return m_total;
}

bool CmCombinationEnumerator::mNext(std::vector<INT4>& out) {
    if (m_count >= m_total) {
        mAssert("false", kEnumeratorFile, 551);
        return false;
    }
    ++m_count;
    out = m_subset;
    if (m_count == m_total)
        return true;
    // Advance: the last position that can still grow grows by 1, the later ones follow it.
    for (INT4 i = m_k - 1; i >= 0; --i) {
        const size_t at = static_cast<size_t>(i);
        if (m_subset[at] < m_n - m_k + i) {
            ++m_subset[at];
            for (size_t j = at + 1; j < m_subset.size(); ++j)
                m_subset[j] = m_subset[j - 1] + 1;
            return true;
        }
    }
    mAssert("bFound", kEnumeratorFile, 581);
    return true;
}

INT4 mStartCombinationsRef(const INT4& n, const INT4& k) {
    return g_CombinationEnumerator.mStart(n, k);
}

void mNextCombinationRef(INT4* subscripts, const INT4& size) {
    std::vector<INT4> subset;
    if (!g_CombinationEnumerator.mNext(subset))
        return;
    if (static_cast<size_t>(size) != subset.size())
        mAssert("*pfiSize == viSubscripts.size()", kEnumeratorFile, 618);
    for (size_t i = 0; i < subset.size() && static_cast<INT4>(i) < size; ++i)
        subscripts[i] = subset[i] + 1;
}

void mResetCombinationEnumerator() {
    g_CombinationEnumerator = CmCombinationEnumerator();
}

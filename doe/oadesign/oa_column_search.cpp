// The column search of the OADESIGN command: which array columns the factors take so that every
// requested interaction lies in array columns free of factors and of the other interactions.
// Most arrays use a bounded trial-and-error search over the interaction tables; a few use fixed
// rules that follow the structure of the array.
#include "base/assert.h"
#include "doe/oadesign/oadesign_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kMaxMoves = 1000;
// A guard against a search that keeps finding conflicts without making moves.
constexpr INT4 kMaxPasses = 200000;

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

bool notFound() {
    return fail(MSG_OA_INTERACTIONS_NOT_FOUND);
}

// The first table column (from 1) where `value` stands in row `row` (from 1) of the table.
bool findInTableRow(const oacat::CmOAInteractionTable& t, INT4& column, INT4 row, INT4 value) {
    if (row < 1 || row > t.table.mRows())
        return false;
    for (INT4 c = 0; c < t.table.mColumns(); ++c)
        if (t.table(row - 1, c) == value) {
            column = c + 1;
            return true;
        }
    return false;
}

} // namespace

bool CmOADesignCommand::mIsColumnAssigned(INT4 column) const {
    return mFindAssignedPosition(column) >= 0;
}

INT4 CmOADesignCommand::mFindAssignedPosition(INT4 column) const {
    for (std::size_t p = 0; p < m_vi4Assignment.size(); ++p)
        if (m_vi4Assignment[p] == column)
            return static_cast<INT4>(p);
    return -1;
}

void CmOADesignCommand::mSwapAssignedColumns(INT4 u, INT4 v) {
    const INT4 pu = mFindAssignedPosition(u), pv = mFindAssignedPosition(v);
    if (pu < 0 || pv < 0)
        return;
    std::swap(m_vi4Assignment[static_cast<std::size_t>(pu)], m_vi4Assignment[static_cast<std::size_t>(pv)]);
}

void CmOADesignCommand::mAssignConsecutive(INT4 from, INT4 to, INT4 firstColumn) {
    for (INT4 p = from; p < to && p < static_cast<INT4>(m_vi4Assignment.size()); ++p)
        m_vi4Assignment[static_cast<std::size_t>(p)] = firstColumn + (p - from);
}

void CmOADesignCommand::mSetForSearch(const oacat::OARequest& request, const oacat::CmOAArrayHeader& header,
                                      INT4 designType, const std::vector<std::vector<double>>& array,
                                      const oacat::CmOAInteractionTable& t1,
                                      const oacat::CmOAInteractionTable& t2,
                                      const std::vector<std::pair<INT4, INT4>>& pairs) {
    m_request = request;
    m_i4TotalFactors = request.mFactors();
    m_header = header;
    m_bSwap = header.swap;
    m_eDesignType = designType;
    m_array = array;
    m_t1 = t1;
    m_t2 = t2;
    m_bInteractionsGiven = true;
    m_requested.mResize(static_cast<INT4>(pairs.size()), 5);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        m_requested(static_cast<INT4>(k), 0) = pairs[k].first;
        m_requested(static_cast<INT4>(k), 1) = pairs[k].second;
    }
    mFillInitialAssignment();
}

bool CmOADesignCommand::isInteractionFactorNumber(INT4 value) const {
    for (INT4 k = 0; k < interactionCount(); ++k)
        if (m_requested(k, 0) == value || m_requested(k, 1) == value)
            return true;
    return false;
}

bool CmOADesignCommand::isRecordedColumn(INT4 value, INT4 exceptInteraction, INT4 cellsToCompare) const {
    if (value == 0)
        return false;
    for (INT4 k = 0; k < interactionCount(); ++k) {
        if (k == exceptInteraction)
            continue;
        for (INT4 j = 0; j < cellsToCompare; ++j)
            if (m_requested(k, 2 + j) == value)
                return true;
    }
    return false;
}

void CmOADesignCommand::clearRecorded(INT4 exceptInteraction) {
    for (INT4 k = 0; k < interactionCount(); ++k)
        if (k != exceptInteraction)
            for (INT4 j = 2; j < 5; ++j)
                m_requested(k, j) = 0;
}

void CmOADesignCommand::removePosition(INT4 p) {
    for (INT4 i = p; i + 1 < m_i4End; ++i)
        m_vi4Assignment[static_cast<std::size_t>(i)] = m_vi4Assignment[static_cast<std::size_t>(i + 1)];
}

bool CmOADesignCommand::blockShift() {
    if (m_i4Searched + m_i4Block >= m_i4Limit)
        return false;
    ++m_i4Block;
    m_i4Next = m_i4End + m_i4Block + 1;
    mAssignConsecutive(m_i4End - m_i4Searched, m_i4End, m_i4Block);
    return true;
}

bool CmOADesignCommand::mAssignColumns() {
    if (m_bSwap) {
        m_i4SecondGroupStart = 0;
        m_i4FirstGroupStart = m_request.factors1;
    } else {
        m_i4FirstGroupStart = 0;
        m_i4SecondGroupStart = m_request.factors1;
    }
    for (INT4 k = 0; k < interactionCount(); ++k)
        if (m_requested(k, 0) < 1 || m_requested(k, 0) > m_i4TotalFactors || m_requested(k, 1) < 1 ||
            m_requested(k, 1) > m_i4TotalFactors)
            return fail(MSG_OA_NO_INTERACTIONS_FACTORS);
    if (!searchByType())
        return false;
    // The searches follow the interaction tables one cell at a time; what they chose must also
    // leave every requested interaction estimable beside all main effects.
    return interactionsEstimable() || notFound();
}

bool CmOADesignCommand::searchByType() {
    switch (m_eDesignType) {
    case OA_L4:
    case OA_L8:
    case OA_L9:
    case OA_L16:
    case OA_L16_4:
    case OA_L25:
    case OA_L32:
        return searchGeneral();
    case OA_L8_4_2:
        return assignL8Mixed();
    case OA_L16_4_4_2_3:
        return searchFourTwoMixed(5);
    case OA_L16_4_3_2_6:
        return searchFourTwoMixed(4);
    case OA_L16_4_2_2_9:
        return searchFourTwoMixed(3);
    case OA_L16_4_1_2_12:
        return searchL16FourOne();
    case OA_L16_8_2:
    case OA_L18_2_3:
    case OA_L32_2_4:
        return assignOneInteraction();
    case OA_L27:
        return searchThreeLevel();
    case OA_L36_2_3_3_13:
        return checkL36();
    case OA_L54:
        return searchL54();
    default:
        return false;
    }
}

bool CmOADesignCommand::interactionsEstimable() const {
    const std::size_t runs = m_array.size();
    auto levelsOf = [this](INT4 position) {
        return position < m_request.factors1 ? m_request.levels1 : m_request.levels2;
    };
    auto contrasts = [&](INT4 position) {
        std::vector<std::vector<double>> out;
        const INT4 column = m_vi4Assignment[static_cast<std::size_t>(position)] - 1;
        for (INT4 l = 2; l <= levelsOf(position); ++l) {
            std::vector<double> c(runs);
            for (std::size_t r = 0; r < runs; ++r)
                c[r] = column >= 0 && static_cast<std::size_t>(column) < m_array[r].size() &&
                               m_array[r][static_cast<std::size_t>(column)] == l
                           ? 1.0
                           : 0.0;
            out.push_back(c);
        }
        return out;
    };
    std::vector<std::vector<double>> model{std::vector<double>(runs, 1.0)};
    for (INT4 p = 0; p < m_i4TotalFactors; ++p)
        for (auto& c : contrasts(p))
            model.push_back(c);
    for (INT4 k = 0; k < interactionCount(); ++k) {
        const auto a = contrasts(m_requested(k, 0) - 1), b = contrasts(m_requested(k, 1) - 1);
        for (const auto& u : a)
            for (const auto& v : b) {
                std::vector<double> w(runs);
                for (std::size_t r = 0; r < runs; ++r)
                    w[r] = u[r] * v[r];
                model.push_back(w);
            }
    }
    if (model.size() > runs)
        return false;
    std::vector<std::vector<double>> basis;
    for (auto& v : model) {
        for (const auto& e : basis) {
            double dot = 0.0;
            for (std::size_t r = 0; r < runs; ++r)
                dot += v[r] * e[r];
            for (std::size_t r = 0; r < runs; ++r)
                v[r] -= dot * e[r];
        }
        double norm = 0.0;
        for (double x : v)
            norm += x * x;
        if (norm < 1e-9)
            return false;
        norm = std::sqrt(norm);
        for (double& x : v)
            x /= norm;
        basis.push_back(v);
    }
    return true;
}

// ---- general search ----

bool CmOADesignCommand::searchGeneral() {
    m_i4Searched = m_request.factors1;
    m_i4End = m_i4Searched;
    m_i4Limit = m_header.mColumns();
    auto restart = [this] {
        m_i4Block = 1;
        m_i4Next = m_i4Searched + 1;
        mAssignConsecutive(0, m_i4Searched, 1);
    };
    restart();
    m_i4Strategy = 1;
    m_i4Moves = 0;
    m_bWrapped = false;
    for (INT4 pass = 0; pass < kMaxPasses; ++pass) {
        clearRecorded();
        INT4 p = -1;
        bool restarted = false;
        for (INT4 k = 0; k < interactionCount() && p < 0; ++k) {
            if (m_i4Moves >= kMaxMoves)
                return notFound();
            const INT4 x = pairX(k), y = pairY(k);
            const INT4 r = oacat::mLookupInteraction(m_t1, x, y);
            if (r == 0)
                return notFound();
            const INT4 holder = mFindAssignedPosition(r);
            if (holder >= 0) {
                p = holder;
            } else if (isRecordedColumn(r, -1, 1)) {
                if (m_i4Strategy == 1) {
                    m_i4Strategy = 2;
                    restart();
                    restarted = true;
                    break;
                }
                p = mFindAssignedPosition(std::min(x, y));
                if (p < 0) {
                    mAssert("false", __FILE__, __LINE__);
                    return notFound();
                }
            } else {
                m_requested(k, 2) = r;
            }
        }
        if (restarted)
            continue;
        if (p < 0)
            return true;
        const bool moved = m_i4Strategy == 1   ? moveStrategy1(p)
                           : m_i4Strategy == 2 ? moveStrategy2(p)
                                               : moveStrategy3(p);
        if (!moved) {
            if (m_i4Strategy == 3)
                return notFound();
            ++m_i4Strategy;
            m_bWrapped = false;
            restart();
        }
    }
    return notFound();
}

bool CmOADesignCommand::moveStrategy1(INT4 p) {
    INT4 b = p;
    for (;;) {
        if (isInteractionFactorNumber(m_vi4Assignment[static_cast<std::size_t>(b)]))
            return blockShift();
        INT4 q = -1;
        for (INT4 i = b + 1; i < m_i4End; ++i) {
            const INT4 v = m_vi4Assignment[static_cast<std::size_t>(i)];
            if (!isInteractionFactorNumber(v) && !isRecordedColumn(v)) {
                q = i;
                break;
            }
        }
        if (q < 0) {
            if (m_i4Next <= m_i4Limit) {
                m_vi4Assignment[static_cast<std::size_t>(b)] = m_i4Next++;
                ++m_i4Moves;
                return true;
            }
            return blockShift();
        }
        m_vi4Assignment[static_cast<std::size_t>(b)] = m_vi4Assignment[static_cast<std::size_t>(q)];
        if (++b >= m_i4End)
            return true;
    }
}

bool CmOADesignCommand::moveStrategy2(INT4 p) {
    removePosition(p);
    INT4& last = m_vi4Assignment[static_cast<std::size_t>(m_i4End - 1)];
    if (last < m_i4Limit) {
        ++last;
        ++m_i4Moves;
        return true;
    }
    if (m_i4Searched + m_i4Block >= m_i4Limit)
        return false;
    ++m_i4Block;
    mAssignConsecutive(m_i4End - m_i4Searched, m_i4End, m_i4Block);
    return true;
}

bool CmOADesignCommand::moveStrategy3(INT4 p) {
    if (m_bWrapped || m_i4Next > m_i4Limit) {
        if (!m_bWrapped) {
            m_bWrapped = true;
            m_i4Next = 1;
        }
        while (m_i4Next <= m_i4Limit && mIsColumnAssigned(m_i4Next))
            ++m_i4Next;
        if (m_i4Next > m_i4Limit) {
            m_bWrapped = false;
            return blockShift();
        }
    }
    m_vi4Assignment[static_cast<std::size_t>(p)] = m_i4Next++;
    ++m_i4Moves;
    return true;
}

// ---- three-level search (L27) ----

bool CmOADesignCommand::searchThreeLevel() {
    m_i4Searched = m_request.factors1;
    m_i4End = m_i4Searched;
    m_i4Limit = 13;
    mAssignConsecutive(0, m_i4Searched, 1);
    m_i4Block = 1;
    m_i4Next = m_i4Searched + 1;
    m_bWrapped = false;
    m_i4Moves = 0;
    for (INT4 pass = 0; pass < kMaxPasses; ++pass) {
        clearRecorded();
        INT4 p = -1;
        for (INT4 k = 0; k < interactionCount() && p < 0; ++k) {
            if (m_i4Moves > kMaxMoves - 1)
                return notFound();
            const INT4 x = pairX(k), y = pairY(k);
            std::vector<INT4> cells;
            if (oacat::mLookupInteractionCells(m_t1, x, y, 2, cells) == 0) {
                mAssert("false", __FILE__, __LINE__);
                return false;
            }
            for (std::size_t i = 0; i < m_vi4Assignment.size() && p < 0; ++i) {
                const INT4 a = m_vi4Assignment[i];
                if (a != 0 && (a == cells[0] || a == cells[1]))
                    p = static_cast<INT4>(i);
            }
            if (p >= 0)
                break;
            if (isRecordedColumn(cells[0], -1, 2) || isRecordedColumn(cells[1], -1, 2)) {
                p = mFindAssignedPosition(std::min(x, y));
                if (p < 0) {
                    mAssert("false", __FILE__, __LINE__);
                    return notFound();
                }
                break;
            }
            m_requested(k, 2) = cells[0];
            m_requested(k, 3) = cells[1];
        }
        if (p < 0)
            return true;
        if (m_bWrapped) {
            if (m_i4Next > m_i4Limit) {
                if (!blockShift())
                    return notFound();
                m_i4Next = m_i4End + 1 + m_i4Block;
            } else {
                m_vi4Assignment[static_cast<std::size_t>(p)] = m_i4Next++;
                ++m_i4Moves;
            }
        } else {
            removePosition(p);
            INT4& last = m_vi4Assignment[static_cast<std::size_t>(m_i4End - 1)];
            if (last < m_i4Limit) {
                ++last;
                ++m_i4Moves;
            } else if (m_i4Searched + m_i4Block < m_i4Limit) {
                ++m_i4Block;
                mAssignConsecutive(0, m_i4End, m_i4Block);
            } else {
                m_bWrapped = true;
                m_i4Block = 1;
                mAssignConsecutive(0, m_i4End, 1);
            }
        }
    }
    return notFound();
}

// ---- fixed rules ----

bool CmOADesignCommand::assignL8Mixed() {
    const bool oneEach = m_request.factors1 == 1 && m_request.factors2 == 1 &&
                         ((m_request.levels1 == 4 && m_request.levels2 == 2) ||
                          (m_request.levels1 == 2 && m_request.levels2 == 4));
    if (!oneEach)
        return fail(MSG_OA_NO_INTERACTIONS_FACTORS);
    m_vi4Assignment[static_cast<std::size_t>(m_i4FirstGroupStart)] = 1;
    m_vi4Assignment[static_cast<std::size_t>(m_i4SecondGroupStart)] = 5;
    return true;
}

bool CmOADesignCommand::assignOneInteraction() {
    if (interactionCount() != 1)
        return fail(MSG_OA_NO_INTERACTIONS_FACTORS);
    const INT4 x = pairX(0), y = pairY(0);
    if (x != 1 && y != 1)
        return fail(MSG_OA_INTERACTION_LEVELS, {m_header.levels2});
    const INT4 other = x == 1 ? m_requested(0, 1) - 1 : m_requested(0, 0) - 1; // position t
    const INT4 f = m_i4TotalFactors;
    const INT4 from = m_bSwap ? 0 : 1, to = m_bSwap ? f - 1 : f;
    INT4 next = 3;
    for (INT4 p = from; p < to; ++p)
        m_vi4Assignment[static_cast<std::size_t>(p)] = p == other ? 2 : next++;
    return true;
}

bool CmOADesignCommand::checkL36() {
    INT4 z = 0;
    for (INT4 k = 0; k < interactionCount(); ++k) {
        const INT4 x = pairX(k), y = pairY(k);
        if (x < 4 && y < 4) {
            if (mIsColumnAssigned(6 - x - y))
                return notFound();
        } else if (x >= 4 && y >= 4) {
            return notFound();
        } else {
            const INT4 column = std::max(x, y);
            if (z == 0)
                z = column;
            else if (z != column)
                return notFound();
        }
    }
    if (z != 0 && mIsColumnAssigned(4))
        mSwapAssignedColumns(4, z);
    return true;
}

// ---- L54 ----

bool CmOADesignCommand::searchL54() {
    const std::vector<INT4> initial = m_vi4Assignment;
    auto factorIn = [&initial](INT4 column) {
        for (std::size_t p = 0; p < initial.size(); ++p)
            if (initial[p] == column)
                return static_cast<INT4>(p);
        return -1;
    };
    std::vector<INT4> partners; // L
    std::vector<INT4> others;   // interactions without column 1
    for (INT4 k = 0; k < interactionCount(); ++k) {
        const INT4 x = pairX(k), y = pairY(k);
        if (x == 1 || y == 1) {
            const INT4 v = x == 1 ? y : x;
            if (!(partners.size() == 1 && partners[0] == v))
                partners.push_back(v);
        } else {
            others.push_back(k);
        }
    }
    if (partners.size() > 2)
        return fail(MSG_OA_L54_TWO_LEVEL_MAX);
    const std::size_t g = others.size();
    INT4 q = 0;
    if (g > 1) {
        const INT4 u = pairX(others[0]), w = pairY(others[0]);
        const INT4 s1 = pairX(others[1]), s2 = pairY(others[1]);
        if (u == s1 || u == s2)
            q = u;
        else if (w == s1 || w == s2)
            q = w;
        else
            return fail(MSG_OA_L54_COMMON_FACTOR);
        for (std::size_t i = 2; i < g; ++i)
            if (pairX(others[i]) != q && pairY(others[i]) != q)
                return fail(MSG_OA_L54_COMMON_FACTOR);
    } else if (g == 1) {
        const INT4 u = pairX(others[0]), w = pairY(others[0]);
        if (!partners.empty()) {
            for (INT4 entry : partners) {
                if (entry == u) {
                    q = u;
                    break;
                }
                if (entry == w) {
                    q = w;
                    break;
                }
            }
            if (q == 0)
                return fail(MSG_OA_L54_TWO_LEVEL_ONE);
        } else {
            // one interaction between three-level factors alone: its first factor is the common one
            q = u;
        }
    }
    std::vector<INT4> m;
    if (g > 0 && (!partners.empty() || g == 1)) {
        for (INT4 k : others) {
            const INT4 x = pairX(k), y = pairY(k);
            INT4 v = 0;
            if (x == q)
                v = y;
            else if (y == q)
                v = x;
            else
                continue;
            if (partners.size() == 2 && std::find(partners.begin(), partners.end(), v) != partners.end())
                continue;
            m.push_back(v);
        }
    }
    if (m.size() + partners.size() >= 9)
        return fail(MSG_OA_INTERACTIONS_DF);
    const INT4 twoLevel = m_i4FirstGroupStart;
    for (std::size_t p = 0; p < m_vi4Assignment.size(); ++p)
        m_vi4Assignment[p] = static_cast<INT4>(p) == twoLevel ? 1 : 0;
    auto place = [&](INT4 column, INT4 to) {
        const INT4 p = factorIn(column);
        if (p >= 0)
            m_vi4Assignment[static_cast<std::size_t>(p)] = to;
    };
    if (g == 0) {
        if (!partners.empty())
            place(partners[0], 2);
        if (partners.size() == 2)
            place(partners[1], 9);
        INT4 next = 3;
        for (auto& a : m_vi4Assignment)
            if (a == 0) {
                if (next == 9 && partners.size() == 2)
                    ++next;
                a = next++;
            }
        return true;
    }
    place(q, 9);
    INT4 rPartner = 0;
    if (!partners.empty())
        rPartner = partners[0] != q ? partners[0] : (partners.size() > 1 ? partners[1] : 0);
    if (rPartner != 0)
        place(rPartner, 2);
    static const INT4 kList[7] = {3, 4, 5, 6, 7, 8, 2};
    std::size_t index = 0;
    for (INT4 v : m) {
        if (v == rPartner)
            continue;
        if (index < 7)
            place(v, kList[index++]);
    }
    INT4 u = 0;
    if (m.size() == 7)
        u = rPartner != 0 ? 6 : 15;
    else if (m.size() <= 6)
        u = m.empty() ? 3 : kList[m.size()];
    else
        u = 10;
    for (auto& a : m_vi4Assignment)
        if (a == 0) {
            if (u == 9)
                u = 10;
            a = u;
            u = u == 2 ? 10 : u + 1;
        }
    // check passes
    const INT4 limit = m_header.factors2 + m_header.factors1;
    for (INT4 pass = 0; pass < kMaxPasses; ++pass) {
        clearRecorded();
        INT4 p = -1;
        for (INT4 k = 0; k < interactionCount() && p < 0; ++k) {
            const INT4 x = pairX(k), y = pairY(k);
            if (x < 3 || x > 9 || y < 3 || y > 9)
                continue;
            std::vector<INT4> cells;
            if (oacat::mLookupInteractionCells(m_t1, x, y, 2, cells) == 0) {
                mAssert("false", __FILE__, __LINE__);
                return false;
            }
            for (INT4 cell : cells) {
                const INT4 holder = cell != 0 ? mFindAssignedPosition(cell) : -1;
                if (holder >= 0) {
                    p = holder;
                    break;
                }
            }
            if (p < 0 && (isRecordedColumn(cells[0], k, 2) || isRecordedColumn(cells[1], k, 2))) {
                p = mFindAssignedPosition(std::min(x, y));
                if (p < 0) {
                    mAssert("false", __FILE__, __LINE__);
                    return notFound();
                }
            }
            if (p < 0) {
                m_requested(k, 2) = cells[0];
                m_requested(k, 3) = cells[1];
            }
        }
        if (p < 0)
            return true;
        INT4 column = u;
        if (column == 2 || column == 9)
            ++column;
        if (column > limit)
            return notFound();
        m_vi4Assignment[static_cast<std::size_t>(p)] = column;
        u = column + 1;
    }
    return notFound();
}

// ---- L16 with four-level and two-level groups ----

bool CmOADesignCommand::moveByTable(const oacat::CmOAInteractionTable& t, INT4 x, INT4 y, INT4 s0) {
    (void)s0;
    if (m_i4Next > m_i4Limit)
        return false;
    for (INT4 pass = 0; pass < 2; ++pass) {
        const INT4 row = pass == 0 ? x : y;
        const INT4 moving = pass == 0 ? y : x;
        for (INT4 v = m_i4Next; v <= m_i4Limit; ++v) {
            INT4 w = 0;
            if (!findInTableRow(t, w, row, v))
                continue;
            if (mIsColumnAssigned(w))
                mSwapAssignedColumns(w, moving);
            else if (const INT4 p = mFindAssignedPosition(moving); p >= 0)
                m_vi4Assignment[static_cast<std::size_t>(p)] = w;
            m_i4Next = v;
            ++m_i4Moves;
            return true;
        }
    }
    if (m_i4Limit < m_i4Searched + m_i4Start)
        return false;
    ++m_i4Start;
    ++m_i4Base;
    m_i4Next = m_i4Base;
    mAssignConsecutive(m_i4End - m_i4Searched, m_i4End, m_i4Start);
    return true;
}

bool CmOADesignCommand::searchFourTwoMixed(INT4 s0) {
    const INT4 fourColumns = m_header.factors1;
    const INT4 from = m_i4SecondGroupStart;
    m_i4Searched = m_bSwap ? m_request.factors1 : m_request.factors2;
    m_i4End = from + m_i4Searched;
    m_i4Limit = m_header.mColumns();
    m_i4Start = s0;
    mAssignConsecutive(from, m_i4End, m_i4Start);
    const INT4 c0 = fourColumns + m_i4Searched + 1;
    m_i4Next = c0;
    m_i4Base = c0;
    m_bWrapped = false;
    m_i4Moves = 0;
    auto restartWrapped = [&] {
        m_i4Start = s0;
        m_bWrapped = true;
        m_i4Next = c0;
        mAssignConsecutive(from, m_i4End, m_i4Start);
    };
    auto shift = [&] {
        ++m_i4Start;
        ++m_i4Base;
        m_i4Next = m_i4Base;
        mAssignConsecutive(from, m_i4End, m_i4Start);
    };
    for (INT4 pass = 0; pass < kMaxPasses; ++pass) {
        clearRecorded();
        INT4 p = -1, r = 0, x = 0, y = 0;
        for (INT4 k = 0; k < interactionCount() && p < 0; ++k) {
            if (m_i4Moves >= kMaxMoves)
                return notFound();
            x = pairX(k);
            y = pairY(k);
            r = oacat::mLookupInteraction(m_t1, x, y);
            if (r == 0)
                return notFound();
            p = mFindAssignedPosition(r);
            if (p >= 0)
                break;
            if (isRecordedColumn(r, k, 1)) {
                p = mFindAssignedPosition(std::min(x, y));
                if (p < 0) {
                    mAssert("false", __FILE__, __LINE__);
                    return notFound();
                }
                break;
            }
            m_requested(k, 2) = r;
        }
        if (p < 0)
            return true;
        if (r <= fourColumns) {
            if (m_i4Limit < m_i4Start + m_i4Searched) {
                if (m_bWrapped)
                    return notFound();
                restartWrapped();
            } else if (!moveByTable(m_t1, x, y, s0)) {
                return notFound();
            }
            continue;
        }
        if (p < from || p >= m_i4End) {
            // the conflict is with a four-level factor: move the two-level factor of the pair
            p = mFindAssignedPosition(std::max(x, y));
            if (p < from || p >= m_i4End)
                return notFound();
        }
        if (m_bWrapped) {
            if (m_i4Next > m_i4Limit) {
                if (m_i4Limit < m_i4Start + m_i4Searched)
                    return notFound();
                shift();
            } else {
                m_vi4Assignment[static_cast<std::size_t>(p)] = m_i4Next++;
                ++m_i4Moves;
            }
        } else {
            removePosition(p);
            if (m_i4Next > m_i4Limit) {
                if (m_i4Limit < m_i4Start + m_i4Searched)
                    restartWrapped();
                else
                    shift();
            } else {
                m_vi4Assignment[static_cast<std::size_t>(m_i4End - 1)] = m_i4Next++;
                ++m_i4Moves;
            }
        }
    }
    return notFound();
}

bool CmOADesignCommand::searchL16FourOne() {
    const INT4 four = m_i4FirstGroupStart;
    const INT4 from = m_i4SecondGroupStart;
    m_i4Searched = m_bSwap ? m_request.factors1 : m_request.factors2;
    m_i4End = from + m_i4Searched;
    m_i4Limit = 13;
    m_vi4Assignment[static_cast<std::size_t>(four)] = 1;
    m_i4Start = 2;
    mAssignConsecutive(from, m_i4End, m_i4Start);
    const INT4 c0 = 1 + m_i4Searched + 1;
    m_i4Next = c0;
    m_i4Base = c0;
    m_bWrapped = false;
    bool wrappedOnce = false;
    m_i4Moves = 0;
    auto shift = [&] {
        ++m_i4Start;
        ++m_i4Base;
        m_i4Next = m_i4Base;
        mAssignConsecutive(from, m_i4End, m_i4Start);
    };
    auto inBlock = [&](INT4 p) { return p >= from && p < m_i4End; };
    for (INT4 round = 0; round < kMaxPasses; ++round) {
        // phase 1: the interactions with the four-level column
        bool phase1Clean = false;
        for (INT4 pass = 0; pass < kMaxPasses && !phase1Clean; ++pass) {
            clearRecorded();
            INT4 p = -1;
            for (INT4 k = 0; k < interactionCount() && p < 0; ++k) {
                if (m_i4Moves >= kMaxMoves)
                    return notFound();
                const INT4 x = pairX(k), y = pairY(k);
                if (x != 1 && y != 1)
                    continue;
                std::vector<INT4> cells;
                if (oacat::mLookupInteractionCells(m_t1, x, y, 3, cells) == 0) {
                    mAssert("false", __FILE__, __LINE__);
                    return false;
                }
                for (std::size_t i = 0; i < m_vi4Assignment.size() && p < 0; ++i)
                    if (m_vi4Assignment[i] != 0 &&
                        std::find(cells.begin(), cells.end(), m_vi4Assignment[i]) != cells.end())
                        p = static_cast<INT4>(i);
                if (p >= 0)
                    break;
                if (isRecordedColumn(cells[0], -1, 3) || isRecordedColumn(cells[1], -1, 3) ||
                    isRecordedColumn(cells[2], -1, 3)) {
                    p = mFindAssignedPosition(std::min(x, y));
                    if (p < 0) {
                        mAssert("false", __FILE__, __LINE__);
                        return notFound();
                    }
                    break;
                }
                for (INT4 j = 0; j < 3; ++j)
                    m_requested(k, 2 + j) = cells[static_cast<std::size_t>(j)];
            }
            if (p < 0) {
                phase1Clean = true;
                break;
            }
            if (!inBlock(p))
                return notFound();
            if (m_bWrapped) {
                if (m_i4Next > m_i4Limit) {
                    if (m_i4Start + m_i4Searched >= m_i4Limit)
                        return notFound();
                    shift();
                } else {
                    m_vi4Assignment[static_cast<std::size_t>(p)] = m_i4Next++;
                    ++m_i4Moves;
                }
            } else {
                removePosition(p);
                if (m_i4Next > m_i4Limit) {
                    if (m_i4Start + m_i4Searched < m_i4Limit) {
                        shift();
                    } else {
                        m_bWrapped = true;
                        m_i4Start = 2;
                        m_i4Next = c0;
                        mAssignConsecutive(from, m_i4End, 2);
                    }
                } else {
                    m_vi4Assignment[static_cast<std::size_t>(m_i4End - 1)] = m_i4Next++;
                    ++m_i4Moves;
                }
            }
        }
        if (!phase1Clean)
            return notFound();
        // phase 2: the interactions between two-level factors
        for (INT4 k = 0; k < interactionCount(); ++k)
            if (pairX(k) != 1 && pairY(k) != 1)
                m_requested(k, 2) = 0;
        INT4 p = -1, r = 0, x = 0, y = 0;
        for (INT4 k = 0; k < interactionCount() && p < 0; ++k) {
            if (m_i4Moves >= kMaxMoves)
                return notFound();
            x = pairX(k);
            y = pairY(k);
            if (x == 1 || y == 1)
                continue;
            r = oacat::mLookupInteraction(m_t2, x, y);
            if (r == 0)
                return notFound();
            p = mFindAssignedPosition(r);
            if (p >= 0)
                break;
            if (isRecordedColumn(r, k, 3)) {
                p = mFindAssignedPosition(std::min(x, y));
                if (p < 0) {
                    mAssert("false", __FILE__, __LINE__);
                    return notFound();
                }
                break;
            }
            m_requested(k, 2) = r;
        }
        if (p < 0)
            return true;
        if (r == 1 || !inBlock(p)) {
            if (m_i4Limit < m_i4Start + m_i4Searched) {
                if (wrappedOnce)
                    return notFound();
                wrappedOnce = true;
                m_bWrapped = true;
                m_i4Start = 2;
                m_i4Next = c0;
                mAssignConsecutive(from, m_i4End, 2);
            } else if (!moveByTable(m_t2, x, y, 2)) {
                return notFound();
            }
            continue;
        }
        if (m_bWrapped) {
            if (m_i4Next <= m_i4Limit) {
                m_vi4Assignment[static_cast<std::size_t>(p)] = m_i4Next++;
                ++m_i4Moves;
            } else if (m_i4Limit < m_i4Start + m_i4Searched) {
                return notFound();
            } else {
                shift();
            }
        } else {
            removePosition(p);
            if (m_i4Next > m_i4Limit) {
                if (m_i4Limit < m_i4Start + m_i4Searched) {
                    m_bWrapped = true;
                    m_i4Start = 2;
                    m_i4Next = c0;
                    mAssignConsecutive(from, m_i4End, 2);
                } else {
                    shift();
                }
            } else {
                m_vi4Assignment[static_cast<std::size_t>(m_i4End - 1)] = m_i4Next++;
                ++m_i4Moves;
            }
        }
    }
    return notFound();
}

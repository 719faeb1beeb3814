#include "doe/optimizer/mix_mr_opt_plot.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void mixturePlotRefuse(UINT4 id) {
    char buffer[512] = {};
    const std::string text = mGetString(static_cast<int>(id), buffer, sizeof buffer) ? buffer : "";
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace

// ---- the list ----

void CmMixOptiSettingsList::mPushCurrent() {
    m_lows.push_back(m_pOptimizer->mGetCurrentLows());
    m_highs.push_back(m_pOptimizer->mGetCurrentHighs());
    std::vector<char> locks;
    for (INT4 i = 0; i < m_pOptimizer->mGetFactorCount(2); ++i)
        locks.push_back(m_pOptimizer->mIsLocked(i) ? 1 : 0);
    m_locks.push_back(locks);
}

void CmMixOptiSettingsList::mInitialize(const Setting& setting) {
    CmOptiSettingsList::mInitialize(setting);
    m_lows.clear();
    m_highs.clear();
    m_locks.clear();
    mPushCurrent();
    mPushCurrent();
}

void CmMixOptiSettingsList::mAdd(const Setting& setting) {
    CmOptiSettingsList::mAdd(setting);
    mPushCurrent();
}

void CmMixOptiSettingsList::mKeepOptimal() {
    CmOptiSettingsList::mKeepOptimal();
    if (m_lows.size() < 2) {
        mPushCurrent();
        return;
    }
    m_lows.push_back(std::vector<double>(m_lows[1]));
    m_highs.push_back(std::vector<double>(m_highs[1]));
    m_locks.push_back(std::vector<char>(m_locks[1]));
}

void CmMixOptiSettingsList::mReplaceOptimal(const Setting& setting) {
    CmOptiSettingsList::mReplaceOptimal(setting);
    if (m_lows.size() < 2)
        return;
    m_lows[1] = m_pOptimizer->mGetCurrentLows();
    m_highs[1] = m_pOptimizer->mGetCurrentHighs();
    for (std::size_t i = 0; i < m_locks[1].size(); ++i)
        m_locks[1][i] = m_pOptimizer->mIsLocked(static_cast<INT4>(i)) ? 1 : 0;
}

bool CmMixOptiSettingsList::mDeleteCurrentEntry() {
    const INT4 index = mGetCurrentIndex();
    if (!CmOptiSettingsList::mDeleteCurrentEntry())
        return false;
    if (index >= 2 && mSizeIndex(index) < m_lows.size()) {
        m_lows.erase(m_lows.begin() + index);
        m_highs.erase(m_highs.begin() + index);
        m_locks.erase(m_locks.begin() + index);
    }
    return true;
}

const std::vector<double>& CmMixOptiSettingsList::mCurrentLows() const {
    static const std::vector<double> none;
    const INT4 i = mGetCurrentIndex();
    return i >= 0 && mSizeIndex(i) < m_lows.size() ? m_lows[mSizeIndex(i)] : none;
}

const std::vector<double>& CmMixOptiSettingsList::mCurrentHighs() const {
    static const std::vector<double> none;
    const INT4 i = mGetCurrentIndex();
    return i >= 0 && mSizeIndex(i) < m_highs.size() ? m_highs[mSizeIndex(i)] : none;
}

const std::vector<char>& CmMixOptiSettingsList::mCurrentLocks() const {
    static const std::vector<char> none;
    const INT4 i = mGetCurrentIndex();
    return i >= 0 && mSizeIndex(i) < m_locks.size() ? m_locks[mSizeIndex(i)] : none;
}

// ---- the plot ----

CmMixMROptPlot::CmMixMROptPlot(CmMixMROptimizer* optimizer)
    : CmMROptPlot(optimizer), m_pMixOptimizer(optimizer) {}

void CmMixMROptPlot::mCreateSettingsList() {
    // The plot starts with nothing locked and each component's range along the blend rule at the
    // optimizer's solution.
    m_pMixOptimizer->mResetPlotState();
    m_dLockedSum = 0.0;
    m_pMixOptimizer->mComputeCurrentBounds(m_pMixOptimizer->mGetOptimum());
    m_pSettingsList = std::make_unique<CmMixOptiSettingsList>(m_pMixOptimizer);
}

void CmMixMROptPlot::mRebalanced() {
    m_pMixOptimizer->mComputeCurrentBounds(m_vdX);
    mUpdatePositions();
}

void CmMixMROptPlot::mMoveFactor(INT4 i, double p, bool fromPlot, bool newSetting) {
    if (i < 0 || mSizeIndex(i) >= m_vdX.size())
        return;
    if (newSetting || fromPlot)
        m_bSavedSetting = false;
    if (i >= m_i4Factors) {
        mMoveOther(i, p, fromPlot);
        return;
    }
    const double low = m_pMixOptimizer->mGetFactorLow(i), high = m_pMixOptimizer->mGetFactorHigh(i);
    if (m_pMixOptimizer->mIsLocked(i))
        return; // a locked component's line stays where it is
    m_pMixOptimizer->mMoveComponent(m_vdX, i, low + (high - low) * mFraction(i, p));
    mRebalanced();
    m_bMoved = true;
    if (fromPlot)
        mRedraw();
}

void CmMixMROptPlot::mSetFactorValue(INT4 i, double v, bool redraw) {
    if (i >= m_i4Factors && mSizeIndex(i) < m_vdX.size()) {
        mSetOtherValue(i, v, redraw);
        return;
    }
    if (i < 0 || i >= m_i4Factors || mSizeIndex(i) >= m_vdX.size() || m_pMixOptimizer->mIsLocked(i))
        return;
    m_bSavedSetting = false;
    const double internal = m_pMixOptimizer->mConvertComponent(i, v, true);
    if (internal == m_vdX[mSizeIndex(i)])
        return;
    m_pMixOptimizer->mMoveComponent(m_vdX, i, internal);
    mRebalanced();
    m_bMoved = true;
    if (redraw)
        mRedraw();
}

bool CmMixMROptPlot::mIsFactorContinuous(INT4 i, double* low, double* high) const {
    if (i >= m_i4Factors && i < m_i4Columns) {
        double lo = 0, hi = 0;
        if (mIsAmountColumn(i)) {
            mAmountRange(lo, hi);
        } else {
            const CmFactorLevels* level = mProcVarLevel(i);
            if (level == nullptr || level->mGetFactorType() != CmFactorLevels::NUMERIC ||
                !m_pMixOptimizer->mHasContinuousFactors())
                return false;
            lo = level->mGetLow();
            hi = level->mGetHigh();
        }
        if (low != nullptr)
            *low = lo;
        if (high != nullptr)
            *high = hi;
        return true;
    }
    if (i < 0 || i >= m_i4Factors || !m_pMixOptimizer->mHasContinuousFactors() ||
        m_pMixOptimizer->mIsLocked(i))
        return false;
    if (low != nullptr)
        *low = m_pMixOptimizer->mConvertComponent(i, m_pMixOptimizer->mGetFactorLow(i), false);
    if (high != nullptr)
        *high = m_pMixOptimizer->mConvertComponent(i, m_pMixOptimizer->mGetFactorHigh(i), false);
    return true;
}

void CmMixMROptPlot::mShowSetting(const std::vector<double>& setting) {
    CmMROptPlot::mShowSetting(setting);
    const auto* list = dynamic_cast<const CmMixOptiSettingsList*>(m_pSettingsList.get());
    if (list == nullptr)
        return;
    // The entry's ranges and locks come back with it.
    const std::vector<char>& locks = list->mCurrentLocks();
    m_dLockedSum = 0.0;
    for (INT4 i = 0; i < m_i4Factors && mSizeIndex(i) < m_vdX.size(); ++i) {
        const bool locked = mSizeIndex(i) < locks.size() && locks[mSizeIndex(i)] != 0;
        m_pMixOptimizer->mSetLock(i, locked, m_vdX[mSizeIndex(i)]);
        if (locked)
            m_dLockedSum += m_vdX[mSizeIndex(i)];
    }
    if (!list->mCurrentLows().empty())
        m_pMixOptimizer->mSetCurrentBounds(list->mCurrentLows(), list->mCurrentHighs());
}

void CmMixMROptPlot::mFactorTexts(INT4 j, std::string& low, std::string& high, std::string& current) const {
    if (j >= m_i4Factors) {
        const auto number = [](double v) { return mTrimmed(mFormatOptiValue(v, 10, 4)); };
        const double x = mSizeIndex(j) < m_vdX.size() ? m_vdX[mSizeIndex(j)] : 0.0;
        const bool uncoded = m_pMixOptimizer->mHasCodedUnits();
        if (mIsAmountColumn(j)) {
            double lo = 0, hi = 0;
            mAmountRange(lo, hi);
            low = number(lo);
            high = number(hi);
            current = "[" + number(x) + "]";
            return;
        }
        const CmFactorLevels* level = mProcVarLevel(j);
        if (level == nullptr) {
            low = high = current = std::string();
            return;
        }
        if (level->mGetFactorType() != CmFactorLevels::NUMERIC) {
            low = uncoded ? level->mGetLowLabel().str().substr(0, 10) : number(-1.0);
            high = uncoded ? level->mGetHighLabel().str().substr(0, 10) : number(1.0);
            if (x != -1.0 && x != 1.0)
                mAssert("m_vdX[m_i4Factors+i] == 1", "DOEMixMROptPlot", 0);
            current = x != -1.0 ? high : low;
            return;
        }
        low = number(level->mGetLow());
        high = number(level->mGetHigh());
        double shown = x;
        if (uncoded)
            m_pMixOptimizer->mConvertUnits(j, shown, true);
        current = "[" + number(shown) + "]";
        return;
    }
    const auto shown = [this, j](double v) {
        return mTrimmed(mFormatOptiValue(m_pMixOptimizer->mConvertComponent(j, v, false), 10, 4));
    };
    low = shown(m_pMixOptimizer->mGetFactorLow(j));
    high = shown(m_pMixOptimizer->mGetFactorHigh(j));
    const double x = mSizeIndex(j) < m_vdX.size() ? m_vdX[mSizeIndex(j)] : 0.0;
    // A locked component's value cannot be typed: it shows without brackets.
    current = shown(x);
    if (!m_pMixOptimizer->mIsLocked(j)) {
        current.insert(current.begin(), '[');
        current.push_back(']');
    }
}

std::string CmMixMROptPlot::mFactorHeading(INT4 j) const {
    if (j >= m_i4Factors)
        return mGetFactorLabel(j); // process variables and the amount have no lock box
    return std::string(m_pMixOptimizer->mIsLocked(j) ? "[X]:" : "[ ]:") + mGetFactorLabel(j);
}

void CmMixMROptPlot::mLockComponent(INT4 i) {
    if (i < 0 || i >= m_i4Factors || mSizeIndex(i) >= m_vdX.size()) {
        mAssert("i4OptiCol < m_i4Factors", "DOEMixMROptPlot", 0);
        return;
    }
    m_bSavedSetting = false;
    const double x = m_vdX[mSizeIndex(i)];
    if (m_pMixOptimizer->mIsLocked(i)) {
        m_dLockedSum -= x;
        m_pMixOptimizer->mSetLock(i, false, 0.0);
        mRebalanced();
        mRedraw();
        return;
    }
    INT4 locked = 0;
    for (INT4 j = 0; j < m_i4Factors; ++j)
        locked += m_pMixOptimizer->mIsLocked(j) ? 1 : 0;
    if (m_i4Factors - locked <= 2) {
        mixturePlotRefuse(MSG_MROPT_LOCK_TOO_MANY);
        return;
    }
    if (x + m_dLockedSum >= 1.0 - 1e-12 || std::strtod(mFormatOptiValue(x, 10, 4).c_str(), nullptr) == 1.0) {
        mixturePlotRefuse(MSG_MROPT_LOCK_WHOLE_BLEND);
        return;
    }
    m_dLockedSum += x;
    m_pMixOptimizer->mSetLock(i, true, x);
    mRebalanced();
    mRedraw();
}

void CmMixMROptPlot::mViewSettings() {
    const CmDoubles lows = m_pMixOptimizer->mGetCurrentLows(), highs = m_pMixOptimizer->mGetCurrentHighs();
    std::vector<char> locks;
    for (INT4 i = 0; i < m_i4Factors; ++i)
        locks.push_back(m_pMixOptimizer->mIsLocked(i) ? 1 : 0);
    const double lockedSum = m_dLockedSum;
    CmMROptPlot::mViewSettings();
    for (INT4 i = 0; i < m_i4Factors && mSizeIndex(i) < m_vdX.size(); ++i)
        m_pMixOptimizer->mSetLock(i, locks[mSizeIndex(i)] != 0, m_vdX[mSizeIndex(i)]);
    m_pMixOptimizer->mSetCurrentBounds(lows, highs);
    m_dLockedSum = lockedSum;
    mUpdatePositions();
}

void CmMixMROptPlot::mApplyPositions() {
    for (INT4 i = 0; i < m_i4Factors && mSizeIndex(i) < m_vdX.size() && mSizeIndex(i) < m_vdPosition.size();
         ++i) {
        const double low = m_pMixOptimizer->mGetFactorLow(i), high = m_pMixOptimizer->mGetFactorHigh(i);
        m_vdX[mSizeIndex(i)] = low + (high - low) * mFraction(i, m_vdPosition[mSizeIndex(i)]);
    }
    for (INT4 i = m_i4Factors;
         i < m_i4Columns && mSizeIndex(i) < m_vdX.size() && mSizeIndex(i) < m_vdPosition.size(); ++i) {
        const CmFactorLevels* level = mProcVarLevel(i);
        if (level != nullptr && level->mGetFactorType() != CmFactorLevels::NUMERIC) {
            m_vdX[mSizeIndex(i)] = m_vdPosition[mSizeIndex(i)] - i >= 0.5 ? 1.0 : -1.0;
        } else if (level != nullptr || mIsAmountColumn(i)) {
            double low = 0, range = 0;
            mOtherScale(i, low, range);
            m_vdX[mSizeIndex(i)] = low + range * mFraction(i, m_vdPosition[mSizeIndex(i)]);
        } else {
            mAssert("false", "DOEMixMROptPlot", 0);
        }
    }
}

// ---- the columns after the components ----

const CmFactorLevels* CmMixMROptPlot::mProcVarLevel(INT4 i) const {
    const INT4 k = i - m_i4Factors;
    if (!m_pMixOptimizer->mHasProcessVars() || k < 0 || k >= m_pMixOptimizer->mGetProcVarCount(2))
        return nullptr;
    return &m_pMixOptimizer->mGetProcVarLevel(k);
}

bool CmMixMROptPlot::mIsAmountColumn(INT4 i) const {
    return m_pMixOptimizer->mHasAmountVar() && i == m_i4Factors;
}

void CmMixMROptPlot::mAmountRange(double& low, double& high) const {
    const CmDoubles& amounts = m_pMixOptimizer->mGetAmounts();
    low = amounts.empty() ? 0.0 : amounts.front();
    high = amounts.empty() ? 0.0 : amounts.back();
}

void CmMixMROptPlot::mOtherScale(INT4 i, double& low, double& range) const {
    if (mIsAmountColumn(i)) {
        double high = 0;
        mAmountRange(low, high);
        range = high - low;
        return;
    }
    low = -1.0;
    range = 2.0;
}

void CmMixMROptPlot::mMoveOther(INT4 i, double p, bool fromPlot) {
    double& x = m_vdX[mSizeIndex(i)];
    const CmFactorLevels* level = mProcVarLevel(i);
    if (level != nullptr && level->mGetFactorType() != CmFactorLevels::NUMERIC) {
        // A text process variable flips between its two levels.
        if (fromPlot) {
            x = x == 1.0 ? -1.0 : 1.0;
            m_vdPosition[mSizeIndex(i)] = std::trunc(p) + (x == -1.0 ? 0.05 : 0.95);
        } else {
            x = m_vdPosition[mSizeIndex(i)] - i < 0.5 ? -1.0 : 1.0;
        }
    } else if (level != nullptr || mIsAmountColumn(i)) {
        double low = 0, range = 0;
        mOtherScale(i, low, range);
        x = low + range * mFraction(i, p);
        m_vdPosition[mSizeIndex(i)] = p;
    } else {
        mAssert("false", "DOEMixMROptPlot", 0);
        return;
    }
    m_bMoved = true;
    if (fromPlot)
        mRedraw();
}

void CmMixMROptPlot::mSetOtherValue(INT4 i, double v, bool redraw) {
    m_bSavedSetting = false;
    const CmFactorLevels* level = mProcVarLevel(i);
    if (level != nullptr && level->mGetFactorType() != CmFactorLevels::NUMERIC) {
        mAssert("false", "DOEMixMROptPlot", 0); // text levels are not typed
        return;
    }
    if (level == nullptr && !mIsAmountColumn(i)) {
        mAssert("false", "DOEMixMROptPlot", 0);
        return;
    }
    if (level != nullptr && m_pMixOptimizer->mHasCodedUnits())
        m_pMixOptimizer->mConvertUnits(i, v, false);
    if (v == m_vdX[mSizeIndex(i)])
        return;
    m_vdX[mSizeIndex(i)] = v;
    double low = 0, range = 0;
    mOtherScale(i, low, range);
    if (mSizeIndex(i) < m_vdPosition.size())
        m_vdPosition[mSizeIndex(i)] = i + 0.05 + 0.9 * (range != 0 ? (v - low) / range : 0.0);
    m_bMoved = true;
    if (redraw)
        mRedraw();
}

void CmMixMROptPlot::mUpdatePositions() {
    CmMROptPlot::mUpdatePositions();
    for (INT4 i = m_i4Factors;
         i < m_i4Columns && mSizeIndex(i) < m_vdX.size() && mSizeIndex(i) < m_vdPosition.size(); ++i) {
        double low = 0, range = 0;
        mOtherScale(i, low, range);
        m_vdPosition[mSizeIndex(i)] =
            i + 0.05 + 0.9 * (range != 0 ? (m_vdX[mSizeIndex(i)] - low) / range : 0.0);
    }
}

void CmMixMROptPlot::mLoadFactorNames() {
    CmMROptPlot::mLoadFactorNames();
    for (INT4 i = m_i4Factors; i < m_i4Columns && mSizeIndex(i) < m_vsFactorLabels.size(); ++i) {
        std::string name = mTrimmed(m_pMixOptimizer->mPlotColumnLabel(i));
        if (name.size() > 8)
            name = mTrimmed(name.substr(0, 8));
        m_vsFactorLabels[mSizeIndex(i)] = name;
    }
}

INT4 CmMixMROptPlot::mGetFactorLevel(INT4 i) const {
    if (i < m_i4Factors)
        return CmFactorLevels::NUMERIC;
    const CmFactorLevels* level = mProcVarLevel(i);
    return level != nullptr ? level->mGetFactorType() : CmFactorLevels::NUMERIC;
}

void CmMixMROptPlot::mCurvePoints(INT4 j, std::vector<double>& xs) const {
    if (j < m_i4Factors) {
        CmMROptPlot::mCurvePoints(j, xs);
        return;
    }
    const CmFactorLevels* level = mProcVarLevel(j);
    if (level != nullptr && level->mGetFactorType() != CmFactorLevels::NUMERIC) {
        xs = {-1.0, 1.0};
        return;
    }
    if (level == nullptr && !mIsAmountColumn(j))
        return;
    double low = 0, range = 0;
    mOtherScale(j, low, range);
    for (INT4 k = 0; k < 20; ++k)
        xs.push_back(low + k * range / 19.0);
}

std::string CmMixMROptPlot::mListHeading(const std::string& label, bool last) const {
    const std::size_t length = std::min<std::size_t>(label.size(), 10);
    const std::size_t before = (11 - length) / 2;
    std::string cell = std::string(before, ' ') + label;
    if (!last)
        cell += std::string(10 - length - before, ' ');
    return cell;
}

std::string CmMixMROptPlot::mListCellText(INT4 j, double v) const {
    const auto number = [](double value) {
        std::string cell = mFormatOptiValue(value, 10, 4);
        const INT4 zeros = 4 - mDecimalsNeeded(value, 4);
        if (zeros > 0)
            cell += std::string(mSizeIndex(zeros), '0');
        return cell;
    };
    if (j < m_i4Factors)
        return number(m_pMixOptimizer->mConvertComponent(j, v, false));
    const CmFactorLevels* level = mProcVarLevel(j);
    if (level == nullptr)
        return number(v);
    const bool uncoded = m_pMixOptimizer->mHasCodedUnits();
    if (level->mGetFactorType() != CmFactorLevels::NUMERIC) {
        if (uncoded)
            return (v != -1.0 ? level->mGetHighLabel() : level->mGetLowLabel()).str().substr(0, 10);
        return v != -1.0 ? " 1.0000" : "-1.0000";
    }
    if (uncoded)
        m_pMixOptimizer->mConvertUnits(j, v, true);
    return number(v);
}

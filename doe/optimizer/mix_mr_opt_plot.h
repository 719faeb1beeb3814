// CmMixMROptPlot: the optimization plot of a mixture optimizer. Its columns are the blend's
// components, then the models' process variables (coded -1..+1, a text one at its two levels) or
// the amount (between its smallest and largest design value): moving or typing one moves the unlocked others
// so that the blend stays a blend, each column's scale is the component's range reachable that way, and
// components can be locked at their current values (a click on the lock box before a component's name). The
// saved settings list keeps, with every setting, the component ranges and locks in force then.
#pragma once
#include "doe/optimizer/mix_mr_optimizer.h"
#include "doe/optimizer/mr_opt_plot.h"

class CmMixOptiSettingsList : public CmOptiSettingsList {
public:
    explicit CmMixOptiSettingsList(const CmMixMROptimizer* optimizer) : m_pOptimizer(optimizer) {}

    void mInitialize(const Setting& setting) override;
    void mAdd(const Setting& setting) override;
    void mKeepOptimal() override;
    void mReplaceOptimal(const Setting& setting) override;
    bool mDeleteCurrentEntry() override;

    // The lower and upper bounds and lock flags kept with the current entry.
    const std::vector<double>& mCurrentLows() const;
    const std::vector<double>& mCurrentHighs() const;
    const std::vector<char>& mCurrentLocks() const;
    INT4 mRecordCount() const { return static_cast<INT4>(m_lows.size()); }
    // Every entry's records, and the records of a list read back.
    const std::vector<std::vector<double>>& mLows() const { return m_lows; }
    const std::vector<std::vector<double>>& mHighs() const { return m_highs; }
    const std::vector<std::vector<char>>& mLocks() const { return m_locks; }
    void mRestoreRecords(std::vector<std::vector<double>> lows, std::vector<std::vector<double>> highs,
                         std::vector<std::vector<char>> locks) {
        m_lows = std::move(lows);
        m_highs = std::move(highs);
        m_locks = std::move(locks);
    }

private:
    void mPushCurrent();
    const CmMixMROptimizer* m_pOptimizer;
    std::vector<std::vector<double>> m_lows, m_highs;
    std::vector<std::vector<char>> m_locks;
};

class CmMixMROptPlot : public CmMROptPlot {
public:
    explicit CmMixMROptPlot(CmMixMROptimizer* optimizer);

    void mCreateSettingsList() override;
    void mMoveFactor(INT4 index, double position, bool fromPlot, bool newSetting) override;
    void mSetFactorValue(INT4 index, double value, bool redraw) override;
    bool mIsFactorContinuous(INT4 index, double* low, double* high) const override;
    void mShowSetting(const std::vector<double>& setting) override;
    bool mIsMixture() const override { return true; }
    void mFactorTexts(INT4 j, std::string& low, std::string& high, std::string& current) const override;
    std::string mFactorHeading(INT4 j) const override;
    // Unlocks a locked component; locks an unlocked one unless that leaves fewer than three
    // components free or the locked ones would make up the whole blend (each refusal a message).
    void mLockComponent(INT4 column) override;
    // The list shows every entry in turn; the plot's ranges and locks are those of before.
    void mViewSettings() override;
    // A plot read back: its components go straight to their stored positions.
    void mApplyPositions() override;
    void mUpdatePositions() override;
    void mLoadFactorNames() override;
    INT4 mGetFactorLevel(INT4 i) const override;
    void mCurvePoints(INT4 j, std::vector<double>& xs) const override;
    std::string mListCellText(INT4 j, double v) const override;
    // After the optimizer's locks were read back: the locked sum follows them.
    void mLocksRestored() { m_dLockedSum = m_pMixOptimizer->mGetLockedSum(); }

    double mGetLockedSum() const { return m_dLockedSum; }
    CmMixMROptimizer* mGetMixOptimizer() const { return m_pMixOptimizer; }

private:
    void mRebalanced();
    // Column i past the components: its process variable's level record (null for the amount or
    // a column that is neither), the amount's range, and the column's low and range on the
    // position scale.
    const CmFactorLevels* mProcVarLevel(INT4 i) const;
    bool mIsAmountColumn(INT4 i) const;
    void mAmountRange(double& low, double& high) const;
    void mOtherScale(INT4 i, double& low, double& range) const;
    void mMoveOther(INT4 i, double p, bool fromPlot);
    void mSetOtherValue(INT4 i, double v, bool redraw);
    double m_dLockedSum = 0.0;
    CmMixMROptimizer* m_pMixOptimizer;
};

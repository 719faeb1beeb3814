#include "doe/optimizer/mr_opt_plot.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/size_index.h"
#include "doe/optimizer/fact_mr_optimizer.h"
#include "doe/optimizer/mr_optimizer.h"
#include "doe/optimizer/mropt_plot_dialogs.h"
#include "doe/optimizer/optimizer_output.h"
#include "graph/kit/graph_windows.h"
#include "host/exports/exports.h"
#include "host/win/window.h"
#include "session/output_functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CmMROptPlot* g_pCurOptiPlot = nullptr;

namespace {

OptiNewOptimumDialog g_NewOptimumDialog = nullptr;
OptiShowText g_ShowListText = nullptr;

// v written with `decimals` decimals in `width` characters, leading blanks removed (zero
// never shows a sign: the number formatter leaves it off).
std::string fixed(double v, INT4 width, INT4 decimals) {
    if (width < 1)
        width = 1;
    std::vector<char> buffer(mSizeIndex(width) + 1, '\0');
    mFOutData(v, width, decimals, buffer.data());
    return mTrimmed(std::string(buffer.data()));
}

INT4 integerDigits(double v, INT4 digits, INT4* decimalsOut = nullptr) {
    INT4 m = 0, d = 0;
    mFormatNumber(v, digits, &m, &d);
    if (decimalsOut != nullptr)
        *decimalsOut = d;
    return m;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Number texts

// Near the whole number on either side: a value a hair below one (0.9999999, a factor's setting
// that the search left at its bound) is as whole as one a hair above, so that both print 1.0.
bool mIsWholeNumber(double v) {
    return std::fabs(v - std::round(v)) < 0.00005;
}

INT4 mDecimalsNeeded(double v, INT4 n) {
    double scaled = v;
    for (INT4 k = 0; k < n; ++k) {
        if (mIsWholeNumber(scaled))
            return k + 1;
        scaled *= 10.0;
    }
    return n > 0 ? n : 0;
}

std::string mFormatOptiValue(double v, INT4 width, INT4 decimals) {
    const INT4 m = integerDigits(v, width - 4);
    INT4 d = mDecimalsNeeded(v, width - m - 1);
    if (d > decimals)
        d = decimals;
    const auto written = [m, d](double value) {
        const INT4 length = m + d + 1 + (value < 0 ? 1 : 0);
        std::vector<char> buffer(mSizeIndex(length) + 1, '\0');
        mFOutData(value, length, d, buffer.data());
        return std::string(buffer.data());
    };
    std::string text = written(v);
    // A negative value that rounds to zero prints as zero, without the sign's column.
    if (v < 0 && text.find('-') == std::string::npos)
        text = written(0.0);
    if (static_cast<INT4>(text.size()) > width + 1)
        text.resize(mSizeIndex(width + 1));
    return text;
}

std::string mOptiGoalLabel(INT4 goal, double target) {
    if (goal == 1)
        return "Minimum";
    if (goal == 3)
        return "Maximum";
    const INT4 m = integerDigits(target, 8);
    INT4 length = m + mDecimalsNeeded(target, 4) + 7 + (target < 0 ? 1 : 0);
    if (length > 15)
        length = 15;
    return "Targ: " + fixed(target, length - 6, mDecimalsNeeded(target, 4));
}

// ---------------------------------------------------------------------------------------------
// The plot

CmMROptPlot::CmMROptPlot(CmMROptimizer* optimizer) : m_pOptimizer(optimizer) {
    g_pCurOptiPlot = this;
}

CmMROptPlot::~CmMROptPlot() {
    delete m_pOptimizer;
    m_pOptimizer = nullptr;
    if (g_pCurOptiPlot == this)
        g_pCurOptiPlot = nullptr;
}

void CmMROptPlot::mCreateSettingsList() {
    m_pSettingsList = std::make_unique<CmOptiSettingsList>();
}

void CmMROptPlot::mScale(INT4 i, double& low, double& range) const {
    if (m_pOptimizer->mGetFactorType(i) == CmFactorLevels::TEXT) {
        low = -1.0;
        range = 2.0;
        return;
    }
    low = m_pOptimizer->mGetFactorLow(i);
    range = m_pOptimizer->mGetFactorHigh(i) - low;
}

double CmMROptPlot::mFraction(INT4 i, double position) const {
    const double f = (position - i - 0.05) / 0.9;
    return f <= 0 ? 0.0 : (f >= 1 ? 1.0 : f);
}

void CmMROptPlot::mMoveFactor(INT4 i, double p, bool fromPlot, bool newSetting) {
    if (i < 0 || i >= m_i4Factors || mSizeIndex(i) >= m_vdX.size())
        return;
    if (newSetting)
        m_bSavedSetting = false;
    double& x = m_vdX[mSizeIndex(i)];
    const double base = std::trunc(p);
    if (m_pOptimizer->mGetFactorType(i) == CmFactorLevels::TEXT) {
        if (fromPlot) {
            x = -x;
            if (x != -1.0 && x != 1.0)
                x = 1.0;
            m_vdPosition[mSizeIndex(i)] = base + (x == -1.0 ? 0.05 : 0.95);
        } else {
            x = m_vdPosition[mSizeIndex(i)] - i >= 0.5 ? 1.0 : -1.0;
        }
    } else {
        const double low = m_pOptimizer->mGetFactorLow(i);
        const double high = m_pOptimizer->mGetFactorHigh(i);
        if (m_pOptimizer->mHasContinuousFactors()) {
            x = low + (high - low) * mFraction(i, p);
            m_vdPosition[mSizeIndex(i)] = p;
        } else {
            const double centre = low + 0.5 * (high - low);
            if (fromPlot) {
                const bool wasCentre = m_vdPosition[mSizeIndex(i)] == i + 0.5;
                const double f = mFraction(i, p);
                const int band = f < 0.3 ? 0 : (f < 0.7 ? 1 : 2);
                const double offsets[] = {0.05, 0.5, 0.95};
                x = band == 0 ? low : (band == 1 ? centre : high);
                m_vdPosition[mSizeIndex(i)] = base + offsets[band];
                const bool isCentre = band == 1;
                if (wasCentre != isCentre) {
                    // The models' centre-point term: every numeric factor sits at the centre, or
                    // none does.
                    for (INT4 j = 0; j < m_i4Factors; ++j) {
                        if (m_pOptimizer->mGetFactorType(j) == CmFactorLevels::TEXT)
                            continue;
                        const double lo = m_pOptimizer->mGetFactorLow(j);
                        const double hi = m_pOptimizer->mGetFactorHigh(j);
                        m_vdX[mSizeIndex(j)] = band == 0 ? lo : (band == 1 ? lo + 0.5 * (hi - lo) : hi);
                        m_vdPosition[mSizeIndex(j)] = j + offsets[band];
                    }
                }
            } else {
                const double d = m_vdPosition[mSizeIndex(i)] - i;
                x = d < 0.1 ? low : (d <= 0.9 ? centre : high);
            }
        }
        if (!(x >= low))
            mAssert("m_vdX[i4Index] >= dMinXVal", "DOEMROptPlot", 0);
        if (!(x <= high))
            mAssert("m_vdX[i4Index] <= dMaxXVal", "DOEMROptPlot", 0);
    }
    m_bMoved = true;
    if (fromPlot)
        mRedraw();
}

void CmMROptPlot::mSetFactorValue(INT4 i, double v, bool redraw) {
    if (i < 0 || i >= m_i4Factors || mSizeIndex(i) >= m_vdX.size())
        return;
    m_bSavedSetting = false;
    if (m_pOptimizer->mHasCodedUnits())
        m_pOptimizer->mConvertUnits(i, v, true);
    if (v == m_vdX[mSizeIndex(i)])
        return;
    m_vdX[mSizeIndex(i)] = v;
    m_bMoved = true;
    if (redraw)
        mRedraw();
    mUpdatePositions();
}

bool CmMROptPlot::mIsFactorContinuous(INT4 i, double* low, double* high) const {
    if (i < 0 || i >= m_pOptimizer->mGetFactorCount(2) ||
        m_pOptimizer->mGetFactorType(i) == CmFactorLevels::TEXT || !m_pOptimizer->mHasContinuousFactors())
        return false;
    double lo = -1.0, hi = 1.0;
    if (!m_pOptimizer->mHasCodedUnits()) {
        lo = m_pOptimizer->mGetFactorLow(i);
        hi = m_pOptimizer->mGetFactorHigh(i);
    }
    if (low != nullptr)
        *low = lo;
    if (high != nullptr)
        *high = hi;
    return true;
}

void CmMROptPlot::mShowSetting(const std::vector<double>& setting) {
    m_vdX = setting;
    m_bSavedSetting = true;
}

void CmMROptPlot::mUpdatePositions() {
    m_vdPosition.resize(mSizeIndex(m_i4Columns), 0.0);
    for (INT4 i = 0; i < m_i4Factors && mSizeIndex(i) < m_vdX.size(); ++i) {
        double low = 0, range = 1;
        mScale(i, low, range);
        m_vdPosition[mSizeIndex(i)] =
            i + 0.05 + 0.9 * (range != 0 ? (m_vdX[mSizeIndex(i)] - low) / range : 0.0);
    }
}

void CmMROptPlot::mLoadFactorNames() {
    for (INT4 j = 0; j < m_i4Factors; ++j) {
        std::string name = mTrimmed(m_pOptimizer->mFactorLabel(j));
        if (name.size() > 8)
            name = mTrimmed(name.substr(0, 8));
        if (!name.empty())
            m_vsFactorLabels[mSizeIndex(j)] = name;
    }
}

void CmMROptPlot::mApplyPositions() {
    for (INT4 i = 0; i < m_i4Columns; ++i)
        mMoveFactor(i, m_vdPosition[mSizeIndex(i)], false, false);
}

INT4 CmMROptPlot::mGetFactorLevel(INT4 i) const {
    return m_pOptimizer->mGetFactorType(i);
}

const char* CmMROptPlot::mGetFactorLabel(INT4 i) const {
    if (i < 0 || mSizeIndex(i) >= m_vsFactorLabels.size())
        return "";
    return m_vsFactorLabels[mSizeIndex(i)].c_str();
}

void CmMROptPlot::mSetPosition(INT4 i, double position) {
    if (m_bNewPlot && i >= 0 && mSizeIndex(i) < m_vdPosition.size())
        m_vdPosition[mSizeIndex(i)] = position;
}

void CmMROptPlot::mRestore(const Restored& state) {
    m_Restored = state;
    m_bHasRestored = true;
    m_bSavePreviousOptimum = state.savePrevious;
    m_bPromptNewOptimum = state.prompt;
}

void CmMROptPlot::mSetUp(bool isNew) {
    m_i4Columns = m_pOptimizer->mGetPlotFactorCount();
    m_i4Responses = m_pOptimizer->mGetResponseCount();
    m_i4Factors = m_pOptimizer->mGetFactorCount(2);
    m_bNewPlot = isNew;
    m_i4Covariates = 0;
    m_i4CovariateRows = 0;
    if (m_pOptimizer->mGetOptimizerKind() == 1) {
        m_i4Covariates = static_cast<CmFactMROptimizer*>(m_pOptimizer)->m_i4Covariates;
        m_i4CovariateRows = (m_i4Covariates + 14) / 15;
    }
    m_vsFactorLabels.assign(mSizeIndex(m_i4Columns), std::string());
    m_vdPosition.assign(mSizeIndex(m_i4Columns), 0.0);
    m_vsResponseLabels.assign(mSizeIndex(m_i4Responses), std::string());
    m_vsResponseNames.assign(mSizeIndex(m_i4Responses), std::string());
    if (isNew || !m_bHasRestored) {
        mLoadFactorNames();
        for (INT4 i = 0; i < m_i4Responses; ++i) {
            std::string name = mTrimmed(m_pOptimizer->mResponseLabel(i));
            if (name.size() > 8)
                name = mTrimmed(name.substr(0, 8));
            m_vsResponseNames[mSizeIndex(i)] = name;
        }
    } else {
        for (INT4 j = 0; j < m_i4Columns && mSizeIndex(j) < m_Restored.factorNames.size(); ++j)
            m_vsFactorLabels[mSizeIndex(j)] = m_Restored.factorNames[mSizeIndex(j)];
        for (INT4 i = 0; i < m_i4Responses && mSizeIndex(i) < m_Restored.responseNames.size(); ++i)
            m_vsResponseNames[mSizeIndex(i)] = m_Restored.responseNames[mSizeIndex(i)];
        if (m_Restored.positions.size() == mSizeIndex(m_i4Columns))
            m_vdPosition = m_Restored.positions;
    }
    for (INT4 i = 0; i < m_i4Responses; ++i)
        m_vsResponseLabels[mSizeIndex(i)] =
            mOptiGoalLabel(m_pOptimizer->m_viGoal[mSizeIndex(i)], m_pOptimizer->m_vdTarget[mSizeIndex(i)]);
    const std::vector<double> positions = m_vdPosition;
    mRecompute(false);
    if (!m_pSettingsList)
        mCreateSettingsList();
    if (isNew || !m_bHasRestored) {
        m_pSettingsList->mInitialize(m_vdX);
        m_bSavedSetting = true;
        mUpdatePositions();
    } else {
        m_pSettingsList->mRestore(m_Restored.entries, m_Restored.currentIndex);
        m_dBestD = std::max(m_dBestD, m_Restored.bestD);
        m_vdPosition = positions;
        // The stored line positions give the setting the plot showed when it was saved.
        mApplyPositions();
        // The positions give the setting only to rounding: where they agree with the setting
        // saved beside them, that setting is the exact one.
        if (m_Restored.setting.size() == m_vdX.size()) {
            bool agrees = true;
            for (INT4 i = 0; i < m_i4Factors; ++i) {
                double low = 0, range = 1;
                mScale(i, low, range);
                if (std::fabs(m_Restored.setting[mSizeIndex(i)] - m_vdX[mSizeIndex(i)]) >
                    1e-9 * std::fabs(range))
                    agrees = false;
            }
            if (agrees)
                m_vdX = m_Restored.setting;
        }
        mRecompute(true);
        m_bSavedSetting = false;
        if (const auto* current = m_pSettingsList->mCurrent())
            m_bSavedSetting = *current == m_vdX;
        m_bMoved = false;
    }
}

void CmMROptPlot::mDraw(bool isNew, bool sessionTitle) {
    mSetUp(isNew);
    if (s_bWindows)
        mRenderWindow(sessionTitle);
    m_bDrawing = false;
}

void CmMROptPlot::mRecompute(bool keepSetting) {
    if (!keepSetting)
        m_vdX = m_pOptimizer->mGetOptimum();
    if (m_vdX.size() != mSizeIndex(m_pOptimizer->mGetPlotFactorCount()))
        m_vdX.resize(mSizeIndex(m_pOptimizer->mGetPlotFactorCount()), 0.0);
    try {
        m_pOptimizer->mPredictAll(m_vdX, m_vdPredicted);
        m_pOptimizer->mGetDesirabilities(m_vdPredicted, m_vdDesirability);
        m_dCurrentD = m_pOptimizer->mGetComposite(m_vdDesirability);
    } catch (const std::exception&) {
        m_vdPredicted.assign(mSizeIndex(m_i4Responses), 0.0);
        m_vdDesirability.assign(mSizeIndex(m_i4Responses), 0.0);
        m_dCurrentD = 0.0;
    }
    if (m_dCurrentD > m_dBestD) {
        if (m_bPromptNewOptimum && !m_bDrawing)
            mShowNewOptimumDialog(true);
        if (m_bSavePreviousOptimum && !m_bDrawing && m_pSettingsList)
            m_pSettingsList->mKeepOptimal();
        m_dBestD = m_dCurrentD;
        if (keepSetting && m_pSettingsList) {
            m_pSettingsList->mReplaceOptimal(m_vdX);
            m_bSavedSetting = true;
        }
    }
}

void CmMROptPlot::mLockComponent(INT4) {
    mAssert("false", "DOEMROptPlot", 0);
}

void CmMROptPlot::mRedraw() {
    mRecompute(true);
    mRedrawWindow();
}

void CmMROptPlot::mRedrawAll(bool) {
    mRedrawWindow();
}

void CmMROptPlot::mShowNewOptimumDialog(bool found) {
    if (g_NewOptimumDialog == nullptr) {
        // The prompt is a dialog of the windows; at the console nobody is asked.
        if (!mGraphFramesWanted())
            return;
        CmMROptNewOptimumDlg dialog(host::mainWindow());
        dialog.label = found ? "New Optimum Setting Found" : "When New Optimum Setting Found";
        dialog.promptAgain = m_bPromptNewOptimum;
        dialog.savePrevious = m_bSavePreviousOptimum;
        dialog.mDoModal();
        m_bPromptNewOptimum = dialog.promptAgain;
        m_bSavePreviousOptimum = dialog.savePrevious;
        return;
    }
    bool savePrevious = m_bSavePreviousOptimum, prompt = m_bPromptNewOptimum;
    if (g_NewOptimumDialog(found, savePrevious, prompt)) {
        m_bSavePreviousOptimum = savePrevious;
        m_bPromptNewOptimum = prompt;
    }
}

// ---------------------------------------------------------------------------------------------
// Toolbar commands

void CmMROptPlot::mSaveCurrent() {
    m_pSettingsList->mAdd(m_vdX);
    m_bSavedSetting = true;
    mRedrawWindow();
}

void CmMROptPlot::mDeleteCurrent() {
    if (!m_bSavedSetting)
        return;
    if (m_pSettingsList->mDeleteCurrentEntry()) {
        m_bSavedSetting = false;
        m_bMoved = false;
        mRedrawWindow();
    }
}

void CmMROptPlot::mGoInitial() {
    if (const auto* entry = m_pSettingsList->mFirst())
        mShowSetting(*entry);
    mRedraw();
    mUpdatePositions();
}

void CmMROptPlot::mGoOptimal() {
    if (const auto* entry = m_pSettingsList->mSecond())
        mShowSetting(*entry);
    mRedraw();
    mUpdatePositions();
}

void CmMROptPlot::mGoNext() {
    if (const auto* entry = m_pSettingsList->mNext(m_bSavedSetting || m_bMoved))
        mShowSetting(*entry);
    mRedraw();
    mUpdatePositions();
}

void CmMROptPlot::mGoPrevious() {
    if (const auto* entry = m_pSettingsList->mPrevious(m_bSavedSetting || !m_bMoved))
        mShowSetting(*entry);
    mRedraw();
    mUpdatePositions();
}

bool CmMROptPlot::mIsDeleteActive() const {
    return m_bSavedSetting && m_pSettingsList && m_pSettingsList->mGetCurrentIndex() > 1;
}

bool CmMROptPlot::mCommand(INT4 code) {
    switch (code) {
    case 1:
        mSaveCurrent();
        return true;
    case 2:
        mDeleteCurrent();
        return true;
    case 3:
        mGoInitial();
        break;
    case 4:
        mGoOptimal();
        break;
    case 6:
        mGoPrevious();
        break;
    case 7:
        mGoNext();
        break;
    case 8:
        mGoInitial();
        mGoPrevious();
        break;
    case 9:
        mViewSettings();
        return true;
    case 10:
        mShowNewOptimumDialog(false);
        return true;
    default:
        mAssert("false", "DOEMROptPlot", 0);
        return false;
    }
    mUpdatePositions();
    return true;
}

std::string CmMROptPlot::mGetListText() {
    CmOptiSettingsList& list = *m_pSettingsList;
    const std::vector<double> shown = m_vdX;
    const bool saved = m_bSavedSetting;
    const INT4 index = list.mGetCurrentIndex();
    const auto* first = list.mFirst();
    const std::size_t n = first != nullptr ? first->size() : 0;
    std::string text = "Setting \tD-Value\t";
    for (std::size_t c = 0; c < n; ++c) {
        const std::string label = mGetFactorLabel(static_cast<INT4>(c));
        if (c > 0)
            text += '\t';
        text += mListHeading(label, c + 1 == n);
    }
    text += "\r\n";
    for (INT4 k = 0; k < list.mGetSize(); ++k) {
        const auto* entry = list.mCurrent();
        if (entry == nullptr)
            break;
        std::string name = CmOptiSettingsList::mNameOf(k);
        if (name.size() < 7)
            name.resize(7, ' ');
        text += "\r\n" + name + "\t";
        const std::vector<double> values = *entry;
        m_vdX = values;
        mRecompute(true);
        std::string d = mFormatOptiValue(m_dCurrentD, 8, 5);
        if (d.size() < 7)
            d.resize(7, ' ');
        text += d + "\t";
        for (std::size_t c = 0; c < values.size(); ++c) {
            const std::string cell = mListCellText(static_cast<INT4>(c), values[c]);
            text += std::string(cell.size() < 10 ? 10 - cell.size() : 0, ' ') + cell + "\t";
        }
        list.mNext(true);
    }
    // Showing the list does not change what the plot shows.
    m_vdX = shown;
    mRecompute(true);
    m_bSavedSetting = saved;
    list.mRestore(list.mGetEntries(), index);
    return text;
}

// A number with at least 4 decimals, padded with zeros.
static std::string listNumber(double v) {
    std::string cell = mFormatOptiValue(v, 10, 4);
    const INT4 zeros = 4 - mDecimalsNeeded(v, 4);
    if (zeros > 0)
        cell += std::string(static_cast<std::size_t>(zeros), '0');
    return cell;
}

std::string CmMROptPlot::mListHeading(const std::string& label, bool) const {
    return std::string(label.size() < 10 ? 10 - label.size() : 0, ' ') + label;
}

std::string CmMROptPlot::mListCellText(INT4 j, double v) const {
    const bool coded = m_pOptimizer->mHasCodedUnits();
    if (j < m_i4Factors && m_pOptimizer->mGetFactorType(j) == CmFactorLevels::TEXT) {
        const CmFactorLevels& levels = m_pOptimizer->mGetFactorLevel(j);
        if (coded)
            return v != -1.0 ? " 1.0000" : "-1.0000";
        return (v != -1.0 ? levels.mGetHighLabel() : levels.mGetLowLabel()).str().substr(0, 10);
    }
    if (coded && j < m_i4Factors)
        m_pOptimizer->mConvertUnits(j, v, false);
    return listNumber(v);
}

void CmMROptPlot::mViewSettings() {
    const std::string text = mGetListText();
    const char* caption = "Response Optimization - Saved Settings List";
    if (g_ShowListText != nullptr) {
        g_ShowListText(caption, text);
        return;
    }
    // With windows the list is a dialog over the graph; at the console it goes to the session.
    if (mGraphFramesWanted()) {
        CmMROptSavedListDlg dialog(host::mainWindow());
        dialog.title = caption;
        dialog.body = text;
        dialog.mSetCounts(m_pSettingsList ? m_pSettingsList->mGetSize() : 0, m_i4Columns);
        dialog.mDoModal();
        return;
    }
    mPutOptimizerLine("Response Optimization - Saved Settings List");
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            mPutOptimizerLine(line);
            line.clear();
        } else {
            line += c == '\t' ? ' ' : c;
        }
    }
    mPutOptimizerLine(line);
}

// ---------------------------------------------------------------------------------------------
// Label texts

std::string CmMROptPlot::mDLabelValue() const {
    INT4 d = 0;
    const INT4 m = integerDigits(m_dCurrentD, 5, &d);
    if (d > 5)
        d = 5;
    const INT4 length = m + d + 1 + (m_dCurrentD < 0 ? 1 : 0);
    return fixed(m_dCurrentD, length, d);
}

std::string CmMROptPlot::mDLabelName() const {
    if (m_bSavedSetting && m_pSettingsList)
        return m_pSettingsList->mGetCurrentName();
    return "New";
}

std::string CmMROptPlot::mPredictionText(INT4 i) const {
    const double y = m_vdPredicted[mSizeIndex(i)];
    const INT4 m = integerDigits(y, 8);
    const INT4 d = mDecimalsNeeded(y, 4);
    INT4 length = 4 + m + d + 1 + (y < 0 ? 1 : 0);
    if (length > 13)
        length = 13;
    return "y = " + fixed(y, length - 4, d);
}

std::string CmMROptPlot::mDesirabilityText(INT4 i) const {
    const double v = m_vdDesirability[mSizeIndex(i)];
    INT4 d = 0;
    const INT4 m = integerDigits(v, 5, &d);
    if (d > 5)
        d = 5;
    const INT4 length = 4 + m + d + 1 + (v < 0 ? 1 : 0);
    return "d = " + fixed(v, length - 4, d);
}

void CmMROptPlot::mFactorTexts(INT4 j, std::string& lowText, std::string& highText,
                               std::string& current) const {
    const bool coded = m_pOptimizer->mHasCodedUnits();
    if (m_pOptimizer->mGetFactorType(j) == CmFactorLevels::TEXT) {
        const CmFactorLevels& levels = m_pOptimizer->mGetFactorLevel(j);
        if (coded) {
            lowText = mFormatOptiValue(-1, 10, 4);
            highText = mFormatOptiValue(1, 10, 4);
        } else {
            lowText = levels.mGetLowLabel().str().substr(0, 10);
            highText = levels.mGetHighLabel().str().substr(0, 10);
        }
        const double x = m_vdX[mSizeIndex(j)];
        if (x != -1.0 && x != 1.0)
            mAssert("m_vdX[i] == 1", "DOEMROptPlot", 0);
        current = x != -1.0 ? highText : lowText;
        return;
    }
    double low = -1, high = 1;
    if (!coded) {
        low = m_pOptimizer->mGetFactorLow(j);
        high = m_pOptimizer->mGetFactorHigh(j);
    }
    lowText = mTrimmed(mFormatOptiValue(low, 10, 4));
    highText = mTrimmed(mFormatOptiValue(high, 10, 4));
    double x = m_vdX[mSizeIndex(j)];
    if (coded)
        m_pOptimizer->mConvertUnits(j, x, false);
    const std::string value = mTrimmed(mFormatOptiValue(x, 10, 4));
    current = mIsFactorContinuous(j, nullptr, nullptr) ? "[" + value + "]" : value;
}

void CmMROptPlot::mCurvePoints(INT4 j, std::vector<double>& xs) const {
    if (m_pOptimizer->mGetFactorType(j) == CmFactorLevels::TEXT) {
        xs = {-1.0, 1.0};
        return;
    }
    const INT4 n = m_pOptimizer->mHasContinuousFactors() ? 20 : 3;
    const double low = m_pOptimizer->mGetFactorLow(j);
    const double high = m_pOptimizer->mGetFactorHigh(j);
    for (INT4 k = 0; k < n; ++k)
        xs.push_back(low + k * (high - low) / (n - 1));
}

void CmMROptPlot::mCurve(INT4 i, INT4 j, std::vector<double>& xs, std::vector<double>& ys) const {
    xs.clear();
    ys.clear();
    mCurvePoints(j, xs);
    for (double x : xs) {
        double y = 0;
        try {
            y = m_pOptimizer->mPredictAlongFactor(i, j, m_vdX, x);
        } catch (const std::exception&) {
        }
        ys.push_back(y);
    }
}

void CmMROptPlot::mResponseRange(INT4 i, double& ymin, double& ymax) const {
    ymin = 1e308;
    ymax = -1e308;
    std::vector<double> xs, ys;
    for (INT4 j = 0; j < m_i4Columns; ++j) {
        mCurve(i, j, xs, ys);
        for (double y : ys) {
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
        // A flat range is widened after a factor's curve (a mixture's process variables and
        // amount excepted).
        if (j < m_i4Factors && std::fabs(ymax - ymin) < 1e-12) {
            ymin -= 1;
            ymax += 1;
        }
    }
}

std::vector<std::string> CmMROptPlot::mCovariateTexts() const {
    std::vector<std::string> texts;
    if (m_i4Covariates == 0 || m_pOptimizer->mGetOptimizerKind() != 1)
        return texts;
    const auto* factorial = static_cast<const CmFactMROptimizer*>(m_pOptimizer);
    for (std::size_t k = 0; k < mSizeIndex(m_i4Covariates) && k < factorial->m_vdCovariateValues.size();
         ++k) {
        const std::string name = k < factorial->m_vsCovariateNames.size()
                                     ? mTrimmed(factorial->m_vsCovariateNames[k])
                                     : std::string();
        texts.push_back(name + " = " + mTrimmed(mFormatOptiValue(factorial->m_vdCovariateValues[k], 10, 4)));
    }
    return texts;
}

// ---------------------------------------------------------------------------------------------
// Exported callbacks

namespace {

void exUpdateOptiX(INT4 i, double position) {
    if (g_pCurOptiPlot != nullptr)
        g_pCurOptiPlot->mMoveFactor(i, position, true, true);
}
void exUpdateOptiValue(INT4 i, double value) {
    if (g_pCurOptiPlot != nullptr)
        g_pCurOptiPlot->mSetFactorValue(i, value, true);
}
INT4 exIsOptiColumnContinuous(INT4 i, double* low, double* high) {
    return g_pCurOptiPlot != nullptr && g_pCurOptiPlot->mIsFactorContinuous(i, low, high) ? 1 : 0;
}
INT4 exIsOptiDeleteActive() {
    return g_pCurOptiPlot != nullptr && g_pCurOptiPlot->mIsDeleteActive() ? 1 : 0;
}
const char* exGetOptiLevelLabel(INT4 i) {
    return g_pCurOptiPlot != nullptr ? g_pCurOptiPlot->mGetFactorLabel(i) : nullptr;
}
void exSetOptiXVal(INT4 i, double position) {
    if (g_pCurOptiPlot != nullptr)
        g_pCurOptiPlot->mSetPosition(i, position);
}
void* exSetCurOptiPtr(void* plot) {
    g_pCurOptiPlot = static_cast<CmMROptPlot*>(plot);
    return plot;
}
void* exGetCurOptiPtr() {
    return g_pCurOptiPlot;
}
void exOptiPlotCmnd(INT4 code) {
    if (g_pCurOptiPlot != nullptr)
        g_pCurOptiPlot->mCommand(code);
}
void exGetOptiPlotInfo(INT4* visibleColumns, INT4* factors, INT4* visibleRows, INT4* rows) {
    const bool there = g_pCurOptiPlot != nullptr;
    if (visibleColumns != nullptr)
        *visibleColumns = there ? 6 : 0;
    if (factors != nullptr)
        *factors = there ? g_pCurOptiPlot->mGetFactorCount() : 0;
    if (visibleRows != nullptr)
        *visibleRows = there ? 4 : 0;
    if (rows != nullptr)
        *rows = there ? g_pCurOptiPlot->mGetRowCount() : 0;
}
INT4 exIsCurOptiMixture() {
    return g_pCurOptiPlot != nullptr && g_pCurOptiPlot->mIsMixture() ? 1 : 0;
}
void exOptiLock(INT4 column) {
    if (g_pCurOptiPlot != nullptr)
        g_pCurOptiPlot->mLockComponent(column);
}

template <typename F> host::ExportedFunction fn(F f) {
    return reinterpret_cast<host::ExportedFunction>(f);
}

} // namespace

namespace {
// Every plot made and not yet destroyed: the plots live while their windows do, and whatever is
// left goes with the program.
std::vector<std::unique_ptr<CmMROptPlot>>& plots() {
    static std::vector<std::unique_ptr<CmMROptPlot>> list;
    return list;
}
} // namespace

void mKeepOptiPlot(CmMROptPlot* plot) {
    // Plots whose graph window has gone go with it.
    auto& list = plots();
    for (auto it = list.begin(); it != list.end();) {
        const INT4 window = (*it)->mGetWindow();
        bool open = window < 0;
        for (const GraphWindowRecord& record : mGraphWindows())
            if (record.number == window)
                open = true;
        if (open) {
            ++it;
            continue;
        }
        if (g_pCurOptiPlot == it->get())
            g_pCurOptiPlot = nullptr;
        it = list.erase(it);
    }
    list.emplace_back(plot);
}

std::size_t mOptiPlotCount() {
    return plots().size();
}

CmMROptPlot* mFindOptiPlot(INT4 number) {
    for (const auto& plot : plots())
        if (plot->mGetWindow() == number)
            return plot.get();
    return nullptr;
}

void mOptiPlotDestroy() {
    CmMROptPlot* plot = g_pCurOptiPlot;
    g_pCurOptiPlot = nullptr;
    if (plot == nullptr)
        return;
    auto& list = plots();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == plot) {
            list.erase(it);
            return;
        }
    delete plot;
}

void mSetOptiNewOptimumDialog(OptiNewOptimumDialog dialog) {
    g_NewOptimumDialog = dialog;
}

void mSetOptiShowListText(OptiShowText show) {
    g_ShowListText = show;
}

void mRegisterOptiPlotExports() {
    host::registerExport("mUpdateOptiX", fn(&exUpdateOptiX));
    host::registerExport("mUpdateOptiValue", fn(&exUpdateOptiValue));
    host::registerExport("mIsOptiColumnContinuous", fn(&exIsOptiColumnContinuous));
    host::registerExport("mIsOptiDeleteActive", fn(&exIsOptiDeleteActive));
    host::registerExport("mGetOptiLevelLabel", fn(&exGetOptiLevelLabel));
    host::registerExport("mSetOptiXVal", fn(&exSetOptiXVal));
    host::registerExport("mSetCurOptiPtr", fn(&exSetCurOptiPtr));
    host::registerExport("mGetCurOptiPtr", fn(&exGetCurOptiPtr));
    host::registerExport("mOptiPlotCmnd", fn(&exOptiPlotCmnd));
    host::registerExport("mOptiPlotDestroy", fn(&mOptiPlotDestroy));
    host::registerExport("mGetOptiPlotInfo", fn(&exGetOptiPlotInfo));
    host::registerExport("mIsCurOptiMixture", fn(&exIsCurOptiMixture));
    host::registerExport("mOptiLock", fn(&exOptiLock));
}

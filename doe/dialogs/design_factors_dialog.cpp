#include "doe/dialogs/design_factors_dialog.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/var_name_syntax.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string text(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    return mDialogMessageText(id, args);
}

// A failed check: the message, then the cell cursor on the offending cell.
bool factorsFail(CmDlgTable& table, INT4 column, std::size_t row, UINT4 id,
                 std::initializer_list<zul::FormatArg> args = {}) {
    mMessageBox(text(id, args).c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    table.mFocusCell(column, static_cast<INT4>(row));
    return false;
}

using dlg::label;

void okCancelReset(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

bool factorsIsNumber(const std::string& typed, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(typed.c_str(), &end);
    return !typed.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A numeric level printed with the common format of its pair, without blanks.
std::string pairValue(double value, double low, double high) {
    const double pair[2] = {low, high};
    std::string format;
    mGetCommonFormatString(pair, 2, format);
    char out[64];
    std::snprintf(out, sizeof out, format.c_str(), value);
    return mTrimmed(out, " \t");
}

std::vector<std::string> letters(std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(mTrimmed(mGetFactorLetter(static_cast<INT4>(i)), " \t"));
    return out;
}

// The names typed for the factors: each must be a name its column may take, and no two may be
// equal ignoring case. False after the message; the cell cursor is on the failing Name cell.
bool checkNames(CmDlgTable& table, std::vector<std::string>& names,
                const std::vector<CmDesignFactor>& factors, const FactorNameCheck& nameFree) {
    const std::size_t count = factors.size();
    names.resize(count);
    // A name is at most 31 characters; one left empty keeps the factor's name.
    for (std::size_t i = 0; i < count; ++i) {
        names[i] = mTrimmed(mTrimmed(names[i], " \t").substr(0, 31), " \t");
        if (names[i].empty())
            names[i] = factors[i].name;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (nameFree && !nameFree(static_cast<INT4>(i), names[i])) {
            table.mFocusCell(kDFNameColumn, static_cast<INT4>(i));
            return false;
        }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (!names[i].empty() && equalIgnoringCase(names[i], names[j]))
                return factorsFail(table, kDFNameColumn, j, MSG_MDF_NAME_USED_FOR_FACTOR,
                                   {names[j], mGetFactorLetter(static_cast<INT4>(i))});
    return true;
}

// The default level values of a factor with n levels: 1 to n.
std::string defaultLevelText(INT4 n) {
    std::string t;
    for (INT4 i = 1; i <= n; ++i)
        t += (t.empty() ? "" : " ") + std::to_string(i);
    return t;
}

// The create forms' check of a name: a valid variable name (the check shows why not).
bool validName(INT4, const std::string& name) {
    return mCheckVarNameSyntax(name.c_str()) != 0;
}

// The longest text level a factor's record holds.
constexpr std::size_t kMaxTextLevel = 80;

// The record's factors padded to `count` with factors named by their letters, levels -1 and 1.
void padFactors(CmDesignBlock& design, std::size_t count) {
    for (std::size_t i = design.factors.size(); i < count; ++i) {
        CmDesignFactor f;
        f.name = mGetFactorLetter(static_cast<INT4>(i));
        f.low = -1;
        f.high = 1;
        design.factors.push_back(f);
    }
}

// The rows a page shows: the design's factors (create form) or the records it holds (modify).
std::size_t shownRows(const CmDesignBlock& design, bool create) {
    return create ? std::min(design.factors.size(),
                             static_cast<std::size_t>(std::max<INT4>(design.mFactorTotal(), 0)))
                  : design.factors.size();
}

} // namespace

bool mSplitLevelValues(const std::string& typed, std::vector<std::string>& values, bool& isText,
                       UINT4& message) {
    values.clear();
    isText = false;
    const char separator = mGetInputListSeparator();
    // A comma separates values too, as in the level lists the design keeps.
    auto isGap = [separator](char c) { return c == ' ' || c == '\t' || c == ',' || c == separator; };
    const std::string t = mTrimmed(typed, " \t");
    std::size_t at = 0;
    while (at < t.size()) {
        while (at < t.size() && isGap(t[at]))
            ++at;
        if (at >= t.size())
            break;
        std::string value;
        if (t[at] == '"') {
            const std::size_t close = t.find('"', at + 1);
            if (close == std::string::npos) {
                message = MSG_MDF_MISSING_END_QUOTE;
                return false;
            }
            value = t.substr(at + 1, close - at - 1);
            std::size_t end = close + 1;
            // Anything after the closing quote up to the next gap is part of the value: a quote
            // there is one inside it.
            while (end < t.size() && !isGap(t[end])) {
                if (t[end] == '"') {
                    message = MSG_MIX_LEVEL_QUOTE;
                    return false;
                }
                value += t[end++];
            }
            if (mTrimmed(value, " \t").empty()) {
                message = MSG_CUS_TEXT_LEVEL_EMPTY;
                return false;
            }
            isText = true;
            at = end;
        } else {
            std::size_t end = at;
            while (end < t.size() && !isGap(t[end]))
                ++end;
            value = t.substr(at, end - at);
            if (value.find('"') != std::string::npos) {
                message = MSG_MIX_LEVEL_QUOTE;
                return false;
            }
            double number = 0;
            if (!factorsIsNumber(value, number))
                isText = true;
            at = end;
        }
        values.push_back(value);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Two-level, Plackett-Burman, Box-Behnken and central composite designs

CmDesignFactorsDlg::CmDesignFactorsDlg(CmDesignBlock& design, FactorNameCheck nameFree)
    : m_design(design), m_nameFree(std::move(nameFree)) {
    templateName = "FactorialDesignFactors";
    const bool surface = design.type == DESIGN_BOX_BEHNKEN || design.type == DESIGN_CENTRAL_COMPOSITE;
    caption = surface ? "Create Response Surface Design - Factors" : "Create Factorial Design - Factors";
    helpContext = surface ? 1731 : 1642;
}

CmDesignFactorsDlg::CmDesignFactorsDlg(CmDesignBlock& design, DesignFactorsCreate create)
    : m_design(design), m_nameFree(validName), m_create(true), m_surface(create.responseSurface) {
    templateName = m_surface && design.type == DESIGN_CENTRAL_COMPOSITE ? "FactorialDesignCCFactors"
                                                                        : "FactorialDesignFactors";
    caption = m_surface ? "Create Response Surface Design - Factors" : "Create Factorial Design - Factors";
    helpContext = design.type == DESIGN_BOX_BEHNKEN         ? 1714
                  : design.type == DESIGN_CENTRAL_COMPOSITE ? 1716
                                                            : 1618;
    padFactors(m_design, static_cast<std::size_t>(std::max<INT4>(design.mFactorTotal(), 0)));
}

bool CmDesignFactorsDlg::mCubeAxial() const {
    return m_create && m_surface && m_design.type == DESIGN_CENTRAL_COMPOSITE;
}

void CmDesignFactorsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    // The choice of what the levels define takes effect at once.
    if (mCubeAxial() && code == host::BN_CLICKED && (id == kDFCubePoints || id == kDFAxialPoints))
        m_design.inscribed = id == kDFAxialPoints;
}

void CmDesignFactorsDlg::mFill() {
    std::vector<std::string> names, lows, highs;
    const std::size_t rows = shownRows(m_design, m_create);
    for (std::size_t i = 0; i < rows; ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        names.push_back(f.name);
        lows.push_back(f.text ? f.lowText : pairValue(f.low, f.low, f.high));
        highs.push_back(f.text ? f.highText : pairValue(f.high, f.low, f.high));
    }
    m_table.mSetColumn(kDFLetterColumn, letters(rows));
    m_table.mSetColumn(kDFNameColumn, names);
    m_table.mSetColumn(kDFLowColumn, lows);
    m_table.mSetColumn(kDFHighColumn, highs);
}

bool CmDesignFactorsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    if (mCubeAxial()) {
        label(d, "Levels Define");
        host::addControl(d, host::ControlKind::RadioButton, kDFCubePoints, "&Cube points");
        host::addControl(d, host::ControlKind::RadioButton, kDFAxialPoints, "&Axial points");
        host::setCheck(d, kDFCubePoints, !m_design.inscribed);
        host::setCheck(d, kDFAxialPoints, m_design.inscribed);
    }
    const std::size_t rows = shownRows(m_design, m_create);
    // Text levels of two-level designs may be long; response-surface levels are numbers.
    const int32_t levelLimit = m_design.type <= DESIGN_PLACKETT_BURMAN ? 80 : 15;
    m_table.mCreate(d, kDFTable,
                    {{mTableLabelText(7359, "Factor"), 60, true, 10},
                     {mTableLabelText(7360, "Name"), 120, false, 31},
                     {"Low", 100, false, levelLimit},
                     {"High", 100, false, levelLimit}},
                    static_cast<INT4>(rows));
    okCancelReset(d);
    mFill();
    m_table.mFocusCell(kDFNameColumn, 0);
    return false;
}

void CmDesignFactorsDlg::mResetDefaults() {
    std::vector<std::string> names, lows, highs;
    const std::size_t rows = shownRows(m_design, m_create);
    if (mCubeAxial()) {
        host::setCheck(hwnd, kDFCubePoints, !m_design.inscribed);
        host::setCheck(hwnd, kDFAxialPoints, m_design.inscribed);
    }
    for (std::size_t i = 0; i < rows; ++i) {
        names.push_back(mGetFactorLetter(static_cast<INT4>(i)));
        lows.push_back(pairValue(-1, -1, 1));
        highs.push_back(pairValue(1, -1, 1));
    }
    m_table.mSetColumn(kDFNameColumn, names);
    m_table.mSetColumn(kDFLowColumn, lows);
    m_table.mSetColumn(kDFHighColumn, highs);
    m_table.mFocusCell(kDFNameColumn, 0);
}

bool CmDesignFactorsDlg::mOnOK() {
    if (m_create)
        return mCreateOK();
    CmDlgTable& t = m_table;
    const std::size_t count = m_design.factors.size();
    std::vector<std::string> names = t.mColumn(kDFNameColumn);
    if (!checkNames(t, names, m_design.factors, m_nameFree))
        return false;
    std::vector<std::string> lows = t.mColumn(kDFLowColumn), highs = t.mColumn(kDFHighColumn);
    lows.resize(count);
    highs.resize(count);
    const bool twoLevel = m_design.type <= DESIGN_PLACKETT_BURMAN;
    std::vector<CmDesignFactor> out = m_design.factors;
    for (std::size_t i = 0; i < count; ++i) {
        CmDesignFactor& f = out[i];
        const std::string low = mTrimmed(lows[i], " \t"), high = mTrimmed(highs[i], " \t");
        if (twoLevel && f.text) {
            // A text factor keeps its kind: two texts, not empty, without double quotes, different.
            if (low.empty())
                return factorsFail(t, kDFLowColumn, i, MSG_CUS_TEXT_LEVEL_EMPTY);
            if (low.find('"') != std::string::npos)
                return factorsFail(t, kDFLowColumn, i, MSG_MIX_LEVEL_QUOTE);
            if (high.empty())
                return factorsFail(t, kDFHighColumn, i, MSG_CUS_TEXT_LEVEL_EMPTY);
            if (high.find('"') != std::string::npos)
                return factorsFail(t, kDFHighColumn, i, MSG_MIX_LEVEL_QUOTE);
            if (equalIgnoringCase(low, high))
                return factorsFail(t, kDFLowColumn, i, MSG_MDF_LEVELS_DIFFER);
            f.lowText = low;
            f.highText = high;
            continue;
        }
        const UINT4 notNumeric = twoLevel ? MSG_MDF_LEVELS_REMAIN_NUMERIC : MSG_MDF_FACTORS_NUMERIC;
        double lowValue = 0, highValue = 0;
        if (!factorsIsNumber(low, lowValue))
            return factorsFail(t, kDFLowColumn, i, notNumeric);
        if (low.size() > 15)
            return factorsFail(t, kDFLowColumn, i, MSG_DOE_NUMBER_TOO_LONG, {low.substr(0, 15)});
        if (!factorsIsNumber(high, highValue))
            return factorsFail(t, kDFHighColumn, i, notNumeric);
        if (high.size() > 15)
            return factorsFail(t, kDFHighColumn, i, MSG_DOE_NUMBER_TOO_LONG, {high.substr(0, 15)});
        if (!(lowValue < highValue))
            return factorsFail(t, kDFLowColumn, i, MSG_DOE_LOW_NOT_BELOW_HIGH);
        f.text = false;
        f.low = lowValue;
        f.high = highValue;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i].name = names[i];
    m_design.factors = out;
    return true;
}

// The create form: a factor of a two-level or Plackett-Burman design is numeric when both its
// levels are numbers and text otherwise; a response-surface design's factors are numbers.
bool CmDesignFactorsDlg::mCreateOK() {
    CmDlgTable& t = m_table;
    const std::size_t count = shownRows(m_design, true);
    const std::vector<CmDesignFactor> shown(m_design.factors.begin(),
                                            m_design.factors.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<std::string> names = t.mColumn(kDFNameColumn);
    names.resize(count);
    // A name left empty is the factor's letter.
    for (std::size_t i = 0; i < count; ++i)
        if (mTrimmed(names[i], " \t").empty())
            names[i] = mGetFactorLetter(static_cast<INT4>(i));
    if (!checkNames(t, names, shown, m_nameFree))
        return false;
    std::vector<std::string> lows = t.mColumn(kDFLowColumn), highs = t.mColumn(kDFHighColumn);
    lows.resize(count);
    highs.resize(count);
    const bool surface = m_design.type == DESIGN_BOX_BEHNKEN || m_design.type == DESIGN_CENTRAL_COMPOSITE;
    std::vector<CmDesignFactor> out = shown;
    bool levelsGiven = false;
    for (std::size_t i = 0; i < count; ++i) {
        CmDesignFactor& f = out[i];
        const std::string low = mTrimmed(lows[i], " \t"), high = mTrimmed(highs[i], " \t");
        double lowValue = 0, highValue = 0;
        const bool lowNumber = factorsIsNumber(low, lowValue);
        if (lowNumber && low.size() > 15)
            return factorsFail(t, kDFLowColumn, i, MSG_DOE_NUMBER_TOO_LONG, {low.substr(0, 15)});
        if (!lowNumber) {
            if (surface)
                return factorsFail(t, kDFLowColumn, i, MSG_MDF_FACTORS_NUMERIC);
            if (low.empty())
                return factorsFail(t, kDFLowColumn, i, MSG_CUS_TEXT_LEVEL_EMPTY);
            if (low.find('"') != std::string::npos)
                return factorsFail(t, kDFLowColumn, i, MSG_MIX_LEVEL_QUOTE);
        }
        const bool numeric = lowNumber && (surface || factorsIsNumber(high, highValue));
        if (numeric) {
            if (!factorsIsNumber(high, highValue))
                return factorsFail(t, kDFHighColumn, i, MSG_MDF_FACTORS_NUMERIC);
            if (high.size() > 15)
                return factorsFail(t, kDFHighColumn, i, MSG_DOE_NUMBER_TOO_LONG, {high.substr(0, 15)});
            if (!(lowValue < highValue))
                return factorsFail(t, kDFLowColumn, i, MSG_DOE_LOW_NOT_BELOW_HIGH);
            f.text = false;
            f.low = lowValue;
            f.high = highValue;
            f.lowText.clear();
            f.highText.clear();
            levelsGiven = levelsGiven || lowValue != -1 || highValue != 1;
            continue;
        }
        if (high.empty())
            return factorsFail(t, kDFHighColumn, i, MSG_CUS_TEXT_LEVEL_EMPTY);
        if (high.find('"') != std::string::npos)
            return factorsFail(t, kDFHighColumn, i, MSG_MIX_LEVEL_QUOTE);
        // The record holds text levels of up to 80 characters; two equal levels would be one.
        if (low.size() > kMaxTextLevel)
            return factorsFail(t, kDFLowColumn, i, MSG_CUS_LEVELS_TOO_LARGE);
        if (high.size() > kMaxTextLevel)
            return factorsFail(t, kDFHighColumn, i, MSG_CUS_LEVELS_TOO_LARGE);
        if (equalIgnoringCase(low, high))
            return factorsFail(t, kDFLowColumn, i, MSG_MDF_LEVELS_DIFFER);
        f.text = true;
        f.lowText = low;
        f.highText = high;
        f.low = 0;
        f.high = 0;
        levelsGiven = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i].name = names[i];
        m_design.factors[i] = out[i];
    }
    m_design.levelsGiven = levelsGiven;
    if (mCubeAxial())
        m_design.inscribed = host::isChecked(hwnd, kDFAxialPoints);
    return true;
}

// ---------------------------------------------------------------------------------------------
// General full factorial designs

CmGeneralFactorialDlg::CmGeneralFactorialDlg(CmDesignBlock& design, FactorNameCheck nameFree)
    : m_design(design), m_nameFree(std::move(nameFree)) {
    templateName = "FactorialGeneralFactors";
    caption = "Create Factorial Design - Factors";
    helpContext = 1643;
}

CmGeneralFactorialDlg::CmGeneralFactorialDlg(CmDesignBlock& design, DesignFactorsCreate)
    : m_design(design), m_nameFree(validName), m_create(true) {
    templateName = "FactorialGeneralFactors";
    caption = "Create Factorial Design - Factors";
    helpContext = 1619;
    padFactors(m_design, static_cast<std::size_t>(std::max<INT4>(design.mFactorTotal(), 0)));
    // A factor without level values has those of its level count.
    for (CmDesignFactor& f : m_design.factors)
        if (mTrimmed(f.levelText, " \t").empty() && f.levelCount > 0)
            f.levelText = defaultLevelText(f.levelCount);
}

void CmGeneralFactorialDlg::mFill() {
    std::vector<std::string> names, values, counts;
    const std::size_t rows = shownRows(m_design, m_create);
    for (std::size_t i = 0; i < rows; ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        names.push_back(f.name);
        values.push_back(mTrimmed(f.levelText, " \t"));
        counts.push_back(f.levelCount > 0 ? std::to_string(f.levelCount) : std::string());
    }
    m_table.mSetColumn(kDFLetterColumn, letters(rows));
    m_table.mSetColumn(kDFNameColumn, names);
    m_table.mSetColumn(kDFLevelValuesColumn, values);
    m_table.mSetColumn(kDFLevelCountColumn, counts);
}

bool CmGeneralFactorialDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    m_table.mCreate(d, kDFTable,
                    {{mTableLabelText(7359, "Factor"), 60, true, 10},
                     {mTableLabelText(7360, "Name"), 110, false, 31},
                     {mTableLabelText(7455, "Level Values"), 220, false, 80},
                     {mTableLabelText(7451, "Levels"), 60, true, 15}},
                    static_cast<INT4>(shownRows(m_design, m_create)));
    okCancelReset(d);
    mFill();
    m_table.mFocusCell(kDFNameColumn, 0);
    return false;
}

void CmGeneralFactorialDlg::mResetDefaults() {
    std::vector<std::string> names, values;
    for (std::size_t i = 0; i < shownRows(m_design, m_create); ++i) {
        names.push_back(mGetFactorLetter(static_cast<INT4>(i)));
        values.push_back(defaultLevelText(m_design.factors[i].levelCount));
    }
    m_table.mSetColumn(kDFNameColumn, names);
    m_table.mSetColumn(kDFLevelValuesColumn, values);
    m_table.mFocusCell(kDFNameColumn, 0);
}

bool CmGeneralFactorialDlg::mOnOK() {
    CmDlgTable& t = m_table;
    const std::size_t count = shownRows(m_design, m_create);
    const std::vector<CmDesignFactor> shown(m_design.factors.begin(),
                                            m_design.factors.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<std::string> names = t.mColumn(kDFNameColumn);
    const std::vector<std::string> typedValues = t.mColumn(kDFLevelValuesColumn);
    names.resize(count);
    if (m_create)
        for (std::size_t i = 0; i < count; ++i)
            if (mTrimmed(names[i], " \t").empty())
                names[i] = mGetFactorLetter(static_cast<INT4>(i));
    if (!checkNames(t, names, shown, m_nameFree))
        return false;
    std::vector<CmDesignFactor> out = shown;
    bool levelsGiven = false;
    for (std::size_t i = 0; i < count; ++i) {
        CmDesignFactor& f = out[i];
        const std::string typed = i < typedValues.size() ? typedValues[i] : std::string();
        std::vector<std::string> values;
        bool isText = false;
        UINT4 message = 0;
        if (!mSplitLevelValues(typed, values, isText, message))
            return factorsFail(t, kDFLevelValuesColumn, i, message);
        if (static_cast<INT4>(values.size()) != f.levelCount)
            return factorsFail(t, kDFLevelValuesColumn, i, MSG_MDF_VALUE_COUNT);
        if (m_create)
            f.text = isText;
        else if (!f.text && isText)
            return factorsFail(t, kDFLevelValuesColumn, i, MSG_MDF_LEVELS_REMAIN_NUMERIC);
        if (typed.size() > 80)
            return factorsFail(t, kDFLevelValuesColumn, i, MSG_CUS_LEVELS_TOO_LARGE);
        // Every cell of a level becomes the new level of the same place: two equal levels would
        // merge.
        for (std::size_t a = 0; a < values.size(); ++a)
            for (std::size_t b = a + 1; b < values.size(); ++b) {
                double x = 0, y = 0;
                const bool same =
                    f.text ? equalIgnoringCase(mTrimmed(values[a], " \t"), mTrimmed(values[b], " \t"))
                           : factorsIsNumber(values[a], x) && factorsIsNumber(values[b], y) && x == y;
                if (same)
                    return factorsFail(t, kDFLevelValuesColumn, i, MSG_MDF_LEVELS_DIFFER);
            }
        // Kept as the values separated by one blank, a value holding a blank or separator quoted.
        std::string list;
        for (const std::string& v : values) {
            const bool quote =
                v.find_first_of(std::string(" \t,") + mGetInputListSeparator()) != std::string::npos;
            list += (list.empty() ? "" : " ") + (quote ? "\"" + v + "\"" : v);
        }
        f.levelText = list;
        levelsGiven = levelsGiven || f.text || list != defaultLevelText(f.levelCount);
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i].name = names[i];
        m_design.factors[i] = out[i];
    }
    if (m_create)
        m_design.levelsGiven = levelsGiven;
    return true;
}

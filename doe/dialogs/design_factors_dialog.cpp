#include "doe/dialogs/design_factors_dialog.h"

#include "base/assert.h"
#include "base/engine_text.h"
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

void setFocusTo(host::WindowId dialog, uint32_t focus) {
    if (focus != 0 && dialog != 0)
        host::setFocus(host::childById(dialog, focus));
}

bool fail(host::WindowId dialog, uint32_t focus, UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mMessageBox(text(id, args).c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    setFocusTo(dialog, focus);
    return false;
}

void label(host::WindowId d, const std::string& t) {
    host::addControl(d, host::ControlKind::Static, 0xFFFF, t);
}

void okCancelReset(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool isNumber(const std::string& typed, double& value) {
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

// A table column: one field holding the column's cells in row order, separated by blanks; a cell
// that is empty or holds a blank is written in double quotes.
std::vector<std::string> columnCells(host::WindowId d, uint32_t field) {
    const std::string typed = host::windowTitle(host::childById(d, field));
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (at < typed.size()) {
        while (at < typed.size() && (typed[at] == ' ' || typed[at] == '\t'))
            ++at;
        if (at >= typed.size())
            break;
        if (typed[at] == '"') {
            const std::size_t close = typed.find('"', at + 1);
            const std::size_t end = close == std::string::npos ? typed.size() : close;
            cells.push_back(typed.substr(at + 1, end - at - 1));
            at = close == std::string::npos ? typed.size() : close + 1;
        } else {
            std::size_t end = at;
            while (end < typed.size() && typed[end] != ' ' && typed[end] != '\t')
                ++end;
            cells.push_back(typed.substr(at, end - at));
            at = end;
        }
    }
    return cells;
}

void setColumnCells(host::WindowId d, uint32_t field, const std::vector<std::string>& cells) {
    std::string joined;
    for (const std::string& cell : cells) {
        if (!joined.empty())
            joined += ' ';
        const bool quoted = cell.empty() || cell.find_first_of(" \t") != std::string::npos;
        joined += quoted ? "\"" + cell + "\"" : cell;
    }
    host::setWindowText(host::childById(d, field), joined);
}

// A numeric level printed with the common format of its pair, without blanks.
std::string pairValue(double value, double low, double high) {
    const double pair[2] = {low, high};
    std::string format;
    mGetCommonFormatString(pair, 2, format);
    char out[64];
    std::snprintf(out, sizeof out, format.c_str(), value);
    return trimmed(out);
}

std::string letterList(const char* head, std::size_t count) {
    std::string letters = head;
    for (std::size_t i = 0; i < count; ++i)
        letters += " " + mGetFactorLetter(static_cast<INT4>(i));
    return letters;
}

// The names typed for the factors: each must be a name its column may take, and no two may be
// equal ignoring case. False after the message; the Name field has the focus.
bool checkNames(host::WindowId d, std::vector<std::string>& names, const std::vector<CmDesignFactor>& factors,
                const FactorNameCheck& nameFree) {
    const std::size_t count = factors.size();
    names.resize(count);
    // A name is at most 31 characters; one left empty keeps the factor's name.
    for (std::size_t i = 0; i < count; ++i) {
        names[i] = trimmed(trimmed(names[i]).substr(0, 31));
        if (names[i].empty())
            names[i] = factors[i].name;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (nameFree && !nameFree(static_cast<INT4>(i), names[i])) {
            setFocusTo(d, kDFNames);
            return false;
        }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (!names[i].empty() && equalIgnoringCase(names[i], names[j]))
                return fail(d, kDFNames, MSG_MDF_NAME_USED_FOR_FACTOR,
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
    const std::string t = trimmed(typed);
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
            if (trimmed(value).empty()) {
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
            if (!isNumber(value, number))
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
    setColumnCells(hwnd, kDFNames, names);
    setColumnCells(hwnd, kDFLows, lows);
    setColumnCells(hwnd, kDFHighs, highs);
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
    label(d, letterList("Factors:", rows));
    label(d, "&Name:");
    host::addControl(d, host::ControlKind::Edit, kDFNames, "");
    label(d, "&Low:");
    host::addControl(d, host::ControlKind::Edit, kDFLows, "");
    label(d, "&High:");
    host::addControl(d, host::ControlKind::Edit, kDFHighs, "");
    okCancelReset(d);
    mFill();
    setFocusTo(d, kDFNames);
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
    setColumnCells(hwnd, kDFNames, names);
    setColumnCells(hwnd, kDFLows, lows);
    setColumnCells(hwnd, kDFHighs, highs);
    setFocusTo(hwnd, kDFNames);
}

bool CmDesignFactorsDlg::mOnOK() {
    if (m_create)
        return mCreateOK();
    const host::WindowId d = hwnd;
    const std::size_t count = m_design.factors.size();
    std::vector<std::string> names = columnCells(d, kDFNames);
    if (!checkNames(d, names, m_design.factors, m_nameFree))
        return false;
    std::vector<std::string> lows = columnCells(d, kDFLows), highs = columnCells(d, kDFHighs);
    lows.resize(count);
    highs.resize(count);
    const bool twoLevel = m_design.type <= DESIGN_PLACKETT_BURMAN;
    std::vector<CmDesignFactor> out = m_design.factors;
    for (std::size_t i = 0; i < count; ++i) {
        CmDesignFactor& f = out[i];
        const std::string low = trimmed(lows[i]), high = trimmed(highs[i]);
        if (twoLevel && f.text) {
            // A text factor keeps its kind: two texts, not empty, without double quotes, different.
            if (low.empty())
                return fail(d, kDFLows, MSG_CUS_TEXT_LEVEL_EMPTY);
            if (low.find('"') != std::string::npos)
                return fail(d, kDFLows, MSG_MIX_LEVEL_QUOTE);
            if (high.empty())
                return fail(d, kDFHighs, MSG_CUS_TEXT_LEVEL_EMPTY);
            if (high.find('"') != std::string::npos)
                return fail(d, kDFHighs, MSG_MIX_LEVEL_QUOTE);
            if (equalIgnoringCase(low, high))
                return fail(d, kDFLows, MSG_MDF_LEVELS_DIFFER);
            f.lowText = low;
            f.highText = high;
            continue;
        }
        const UINT4 notNumeric = twoLevel ? MSG_MDF_LEVELS_REMAIN_NUMERIC : MSG_MDF_FACTORS_NUMERIC;
        double lowValue = 0, highValue = 0;
        if (!isNumber(low, lowValue))
            return fail(d, kDFLows, notNumeric);
        if (low.size() > 15)
            return fail(d, kDFLows, MSG_DOE_NUMBER_TOO_LONG, {low.substr(0, 15)});
        if (!isNumber(high, highValue))
            return fail(d, kDFHighs, notNumeric);
        if (high.size() > 15)
            return fail(d, kDFHighs, MSG_DOE_NUMBER_TOO_LONG, {high.substr(0, 15)});
        if (!(lowValue < highValue))
            return fail(d, kDFLows, MSG_DOE_LOW_NOT_BELOW_HIGH);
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
    const host::WindowId d = hwnd;
    const std::size_t count = shownRows(m_design, true);
    const std::vector<CmDesignFactor> shown(m_design.factors.begin(),
                                            m_design.factors.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<std::string> names = columnCells(d, kDFNames);
    names.resize(count);
    // A name left empty is the factor's letter.
    for (std::size_t i = 0; i < count; ++i)
        if (trimmed(names[i]).empty())
            names[i] = mGetFactorLetter(static_cast<INT4>(i));
    if (!checkNames(d, names, shown, m_nameFree))
        return false;
    std::vector<std::string> lows = columnCells(d, kDFLows), highs = columnCells(d, kDFHighs);
    lows.resize(count);
    highs.resize(count);
    const bool surface = m_design.type == DESIGN_BOX_BEHNKEN || m_design.type == DESIGN_CENTRAL_COMPOSITE;
    std::vector<CmDesignFactor> out = shown;
    bool levelsGiven = false;
    for (std::size_t i = 0; i < count; ++i) {
        CmDesignFactor& f = out[i];
        const std::string low = trimmed(lows[i]), high = trimmed(highs[i]);
        double lowValue = 0, highValue = 0;
        const bool lowNumber = isNumber(low, lowValue);
        if (lowNumber && low.size() > 15)
            return fail(d, kDFLows, MSG_DOE_NUMBER_TOO_LONG, {low.substr(0, 15)});
        if (!lowNumber) {
            if (surface)
                return fail(d, kDFLows, MSG_MDF_FACTORS_NUMERIC);
            if (low.empty())
                return fail(d, kDFLows, MSG_CUS_TEXT_LEVEL_EMPTY);
            if (low.find('"') != std::string::npos)
                return fail(d, kDFLows, MSG_MIX_LEVEL_QUOTE);
        }
        const bool numeric = lowNumber && (surface || isNumber(high, highValue));
        if (numeric) {
            if (!isNumber(high, highValue))
                return fail(d, kDFHighs, MSG_MDF_FACTORS_NUMERIC);
            if (high.size() > 15)
                return fail(d, kDFHighs, MSG_DOE_NUMBER_TOO_LONG, {high.substr(0, 15)});
            if (!(lowValue < highValue))
                return fail(d, kDFLows, MSG_DOE_LOW_NOT_BELOW_HIGH);
            f.text = false;
            f.low = lowValue;
            f.high = highValue;
            f.lowText.clear();
            f.highText.clear();
            levelsGiven = levelsGiven || lowValue != -1 || highValue != 1;
            continue;
        }
        if (high.empty())
            return fail(d, kDFHighs, MSG_CUS_TEXT_LEVEL_EMPTY);
        if (high.find('"') != std::string::npos)
            return fail(d, kDFHighs, MSG_MIX_LEVEL_QUOTE);
        // The record holds text levels of up to 80 characters; two equal levels would be one.
        if (low.size() > kMaxTextLevel)
            return fail(d, kDFLows, MSG_CUS_LEVELS_TOO_LARGE);
        if (high.size() > kMaxTextLevel)
            return fail(d, kDFHighs, MSG_CUS_LEVELS_TOO_LARGE);
        if (equalIgnoringCase(low, high))
            return fail(d, kDFLows, MSG_MDF_LEVELS_DIFFER);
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
        m_design.inscribed = host::isChecked(d, kDFAxialPoints);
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
        if (trimmed(f.levelText).empty() && f.levelCount > 0)
            f.levelText = defaultLevelText(f.levelCount);
}

void CmGeneralFactorialDlg::mFill() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < shownRows(m_design, m_create); ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        names.push_back(f.name);
        host::setWindowText(host::childById(hwnd, kDFLevels + static_cast<uint32_t>(i)),
                            trimmed(f.levelText));
    }
    setColumnCells(hwnd, kDFNames, names);
}

bool CmGeneralFactorialDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, letterList("Factors:", shownRows(m_design, m_create)));
    label(d, "&Name:");
    host::addControl(d, host::ControlKind::Edit, kDFNames, "");
    for (std::size_t i = 0; i < shownRows(m_design, m_create); ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        label(d, "Level values of " + mGetFactorLetter(static_cast<INT4>(i)) + " (" +
                     std::to_string(f.levelCount) + " levels):");
        host::addControl(d, host::ControlKind::Edit, kDFLevels + static_cast<uint32_t>(i), "");
    }
    okCancelReset(d);
    mFill();
    setFocusTo(d, kDFNames);
    return false;
}

void CmGeneralFactorialDlg::mResetDefaults() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < shownRows(m_design, m_create); ++i) {
        names.push_back(mGetFactorLetter(static_cast<INT4>(i)));
        host::setWindowText(host::childById(hwnd, kDFLevels + static_cast<uint32_t>(i)),
                            defaultLevelText(m_design.factors[i].levelCount));
    }
    setColumnCells(hwnd, kDFNames, names);
    setFocusTo(hwnd, kDFNames);
}

bool CmGeneralFactorialDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const std::size_t count = shownRows(m_design, m_create);
    const std::vector<CmDesignFactor> shown(m_design.factors.begin(),
                                            m_design.factors.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<std::string> names = columnCells(d, kDFNames);
    names.resize(count);
    if (m_create)
        for (std::size_t i = 0; i < count; ++i)
            if (trimmed(names[i]).empty())
                names[i] = mGetFactorLetter(static_cast<INT4>(i));
    if (!checkNames(d, names, shown, m_nameFree))
        return false;
    std::vector<CmDesignFactor> out = shown;
    bool levelsGiven = false;
    for (std::size_t i = 0; i < count; ++i) {
        CmDesignFactor& f = out[i];
        const uint32_t field = kDFLevels + static_cast<uint32_t>(i);
        const std::string typed = trimmed(host::windowTitle(host::childById(d, field)));
        std::vector<std::string> values;
        bool isText = false;
        UINT4 message = 0;
        if (!mSplitLevelValues(typed, values, isText, message))
            return fail(d, field, message);
        if (static_cast<INT4>(values.size()) != f.levelCount)
            return fail(d, field, MSG_MDF_VALUE_COUNT);
        if (m_create)
            f.text = isText;
        else if (!f.text && isText)
            return fail(d, field, MSG_MDF_LEVELS_REMAIN_NUMERIC);
        if (typed.size() > 80)
            return fail(d, field, MSG_CUS_LEVELS_TOO_LARGE);
        // Every cell of a level becomes the new level of the same place: two equal levels would
        // merge.
        for (std::size_t a = 0; a < values.size(); ++a)
            for (std::size_t b = a + 1; b < values.size(); ++b) {
                double x = 0, y = 0;
                const bool same = f.text ? equalIgnoringCase(trimmed(values[a]), trimmed(values[b]))
                                         : isNumber(values[a], x) && isNumber(values[b], y) && x == y;
                if (same)
                    return fail(d, field, MSG_MDF_LEVELS_DIFFER);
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

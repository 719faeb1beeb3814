#include "doe/taguchi/taguchi_design_dialog.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "doe/taguchi/taguchi_checks.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/var_name_syntax.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// The notification a list sends when its selection changes.
constexpr uint32_t kSelectionChanged = 1;

// A numbered message in a box at once; the dialog stays open.
void designDialogWarn(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, args);
}

std::string stringText(UINT4 id) {
    char buffer[512] = {};
    return mGetString(static_cast<int>(id), buffer, sizeof buffer) ? buffer : "";
}

using dlg::label;

using dlg::enable;

void focus(host::WindowId d, uint32_t id) {
    host::setFocus(host::childById(d, id));
}

void setCell(host::WindowId d, uint32_t id, const std::string& text) {
    host::setWindowText(host::childById(d, id), text);
}

void designDialogButtons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

// A number written with one blank in front when it is below 10.
std::string padded(INT4 v) {
    return (v < 10 ? " " : "") + std::to_string(v);
}

TaguchiDesignRow single(INT4 runs, INT4 levels, INT4 n) {
    TaguchiDesignRow r;
    r.runs = runs;
    r.levels1 = levels;
    r.factors1 = n;
    return r;
}

TaguchiDesignRow mixed(INT4 runs, INT4 l1, INT4 f1, INT4 l2, INT4 f2) {
    return TaguchiDesignRow{runs, l1, f1, l2, f2, true};
}

std::string termLabel(const CmTaguchiDesign& design, INT4 i, INT4 j) {
    const auto count = static_cast<INT4>(design.m_vcmFactors.size());
    if (i < 0 || j < 0 || i >= count || j >= count)
        return std::string();
    return design.m_vcmFactors[static_cast<std::size_t>(i)].m_strLabel +
           design.m_vcmFactors[static_cast<std::size_t>(j)].m_strLabel;
}

CmTaguchiTermRec term(const CmTaguchiDesign& design, INT4 i, INT4 j) {
    CmTaguchiTermRec t;
    t.m_i4First = i;
    t.m_i4Second = j;
    t.m_strTerm = termLabel(design, i, j);
    return t;
}

// The allowed array columns of factor i: the first group's columns for its factors, the second
// group's for the others.
void allowedColumns(const CmTaguchiDesign& d, INT4 i, INT4& first, INT4& last) {
    if (i < d.m_i4Factors1) {
        first = 1;
        last = d.m_i4Columns1;
    } else {
        first = d.m_i4Columns1 + 1;
        last = d.m_i4Columns1 + d.m_i4Columns2;
    }
}

// The limit of interactions between two three-level factors of the L54 array, by the number of
// three-level factors and whether the two-level factor's interactions share the common factor.
INT4 l54ThreeLevelLimit(INT4 m, bool g) {
    if (m >= 1 && m <= 8)
        return g ? m - 1 : m - 2;
    struct Limit {
        INT4 from, to, with, without;
    };
    static const Limit limits[] = {{9, 10, 6, 6},  {11, 12, 5, 6}, {13, 13, 4, 6}, {14, 14, 4, 5},
                                   {15, 15, 3, 5}, {16, 16, 3, 4}, {17, 17, 2, 4}, {18, 18, 2, 3},
                                   {19, 19, 1, 3}, {20, 20, 1, 2}, {21, 21, 0, 2}, {22, 23, 0, 1},
                                   {24, 25, 0, 0}};
    for (const Limit& l : limits)
        if (m >= l.from && m <= l.to)
            return g ? l.with : l.without;
    return 0;
}

UINT4 checkL54(const CmTaguchiDesign& design, const std::vector<CmTaguchiTermRec>& selected, INT4& argument) {
    const INT4 f2 = design.m_i4Factors2;
    std::vector<CmTaguchiTermRec> t2, t3;
    for (const CmTaguchiTermRec& t : selected)
        (t.m_i4First == 0 || t.m_i4Second == 0 ? t2 : t3).push_back(t);
    const INT4 limit2 = f2 <= 20 ? 2 : 1;
    if (static_cast<INT4>(t2.size()) > limit2) {
        argument = limit2;
        return MSG_TG_L54_TWO_LEVEL;
    }
    if (t3.empty())
        return 0;
    auto partner = [](const CmTaguchiTermRec& t) { return t.m_i4First == 0 ? t.m_i4Second : t.m_i4First; };
    auto holds = [](const CmTaguchiTermRec& t, INT4 f) { return t.m_i4First == f || t.m_i4Second == f; };
    INT4 c = -1;
    if (t3.size() >= 2) {
        const CmTaguchiTermRec &a = t3[0], &b = t3[1];
        if (holds(b, a.m_i4First))
            c = a.m_i4First;
        else if (holds(b, a.m_i4Second))
            c = a.m_i4Second;
        else
            return MSG_TG_L54_COMMON;
        for (std::size_t k = 2; k < t3.size(); ++k)
            if (!holds(t3[k], c))
                return MSG_TG_L54_COMMON;
    } else {
        for (INT4 f : {t3[0].m_i4First, t3[0].m_i4Second}) {
            if (c >= 0)
                break;
            for (const CmTaguchiTermRec& t : t2)
                if (partner(t) == f) {
                    c = f;
                    break;
                }
        }
        if (c < 0)
            return MSG_TG_L54_SET;
    }
    bool g = false;
    if (t2.size() == 2) {
        if (partner(t2[0]) != c && partner(t2[1]) != c)
            return MSG_TG_L54_SET;
        g = true;
    } else if (t2.size() == 1) {
        const INT4 p = partner(t2[0]);
        g = p == c || std::any_of(t3.begin(), t3.end(), [p, c, &holds](const CmTaguchiTermRec& t) {
                return holds(t, p) && holds(t, c);
            });
    } else {
        g = f2 == 8;
    }
    const INT4 limit3 = l54ThreeLevelLimit(f2, g);
    if (static_cast<INT4>(t3.size()) > limit3) {
        argument = limit3;
        return MSG_TG_L54_THREE_LEVEL;
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The designs list and the array facts

INT4 mTaguchiMaxFactors(INT4 levelType) {
    static const INT4 maxima[5] = {31, 13, 5, 6, 26};
    return levelType >= 0 && levelType <= 4 ? maxima[levelType] : 0;
}

std::vector<TaguchiDesignRow> mTaguchiDesignRows(INT4 levelType, INT4 n) {
    std::vector<TaguchiDesignRow> rows;
    if (n < 2 || n > mTaguchiMaxFactors(levelType))
        return rows;
    switch (levelType) {
    case 0:
        for (INT4 runs : {4, 8, 12, 16, 32})
            if ((runs == 4 && n <= 3) || (runs == 8 && n <= 7) || (runs == 12 && n <= 11) ||
                (runs == 16 && n <= 15) || runs == 32)
                rows.push_back(single(runs, 2, n));
        return rows;
    case 1:
        if (n <= 4)
            rows.push_back(single(9, 3, n));
        rows.push_back(single(27, 3, n));
        return rows;
    case 2:
        rows.push_back(single(16, 4, n));
        return rows;
    case 3:
        rows.push_back(single(25, 5, n));
        return rows;
    default:
        break;
    }
    const TaguchiDesignRow m8 = mixed(8, 4, 1, 2, n - 1), q4 = mixed(16, 4, 4, 2, n - 4),
                           q3 = mixed(16, 4, 3, 2, n - 3), q2 = mixed(16, 4, 2, 2, n - 2),
                           q1 = mixed(16, 4, 1, 2, n - 1), e8 = mixed(16, 8, 1, 2, n - 1),
                           t18 = mixed(18, 2, 1, 3, n - 1), s18 = mixed(18, 6, 1, 3, n - 1),
                           f32 = mixed(32, 2, 1, 4, n - 1), t54 = mixed(54, 2, 1, 3, n - 1);
    auto a = [&rows, n](INT4 from, INT4 to) {
        for (INT4 b = from; b <= to; ++b)
            rows.push_back(mixed(36, 2, b, 3, n - b));
    };
    switch (n) {
    case 2:
        rows = {m8, e8, t18, s18};
        break;
    case 3:
        rows = {m8, q1, q2, e8, t18, s18, f32};
        a(1, 2);
        break;
    case 4:
        rows = {m8, q1, q2, q3, e8, t18, s18, f32};
        a(1, 3);
        rows.push_back(t54);
        break;
    case 5:
        rows = {m8, q1, q2, q3, q4, e8, t18, s18, f32};
        a(1, 4);
        rows.push_back(t54);
        break;
    case 6:
    case 7:
        rows = {q1, q2, q3, q4, e8, t18, s18, f32};
        a(1, n - 1);
        rows.push_back(t54);
        break;
    case 8:
        rows = {q1, q2, q3, e8, t18, f32};
        a(1, 7);
        rows.push_back(t54);
        break;
    case 9:
        rows = {q1, q2, q3, e8, f32};
        a(1, 8);
        rows.push_back(t54);
        break;
    case 10:
        rows = {q1, q2, f32};
        a(1, 9);
        rows.push_back(t54);
        break;
    case 11:
        rows = {q1, q2};
        a(1, 10);
        rows.push_back(t54);
        break;
    case 12:
    case 13:
        rows = {q1};
        a(1, 11);
        rows.push_back(t54);
        break;
    case 14:
    case 15:
    case 16:
        a(n - 12, 11);
        for (INT4 b = n - 13; b <= 3; ++b) // the L36 with three two-level columns
            rows.push_back(mixed(36, 2, b, 3, n - b));
        rows.push_back(t54);
        break;
    default:
        if (n <= 23)
            a(n - 12, 11);
        rows.push_back(t54);
        break;
    }
    return rows;
}

std::string mFormatTaguchiDesignRow(const TaguchiDesignRow& r) {
    std::string line = " L" + std::to_string(r.runs) + (r.runs < 10 ? " " : "") + "        " +
                       padded(r.levels1) + " ** " + padded(r.factors1);
    if (r.mixed)
        line += "              " + padded(r.levels2) + " ** " + padded(r.factors2);
    return line;
}

INT4 mTaguchiRowDesignType(const TaguchiDesignRow& r) {
    if (!r.mixed) {
        switch (r.runs) {
        case 4:
            return r.levels1 == 2 ? 1 : 0;
        case 8:
            return r.levels1 == 2 ? 2 : 0;
        case 9:
            return r.levels1 == 3 ? 4 : 0;
        case 12:
            return r.levels1 == 2 ? 5 : 0;
        case 16:
            return r.levels1 == 2 ? 6 : r.levels1 == 4 ? 7 : 0;
        case 25:
            return r.levels1 == 5 ? 15 : 0;
        case 27:
            return r.levels1 == 3 ? 16 : 0;
        case 32:
            return r.levels1 == 2 ? 17 : 0;
        default:
            return 0;
        }
    }
    const auto is = [&r](INT4 l1, INT4 f1, INT4 l2) {
        return r.levels1 == l1 && r.factors1 == f1 && r.levels2 == l2;
    };
    switch (r.runs) {
    case 8:
        return is(4, 1, 2) ? 3 : 0;
    case 16:
        return is(4, 4, 2) ? 8 : is(4, 3, 2) ? 9 : is(4, 2, 2) ? 10 : is(4, 1, 2) ? 11 : is(8, 1, 2) ? 12 : 0;
    case 18:
        return is(2, 1, 3) ? 13 : is(6, 1, 3) ? 14 : 0;
    case 32:
        return is(2, 1, 4) ? 18 : 0;
    case 36:
        if (r.levels1 == 2 && r.levels2 == 3)
            return r.factors2 == 13 ? 19 : 20;
        return 0;
    case 54:
        return is(2, 1, 3) ? 21 : 0;
    default:
        return 0;
    }
}

bool mTaguchiArrayColumns(INT4 type, bool isMixed, INT4& columns1, INT4& columns2) {
    columns1 = columns2 = 0;
    if (!isMixed) {
        static const INT4 single[][2] = {{1, 3}, {2, 7},  {4, 4},   {5, 11}, {6, 15},
                                         {7, 5}, {15, 6}, {16, 13}, {17, 31}};
        for (const auto& s : single)
            if (s[0] == type) {
                columns1 = s[1];
                return true;
            }
        return false;
    }
    static const INT4 groups[][3] = {{3, 1, 4},   {8, 4, 3},   {9, 3, 6},    {10, 2, 9},
                                     {11, 1, 12}, {12, 1, 8},  {13, 1, 7},   {14, 1, 6},
                                     {18, 1, 9},  {19, 3, 13}, {20, 11, 12}, {21, 1, 25}};
    for (const auto& g : groups)
        if (g[0] == type) {
            columns1 = g[1];
            columns2 = g[2];
            return true;
        }
    return false;
}

UINT4 mTaguchiInteractionsRefused(const CmTaguchiDesign& d) {
    const INT4 type = d.m_eOADesignType, f1 = d.m_i4Factors1, f2 = d.m_i4Factors2;
    if (type == 5 || type == 14 || type == 20)
        return MSG_TG_NO_INTERACTIONS_ARRAY;
    const bool none = (type == 1 && f1 == 3) || (type == 2 && f1 == 7) || (type == 6 && f1 == 15) ||
                      (type == 17 && f1 == 31) || ((type == 4 || type == 7 || type == 15) && f1 >= 3) ||
                      (type == 16 && f1 >= 12) || ((type == 3 || type == 12) && f2 >= 2) ||
                      (type == 11 && f2 == 12) || (type == 8 && (f2 == 1 || f2 == 3)) ||
                      (type == 9 && (f2 == 1 || f2 == 6)) || (type == 10 && (f2 == 1 || f2 == 9));
    return none ? MSG_TG_NO_INTERACTIONS_SHAPE : 0;
}

std::vector<CmTaguchiTermRec> mTaguchiOfferedTerms(const CmTaguchiDesign& d) {
    std::vector<CmTaguchiTermRec> terms;
    const INT4 n = static_cast<INT4>(d.m_vcmFactors.size()), f1 = d.m_i4Factors1, f2 = d.m_i4Factors2;
    auto pairs = [&terms, &d, n](INT4 from) {
        for (INT4 i = from; i < n; ++i)
            for (INT4 j = i + 1; j < n; ++j)
                terms.push_back(term(d, i, j));
    };
    switch (d.m_eOADesignType) {
    case 8:
    case 9:
    case 10:
    case 11:
        pairs(f1 >= 2 ? f1 : 0);
        break;
    case 13:
    case 18:
        for (INT4 j = 1; j < n; ++j)
            terms.push_back(term(d, 0, j));
        break;
    case 19:
        if (f1 == 2)
            terms.push_back(term(d, 0, 1));
        for (INT4 i = 0; i < f1; ++i)
            for (INT4 j = f1; j < f1 + f2 && j < n; ++j)
                terms.push_back(term(d, i, j));
        break;
    case 21:
        if (f2 < 24) {
            pairs(0);
        } else {
            for (INT4 j = 1; j < n; ++j)
                terms.push_back(term(d, 0, j));
        }
        break;
    default:
        pairs(0);
        break;
    }
    return terms;
}

UINT4 mTaguchiCheckInteractions(const CmTaguchiDesign& d, const std::vector<CmTaguchiTermRec>& selected,
                                INT4& argument) {
    const auto s = static_cast<INT4>(selected.size());
    const INT4 f1 = d.m_i4Factors1, f2 = d.m_i4Factors2;
    argument = 0;
    auto atMost = [&argument, s, f1](INT4 columns) -> UINT4 {
        if (s <= columns - f1)
            return 0;
        argument = columns - f1;
        return f1 == columns       ? MSG_TG_NO_INTERACTIONS_DESIGN
               : f1 == columns - 1 ? MSG_TG_AT_MOST_INTERACTION
                                   : MSG_TG_AT_MOST_INTERACTIONS;
    };
    auto limited = [&argument, s](INT4 limit) -> UINT4 {
        if (limit < 0 || s <= limit)
            return 0;
        argument = limit;
        return MSG_TG_TOO_MANY_INTERACTIONS;
    };
    switch (d.m_eOADesignType) {
    case 2:
        return atMost(7);
    case 6:
        return atMost(15);
    case 9: {
        const INT4 limit = f2 == 3 || f2 == 5 ? 1 : f2 == 4 ? 2 : f2 == 6 ? 0 : -1;
        if (limit == 0 && s > 0)
            return MSG_TG_NO_INTERACTIONS_ESTIMABLE;
        return limited(limit);
    }
    case 10:
        return limited(f2 == 3 ? 2 : f2 >= 4 && f2 <= 6 ? 3 : f2 >= 7 ? 9 - f2 : -1);
    case 11: {
        INT4 p = 0, q = 0;
        for (const CmTaguchiTermRec& t : selected) {
            if (t.m_i4First >= f1 && t.m_i4Second >= f1)
                ++p;
            else if (t.m_i4First == 0 || t.m_i4Second == 0)
                ++q;
        }
        if (p + 3 * q <= 12 - f2)
            return 0;
        argument = 12 - f2;
        return MSG_TG_INTERACTION_DF;
    }
    case 13:
    case 18:
        return s <= 1 ? 0 : MSG_TG_ONE_INTERACTION;
    case 16:
        return limited(f1 == 4 ? 3 : f1 < 4 ? -1 : (13 - f1) / 2);
    case 17:
        if (s <= 31 - f1)
            return 0;
        argument = 31 - f1;
        return MSG_TG_INTERACTIONS_DF_LIMIT;
    case 19: {
        std::set<INT4> second;
        for (const CmTaguchiTermRec& t : selected)
            for (INT4 f : {t.m_i4First, t.m_i4Second})
                if (f >= f1)
                    second.insert(f);
        return second.size() <= 1 ? 0 : MSG_TG_ONE_THREE_LEVEL;
    }
    case 21:
        return checkL54(d, selected, argument);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Create Taguchi Design

namespace {
const char* const kKindTexts[5] = {"&2-Level Design  (2 to 31 factors)", "&3-Level Design  (2 to 13 factors)",
                                   "&4-Level Design  (2 to 5 factors)", "&5-Level Design  (2 to 6 factors)",
                                   "&Mixed Level Design  (2 to 26 factors)"};
} // namespace

CmTaguchiDesignDlg::CmTaguchiDesignDlg(CmTaguchiDesign& design) : m_design(design), m_caller(design) {
    templateName = "TaguchiDesign";
    caption = "Taguchi Design";
    helpContext = 1950;
}

bool CmTaguchiDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Type of Design");
    for (INT4 k = 0; k < 5; ++k)
        host::addControl(d, host::ControlKind::RadioButton, kTGTwoLevel + static_cast<uint32_t>(k),
                         kKindTexts[k]);
    label(d, "&Number of factors:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kTGFactorCount, ""), true);
    host::addControl(d, host::ControlKind::Button, kTGDisplayDesigns, "Displa&y Available Designs...");
    host::addControl(d, host::ControlKind::Button, kTGDesigns, "&Designs...");
    host::addControl(d, host::ControlKind::Button, kTGFactors, "&Factors...");
    host::addControl(d, host::ControlKind::Button, kTGOptions, "O&ptions...");
    designDialogButtons(d);
    mUpdateControls();
    return false;
}

void CmTaguchiDesignDlg::mFillFactorCounts(INT4 levelType, INT4 select) {
    const host::WindowId d = hwnd;
    while (host::listCount(d, kTGFactorCount) > 0)
        host::listDeleteString(d, kTGFactorCount, 0);
    const INT4 most = mTaguchiMaxFactors(levelType);
    for (INT4 k = 2; k <= most; ++k)
        host::listAddString(d, kTGFactorCount, std::to_string(k));
    host::listSetSelection(d, kTGFactorCount, select >= 0 && select <= most - 2 ? select : 0);
}

INT4 CmTaguchiDesignDlg::mCheckedType() const {
    for (INT4 k = 0; k < 5; ++k)
        if (host::isChecked(hwnd, kTGTwoLevel + static_cast<uint32_t>(k)))
            return k;
    return m_design.m_eLevelType;
}

INT4 CmTaguchiDesignDlg::mSelectedCount() const {
    return std::max(host::listSelection(hwnd, kTGFactorCount), 0) + 2;
}

void CmTaguchiDesignDlg::mEnablePages() {
    enable(hwnd, kTGOptions, m_design.m_bDesignSpecified);
    enable(hwnd, kTGFactors, m_design.m_bDesignSpecified);
}

void CmTaguchiDesignDlg::mUpdateControls() {
    const INT4 type = std::clamp<INT4>(m_design.m_eLevelType, 0, 4);
    mEnablePages();
    mFillFactorCounts(type, std::max<INT4>(m_design.m_i4FactorCount - 2, 0));
    for (INT4 k = 0; k < 5; ++k)
        host::setCheck(hwnd, kTGTwoLevel + static_cast<uint32_t>(k), k == type);
    focus(hwnd, kTGTwoLevel + static_cast<uint32_t>(type));
}

// A new number of factors starts the design afresh (the list may change without telling).
void CmTaguchiDesignDlg::mSyncFactorCount() {
    const INT4 n = mSelectedCount();
    if (n == m_design.m_i4FactorCount)
        return;
    const INT4 type = m_design.m_eLevelType;
    m_design.mSetDefaults();
    m_design.m_i4FactorCount = n;
    m_design.mResizeFactors();
    m_design.m_eLevelType = type;
    mEnablePages();
}

void CmTaguchiDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (id >= kTGTwoLevel && id <= kTGMixed && code == host::BN_CLICKED) {
        const INT4 type = mCheckedType();
        if (type == m_design.m_eLevelType)
            return;
        const INT4 remembered = host::listSelection(d, kTGFactorCount);
        m_design.mSetDefaults();
        m_design.m_eLevelType = type;
        mFillFactorCounts(type, remembered);
        m_design.m_i4FactorCount = mSelectedCount();
        m_design.mResizeFactors();
        mEnablePages();
    } else if (id == kTGFactorCount && code == kSelectionChanged) {
        mSyncFactorCount();
    } else if (id == kTGDesigns && code == host::BN_CLICKED) {
        mSyncFactorCount();
        CmTaguchiDesignsDlg page(m_design);
        page.mDoModal(d);
        mEnablePages();
    } else if (id == kTGOptions && code == host::BN_CLICKED) {
        CmTaguchiOptionsDlg page(m_design);
        page.mDoModal(d);
    } else if (id == kTGFactors && code == host::BN_CLICKED) {
        CmTaguchiFactorsDlg page(m_design, false);
        page.mDoModal(d);
    } else if (id == kTGDisplayDesigns && code == host::BN_CLICKED) {
        CmTaguchiAvailableDesignsDlg page;
        page.mDoModal(d);
    }
}

bool CmTaguchiDesignDlg::mOnOK() {
    mSyncFactorCount();
    if (!m_design.m_bDesignSpecified) {
        designDialogWarn(MSG_TG_SPECIFY_DESIGN);
        CmTaguchiDesignsDlg page(m_design);
        page.mDoModal(hwnd);
        mEnablePages();
        return false;
    }
    if (m_design.m_bDynamic && !m_design.m_bSignalSpecified) {
        designDialogWarn(MSG_TG_SPECIFY_SIGNAL);
        CmTaguchiFactorsDlg page(m_design, true);
        page.mDoModal(hwnd);
        return false;
    }
    m_design.m_strFactorColumns = "C1-C" + std::to_string(m_design.m_i4FactorCount);
    m_caller = m_design;
    return true;
}

void CmTaguchiDesignDlg::mResetDefaults() {
    m_design.mSetDefaults();
    mUpdateControls();
}

// ---------------------------------------------------------------------------------------------
// Designs page

CmTaguchiDesignsDlg::CmTaguchiDesignsDlg(CmTaguchiDesign& design) : m_design(design), m_page(design) {
    templateName = "TaguchiDesignDesign";
    caption = "Taguchi Design - Design";
    helpContext = 1952;
}

bool CmTaguchiDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    m_rows = mTaguchiDesignRows(m_design.m_eLevelType, m_design.m_i4FactorCount);
    label(d, stringText(STR_TG_RUNS), kTGRunsLabel);
    label(d, "", kTGLevelsLabel1);
    label(d, "", kTGLevelsLabel2);
    // The entries' columns line up in characters of one width.
    host::setControlFixedPitch(host::addControl(d, host::ControlKind::ListBox, kTGDesignList, ""), true);
    for (const TaguchiDesignRow& r : m_rows)
        host::listAddString(d, kTGDesignList, mFormatTaguchiDesignRow(r));
    host::addControl(d, host::ControlKind::CheckBox, kTGSignal,
                     "Add a &signal factor for dynamic characteristics");
    designDialogButtons(d);
    m_index = m_design.m_bDesignSpecified ? m_design.m_i4DesignIndex : 0;
    mUpdateControls();
    return true;
}

void CmTaguchiDesignsDlg::mUpdateControls() {
    const host::WindowId d = hwnd;
    const INT4 type = m_page.m_eLevelType;
    static const UINT4 kLabels[5] = {STR_TG_2_COLUMNS, STR_TG_3_COLUMNS, STR_TG_4_COLUMNS, STR_TG_5_COLUMNS,
                                     STR_TG_MIXED_COLUMNS};
    setCell(d, kTGLevelsLabel1, stringText(kLabels[std::clamp<INT4>(type, 0, 4)]));
    setCell(d, kTGLevelsLabel2, type == 4 ? stringText(STR_TG_MIXED_COLUMNS) : std::string());
    setCell(d, kTGRunsLabel, stringText(STR_TG_RUNS));
    host::setCheck(d, kTGSignal, m_page.m_bDynamic);
    if (m_index < 0 || m_index >= static_cast<INT4>(m_rows.size()))
        m_index = 0;
    host::listSetSelection(d, kTGDesignList, m_index);
    mApplySelection();
}

void CmTaguchiDesignsDlg::mApplySelection() {
    const INT4 index = host::listSelection(hwnd, kTGDesignList);
    if (index < 0 || index >= static_cast<INT4>(m_rows.size()))
        return;
    m_index = index;
    const TaguchiDesignRow& r = m_rows[static_cast<std::size_t>(index)];
    const INT4 type = mTaguchiRowDesignType(r);
    INT4 c1 = 0, c2 = 0;
    if (type == 0)
        mAssert("m_eOADesignType", __FILE__, __LINE__);
    else if (!mTaguchiArrayColumns(type, r.mixed, c1, c2))
        mAssert("false", __FILE__, __LINE__);
    m_page.m_eOADesignType = type;
    m_page.m_i4Runs = r.runs;
    m_page.m_i4Levels1 = r.levels1;
    m_page.m_i4Factors1 = r.mixed ? r.factors1 : m_design.m_i4FactorCount;
    m_page.m_i4Levels2 = r.mixed ? r.levels2 : 0;
    m_page.m_i4Factors2 = r.mixed ? m_design.m_i4FactorCount - r.factors1 : 0;
    m_page.m_i4Columns1 = c1;
    m_page.m_i4Columns2 = c2;
}

void CmTaguchiDesignsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (id == kTGDesignList && code == kSelectionChanged) {
        mApplySelection();
    } else if (id == kTGDesignList && code == host::LBN_DBLCLK) {
        mApplySelection();
        if (mOnOK())
            host::endDialog(hwnd, host::IDOK);
    } else if (id == kTGSignal && code == host::BN_CLICKED) {
        m_page.m_bHasSignal = m_page.m_bDynamic = host::isChecked(hwnd, kTGSignal);
    }
}

bool CmTaguchiDesignsDlg::mOnOK() {
    if (m_rows.empty())
        return true;
    mApplySelection();
    CmTaguchiDesign& d = m_design;
    d.m_bDesignSpecified = true;
    d.m_i4Runs = m_page.m_i4Runs;
    d.m_i4Levels1 = m_page.m_i4Levels1;
    d.m_i4Levels2 = m_page.m_i4Levels2;
    d.m_i4Factors1 = m_page.m_i4Factors1;
    d.m_i4Factors2 = m_page.m_i4Factors2;
    d.m_i4Columns1 = m_page.m_i4Columns1;
    d.m_i4Columns2 = m_page.m_i4Columns2;
    d.m_eOADesignType = m_page.m_eOADesignType;
    d.m_bHasSignal = m_page.m_bHasSignal;
    d.m_bDynamic = m_page.m_bDynamic;
    if (m_index != d.m_i4DesignIndex)
        d.mResetFactors();
    d.m_i4DesignIndex = m_index;
    d.mResizeFactors();
    d.mSetDefaultFactorNames();
    return true;
}

void CmTaguchiDesignsDlg::mResetDefaults() {
    m_index = 0;
    m_page.m_bDesignSpecified = m_page.m_bHasSignal = m_page.m_bDynamic = false;
    host::setCheck(hwnd, kTGSignal, false);
    mUpdateControls();
}

// ---------------------------------------------------------------------------------------------
// Factors page

CmTaguchiFactorsDlg::CmTaguchiFactorsDlg(CmTaguchiDesign& design, bool focusSignal)
    : m_design(design), m_copy(design), m_focusSignal(focusSignal) {
    templateName = "TaguchiDesignFactors";
    caption = "Taguchi Design - Factors";
    helpContext = design.m_bDynamic ? 1676 : 1953;
}

bool CmTaguchiFactorsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const auto n = static_cast<INT4>(m_copy.m_vcmFactors.size());
    label(d, "Assign factors");
    host::addControl(d, host::ControlKind::RadioButton, kTGToColumns,
                     "To &columns of the array as specified below");
    host::addControl(d, host::ControlKind::RadioButton, kTGToInteractions,
                     "To allow &estimation of selected ");
    host::addControl(d, host::ControlKind::Button, kTGInteractions, "&Interactions...");
    // With a signal table below it the factor table shows fewer rows at once.
    m_factors.mCreate(d, kTGFactorTable,
                      {{mTableLabelText(7359, "Factor"), 60, true, 8},
                       {mTableLabelText(7360, "Name"), 110, false, 31},
                       {mTableLabelText(7455, "Level Values"), 250, false, 31},
                       {mTableLabelText(7532, "Column"), 70, false, 8},
                       {mTableLabelText(7451, "Levels"), 60, true, 8}},
                      n, m_copy.m_bDynamic ? 6 : 9);
    if (m_copy.m_bDynamic) {
        label(d, "&Signal Factor", kTGSignalLabel);
        m_signal.mCreate(d, kTGSignalTable,
                         {{mTableLabelText(7360, "Name"), 165, false, 31},
                          {mTableLabelText(7455, "Level Values"), 385, false, 31}},
                         1);
    }
    designDialogButtons(d);
    mShow();
    return false;
}

void CmTaguchiFactorsDlg::mSetMode(bool byInteractions) {
    const host::WindowId d = hwnd;
    CmTableControl& table = m_factors.mControl();
    if (byInteractions) {
        table.mSetColumnStyle(kTGArrayColumn, static_cast<uint32_t>(TCS_READONLY));
    } else {
        // Each factor chooses among the array columns of its level group.
        table.mSetColumnStyle(kTGArrayColumn, static_cast<uint32_t>(TCS_DROPLIST));
        for (std::size_t i = 0; i < m_copy.m_vcmFactors.size(); ++i) {
            INT4 first = 0, last = 0;
            allowedColumns(m_copy, static_cast<INT4>(i), first, last);
            std::string choices;
            for (INT4 c = first; c <= last; ++c)
                choices += (c == first ? "" : "\n") + std::to_string(c);
            table.mSetComboboxChoice(kTGArrayColumn, static_cast<INT4>(i), choices.c_str());
        }
    }
    table.mInvalidate();
    host::setCheck(d, kTGToColumns, !byInteractions);
    host::setCheck(d, kTGToInteractions, byInteractions);
    enable(d, kTGInteractions, byInteractions);
    focus(d, byInteractions ? kTGToInteractions : kTGToColumns);
}

void CmTaguchiFactorsDlg::mShow() {
    mSetMode(m_copy.m_bByInteractions);
    std::vector<std::string> labels, names, levels, columns, counts;
    for (const CmTaguchiFactorRec& f : m_copy.m_vcmFactors) {
        labels.push_back(f.m_strLabel);
        names.push_back(f.m_strName);
        levels.push_back(f.m_strLevels);
        columns.push_back(f.m_strArrayColumn);
        counts.push_back(f.m_strLevelCount);
    }
    m_factors.mSetColumn(kTGLabelColumn, labels);
    m_factors.mSetColumn(kTGNameColumn, names);
    m_factors.mSetColumn(kTGLevelValuesColumn, levels);
    m_factors.mSetColumn(kTGArrayColumn, columns);
    m_factors.mSetColumn(kTGLevelCountColumn, counts);
    if (m_copy.m_bDynamic) {
        m_signal.mSetColumn(kTGSignalNameColumn, {m_copy.m_cmSignal.m_strName});
        m_signal.mSetColumn(kTGSignalLevelsColumn, {m_copy.m_cmSignal.m_strLevels});
        if (m_focusSignal)
            m_signal.mFocusCell(kTGSignalNameColumn, 0);
    }
}

void CmTaguchiFactorsDlg::mReadTable(bool all) {
    const std::vector<std::string> names = m_factors.mColumn(kTGNameColumn);
    const std::vector<std::string> levels = m_factors.mColumn(kTGLevelValuesColumn);
    const std::vector<std::string> columns = m_factors.mColumn(kTGArrayColumn);
    for (std::size_t i = 0; i < m_copy.m_vcmFactors.size() && i < names.size(); ++i) {
        CmTaguchiFactorRec& f = m_copy.m_vcmFactors[i];
        f.m_strName = names[i];
        if (all) {
            f.m_strLevels = levels[i];
            f.m_strArrayColumn = columns[i];
        }
    }
}

bool CmTaguchiFactorsDlg::mFail(CmDlgTable& table, INT4 column, std::size_t row, UINT4 message,
                                std::initializer_list<zul::FormatArg> args) {
    if (message != 0)
        designDialogWarn(message, args);
    table.mFocusCell(column, static_cast<INT4>(row));
    return false;
}

void CmTaguchiFactorsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code != host::BN_CLICKED)
        return;
    if (id == kTGToColumns || id == kTGToInteractions) {
        const bool byInteractions = id == kTGToInteractions;
        if (byInteractions == m_copy.m_bByInteractions)
            return;
        m_copy.m_bByInteractions = byInteractions;
        mSetMode(byInteractions);
        if (!byInteractions) {
            std::vector<std::string> columns;
            for (const CmTaguchiFactorRec& f : m_copy.m_vcmFactors)
                columns.push_back(f.m_strArrayColumn);
            m_factors.mSetColumn(kTGArrayColumn, columns);
        }
    } else if (id == kTGInteractions) {
        mReadTable(false);
        if (const UINT4 refused = mTaguchiInteractionsRefused(m_copy); refused != 0) {
            designDialogWarn(refused);
            return;
        }
        CmTaguchiInteractionsDlg page(m_copy);
        page.mDoModal(hwnd);
    }
}

bool CmTaguchiFactorsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const bool byInteractions = host::isChecked(d, kTGToInteractions);
    const std::size_t n = m_copy.m_vcmFactors.size();
    // 1. interactions must have been chosen
    if (byInteractions && !m_copy.m_bInteractionsAssigned) {
        if (const UINT4 refused = mTaguchiInteractionsRefused(m_copy); refused != 0) {
            designDialogWarn(refused);
            focus(d, kTGToColumns);
            return false;
        }
        const std::string text = stringText(MSG_TG_SELECT_INTERACTIONS);
        if (mMessageBox(text.c_str(), "KESTRIX", host::MB_OKCANCEL | host::MB_ICONEXCLAMATION) ==
            host::IDOK) {
            mReadTable(false);
            CmTaguchiInteractionsDlg page(m_copy);
            page.mDoModal(d);
        }
        return false;
    }
    // 2. names
    std::vector<std::string> names = m_factors.mColumn(kTGNameColumn);
    std::vector<std::string> levels = m_factors.mColumn(kTGLevelValuesColumn);
    std::vector<std::string> columns = m_factors.mColumn(kTGArrayColumn);
    names.resize(n);
    levels.resize(n);
    columns.resize(n);
    INT4 bad = -1;
    UINT4 message = 0;
    if (!taguchi::mCheckFactorNames(names, bad, message)) {
        if (message == 0)
            mCheckVarNameSyntax(names[static_cast<std::size_t>(bad)].c_str());
        return mFail(m_factors, kTGNameColumn, static_cast<std::size_t>(bad), message);
    }
    // 3. level values
    std::vector<CmTaguchiFactorRec> factors = m_copy.m_vcmFactors;
    if (!taguchi::mSetFactorLevelValues(levels, factors, bad, message))
        return mFail(m_factors, kTGLevelValuesColumn, static_cast<std::size_t>(bad), message);
    // 4. the array columns
    if (!byInteractions)
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < i; ++j)
                if (columns[j] == columns[i])
                    return mFail(m_factors, kTGArrayColumn, i, MSG_TG_COLUMN_UNIQUE);
            INT4 first = 0, last = 0;
            allowedColumns(m_copy, static_cast<INT4>(i), first, last);
            char* end = nullptr;
            const long v = std::strtol(columns[i].c_str(), &end, 10);
            if (columns[i].empty() || *end != '\0' || v < first || v > last)
                return mFail(m_factors, kTGArrayColumn, i, MSG_TG_COLUMN_RANGE);
        }
    // 5. the signal factor
    CmTaguchiFactorRec signal = m_copy.m_cmSignal;
    if (m_copy.m_bDynamic) {
        const std::string name = m_signal.mCell(kTGSignalNameColumn, 0);
        if (!taguchi::mCheckSignalName(name, message)) {
            if (message == 0)
                mCheckVarNameSyntax(name.c_str());
            return mFail(m_signal, kTGSignalNameColumn, 0, message);
        }
        for (const std::string& f : names)
            if (mUpperAscii(f) == mUpperAscii(name))
                return mFail(m_signal, kTGSignalNameColumn, 0, MSG_TG_SIGNAL_NAME_IN_USE);
        const std::string text = m_signal.mCell(kTGSignalLevelsColumn, 0);
        std::vector<std::string> values;
        INT4 argument = 0;
        if (!taguchi::mParseSignalLevels(text, 2, values, message, argument)) {
            if (message == MSG_TG_SIGNAL_LEVELS_MINIMUM)
                return mFail(m_signal, kTGSignalLevelsColumn, 0, message, {argument});
            return mFail(m_signal, kTGSignalLevelsColumn, 0, message);
        }
        std::string joined;
        for (const std::string& v : values)
            joined.append(joined.empty() ? "" : " ").append(v);
        signal.m_strName = name;
        signal.m_strLevels = text;
        signal.m_strLevelValues = joined;
        signal.m_strLevelCount = std::to_string(values.size());
        signal.m_i4Column = static_cast<INT4>(n) + 1;
    }
    // 6. the table into the records
    for (std::size_t i = 0; i < n; ++i) {
        factors[i].m_strName = names[i];
        factors[i].m_strLevels = levels[i];
        factors[i].m_strArrayColumn = byInteractions ? m_copy.m_vcmFactors[i].m_strArrayColumn : columns[i];
    }
    m_copy.m_vcmFactors = factors;
    m_copy.m_bByInteractions = byInteractions;
    if (m_copy.m_bDynamic) {
        m_copy.m_cmSignal = signal;
        m_copy.m_bSignalSpecified = true;
    }
    m_design = m_copy;
    return true;
}

void CmTaguchiFactorsDlg::mResetDefaults() {
    m_copy.mResetFactors();
    m_focusSignal = false;
    mShow();
}

// ---------------------------------------------------------------------------------------------
// Interactions page

CmTaguchiInteractionsDlg::CmTaguchiInteractionsDlg(CmTaguchiDesign& design) : m_design(design) {
    templateName = "TaguchiDesignInteractions";
    caption = "Taguchi Design - Interactions";
    helpContext = 1677;
}

bool CmTaguchiInteractionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Available Terms:");
    host::WindowId list = host::addControl(d, host::ControlKind::ListBox, kTGAvailable, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    host::addControl(d, host::ControlKind::Button, kTGAdd, ">");
    host::addControl(d, host::ControlKind::Button, kTGAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kTGRemove, "<");
    host::addControl(d, host::ControlKind::Button, kTGRemoveAll, "<<");
    label(d, "&Selected Terms:");
    list = host::addControl(d, host::ControlKind::ListBox, kTGSelected, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    label(d, "Factors:");
    host::addControl(d, host::ControlKind::ListBox, kTGFactorList, "");
    for (const CmTaguchiFactorRec& f : m_design.m_vcmFactors)
        host::listAddString(d, kTGFactorList, f.m_strLabel + ":" + f.m_strName);
    designDialogButtons(d);
    m_terms = mTaguchiOfferedTerms(m_design);
    for (CmTaguchiTermRec& t : m_terms)
        t.m_bSelected =
            std::any_of(m_design.m_vipSelectedInteractions.begin(), m_design.m_vipSelectedInteractions.end(),
                        [&t](const CmTaguchiTermRec& s) { return s.m_strTerm == t.m_strTerm; });
    mShowTerms();
    return true;
}

void CmTaguchiInteractionsDlg::mShowTerms() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kTGAvailable, kTGSelected})
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    for (const CmTaguchiTermRec& t : m_terms)
        host::listAddString(d, t.m_bSelected ? kTGSelected : kTGAvailable, t.m_strTerm);
}

void CmTaguchiInteractionsDlg::mMove(bool toSelected, bool all, bool current) {
    const std::vector<int> marked =
        mListItemsToMove(hwnd, toSelected ? kTGAvailable : kTGSelected, all, current);
    int position = 0;
    for (CmTaguchiTermRec& t : m_terms) {
        if (t.m_bSelected == toSelected)
            continue;
        if (std::find(marked.begin(), marked.end(), position) != marked.end())
            t.m_bSelected = toSelected;
        ++position;
    }
    mShowTerms();
}

std::vector<CmTaguchiTermRec> CmTaguchiInteractionsDlg::mSelectedTerms() const {
    std::vector<CmTaguchiTermRec> out;
    for (const CmTaguchiTermRec& t : m_terms)
        if (t.m_bSelected)
            out.push_back(t);
    return out;
}

void CmTaguchiInteractionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code == host::BN_CLICKED &&
        (id == kTGAdd || id == kTGAddAll || id == kTGRemove || id == kTGRemoveAll))
        mMove(id == kTGAdd || id == kTGAddAll, id == kTGAddAll || id == kTGRemoveAll, false);
    else if (code == host::LBN_DBLCLK && (id == kTGAvailable || id == kTGSelected))
        mMove(id == kTGAvailable, false, true); // the item double-clicked
}

bool CmTaguchiInteractionsDlg::mOnOK() {
    const std::vector<CmTaguchiTermRec> selected = mSelectedTerms();
    if (selected.empty()) {
        designDialogWarn(MSG_TG_SELECT_INTERACTIONS);
        return false;
    }
    INT4 argument = 0;
    if (const UINT4 message = mTaguchiCheckInteractions(m_design, selected, argument); message != 0) {
        designDialogWarn(message, {argument});
        return false;
    }
    m_design.m_vipSelectedInteractions = selected;
    m_design.m_bInteractionsAssigned = true;
    return true;
}

void CmTaguchiInteractionsDlg::mResetDefaults() {
    for (CmTaguchiTermRec& t : m_terms)
        t.m_bSelected = false;
    mShowTerms();
}

// ---------------------------------------------------------------------------------------------
// Options page

CmTaguchiOptionsDlg::CmTaguchiOptionsDlg(CmTaguchiDesign& design)
    : m_design(design), m_store(design.m_bStoreDesign) {
    templateName = "TaguchiDesignOptions";
    caption = "Taguchi Design - Options";
    helpContext = 1954;
}

bool CmTaguchiOptionsDlg::mOnInitDialog() {
    host::addControl(hwnd, host::ControlKind::CheckBox, kTGStore, "&Store design in worksheet");
    designDialogButtons(hwnd);
    host::setCheck(hwnd, kTGStore, m_store);
    return true;
}

void CmTaguchiOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if ((wParam & 0xFFFF) == kTGStore && (wParam >> 16) == host::BN_CLICKED)
        m_store = host::isChecked(hwnd, kTGStore);
}

bool CmTaguchiOptionsDlg::mOnOK() {
    m_design.m_bStoreDesign = host::isChecked(hwnd, kTGStore);
    return true;
}

void CmTaguchiOptionsDlg::mResetDefaults() {
    m_store = true;
    host::setCheck(hwnd, kTGStore, true);
}

// ---------------------------------------------------------------------------------------------
// Display Available Designs

CmTaguchiAvailableDesignsDlg::CmTaguchiAvailableDesignsDlg() {
    templateName = "TaguchiDesignDisplay";
    caption = "Taguchi Design - Available Designs";
    helpContext = 1951;
    addResetDefaults = false;
}

namespace {

// One table of the Available Designs page: its title, control, column titles and rows.
struct AvailableTable {
    const char* title;
    uint32_t id;
    std::vector<UINT4> columns;
    std::vector<std::vector<const char*>> rows;
};

const std::vector<AvailableTable>& availableTables() {
    static const std::vector<AvailableTable> tables = {
        {"Single-level designs",
         7704,
         {STR_TG_DESIGNS, STR_TG_2_LEVEL, STR_TG_3_LEVEL, STR_TG_4_LEVEL, STR_TG_5_LEVEL},
         {{"L4", "2-3", "", "", ""},
          {"L8", "2-7", "", "", ""},
          {"L9", "", "2-4", "", ""},
          {"L12", "2-11", "", "", ""},
          {"L16", "2-15", "", "", ""},
          {"L16", "", "", "2-5", ""},
          {"L25", "", "", "", "2-6"},
          {"L27", "", "2-13", "", ""},
          {"L32", "2-31", "", "", ""}}},
        {"Mixed 2-3 level designs",
         7712,
         {STR_TG_DESIGNS, STR_TG_2_LEVEL, STR_TG_3_LEVEL},
         {{"L18", "1", "1-7"}, {"L36", "1-11", "2-12"}, {"L36", "1-3", "13"}, {"L54", "1", "3-25"}}},
        {"Mixed 2-4 level designs",
         7705,
         {STR_TG_DESIGNS, STR_TG_2_LEVEL, STR_TG_4_LEVEL},
         {{"L8", "1-4", "1"},
          {"L16", "2-12", "1"},
          {"L16", "1-9", "2"},
          {"L16", "1-6", "3"},
          {"L16", "1-3", "4"},
          {"L32", "1", "2-9"}}},
        {"Mixed 3-6 level designs",
         7711,
         {STR_TG_DESIGNS, STR_TG_3_LEVEL, STR_TG_6_LEVEL},
         {{"L18", "1-6", "1"}}},
        {"Mixed 2-8 level designs",
         7713,
         {STR_TG_DESIGNS, STR_TG_2_LEVEL, STR_TG_8_LEVEL},
         {{"L16", "1-8", "1"}}},
    };
    return tables;
}

} // namespace

std::vector<std::string> CmTaguchiAvailableDesignsDlg::mLines() {
    const std::vector<AvailableTable>& tables = availableTables();
    auto cellText = [](const std::string& t) {
        std::string s = t;
        s.resize(std::max<std::size_t>(s.size() + 2, 10), ' ');
        return s;
    };
    std::vector<std::string> lines;
    for (const AvailableTable& t : tables) {
        lines.emplace_back(t.title);
        std::string head;
        for (UINT4 c : t.columns)
            head += cellText(stringText(c));
        lines.push_back(mTrimmed(head, " \t"));
        for (const auto& row : t.rows) {
            std::string line;
            for (const char* c : row)
                line += cellText(c);
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        }
    }
    return lines;
}

bool CmTaguchiAvailableDesignsDlg::mOnInitDialog() {
    // Each table read-only, every column of one width, all its rows shown.
    m_tables.clear();
    for (const AvailableTable& t : availableTables()) {
        label(hwnd, t.title);
        std::vector<CmDlgTableColumn> columns;
        for (UINT4 c : t.columns)
            columns.push_back({stringText(c), 65, true, 8});
        auto table = std::make_unique<CmDlgTable>();
        const auto rows = static_cast<INT4>(t.rows.size());
        table->mCreate(hwnd, t.id, columns, rows, rows + 1);
        for (INT4 r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < t.rows[static_cast<std::size_t>(r)].size(); ++c)
                table->mSetCell(static_cast<INT4>(c), r, t.rows[static_cast<std::size_t>(r)][c]);
        m_tables.push_back(std::move(table));
    }
    host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(hwnd, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    return true;
}

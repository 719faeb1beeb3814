#include "doe/dialogs/optimal_design_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/dialogs/analyze_design_pages.h"
#include "doe/dialogs/analyze_mixture_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using dlg::enable;

void addButtons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

std::string joined(const std::vector<INT4>& columns, const OptimalDesignColumns& c) {
    std::string out;
    for (INT4 n : columns)
        out += (out.empty() ? "" : " ") + c.columnText(n);
    return out;
}

// The number of model terms and whether the design is a mixture decide the fewest points.
INT4 termCount(const OptimalDesignSettings& s, const OptimalDesignColumns& c) {
    if (c.mixture)
        return static_cast<INT4>(std::count_if(s.mixtureTerms.begin(), s.mixtureTerms.end(),
                                               [](const MixtureTerm& t) { return t.chosen; }));
    return static_cast<INT4>(std::count(s.terms.begin(), s.terms.end(), true));
}

// Whether a chosen term of the mixture model is made with column `n`.
bool mixtureUses(const OptimalDesignSettings& s, INT4 n) {
    for (const MixtureTerm& t : s.mixtureTerms)
        if (t.chosen && std::find(t.columns.begin(), t.columns.end(), n) != t.columns.end())
            return true;
    return false;
}

// The columns the model uses, in design order.
std::vector<INT4> modelColumns(const OptimalDesignSettings& s, const OptimalDesignColumns& c) {
    std::vector<INT4> out;
    if (c.mixture) {
        for (INT4 f : c.factors)
            if (mixtureUses(s, f))
                out.push_back(f);
        return out;
    }
    const auto candidates = mCandidateTerms(c);
    std::vector<bool> used(c.factors.size(), false);
    for (std::size_t t = 0; t < candidates.size() && t < s.terms.size(); ++t)
        if (s.terms[t])
            for (INT4 f : candidates[t])
                used[static_cast<std::size_t>(f)] = true;
    for (std::size_t f = 0; f < used.size(); ++f)
        if (used[f])
            out.push_back(c.factors[f]);
    return out;
}

// The process-variable columns, or else the amount column, that a mixture model uses.
std::vector<INT4> modelProcessColumns(const OptimalDesignSettings& s, const OptimalDesignColumns& c) {
    std::vector<INT4> out;
    if (!c.mixture)
        return out;
    for (INT4 p : c.process)
        if (mixtureUses(s, p))
            out.push_back(p);
    if (c.amount > 0 && mixtureUses(s, c.amount))
        out.push_back(c.amount);
    return out;
}

std::string termText(const std::vector<INT4>& term, const OptimalDesignColumns& c) {
    std::string out;
    for (INT4 f : term)
        out += (out.empty() ? "" : "*") + c.columnText(c.factors[static_cast<std::size_t>(f)]);
    return out;
}

} // namespace

std::vector<std::vector<INT4>> mCandidateTerms(const OptimalDesignColumns& columns) {
    const INT4 n = static_cast<INT4>(columns.factors.size());
    std::vector<std::vector<INT4>> out;
    for (INT4 i = 0; i < n; ++i)
        out.push_back({i});
    if (!columns.mixture)
        for (INT4 i = 0; i < n; ++i)
            out.push_back({i, i});
    for (INT4 i = 0; i < n; ++i)
        for (INT4 j = i + 1; j < n; ++j)
            out.push_back({i, j});
    return out;
}

bool mParseOptimalColumns(const std::string& textIn, const OptimalDesignColumns& columns,
                          std::vector<INT4>& out, std::string& bad) {
    out.clear();
    std::size_t i = 0;
    bool rangePending = false;
    while (i < textIn.size()) {
        if (textIn[i] == ' ' || textIn[i] == '\t') {
            ++i;
            continue;
        }
        if (textIn[i] == '-') {
            // A dash after a column starts a range; one with nothing before it names no column.
            if (out.empty() || rangePending) {
                bad = "-";
                return false;
            }
            rangePending = true;
            ++i;
            continue;
        }
        std::string token;
        if (textIn[i] == '\'') {
            const std::size_t end = textIn.find('\'', i + 1);
            token = textIn.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? textIn.size() : end + 1;
        } else {
            const std::size_t end = textIn.find_first_of(" \t-", i);
            token = textIn.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? textIn.size() : end;
        }
        INT4 n = 0;
        if (token.size() > 1 && (token[0] == 'C' || token[0] == 'c') &&
            token.find_first_not_of("0123456789", 1) == std::string::npos) {
            n = static_cast<INT4>(std::strtol(token.c_str() + 1, nullptr, 10));
            if (columns.columnText(n).empty())
                n = 0;
        } else {
            n = columns.numberOf(token);
        }
        if (n <= 0) {
            bad = token;
            return false;
        }
        if (!rangePending) {
            out.push_back(n);
            continue;
        }
        rangePending = false;
        const INT4 from = out.back();
        out.pop_back();
        for (INT4 k = std::min(from, n); k <= std::max(from, n); ++k) {
            if (columns.columnText(k).empty()) {
                bad = "C" + std::to_string(k);
                return false;
            }
            out.push_back(k);
        }
    }
    if (rangePending) {
        bad = "-";
        return false;
    }
    return true;
}

namespace {

// The first of `list` that is one of the design's responses, as the fields show it ("" when none).
std::string firstResponse(const OptimalDesignColumns& c, const std::vector<INT4>& list) {
    for (INT4 n : list)
        if (std::find(c.responses.begin(), c.responses.end(), n) != c.responses.end()) {
            const std::string shown = c.columnText ? c.columnText(n) : std::string();
            return shown.empty() ? "C" + std::to_string(n) : shown;
        }
    return std::string();
}

} // namespace

UINT4 mCheckOptimalDesign(const OptimalDesignSettings& s, const OptimalDesignColumns& c, uint32_t& focus,
                          std::string& bad) {
    focus = kODPoints;
    if (!s.distance && (!s.termsChosen || termCount(s, c) == 0)) {
        focus = kODTerms;
        return MSG_OPT_TERMS_REQUIRED;
    }
    std::vector<INT4> list;
    if (s.distance) {
        focus = kODColumns;
        if (!mParseOptimalColumns(s.designColumns, c, list, bad))
            return MSG_DOE_RESPONSE_NOT_COLUMN;
        if (!(bad = firstResponse(c, list)).empty())
            return MSG_OPT_RESPONSE_COLUMN;
        if (list.size() < 2)
            return MSG_OPT_TWO_COLUMNS;
        if (c.mixture)
            for (INT4 f : c.factors)
                if (std::find(list.begin(), list.end(), f) == list.end())
                    return MSG_OPT_ALL_COMPONENTS;
    }
    if (s.task != 0) {
        focus = s.task == 1 ? kODAugmentColumn : kODEvaluateColumn;
        if (!mParseOptimalColumns(s.task == 1 ? s.augmentColumn : s.evaluateColumn, c, list, bad))
            return MSG_DOE_RESPONSE_NOT_COLUMN;
        if (!(bad = firstResponse(c, list)).empty())
            return MSG_OPT_RESPONSE_COLUMN;
        if (list.size() > 1)
            return MSG_OPT_ONE_COLUMN;
    }
    focus = kODPoints;
    if (!s.distance && s.task == 2 && s.points != 0)
        return MSG_OPT_EVALUATE_ZERO;
    if (!s.distance && s.task == 1 && s.points < 0)
        return MSG_OPT_AUGMENT_NOT_NEGATIVE;
    if (!s.distance && s.task == 0) {
        const INT4 least =
            termCount(s, c) + (s.blocksInModel && c.blocks > 0 ? c.blockCount - 1 : 0) + (c.mixture ? 0 : 1);
        if (s.points < least)
            return MSG_OPT_TOO_FEW_POINTS;
    }
    if (s.distance && s.points <= 0)
        return MSG_OPT_POINTS_POSITIVE;
    focus = 0;
    return 0;
}

OptimalDesignText mBuildOptimalDesignText(const OptimalDesignSettings& s, const OptimalDesignColumns& c) {
    OptimalDesignText out;
    std::ostringstream t;
    t << "OptDesign " << s.points << ' ';
    std::vector<INT4> design;
    std::string bad;
    const bool blocks = !s.distance && s.blocksInModel && c.blocks > 0;
    if (s.distance) {
        mParseOptimalColumns(s.designColumns, c, design, bad);
        t << joined(design, c) << ";\n";
    } else if (c.mixture) {
        design = modelColumns(s, c);
        t << ";\n   MixModel " << (c.mixtureModelText ? c.mixtureModelText(s.mixtureTerms) : ";\n");
        if (blocks)
            t << "   Blocks " << c.columnText(c.blocks) << ";\n";
        std::vector<INT4> process;
        for (INT4 p : c.process)
            if (mixtureUses(s, p))
                process.push_back(p);
        if (!process.empty())
            t << "  Process " << joined(process, c) << ";\n";
        if (c.amount > 0 && mixtureUses(s, c.amount))
            t << "  Amount " << c.columnText(c.amount) << ";\n";
    } else {
        design = modelColumns(s, c);
        t << ";\n   ResModel ";
        const auto candidates = mCandidateTerms(c);
        std::size_t width = 0;
        bool first = true;
        for (std::size_t k = 0; k < candidates.size() && k < s.terms.size(); ++k) {
            if (!s.terms[k])
                continue;
            const std::string term = termText(candidates[k], c);
            if (!first && width + term.size() > 60) {
                t << "&\n   ";
                width = 0;
            }
            t << term << ' ';
            width += term.size() + 1;
            first = false;
        }
        t << ";\n";
        if (blocks)
            t << "   Blocks " << c.columnText(c.blocks) << ";\n";
    }
    // A mixture model's process variables or amount are stored with the selected rows.
    if (!s.distance)
        for (INT4 p : modelProcessColumns(s, c))
            design.push_back(p);
    std::vector<INT4> column;
    if (s.task == 1) {
        mParseOptimalColumns(s.augmentColumn, c, column, bad);
        t << (column.empty() ? "   Augment;\n" : "   Augment " + c.columnText(column[0]) + ";\n");
    } else if (s.task == 2) {
        mParseOptimalColumns(s.evaluateColumn, c, column, bad);
        t << (column.empty() ? "   Evaluate;\n" : "   Evaluate " + c.columnText(column[0]) + ";\n");
    }
    if (c.mixture && s.pseudo)
        t << "   Pseudo;\n";
    if (!s.distance && s.task != 2 && s.methodsEmit) {
        if (s.search == 0)
            t << "   Exchange " << s.exchangePoints << ";\n";
        else if (s.search == 1)
            t << "   Fedorov;\n";
        if (s.task == 0) {
            if (s.initial == 0) {
                t << "   Sequential;\n";
            } else {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%3u %2u ", static_cast<unsigned>(s.percent),
                              static_cast<unsigned>(s.trials));
                t << "   Generate " << buffer;
                if (s.base != 0) {
                    std::snprintf(buffer, sizeof buffer, "%f", s.base);
                    t << buffer;
                }
                t << ";\n";
            }
        }
    }
    if (s.storeIndicator && s.task != 2 && c.freeColumn > 0) {
        std::string name = "OptPoint";
        for (INT4 k = 1; c.nameUsed && c.nameUsed(name); ++k)
            name = "OptPoint" + std::to_string(k);
        out.name = "   Name C" + std::to_string(c.freeColumn) + " '" + name + "'.\n";
        t << "   Indicator '" << name << "';\n";
    }
    if (s.storeRows) {
        std::vector<INT4> rows = design;
        if (blocks)
            rows.insert(rows.begin(), c.blocks);
        t << "   XMatrix " << joined(rows, c) << ";\n";
        std::vector<INT4> carry;
        if (s.copyAlso)
            mParseOptimalColumns(s.extraColumns, c, carry, bad);
        // The factor, process-variable and amount columns the model leaves out, the order columns,
        // the blocks when the model has none, and a mixture's point types last.
        std::vector<INT4> others = c.factors;
        others.insert(others.end(), c.process.begin(), c.process.end());
        if (c.amount > 0)
            others.push_back(c.amount);
        for (INT4 f : others)
            if (std::find(design.begin(), design.end(), f) == design.end())
                carry.push_back(f);
        carry.insert(carry.end(), c.carried.begin(), c.carried.end());
        if (c.blocks > 0 && !blocks)
            carry.push_back(c.blocks);
        if (c.pointType > 0)
            carry.push_back(c.pointType);
        if (!carry.empty())
            t << "   Carry (" << joined(carry, c) << ")&\n         (" << joined(carry, c) << ");\n";
    }
    if (s.resultsVisited)
        t << "  Brief " << s.brief << ";\n";
    t << ".\n";
    out.command = t.str();
    return out;
}

// ---- Select Optimal Design ----

CmSelectOptDesignDlg::CmSelectOptDesignDlg(OptimalDesignSettings& settings,
                                           const OptimalDesignColumns& columns)
    : m_settings(settings), m_work(settings), m_columns(columns) {
    templateName = "SelectOptDesign";
    caption = "Select Optimal Design";
    helpContext = columns.mixture ? 1861 : 1850;
}

OptimalDesignSettings CmSelectOptDesignDlg::mDefaults(const OptimalDesignColumns& columns) {
    OptimalDesignSettings s;
    s.terms.assign(mCandidateTerms(columns).size(), true);
    return s;
}

bool CmSelectOptDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    using K = host::ControlKind;
    mAttachVarList(true);
    host::addControl(d, K::RadioButton, kODDOptimality, "&D-optimality");
    host::addControl(d, K::RadioButton, kODDistance, "D&istance-based optimality");
    host::addControl(d, K::Static, 0xFFFF, "&Number of points \nin optimal design:");
    host::addControl(d, K::Edit, kODPoints, "");
    host::addControl(d, K::Static, 0xFFFF, "Speci&fy design columns:");
    host::addControl(d, K::Edit, kODColumns, "");
    host::addControl(d, K::RadioButton, kODSelect, "Sele&ct optimal design");
    host::addControl(
        d, K::RadioButton, kODAugment,
        "&Augment/improve design (you may optionally provide an indicator column that you created):");
    host::addControl(d, K::Edit, kODAugmentColumn, "");
    host::addControl(d, K::RadioButton, kODEvaluate,
                     "E&valuate design (you may optionally provide an evaluate column that you created):");
    host::addControl(d, K::Edit, kODEvaluateColumn, "");
    if (m_columns.mixture) {
        host::addControl(d, K::Static, kODUnitsLabel, "Analyze Components in");
        host::addControl(d, K::RadioButton, kODProportions, "Proportion&s");
        host::addControl(d, K::RadioButton, kODPseudo, "Pse&udocomponents");
    }
    host::addControl(d, K::Button, kODTerms, "Te&rms...");
    host::addControl(d, K::Button, kODMethods, "&Methods...");
    host::addControl(d, K::Button, kODOptions, "O&ptions...");
    host::addControl(d, K::Button, kODResults, "Resu&lts...");
    addButtons(d);
    mShow(m_work);
    // The list serves a column field once one takes the focus.
    mFillVarList(kODColumns);
    enable(d, kVarListId, false);
    enable(d, kVarSelectId, false);
    for (uint32_t field : {kODColumns, kODAugmentColumn, kODEvaluateColumn})
        mCheckOnFocusLoss(field, [this, field] { mCheckField(field); });
    host::setFocus(host::childById(d, kODPoints));
    return false;
}

namespace {

bool among(const std::vector<INT4>& list, INT4 n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

// The numeric columns of the design's length (text ones too when `text`), leaving out `excluded`.
std::vector<CmVarListItem> listed(const OptimalDesignColumns& c, bool text,
                                  const std::vector<INT4>& excluded) {
    std::vector<CmVarListItem> items;
    for (std::size_t i = 0; i < c.listable.size(); ++i)
        if ((text || i >= c.listableText.size() || !c.listableText[i]) &&
            !among(excluded, c.listable[i].number))
            items.push_back(c.listable[i]);
    return items;
}

// The order, point-type and blocks columns of the design.
std::vector<INT4> bookkeeping(const OptimalDesignColumns& c) {
    std::vector<INT4> out = c.carried;
    if (c.blocks > 0)
        out.push_back(c.blocks);
    if (c.pointType > 0)
        out.push_back(c.pointType);
    return out;
}

} // namespace

// The design columns field offers the columns that are not the design's bookkeeping ones nor
// already typed; the indicator and evaluate fields only columns that are not the design's own.
void CmSelectOptDesignDlg::mFillVarList(uint32_t field) {
    std::vector<INT4> excluded = bookkeeping(m_columns);
    if (field == kODColumns) {
        std::vector<INT4> typed;
        std::string bad;
        mParseOptimalColumns(CmDlgEdit(hwnd, kODColumns).mText(), m_columns, typed, bad);
        excluded.insert(excluded.end(), typed.begin(), typed.end());
    } else {
        excluded.insert(excluded.end(), m_columns.factors.begin(), m_columns.factors.end());
        excluded.insert(excluded.end(), m_columns.process.begin(), m_columns.process.end());
        if (m_columns.amount > 0)
            excluded.push_back(m_columns.amount);
    }
    varList()->mFill(listed(m_columns, false, excluded));
}

void CmSelectOptDesignDlg::mCheckField(uint32_t field) {
    std::vector<INT4> columns;
    std::string bad;
    std::string message;
    if (!mParseOptimalColumns(CmDlgEdit(hwnd, field).mText(), m_columns, columns, bad))
        message = mDialogMessageText(MSG_DOE_RESPONSE_NOT_COLUMN, {bad});
    else if (!(bad = firstResponse(m_columns, columns)).empty())
        message = mDialogMessageText(MSG_OPT_RESPONSE_COLUMN, {bad});
    else if (field != kODColumns && columns.size() > 1) // one indicator or evaluate column
        message = mDialogMessageText(MSG_CUS_MAX_COLUMNS, {1});
    if (message.empty())
        return;
    mPostPendingMessage(hwnd, message);
    CmDlgEdit(hwnd, field).mSelectAllText();
}

void CmSelectOptDesignDlg::mShow(const OptimalDesignSettings& s) {
    const host::WindowId d = hwnd;
    host::setCheck(d, s.distance ? kODDistance : kODDOptimality, true);
    host::setCheck(d, s.distance ? kODDOptimality : kODDistance, false);
    for (uint32_t id : {kODSelect, kODAugment, kODEvaluate})
        host::setCheck(d, id, id == kODSelect + static_cast<uint32_t>(s.task));
    CmDlgEdit(d, kODColumns).mSetText(s.distance ? s.designColumns : "");
    CmDlgEdit(d, kODAugmentColumn).mSetText(s.task == 1 ? s.augmentColumn : "");
    CmDlgEdit(d, kODEvaluateColumn).mSetText(s.task == 2 ? s.evaluateColumn : "");
    CmDlgEdit(d, kODPoints)
        .mSetText(s.points > 0                 ? std::to_string(s.points)
                  : !s.distance && s.task == 1 ? "0"
                                               : "");
    if (m_columns.mixture) {
        host::setCheck(d, kODPseudo, s.pseudo);
        host::setCheck(d, kODProportions, !s.pseudo);
    }
    mEnableControls();
}

void CmSelectOptDesignDlg::mEnableControls() {
    const host::WindowId d = hwnd;
    const bool distance = host::isChecked(d, kODDistance);
    const bool evaluate = host::isChecked(d, kODEvaluate);
    enable(d, kODTerms, !distance);
    enable(d, kODMethods, !distance && !evaluate);
    enable(d, kODEvaluate, !distance);
    enable(d, kODDistance, !evaluate);
    enable(d, kODColumns, distance);
    enable(d, kODAugmentColumn, host::isChecked(d, kODAugment));
    enable(d, kODEvaluateColumn, evaluate);
    enable(d, kODPoints, !(evaluate && !distance));
}

// The default design columns of distance-based optimality: the factors or components, the
// numeric process variables and the amount column.
static std::string defaultDesignColumns(const OptimalDesignColumns& c) {
    std::vector<INT4> list = c.factors;
    for (std::size_t i = 0; i < c.process.size(); ++i)
        if (i >= c.processText.size() || !c.processText[i])
            list.push_back(c.process[i]);
    if (c.amount > 0)
        list.push_back(c.amount);
    return joined(list, c);
}

void CmSelectOptDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const uint32_t id = wParam & 0xFFFF;
    const host::WindowId d = hwnd;
    if (closing)
        return;
    switch (id) {
    case kODDOptimality:
        CmDlgEdit(d, kODColumns).mSetText("");
        m_work.methodsEmit = true;
        break;
    case kODDistance:
        if (CmDlgEdit(d, kODColumns).mText().empty())
            CmDlgEdit(d, kODColumns).mSetText(defaultDesignColumns(m_columns));
        m_work.termsChosen = false;
        m_work.methodsEmit = false;
        break;
    case kODSelect:
        CmDlgEdit(d, kODAugmentColumn).mSetText("");
        CmDlgEdit(d, kODEvaluateColumn).mSetText("");
        m_work.methodsEmit = true;
        break;
    case kODAugment:
        CmDlgEdit(d, kODEvaluateColumn).mSetText("");
        if (!host::isChecked(d, kODDistance))
            CmDlgEdit(d, kODPoints).mSetText("0");
        m_work.methodsEmit = true;
        break;
    case kODEvaluate:
        CmDlgEdit(d, kODAugmentColumn).mSetText("");
        CmDlgEdit(d, kODColumns).mSetText("");
        CmDlgEdit(d, kODPoints).mSetText("");
        m_work.methodsEmit = false;
        break;
    case kODTerms:
        mRead(m_work);
        mRunOptimalTermsPage(d, m_work, m_columns);
        return;
    case kODMethods: {
        mRead(m_work);
        CmSelectOptDesignMethodsDlg page(m_work, m_work.task == 0);
        page.mDoModal(d);
        return;
    }
    case kODResults: {
        mRead(m_work);
        CmSelectOptDesignResultsDlg page(m_work);
        page.mDoModal(d);
        return;
    }
    case kODOptions: {
        mRead(m_work);
        CmSelectOptDesignOptionsDlg page(m_work, m_columns);
        page.mDoModal(d);
        return;
    }
    default:
        return;
    }
    mEnableControls();
}

void CmSelectOptDesignDlg::mRead(OptimalDesignSettings& s) const {
    const host::WindowId d = hwnd;
    s.distance = host::isChecked(d, kODDistance);
    s.task = host::isChecked(d, kODAugment) ? 1 : host::isChecked(d, kODEvaluate) ? 2 : 0;
    s.designColumns = s.distance ? CmDlgEdit(d, kODColumns).mText() : "";
    s.augmentColumn = s.task == 1 ? CmDlgEdit(d, kODAugmentColumn).mText() : "";
    s.evaluateColumn = s.task == 2 ? CmDlgEdit(d, kODEvaluateColumn).mText() : "";
    s.pseudo = m_columns.mixture && host::isChecked(d, kODPseudo);
}

bool CmSelectOptDesignDlg::mOnOK() {
    mRead(m_work);
    m_work.points = 0;
    if (!(m_work.task == 2 && !m_work.distance)) {
        CmDlgEdit points(hwnd, kODPoints);
        points.emptyAllowed = true;
        if (!points.mGetInteger(m_work.points))
            return false;
    }
    uint32_t focus = 0;
    std::string bad;
    const UINT4 id = mCheckOptimalDesign(m_work, m_columns, focus, bad);
    if (id != 0)
        return bad.empty() ? mDialogFieldFail(hwnd, focus, id) : mDialogFieldFail(hwnd, focus, id, {bad});
    m_settings = m_work;
    return true;
}

void CmSelectOptDesignDlg::mResetDefaults() {
    m_work = mDefaults(m_columns);
    mShow(m_work);
    host::setFocus(host::childById(hwnd, kODPoints));
}

// ---- Terms ----

INT4 mOptimalMixtureKind(const OptimalDesignColumns& c) {
    if (c.design != nullptr && !c.design->processVariables.empty())
        return 1;
    return c.amount > 0 ? 2 : 0;
}

bool mRunOptimalTermsPage(host::WindowId owner, OptimalDesignSettings& s, const OptimalDesignColumns& c) {
    if (c.design == nullptr)
        return false;
    const bool first = !s.termsShown;
    s.termsShown = true;
    const bool designBlocks = c.blocks > 0 && c.blockCount > 1;
    if (!c.mixture) {
        // The model page of the response-surface analysis over the design's term list, whose
        // linear terms, squares and two-factor interactions are the candidate terms in order.
        CmDesignAnalysis analysis;
        analysis.terms = s.terms;
        analysis.blocksInModel = first ? designBlocks : s.blocksInModel;
        CmAnalyzeTermPageDlg page(AnalyzeTermPage::SurfaceTerms, *c.design, analysis);
        page.caption = "Select Optimal Design - Terms";
        page.helpContext = 1851;
        if (first)
            s.blocksInModel = analysis.blocksInModel;
        if (!page.mDoModal(owner))
            return false;
        s.terms = analysis.terms;
        s.terms.resize(mCandidateTerms(c).size(), false);
        s.blocksInModel = designBlocks && analysis.blocksInModel;
        s.termsChosen = true;
        return true;
    }
    MixtureAnalysisState state;
    state.mixture = s.mixture;
    state.mixture.modelKind = mOptimalMixtureKind(c);
    state.mixture.method = 0;
    if (s.mixture.modelKind == state.mixture.modelKind)
        state.terms = s.mixtureTerms;
    state.analysis.blocksInModel = s.blocksInModel;
    CmAnalyzeMixDsgnTermsDlg page(*c.design, state, first);
    page.caption = "Select Optimal Design - Terms";
    page.helpContext = 1862;
    if (!page.mDoModal(owner))
        return false;
    s.mixtureTerms = state.terms;
    s.mixture = state.mixture;
    s.blocksInModel = designBlocks && state.analysis.blocksInModel;
    s.termsChosen = true;
    return true;
}

// ---- Methods ----

CmSelectOptDesignMethodsDlg::CmSelectOptDesignMethodsDlg(OptimalDesignSettings& s, bool initialControls)
    : m_s(s), m_initial(initialControls) {
    templateName = initialControls ? "SelectOptDesignMethods" : "SelectOptDesignAugMethods";
    caption = "Select Optimal Design - Methods";
    helpContext = 1852;
}

namespace {

// The lists of the Methods page: the percent generated at random (10 to 100 by 10), the number of
// random trials (1 to 25) and the number of exchange points (1 to 5).
void fillMethodLists(host::WindowId d, bool initial) {
    char item[16];
    if (initial) {
        for (unsigned k = 10; k <= 100; k += 10) {
            std::snprintf(item, sizeof item, "%3u", k);
            host::listAddString(d, kODPercent, item);
        }
        for (unsigned k = 1; k <= 25; ++k)
            host::listAddString(d, kODTrials, std::to_string(k));
    }
    for (unsigned k = 1; k <= 5; ++k)
        host::listAddString(d, kODExchangePoints, std::to_string(k));
}

void showMethodLists(host::WindowId d, bool initial, INT4 percent, INT4 trials, INT4 exchange) {
    if (initial) {
        host::listSetSelection(d, kODPercent, std::clamp(percent / 10 - 1, 0, 9));
        host::listSetSelection(d, kODTrials, std::clamp(trials - 1, 0, 24));
    }
    host::listSetSelection(d, kODExchangePoints, std::clamp(exchange - 1, 0, 4));
}

} // namespace

bool CmSelectOptDesignMethodsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    using K = host::ControlKind;
    if (m_initial) {
        host::addControl(d, K::Static, 0xFFFF, "Specify method to select initial design");
        host::addControl(d, K::RadioButton, kODSequential, "Generated by se&quential optimization");
        host::addControl(d, K::RadioButton, kODGenerated, "Genera&ted");
        host::addControl(d, K::ListBox, kODPercent, "");
        host::addControl(d, K::Static, 0xFFFF, "% randomly, remaining sequentially");
        host::addControl(d, K::Static, 0xFFFF, "Number of random t&rials:");
        host::addControl(d, K::ListBox, kODTrials, "");
        host::addControl(d, K::Static, 0xFFFF, "&Base for random data generator:");
        char buffer[32] = {};
        if (m_s.base != 0)
            std::snprintf(buffer, sizeof buffer, "%g", m_s.base);
        host::addControl(d, K::Edit, kODBase, buffer);
        host::setCheck(d, m_s.initial == 1 ? kODGenerated : kODSequential, true);
    }
    host::addControl(d, K::Static, 0xFFFF, "Specify method to improve design");
    host::addControl(d, K::RadioButton, kODExchange, "E&xchange method with number of exchange points:");
    host::addControl(d, K::ListBox, kODExchangePoints, "");
    host::addControl(d, K::RadioButton, kODFedorov, "&Fedorov's method");
    host::addControl(d, K::RadioButton, kODNone, "&None");
    addButtons(d);
    fillMethodLists(d, m_initial);
    showMethodLists(d, m_initial, m_s.percent, m_s.trials, m_s.exchangePoints);
    host::setCheck(d, kODExchange + static_cast<uint32_t>(std::clamp(m_s.search, 0, 2)), true);
    mEnableControls();
    return true;
}

void CmSelectOptDesignMethodsDlg::mEnableControls() {
    const host::WindowId d = hwnd;
    if (m_initial) {
        const bool generated = host::isChecked(d, kODGenerated);
        enable(d, kODPercent, generated);
        enable(d, kODTrials, generated);
        enable(d, kODBase, generated);
    }
    enable(d, kODExchangePoints, host::isChecked(d, kODExchange));
}

void CmSelectOptDesignMethodsDlg::mOnCommand(host::WPARAM, host::LPARAM) {
    if (!closing)
        mEnableControls();
}

bool CmSelectOptDesignMethodsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    OptimalDesignSettings s = m_s;
    if (m_initial) {
        s.initial = host::isChecked(d, kODGenerated) ? 1 : 0;
        s.percent = (std::max(host::listSelection(d, kODPercent), 0) + 1) * 10;
        s.trials = std::max(host::listSelection(d, kODTrials), 0) + 1;
        // A base typed must be a number above 0; an empty field means no base.
        CmDlgEdit base(d, kODBase);
        base.rangeKind = 4;
        base.emptyAllowed = true;
        if (!base.mText().empty() && !base.mGetNumber(s.base)) {
            m_s.base = 0;
            return false;
        }
        if (base.mText().empty())
            s.base = 0;
    }
    s.search = host::isChecked(d, kODFedorov) ? 1 : host::isChecked(d, kODNone) ? 2 : 0;
    s.exchangePoints = std::max(host::listSelection(d, kODExchangePoints), 0) + 1;
    s.methodsEmit = true;
    m_s = s;
    return true;
}

void CmSelectOptDesignMethodsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    if (m_initial) {
        host::setCheck(d, kODSequential, true);
        host::setCheck(d, kODGenerated, false);
        CmDlgEdit(d, kODBase).mSetText("");
    }
    host::setCheck(d, kODExchange, true);
    host::setCheck(d, kODFedorov, false);
    host::setCheck(d, kODNone, false);
    showMethodLists(d, m_initial, 50, 10, 1);
    mEnableControls();
}

// ---- Results ----

CmSelectOptDesignResultsDlg::CmSelectOptDesignResultsDlg(OptimalDesignSettings& s) : m_s(s) {
    templateName = "SelectOptDesignResults";
    caption = "Select Optimal Design - Results";
    helpContext = 1854;
}

bool CmSelectOptDesignResultsDlg::mOnInitDialog() {
    using K = host::ControlKind;
    host::addControl(hwnd, K::Static, 0xFFFF, "Printed Output");
    host::addControl(hwnd, K::RadioButton, kODBriefNone, "&None");
    host::addControl(hwnd, K::RadioButton, kODBriefNone + 1, "Summary table for &final design only");
    host::addControl(hwnd, K::RadioButton, kODBriefNone + 2,
                     "Summary tables for &intermediate and final designs");
    host::addControl(hwnd, K::RadioButton, kODBriefNone + 3, "Summary tables and final design matri&x");
    addButtons(hwnd);
    host::setCheck(hwnd, kODBriefNone + static_cast<uint32_t>(std::clamp(m_s.brief, 0, 3)), true);
    return true;
}

bool CmSelectOptDesignResultsDlg::mOnOK() {
    for (INT4 k = 0; k < 4; ++k)
        if (host::isChecked(hwnd, kODBriefNone + static_cast<uint32_t>(k)))
            m_s.brief = k;
    m_s.resultsVisited = true;
    return true;
}

void CmSelectOptDesignResultsDlg::mResetDefaults() {
    for (INT4 k = 0; k < 4; ++k)
        host::setCheck(hwnd, kODBriefNone + static_cast<uint32_t>(k), k == 2);
}

// ---- Options ----

CmSelectOptDesignOptionsDlg::CmSelectOptDesignOptionsDlg(OptimalDesignSettings& s,
                                                         const OptimalDesignColumns& columns)
    : m_s(s), m_columns(columns) {
    templateName = "SelectOptDesignOptions";
    caption = "Select Optimal Design - Options";
    helpContext = 1853;
}

bool CmSelectOptDesignOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    using K = host::ControlKind;
    mAttachVarList(true);
    host::addControl(d, K::CheckBox, kODStoreIndicator, "&Store selection indicator in present worksheet");
    host::addControl(d, K::CheckBox, kODStoreRows, "Sto&re selected rows of design columns in new worksheet");
    host::addControl(d, K::CheckBox, kODCopyAlso, "&Copy to new worksheet also selected rows in column:");
    host::addControl(d, K::Edit, kODColumns, m_s.copyAlso ? m_s.extraColumns : "");
    addButtons(d);
    mFillVarList(kODColumns);
    // The list is the field's: it is on once the field takes the focus.
    enable(d, kVarListId, false);
    enable(d, kVarSelectId, false);
    mCheckOnFocusLoss(kODColumns, [this] {
        std::vector<INT4> columns;
        std::string bad;
        if (mParseOptimalColumns(CmDlgEdit(hwnd, kODColumns).mText(), m_columns, columns, bad))
            return;
        mPostPendingMessage(hwnd, mDialogMessageText(MSG_DOE_RESPONSE_NOT_COLUMN, {bad}));
        CmDlgEdit(hwnd, kODColumns).mSelectAllText();
    });
    host::setCheck(d, kODStoreIndicator, m_s.storeIndicator && m_s.task != 2);
    enable(d, kODStoreIndicator, m_s.task != 2);
    host::setCheck(d, kODStoreRows, m_s.storeRows);
    host::setCheck(d, kODCopyAlso, m_s.storeRows && m_s.copyAlso);
    mEnableControls();
    return true;
}

// Columns of the design's length, text ones too, but not its order, point-type and blocks columns.
void CmSelectOptDesignOptionsDlg::mFillVarList(uint32_t) {
    varList()->mFill(listed(m_columns, true, bookkeeping(m_columns)));
}

void CmSelectOptDesignOptionsDlg::mEnableControls() {
    const host::WindowId d = hwnd;
    const bool rows = host::isChecked(d, kODStoreRows);
    if (!rows)
        host::setCheck(d, kODCopyAlso, false);
    enable(d, kODCopyAlso, rows);
    enable(d, kODColumns, rows && host::isChecked(d, kODCopyAlso));
}

void CmSelectOptDesignOptionsDlg::mOnCommand(host::WPARAM, host::LPARAM) {
    if (!closing)
        mEnableControls();
}

bool CmSelectOptDesignOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const bool copy = host::isChecked(d, kODCopyAlso);
    std::string extra;
    if (copy) {
        extra = CmDlgEdit(d, kODColumns).mText();
        std::vector<INT4> list;
        std::string bad;
        if (!mParseOptimalColumns(extra, m_columns, list, bad))
            return mDialogFieldFail(d, kODColumns, MSG_DOE_RESPONSE_NOT_COLUMN, {bad});
    }
    if (m_s.task != 2)
        m_s.storeIndicator = host::isChecked(d, kODStoreIndicator);
    m_s.storeRows = host::isChecked(d, kODStoreRows);
    m_s.copyAlso = copy;
    m_s.extraColumns = extra;
    return true;
}

void CmSelectOptDesignOptionsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    if (m_s.task != 2)
        host::setCheck(d, kODStoreIndicator, true);
    host::setCheck(d, kODStoreRows, true);
    host::setCheck(d, kODCopyAlso, false);
    CmDlgEdit(d, kODColumns).mSetText("");
    mEnableControls();
}

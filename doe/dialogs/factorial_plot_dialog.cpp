#include "doe/dialogs/factorial_plot_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/fitted_models.h"
#include "doe/core/record_fields.h"
#include "doe/dialogs/dialog_columns.h"
#include "host/bytes/little_endian.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr INT4 kFactorialPlotMaxResponses = 25;

using dlg::label;

using dlg::enable;
using namespace doe_record;

enum : std::size_t {
    FACTORIAL_PLOT_KIND = 0,
    RESPONSE_TEXT = 4,
    FACTORIAL_PLOT_TITLE = 516,
    FACTORIAL_PLOT_TEXT_SIZE = 512,
    RESPONSES = 1028,
    RESPONSE_COUNT = 1128,
    FACTOR_COUNT = 1132,
    FACTORIAL_PLOT_REQUESTED = 1136,
    FACTOR_FLAGS = 1140,
    FACTORIAL_PLOT_MAX_FACTORS = 50,
    FULL_MATRIX = 1340,
    Y_MIN_GIVEN = 1344,
    Y_MAX_GIVEN = 1348,
    FITTED = 1352,
    Y_MIN = 1360,
    Y_MAX = 1368,
};

std::string factorialPlotNumberText(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

} // namespace

FactorialPlotSettings mDecodeFactorialPlotRecord(const CmDOEBlock& record) {
    CmDOEBlock b = record;
    b.resize(kFactorialPlotRecordSize, 0);
    FactorialPlotSettings s;
    s.kind = getI4(b, FACTORIAL_PLOT_KIND);
    s.responses = getText(b, RESPONSE_TEXT, FACTORIAL_PLOT_TEXT_SIZE);
    s.title = getText(b, FACTORIAL_PLOT_TITLE, FACTORIAL_PLOT_TEXT_SIZE);
    const INT4 count = std::clamp<INT4>(getI4(b, RESPONSE_COUNT), 0, kFactorialPlotMaxResponses);
    for (INT4 i = 0; i < count; ++i)
        s.responseColumns.push_back(getI4(b, RESPONSES + 4 * static_cast<std::size_t>(i)));
    s.selectedCount = getI4(b, FACTOR_COUNT);
    s.chosen = getI4(b, FACTORIAL_PLOT_REQUESTED) != 0;
    for (std::size_t i = 0; i < FACTORIAL_PLOT_MAX_FACTORS; ++i)
        s.factorFlags.push_back(getI4(b, FACTOR_FLAGS + 4 * i));
    s.fullRange = getI4(b, FULL_MATRIX) != 0;
    s.hasYMin = getI4(b, Y_MIN_GIVEN) != 0;
    s.hasYMax = getI4(b, Y_MAX_GIVEN) != 0;
    s.fittedMeans = getI4(b, FITTED) != 0;
    s.yMin = getF8(b, Y_MIN);
    s.yMax = getF8(b, Y_MAX);
    return s;
}

CmDOEBlock mEncodeFactorialPlotRecord(const FactorialPlotSettings& s, const CmDOEBlock& base) {
    CmDOEBlock b = base;
    b.resize(kFactorialPlotRecordSize, 0);
    // Only the fields that differ from the base are written: the base keeps every other byte.
    const FactorialPlotSettings o = mDecodeFactorialPlotRecord(b);
    auto i4 = [&b](std::size_t at, INT4 value, INT4 was) {
        if (value != was)
            putI4(b, at, value);
    };
    auto flag = [&b](std::size_t at, bool value, bool was) {
        if (value != was)
            putI4(b, at, value ? 1 : 0);
    };
    auto f8 = [&b](std::size_t at, double value, double was) {
        if (std::memcmp(&value, &was, sizeof value) != 0)
            std::memcpy(b.data() + at, &value, sizeof value);
    };
    i4(FACTORIAL_PLOT_KIND, s.kind, o.kind);
    if (s.responses != o.responses)
        putText(b, RESPONSE_TEXT, s.responses, FACTORIAL_PLOT_TEXT_SIZE);
    if (s.title != o.title)
        putText(b, FACTORIAL_PLOT_TITLE, s.title, FACTORIAL_PLOT_TEXT_SIZE);
    if (s.responseColumns != o.responseColumns) {
        const std::size_t n = std::min<std::size_t>(s.responseColumns.size(), kFactorialPlotMaxResponses);
        for (std::size_t i = 0; i < kFactorialPlotMaxResponses; ++i)
            putI4(b, RESPONSES + 4 * i, i < n ? s.responseColumns[i] : 0);
        putI4(b, RESPONSE_COUNT, static_cast<INT4>(n));
    }
    i4(FACTOR_COUNT, s.selectedCount, o.selectedCount);
    flag(FACTORIAL_PLOT_REQUESTED, s.chosen, o.chosen);
    for (std::size_t i = 0; i < FACTORIAL_PLOT_MAX_FACTORS; ++i)
        i4(FACTOR_FLAGS + 4 * i, i < s.factorFlags.size() ? s.factorFlags[i] : 0, o.factorFlags[i]);
    flag(FULL_MATRIX, s.fullRange, o.fullRange);
    flag(Y_MIN_GIVEN, s.hasYMin, o.hasYMin);
    flag(Y_MAX_GIVEN, s.hasYMax, o.hasYMax);
    flag(FITTED, s.fittedMeans, o.fittedMeans);
    f8(Y_MIN, s.yMin, o.yMin);
    f8(Y_MAX, s.yMax, o.yMax);
    return b;
}

bool mFactorialPlotFitsModels(const CmDesignBlock& d, const CmDOEFittedModels& models,
                              const FactorialPlotSettings& plot) {
    if (plot.responseColumns.empty())
        return false;
    const INT4 first = plot.responseColumns.front();
    const INT4 n = static_cast<INT4>(d.factors.size());
    for (INT4 r : plot.responseColumns) {
        const CmDOEFittedModel* m = mFindFittedModel(models, r);
        if (m == nullptr || m->key != r)
            return false;
        for (INT4 f = 1; f <= n; ++f)
            if (mIsTermIncluded(models, r, f) != mIsTermIncluded(models, first, f))
                return false;
    }
    for (INT4 f = 1; f <= n; ++f)
        if (static_cast<std::size_t>(f - 1) < plot.factorFlags.size() &&
            plot.factorFlags[static_cast<std::size_t>(f - 1)] == 1 && !mIsTermIncluded(models, first, f))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The dialog

CmFactPlotDlg::CmFactPlotDlg(const CmDesignBlock& design, const CmDOEFittedModels& models,
                             FactorialPlotSettings* plots, ResponseColumnFacts facts)
    : m_design(design), m_models(models), m_plots(plots), m_facts(std::move(facts)) {
    templateName = mGeneral() ? "FactPlotGen" : mMixture() ? "FactPlotMix" : "FactPlot";
    caption = "Factorial Plots";
    helpContext = 1680;
}

bool CmFactPlotDlg::mMixture() const {
    return mDesignFamily(m_design.type) == DESIGN_FAMILY_MIXTURE;
}

bool CmFactPlotDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::CheckBox, kFPMain,
                     mGeneral() ? "&Main effects (response versus levels of 1 factor)"
                                : "&Main Effects Plot");
    host::addControl(d, host::ControlKind::Button, kFPMainSetup, "&Setup...");
    host::addControl(d, host::ControlKind::CheckBox, kFPInteraction,
                     mGeneral() ? "&Interaction (response versus levels of 2 factors)" : "&Interaction Plot");
    host::addControl(d, host::ControlKind::Button, kFPInteractionSetup, "Se&tup...");
    if (!mGeneral()) {
        host::addControl(d, host::ControlKind::CheckBox, kFPCube, "&Cube Plot");
        host::addControl(d, host::ControlKind::Button, kFPCubeSetup, "Setu&p...");
    }
    if (!mMixture()) {
        label(d, "Type of Means to Use in Plots");
        host::addControl(d, host::ControlKind::RadioButton, kFPDataMeans, "&Data Means");
        host::addControl(d, host::ControlKind::RadioButton, kFPFittedMeans, "&Fitted Means");
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    const uint32_t boxes[3] = {kFPMain, kFPInteraction, kFPCube};
    const uint32_t setups[3] = {kFPMainSetup, kFPInteractionSetup, kFPCubeSetup};
    bool fitted = false;
    for (int k = 0; k < (mGeneral() ? 2 : 3); ++k) {
        host::setCheck(d, boxes[k], m_plots[k].chosen);
        enable(d, setups[k], m_plots[k].chosen);
        fitted = fitted || (m_plots[k].chosen && m_plots[k].fittedMeans);
    }
    if (mMixture()) {
        // One process variable has no interaction and no cube.
        if (m_design.processVariables.size() == 1)
            for (int k = 1; k < 3; ++k) {
                enable(d, boxes[k], false);
                enable(d, setups[k], false);
            }
        return true;
    }
    const bool anyModel = !m_models.entries.empty();
    enable(d, kFPFittedMeans, anyModel);
    host::setCheck(d, kFPFittedMeans, anyModel && fitted);
    host::setCheck(d, kFPDataMeans, !(anyModel && fitted));
    return true;
}

void CmFactPlotDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const host::WindowId d = hwnd;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const uint32_t boxes[3] = {kFPMain, kFPInteraction, kFPCube};
    const uint32_t setups[3] = {kFPMainSetup, kFPInteractionSetup, kFPCubeSetup};
    for (int k = 0; k < 3; ++k) {
        if (id == boxes[k]) {
            enable(d, setups[k], host::isChecked(d, id));
            return;
        }
        if (id == setups[k]) {
            m_plots[k].kind = k;
            CmFactPlotSetupDlg page(m_design, m_models, m_plots[k],
                                    !mMixture() && host::isChecked(d, kFPFittedMeans), m_facts);
            page.mDoModal(d);
            return;
        }
    }
}

bool CmFactPlotDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const uint32_t boxes[3] = {kFPMain, kFPInteraction, kFPCube};
    const uint32_t setups[3] = {kFPMainSetup, kFPInteractionSetup, kFPCubeSetup};
    const UINT4 notSetUp[3] = {MSG_DOE_MAIN_NOT_SET_UP, MSG_DOE_INTERACTION_NOT_SET_UP,
                               MSG_DOE_CUBE_NOT_SET_UP};
    const UINT4 invalid[3] = {MSG_DOE_MAIN_INVALID, MSG_DOE_INTERACTION_INVALID, MSG_DOE_CUBE_INVALID};
    const int plots = mGeneral() ? 2 : 3;
    for (int k = 0; k < plots; ++k)
        m_plots[k].chosen = host::isChecked(d, boxes[k]);
    for (int k = 0; k < plots; ++k)
        if (m_plots[k].chosen && m_plots[k].selectedCount == 0)
            return mDialogFieldFail(d, setups[k], notSetUp[k]);
    const bool fitted = !mMixture() && host::isChecked(d, kFPFittedMeans);
    if (fitted)
        for (int k = 0; k < plots; ++k)
            if (m_plots[k].chosen && !mFactorialPlotFitsModels(m_design, m_models, m_plots[k]))
                return mDialogFieldFail(d, setups[k], invalid[k]);
    for (int k = 0; k < 3; ++k)
        m_plots[k].fittedMeans = fitted;
    return true;
}

void CmFactPlotDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::setCheck(d, kFPMain, false);
    enable(d, kFPMainSetup, false);
    // A mixture design with one process variable keeps its interaction and cube boxes as they are
    // (disabled).
    if (!mMixture() || m_design.processVariables.size() > 1) {
        for (uint32_t id : {kFPInteraction, kFPCube})
            host::setCheck(d, id, false);
        for (uint32_t id : {kFPInteractionSetup, kFPCubeSetup})
            enable(d, id, false);
    }
    if (!mMixture()) {
        host::setCheck(d, kFPDataMeans, true);
        host::setCheck(d, kFPFittedMeans, false);
    }
    for (int k = 0; k < 3; ++k) {
        m_plots[k] = FactorialPlotSettings{};
        m_plots[k].kind = k;
    }
}

// ---------------------------------------------------------------------------------------------
// The setup pages

CmFactPlotSetupDlg::CmFactPlotSetupDlg(const CmDesignBlock& design, const CmDOEFittedModels& models,
                                       FactorialPlotSettings& plot, bool fittedMeans,
                                       const ResponseColumnFacts& facts)
    : m_design(design), m_models(models), m_plot(plot), m_fitted(fittedMeans), m_facts(facts), m_work(plot) {
    static const char* const templates[3] = {"FactPlotMain", "FactPlotInteract", "FactPlotCube"};
    static const char* const captions[3] = {"Factorial Plots - Main Effects", "Factorial Plots - Interaction",
                                            "Factorial Plots - Cube"};
    static const UINT4 helps[3] = {1681, 1683, 1685};
    const int k = std::clamp<INT4>(plot.kind, 0, 2);
    templateName = templates[k];
    caption = captions[k];
    helpContext = helps[k];
    m_fewestFactors = k == 0 ? 1 : 2;
    m_mostFactors = k == 0 ? 50 : k == 1 ? 15 : fittedMeans ? 3 : 8;
    if (mMixture())
        m_mostFactors = 7;
    m_fewestResponses = k == 2 && !fittedMeans ? 0 : 1;
}

bool CmFactPlotSetupDlg::mMixture() const {
    return mDesignFamily(m_design.type) == DESIGN_FAMILY_MIXTURE;
}

std::vector<std::string> CmFactPlotSetupDlg::mItemLetters() const {
    std::vector<std::string> out;
    const std::size_t n = mMixture() ? m_design.processVariables.size() : m_design.factors.size();
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(mMixture() ? mFormatXName(static_cast<INT4>(i) + 1)
                                 : mGetFactorLetter(static_cast<INT4>(i)));
    return out;
}

std::vector<std::string> CmFactPlotSetupDlg::mItemNames() const {
    std::vector<std::string> out;
    for (const CmDesignFactor& f : mMixture() ? m_design.processVariables : m_design.factors)
        out.push_back(f.name);
    return out;
}

bool CmFactPlotSetupDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    mAttachVarList(true);
    label(d, m_work.kind == 2 && !m_fitted ? "&Responses (optional):" : "&Responses:");
    host::addControl(d, host::ControlKind::Edit, kFPResponses, "");
    const std::string over = mMixture() ? mDialogMessageText(MSG_DOE_PROCESS_VARS_TO_INCLUDE)
                                        : std::string("Factors to Include in Plots");
    host::addControl(d, host::ControlKind::Static,
                     kFPPairLabel + static_cast<uint32_t>(std::clamp<INT4>(m_work.kind, 0, 2)), over);
    label(d, "&Available:");
    host::WindowId list = host::addControl(d, host::ControlKind::ListBox, kFPAvailable, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    host::addControl(d, host::ControlKind::Button, kFPAdd, ">");
    host::addControl(d, host::ControlKind::Button, kFPAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kFPRemove, "<");
    host::addControl(d, host::ControlKind::Button, kFPRemoveAll, "<<");
    label(d, "S&elected:");
    list = host::addControl(d, host::ControlKind::ListBox, kFPFactors, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    if (m_work.kind != 2)
        host::addControl(d, host::ControlKind::Button, kFPOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    const std::vector<std::string> letters = mItemLetters(), names = mItemNames();
    m_items.clear();
    for (std::size_t i = 0; i < letters.size(); ++i)
        m_items.push_back(
            {letters[i] + ":" + names[i], i < m_work.factorFlags.size() && m_work.factorFlags[i] == 1});
    mShowItems();
    CmDlgEdit(d, kFPResponses).mSetText(m_work.responseColumns.empty() ? "" : m_work.responses);
    mFillVarList(kFPResponses);
    mCheckOnFocusLoss(kFPResponses, [this] {
        std::vector<INT4> columns;
        mReadResponses(columns, true);
    });
    return true;
}

void CmFactPlotSetupDlg::mFillVarList(uint32_t) {
    std::vector<CmVarListItem> items;
    for (INT4 c = 1; c <= m_facts.lastColumn; ++c) {
        if (mRefusal(c) != 0)
            continue;
        if (m_fitted) {
            const CmDOEFittedModel* m = mFindFittedModel(m_models, c);
            if (m == nullptr || m->key != c)
                continue;
        }
        const std::string name = m_facts.displayName ? m_facts.displayName(c) : std::string();
        items.push_back({c, false, name == "C" + std::to_string(c) ? std::string() : name});
    }
    varList()->mFill(items);
}

INT4 CmFactPlotSetupDlg::mRefusal(INT4 c) const {
    if (c < 1 || c > m_facts.lastColumn || !m_facts.refusal)
        return REFUSE_NOT_IN_USE;
    if (const INT4 reason = m_facts.refusal(c); reason != 0)
        return reason;
    // A mixture design's process variables (and its amount column, with several totals) follow
    // its components: they are no responses either.
    if (mMixture() && m_design.customFactorColumns.empty()) {
        const INT4 first = mDesignFirstFactorColumn(m_design) + m_design.mFactorTotal();
        const INT4 last = first + static_cast<INT4>(m_design.processVariables.size()) +
                          (m_design.mixtureTotals.size() > 1 ? 1 : 0);
        if (c >= first && c < last)
            return REFUSE_PROCESS_VARIABLE;
    }
    if (mMixture() && !m_design.customFactorColumns.empty()) {
        const std::vector<INT4>& p = m_design.customProcessVarColumns;
        if (std::find(p.begin(), p.end(), c) != p.end())
            return REFUSE_PROCESS_VARIABLE;
    }
    return 0;
}

void CmFactPlotSetupDlg::mShowItems() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kFPAvailable, kFPFactors})
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    for (const Item& item : m_items)
        host::listAddString(d, item.chosen ? kFPFactors : kFPAvailable, item.text);
}

void CmFactPlotSetupDlg::mMove(bool toChosen, bool all, bool current) {
    // The items the list shows, in its order: those on its side of the pair.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].chosen != toChosen)
            shown.push_back(i);
    for (int at : mListItemsToMove(hwnd, toChosen ? kFPAvailable : kFPFactors, all, current))
        if (at >= 0 && static_cast<std::size_t>(at) < shown.size())
            m_items[shown[static_cast<std::size_t>(at)]].chosen = toChosen;
    mShowItems();
}

void CmFactPlotSetupDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
    if (code == host::BN_CLICKED &&
        (id == kFPAdd || id == kFPAddAll || id == kFPRemove || id == kFPRemoveAll))
        mMove(id == kFPAdd || id == kFPAddAll, id == kFPAddAll || id == kFPRemoveAll, false);
    else if (code == host::LBN_DBLCLK && (id == kFPAvailable || id == kFPFactors))
        mMove(id == kFPAvailable, false, true);
    else if (id == kFPOptions && m_work.kind != 2 && code == host::BN_CLICKED) {
        CmFactPlotOptionsDlg page(m_work);
        page.mDoModal(hwnd);
    }
}

bool CmFactPlotSetupDlg::mReadResponses(std::vector<INT4>& columns, bool deferred) {
    const host::WindowId d = hwnd;
    const auto refuse = [d, deferred](UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
        if (!deferred)
            return mDialogFieldFail(d, kFPResponses, id, args);
        mPostPendingMessage(d, mDialogMessageText(id, args));
        CmDlgEdit(d, kFPResponses).mSelectAllText();
        return false;
    };
    const std::string typed = CmDlgEdit(d, kFPResponses).mText();
    std::string unknown;
    if (const INT4 dash = mVarListDashFault(typed, unknown))
        return refuse(mVarListDashMessage(dash), {unknown});
    std::vector<std::string> shownAs; // each column as the message names it (as typed)
    columns = mParseResponseList(m_facts, typed, shownAs, unknown);
    if (!unknown.empty())
        return refuse(MSG_DOE_RESPONSE_NOT_COLUMN, {unknown});
    if (static_cast<INT4>(columns.size()) > kFactorialPlotMaxResponses)
        return refuse(MSG_DOE_TOO_MANY_RESPONSES, {kFactorialPlotMaxResponses});
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const INT4 c = columns[k];
        const std::string shown = k < shownAs.size() ? shownAs[k] : "C" + std::to_string(c);
        if (const INT4 reason = mRefusal(c); reason != 0)
            return refuse(mResponseRefusalMessage(reason), {shown, m_facts.runs});
    }
    return true;
}

bool CmFactPlotSetupDlg::mOnOK() {
    const host::WindowId d = hwnd;
    std::vector<INT4> columns;
    if (!mReadResponses(columns, false))
        return false;
    if (static_cast<INT4>(columns.size()) < m_fewestResponses)
        return mDialogFieldFail(d, kFPResponses, MSG_DOE_SELECT_RESPONSE);
    // The factors (or process variables) in the Selected list.
    std::vector<INT4> flags(m_items.size(), 0);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        flags[i] = m_items[i].chosen ? 1 : 0;
    const INT4 chosen = static_cast<INT4>(std::count(flags.begin(), flags.end(), 1));
    const INT4 most = std::min<INT4>(m_mostFactors, static_cast<INT4>(m_items.size()));
    if (chosen < m_fewestFactors || chosen > m_mostFactors)
        return mDialogFieldFail(d, kFPAvailable,
                                mMixture() ? MSG_DOE_PROCESS_VAR_RANGE : MSG_DOE_FACTOR_RANGE,
                                {m_fewestFactors, std::max(most, m_fewestFactors)});
    if (m_fitted && !columns.empty()) {
        FactorialPlotSettings probe = m_work;
        probe.responseColumns = columns;
        probe.factorFlags.assign(flags.size(), 0);
        if (!mFactorialPlotFitsModels(m_design, m_models, probe))
            return mDialogFieldFail(d, kFPResponses, MSG_DOE_MODELS_NOT_SAME);
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i] == 1 && !mIsTermIncluded(m_models, columns.front(), static_cast<INT4>(i + 1)))
                return mDialogFieldFail(d, kFPFactors, MSG_DOE_FACTOR_NOT_IN_MODEL, {m_items[i].text});
    }
    m_work.responses = CmDlgEdit(d, kFPResponses).mText().substr(0, 511);
    m_work.responseColumns = columns;
    m_work.factorFlags = flags;
    m_work.selectedCount = chosen;
    m_plot = m_work;
    return true;
}

void CmFactPlotSetupDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    CmDlgEdit(d, kFPResponses).mSetText("");
    for (Item& item : m_items)
        item.chosen = false;
    mShowItems();
    m_work.title.clear();
    m_work.fullRange = m_work.hasYMin = m_work.hasYMax = false;
    m_work.yMin = m_work.yMax = 0;
}

// ---------------------------------------------------------------------------------------------
// The options page

CmFactPlotOptionsDlg::CmFactPlotOptionsDlg(FactorialPlotSettings& plot) : m_plot(plot) {
    const bool main = plot.kind == 0;
    templateName = main ? "FactPlotMainOpt" : "FactPlotIntOpt";
    caption = main ? "Factorial Plots - Main Effects - Options" : "Factorial Plots - Interaction - Options";
    helpContext = main ? 1682 : 1684;
}

bool CmFactPlotOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    // The full matrix is a choice of the interaction plot only.
    if (m_plot.kind == 1)
        host::addControl(d, host::ControlKind::CheckBox, kFPFullMatrix, "Draw &full interaction plot matrix");
    label(d, "Mi&nimum for Y (response) scale:");
    host::addControl(d, host::ControlKind::Edit, kFPYMin, "");
    label(d, "Ma&ximum for Y (response) scale:");
    host::addControl(d, host::ControlKind::Edit, kFPYMax, "");
    label(d, "&Title:");
    host::addControl(d, host::ControlKind::Edit, kFPTitle, "");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    if (m_plot.kind == 1)
        host::setCheck(d, kFPFullMatrix, m_plot.fullRange);
    if (m_plot.hasYMin)
        CmDlgEdit(d, kFPYMin).mSetText(factorialPlotNumberText(m_plot.yMin));
    if (m_plot.hasYMax)
        CmDlgEdit(d, kFPYMax).mSetText(factorialPlotNumberText(m_plot.yMax));
    CmDlgEdit(d, kFPTitle).mSetText(m_plot.title);
    for (uint32_t id : {kFPYMin, kFPYMax})
        mCheckOnFocusLoss(id, [d, id] {
            CmDlgEdit e(d, id);
            e.emptyAllowed = true;
            e.mValidateNumberOnExit();
        });
    return true;
}

bool CmFactPlotOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    CmDlgEdit low(d, kFPYMin), high(d, kFPYMax);
    low.emptyAllowed = high.emptyAllowed = true;
    double yMin = m_plot.yMin, yMax = m_plot.yMax;
    if (!low.mGetNumber(yMin) || !high.mGetNumber(yMax))
        return false;
    const bool hasMin = !low.mText().empty(), hasMax = !high.mText().empty();
    if (hasMin && hasMax && yMin >= yMax)
        return mDialogFieldFail(d, kFPYMax, MSG_PP_Y_SCALE);
    m_plot.hasYMin = hasMin;
    m_plot.hasYMax = hasMax;
    m_plot.yMin = hasMin ? yMin : 0;
    m_plot.yMax = hasMax ? yMax : 0;
    m_plot.fullRange = m_plot.kind == 1 && host::isChecked(d, kFPFullMatrix);
    m_plot.title = CmDlgEdit(d, kFPTitle).mText().substr(0, 511);
    return true;
}

void CmFactPlotOptionsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kFPYMin, kFPYMax, kFPTitle})
        CmDlgEdit(d, id).mSetText("");
    if (m_plot.kind == 1)
        host::setCheck(d, kFPFullMatrix, false);
}

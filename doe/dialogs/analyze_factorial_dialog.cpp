#include "doe/dialogs/analyze_factorial_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/design_command_text.h"
#include "doe/design_terms.h"
#include "doe/design_utilities.h"
#include "doe/dialog_filters.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cstdio>

namespace {

constexpr INT4 kMaxResponses = 25;

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    char buffer[512] = {};
    const std::string raw = mGetString(static_cast<int>(id), buffer, sizeof buffer) ? buffer : "";
    const std::string text = mFormatMessagePlaceholders(raw, std::vector<zul::FormatArg>(args));
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

void label(host::WindowId d, const std::string& t) {
    host::addControl(d, host::ControlKind::Static, 0xFFFF, t);
}

void check(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::CheckBox, id, t);
}

} // namespace

CmAnalyzeDesignDlg::CmAnalyzeDesignDlg(const CmDesignBlock& design, CmDesignAnalysis& analysis,
                                       ResponseColumnFacts facts)
    : m_design(design), m_surface(mDesignFamily(design.type) == DESIGN_FAMILY_SURFACE), m_analysis(analysis),
      m_facts(std::move(facts)) {
    templateName = m_surface ? "AnalyzeRSDsgn" : "AnalyzeFactDsgn";
    caption = m_surface ? "Analyze Response Surface Design" : "Analyze Factorial Design";
    helpContext = m_surface ? 1750 : 1660;
}

namespace {

// The code of a term of factors (from 1), or 0 when no code writes them.
INT4 codeOfFactors(const std::vector<INT4>& factors) {
    std::string digits;
    for (INT4 f : factors)
        digits += f <= 9 ? std::to_string(f) : "1" + std::to_string(f - 10);
    if (digits.empty() || digits.size() > 9)
        return 0;
    const INT4 value = std::stoi(digits);
    for (INT4 code : {value, -value})
        if (mTermCodeFactors(code) == factors)
            return code;
    return 0;
}

} // namespace

std::vector<INT4> CmAnalyzeDesignDlg::mDefaultTermCodes(const CmDesignBlock& design) {
    const DesignTerms terms = mBuildDefaultTerms(design);
    if (!terms.codes.empty())
        return terms.codes;
    const bool separated = design.mFactorTotal() >= 26;
    std::vector<INT4> codes;
    for (const std::string& name : terms.names) {
        std::vector<INT4> factors;
        std::size_t at = 0;
        while (at < name.size()) {
            std::size_t end = separated ? name.find('*', at) : at + 1;
            if (end == std::string::npos)
                end = name.size();
            const INT4 index = mLetterToFactorIndex(name.substr(at, end - at));
            if (index <= 0)
                break;
            factors.push_back(index);
            at = separated ? end + 1 : end;
        }
        if (const INT4 code = codeOfFactors(factors); code != 0)
            codes.push_back(code);
    }
    return codes;
}

CmDesignAnalysis CmAnalyzeDesignDlg::mDefaultAnalysis(const CmDesignBlock& design) {
    CmDesignAnalysis a;
    a.effectsAlpha = 0.10;
    const std::size_t count =
        design.termCodes.empty() ? mDefaultTermCodes(design).size() : design.termCodes.size();
    a.terms.assign(count, true);
    return a;
}

bool CmAnalyzeDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::ListBox, kAFVariables, "");
    for (INT4 c = 1; c <= m_facts.lastColumn; ++c)
        if (m_facts.refusal(c) == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "C%-6d", static_cast<int>(c));
            const std::string name = m_facts.displayName(c);
            host::listAddString(d, kAFVariables, number + (name[0] == 'C' && name.size() < 7 ? "" : name));
            m_listed.push_back(c);
        }
    host::addControl(d, host::ControlKind::Button, kAFSelect, "Select");
    label(d, "&Responses:");
    host::addControl(d, host::ControlKind::Edit, kAFResponses, "");
    if (m_surface) {
        label(d, "Analyze data using:");
        host::addControl(d, host::ControlKind::RadioButton, kAFCodedUnits, "&Coded units");
        host::addControl(d, host::ControlKind::RadioButton, kAFUncodedUnits, "&Uncoded units");
        // A blocked design's blocks enter the model until a response has been chosen.
        if ((m_design.blocks > 1 || !m_design.blockGenerators.empty()) && m_analysis.responseColumns.empty())
            m_analysis.blocksInModel = true;
    } else {
        label(d, "Effects Plots");
        check(d, kAFNormal, "&Normal");
        check(d, kAFPareto, "&Pareto");
        label(d, "&Alpha:");
        host::addControl(d, host::ControlKind::Edit, kAFAlpha, "");
    }
    label(d, "Residuals for Plots:");
    host::addControl(d, host::ControlKind::RadioButton, kAFRegular, "Re&gular");
    host::addControl(d, host::ControlKind::RadioButton, kAFStandardized, "&Standardized");
    host::addControl(d, host::ControlKind::RadioButton, kAFDeleted, "&Deleted");
    label(d, "Residual Plots");
    check(d, kAFHistogram, "&Histogram");
    check(d, kAFNormalPlot, "Nor&mal plot");
    check(d, kAFVersusFits, "Residuals versus fits");
    check(d, kAFVersusOrder, "Res&iduals versus order");
    label(d, "Storage");
    check(d, kAFStoreFits, "&Fits");
    check(d, kAFStoreResiduals, "Residuals");
    check(d, kAFStoreStandardized, "Standardized residuals");
    check(d, kAFStoreDeleted, "Deleted residuals");
    if (!m_surface)
        check(d, kAFStoreEffects, "&Effects");
    check(d, kAFStoreCoefficients, m_surface ? "C&oefficients" : "&Coefficients");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    mFill(m_analysis);
    return true;
}

void CmAnalyzeDesignDlg::mFill(const CmDesignAnalysis& a) {
    const host::WindowId d = hwnd;
    CmDlgEdit(d, kAFResponses).mSetText(a.responses);
    host::setCheck(d, kAFCodedUnits, a.secondUnits == 1);
    host::setCheck(d, kAFUncodedUnits, a.secondUnits != 1);
    host::setCheck(d, kAFNormal, a.graphs[0]);
    host::setCheck(d, kAFPareto, a.graphs[1]);
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%g", a.effectsAlpha);
    CmDlgEdit(d, kAFAlpha).mSetText(alpha);
    const uint32_t kind = a.residualType == 1   ? kAFStandardized
                          : a.residualType == 2 ? kAFDeleted
                                                : kAFRegular;
    for (uint32_t id : {kAFRegular, kAFStandardized, kAFDeleted})
        host::setCheck(d, id, id == kind);
    const uint32_t plots[4] = {kAFHistogram, kAFNormalPlot, kAFVersusFits, kAFVersusOrder};
    for (int i = 0; i < 4; ++i)
        host::setCheck(d, plots[i], a.graphs[2 + i]);
    const uint32_t stores[6] = {kAFStoreFits,    kAFStoreResiduals, kAFStoreStandardized,
                                kAFStoreDeleted, kAFStoreEffects,   kAFStoreCoefficients};
    for (int i = 0; i < 6; ++i)
        host::setCheck(d, stores[i], a.storage[i]);
}

void CmAnalyzeDesignDlg::mResetDefaults() {
    mFill(mDefaultAnalysis(m_design));
}

void CmAnalyzeDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing || !(id == kAFSelect || (id == kAFVariables && code == host::LBN_DBLCLK)))
        return;
    // The selected column joins the responses.
    const int at = host::listSelection(hwnd, kAFVariables);
    if (at < 0 || static_cast<std::size_t>(at) >= m_listed.size())
        return;
    const CmDlgEdit field(hwnd, kAFResponses);
    std::string name = m_facts.displayName(m_listed[static_cast<std::size_t>(at)]);
    if (name.find_first_of(" -") != std::string::npos)
        name = "'" + name + "'";
    const std::string text = field.mText();
    field.mSetText(text.empty() ? name : text + " " + name);
    host::listSetSelection(hwnd, kAFVariables, -1);
}

bool CmAnalyzeDesignDlg::mOnOK() {
    const host::WindowId d = hwnd;
    CmDesignAnalysis a = m_analysis;
    a.responses = CmDlgEdit(d, kAFResponses).mText();
    // Every typed name must be a column that may serve as a response.
    std::string unknown;
    const std::vector<INT4> columns = mParseVarList(a.responses, [this, &unknown](const std::string& name) {
        const INT4 n = m_facts.numberOfName(name);
        if (n == 0 && unknown.empty() && !(name.size() > 1 && (name[0] == 'C' || name[0] == 'c')))
            unknown = name;
        return n;
    });
    if (!unknown.empty())
        return fail(MSG_DOE_RESPONSE_NOT_COLUMN, {unknown});
    if (columns.empty())
        return fail(MSG_DOE_SELECT_RESPONSE);
    if (static_cast<INT4>(columns.size()) > kMaxResponses)
        return fail(MSG_DOE_TOO_MANY_RESPONSES, {kMaxResponses});
    for (INT4 c : columns) {
        const std::string shown = "C" + std::to_string(c);
        switch (c < 1 || c > m_facts.lastColumn ? REFUSE_NOT_IN_USE : m_facts.refusal(c)) {
        case 0:
            break;
        case REFUSE_DESIGN_COLUMN:
            return fail(MSG_DOE_RESPONSE_DESIGN_COLUMN, {shown});
        case REFUSE_ROWS:
            return fail(MSG_DOE_RESPONSE_ROWS, {shown, m_facts.runs});
        case REFUSE_COLUMN_KIND:
        case REFUSE_ALL_MISSING:
            return fail(MSG_DOE_RESPONSE_NOT_NUMERIC, {shown});
        default:
            return fail(MSG_DOE_RESPONSE_NOT_COLUMN, {shown});
        }
    }
    if (m_surface) {
        a.secondUnits = host::isChecked(d, kAFCodedUnits) ? 1 : 0;
    } else {
        CmDlgEdit alpha(d, kAFAlpha);
        alpha.rangeKind = 6;
        alpha.low = 0;
        alpha.high = 1;
        if (!alpha.mGetNumber(a.effectsAlpha))
            return false;
    }
    a.responseColumns = columns;
    a.graphs[0] = host::isChecked(d, kAFNormal);
    a.graphs[1] = host::isChecked(d, kAFPareto);
    a.residualType = host::isChecked(d, kAFStandardized) ? 1 : host::isChecked(d, kAFDeleted) ? 2 : 0;
    const uint32_t plots[4] = {kAFHistogram, kAFNormalPlot, kAFVersusFits, kAFVersusOrder};
    for (int i = 0; i < 4; ++i)
        a.graphs[2 + i] = host::isChecked(d, plots[i]);
    const uint32_t stores[6] = {kAFStoreFits,    kAFStoreResiduals, kAFStoreStandardized,
                                kAFStoreDeleted, kAFStoreEffects,   kAFStoreCoefficients};
    for (int i = 0; i < 6; ++i)
        a.storage[i] = host::isChecked(d, stores[i]);
    if (a.terms.empty())
        a.terms = mDefaultAnalysis(m_design).terms;
    m_analysis = a;
    return true;
}

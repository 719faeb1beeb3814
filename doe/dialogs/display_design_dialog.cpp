#include "doe/dialogs/display_design_dialog.h"

#include "base/assert.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"

CmDisplayDesignDlg::CmDisplayDesignDlg(DisplayDesignChoice& choice, ExcludedColumnsCheck checkExcluded)
    : m_choice(choice), m_checkExcluded(std::move(checkExcluded)) {
    templateName = choice.mixture ? "DisplayMixDesign" : "DisplayFactDesign";
    caption = "Display Design";
    helpContext = choice.mixture ? 1540 : 1650;
}

bool CmDisplayDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::Static, 0xFFFF, "Order");
    host::addControl(d, host::ControlKind::RadioButton, kDDRunOrder, "&Run order for design");
    host::addControl(d, host::ControlKind::RadioButton, kDDStandardOrder, "&Standard order for design");
    host::addControl(d, host::ControlKind::Static, 0xFFFF, "Units");
    if (m_choice.mixture) {
        host::addControl(d, host::ControlKind::RadioButton, kDDCoded, "&Amount");
        host::addControl(d, host::ControlKind::RadioButton, kDDUncoded, "Propor&tions");
        host::addControl(d, host::ControlKind::RadioButton, kDDPseudo, "Pseu&docomponents");
        host::addControl(d, host::ControlKind::Static, kDDProcessLabel, "Units for process variables:");
        host::addControl(d, host::ControlKind::RadioButton, kDDProcessCoded, "&Coded");
        host::addControl(d, host::ControlKind::RadioButton, kDDProcessUncoded, "&Uncoded");
    } else {
        host::addControl(d, host::ControlKind::RadioButton, kDDCoded, "&Coded units");
        host::addControl(d, host::ControlKind::RadioButton, kDDUncoded, "&Uncoded units");
    }
    host::addControl(d, host::ControlKind::Button, kDDOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, m_choice.runOrder ? kDDRunOrder : kDDStandardOrder, true);
    if (!m_choice.mixture) {
        host::setCheck(d, m_choice.units == 1 ? kDDCoded : kDDUncoded, true);
        return true;
    }
    // Units 1 and 2 are shown as amounts, 0 and 3 as proportions, the others as pseudocomponents.
    const INT4 u = m_choice.units;
    host::setCheck(d, u == 1 || u == 2 ? kDDCoded : u == 0 || u == 3 ? kDDUncoded : kDDPseudo, true);
    host::setCheck(d, m_choice.processCoded ? kDDProcessCoded : kDDProcessUncoded, true);
    for (uint32_t id : {kDDProcessLabel, kDDProcessCoded, kDDProcessUncoded})
        host::enableWindow(host::childById(d, id), m_choice.processVariables);
    return true;
}

void CmDisplayDesignDlg::mResetDefaults() {
    host::setCheck(hwnd, kDDRunOrder, true);
    host::setCheck(hwnd, kDDCoded, true);
    if (m_choice.mixture)
        host::setCheck(hwnd, kDDProcessCoded, true);
}

void CmDisplayDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if ((wParam & 0xFFFF) != kDDOptions || closing)
        return;
    CmDisplayDesignOptionsDlg options(m_choice.excluded, m_choice.listed, m_checkExcluded);
    options.mDoModal(hwnd);
}

bool CmDisplayDesignDlg::mOnOK() {
    m_choice.runOrder = host::isChecked(hwnd, kDDRunOrder);
    if (!m_choice.mixture) {
        m_choice.units = host::isChecked(hwnd, kDDCoded) ? 1 : 0;
        return true;
    }
    m_choice.units = host::isChecked(hwnd, kDDCoded) ? 2 : host::isChecked(hwnd, kDDUncoded) ? 3 : 4;
    m_choice.processCoded = host::isChecked(hwnd, kDDProcessCoded);
    return true;
}

CmDisplayDesignOptionsDlg::CmDisplayDesignOptionsDlg(std::string& excluded, std::vector<CmVarListItem> listed,
                                                     ExcludedColumnsCheck checkExcluded)
    : m_excluded(excluded), m_listed(std::move(listed)), m_checkExcluded(std::move(checkExcluded)) {
    templateName = "DisplayOptDesign";
    caption = "Display Design - Options";
    helpContext = 1651;
}

bool CmDisplayDesignOptionsDlg::mOnInitDialog() {
    mAttachVarList(true);
    host::addControl(hwnd, host::ControlKind::Static, 0xFFFF, "&Exclude the following columns when sorting:");
    host::addControl(hwnd, host::ControlKind::Edit, kDDExclude, m_excluded);
    host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(hwnd, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(hwnd, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    mFillVarList(kDDExclude);
    // The field is checked as it loses the focus too (its message shown after the focus change).
    mCheckOnFocusLoss(kDDExclude, [this] {
        const std::string message = m_checkExcluded(CmDlgEdit(hwnd, kDDExclude).mText());
        if (message.empty())
            return;
        mPostPendingMessage(hwnd, message);
        CmDlgEdit(hwnd, kDDExclude).mSelectAllText();
    });
    return true;
}

void CmDisplayDesignOptionsDlg::mFillVarList(uint32_t) {
    varList()->mFill(m_listed);
}

void CmDisplayDesignOptionsDlg::mResetDefaults() {
    CmDlgEdit(hwnd, kDDExclude).mSetText("");
}

bool CmDisplayDesignOptionsDlg::mOnOK() {
    const std::string text = CmDlgEdit(hwnd, kDDExclude).mText();
    const std::string message = m_checkExcluded(text);
    if (!message.empty()) {
        mMessageBox(message.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        CmDlgEdit(hwnd, kDDExclude).mSelectAllText();
        return false;
    }
    m_excluded = text.substr(0, 510);
    return true;
}

// The Display Design dialog of factorial and response-surface designs: the design's rows shown in
// run order or standard order, its factors in coded or uncoded units; its Options page names the
// columns that keep their row order when the rows are sorted. The menu entry rearranges the
// worksheet as chosen and records the choice in the design.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kDDRunOrder = 7133,
    kDDStandardOrder = 7134,
    kDDCoded = 7135,
    kDDUncoded = 7136,
    kDDOptions = 7002,
    kDDExclude = 7190,
    // Mixture designs: the third units choice and the process variables' units.
    kDDPseudo = 7137,
    kDDProcessLabel = 7780,
    kDDProcessCoded = 7513,
    kDDProcessUncoded = 7514,
};

struct DisplayDesignChoice {
    bool runOrder = true;
    INT4 units = 0; // 0 uncoded, 1 coded; mixtures 2 amounts, 3 proportions, 4 pseudocomponents
    std::string excluded;
    // Mixture designs ("DisplayMixDesign"): whether the design has process variables, and whether
    // they are shown coded.
    bool mixture = false;
    bool processVariables = false;
    bool processCoded = false;
    // The columns the Options page's variable list offers (of the design's length, not the
    // design's own).
    std::vector<CmVarListItem> listed;
};

// The check of an excluded-columns text: the message of a refused list, empty when accepted.
using ExcludedColumnsCheck = std::function<std::string(const std::string&)>;

class CmDisplayDesignDlg : public CmModalDialog {
public:
    // `checkExcluded` parses the excluded-columns text.
    CmDisplayDesignDlg(DisplayDesignChoice& choice, ExcludedColumnsCheck checkExcluded);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    DisplayDesignChoice& m_choice;
    ExcludedColumnsCheck m_checkExcluded;
};

class CmDisplayDesignOptionsDlg : public CmModalDialog {
public:
    CmDisplayDesignOptionsDlg(std::string& excluded, std::vector<CmVarListItem> listed,
                              ExcludedColumnsCheck checkExcluded);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;
    void mFillVarList(uint32_t) override;

private:
    std::string& m_excluded;
    std::vector<CmVarListItem> m_listed;
    ExcludedColumnsCheck m_checkExcluded;
};

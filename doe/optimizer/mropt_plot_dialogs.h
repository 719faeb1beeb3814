// The optimization plot's two small dialogs: the read-only list of its saved settings, and the
// prompt shown when the plot finds a new optimum (and by the plot's Options command), which asks
// whether to keep prompting and whether the previous optimum is kept in the list.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>

// The list's control and the prompt's controls.
enum : uint32_t {
    kSavedListText = 5204,
    kNewOptimumSavePrevious = 5213,
    kNewOptimumPrompt = 5214,
    kNewOptimumLabel = 5215,
};

class CmMROptSavedListDlg {
public:
    explicit CmMROptSavedListDlg(host::WindowId parent = 0) : m_parent(parent) {}
    void mSetCounts(INT4 lines, INT4 columns) {
        m_lines = lines;
        m_columns = columns;
    }
    // Shows the body (lines separated by CR LF, cells by tabs) one line per row, cells lined up
    // in columns; closed with Done.
    int mDoModal();

    std::string title, body;

private:
    host::WindowId m_parent;
    INT4 m_lines = 0, m_columns = 0;
};

class CmMROptNewOptimumDlg {
public:
    explicit CmMROptNewOptimumDlg(host::WindowId parent = 0) : m_parent(parent) {}
    // OK keeps the boxes' states in the two flags; Esc leaves them as they were set.
    int mDoModal();

    std::string label; // at most 32 characters are shown
    bool promptAgain = false, savePrevious = false;

private:
    host::WindowId m_parent;
};

// The lines the list shows: tabs expanded so that every cell starts at the next multiple of
// `cellWidth` characters.
std::string mExpandListTabs(const std::string& line, std::size_t cellWidth);

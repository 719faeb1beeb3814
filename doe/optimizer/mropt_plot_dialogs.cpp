#include "doe/optimizer/mropt_plot_dialogs.h"

#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <vector>

std::string mExpandListTabs(const std::string& line, std::size_t cellWidth) {
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            do
                out += ' ';
            while (out.size() % cellWidth != 0);
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

int CmMROptSavedListDlg::mDoModal() {
    using namespace host;
    std::vector<std::string> lines;
    std::string line;
    for (char c : body) {
        if (c == '\n') {
            lines.push_back(mExpandListTabs(line, 11));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(mExpandListTabs(line, 11));
    const WindowId dialog = createDialog(m_parent, "5236", title, [](const Message& m) -> LRESULT {
        if (m.message == WM_COMMAND && ((m.wParam & 0xFFFF) == IDOK || (m.wParam & 0xFFFF) == IDCANCEL))
            endDialog(m.window, IDOK);
        return 0;
    });
    if (dialog == 0)
        return IDCANCEL;
    // The list shows the text (its cells lined up: one width for every character) and nothing
    // can be typed into it. It scrolls down from 18 settings
    // and across from 5 value columns; fewer are shown whole, with no scroll bar.
    const WindowId list = addControl(dialog, ControlKind::ListBox, kSavedListText, "");
    setControlFixedPitch(list, true);
    setListScrollBars(list, m_lines < 18 ? ScrollBars::Never : ScrollBars::Always,
                      m_columns < 5 ? ScrollBars::Never : ScrollBars::Always);
    for (const std::string& l : lines)
        listAddString(dialog, kSavedListText, l);
    addControl(dialog, ControlKind::Button, IDOK, "&Done");
    return runModalDialog(dialog);
}

int CmMROptNewOptimumDlg::mDoModal() {
    using namespace host;
    bool prompt = promptAgain, save = savePrevious;
    const WindowId dialog = createDialog(m_parent, "5243", "Response Optimization - New Optimum",
                                         [&](const Message& m) -> LRESULT {
                                             if (m.message != WM_COMMAND)
                                                 return 0;
                                             const uint32_t id = m.wParam & 0xFFFF;
                                             if (id == IDOK) {
                                                 prompt = isChecked(m.window, kNewOptimumPrompt);
                                                 save = isChecked(m.window, kNewOptimumSavePrevious);
                                                 endDialog(m.window, IDOK);
                                             } else if (id == IDCANCEL) {
                                                 endDialog(m.window, IDCANCEL);
                                             }
                                             return 0;
                                         });
    if (dialog == 0)
        return IDCANCEL;
    addControl(dialog, ControlKind::Static, kNewOptimumLabel, label.substr(0, 32));
    addControl(dialog, ControlKind::CheckBox, kNewOptimumPrompt, "Prompt For Future New Optima");
    addControl(dialog, ControlKind::CheckBox, kNewOptimumSavePrevious, "Save Previous Optimum in List");
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    setCheck(dialog, kNewOptimumPrompt, promptAgain);
    setCheck(dialog, kNewOptimumSavePrevious, savePrevious);
    const int result = runModalDialog(dialog);
    if (result == IDOK) {
        promptAgain = prompt;
        savePrevious = save;
    }
    return result;
}

// The keyword menu of the dialog table widget: the drop-down menu of the active column's keywords
// (greyed where the rows concerned do not allow them), and the choice from it, including the two
// special entries that open the chooser box and the column editor box.
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "command/dialog/table_widget.h"
#include "host/win/edit_control.h"
#include "host/win/popup_menu.h"
#include "worksheet/truetype_fonts.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kMoreEntry = "&More";
constexpr const char* kUseEntry = "&Use ";

TbwBoxRunner& boxRunner() {
    static TbwBoxRunner runner;
    return runner;
}

const CmDialogRecord& menuRecord() {
    return *mTableBookRecord();
}

int columnDef(const TbwState& st, int column) {
    const CmTable* t = mTableOf(st.table);
    if (t == nullptr || column < 0 || column >= static_cast<int>(t->columns.size()))
        return -1;
    return t->columns[static_cast<std::size_t>(column)].def;
}

// A list of texts at words `countAt` (count) and `listAt` (offset of the list from the definition).
std::vector<std::string> keywordList(int def, int countAt, int listAt) {
    std::vector<std::string> out;
    if (def < 0)
        return out;
    const int count = menuRecord().word(static_cast<std::size_t>(def + countAt));
    const int list = def + menuRecord().word(static_cast<std::size_t>(def + listAt));
    for (int i = 0; i < count && i < 1000; ++i)
        out.push_back(menuRecord().poolText(menuRecord().word(static_cast<std::size_t>(list + i))));
    return out;
}

// The menu's keywords: a keyword column's list (words 10, 11), a cycle or code column's menu
// list (words 40, 41).
std::vector<std::string> menuKeywords(const TbwState& st) {
    const int def = columnDef(st, st.activeCol);
    const int cls = mTbwColumnWord(st, st.activeCol, 0);
    if (cls == SSFC_CYCLE || cls == SSFC_CODE)
        return keywordList(def, 40, 41);
    return keywordList(def, 10, 11);
}

std::vector<uint8_t> allowedChoices(const TbwState& st) {
    uint32_t first = 0, last = 0;
    mTbwRowsConcerned(st, first, last);
    CmPushedTable pushed(st.table);
    return mGetAllowedChoices(st.activeCol, first, last);
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, 5, prefix) == 0 && text.size() >= 5;
}

// Every '&' removed; with a mnemonic prefix, of the characters before the first letter only
// those that are neither letters, digits nor blanks are kept.
std::string plainChoice(const std::string& text, bool mnemonic) {
    std::string out;
    bool letterSeen = !mnemonic;
    for (char c : text) {
        if (c == '&')
            continue;
        const unsigned char u = static_cast<unsigned char>(c);
        if (!letterSeen) {
            if (std::isalpha(u))
                letterSeen = true;
            else if (std::isdigit(u) || c == ' ')
                continue;
        }
        out += c;
    }
    return out;
}

std::vector<std::string> chooserEntries(const TbwState& st, const std::vector<std::string>& keywords) {
    std::vector<std::string> out;
    if ((mTbwColumnWord(st, st.activeCol, 1) & kColFonts) != 0) {
        for (INT4 i = 0; const char* face = mGetTrueTypeName(i); ++i)
            out.emplace_back(face);
        return out;
    }
    const int cls = mTbwColumnWord(st, st.activeCol, 0);
    if (cls == SSFC_CYCLE || cls == SSFC_CODE)
        return keywordList(columnDef(st, st.activeCol), 43, 44);
    return keywords;
}

} // namespace

void mSetTableBoxRunner(TbwBoxRunner runner) {
    boxRunner() = std::move(runner);
}

std::vector<std::string> mFillChooserList(const std::vector<std::string>& keywords, int count) {
    const std::vector<std::string> given(
        keywords.begin(), keywords.begin() + std::clamp<std::ptrdiff_t>(count, 0, std::ssize(keywords)));
    const TbwState* st = mLockTableWidget(mTbwWidgetOf(mGetFocusedTableId()));
    return st == nullptr ? given : chooserEntries(*st, given);
}

void mOpenKeywordMenu(host::WindowId widget) {
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return;
    const std::vector<std::string> keywords = menuKeywords(*st);
    const std::vector<uint8_t> allowed = allowedChoices(*st);
    const host::MenuHandle menu = host::createMenu();
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        host::MenuItem item;
        item.id = static_cast<uint32_t>(i + 1);
        item.text = keywords[i];
        if (keywords[i].empty())
            item.flags = host::MF_SEPARATOR;
        else if (i < allowed.size() && allowed[i] == 0)
            item.flags = host::MF_GRAYED;
        host::appendMenuItem(menu, item);
    }
    st->buttonDown = true;
    host::Rect button{0, 0, 0, st->headerHeight};
    mTbwDropButtonRect(widget, st->activeCol, button);
    const host::Rect origin = host::windowRect(widget);
    host::trackPopupMenu(menu, host::TPM_LEFTALIGN | host::TPM_RIGHTBUTTON, origin.left + button.left,
                         origin.top + button.bottom, widget);
    host::destroyMenu(menu);
    if (TbwState* after = mLockTableWidget(widget))
        after->buttonDown = false;
}

void mApplyMenuChoice(host::WindowId widget, int item) {
    TbwState* stp = mLockTableWidget(widget);
    if (stp == nullptr)
        return;
    TbwState& st = *stp;
    const std::vector<std::string> keywords = menuKeywords(st);
    if (item < 1 || item > static_cast<int>(keywords.size()))
        return;
    std::string text = keywords[static_cast<std::size_t>(item - 1)];
    const int flags = mTbwColumnWord(st, st.activeCol, 1);
    bool fromEditor = false;
    if (startsWith(text, kMoreEntry)) {
        const std::vector<std::string> entries = chooserEntries(st, keywords);
        std::string chosen;
        const TbwBoxRunner& run = boxRunner();
        if (!run || !run(menuRecord().word(kHdrChooserBox), entries, chosen))
            return;
        text = chosen;
        host::setFocus(st.edit);
    } else if (startsWith(text, kUseEntry)) {
        uint32_t first = 0, last = 0;
        mTbwRowsConcerned(st, first, last);
        const bool whole = st.selCol == st.activeCol && st.selFirst == -1;
        {
            CmPushedTable pushed(st.table);
            if (!mSetupColumnEditor(st.activeCol, first, last, whole))
                return;
        }
        std::string typed;
        const TbwBoxRunner& run = boxRunner();
        if (!run || !run(menuRecord().word(kHdrEntryBox), {}, typed))
            return;
        text = typed;
        fromEditor = true;
    } else {
        text = plainChoice(text, (flags & kColMnemonic) != 0);
    }
    if (st.selCol == st.activeCol) {
        {
            CmPushedTable pushed(st.table);
            if (st.selFirst == -1)
                mSetColumnText(st.activeCol, text, !fromEditor);
            else
                mSetCellRange(st.activeCol, text, !fromEditor, static_cast<uint32_t>(st.selFirst),
                              static_cast<uint32_t>(st.selLast));
        }
        mTbwLoadEdit(st, true);
        return;
    }
    if (!mCommitCellText(widget, st.activeCol, text, !fromEditor, st.activeRow))
        return;
    host::editSetSelection(st.edit, 0, -1);
    const int next = mTbwColumnWord(st, st.activeCol, 7);
    const int from = st.activeCol;
    if (next != -1) {
        int row = st.activeRow;
        if ((flags & kColMoveDown) != 0) {
            if (row >= st.rowCt)
                return;
            ++row;
        }
        mMoveActiveCell(next, row, widget);
    }
    mTbwLoadEdit(st, true);
    mTbwVariableListInLine(st, from);
}

#include "command/dialog/dialog_window.h"

#include "command/dialog/table_book.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_widget.h"
#include "command/dialog/table_widget_box.h"
#include "command/dialog/time_scale.h"
#include "host/bytes/little_endian.h"
#include "host/help/help_service.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/popup_menu.h"
#include "messages/message_ids.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

enum : uint32_t { VK_ESC = 0x1B, LBN_SELCHANGE_CODE = 1, WS_TABSTOP_STYLE = 0x00010000 };

// The model's fonts: the system font measures 7 by 16 and the dialog font 8 by 13, so one layout
// unit is one unit of the box on either scale.
constexpr int kSystemCharWidth = 7, kSystemCharHeight = 16;
constexpr int kDialogCharWidth = 8, kDialogCharHeight = 13;
// A table element's label has the element's id plus this.
constexpr uint32_t kTableLabelOffset = 1000;

struct BoxState {
    int listElement = -1;
    int focusElement = -1;
    bool multiple = false; // the multiple-choice list stands in for the single one
};

struct WindowState {
    const CmDialogRecord* record = nullptr;
    INT4 number = 0;
    std::vector<int16_t> values;
    std::vector<std::string> texts;
    std::array<bool, kMaxDialogBoxes> fromCurrent{};
    std::array<BoxState, kMaxDialogBoxes> boxes{};
    std::vector<int> stack;
    int currentBox = -1;
    host::WindowId window = 0;
    int currentTextBox = -1;
    int currentTable = -1; // the table element whose active cell receives chosen variables
    bool listFilled = false;
    bool errorPending = false;
    CmDialogFocus error;
    // The chooser and entry boxes of table cells: the entries the chooser lists, the index last
    // selected in it, its pick (-1 when cancelled) and the entry box's text (none when cancelled).
    std::vector<std::string> chooserEntries;
    int chooserSelection = -1;
    int chooserPick = -1;
    std::optional<std::string> entryText;
    // A sub-dialog closed by Cancel: its tables are reverted.
    bool subCancelled = false;
    // The menu button whose menu was shown last, and the one drawn pressed while it is up.
    int menuButton = -1;
    int pressedMenuButton = -1;
    // A text box left for another control is being checked (the focus it takes back checks
    // nothing).
    bool checkingLeft = false;
};

WindowState s;

int16_t word(int element, int at) {
    return s.record->elementWord(element, at);
}

int kindOf(int element) {
    return word(element, 0);
}

std::string windowPoolText(int offset) {
    return s.record->poolText(offset);
}

bool isChooserBox(int box) {
    return box > 0 && s.record->word(kHdrChooserBox) == box;
}

bool isEntryBox(int box) {
    return box > 0 && s.record->word(kHdrEntryBox) == box;
}

int firstOf(int box) {
    return s.record->boxWord(box, 4);
}

int lastOf(int box) {
    return std::min(s.record->boxWord(box, 5), static_cast<int16_t>(s.record->elementCount() - 1));
}

uint32_t idOf(int element) {
    return kindOf(element) == kElemPushButton && word(element, 1) == 0 ? 1u : static_cast<uint32_t>(element);
}

host::WindowId controlOf(int element) {
    return s.window == 0 ? 0 : host::childById(s.window, idOf(element));
}

std::vector<std::vector<int>> groupsOf(int box) {
    std::vector<std::vector<int>> out;
    int at = s.record->boxWord(box, 10);
    for (int g = 0; g < s.record->boxWord(box, 11); ++g) {
        const int n = s.record->word(static_cast<std::size_t>(at));
        std::vector<int> group;
        for (int i = 0; i < n; ++i)
            group.push_back(s.record->word(static_cast<std::size_t>(at + 1 + i)));
        out.push_back(group);
        at += 1 + n;
    }
    return out;
}

// The first element of a group that takes the focus: its second when the first is a static text.
int focusOfGroup(const std::vector<int>& group) {
    if (group.empty())
        return -1;
    if (kindOf(group[0]) == kElemStaticText && group.size() > 1)
        return group[1];
    return group[0];
}

std::string decimalConverted(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    mConvertDecimalTexts(bytes, 0, bytes.size());
    return std::string(reinterpret_cast<const char*>(bytes.data()));
}

// ---- values ----

int16_t defaultValue(int element) {
    const std::vector<uint8_t> d = s.record->defaults();
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(element);
    return at + 1 < d.size() ? host::le::getI16(&d[at]) : 0;
}

std::string defaultText(int element) {
    const std::vector<uint8_t> d = s.record->defaults();
    std::size_t b = 2 + 2 * static_cast<std::size_t>(s.record->elementCount()) +
                    static_cast<uint16_t>(defaultValue(element));
    std::string out;
    while (b < d.size() && d[b] != 0)
        out += static_cast<char>(d[b++]);
    return out;
}

int16_t valueOf(int element, int box) {
    return s.fromCurrent[static_cast<std::size_t>(box)] ? s.values[static_cast<std::size_t>(element)]
                                                        : defaultValue(element);
}

std::string textOf(int element, int box) {
    return s.fromCurrent[static_cast<std::size_t>(box)] ? s.texts[static_cast<std::size_t>(element)]
                                                        : defaultText(element);
}

// Whether `element`'s controller is on.
bool controllerOn(int element) {
    const int controller = word(element, 6);
    if (controller == -1)
        return true;
    if (controller < 0 || controller >= s.record->elementCount())
        return false;
    if (kindOf(controller) == kElemTextBox) {
        if (host::WindowId w = controlOf(controller); w != 0 && host::parentWindow(w) == s.window)
            return !host::windowTitle(w).empty();
        const int kind = kindOf(element);
        if (kind == kElemCheckBox || kind == kElemRadioButton || kind == kElemTextBox)
            return !s.texts[static_cast<std::size_t>(controller)].empty();
        return false;
    }
    return s.values[static_cast<std::size_t>(controller)] != 0;
}

// ---- the variable list ----

// The control id of the box's variable list shown now (element 0's single list has id 0);
// kNoList when the box has none.
constexpr uint32_t kNoList = 0xFFFFFFFFu;

uint32_t listId() {
    const BoxState& b = s.boxes[static_cast<std::size_t>(s.currentBox)];
    if (b.listElement < 0)
        return kNoList;
    return b.multiple ? static_cast<uint32_t>(b.listElement) + kMultipleListOffset
                      : static_cast<uint32_t>(b.listElement);
}

void clearVariableList() {
    if (s.currentBox < 0 || isChooserBox(s.currentBox))
        return;
    if (const uint32_t id = listId(); id != kNoList) {
        host::enableWindow(host::childById(s.window, id), false);
        if (host::listIsMultiSelect(s.window, id)) {
            const int n = host::listCount(s.window, id);
            if (n > 0)
                host::listSelectItemRange(s.window, id, 0, n - 1, false);
        } else {
            host::listSetSelection(s.window, id, -1);
        }
    }
    s.currentTextBox = -1;
    s.currentTable = -1;
    s.listFilled = false;
}

std::string variableName(int kind, int number) {
    if (mIsVarNamed(kind, number) == 0 || g_pCurrentWorksheet == nullptr)
        return std::string();
    const CmVariable* v = g_pCurrentWorksheet->mGetVariable(number, kind);
    return v == nullptr ? std::string() : v->mGetName(false).str();
}

void fillVariableListFor(const CmEntrySpec& spec);

void fillVariableList(int textBox) {
    CmEntrySpec spec;
    mDecodeTextBox(textBox, *s.record, spec);
    fillVariableListFor(spec);
}

// The entry spec of the active column of a table element's widget; false when it has none.
bool tableCellSpec(int element, CmEntrySpec& spec) {
    const TbwState* st = mLockTableWidget(mTbwWidgetOf(element));
    const CmTable* t = st != nullptr ? mTableOf(st->table) : nullptr;
    if (t == nullptr || st->activeCol < 0 || st->activeCol >= static_cast<int>(t->columns.size()))
        return false;
    const int argdef = t->columns[static_cast<std::size_t>(st->activeCol)].argdef;
    if (argdef < 0)
        return false;
    mDecodeEntryAt(argdef, *s.record, spec);
    return true;
}

// The table widget's view of the variable list.
bool tableListActive() {
    return s.window != 0 && s.listFilled;
}

void tableListShow(int element) {
    if (s.window == 0 || s.currentBox < 0 || s.boxes[static_cast<std::size_t>(s.currentBox)].listElement < 0)
        return;
    const host::WindowId widget = mTbwWidgetOf(element);
    CmEntrySpec spec;
    if (widget == 0 || host::parentWindow(widget) != s.window || !tableCellSpec(element, spec))
        return;
    clearVariableList();
    s.currentTable = element;
    fillVariableListFor(spec);
}

void tableListDisable() {
    if (s.window != 0)
        clearVariableList();
}

void fillVariableListFor(const CmEntrySpec& spec) {
    BoxState& b = s.boxes[static_cast<std::size_t>(s.currentBox)];
    // The chooser box's list holds the cell's choices, never variables.
    if (b.listElement < 0 || isChooserBox(s.currentBox))
        return;
    const bool multiple = spec.maxItems != 1;
    const host::WindowId single = host::childById(s.window, static_cast<uint32_t>(b.listElement));
    host::WindowId multi =
        host::childById(s.window, static_cast<uint32_t>(b.listElement) + kMultipleListOffset);
    if (multiple && multi == 0) {
        multi = host::addControl(s.window, host::ControlKind::ListBox,
                                 static_cast<uint32_t>(b.listElement) + kMultipleListOffset, "");
        host::setWindowStyle(multi, host::windowStyle(single) | host::LBS_EXTENDEDSEL);
        host::moveWindow(multi, host::windowRect(single));
    }
    b.multiple = multiple;
    host::showWindow(single, !multiple);
    if (multi != 0)
        host::showWindow(multi, multiple);
    const uint32_t id = listId();
    while (host::listCount(s.window, id) > 0)
        host::listDeleteString(s.window, id, 0);
    // Each variable passes the box's own tests, one at a time.
    CmEntrySpec one = spec;
    one.minItems = 0;
    one.maxItems = -1;
    one.flags &= ~(kEntryPairs | kEntryIncreasing | kEntrySingleColumnOrConstants | kEntryOneDataType);
    const struct {
        bool allowed;
        int kind;
        char letter;
        int width;
    } kinds[] = {{spec.columnsAllowed, COLUMN_VARIABLE, 'C', 7},
                 {spec.constantsAllowed, CONSTANT_VARIABLE, 'K', 6},
                 {spec.matricesAllowed, MATRIX_VARIABLE, 'M', 6}};
    for (const auto& k : kinds) {
        if (!k.allowed || (spec.stringsBox && k.kind != COLUMN_VARIABLE))
            continue;
        const int first = std::max(1, mGetFirstVarNumber(k.kind));
        const int last = mGetLastVarNumber(k.kind);
        for (int n = first; n <= last; ++n) {
            const std::string name = variableName(k.kind, n);
            if (k.kind == CONSTANT_VARIABLE && n >= 998 && name.empty())
                continue;
            const bool empty = mIsRCVarEmpty(k.kind, n) != 0;
            std::string item(1, k.letter);
            item += std::to_string(n);
            int start = 0, length = 0;
            const bool passes = mCheckEntry(one, item, true, start, length) == 0;
            if (!((passes && !empty) || (!name.empty() && !spec.needsData)))
                continue;
            if (!name.empty()) {
                item.resize(std::max<std::size_t>(item.size(), static_cast<std::size_t>(k.width)), ' ');
                item += name;
            }
            host::listAddString(s.window, id, item);
        }
    }
    host::enableWindow(host::childById(s.window, id), host::listCount(s.window, id) > 0);
    s.listFilled = true;
}

// A chosen variable as it is written into a text box.
std::string chosenText(const std::string& item, bool multiple, bool quoteAll) {
    const std::size_t blank = item.find(' ');
    if (blank == std::string::npos)
        return item;
    std::string name = item.substr(item.find_first_not_of(' ', blank));
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    bool reference = (first == 'C' || first == 'K' || first == 'M');
    for (std::size_t k = 1; reference && k < name.size(); ++k)
        reference = std::isdigit(static_cast<unsigned char>(name[k])) != 0;
    bool plain = std::isalpha(static_cast<unsigned char>(name[0])) != 0;
    for (char c : name)
        plain = plain && std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (multiple && name.size() == 1 && reference)
        return name;
    if (quoteAll || !plain || reference)
        return std::string(1, '\'').append(name).append(1, '\'');
    return name;
}

int itemNumber(const std::string& item) {
    return std::atoi(item.c_str() + 1);
}

bool checkTextBox(int element, bool moveFocus);

// Puts `text` in place of the text box's selection.
void replaceSelection(int textBox, const std::string& text, bool blanksAround) {
    const host::WindowId edit = controlOf(textBox);
    std::string current = host::windowTitle(edit);
    int start = 0, length = 0;
    host::editSelection(s.window, idOf(textBox), start, length);
    std::string insert = text;
    if (blanksAround) {
        if (start > 0 && current[static_cast<std::size_t>(start - 1)] != ' ')
            insert.insert(insert.begin(), ' ');
        const std::size_t after = static_cast<std::size_t>(start + length);
        if (after < current.size() && current[after] != ' ')
            insert += " ";
    }
    current.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), insert);
    host::setWindowText(edit, current);
    host::editSetSelection(s.window, idOf(textBox), start + static_cast<int>(insert.size()), 0);
}

// Copies the list's choice into the current text box.
// Puts chosen variables in place of the selection of the current table cell's edit box.
void replaceCellSelection(int table, const std::string& text, bool blanksAround) {
    const TbwState* st = mLockTableWidget(mTbwWidgetOf(table));
    if (st == nullptr)
        return;
    std::string current = host::editText(st->edit);
    int start = 0, end = 0;
    host::editGetSelection(st->edit, start, end);
    if (start > end)
        std::swap(start, end);
    start = std::min<int>(start, static_cast<int>(current.size()));
    end = std::min<int>(end, static_cast<int>(current.size()));
    std::string insert = text;
    if (blanksAround) {
        if (start > 0 && current[static_cast<std::size_t>(start - 1)] != ' ')
            insert.insert(insert.begin(), ' ');
        if (static_cast<std::size_t>(end) < current.size() && current[static_cast<std::size_t>(end)] != ' ')
            insert += " ";
    }
    current.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    host::editSetText(st->edit, current);
    host::editSetSelection(st->edit, -1, -1);
}

// Writes the table cell's edit text to its active cell; the focus returns to the cell. A written
// choice is followed as a keyword chosen from the column's menu is: the active cell moves on to
// the column the definition names (in the next row when the column moves down), so that the next
// choice fills the next cell. In a cell that stays, a single choice leaves its text selected, so
// that the next one replaces it rather than running on from it.
void commitChosenCell(int table, bool single) {
    const host::WindowId widget = mTbwWidgetOf(table);
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return;
    const int from = st->activeCol;
    if (mCommitCellText(widget, from, host::editText(st->edit), false, st->activeRow)) {
        const int next = mTbwColumnWord(*st, from, 7);
        const bool down = (mTbwColumnWord(*st, from, 1) & kColMoveDown) != 0;
        if (next != -1 && (!down || st->activeRow < st->rowCt)) {
            mMoveActiveCell(next, down ? st->activeRow + 1 : st->activeRow, widget);
            mTbwLoadEdit(*st, true);
            mTbwVariableListInLine(*st, from);
        } else if (single) {
            host::editSetSelection(st->edit, 0, -1);
        }
    }
    host::setFocus(st->edit);
}

void copyChosenVariables() {
    const int textBox = s.currentTextBox;
    const int table = textBox < 0 ? s.currentTable : -1;
    const uint32_t id = listId();
    if ((textBox < 0 && table < 0) || id == kNoList)
        return;
    const std::vector<std::string> items = host::listItems(s.window, id);
    const std::vector<int> chosen = host::listSelectedItems(s.window, id);
    if (chosen.empty())
        return;
    CmEntrySpec cellSpec;
    if (table >= 0 && !tableCellSpec(table, cellSpec))
        return;
    const uint32_t flags = table >= 0
                               ? cellSpec.flags
                               : static_cast<uint16_t>(word(textBox, 1)) |
                                     static_cast<uint32_t>(static_cast<uint16_t>(word(textBox, 25))) << 16;
    const bool quoteAll = table < 0 && word(textBox, 26) == 2;
    auto put = [&](const std::string& text, bool blanksAround) {
        if (table >= 0)
            replaceCellSelection(table, text, blanksAround);
        else
            replaceSelection(textBox, text, blanksAround);
    };
    if (!host::listIsMultiSelect(s.window, id)) {
        put(chosenText(items[static_cast<std::size_t>(chosen[0])], false, quoteAll), false);
        host::listSetSelection(s.window, id, -1);
    } else {
        std::vector<std::string> pieces;
        for (char letter : {'C', 'K', 'M'}) {
            std::vector<int> run;
            auto flush = [&] {
                if (run.empty())
                    return;
                const std::string a =
                    chosenText(items[static_cast<std::size_t>(run.front())], true, quoteAll);
                const std::string z = chosenText(items[static_cast<std::size_t>(run.back())], true, quoteAll);
                if (run.size() >= 3)
                    pieces.push_back(a + "-" + z);
                else if (run.size() == 2)
                    pieces.push_back(a + " " + z);
                else
                    pieces.push_back(a);
                run.clear();
            };
            for (int index : chosen) {
                const std::string& item = items[static_cast<std::size_t>(index)];
                if (item.empty() || item[0] != letter)
                    continue;
                const bool follows =
                    !run.empty() &&
                    itemNumber(items[static_cast<std::size_t>(run.back())]) + 1 == itemNumber(item);
                if ((flags & kEntryOneByOne) != 0 || !follows)
                    flush();
                run.push_back(index);
            }
            flush();
        }
        std::string text;
        for (const std::string& piece : pieces)
            text += (text.empty() ? "" : " ") + piece;
        put(text, true);
        const int n = host::listCount(s.window, id);
        if (n > 0)
            host::listSelectItemRange(s.window, id, 0, n - 1, false);
    }
    if (table >= 0)
        commitChosenCell(table, !host::listIsMultiSelect(s.window, id));
    else
        checkTextBox(textBox, true);
}

// ---- enabling and filling ----

void applyEnablingRules() {
    for (int e = firstOf(s.currentBox); e <= lastOf(s.currentBox); ++e) {
        const host::WindowId w = controlOf(e);
        if (w == 0)
            continue;
        const int controller = word(e, 6);
        if (controller == -2) {
            host::enableWindow(w, false);
            continue;
        }
        if (controller == -1)
            continue;
        const int kind = kindOf(e);
        const int sub = word(e, 1);
        // A drop-down list of subkind bit 2 qualifies the text box that controls it (the axis of
        // a row of tick positions): it stays open to a choice, and only its text waits for the box.
        if (kind == kElemPopup && (sub & kPopupQualifiesBox) != 0)
            continue;
        const bool on = controllerOn(e);
        if (kind == kElemStaticText) {
            if ((word(e, 8) & 1) != 0)
                host::enableWindow(w, on);
            else
                host::showWindow(w, on);
        } else if (kind == kElemCheckBox || kind == kElemRadioButton || kind == kElemTextBox ||
                   kind == kElemPopup || (kind == kElemPushButton && sub >= 0 && sub <= 4 && sub != 2)) {
            host::enableWindow(w, on);
            if (kind == kElemPopup)
                host::enableWindow(host::childById(s.window, static_cast<uint32_t>(e) + kPopupLabelOffset),
                                   on);
        }
    }
    // The Select button is enabled while the list has a choice.
    if (const BoxState& b = s.boxes[static_cast<std::size_t>(s.currentBox)]; b.listElement >= 0)
        if (const host::WindowId select =
                host::childById(s.window, static_cast<uint32_t>(b.listElement) + kSelectButtonOffset);
            select != 0) {
            const uint32_t id = listId();
            host::enableWindow(select, id != kNoList &&
                                           host::isWindowEnabled(host::childById(s.window, id)) &&
                                           !host::listSelectedItems(s.window, id).empty());
        }
    for (int e = firstOf(s.currentBox); e <= lastOf(s.currentBox); ++e)
        if (kindOf(e) == kElemPushButton && word(e, 1) == 4 && controlOf(e) != 0) {
            const uint32_t id = listId();
            host::enableWindow(controlOf(e), id != kNoList && !host::listSelectedItems(s.window, id).empty());
        }
    if (host::WindowId f = host::focusWindow();
        f != 0 && host::parentWindow(f) == s.window && !host::isWindowEnabled(f)) {
        for (host::WindowId c : host::childWindows(s.window))
            if (host::isWindowEnabled(c) && host::isWindowShown(c) &&
                (host::windowStyle(c) & WS_TABSTOP_STYLE) != 0) {
                host::setFocus(c);
                break;
            }
    }
}

void fillBox() {
    const int box = s.currentBox;
    for (int e = firstOf(box); e <= lastOf(box); ++e) {
        const std::size_t at = static_cast<std::size_t>(e);
        s.values[at] = valueOf(e, box);
        if (kindOf(e) == kElemTextBox)
            s.texts[at] = textOf(e, box);
        const host::WindowId w = controlOf(e);
        if (w == 0)
            continue;
        // a negative y hides the element (a drop-down list with its label), also when it is
        // always disabled
        if (word(e, 3) < 0) {
            host::showWindow(w, false);
            if (kindOf(e) == kElemPopup)
                host::showWindow(host::childById(s.window, static_cast<uint32_t>(e) + kPopupLabelOffset),
                                 false);
        }
        if (word(e, 6) == -2) {
            host::enableWindow(w, false);
            continue;
        }
        switch (kindOf(e)) {
        case kElemCheckBox:
        case kElemRadioButton:
            host::setCheck(s.window, idOf(e), s.values[at] != 0);
            break;
        case kElemTextBox:
            host::setWindowText(w, decimalConverted(s.texts[at]));
            break;
        case kElemPopup:
            host::listSetSelection(s.window, idOf(e), s.values[at]);
            break;
        default:
            break;
        }
    }
}

void focusElement(int element, int start, int length) {
    const host::WindowId w = controlOf(element);
    if (w == 0)
        return;
    host::setFocus(w);
    if (kindOf(element) == kElemTextBox) {
        const int size = static_cast<int>(host::windowTitle(w).size());
        host::editSetSelection(s.window, idOf(element), start, length == 0x7FFF ? size - start : length);
    }
}

// A table cell that has the focus when a box opens gets the variable list of its column, as a
// focused text box does, whether or not its edit box saw the focus arrive.
void focusedCellListInLine() {
    const host::WindowId f = host::focusWindow();
    const host::WindowId widget = f != 0 ? host::parentWindow(f) : 0;
    TbwState* st = widget != 0 && host::parentWindow(widget) == s.window ? mLockTableWidget(widget) : nullptr;
    if (st != nullptr && st->edit == f)
        mTbwVariableListInLine(*st, -1);
}

void focusFirstElement() {
    const auto groups = groupsOf(s.currentBox);
    if (groups.empty())
        return;
    const int e = focusOfGroup(groups[0]);
    if (e >= 0)
        focusElement(e, 0, 0x7FFF);
}

// ---- checking a text box on leaving it ----

bool checkTextBox(int element, bool moveFocus) {
    int start = 0, length = 0;
    const std::string text = host::windowTitle(controlOf(element));
    if (mCheckElementText(*s.record, element, text, start, length) != 0) {
        focusElement(element, start, length);
        return false;
    }
    if (!moveFocus)
        return true;
    // The focus goes on to the group after the text box's group.
    const auto groups = groupsOf(s.currentBox);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (std::find(groups[g].begin(), groups[g].end(), element) == groups[g].end())
            continue;
        const auto& next = groups[(g + 1) % groups.size()];
        int target = focusOfGroup(next);
        if (target >= 0 && kindOf(target) == kElemRadioButton)
            for (int e : next)
                if (kindOf(e) == kElemRadioButton && s.values[static_cast<std::size_t>(e)] != 0)
                    target = e;
        const host::WindowId w = target >= 0 ? controlOf(target) : 0;
        host::setFocus(w != 0 && host::isWindowEnabled(w) ? w : controlOf(element));
        break;
    }
    return true;
}

// The text box whose control has the focus (-1 when another window has it).
int focusedTextBox() {
    const host::WindowId f = host::focusWindow();
    if (f == 0 || host::parentWindow(f) != s.window)
        return -1;
    const int id = static_cast<int>(host::controlId(f));
    if (id >= firstOf(s.currentBox) && id <= lastOf(s.currentBox) && kindOf(id) == kElemTextBox)
        return id;
    return -1;
}

void textBoxFocused(int element) {
    if (s.currentTextBox == element && s.listFilled)
        return;
    clearVariableList();
    s.currentTextBox = element;
    fillVariableList(element);
}

// ---- collecting ----

void collectValues() {
    for (int e = firstOf(s.currentBox); e <= lastOf(s.currentBox); ++e) {
        const host::WindowId w = controlOf(e);
        if (w == 0)
            continue;
        const std::size_t at = static_cast<std::size_t>(e);
        switch (kindOf(e)) {
        case kElemCheckBox:
        case kElemRadioButton:
            s.values[at] = host::isChecked(s.window, idOf(e)) ? 1 : 0;
            break;
        case kElemTextBox:
            s.texts[at] = decimalConverted(host::windowTitle(w));
            break;
        case kElemPopup:
            s.values[at] = static_cast<int16_t>(std::max(0, host::listSelection(s.window, idOf(e))));
            break;
        default:
            break;
        }
    }
}

void resetDefaults() {
    s.fromCurrent.fill(false);
    for (int e = 0; e < s.record->elementCount(); ++e) {
        s.values[static_cast<std::size_t>(e)] = defaultValue(e);
        s.texts[static_cast<std::size_t>(e)] = decimalConverted(defaultText(e));
    }
    fillBox();
    applyEnablingRules();
    focusFirstElement();
    if (const int t = focusedTextBox(); t >= 0) {
        s.listFilled = false;
        textBoxFocused(t);
    }
}

void openHelp() {
    const uint32_t context =
        static_cast<uint32_t>(s.number) * 100u + static_cast<uint16_t>(s.record->boxWord(s.currentBox, 13));
    host::HelpRequest request;
    request.command = host::HELP_CONTEXT;
    request.context = context;
    // The help of the command the dialog builds.
    request.word = s.record->commandWord();
    request.key = request.word.substr(0, 4);
    // The dialog's title tells its page from another topic of the same number.
    request.title = windowPoolText(s.record->boxWord(0, 9));
    request.file = context == 24800 || context == 24881 || context == 24882 || context == 24900
                       ? "KSX12SS.HLP"
                       : "KSX13.HLP";
    host::openHelp(request);
}

// The radio group record whose buttons enclose `element`.
bool radioGroup(int element, int& first, int& last) {
    for (int e = firstOf(s.currentBox); e <= lastOf(s.currentBox); ++e)
        if (kindOf(e) == kElemRadioButton && word(e, 1) == 1 && word(e, 8) <= element &&
            element <= word(e, 9)) {
            first = word(e, 8);
            last = word(e, 9);
            return true;
        }
    return false;
}

void radioChosen(int element) {
    int first = element, last = element;
    radioGroup(element, first, last);
    bool otherDistinct = false;
    for (int e = first; e <= last && e < s.record->elementCount(); ++e) {
        if (kindOf(e) != kElemRadioButton || word(e, 1) != 0)
            continue;
        s.values[static_cast<std::size_t>(e)] = e == element ? 1 : 0;
        host::setCheck(s.window, idOf(e), e == element);
        otherDistinct = otherDistinct || (e != element && word(e, 10) != 0);
    }
    // A button marked for distinct graphs turns them on when chosen; choosing another button of
    // its group turns them off. The switch ends as the chosen button says, whatever the order of
    // the buttons in the group.
    if (word(element, 10) != 0)
        mSetDistinctGraphs(true);
    else if (otherDistinct)
        mSetDistinctGraphs(false);
}

// The text box that takes chosen variables lost the focus to `next`. A move to another control of
// the box (Tab, a click on a field, box or button) has the text box checked once the move is
// over, as the box's keys check it; a move to Cancel, Help or the variable list, into a table or
// out of the box checks nothing.
constexpr uint32_t kCheckLeftTextBox = host::WM_USER + 0x51;

bool isCancelOrHelp(uint32_t id) {
    if (id >= static_cast<uint32_t>(s.record->elementCount()))
        return false;
    const int e = static_cast<int>(id);
    return kindOf(e) == kElemPushButton && (word(e, 1) == 1 || word(e, 1) == 2);
}

bool isSelectButton(uint32_t id) {
    const int list = s.boxes[static_cast<std::size_t>(s.currentBox)].listElement;
    return list >= 0 && id == static_cast<uint32_t>(list) + kSelectButtonOffset;
}

void textBoxLeft(int element, host::WindowId next) {
    if (s.window == 0 || s.checkingLeft || element != s.currentTextBox || next == 0 ||
        host::parentWindow(next) != s.window)
        return;
    const uint32_t id = host::controlId(next);
    if (id == listId() || isCancelOrHelp(id) || isSelectButton(id))
        return;
    host::postMessage(s.window, kCheckLeftTextBox, static_cast<host::WPARAM>(element), 0);
}

// The check posted by textBoxLeft: on failure the text box takes the focus back with the wrong
// part selected (the message has been shown); on success the variable list goes off unless the
// focus went on to another text box, which has the list now.
void checkLeftTextBox(int element) {
    if (element < firstOf(s.currentBox) || element > lastOf(s.currentBox) ||
        kindOf(element) != kElemTextBox || controlOf(element) == 0)
        return;
    s.checkingLeft = true;
    const bool passed = checkTextBox(element, false);
    s.checkingLeft = false;
    if (passed && focusedTextBox() < 0 && s.currentTextBox == element &&
        host::controlId(host::focusWindow()) != listId())
        clearVariableList();
}

// Leaves the focused text box: false when its check fails (the key or click is then consumed).
bool leaveTextBox() {
    const int t = focusedTextBox();
    if (t < 0 || t != s.currentTextBox)
        return true;
    if (!checkTextBox(t, false))
        return false;
    clearVariableList();
    return true;
}

// The chooser box's selection: the list's own, else the index its last selection change left.
int chooserSelection() {
    const BoxState& b = s.boxes[static_cast<std::size_t>(s.currentBox)];
    const int chosen =
        b.listElement >= 0 ? host::listSelection(s.window, static_cast<uint32_t>(b.listElement)) : -1;
    return chosen >= 0 ? chosen : s.chooserSelection;
}

// The entry box gives the text of its first enabled text box.
std::optional<std::string> entryBoxText() {
    for (int e = firstOf(s.currentBox); e <= lastOf(s.currentBox); ++e)
        if (kindOf(e) == kElemTextBox)
            if (const host::WindowId w = controlOf(e); w != 0 && host::isWindowEnabled(w))
                return host::windowTitle(w);
    return std::nullopt;
}

// Writes the cells being edited in the box's tables: the one with the focus, and one left being
// edited when the focus moved on (a click in the next table). A refused text keeps its cell
// (with the wrong part selected, and the focus taken back to it); the result is then false.
bool commitTableEdits() {
    if (const host::WindowId f = host::focusWindow();
        f != 0 && host::windowClass(host::parentWindow(f)) == kTableWidgetClass) {
        if (!mCommitEditText(f))
            return false;
        // The written cell shows its stored text again, should a later check keep the box open.
        mReloadEditText(f);
    }
    for (const host::WindowId child : host::childWindows(s.window)) {
        if (host::windowClass(child) != kTableWidgetClass)
            continue;
        const host::WindowId edit = host::childById(child, kTableEditId);
        if (edit == 0 || edit == host::focusWindow())
            continue;
        if (!mCommitEditText(edit)) {
            host::setFocus(edit);
            return false;
        }
        mReloadEditText(edit);
    }
    return true;
}

void pressOk() {
    if (!commitTableEdits())
        return;
    if (!leaveTextBox())
        return;
    if (isChooserBox(s.currentBox)) {
        s.chooserPick = chooserSelection();
        host::endDialog(s.window, kBoxConfirmed);
        return;
    }
    if (isEntryBox(s.currentBox)) {
        s.entryText = entryBoxText();
        host::endDialog(s.window, kBoxConfirmed);
        return;
    }
    collectValues();
    host::endDialog(s.window, kBoxConfirmed);
}

void pressCancel(const std::vector<int16_t>& saved, const std::vector<std::string>& savedTexts) {
    if (s.currentBox == 0) {
        host::endDialog(s.window, kBoxCancelled);
        return;
    }
    s.chooserPick = -1;
    s.entryText.reset();
    s.subCancelled = true;
    for (int e = firstOf(s.currentBox);
         e <= lastOf(s.currentBox) && static_cast<std::size_t>(e - firstOf(s.currentBox)) < saved.size();
         ++e) {
        s.values[static_cast<std::size_t>(e)] = saved[static_cast<std::size_t>(e - firstOf(s.currentBox))];
        s.texts[static_cast<std::size_t>(e)] =
            savedTexts[static_cast<std::size_t>(e - firstOf(s.currentBox))];
    }
    host::endDialog(s.window, kBoxConfirmed);
}

void openSubBox(int box) {
    s.fromCurrent[static_cast<std::size_t>(s.currentBox)] = true;
    collectValues();
    mMakeDialogBox(box);
}

// The row of the data-display table's active cell (1 when its widget is not in this box).
uint32_t displayTableRow(CmTableHandle display) {
    const CmTable* t = mTableOf(display);
    if (t == nullptr || s.window == 0)
        return 1;
    const host::WindowId widget = host::childById(s.window, static_cast<uint32_t>(t->element));
    const TbwState* state = widget != 0 ? mLockTableWidget(widget) : nullptr;
    return state != nullptr && state->activeRow > 0 ? static_cast<uint32_t>(state->activeRow) : 1u;
}

// The push buttons that act on the tables before (or instead of) opening a box: 5 opens the
// attributes of the data-display row in the active cell, 6 empties the table of element word 7,
// 7 sets up the time scale and opens its box (the stamp box follows it).
void tableButton(int element, int sub) {
    // The buttons act on what the tables hold: a cell still being edited is written first.
    if (!commitTableEdits())
        return;
    s.fromCurrent[static_cast<std::size_t>(s.currentBox)] = true;
    collectValues();
    if (sub == 5) {
        const CmTableHandle display = mTableBookState().dataDisplayTable;
        int box = -1;
        if (display != 0 && mOpenAttributeTable(display, displayTableRow(display), box) && box >= 0)
            mMakeDialogBox(box);
    } else if (sub == 6) {
        if (const CmTableHandle table = mFindTable(word(element, 7)); table != 0) {
            mClearTable(table);
            // The active cell's editor shows the emptied cell.
            mRepaintTableCells(word(element, 7), 0, 0x7FFF, 1, 0x7FFF, false);
        }
    } else if (sub == 7) {
        bool stamp = false;
        if (mSetupTimeScale(element, stamp))
            mMakeDialogBox(word(element, 7) + (stamp ? 1 : 0));
    }
}

// A menu button's items pop up below it; the chosen item comes back as command 15000 + item.
void popMenuButton(int element) {
    const host::WindowId button = controlOf(element);
    if (button == 0)
        return;
    const host::MenuHandle menu = host::createMenu();
    const int items = std::clamp<int>(word(element, 8), 0, 50);
    for (int i = 0; i < items; ++i) {
        host::MenuItem item;
        item.id = kMenuButtonItemCommand + static_cast<uint32_t>(i);
        item.text = windowPoolText(word(element, word(element, 9) + i));
        if (item.text.empty())
            item.flags = host::MF_SEPARATOR;
        host::appendMenuItem(menu, item);
    }
    s.menuButton = element;
    s.pressedMenuButton = element;
    const host::Rect r = host::windowRect(button);
    const host::Rect box = host::windowRect(s.window);
    host::trackPopupMenu(menu, host::TPM_LEFTALIGN | host::TPM_RIGHTBUTTON, box.left + r.left,
                         box.top + r.bottom, s.window);
    host::destroyMenu(menu);
    s.pressedMenuButton = -1;
}

host::LRESULT boxCommand(const host::Message& m, const std::vector<int16_t>& saved,
                         const std::vector<std::string>& savedTexts) {
    const uint32_t raw = static_cast<uint32_t>(m.wParam & 0xFFFF);
    const uint32_t code = static_cast<uint32_t>(m.wParam >> 16 & 0xFFFF);
    // Id 0 is element 0, the variable list when a box has one: only its notices count.
    if (raw == 0 && (kindOf(0) != kElemListBox || (code != host::LBN_DBLCLK && code != LBN_SELCHANGE_CODE)))
        return 0;
    if (raw >= kMenuButtonItemCommand && raw < kMenuButtonItemCommand + 50) {
        // A menu button's item opens the box listed for it: the button whose menu was shown, else
        // the first of the box that has that item.
        const int item = static_cast<int>(raw - kMenuButtonItemCommand);
        int button = s.menuButton;
        if (button < firstOf(s.currentBox) || button > lastOf(s.currentBox) ||
            kindOf(button) != kElemMenuButton)
            button = -1;
        for (int e = firstOf(s.currentBox); button < 0 && e <= lastOf(s.currentBox); ++e)
            if (kindOf(e) == kElemMenuButton && item < word(e, 8))
                button = e;
        s.menuButton = -1;
        if (button >= 0 && item < word(button, 8))
            openSubBox(word(button, word(button, 10) + item));
        return 1;
    }
    if (isSelectButton(raw)) {
        copyChosenVariables();
        applyEnablingRules();
        return 1;
    }
    const int element =
        raw == 1 ? 1 : static_cast<int>(raw >= kMultipleListOffset ? raw - kMultipleListOffset : raw);
    if (element < 0 || element >= s.record->elementCount())
        return 0;
    const int kind = kindOf(element);
    const int sub = word(element, 1);
    switch (kind) {
    case kElemCheckBox:
        clearVariableList();
        s.values[static_cast<std::size_t>(element)] = host::isChecked(s.window, raw) ? 1 : 0;
        break;
    case kElemRadioButton:
        clearVariableList();
        radioChosen(element);
        break;
    case kElemListBox:
        if (isChooserBox(s.currentBox)) {
            // A selection change is remembered; a double click picks the item and closes the box.
            if (code == LBN_SELCHANGE_CODE)
                s.chooserSelection = host::listSelection(s.window, raw);
            if (code == host::LBN_DBLCLK) {
                s.chooserPick = host::listSelection(s.window, raw);
                host::endDialog(s.window, kBoxConfirmed);
                return 1;
            }
        } else if (code == host::LBN_DBLCLK) {
            copyChosenVariables();
            s.values[static_cast<std::size_t>(element)] = 1;
        }
        break;
    case kElemPopup:
        s.values[static_cast<std::size_t>(element)] =
            static_cast<int16_t>(std::max(0, host::listSelection(s.window, raw)));
        break;
    case kElemPushButton:
        if (sub != 4 && sub != 0)
            clearVariableList();
        switch (sub) {
        case 0:
            pressOk();
            return 1;
        case 1:
            pressCancel(saved, savedTexts);
            return 1;
        case 2:
            openHelp();
            break;
        case 3:
            openSubBox(word(element, 7));
            break;
        case 4:
            copyChosenVariables();
            break;
        case 5:
        case 6:
        case 7:
            tableButton(element, sub);
            break;
        default:
            break;
        }
        break;
    case kElemMenuButton:
        clearVariableList();
        popMenuButton(element);
        break;
    default:
        break;
    }
    applyEnablingRules();
    return 1;
}

host::LRESULT boxKey(const host::Message& m) {
    switch (m.wParam) {
    case host::VK_F1:
        openHelp();
        return 1;
    case host::VK_F2: {
        // From a text box to the variable list; in the list, the chosen variables go into the text
        // box as Select puts them (nothing chosen: back to the text box).
        const uint32_t id = listId();
        if (focusedTextBox() >= 0 && id != kNoList && host::listCount(s.window, id) > 0) {
            host::setFocus(host::childById(s.window, id));
        } else if (const host::WindowId f = host::focusWindow();
                   id != kNoList && f != 0 && f == host::childById(s.window, id) && s.currentTextBox >= 0) {
            if (!host::listSelectedItems(s.window, id).empty())
                copyChosenVariables();
            else
                host::setFocus(controlOf(s.currentTextBox));
        }
        return 1;
    }
    case host::VK_F3:
        if (s.currentBox == 0)
            resetDefaults();
        return 1;
    case VK_ESC:
        s.chooserPick = -1;
        s.entryText.reset();
        // Esc cancels any box; a sub-dialog gets back what it held when it opened.
        host::endDialog(s.window, kBoxCancelled);
        return 1;
    case host::VK_TAB:
        // A table cell being edited is written first: a text the table refuses keeps the key, the
        // wrong part selected in the cell.
        if (const host::WindowId f = host::focusWindow();
            f != 0 && host::windowClass(host::parentWindow(f)) == kTableWidgetClass) {
            if (!mCommitEditText(f))
                return 1;
            // The written cell shows its stored text again.
            mReloadEditText(f);
        }
        return leaveTextBox() ? 0 : 1;
    case host::VK_RETURN:
        if (!leaveTextBox())
            return 1;
        pressOk();
        return 1;
    default:
        return 0;
    }
}

// A table element: its table is made and opened in the book when the run has none yet, and the
// table widget shows it.
void createTableElement(int e) {
    if (mTableBookRecord() != s.record)
        return;
    CmTableHandle table = mFindTable(e);
    if (table == 0) {
        table = mCreateTable(e);
        if (table == 0)
            return;
        mOpenTable(table);
    }
    // The table's label stands 22 units above it, as wide as twice its length in characters; a
    // table that leaves no room for it inside the box (a box whose title names the table) has none.
    if (const std::string label = windowPoolText(word(e, 8)); !label.empty() && word(e, 3) >= 22) {
        const int x = word(e, 2) * kSystemCharWidth / 7, y = (word(e, 3) - 22) * kSystemCharHeight / 16;
        const host::WindowId w =
            host::addControl(s.window, host::ControlKind::Static, idOf(e) + kTableLabelOffset, label);
        host::moveWindow(
            w, {x, y, x + 2 * static_cast<int>(label.size()) * kSystemCharWidth, y + kSystemCharHeight});
    }
    TbwScales scales;
    scales.dx = static_cast<double>(kDialogCharWidth) / 8;
    scales.dy = static_cast<double>(kDialogCharHeight) / 13;
    scales.sx = static_cast<double>(kSystemCharWidth) / 7;
    scales.sy = static_cast<double>(kSystemCharHeight) / 16;
    mSetTableVariableList({tableListActive, tableListShow, tableListDisable});
    mCreateTableWidget(s.window, e, scales);
}

// Whether a box has a field that takes variables from its list: a text box of matrices, columns
// or stored constants, or a table.
bool boxTakesVariables(int box) {
    for (int e = firstOf(box); e <= lastOf(box); ++e) {
        const int sub = word(e, 1) & 0xFF;
        if ((kindOf(e) == kElemTextBox && sub >= 1 && sub <= 4) || kindOf(e) == kElemTable)
            return true;
    }
    return false;
}

void setStyle(host::WindowId w, bool groupStart, bool tabStop) {
    uint32_t style = host::windowStyle(w);
    if (groupStart)
        style |= host::WS_GROUP;
    if (tabStop)
        style |= WS_TABSTOP_STYLE;
    host::setWindowStyle(w, style);
}

void createElement(int e, bool groupStart, bool tabStop) {
    const int kind = kindOf(e);
    const int sub = word(e, 1);
    host::WindowId w = 0;
    switch (kind) {
    case kElemCheckBox:
        if (sub != 4)
            w = host::addControl(s.window, host::ControlKind::CheckBox, idOf(e), windowPoolText(word(e, 7)));
        break;
    case kElemRadioButton:
        if (sub == 0)
            w = host::addControl(s.window, host::ControlKind::RadioButton, idOf(e),
                                 windowPoolText(word(e, 8)));
        break;
    case kElemTextBox:
        w = host::addControl(s.window, host::ControlKind::Edit, idOf(e), "");
        host::setWindowProc(w, [e](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_SETFOCUS && s.window != 0)
                textBoxFocused(e);
            if (m.message == host::WM_KILLFOCUS)
                textBoxLeft(e, static_cast<host::WindowId>(m.wParam));
            return 0;
        });
        break;
    case kElemListBox:
        w = host::addControl(s.window, host::ControlKind::ListBox, idOf(e), "");
        s.boxes[static_cast<std::size_t>(s.currentBox)].listElement = e;
        host::enableWindow(w, isChooserBox(s.currentBox));
        if (isChooserBox(s.currentBox)) {
            for (const std::string& entry : s.chooserEntries)
                host::listAddString(s.window, idOf(e), entry);
            break;
        }
        // A variable list has its Select button under it, which puts the chosen variables into
        // the field being filled, as a double click or F2 does (a box without such a field has
        // none).
        if (!boxTakesVariables(s.currentBox))
            break;
        host::moveWindow(w, mVariableListRect(*s.record, e));
        setStyle(w, groupStart, tabStop);
        if (const host::WindowId select = host::addControl(s.window, host::ControlKind::Button,
                                                           idOf(e) + kSelectButtonOffset, "Select");
            select != 0) {
            host::moveWindow(select, mSelectButtonRect(*s.record, e));
            host::enableWindow(select, false);
            setStyle(select, false, true);
        }
        return;
    case kElemPushButton:
        w = host::addControl(s.window, host::ControlKind::Button, idOf(e), windowPoolText(word(e, 8)));
        break;
    case kElemPopup: {
        const host::WindowId label =
            host::addControl(s.window, host::ControlKind::Static,
                             static_cast<uint32_t>(e) + kPopupLabelOffset, windowPoolText(word(e, 8)));
        host::moveWindow(label, mPopupLabelRect(*s.record, e));
        w = host::addControl(s.window, host::ControlKind::ListBox, idOf(e), "");
        host::setControlDropDown(w, true);
        for (int item = 0; item < word(e, 7); ++item)
            host::listAddString(s.window, idOf(e), windowPoolText(word(e, 9 + item)));
        break;
    }
    case kElemStaticText:
        w = host::addControl(s.window, host::ControlKind::Static, idOf(e), windowPoolText(word(e, 10)));
        break;
    case kElemTable:
        createTableElement(e);
        return;
    case kElemMenuButton: {
        const std::string label = windowPoolText(word(e, 7));
        std::string text("&");
        text.append(label, 0, std::min<std::size_t>(1, label.size()));
        w = host::addControl(s.window, host::ControlKind::Button, idOf(e), text);
        break;
    }
    default:
        break;
    }
    if (w == 0)
        return;
    host::moveWindow(w, mElementRect(*s.record, e));
    setStyle(w, groupStart, tabStop);
}

void createElements() {
    const int first = firstOf(s.currentBox), last = lastOf(s.currentBox);
    std::vector<char> made(static_cast<std::size_t>(s.record->elementCount()), 0);
    for (const auto& group : groupsOf(s.currentBox)) {
        bool firstOfGroup = true;
        bool passTab = false;
        for (int e : group) {
            if (e < first || e > last || made[static_cast<std::size_t>(e)])
                continue;
            made[static_cast<std::size_t>(e)] = 1;
            const bool leadingStatic = firstOfGroup && kindOf(e) == kElemStaticText;
            createElement(e, firstOfGroup, (firstOfGroup && !leadingStatic) || passTab);
            passTab = leadingStatic;
            firstOfGroup = false;
        }
    }
    for (int e = first; e <= last; ++e)
        if (!made[static_cast<std::size_t>(e)] && kindOf(e) == kElemStaticText)
            createElement(e, false, false);
}

} // namespace

namespace {
// The height of a drop-down list's field, which its label is centred on.
constexpr int kPopupFieldHeight = 20;

// A drop-down list's label is as wide as its text in average system characters.
int popupLabelWidth(const CmDialogRecord& record, int element) {
    return static_cast<int>(record.poolText(record.elementWord(element, 8)).size()) * kSystemCharWidth;
}
} // namespace

host::Rect mElementRect(const CmDialogRecord& record, int element) {
    const int x = record.elementWord(element, 2), y = record.elementWord(element, 3);
    const int w = record.elementWord(element, 4), h = record.elementWord(element, 5);
    const int kind = record.elementWord(element, 0);
    const bool dialogScale = kind == kElemTextBox || kind == kElemListBox || kind == kElemTable;
    const int sx = kSystemCharWidth / 7, sy = kSystemCharHeight / 16;
    const int dx = kDialogCharWidth / 8, dy = kDialogCharHeight / 13;
    host::Rect r;
    r.left = x * sx;
    r.top = y * sy;
    r.right = r.left + w * (dialogScale ? dx : sx);
    r.bottom = r.top + h * (dialogScale ? dy : sy) + (kind == kElemMenuButton ? 1 : 0);
    if (kind == kElemPopup) {
        // The list stands right of its label; the drop area shows at most nine items.
        r.left += popupLabelWidth(record, element);
        const int items = std::min<int>(record.elementWord(element, 7), 9);
        r.bottom = r.top + h * sy + items * kSystemCharHeight + 3;
    }
    return r;
}

namespace {
// The Select button's height and the room between it and the list above it, in layout units.
constexpr int kSelectHeight = 14, kSelectGap = 4, kSelectWidth = 50;
} // namespace

host::Rect mVariableListRect(const CmDialogRecord& record, int element) {
    host::Rect r = mElementRect(record, element);
    const int sy = kSystemCharHeight / 16;
    // A list too low to share its area keeps it all (the button then stands below it).
    if (r.bottom - r.top > 3 * (kSelectHeight + kSelectGap) * sy)
        r.bottom -= (kSelectHeight + kSelectGap) * sy;
    return r;
}

host::Rect mSelectButtonRect(const CmDialogRecord& record, int element) {
    const host::Rect list = mVariableListRect(record, element);
    const int sx = kSystemCharWidth / 7, sy = kSystemCharHeight / 16;
    const int top = list.bottom + kSelectGap * sy;
    return {list.left, top, list.left + kSelectWidth * sx, top + kSelectHeight * sy};
}

host::Rect mPopupLabelRect(const CmDialogRecord& record, int element) {
    const int x = record.elementWord(element, 2), y = record.elementWord(element, 3);
    const int sx = kSystemCharWidth / 7, sy = kSystemCharHeight / 16;
    // One line of the system font, centred on the list's field (20 pixels high).
    const int top = y * sy + (kPopupFieldHeight - kSystemCharHeight) / 2;
    return {x * sx, top, x * sx + popupLabelWidth(record, element), top + kSystemCharHeight};
}

void mBeginDialogWindow(const CmDialogRecord& record, INT4 number, const std::vector<int16_t>& values,
                        const std::vector<std::string>& texts, bool fromLastEntry) {
    s = WindowState{};
    s.record = &record;
    s.number = number;
    s.values = values;
    s.texts = texts;
    s.fromCurrent.fill(fromLastEntry);
    // The "&More" and "&Use " entries of the table cells' menus open this dialog's boxes.
    mSetTableBoxRunner(mRunTableBox);
}

void mEndDialogWindow() {
    mSetTableBoxRunner(nullptr);
    s = WindowState{};
}

const CmDialogRecord* mDialogRecord() {
    return s.record;
}

int mPressedMenuButton() {
    return s.pressedMenuButton;
}

bool mOpenTableCellBox(int box, const std::vector<std::string>& entries, CmTableBoxResult& out) {
    out = CmTableBoxResult{};
    if (s.record == nullptr || s.currentBox < 0 || (!isChooserBox(box) && !isEntryBox(box)))
        return false;
    // The box below keeps what was entered in it while the cell's box is up.
    s.fromCurrent[static_cast<std::size_t>(s.currentBox)] = true;
    collectValues();
    s.chooserEntries = isChooserBox(box) ? entries : std::vector<std::string>{};
    s.chooserSelection = -1;
    s.chooserPick = -1;
    s.entryText.reset();
    const int result = mMakeDialogBox(box);
    if (result == kBoxFailed)
        return false;
    out.pick = s.chooserPick;
    out.text = s.entryText;
    s.chooserEntries.clear();
    s.chooserPick = -1;
    s.entryText.reset();
    return true;
}

const std::vector<int16_t>& mDialogValues() {
    return s.values;
}

const std::vector<std::string>& mDialogTexts() {
    return s.texts;
}

void mSetDialogText(int element, const std::string& text) {
    if (element >= 0 && static_cast<std::size_t>(element) < s.texts.size())
        s.texts[static_cast<std::size_t>(element)] = text;
}

void mSetDialogError(const CmDialogFocus& focus) {
    s.error = focus;
    s.errorPending = focus.element >= 0;
}

host::WindowId mCurrentBoxWindow() {
    return s.window;
}

int mCurrentBox() {
    return s.currentBox;
}

int mCurrentTextBox() {
    return s.currentTextBox;
}

int mMakeDialogBox(int box) {
    if (box < 0 || box >= kMaxDialogBoxes) {
        char text[128];
        std::snprintf(text, sizeof text, "make_dialog(box) where box (%lu) is > MAX_BOXES (%lu)\n",
                      static_cast<unsigned long>(box), static_cast<unsigned long>(kMaxDialogBoxes));
        std::fputs(text, stderr);
        return kBoxFailed;
    }
    if (s.record == nullptr || box >= s.record->boxCount())
        return kBoxFailed;
    const bool sub = s.currentBox >= 0;
    // Four boxes can wait below the one shown; a deeper sub-dialog would have nowhere to return.
    if (sub && static_cast<int>(s.stack.size()) >= kMaxNestedBoxes)
        return kBoxFailed;
    if (!host::hasDialogResponder())
        return kBoxCancelled;
    const int previous = s.currentBox;
    const host::WindowId previousWindow = s.window;
    const int previousTextBox = s.currentTextBox;
    if (sub)
        s.stack.push_back(previous);
    s.currentBox = box;
    s.boxes[static_cast<std::size_t>(box)] = BoxState{};
    std::vector<int16_t> saved;
    std::vector<std::string> savedTexts;
    for (int e = firstOf(box); e <= lastOf(box); ++e) {
        saved.push_back(s.values[static_cast<std::size_t>(e)]);
        savedTexts.push_back(s.texts[static_cast<std::size_t>(e)]);
    }
    s.currentTextBox = -1;
    s.listFilled = false;
    host::WindowId window = 0;
    window = host::createDialog(sub ? previousWindow : 0, "MasterDialog",
                                windowPoolText(s.record->boxWord(box, 9)),
                                [&saved, &savedTexts](const host::Message& m) -> host::LRESULT {
                                    if (m.message == host::WM_COMMAND)
                                        return boxCommand(m, saved, savedTexts);
                                    if (m.message == host::WM_KEYDOWN || m.message == host::WM_SYSKEYDOWN)
                                        return boxKey(m);
                                    if (m.message == kCheckLeftTextBox) {
                                        if (m.window == s.window)
                                            checkLeftTextBox(static_cast<int>(m.wParam));
                                        return 1;
                                    }
                                    // F1 in the windows' dialog comes as the help request.
                                    if (m.message == host::WM_HELP) {
                                        openHelp();
                                        return 1;
                                    }
                                    if (m.message == host::WM_SYSCOMMAND &&
                                        (m.wParam & 0xFFFF) == kResetDefaultsCommand && s.currentBox == 0) {
                                        resetDefaults();
                                        return 1;
                                    }
                                    return 0;
                                });
    int result = kBoxFailed;
    const std::vector<CmTableHandle> tables =
        window != 0 ? mOpenBoxTables(box) : std::vector<CmTableHandle>{};
    if (window != 0) {
        s.window = window;
        if (box == 0) {
            // The main box offers Reset Defaults on its system menu (F3 does the same).
            const host::MenuHandle menu = host::systemMenu(window);
            host::MenuItem separator;
            separator.flags = host::MF_SEPARATOR;
            host::appendMenuItem(menu, separator);
            host::MenuItem reset;
            reset.id = kResetDefaultsCommand;
            reset.text = CmString(STR_RESET_DEFAULTS).str();
            host::appendMenuItem(menu, reset);
        }
        host::moveWindow(window, {0, 0, s.record->boxWord(box, 2) * kSystemCharWidth / 7,
                                  s.record->boxWord(box, 3) * kSystemCharHeight / 16});
        createElements();
        fillBox();
        applyEnablingRules();
        if (s.errorPending && (s.error.box == box || (box == 0 && s.error.box == 0))) {
            focusElement(s.error.element, s.error.selStart, s.error.selLength);
            s.errorPending = false;
        } else {
            focusFirstElement();
        }
        if (const int t = focusedTextBox(); t >= 0)
            textBoxFocused(t);
        else
            focusedCellListInLine();
        if (s.errorPending && s.error.box != box && s.error.box > 0 && s.error.box < s.record->boxCount() &&
            box == 0) {
            // The failing element lies in a sub-dialog: open it at once.
            mMakeDialogBox(s.error.box);
        }
        result = host::runModalDialog(window);
        if (result != kBoxConfirmed && result != kBoxCancelled)
            result = kBoxCancelled;
        // A sub-dialog closed without OK or Cancel (Esc, the close box) keeps none of its changes.
        if (sub && result == kBoxCancelled)
            for (int e = firstOf(box); e <= lastOf(box); ++e) {
                const auto i = static_cast<std::size_t>(e - firstOf(box));
                s.values[static_cast<std::size_t>(e)] = saved[i];
                s.texts[static_cast<std::size_t>(e)] = savedTexts[i];
            }
    }
    const bool reverted = s.subCancelled;
    s.subCancelled = false;
    mCloseBoxTables(tables, result == kBoxConfirmed && !reverted);
    s.fromCurrent[static_cast<std::size_t>(box)] = result == kBoxConfirmed;
    if (sub) {
        s.stack.pop_back();
        s.currentBox = previous;
        s.window = previousWindow;
        s.currentTextBox = previousTextBox;
        if (s.window != 0) {
            fillBox();
            applyEnablingRules();
        }
    } else {
        s.currentBox = -1;
        s.window = 0;
        s.currentTextBox = -1;
    }
    return result;
}

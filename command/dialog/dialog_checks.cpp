#include "command/dialog/dialog_checks.h"

#include "command/dialog/table_book.h"
#include "command/dialog/table_checks.h"
#include "command/dialog/table_saved.h"

#include "base/assert.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/entry_check.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kMaxStems = 40;
constexpr double kLowest = -1.001E18;

struct NewVariables {
    std::array<int, 3> next{}; // columns, constants, matrices
    int suffix = 1;
};

NewVariables g_new;

int slotOfKind(int kind) {
    return kind == COLUMN_VARIABLE ? 0 : kind == CONSTANT_VARIABLE ? 1 : 2;
}

// The elements of the box's groups in order.
std::vector<int> groupElements(const CmDialogRecord& record, int box) {
    std::vector<int> out;
    int at = record.boxWord(box, 10);
    for (int g = 0; g < record.boxWord(box, 11); ++g) {
        const int n = record.word(static_cast<std::size_t>(at));
        for (int i = 0; i < n; ++i)
            out.push_back(record.word(static_cast<std::size_t>(at + 1 + i)));
        at += 1 + n;
    }
    return out;
}

struct Items {
    int first = 0, count = 0;
    const CmEntryItem& at(int k) const { return mItemTable()[static_cast<std::size_t>(first + k)]; }
};

Items itemsOf(int element) {
    Items items;
    items.count = mFindItems(element, items.first);
    return items;
}

int rowsOfColumnItem(const CmEntryItem& item) {
    return item.cls == CLASS_COLUMN && item.number > 0 ? mGetRCRowCt(COLUMN_VARIABLE, item.number) : -1;
}

bool readsAsDateTime(const std::string& text) {
    if (text.empty())
        return false;
    mTimeCls parser = g_TimeCls;
    double value = 0.0;
    return parser.mParseValue(text.c_str(), value);
}

std::string labelOf(const CmDialogRecord& record, int element) {
    return record.elementWord(element, 0) == kElemTextBox ? record.poolText(record.elementWord(element, 29))
                                                          : std::string();
}

struct Rule {
    int kind = 0;
    std::vector<int> elements;
    std::string label;
};

std::vector<Rule> rulesOf(const CmDialogRecord& record) {
    std::vector<Rule> rules;
    int r = record.word(kHdrRelations);
    for (int i = 0; i < record.word(kHdrRelationCount); ++i) {
        Rule rule;
        rule.kind = record.word(static_cast<std::size_t>(r));
        const int m = record.word(static_cast<std::size_t>(r + 1));
        for (int k = 0; k < m; ++k)
            rule.elements.push_back(record.word(static_cast<std::size_t>(r + 2 + k)));
        r += 2 + m;
        if (rule.kind == 7)
            rule.label = record.poolText(record.word(static_cast<std::size_t>(r++)));
        rules.push_back(rule);
    }
    return rules;
}

// Checks one rule; 0 or its code with P and Q.
int checkRule(const Rule& rule, int& p, int& q) {
    int f = -1;
    int rows = -1, count = -1;
    double last = kLowest;
    int total = 0, empty = 0;
    bool numeric = false, dateTime = false, text = false, dateStrings = true;
    bool anyWithItems = false;
    std::vector<int> earlier;
    for (std::size_t at = 0; at < rule.elements.size(); ++at) {
        const int e = rule.elements[at];
        if (!mIsElementActive(e))
            continue;
        if (f < 0)
            f = e;
        const Items items = itemsOf(e);
        const bool lastOfList = at + 1 == rule.elements.size();
        total += items.count;
        switch (rule.kind) {
        case 0:
            if (items.count > 0) {
                const int r = rowsOfColumnItem(items.at(0));
                if (!anyWithItems)
                    rows = r;
                else if (r != rows)
                    return p = f, q = e, 49;
                anyWithItems = true;
            }
            break;
        case 1:
            if (items.count > 0) {
                if (count >= 0 && items.count != count)
                    return p = f, q = e, 50;
                count = items.count;
            }
            break;
        case 2:
            for (int before : earlier) {
                const Items other = itemsOf(before);
                for (int a = 0; a < items.count; ++a)
                    for (int b = 0; b < other.count; ++b)
                        if (items.at(a).number > 0 && items.at(a).number == other.at(b).number)
                            return p = before, q = e, 51;
            }
            break;
        case 3:
        case 4:
            if (items.count > 0) {
                const double v = items.at(0).value;
                if (rule.kind == 3 ? !(v > last) : v < last)
                    return p = f, q = e, rule.kind == 3 ? 52 : 53;
                last = v;
            }
            break;
        case 5:
            if (!lastOfList) {
                const int next = rule.elements[at + 1];
                const Items other = mIsElementActive(next) ? itemsOf(next) : Items{};
                for (int a = 0; a < items.count; ++a) {
                    bool found = false;
                    for (int b = 0; b < other.count && !found; ++b)
                        found = other.at(b).number == items.at(a).number;
                    if (!found)
                        return p = next, q = e, 54;
                }
            }
            break;
        case 6: {
            const bool fHas = itemsOf(f).count > 0;
            if ((items.count > 0) != fHas)
                return fHas ? (p = f, q = e) : (p = e, q = f), 55;
            break;
        }
        case 7:
            if (lastOfList && total == 0)
                return p = f, q = f, 56;
            break;
        case 8: {
            const Items first = itemsOf(f);
            if (e != f && first.count > 0 && items.count > 0) {
                const int want = rowsOfColumnItem(first.at(0));
                for (int a = 0; a < items.count; ++a)
                    if (items.at(a).cls != CLASS_COLUMN || rowsOfColumnItem(items.at(a)) != want)
                        return p = f, q = e, 49;
            }
            break;
        }
        case 9:
            if (items.count > 0) {
                const CmEntryItem& item = items.at(0);
                if (item.type == TYPE_NUMBER) {
                    numeric = true;
                } else if (item.cls == CLASS_COLUMN && item.number > 0) {
                    if (mIsRCVarAlpha(COLUMN_VARIABLE, item.number) != 0) {
                        text = true;
                        dateStrings = false;
                    } else if (mIsVarDateTime(COLUMN_VARIABLE, item.number) != 0) {
                        dateTime = true;
                        if (dateStrings)
                            text = false;
                    } else {
                        numeric = true;
                    }
                } else if (item.type == TYPE_QUOTED_STRING || item.cls == CLASS_CONSTANT) {
                    char buffer[260] = {};
                    const bool isText = item.type == TYPE_QUOTED_STRING ||
                                        mGetAlphaConstant(item.number, sizeof buffer, buffer) != 0;
                    if (!isText) {
                        numeric = true;
                    } else {
                        if (!dateTime)
                            text = true;
                        if (!item.dateTime && !readsAsDateTime(buffer)) {
                            dateStrings = false;
                            text = true;
                        }
                    }
                } else {
                    mAssert("false", __FILE__, __LINE__);
                }
                if (static_cast<int>(numeric) + static_cast<int>(dateTime) + static_cast<int>(text) > 1)
                    return p = f, q = e, 57;
            }
            break;
        case 10:
            if (items.count == 0)
                ++empty;
            if (lastOfList && empty != 1)
                return p = f, q = f, 58;
            break;
        default:
            break;
        }
        earlier.push_back(e);
    }
    return 0;
}

std::string ruleMessage(const CmDialogRecord& record, const Rule& rule, int code, int p, int q) {
    const std::string P = labelOf(record, p), Q = labelOf(record, q);
    std::string text;
    switch (code) {
    case 49:
        text = "The following must be the same length: " + Q + " and" + " " + P;
        break;
    case 50:
        text = "Use the same number of " + Q + " and" + " " + P;
        break;
    case 51:
        text = "Use different columns for each of the following: " + Q + " and" + " " + P;
        break;
    case 52:
        text = "The " + Q + " must be > " + P;
        break;
    case 53:
        text = " " + Q + " must be" + " >= " + " " + P;
        break;
    case 54:
        text = "Invalid " + Q + ".\n\nUse a subset of " + P;
        break;
    case 55:
        text = "You specified the " + P + " without the " + Q;
        break;
    case 56:
        text = "You didn't specify " + rule.label;
        break;
    case 57:
        text = " " + Q + " and" + " " + P + " must be of the same data type";
        break;
    case 58:
        text = "Specify values for any " + std::to_string(rule.elements.size() - 1) + " of the following:";
        for (int e : rule.elements)
            text += "\n  " + labelOf(record, e);
        break;
    default:
        break;
    }
    return text + ".\n";
}

} // namespace

int mBoxOfElement(const CmDialogRecord& record, int element) {
    for (int box = 0; box < record.boxCount(); ++box)
        if (element >= record.boxWord(box, 4) && element <= record.boxWord(box, 5))
            return box;
    return 0;
}

void mFindFirstTextBox(const CmDialogRecord& record, CmDialogFocus& focus) {
    focus = CmDialogFocus{};
    int at = record.boxWord(0, 10);
    if (record.boxWord(0, 11) > 0) {
        const int n = record.word(static_cast<std::size_t>(at));
        for (int i = 0; i < n && i < 2; ++i) {
            const int e = record.word(static_cast<std::size_t>(at + 1 + i));
            if (record.elementWord(e, 0) == kElemTextBox) {
                focus.element = e;
                focus.selLength = 0x7FFF;
                return;
            }
        }
    }
    mAssert("found", __FILE__, __LINE__);
}

int mCheckAllTextBoxes(const CmDialogRecord& record, CmDialogFocus& focus, bool finalCheck) {
    mClearItemDirectory();
    int names[3] = {0, 0, 0};
    int used = 0;
    for (int box = 0; box < record.boxCount(); ++box) {
        for (int e : groupElements(record, box)) {
            if (e < 0 || e >= record.elementCount() || record.elementWord(e, 0) != kElemTextBox ||
                !mIsElementActive(e))
                continue;
            CmEntrySpec spec;
            mDecodeTextBox(e, record, spec);
            if ((spec.flags & (kEntryRawText | kEntryNotChecked)) != 0)
                continue;
            std::vector<CmEntryItem> items;
            CmEntryError error;
            int boxNames[3] = {0, 0, 0};
            const int code = mCheckTextBox(spec, mGetElementText(e), boxNames, items, kItemTableSize - used,
                                           finalCheck, error);
            if (code == 1) {
                mMessageBox(MSG_DIALOG_TOO_MANY_ITEMS, "KESTRIX", host::MB_OK);
                mFindFirstTextBox(record, focus);
                return code;
            }
            if (code != 0) {
                mShowEntryError(error, spec);
                focus.box = mBoxOfElement(record, e);
                focus.element = e;
                focus.selStart = error.start;
                focus.selLength = error.length;
                return code;
            }
            if (items.empty())
                continue;
            if (!mAddItemDirectory(e, items))
                return 1;
            used += static_cast<int>(items.size());
            for (int k = 0; k < 3; ++k)
                names[k] += boxNames[k];
        }
    }
    g_new.next = {names[0], names[1], names[2]};
    return 0;
}

int mCheckRelations(const CmDialogRecord& record, int& elementP, int& elementQ, std::string& message) {
    for (const Rule& rule : rulesOf(record)) {
        if (rule.kind > 10)
            continue;
        int p = -1, q = -1;
        if (const int code = checkRule(rule, p, q); code != 0) {
            elementP = p;
            elementQ = q;
            message = ruleMessage(record, rule, code, p, q);
            return code;
        }
    }
    return 0;
}

bool mFindFreeRun(int count, int limit, int kind, int& first) {
    int highest = 0;
    for (int n = limit; n >= 1 && highest == 0; --n)
        if (mIsVariableUsed(kind, n))
            highest = n;
    first = highest + 1;
    if (first + count - 1 <= limit)
        return true;
    first = 1;
    while (true) {
        if (first + count - 1 > limit)
            return false;
        int clash = -1;
        for (int j = 0; j < count && clash < 0; ++j)
            if (mIsVariableUsed(kind, first + j))
                clash = j;
        if (clash < 0)
            return true;
        first += clash + 1;
    }
}

bool mFindFreeVariableBlock(int count, int variableKind, int& first) {
    switch (variableKind) {
    case CONSTANT_VARIABLE:
        return mFindFreeRun(count, 997, variableKind, first);
    case COLUMN_VARIABLE:
        return mFindFreeRun(count, 4000, variableKind, first);
    case MATRIX_VARIABLE:
        return mFindFreeRun(count, 100, variableKind, first);
    default:
        return mAssert("false", __FILE__, __LINE__);
    }
}

INT2 mReserveStorageNames(const CmDialogRecord& record) {
    const std::array<int, 3> newNames = g_new.next;
    std::vector<std::string> stems;
    int c = 0;
    const int kinds[3] = {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE};
    const int limits[3] = {4000, 997, 100};
    for (int k = 0; k < 3; ++k) {
        int needed = newNames[static_cast<std::size_t>(k)];
        for (int e = 0; e < record.elementCount(); ++e) {
            if (record.elementWord(e, 0) != kElemCheckBox || record.elementWord(e, 1) != k + 1 ||
                !mIsElementActive(e) || mGetElementValue(e) <= 0)
                continue;
            if (stems.size() < static_cast<std::size_t>(kMaxStems))
                stems.push_back(record.poolText(record.elementWord(e, 9)));
            else
                mAssert("*pi2NameStemCount < MAX_STEMS", __FILE__, __LINE__);
            const int count = std::max<int>(0, mCountFormula(e));
            c = std::max(c, count);
            needed += count;
        }
        g_new.next[static_cast<std::size_t>(k)] = 0;
        if (needed > 0) {
            int first = 0;
            if (!mFindFreeRun(needed, limits[k], kinds[k], first))
                return -2;
            g_new.next[static_cast<std::size_t>(k)] = first;
        }
    }
    g_new.suffix = 1;
    if (c == 0)
        return 0;
    int k = 1;
restart:
    while (c + k < 1001) {
        for (int i = 0; i < c; ++i)
            for (const std::string& stem : stems) {
                int kind = 0, number = 0;
                if (mFindName(stem + std::to_string(k + i), kind, number)) {
                    k = k + i + 1;
                    goto restart;
                }
            }
        g_new.suffix = k;
        return 0;
    }
    return -1;
}

namespace {

// The table checks' failure as the box and element to show again.
INT2 tableFailure(const CmTableFailure& failure, CmDialogFocus& focus) {
    focus.box = failure.box;
    focus.element = failure.element;
    focus.selStart = failure.errStart;
    focus.selLength = failure.errLength;
    return -1;
}

} // namespace

INT2 mCheckDialogEntries(const CmDialogRecord& record, CmDialogFocus& focus, bool finalCheck) {
    if (mCheckAllTextBoxes(record, focus, finalCheck) != 0)
        return -1;
    const bool tables = mTableBookRecord() != nullptr && !mTableList().empty();
    CmTableFailure failure;
    if (tables && (!mCheckTables(failure) || !mCheckTableCells(failure)))
        return tableFailure(failure, focus);
    int p = -1, q = -1;
    std::string message;
    if (mCheckRelations(record, p, q, message) != 0) {
        mMessageBox(message.c_str(), "Kestrix", host::MB_OK | host::MB_ICONEXCLAMATION);
        focus.box = mBoxOfElement(record, q);
        focus.element = q;
        focus.selStart = 0;
        focus.selLength = static_cast<int>(mGetElementText(q).size());
        return -1;
    }
    if (tables && !mCheckTableLinks(failure))
        return tableFailure(failure, focus);
    if (const INT2 reserved = mReserveStorageNames(record); reserved != 0) {
        mFindFirstTextBox(record, focus);
        mMessageBox(reserved == -1 ? MSG_NO_FREE_NAME_BLOCK : MSG_NO_FREE_VARIABLE_BLOCK, "KESTRIX",
                    host::MB_OK);
        return -1;
    }
    return 0;
}

int mTakeNewVariable(int kind) {
    return g_new.next[static_cast<std::size_t>(slotOfKind(kind))]++;
}

int mStemSuffix() {
    return g_new.suffix;
}

bool mBeginGeneratorSession(int dialog) {
    mOpenEntryTables();
    g_new = NewVariables{};
    // The dialog's tables as its last OK left them (a book is open when the run gave a record).
    if (mTableBookRecord() != nullptr)
        mReadSavedTables(dialog);
    return true;
}

void mEndGeneratorSession(int dialog, bool save) {
    if (mTableBookRecord() != nullptr) {
        if (save)
            mWriteSavedTables(dialog);
        mFreeTableBook();
    }
    mCloseEntryTables();
    g_new = NewVariables{};
}

#include "command/dialog/table_messages.h"

#include "base/assert.h"
#include "command/dialog/table_book.h"
#include "host/win/msgbox.h"

#include <cstdio>

namespace {

constexpr const char* kCaption = "Kestrix";

std::string format(const char* pattern, const std::string& first, const std::string& second) {
    std::string out;
    int used = 0;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += used++ == 0 ? first : second;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void show(const std::string& text) {
    mMessageBox(text.c_str(), kCaption, host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace

std::string mColumnLabel(int column) {
    const CmTable* t = mActiveTable();
    const CmDialogRecord* r = mTableBookRecord();
    if (t == nullptr || r == nullptr || column < 0 || column >= t->columnCt)
        return {};
    const int offset = mTableRecordWord(t->columns[static_cast<std::size_t>(column)].def + 5);
    return offset < 0 ? std::string() : r->poolText(offset);
}

std::string mTableMessageText(int code, int a, int b) {
    const std::string la = mColumnLabel(a), lb = mColumnLabel(b);
    switch (code) {
    case 1:
        return format("The following must be the same length: %s and %s.", la, lb);
    case 2:
    case 4:
        return format("If you specify the %s, you also need to specify the %s.", la, lb);
    case 3:
        return format("You need to specify the %s.", la, lb);
    case 5:
        return format("The %s must be > the %s.", lb, la);
    case 6:
        return "If you assign attributes for each group, you need to specify the grouping variables.";
    case 7:
        return "For a categorical axis, tick positions must be increasing, positive integers. The number of "
               "major and minor ticks cannot be specified.";
    case 9:
        return "If you specify starting values for more than one graph, you must specify starting values for "
               "each graph.";
    case 51:
        return "Complete the current row of the \"Data display\" table before editing attributes.";
    case 52:
        return "Specify some variables to graph.";
    case 53:
        return "Type or choose a valid keyword.";
    case 54:
        return "Choose graph variables before assigning attributes for each point.";
    case 55:
        return "Choose graph variables before assigning attributes for each graph.";
    case 56:
        return format("If you give a value for %s in one row, you have to give a value in every row.", la,
                      lb);
    case 57:
        return "You can't edit attributes because there are more than 32000 points or groups.";
    case 58:
        return "Because there are more than 1000 rows, you can make changes only if the whole column is "
               "selected.";
    default:
        return {};
    }
}

void mTableMessage(int code, int a, int b) {
    const std::string text = mTableMessageText(code, a, b);
    if (text.empty()) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    show(text);
}

std::string mCrossCheckMessageText(int kind) {
    switch (kind) {
    case 101:
        return "Can't have both text and numeric categorical variables if you specify overlay or same.";
    case 102:
        return "Can't have some graphs with categorical variables and some without if you specify overlay or "
               "same.";
    case 103:
        return "The stack, cluster, and categorical variables must be distinct.";
    case 105:
        return "Grouping variables and graph variables must be the same length.";
    case 106:
        return "Choose grouping variables from your categorical, stack, and cluster variables.";
    case 107:
        return "The grouping variable must be the same as the categorical variable.";
    case 108:
        return "The starting value must be one of the values to cycle through.";
    default:
        return {};
    }
}

void mCrossCheckMessage(int kind) {
    const std::string text = mCrossCheckMessageText(kind);
    if (text.empty()) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    show(text);
}

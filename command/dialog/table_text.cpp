#include "command/dialog/table_text.h"

#include "base/assert.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "command/dialog/table_record_words.h"

#include <cctype>
#include <string>

namespace {

bool g_statusRead = false;

using table_record_words::W;

bool isBlankText(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string commandText(const CmDialogTableColumn& c) {
    const CmDialogRecord* r = mTableBookRecord();
    const int offset = W(c.def + 6);
    return r == nullptr || offset < 0 ? std::string() : r->poolText(offset);
}

INT2 add(INT2& sum, INT2 result) {
    sum = static_cast<INT2>(sum + result);
    return sum;
}

INT2 argument(const std::string& text) {
    return mEmitItemText(text);
}

INT2 special(int word, uint32_t rows, const CmTable& t) {
    const int element = W(t.def + word);
    if (element < 0 || rows == 0)
        return 0;
    g_statusRead = t.hasStatus;
    const INT2 result = mGenerateElementText(element);
    g_statusRead = false;
    return result;
}

// The write order of a table: the listed columns, or columns 1 on when it lists none.
std::vector<int> writeOrder(const CmTable& t) {
    std::vector<int> order;
    if (t.orderList >= 0) {
        const int list = t.def + 21 + W(t.def + 22 + t.orderList);
        for (int i = 0; i + 1 < t.columnCt; ++i)
            order.push_back(W(list + i));
    } else {
        for (int c = 1; c < t.columnCt; ++c)
            order.push_back(c);
    }
    return order;
}

// The display-item keyword a command writes for an item name.
std::string itemKeyword(const std::string& item) {
    const int index = mDisplayItemIndex(item);
    if (index >= 9 && index <= 10)
        return "Connect";
    if (index >= 11 && index <= 14)
        return "Symbol";
    if (index >= 6 && index <= 8)
        return "Box";
    return item;
}

std::string secondSubcommand(const std::string& item) {
    switch (mDisplayItemIndex(item)) {
    case 14:
        return ";\n    Outlier";
    case 7:
        return ";\n    CI";
    case 11:
        return ";\n    Individual";
    case 13:
    case 10:
        return ";\n    Mean";
    case 8:
        return ";\n    Range";
    default:
        return {};
    }
}

INT2 displayItem(const CmDialogTableColumn& c, uint32_t r, INT2& sum) {
    const std::string item = mColumnCell(c, r);
    if (item.empty() || mTableTextsEqualNoCase(item, mGetColumnDefault(c)))
        return sum;
    add(sum, mEmitCommandText(2, commandText(c)));
    return add(sum, mEmitCommandText(2, itemKeyword(item)));
}

INT2 graphRows(const CmTable& t, uint32_t rows) {
    INT2 sum = 0;
    const int c = t.columnCt;
    for (uint32_t r = 0; r < rows && sum == 0; ++r) {
        auto cell = [&](int k) { return mColumnCell(t.columns[static_cast<std::size_t>(k)], r); };
        if (c == 2 || c == 3) {
            if (!isBlankText(cell(1))) {
                add(sum, mEmitCommandText(2, " "));
                add(sum, argument(cell(1)));
            }
            if (c == 3 && !isBlankText(cell(2))) {
                add(sum, mEmitCommandText(2, "*"));
                add(sum, argument(cell(2)));
            }
        } else if (c == 4) {
            if (isBlankText(cell(3)))
                continue;
            if (!isBlankText(cell(2))) {
                const std::string f = cell(1).empty() ? std::string() : cell(1) + "( ";
                const std::string y = cell(2) + (cell(1).empty() ? "" : " )");
                add(sum, mEmitCommandText(2, " "));
                add(sum, mEmitCommandText(2, f + y + " *"));
            }
            add(sum, mEmitCommandText(2, " "));
            add(sum, argument(cell(3)));
        }
    }
    return sum;
}

INT2 displayRows(const CmTable& t, uint32_t rows) {
    INT2 sum = 0;
    for (uint32_t r = 0; r < rows && sum == 0; ++r) {
        const CmTable* d = mTableOf(mTableBookState().dataDisplayTable);
        const CmTable& table = d != nullptr ? *d : t;
        const CmDialogTableColumn& itemColumn = table.columns[kDisplayItemColumn];
        const std::string item = mColumnCell(itemColumn, r);
        displayItem(itemColumn, r, sum);
        // The group variables are written for attributes by group, and also when they are given
        // while the target is left at its default: a variable typed there asks for the groups.
        const std::string target = mColumnCell(table.columns[kDisplayTargetColumn], r);
        const std::string groups = mColumnCell(table.columns[kDisplayGroupsColumn], r);
        if (mTableTextsEqualNoCase(target, "Group") ||
            (!isBlankText(groups) && !mTableTextsEqualNoCase(target, "Point"))) {
            add(sum, mEmitCommandText(2, " "));
            add(sum, argument(groups));
        }
        if (const std::string second = secondSubcommand(item); !second.empty())
            add(sum, mEmitCommandText(2, second));
        if (table.columnCt > kDisplayHandlesColumn) {
            const auto& handles = table.columns[kDisplayHandlesColumn].handles;
            if (r < handles.size() && handles[r] != 0) {
                const CmTable* a = mTableOf(handles[r]);
                if (a != nullptr) {
                    mSetAttributeCache(handles[r], a->element);
                    add(sum, mTableCommandText(a->element));
                }
            }
        }
    }
    return sum;
}

INT2 attributeColumns(const CmTable& t) {
    INT2 sum = 0;
    for (int k : writeOrder(t)) {
        if (k < 1 || k >= t.columnCt || sum != 0)
            continue;
        const CmDialogTableColumn& c = t.columns[static_cast<std::size_t>(k)];
        if (!c.touched)
            continue;
        if ((c.storage == CS_ROWS && c.rowCt > 0 && mTableTextsEqualNoCase(mColumnCell(c, 0), "Auto")) ||
            (c.storage == CS_CONSTANT && !c.texts.empty() && mTableTextsEqualNoCase(c.texts[0], "Auto")))
            continue;
        std::vector<std::string> values;
        switch (c.storage) {
        case CS_LIST:
            values = c.texts;
            break;
        case CS_ROWS:
            for (uint32_t r = 0; r < c.rowCt; ++r)
                values.push_back(mColumnCell(c, r));
            break;
        case CS_CONSTANT:
        case CS_COLUMN:
            if (!c.texts.empty())
                values.push_back(c.texts[0]);
            break;
        default:
            break;
        }
        if (values.empty())
            continue;
        add(sum, mEmitCommandText(2, commandText(c)));
        for (const std::string& value : values) {
            add(sum, mEmitCommandText(2, " "));
            int number = 0;
            if (mMatchKeyword(c.def, value, number))
                add(sum, mEmitCommandText(2, std::to_string(number)));
            else
                add(sum, argument(value));
        }
    }
    return sum;
}

// The annotation cell rules of one column of row r.
INT2 annotationCell(const CmTable& t, const std::vector<int>& order, std::size_t at, uint32_t r, INT2& sum) {
    const CmDialogTableColumn& c = t.columns[static_cast<std::size_t>(order[at])];
    auto neighbourAtDefault = [&](std::size_t k) {
        if (k >= order.size() || order[k] < 1 || order[k] >= t.columnCt)
            return true;
        return mIsCellDefaultOrBlank(t.columns[static_cast<std::size_t>(order[k])], r + 1);
    };
    bool n = true;
    if ((c.flags & kColNextNeighbour) != 0)
        n = neighbourAtDefault(at + 1);
    else if ((c.flags & kColPrevNeighbour) != 0)
        n = at == 0 || neighbourAtDefault(at - 1);
    const std::string text = mColumnCell(c, r);
    switch (c.cls) {
    case SSFC_CODE: {
        const bool d = n && mIsCellDefaultOrBlank(c, r + 1);
        if (!d || (c.flags & kColAlwaysWrite) != 0)
            add(sum, mEmitCommandText(2, commandText(c) + " "));
        if (d)
            return sum;
        int number = 0;
        if (mMatchKeyword(c.def, text, number))
            return add(sum, mEmitCommandText(2, std::to_string(number)));
        return add(sum, argument(text));
    }
    case SSFC_TEXT: {
        const bool atDefault = mTableTextsEqualNoCase(text, mGetColumnDefault(c));
        if ((!text.empty() && !atDefault) || (text.empty() && (c.flags & kColAlwaysWrite) != 0)) {
            add(sum, mEmitCommandText(2, commandText(c)));
            if (W(c.argdef + 8) == 1) {
                add(sum, mEmitCommandText(2, " "));
                return add(sum, mEmitQuotedText(text, '"'));
            }
            return add(sum, mEmitStringList(text));
        }
        return sum;
    }
    case SSFC_KEYWORD:
        return displayItem(c, r, sum);
    case SSFC_VARIABLE:
        if (!isBlankText(text)) {
            add(sum, mEmitCommandText(2, " "));
            add(sum, argument(text));
        }
        return sum;
    default:
        mAssert("false", __FILE__, __LINE__);
        return sum;
    }
}

INT2 annotationRows(const CmTable& t, uint32_t rows, const CmTable* parent, CmTableHandle parentHandle) {
    INT2 sum = 0;
    const std::vector<int> order = writeOrder(t);
    for (uint32_t r = 0; r < rows && sum == 0; ++r) {
        for (std::size_t k = 0; k < order.size(); ++k)
            if (order[k] >= 1 && order[k] < t.columnCt)
                annotationCell(t, order, k, r, sum);
        if (parent != nullptr) {
            CmPushedTable pushed(parentHandle);
            const std::vector<int> parentOrder = writeOrder(*parent);
            for (std::size_t k = 0; k < parentOrder.size(); ++k)
                if (parentOrder[k] >= 1 && parentOrder[k] < parent->columnCt)
                    annotationCell(*parent, parentOrder, k, r, sum);
        }
    }
    return sum;
}

} // namespace

bool mTableStatusRead() {
    return g_statusRead;
}

INT2 mTableCommandText(int element) {
    const CmTableHandle h = mFindTable(element);
    CmTable* t = mTableOf(h);
    if (t == nullptr)
        return 0;
    if (!t->open)
        mOpenTable(h);
    INT2 sum = 0;
    CmTableHandle parentHandle = 0;
    {
        CmPushedTable pushed(h);
        t = mActiveTable();
        const uint32_t rows = t->rowCt;
        const int parentElement = W(t->def + 12);
        if (parentElement >= 0 && (parentHandle = mFindTable(parentElement)) != 0 &&
            !mTableOf(parentHandle)->open)
            mOpenTable(parentHandle);
        add(sum, special(10, rows, *t));
        if ((t->style & TT_GRAPH) != 0)
            add(sum, graphRows(*t, rows));
        else if ((t->style & TT_DATA_DISPLAY) != 0)
            add(sum, displayRows(*t, rows));
        else if ((t->style & TT_ATTRIBUTES) != 0)
            add(sum, attributeColumns(*t));
        else if ((t->style & TT_ANNOTATION_ELEMENT) != 0)
            add(sum, annotationRows(*t, rows, mTableOf(parentHandle), parentHandle));
        else
            mAssert("false", __FILE__, __LINE__);
        add(sum, special(11, rows, *mActiveTable()));
    }
    mCloseTable(h, false);
    if (parentHandle != 0 && mTableOf(parentHandle) != nullptr && mTableOf(parentHandle)->open)
        mCloseTable(parentHandle, true);
    return sum;
}

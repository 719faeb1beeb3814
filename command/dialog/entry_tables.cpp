// The tables the entry checks share while a dialog is open: the item table with its directory of
// checked text boxes, the usage maps of the variables (in use, or named in a checked box) and the
// names of the current worksheet's variables.
#include "command/dialog/entry_check.h"

#include "base/assert.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace {

struct DirectoryEntry {
    int element = 0, first = 0, count = 0;
};

struct Tables {
    bool open = false;
    std::vector<CmEntryItem> items;
    std::vector<DirectoryEntry> directory;
    std::map<std::string, std::pair<int, int>> names; // upper-case name -> kind, number
    std::array<std::vector<char>, 3> used;            // columns, constants, matrices
    bool useHiddenColumns = true;
};

Tables& tables() {
    static Tables t;
    return t;
}

int kindSlot(int kind) {
    return kind == COLUMN_VARIABLE ? 0 : kind == CONSTANT_VARIABLE ? 1 : 2;
}

int kindLimit(int kind) {
    return kind == COLUMN_VARIABLE ? kColumnLimit : kind == CONSTANT_VARIABLE ? kConstantLimit : kMatrixLimit;
}

std::string upper(const std::string& text) {
    std::string out = text.substr(0, 31);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void buildNames(std::map<std::string, std::pair<int, int>>& names) {
    names.clear();
    CmWorksheet* sheet = g_pCurrentWorksheet;
    if (sheet == nullptr)
        return;
    for (int kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
        const int last = std::min(mGetRCLastInUse(kind), kindLimit(kind));
        for (int n = 1; n <= last; ++n) {
            if (mIsVarNamed(kind, n) == 0)
                continue;
            const CmVariable* variable = sheet->mGetVariable(n, kind);
            if (variable == nullptr)
                continue;
            names.emplace(upper(variable->mGetName(false).str()), std::make_pair(kind, n));
        }
    }
}

} // namespace

bool mGetUseHiddenColumns() {
    return tables().useHiddenColumns;
}

void mSetUseHiddenColumns(bool use) {
    tables().useHiddenColumns = use;
}

void mOpenEntryTables() {
    Tables& t = tables();
    t.open = true;
    t.items.clear();
    t.directory.clear();
    buildNames(t.names);
    for (int kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
        std::vector<char>& map = t.used[static_cast<std::size_t>(kindSlot(kind))];
        map.assign(static_cast<std::size_t>(kindLimit(kind)) + 1, 0);
        const int last = std::min(mGetRCLastInUse(kind), kindLimit(kind));
        for (int n = 1; n <= last; ++n)
            if (mIsRCVarInUse(kind, n) != 0)
                map[static_cast<std::size_t>(n)] = 1;
    }
    if (CmWorksheet* sheet = g_pCurrentWorksheet; sheet != nullptr && sheet->mGetView() != nullptr)
        for (int n = 1; n <= kColumnLimit; ++n)
            if (sheet->mGetView()->mIsColumnHidden(n))
                t.used[0][static_cast<std::size_t>(n)] = 1;
    // The reserved constants K998-K1000 are never handed out.
    for (int n = 998; n <= kConstantLimit; ++n)
        t.used[1][static_cast<std::size_t>(n)] = 1;
}

void mCloseEntryTables() {
    Tables& t = tables();
    t.open = false;
    t.items.clear();
    t.directory.clear();
    t.names.clear();
    for (auto& map : t.used)
        map.clear();
}

void mClearItemDirectory() {
    tables().items.clear();
    tables().directory.clear();
}

bool mAddItemDirectory(int element, const std::vector<CmEntryItem>& items) {
    Tables& t = tables();
    if (t.directory.size() >= static_cast<std::size_t>(kMaxCheckedTextBoxes))
        return mAssert("n_text_boxes <= 40", __FILE__, __LINE__);
    if (t.items.size() + items.size() > static_cast<std::size_t>(kItemTableSize))
        return mAssert("token_info_offset <= SEL_NRGMX_OLD", __FILE__, __LINE__);
    t.directory.push_back({element, static_cast<int>(t.items.size()), static_cast<int>(items.size())});
    t.items.insert(t.items.end(), items.begin(), items.end());
    return true;
}

int mFindItems(int element, int& firstItem) {
    for (const DirectoryEntry& e : tables().directory)
        if (e.element == element) {
            firstItem = e.first;
            return e.count;
        }
    firstItem = 0;
    return 0;
}

const std::vector<CmEntryItem>& mItemTable() {
    return tables().items;
}

bool mFindName(const std::string& name, int& kind, int& number) {
    Tables& t = tables();
    std::map<std::string, std::pair<int, int>> local;
    if (!t.open)
        buildNames(local);
    const auto& names = t.open ? t.names : local;
    auto it = names.find(upper(name));
    if (it == names.end())
        return false;
    kind = it->second.first;
    number = it->second.second;
    return true;
}

bool mIsVariableUsed(int kind, int number) {
    const std::vector<char>& map = tables().used[static_cast<std::size_t>(kindSlot(kind))];
    if (map.empty())
        return mIsRCVarInUse(kind, number) != 0;
    return number >= 1 && static_cast<std::size_t>(number) < map.size() &&
           map[static_cast<std::size_t>(number)];
}

void mMarkVariableUsed(int kind, int number) {
    std::vector<char>& map = tables().used[static_cast<std::size_t>(kindSlot(kind))];
    if (number >= 1 && static_cast<std::size_t>(number) < map.size())
        map[static_cast<std::size_t>(number)] = 1;
}

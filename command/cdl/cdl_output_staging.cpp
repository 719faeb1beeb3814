#include "command/cdl/cdl_output_staging.h"

#include "command/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {
constexpr UINT4 IDS_DUPLICATE_OUTPUT = 416;
constexpr UINT4 IDS_NO_STORE_ROOM = 29;

struct Output {
    std::unique_ptr<CmVariable> variable;
    INT4 uses = 0;
};

// The staged objects of one worksheet: shared outputs by (kind, number) and scratch objects.
struct Staged {
    std::map<std::pair<INT4, INT4>, Output> outputs;
    std::vector<std::unique_ptr<CmVariable>> scratch;
};

std::map<OwnerId, Staged>& staged() {
    static std::map<OwnerId, Staged> map;
    return map;
}

std::unique_ptr<CmVariable> newObject(INT4 kind, INT4 number) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return std::make_unique<CmConstantVariable>(number, 0);
    case COLUMN_VARIABLE:
        return std::make_unique<CmColumnVariable>(number, 0);
    case MATRIX_VARIABLE:
        return std::make_unique<CmMatrixVariable>(number, 0);
    default:
        return nullptr;
    }
}

// A new object of (kind, number) of no worksheet, with the worksheet variable's data and name.
std::unique_ptr<CmVariable> makeObject(CmWorksheet& worksheet, INT4 number, INT4 kind, bool copyData,
                                       bool copyName) {
    std::unique_ptr<CmVariable> object = newObject(kind, number);
    if (!object)
        return nullptr;
    CmVariable* own = worksheet.mFindVariable(number, kind);
    if (own && copyData) {
        own->cmVarData.mCopyTo(object->cmVarData, object->cmVarId, false);
        object->mSetFormatKind(own->mGetFormatClass());
    }
    if (own && copyName && !own->mIsMacroName())
        object->mSetNameUnchecked(own->mGetName(true));
    return object;
}
} // namespace

CmVariable* mGetOutputVariable(CmWorksheet& worksheet, INT4 number, INT4 kind, bool copyData, bool& existed,
                               bool copyName) {
    existed = false;
    Output& slot = staged()[worksheet.mGetOwner()].outputs[{kind, number}];
    if (slot.variable) {
        existed = true;
    } else {
        slot.variable = makeObject(worksheet, number, kind, copyData, copyName);
        if (!slot.variable)
            return nullptr;
    }
    ++slot.uses;
    return slot.variable.get();
}

CmVariable* mNewScratchVariable(CmWorksheet& worksheet, INT4 number, INT4 kind, bool copyData, bool copyName) {
    std::unique_ptr<CmVariable> object = makeObject(worksheet, number, kind, copyData, copyName);
    if (!object)
        return nullptr;
    auto& list = staged()[worksheet.mGetOwner()].scratch;
    list.push_back(std::move(object));
    return list.back().get();
}

bool mReleaseOutputVariable(const CmVariable* variable, bool force) {
    for (auto& [owner, sheet] : staged())
        for (auto it = sheet.outputs.begin(); it != sheet.outputs.end(); ++it)
            if (it->second.variable.get() == variable) {
                if (force || --it->second.uses <= 0)
                    sheet.outputs.erase(it);
                return true;
            }
    return false;
}

bool mIsStagedVariable(const CmVariable* variable) {
    if (!variable)
        return false;
    for (auto& [owner, sheet] : staged()) {
        for (auto& [key, output] : sheet.outputs)
            if (output.variable.get() == variable)
                return true;
        for (auto& object : sheet.scratch)
            if (object.get() == variable)
                return true;
    }
    return false;
}

bool mCheckDuplicateOutputs(const CmWorksheet& worksheet, bool report) {
    auto it = staged().find(worksheet.mGetOwner());
    if (it == staged().end())
        return false;
    bool found = false;
    for (auto& [key, output] : it->second.outputs) {
        if (output.uses <= 1)
            continue;
        found = true;
        if (report) {
            CmString text;
            output.variable->mFormatName(31, text, NAME_KIND_NUMBER, 0);
            text.mTrimLeadingAndTrailingBlanks();
            mQueueMessageArgsUnique(g_MessageCollector, IDS_DUPLICATE_OUTPUT, MSG_TO_SESSION, ERROR_MSG,
                                    {text.str()});
        }
    }
    return found;
}

namespace {
// Installs one worksheet's outputs; false (message 29) when the store cannot take them.
bool commit(CmWorksheet& worksheet, Staged& sheet) {
    const bool current = mGetCurrentWorksheet() == &worksheet;
    int64_t cells = 0;
    for (auto& [key, output] : sheet.outputs)
        if (key.first != CONSTANT_VARIABLE)
            cells += output.variable->cmVarData.mGetSize();
    if (current && cells > mGetFreeCellCount()) {
        mQueueMessageArgsUnique(g_MessageCollector, IDS_NO_STORE_ROOM, MSG_TO_SESSION, ERROR_MSG, {});
        return false;
    }
    // Columns from the highest number down, then constants and matrices from the lowest up.
    std::vector<std::pair<INT4, INT4>> order;
    for (auto it = sheet.outputs.rbegin(); it != sheet.outputs.rend(); ++it)
        if (it->first.first == COLUMN_VARIABLE)
            order.push_back(it->first);
    for (INT4 kind : {CONSTANT_VARIABLE, MATRIX_VARIABLE})
        for (auto& [key, output] : sheet.outputs)
            if (key.first == kind)
                order.push_back(key);
    for (const auto& [kind, number] : order) {
        CmVariable* source = sheet.outputs[{kind, number}].variable.get();
        if (current)
            mDropVariable(kind, number);
        else
            worksheet.mDeleteVariable(kind, number);
        CmVariable* target = worksheet.mGetVariable(number, kind);
        if (!target)
            continue;
        source->mCopyTo(*target, false);
        target->cmVarData.mClearCopyMarks();
        worksheet.mSetStoreReload(true);
    }
    worksheet.mUpdateUsedRange();
    return true;
}
} // namespace

bool mCommitAllOutputs() {
    bool all = true;
    for (auto& [owner, sheet] : staged()) {
        CmWorksheet* worksheet = mGetWorkBook().mFind(owner);
        if (worksheet && !sheet.outputs.empty())
            all = commit(*worksheet, sheet) && all;
    }
    return all;
}

void mDiscardAllOutputs() {
    staged().clear();
}

INT4 mCountStagedVariables() {
    INT4 n = 0;
    for (auto& [owner, sheet] : staged())
        n += static_cast<INT4>(sheet.outputs.size() + sheet.scratch.size());
    return n;
}

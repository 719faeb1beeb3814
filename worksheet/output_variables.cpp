#include "worksheet/output_variables.h"

#include "base/assert.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <memory>

namespace {

constexpr INT4 kColumnGrowth = 21;

// Output objects belong to no worksheet (owner 0) until they are committed, so that names copied
// into them never enter a worksheet's name index.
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

} // namespace

CmWorksheet::Slots* CmWorksheet::outputsOf(INT4 kind) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return &vOutputConstants;
    case COLUMN_VARIABLE:
        return &vOutputColumns;
    case MATRIX_VARIABLE:
        return &vOutputMatrices;
    default:
        return nullptr;
    }
}

std::vector<INT4>* CmWorksheet::countsOf(INT4 kind) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return &vOutputConstantCounts;
    case COLUMN_VARIABLE:
        return &vOutputColumnCounts;
    case MATRIX_VARIABLE:
        return &vOutputMatrixCounts;
    default:
        return nullptr;
    }
}

std::list<std::unique_ptr<CmVariable>>* CmWorksheet::scratchOf(INT4 kind) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return &lScratchConstants;
    case COLUMN_VARIABLE:
        return &lScratchColumns;
    case MATRIX_VARIABLE:
        return &lScratchMatrices;
    default:
        return nullptr;
    }
}

void CmWorksheet::mGrowOutputVariables(INT4 number, INT4 kind) {
    Slots* outputs = outputsOf(kind);
    if (outputs == nullptr || number <= 0 || static_cast<size_t>(number) <= outputs->size())
        return;
    outputs->resize(static_cast<size_t>(number));
    countsOf(kind)->resize(static_cast<size_t>(number), 0);
}

namespace {
// A new output object of (kind, number) with the worksheet variable's data and name.
std::unique_ptr<CmVariable> makeObject(const CmWorksheet& worksheet, INT4 number, INT4 kind, bool copyData,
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

CmVariable* CmWorksheet::mGetOutputVariable(INT4 number, INT4 kind, bool copyData, bool& existed,
                                            bool copyName) {
    existed = false;
    if (outputsOf(kind) == nullptr || number < 1)
        return nullptr;
    mGrowOutputVariables(kind == COLUMN_VARIABLE ? number + kColumnGrowth : number, kind);
    std::unique_ptr<CmVariable>& slot = (*outputsOf(kind))[static_cast<size_t>(number - 1)];
    if (slot) {
        existed = true;
    } else {
        slot = makeObject(*this, number, kind, copyData, copyName);
        if (!slot)
            return nullptr;
    }
    ++(*countsOf(kind))[static_cast<size_t>(number - 1)];
    return slot.get();
}

CmVariable* CmWorksheet::mNewScratchVariable(INT4 number, INT4 kind, bool copyData, bool copyName) {
    auto* list = scratchOf(kind);
    if (list == nullptr)
        return nullptr;
    std::unique_ptr<CmVariable> object = makeObject(*this, number, kind, copyData, copyName);
    if (!object)
        return nullptr;
    object->cmVarId.mSetNumber(number, false);
    list->push_back(std::move(object));
    return list->back().get();
}

void CmWorksheet::mReleaseOutputVariable(INT4 number, INT4 kind, bool force) {
    Slots* outputs = outputsOf(kind);
    if (outputs == nullptr)
        return;
    if (number < 1 || static_cast<size_t>(number) > outputs->size()) {
        mAssert(kind == CONSTANT_VARIABLE ? "i4VarId >= 1 && i4VarId <= vOutputConstants.size()"
                : kind == COLUMN_VARIABLE ? "i4VarId >= 1 && i4VarId <= vOutputColumns.size()"
                                          : "i4VarId >= 1 && i4VarId <= vOutputMatrices.size()",
                __FILE__, __LINE__);
        return;
    }
    const size_t at = static_cast<size_t>(number - 1);
    INT4& count = (*countsOf(kind))[at];
    if (count > 0)
        --count;
    if (count == 0 || force) {
        dropDeferredCells((*outputs)[at].get());
        (*outputs)[at].reset();
        count = 0;
    }
}

bool CmWorksheet::mReleaseOutputObject(const CmVariable* variable, bool force) {
    for (INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        const Slots& outputs = *outputsOf(kind);
        for (size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i] && outputs[i].get() == variable) {
                mReleaseOutputVariable(static_cast<INT4>(i + 1), kind, force);
                return true;
            }
    }
    return false;
}

bool CmWorksheet::mIsOutputObject(const CmVariable* variable) const {
    if (variable == nullptr)
        return false;
    for (const Slots* outputs : {&vOutputConstants, &vOutputColumns, &vOutputMatrices})
        for (const auto& object : *outputs)
            if (object.get() == variable)
                return true;
    for (const auto* list : {&lScratchConstants, &lScratchColumns, &lScratchMatrices})
        for (const auto& object : *list)
            if (object.get() == variable)
                return true;
    return false;
}

bool CmWorksheet::mCheckDuplicateOutputs(bool report) const {
    bool found = false;
    const std::pair<const Slots*, const std::vector<INT4>*> kinds[] = {
        {&vOutputConstants, &vOutputConstantCounts},
        {&vOutputColumns, &vOutputColumnCounts},
        {&vOutputMatrices, &vOutputMatrixCounts}};
    for (const auto& [outputs, counts] : kinds) {
        for (size_t i = 0; i < outputs->size(); ++i) {
            if (!(*outputs)[i] || (*counts)[i] <= 1)
                continue;
            found = true;
            if (report) {
                CmString text;
                (*outputs)[i]->mFormatName(31, text, NAME_KIND_NUMBER, 0);
                text.mTrimLeadingAndTrailingBlanks();
                mQueueMessageArgsUnique(g_MessageCollector, MSG_DUPLICATE_OUTPUT, MSG_TO_SESSION, ERROR_MSG,
                                        {text.str()});
            }
        }
    }
    return found;
}

void CmWorksheet::dropDeferredCells(const CmVariable* object) {
    std::erase_if(vDeferredCells, [object](const DeferredCells& d) { return d.object == object; });
}

bool CmWorksheet::mDeferOutputColumnCells(CmVariable& staged, INT4 rows,
                                          std::function<bool(double*, INT4)> write) {
    if (rows <= 0 || !write ||
        std::none_of(vOutputColumns.begin(), vOutputColumns.end(),
                     [&staged](const auto& object) { return object.get() == &staged; }))
        return false;
    staged.cmVarData.mFreeBuffers();
    dropDeferredCells(&staged);
    vDeferredCells.push_back({&staged, rows, std::move(write)});
    return true;
}

bool CmWorksheet::mCommitOutputVariables() {
    const bool current = mGetCurrentWorksheet() == this;
    int64_t cells = 0;
    for (const Slots* outputs : {&vOutputColumns, &vOutputMatrices})
        for (const auto& object : *outputs)
            if (object)
                cells += object->cmVarData.mGetSize();
    for (const DeferredCells& deferred : vDeferredCells)
        cells += deferred.rows;
    // Only the current worksheet's variables live in the store.
    if (current && cells > mGetFreeCellCount()) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_NO_STORAGE_SPACE, MSG_TO_SESSION, ERROR_MSG, {});
        return false;
    }
    const auto install = [this, current](INT4 kind, INT4 number, CmVariable& source) {
        if (current)
            mDropVariable(kind, number);
        else
            mDeleteVariable(kind, number);
        CmVariable* target = mGetVariable(number, kind);
        if (target == nullptr)
            return;
        source.mCopyTo(*target, false);
        // Numbers written only now go into the new column as a reader's do: its cells in the
        // store taken at once, looked over for the missing values, extremes and precision.
        if (kind == COLUMN_VARIABLE)
            for (const DeferredCells& deferred : vDeferredCells)
                if (deferred.object == &source)
                    target->cmVarData.mSetNumericValuesFrom(deferred.rows, 1, deferred.write, true, true);
        target->cmVarData.mClearCopyMarks();
        mSetStoreReload(true);
        // The staged cells are in the worksheet now: their memory goes before the next
        // output's is taken in the store.
        if (current && kind != CONSTANT_VARIABLE)
            source.cmVarData.mFreeBuffers();
    };
    for (size_t i = vOutputColumns.size(); i-- > 0;)
        if (vOutputColumns[i])
            install(COLUMN_VARIABLE, static_cast<INT4>(i + 1), *vOutputColumns[i]);
    for (INT4 kind : {CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
        Slots& outputs = *outputsOf(kind);
        for (size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i])
                install(kind, static_cast<INT4>(i + 1), *outputs[i]);
    }
    vDeferredCells.clear();
    mUpdateUsedRange();
    return true;
}

void CmWorksheet::mDeleteOutputVariables() {
    vDeferredCells.clear();
    for (INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        for (auto& object : *outputsOf(kind))
            object.reset();
        std::fill(countsOf(kind)->begin(), countsOf(kind)->end(), 0);
    }
}

void CmWorksheet::mClearScratchVariables() {
    lScratchConstants.clear();
    lScratchColumns.clear();
    lScratchMatrices.clear();
}

INT4 CmWorksheet::mCountOutputObjects() const {
    INT4 count = 0;
    for (const Slots* outputs : {&vOutputConstants, &vOutputColumns, &vOutputMatrices})
        for (const auto& object : *outputs)
            count += object ? 1 : 0;
    return count +
           static_cast<INT4>(lScratchConstants.size() + lScratchColumns.size() + lScratchMatrices.size());
}

// ---- across the open worksheets ----

namespace {
bool hasOutputs(CmWorksheet& worksheet) {
    return worksheet.mCountOutputObjects() > 0;
}
} // namespace

bool mCommitAllOutputs() {
    bool all = true;
    mGetWorkBook().mForEach([&all](CmWorksheet& worksheet) {
        if (hasOutputs(worksheet))
            all = worksheet.mCommitOutputVariables() && all;
    });
    mCompactCellStore(g_CellStore);
    return all;
}

void mDiscardAllOutputs() {
    mGetWorkBook().mForEach([](CmWorksheet& worksheet) {
        worksheet.mDeleteOutputVariables();
        worksheet.mClearScratchVariables();
    });
}

bool mReleaseOutputObject(const CmVariable* variable, bool force) {
    bool released = false;
    mGetWorkBook().mForEach([&](CmWorksheet& worksheet) {
        if (!released)
            released = worksheet.mReleaseOutputObject(variable, force);
    });
    return released;
}

bool mIsOutputVariable(const CmVariable* variable) {
    bool found = false;
    mGetWorkBook().mForEach(
        [&](CmWorksheet& worksheet) { found = found || worksheet.mIsOutputObject(variable); });
    return found;
}

INT4 mCountOutputVariables() {
    INT4 count = 0;
    mGetWorkBook().mForEach([&count](CmWorksheet& worksheet) { count += worksheet.mCountOutputObjects(); });
    return count;
}

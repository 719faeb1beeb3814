#include "data/manip/split_command.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_cmnd_utilities.h"
#include "command/cdl/cdl_command.h"
#include "data/manip/row_groups.h"
#include "data/manip/standard_command_run.h"
#include "data/manip/worksheet_columns.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace {

constexpr INT4 kSplitCommandMaxGroups = 50;

// The options of SPLIT, built for one command.
struct CmSplitCommand {
    std::vector<CmVariable*> byColumns;
    std::vector<CmVariable*> columns;
    std::vector<CmVariable*> matrices;
    bool includeMatrices = true;
    bool includeConstants = true;
    bool missingsGroup = false;

    bool read(const CDLKSXCommand& command);
    bool execute();
};

bool CmSplitCommand::read(const CDLKSXCommand& command) {
    for (const auto& object : command.mGetSubcommands()) {
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        const std::string name = object->mGetName().str();
        if (sub != nullptr && name == "BY") {
            if (sub->mGetInputColumnsFrom(0, byColumns) < 1)
                return false;
        } else if (sub != nullptr && name == "COLUMNS") {
            if (sub->mGetInputColumnsFrom(0, columns) < 1)
                return false;
        } else if (sub != nullptr && name == "MATRICES") {
            if (sub->mGetInputMatricesFrom(0, matrices) < 1)
                return false;
        } else if (name == "NOMATRICES") {
            includeMatrices = false;
        } else if (name == "NOCONSTANTS") {
            includeConstants = false;
        } else if (name == "MISSINGS") {
            missingsGroup = true;
        } else {
            mAssert("false", "Split", 0);
        }
    }
    return !byColumns.empty();
}

std::vector<INT4> numbersOf(const std::vector<CmVariable*>& variables) {
    std::vector<INT4> numbers;
    for (const CmVariable* v : variables)
        numbers.push_back(v->cmVarId.mGetNumber());
    return numbers;
}

// A stored constant: its number and value or text.
struct TakenConstant {
    INT4 number = 0;
    bool text = false;
    double value = 0.0;
    std::string textValue;
    CmString name;
};

bool CmSplitCommand::execute() {
    CmWorksheet* sheet = g_pCurrentWorksheet;
    if (sheet == nullptr)
        return false;
    const INT4 n = byColumns.front()->cmVarData.mGetRowCt();
    std::vector<ColumnValues> byValues;
    for (const CmVariable* by : byColumns)
        byValues.push_back(mReadColumnValues(by->cmVarId.mGetNumber()));
    const std::vector<INT4> rows = mRowsOfGroupValues(byValues, n, missingsGroup);
    if (rows.empty()) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_SPLIT_ALL_ROWS_EXCLUDED, MSG_TO_SESSION, ERROR_MSG,
                                {});
        return false;
    }
    if (static_cast<INT4>(rows.size()) < n)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_ROWS_EXCLUDED_MISSING_BY, MSG_TO_SESSION, NOTE_MSG,
                                {n - static_cast<INT4>(rows.size())});
    const RowGroups groups = mGroupRows(byColumns, byValues, rows, kSplitCommandMaxGroups);
    if (groups.tooMany) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_SPLIT_TOO_MANY_GROUPS, MSG_TO_SESSION, ERROR_MSG,
                                {kSplitCommandMaxGroups});
        return false;
    }
    std::vector<INT4> columnNumbers;
    INT4 left = 0;
    for (const INT4 c : columns.empty() ? mColumnsInUse() : numbersOf(columns)) {
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) == n)
            columnNumbers.push_back(c);
        else
            ++left;
    }
    if (left > 0)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_COLUMNS_EXCLUDED_LENGTH, MSG_TO_SESSION, NOTE_MSG,
                                {left});
    std::vector<CmVariable*> takenMatrices;
    if (includeMatrices) {
        left = 0;
        CDLCmndUtilities::mSelectVariablesOfLength(n, matrices, takenMatrices, left);
        if (left > 0)
            mQueueMessageArgsUnique(g_MessageCollector, MSG_MATRICES_EXCLUDED_LENGTH, MSG_TO_SESSION,
                                    NOTE_MSG, {left});
    }
    std::vector<TakenConstant> constants;
    if (includeConstants)
        for (const INT4 k : mVariablesInUse(CONSTANT_VARIABLE)) {
            TakenConstant constant;
            constant.number = k;
            constant.text = mIsConstantTextByRef(k) != 0;
            if (constant.text)
                constant.textValue = mConstantText(k);
            else
                mGetConstant(k, &constant.value);
            if (sheet->mHasVarName(CONSTANT_VARIABLE, k))
                constant.name = sheet->mGetVarName(CONSTANT_VARIABLE, k, false);
            constants.push_back(std::move(constant));
        }
    std::vector<CmVariable*> sourceColumns;
    for (const INT4 c : columnNumbers)
        sourceColumns.push_back(sheet->mGetVariable(c, COLUMN_VARIABLE));
    const CmString title = sheet->mGetTitle();
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    for (const auto& [key, groupRows] : groups.rows) {
        std::string value;
        const std::vector<std::string>& parts = groups.values.at(key);
        for (std::size_t c = 0; c < parts.size(); ++c) {
            if (c > 0)
                value.append(1, separator).append(1, ' ');
            value += parts[c];
        }
        if (!mOpenTitledWorksheet(CmString((title.str() + "(" + value + ")").c_str())))
            return false;
        CDLCmndUtilities::mCopyColumnRows(sourceColumns, *g_pCurrentWorksheet, groupRows);
        CDLCmndUtilities::mCopyMatrixRows(takenMatrices, *g_pCurrentWorksheet, groupRows);
        for (const TakenConstant& k : constants) {
            if (k.text)
                mSetAlphaConstant(k.number, k.textValue.c_str());
            else
                mSetConstant(k.number, k.value);
            if (!k.name.IsEmpty())
                g_pCurrentWorksheet->mSetVarLabel(CONSTANT_VARIABLE, k.number, k.name, true, false);
        }
    }
    return true;
}

} // namespace

bool mExecSplit(CDLCommandBase* command) {
    return mReadAndExecute<CmSplitCommand>(command);
}

#include "data/manip/subset_command.h"

#include "base/assert.h"
#include "command/cdl/cdl_cmnd_utilities.h"
#include "command/cdl/cdl_command.h"
#include "data/let/let_where.h"
#include "data/manip/standard_command_run.h"
#include "data/manip/worksheet_columns.h"
#include "graph/files/brushed_row_flags.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

void queue(UINT4 id, INT4 severity, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, severity, args);
}

std::vector<INT4> subsetColumnNumbers(const std::vector<CmVariable*>& variables) {
    std::vector<INT4> numbers;
    for (const CmVariable* v : variables)
        numbers.push_back(v->cmVarId.mGetNumber());
    return numbers;
}

struct SubsetCmd {
    CmString name;
    CmString condition;
    bool conditionGiven = false;
    bool brushed = false;
    bool include = false;
    bool includeOrExcludeSeen = false;
    std::vector<INT4> rows;
    std::vector<CmVariable*> columns;
    std::vector<CmVariable*> matrices;
    bool copyMatrices = true;
    bool copyConstants = true;

    bool read(const CDLKSXCommand& command);
    // False when the command failed with messages 258 or 259.
    bool execute();
};

bool SubsetCmd::read(const CDLKSXCommand& command) {
    for (const auto& object : command.mGetSubcommands()) {
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        const std::string word = object->mGetName().str();
        if (word == "INCLUDE" || word == "EXCLUDE") {
            include = word == "INCLUDE";
            includeOrExcludeSeen = true;
        } else if (word == "NAME" && sub != nullptr) {
            sub->mGetInputArgWholeText(0, name);
        } else if (word == "BRUSHED") {
            brushed = true;
        } else if (word == "WHERE" && sub != nullptr) {
            sub->mGetInputArgWholeText(0, condition);
            conditionGiven = true;
            brushed = false;
        } else if (word == "ROWS" && sub != nullptr) {
            // The row numbers come as one column (constants are collected into it) or several.
            rows.clear();
            for (std::size_t i = 0; i < sub->m_vInputArgs.size(); ++i) {
                const CDLCommandArg& arg = sub->m_vInputArgs[i];
                if (arg.mGetKind() == CDL_ARG_COLUMN && arg.m_pcmWorksheetVar != nullptr) {
                    const ColumnValues values = mVariableValues(*arg.m_pcmWorksheetVar);
                    for (const double v : values.numbers)
                        rows.push_back(mCDLRoundToInt(v));
                } else {
                    rows.push_back(sub->mGetInputArgInt(static_cast<INT4>(i)));
                }
            }
            if (rows.empty())
                return false;
        } else if (word == "COLUMNS" && sub != nullptr) {
            if (sub->mGetInputColumnsFrom(0, columns) < 1)
                return false;
        } else if (word == "MATRICES" && sub != nullptr) {
            if (sub->mGetInputMatricesFrom(0, matrices) < 1)
                return false;
        } else if (word == "NOMATRICES") {
            copyMatrices = false;
        } else if (word == "NOCONSTANTS") {
            copyConstants = false;
        } else {
            mAssert("false", "Subset", 0);
        }
    }
    if (!includeOrExcludeSeen) {
        queue(MSG_SUBSET_INCLUDE_OR_EXCLUDE, ERROR_MSG);
        return false;
    }
    return true;
}

bool SubsetCmd::execute() {
    CmWorksheet* sheet = g_pCurrentWorksheet;
    if (sheet == nullptr)
        return false;
    const std::vector<INT4> inUse = mColumnsInUse();
    INT4 rowCount = 0;
    for (const INT4 c : inUse)
        rowCount = std::max(rowCount, mGetRCRowCtByRef(COLUMN_VARIABLE, c));
    if (rowCount == 0) {
        queue(MSG_SUBSET_NO_DATA, ERROR_MSG);
        return false;
    }
    const std::vector<INT4> given = columns.empty() ? inUse : subsetColumnNumbers(columns);
    std::vector<INT4> chosen; // ascending, distinct
    INT4 length = 0;
    bool invalidRows = false;
    if (brushed) {
        length = rowCount;
        if (!include) {
            length = 0;
            for (const INT4 c : inUse) {
                const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
                if (n > 0 && (length == 0 || n < length))
                    length = n;
            }
        }
        std::vector<char> flags(static_cast<std::size_t>(std::max<INT4>(length, 0)), 0);
        if (length > 0)
            mGetBrushedRowFlags(1, length, flags.data(), sheet->mGetOwner());
        for (INT4 r = 1; r <= length; ++r)
            if (flags[static_cast<std::size_t>(r - 1)] != 0)
                chosen.push_back(r);
    } else if (conditionGiven) {
        std::vector<INT4> flags(static_cast<std::size_t>(rowCount), 0);
        INT4 evaluated = rowCount;
        const std::string text = condition.str();
        mEvaluateWhereCondition(text.c_str(), static_cast<INT4>(text.size()), flags.data(), evaluated);
        if (evaluated < 0) {
            queue(MSG_SUBSET_NO_DATA, ERROR_MSG);
            return false;
        }
        length = evaluated > 0 ? std::min(rowCount, evaluated) : rowCount;
        for (INT4 r = 1; evaluated > 0 && r <= length; ++r)
            if (flags[static_cast<std::size_t>(r - 1)] != 0)
                chosen.push_back(r);
    } else {
        for (const INT4 c : given)
            length = std::max(length, mGetRCRowCtByRef(COLUMN_VARIABLE, c));
        std::set<INT4> listed;
        for (const INT4 r : rows) {
            if (r > length || r < 1)
                invalidRows = true;
            else
                listed.insert(r);
        }
        chosen.assign(listed.begin(), listed.end());
    }
    if (invalidRows)
        queue(MSG_SUBSET_INVALID_ROWS, WARNING_MSG);
    if (length == 0) {
        queue(MSG_SUBSET_NO_DATA, ERROR_MSG);
        return false;
    }
    if (!include) {
        std::vector<INT4> kept;
        std::size_t next = 0;
        for (INT4 r = 1; r <= length; ++r) {
            while (next < chosen.size() && chosen[next] < r)
                ++next;
            if (next >= chosen.size() || chosen[next] != r)
                kept.push_back(r);
        }
        chosen = std::move(kept);
    }
    if (chosen.empty()) {
        queue(MSG_SUBSET_NO_ROWS, ERROR_MSG);
        return true;
    }
    std::vector<INT4> copied;
    INT4 excluded = 0;
    for (const INT4 c : given) {
        if (brushed || mGetRCRowCtByRef(COLUMN_VARIABLE, c) == length)
            copied.push_back(c);
        else
            ++excluded;
    }
    if (excluded > 0)
        queue(MSG_COLUMNS_EXCLUDED_LENGTH, NOTE_MSG, {excluded});
    if (copied.empty()) {
        queue(MSG_SUBSET_NO_COLUMNS, ERROR_MSG);
        return false;
    }
    // The matrices of the subset's length; the stored constants are read before the new
    // worksheet is opened.
    std::vector<CmVariable*> takenMatrices;
    if (copyMatrices) {
        excluded = 0;
        CDLCmndUtilities::mSelectVariablesOfLength(length, matrices, takenMatrices, excluded);
        if (excluded > 0)
            queue(MSG_MATRICES_EXCLUDED_LENGTH, NOTE_MSG, {excluded});
    }
    struct Constant {
        INT4 number;
        bool text;
        double value;
        std::string textValue;
    };
    std::vector<Constant> constants;
    if (copyConstants)
        for (const INT4 k : mVariablesInUse(CONSTANT_VARIABLE)) {
            Constant constant{k, mIsConstantTextByRef(k) != 0, 0.0, {}};
            if (constant.text)
                constant.textValue = mConstantText(k);
            else
                mGetConstant(k, &constant.value);
            constants.push_back(std::move(constant));
        }
    std::vector<CmVariable*> sourceColumns;
    for (const INT4 c : copied)
        sourceColumns.push_back(sheet->mGetVariable(c, COLUMN_VARIABLE));
    CmString title = name;
    if (title.IsEmpty())
        mFormatMessageText(g_MessageCollector, MSG_SUBSET_NAME, title, {sheet->mGetTitle().str()});
    if (!mOpenTitledWorksheet(title))
        return false;
    CDLCmndUtilities::mCopyColumnRows(sourceColumns, *g_pCurrentWorksheet, chosen);
    CDLCmndUtilities::mCopyMatrixRows(takenMatrices, *g_pCurrentWorksheet, chosen);
    for (const Constant& k : constants) {
        if (k.text)
            mSetAlphaConstant(k.number, k.textValue.c_str());
        else
            mSetConstant(k.number, k.value);
    }
    const CmString made = g_pCurrentWorksheet->mGetTitle();
    if (made.IsEmpty())
        queue(MSG_SUBSET_CREATED_UNNAMED, PLAIN_MSG);
    else
        queue(MSG_SUBSET_CREATED, PLAIN_MSG, {made.str()});
    return true;
}

} // namespace

bool mSubsetCommand(CDLCommandBase* command) {
    return mReadAndExecute<SubsetCmd>(command);
}

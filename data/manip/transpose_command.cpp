#include "data/manip/transpose_command.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_command.h"
#include "data/manip/standard_command_run.h"
#include "data/manip/worksheet_columns.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <string>

namespace {

constexpr INT4 kTransposeMaxColumns = 4000;

std::string resourceText(unsigned id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

bool transposeFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

INT4 numberOf(const CmVariable* v) {
    return v != nullptr ? v->cmVarId.mGetNumber() : 0;
}

// The column's name as the worksheet shows it: its name, or C and its number.
std::string shownName(INT4 column) {
    if (g_pCurrentWorksheet != nullptr && g_pCurrentWorksheet->mHasVarName(COLUMN_VARIABLE, column))
        return g_pCurrentWorksheet->mGetVarName(COLUMN_VARIABLE, column, false).str().substr(0, 31);
    std::string name(1, 'C');
    return name.append(std::to_string(column));
}

// The options of TRANSPOSE, built for one command.
struct CmTransposeColumns {
    bool m_bAfter = false;
    bool m_bColumnInput = true;
    bool m_bStoreColumns = true;
    bool m_bLabels = false;
    bool m_bNewWorksheet = true;
    bool m_bVarNames = false;
    INT4 k = 0; // input columns (or matrix columns)
    INT4 n = 0; // rows of the first input column (or of the matrix)
    CmString m_cmWorksheetName;
    std::vector<INT4> inputColumns;
    std::vector<INT4> outputColumns;
    INT4 labelsColumn = 0;
    INT4 varNamesColumn = 0;
    INT4 inputMatrix = 0;
    INT4 lastUsedColumn = 0;
    // The output variables named on the command line, bound by the command-definition layer;
    // they are written as objects and reach the worksheet when the command succeeds.
    std::vector<CmVariable*> outputColumnObjects;
    CmVariable* labelsObject = nullptr;
    CmVariable* outputMatrixObject = nullptr;

    bool read(const CDLKSXCommand& command);
    bool execute();
};

bool CmTransposeColumns::read(const CDLKSXCommand& command) {
    const std::string pattern = command.mGetPatternName().str();
    if (pattern == "COL_INPUT" || pattern == "COL_MAT_PAT") {
        std::vector<CmVariable*> columns;
        if (command.mGetInputColumnsFrom(0, columns) < 1)
            return false;
        for (const CmVariable* c : columns)
            inputColumns.push_back(numberOf(c));
        k = static_cast<INT4>(inputColumns.size());
        n = mGetRCRowCtByRef(COLUMN_VARIABLE, inputColumns.front());
    } else if (pattern == "MAT_COL_PAT" || pattern == "MAT_MAT_PAT") {
        inputMatrix = numberOf(command.mGetInputMatrix(0));
        n = mGetRCRowCtByRef(MATRIX_VARIABLE, inputMatrix);
        k = mGetRCColCtByRef(MATRIX_VARIABLE, inputMatrix);
        m_bColumnInput = false;
    } else {
        mAssert("false", "Transpose", 0);
        return false;
    }
    if (command.m_vOutputArgs.empty()) {
        for (const auto& object : command.mGetSubcommands()) {
            const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
            const std::string name = object->mGetName().str();
            if (sub != nullptr && name == "VARNAMES") {
                varNamesColumn = numberOf(sub->mGetInputColumn(0));
                if (mGetRCRowCtByRef(COLUMN_VARIABLE, varNamesColumn) != n)
                    return transposeFail(MSG_TRANSPOSE_COUNT, {"VARNAMES Rows"});
                m_bVarNames = true;
            } else if (sub != nullptr && name == "STORE") {
                m_bNewWorksheet = false;
                if (sub->mGetPatternName().str() == "COL_OUTPUT") {
                    std::vector<CmVariable*> columns;
                    sub->mGetOutputColumnsFrom(0, columns);
                    if (static_cast<INT4>(columns.size()) != n)
                        return transposeFail(MSG_TRANSPOSE_COUNT, {"STORE Columns"});
                    outputColumnObjects = columns;
                } else {
                    outputMatrixObject = sub->mGetOutputMatrix(0);
                    m_bStoreColumns = false;
                    if (m_bColumnInput && mIsRCVarAlpha(COLUMN_VARIABLE, inputColumns.front()) != 0)
                        return transposeFail(MSG_NUMERIC_EXPECTED);
                }
            } else if (sub != nullptr && name == "LABELS") {
                m_bLabels = true;
                labelsObject = sub->mGetOutputColumn(0);
            } else if (name == "NEW") {
                m_bNewWorksheet = true;
            } else if (sub != nullptr && name == "NAME") {
                sub->mGetInputArgWholeText(0, m_cmWorksheetName);
            } else if (name == "AFTER") {
                m_bAfter = true;
                m_bNewWorksheet = false;
                lastUsedColumn =
                    g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetLastColumnInUse() : 0;
            } else {
                mAssert("false", "Transpose", 0);
                return false;
            }
        }
    } else if (pattern == "COL_MAT_PAT" || pattern == "MAT_MAT_PAT") {
        outputMatrixObject = command.mGetOutputMatrix(0);
        m_bStoreColumns = false;
        m_bNewWorksheet = false;
        m_bVarNames = false;
    } else {
        std::vector<CmVariable*> columns;
        command.mGetOutputColumnsFrom(0, columns);
        m_bNewWorksheet = false;
        if (static_cast<INT4>(columns.size()) != n)
            return transposeFail(MSG_TRANSPOSE_COUNT, {"Columns"});
        outputColumnObjects = columns;
    }
    if (m_bVarNames && !m_bStoreColumns)
        return transposeFail(MSG_SUBCOMMAND_EXCLUDED, {"VARNAMES"});
    if (m_bLabels && m_bNewWorksheet)
        return transposeFail(MSG_SUBCOMMAND_EXCLUDED, {"LABELS"});
    if ((m_bNewWorksheet || m_bAfter) &&
        n + (m_bNewWorksheet ? 0 : lastUsedColumn) + 1 > kTransposeMaxColumns)
        return transposeFail(MSG_TOO_MANY_COLUMNS);
    return true;
}

bool CmTransposeColumns::execute() {
    // Everything is read from the input worksheet first.
    std::vector<ColumnValues> inputs; // input columns, or the matrix's columns
    std::vector<std::string> labels;
    if (m_bColumnInput) {
        for (const INT4 c : inputColumns) {
            inputs.push_back(mReadColumnValues(c));
            labels.push_back(shownName(c));
        }
    } else {
        for (INT4 c = 1; c <= k; ++c) {
            ColumnValues values;
            for (INT4 r = 1; r <= n; ++r)
                values.numbers.push_back(mGetNumericMatrixCell(inputMatrix, r, c));
            inputs.push_back(std::move(values));
            std::string label = resourceText(STR_TRANSPOSE_LABEL);
            labels.push_back(label.append(1, ' ').append(std::to_string(c)));
        }
    }
    std::vector<std::string> names;
    if (m_bVarNames) {
        const ColumnValues v = mReadColumnValues(varNamesColumn);
        for (INT4 r = 0; r < n; ++r) {
            const auto at = static_cast<std::size_t>(r);
            if (v.isText())
                names.push_back(mTrimText(v.texts[at]));
            else if (v.numbers[at] == kMissingValue)
                names.emplace_back("*");
            else
                names.push_back(mFormatColumnCellRaw(varNamesColumn, r + 1));
        }
    }
    TakenColumn like;
    if (m_bColumnInput)
        like.attributes = std::make_shared<SavedColumnAttributes>(std::vector<INT4>{inputColumns.front()});
    bool labelsMade = false;
    if (m_bNewWorksheet || m_bAfter) {
        if (m_bNewWorksheet) {
            const CmString title = m_cmWorksheetName.IsEmpty() ? CmString("Worksheet") : m_cmWorksheetName;
            if (mOpenNewWorksheet() == 0 || g_pCurrentWorksheet == nullptr)
                return false;
            if (!m_cmWorksheetName.IsEmpty()) {
                g_pCurrentWorksheet->mSetTitle(title, false);
                g_pCurrentWorksheet->mUpdateCurrentTitle();
            }
        }
        const INT4 first = (m_bNewWorksheet ? 0 : lastUsedColumn) + 1;
        if (!m_bLabels) {
            labelsColumn = first;
            labelsMade = true;
        }
        for (INT4 j = 0; j < n; ++j)
            outputColumns.push_back(first + 1 + j);
    }
    if (!m_bStoreColumns) {
        // A matrix of k rows and n columns: element (c, j) is row j of input column c.
        std::vector<double> cells(
            static_cast<std::size_t>(k) * static_cast<std::size_t>(std::max<INT4>(n, 0)), kMissingValue);
        for (INT4 c = 0; c < k; ++c) {
            const ColumnValues& in = inputs[static_cast<std::size_t>(c)];
            for (INT4 j = 0; j < n && j < in.rows(); ++j)
                if (!in.isText())
                    cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(k) +
                          static_cast<std::size_t>(c)] = in.numbers[static_cast<std::size_t>(j)];
        }
        return outputMatrixObject != nullptr &&
               outputMatrixObject->cmVarData.mSetNumericVector(k, n, cells, true);
    } else {
        // Output column j, row c = row j of input c; rows of longer inputs past n have no place.
        INT4 width = 0;
        for (const ColumnValues& in : inputs)
            width = std::max(width, in.width);
        const bool text = !inputs.empty() && inputs.front().isText();
        const auto outputs = static_cast<INT4>(std::max(outputColumns.size(), outputColumnObjects.size()));
        for (INT4 j = 0; j < n && j < outputs; ++j) {
            ColumnValues out;
            out.width = text ? std::max<INT4>(width, 1) : 0;
            for (const ColumnValues& in : inputs) {
                const bool present = j < in.rows();
                const auto at = static_cast<std::size_t>(j);
                if (text)
                    out.texts.push_back(present && in.isText() ? in.texts[at] : std::string());
                else
                    out.numbers.push_back(present && !in.isText() ? in.numbers[at] : kMissingValue);
            }
            const CmString name = m_bVarNames ? CmString(names[static_cast<std::size_t>(j)]) : CmString();
            if (!outputColumnObjects.empty()) {
                CmVariable* object = outputColumnObjects[static_cast<std::size_t>(j)];
                if (!mPutValuesIntoVariable(*object, out))
                    return false;
                if (!name.IsEmpty())
                    object->mSetLabel(name, false, true, false, false);
            } else if (!mPutColumn(outputColumns[static_cast<std::size_t>(j)], like, out, name)) {
                return false;
            }
        }
    }
    if (labelsColumn > 0 || labelsObject != nullptr) {
        ColumnValues column;
        for (const std::string& label : labels)
            column.width = std::max<INT4>(column.width, static_cast<INT4>(label.size()));
        column.width = std::max<INT4>(column.width, 1);
        column.texts = labels;
        if (labelsObject != nullptr)
            return mPutValuesIntoVariable(*labelsObject, column);
        TakenColumn plain;
        if (!mPutColumn(labelsColumn, plain, column,
                        labelsMade ? CmString(resourceText(STR_TRANSPOSE_LABELS)) : CmString()))
            return false;
    }
    return true;
}

} // namespace

bool mExecTranspose(CDLCommandBase* command) {
    return mReadAndExecute<CmTransposeColumns>(command);
}

#include "data/manip/copy_command.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "command/data_window_calls.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/token_scanner.h"
#include "data/manip/column_values.h"
#include "data/manip/manip_report.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <string_view>

CopyState g_CopyState;

namespace {

constexpr INT4 kCopyCommandMaxSubcommandLines = 10000;
constexpr char kCopyCommandWords[] = "OMITUSE ";
constexpr INT4 kCopyCommandCodes[] = {PATTERN_OWN_SCAN, PATTERN_OWN_SCAN};
enum : INT4 { KEY_OMIT = SUBC_FIRST_KEYWORD, KEY_USE };

enum : INT4 {
    FORM_COLUMNS = 1,
    FORM_MATRIX_TO_COLUMNS,
    FORM_COLUMNS_TO_MATRIX,
    FORM_MATRIX,
    FORM_TO_CONSTANTS
};
enum : INT4 { FORM_CONSTANTS = 6, FORM_VALUES_TO_COLUMN = 7 };

bool fromTerminal() {
    return mInputAtInteractiveTerminal();
}

// Queues a message with severity 4 and makes the executor do nothing.
void refuse(CopyState& s, INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    s.skip = true;
}

CopyArgument argumentAt(INT4 n) {
    CopyArgument a;
    a.kind = mGetArgKind(n);
    a.id = mGetArgId(n);
    a.number = mGetArgNumber(n);
    if (a.kind == ARG_NUMBER && a.number == kTextArgumentMarker) {
        a.text = true;
        a.textValue = mTrimText(mLoadTextFromWords(a.id));
    } else if (a.kind == ARG_CONSTANT && mIsConstantTextByRef(a.id) != 0) {
        a.text = true;
        a.textValue = mConstantText(a.id);
    }
    return a;
}

bool isValueKind(INT4 kind) {
    return kind == ARG_NUMBER || kind == ARG_CONSTANT;
}

INT4 classify(const std::vector<CopyArgument>& args) {
    const INT4 first = args.front().kind, last = args.back().kind;
    if (first == ARG_COLUMN && last == ARG_CONSTANT)
        return FORM_TO_CONSTANTS;
    if (isValueKind(first) && last == ARG_CONSTANT)
        return FORM_CONSTANTS;
    if (isValueKind(first) && last == ARG_COLUMN)
        return FORM_VALUES_TO_COLUMN;
    if (first == ARG_MATRIX && last == ARG_MATRIX && args.size() <= 2)
        return FORM_MATRIX;
    if (last == ARG_MATRIX)
        return FORM_COLUMNS_TO_MATRIX;
    if (first == ARG_MATRIX)
        return FORM_MATRIX_TO_COLUMNS;
    return FORM_COLUMNS;
}

void checkMatrixForm(CopyState& s) {
    if (mGetSevereErrorCount() > 0) {
        s.skip = true;
        return;
    }
    const INT4 matrix = s.args.front().id;
    const INT4 rows = mGetRCRowCtByRef(MATRIX_VARIABLE, matrix);
    const INT4 cols = mGetRCColCtByRef(MATRIX_VARIABLE, matrix);
    if (rows <= 0 || cols <= 0)
        return refuse(s, MSG_NO_DATA_IN_MATRIX);
    s.longest = s.shortest = rows;
    if (s.form != FORM_MATRIX_TO_COLUMNS)
        return;
    const auto n = static_cast<INT4>(s.args.size());
    if (n - 1 != cols)
        return refuse(s, MSG_ILLEGAL_ARGUMENT_COUNT);
    for (INT4 i = 1; i < n; ++i)
        if (s.args[static_cast<std::size_t>(i)].kind != ARG_COLUMN)
            return refuse(s, MSG_ILLEGAL_ARGUMENT);
}

void checkColumnInputs(CopyState& s) {
    const auto n = static_cast<INT4>(s.args.size());
    const INT4 inputs = s.form == FORM_COLUMNS ? n / 2 : n - 1;
    for (INT4 i = 0; i < inputs; ++i) {
        const CopyArgument& a = s.args[static_cast<std::size_t>(i)];
        if (a.kind != ARG_COLUMN)
            return refuse(s, MSG_ILLEGAL_ARGUMENT);
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, a.id);
        if (s.form == FORM_COLUMNS_TO_MATRIX && (mIsRCVarAlpha(COLUMN_VARIABLE, a.id) != 0 || rows < 0))
            return refuse(s, MSG_ILLEGAL_TEXT_DATA);
        s.longest = std::max(s.longest, rows);
        s.shortest = std::min(s.shortest, rows);
        if (rows <= 0)
            return refuse(s, MSG_NO_DATA);
    }
    if (s.form == FORM_COLUMNS && n % 2 != 0)
        refuse(s, MSG_ILLEGAL_SEQUENCE);
}

void checkToConstants(CopyState& s) {
    const auto n = static_cast<INT4>(s.args.size());
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, s.args.front().id);
    if (rows < 0)
        return refuse(s, MSG_ILLEGAL_ARGUMENT);
    if (rows < n - 1)
        return refuse(s, MSG_ILLEGAL_ARGUMENT_COUNT);
    s.longest = s.shortest = rows;
    for (INT4 i = 1; i < n; ++i)
        if (s.args[static_cast<std::size_t>(i)].kind != ARG_CONSTANT)
            return refuse(s, MSG_ILLEGAL_SEQUENCE);
}

void checkConstants(CopyState& s) {
    const auto n = static_cast<INT4>(s.args.size());
    if (n % 2 != 0)
        return refuse(s, MSG_ILLEGAL_ARGUMENT_COUNT);
    for (INT4 i = 0; i < n / 2; ++i) {
        CopyArgument& a = s.args[static_cast<std::size_t>(i)];
        if (a.text)
            continue;
        const INT4 errors = mGetErrorCount();
        a.number = mGetArgReal(i + 1);
        if (mGetErrorCount() > errors) {
            s.skip = true;
            return;
        }
    }
    for (INT4 i = n / 2; i < n; ++i)
        if (s.args[static_cast<std::size_t>(i)].kind != ARG_CONSTANT)
            return refuse(s, MSG_ILLEGAL_SEQUENCE);
}

void checkValuesToColumn(CopyState& s) {
    const bool text = s.args.front().text;
    for (std::size_t i = 0; i + 1 < s.args.size(); ++i) {
        CopyArgument& a = s.args[i];
        if (a.text != text || !isValueKind(a.kind)) {
            mPutErrorLine(mStringText(MSG_MIXING_TEXT_AND_NUMERICAL_CONSTANTS));
            s.skip = true;
            return;
        }
        if (text) {
            s.widestText = std::max(s.widestText, static_cast<INT4>(a.textValue.size()));
            continue;
        }
        const INT4 errors = mGetErrorCount();
        a.number = mGetArgReal(static_cast<INT4>(i) + 1);
        if (mGetErrorCount() > errors) {
            s.skip = true;
            return;
        }
    }
}

// After a failed subcommand line: the command is skipped; outside interactive input the
// failure also counts as an error.
void failSubcommands(CopyState& s, bool withMessage) {
    s.skip = true;
    if (withMessage && !fromTerminal())
        mManipFailed();
}

void readSubcommands(CopyState& s) {
    if (s.form == FORM_CONSTANTS || s.form == FORM_VALUES_TO_COLUMN) {
        mPutErrorLine(mStringText(MSG_SUBCOMMANDS_NOT_ALLOWED_FOR_THIS_FORM_OF));
        mDropSubcommandLines();
        failSubcommands(s, true);
        return;
    }
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kCopyCommandWords,
        .codes = kCopyCommandCodes,
        .count = 2,
        .maxLines = kCopyCommandMaxSubcommandLines,
        .onKeyword =
            [&s](SubcommandLine& line) {
                const bool use = line.keyword == KEY_USE;
                if ((use ? s.useRows.present || s.useCondition.present
                         : s.omitRows.present || s.omitCondition.present)) {
                    mPutErrorLine(use ? "Only 1 USE subcommand allowed." : "Only 1 OMIT subcommand allowed.");
                    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                    s.skip = true;
                    return SubcommandStep::Stop;
                }
                bool last = false;
                const INT4 status = mReadRowSelection(use, last);
                if (status == SELECTION_OK) {
                    s.selection = true;
                    line.last = last ? 1 : 0;
                    return last ? SubcommandStep::Finish : SubcommandStep::Next;
                }
                switch (status) {
                case SELECTION_ERROR:
                    mPutErrorLine(mStringText(MSG_ERROR_IN_SUBCOMMAND));
                    break;
                case SELECTION_UNEQUAL:
                    mPutErrorLine(mStringText(MSG_COLUMNS_OF_UNEQUAL_LENGTH));
                    break;
                case SELECTION_EMPTY_COLUMN:
                    mPutErrorLine(mStringText(MSG_EMPTY_COLUMN_SPECIFIED_IN_SUBCOMMAND));
                    break;
                case SELECTION_NO_VALUES:
                    mPutErrorLine(mStringText(MSG_INCORRECT_NUMBER_OF_ARGUMENTS));
                    break;
                default:
                    break;
                }
                if (fromTerminal()) {
                    if (status == SELECTION_ERROR || status == SELECTION_NO_VALUES) {
                        mClearMessages();
                        return SubcommandStep::ReadOn;
                    }
                    s.skip = true;
                    return SubcommandStep::Stop;
                }
                failSubcommands(s, status != SELECTION_REPORTED && status != SELECTION_NO_VALUES);
                if (status == SELECTION_NO_VALUES && mGetErrorCount() <= 0)
                    mQueueMessage(0, ERROR_MSG);
                return SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused || end == SubcommandEnd::OutOfLines)
        s.skip = true;
    if (end == SubcommandEnd::Stopped && s.skip)
        mDropSubcommandLines();
}

// ---- the transfer ----

struct Transfer {
    const CopyState& s;
    const std::vector<char>& flags; // one per row of the longest input
    INT4 kept;                      // rows flagged
    INT4 empty = 0;                 // outputs left empty

    bool taken(INT4 row) const { return flags[static_cast<std::size_t>(row)] != 0; }

    ColumnValues keptRows(const ColumnValues& in) const {
        ColumnValues out;
        out.width = in.width;
        for (INT4 r = 0; r < in.rows() && r < static_cast<INT4>(flags.size()); ++r) {
            if (!taken(r))
                continue;
            if (in.isText())
                out.texts.push_back(in.texts[static_cast<std::size_t>(r)]);
            else
                out.numbers.push_back(in.numbers[static_cast<std::size_t>(r)]);
        }
        return out;
    }

    bool writeColumn(INT4 column, const ColumnValues& values) {
        if (values.rows() == 0)
            ++empty;
        return mWriteColumnValues(column, values);
    }

    std::vector<ColumnValues> matrixColumns(INT4 matrix) const {
        const INT4 rows = mGetRCRowCtByRef(MATRIX_VARIABLE, matrix);
        const INT4 cols = mGetRCColCtByRef(MATRIX_VARIABLE, matrix);
        std::vector<ColumnValues> columns(static_cast<std::size_t>(std::max<INT4>(cols, 0)));
        for (INT4 c = 1; c <= cols; ++c)
            for (INT4 r = 1; r <= rows; ++r)
                columns[static_cast<std::size_t>(c - 1)].numbers.push_back(
                    mGetNumericMatrixCell(matrix, r, c));
        return columns;
    }

    bool writeMatrix(INT4 matrix, const std::vector<ColumnValues>& columns) {
        const INT4 rows = columns.empty() ? 0 : columns.front().rows();
        const auto cols = static_cast<INT4>(columns.size());
        if (rows == 0) {
            ++empty;
            mEraseData(MATRIX_VARIABLE, matrix);
            return mAllocateMatrix(matrix, 0, 0, 0) || mGetErrorCount() == 0;
        }
        if (!mAllocateMatrix(matrix, rows, cols, 0))
            return false;
        for (INT4 c = 1; c <= cols; ++c)
            for (INT4 r = 1; r <= rows; ++r)
                mSetNumericMatrixCell(
                    matrix, r, c,
                    columns[static_cast<std::size_t>(c - 1)].numbers[static_cast<std::size_t>(r - 1)]);
        return true;
    }

    void run() {
        const auto n = static_cast<INT4>(s.args.size());
        const auto arg = [this](INT4 i) -> const CopyArgument& {
            return s.args[static_cast<std::size_t>(i)];
        };
        switch (s.form) {
        case FORM_COLUMNS: {
            std::vector<INT4> inputs, outputs;
            for (INT4 i = 0; i < n / 2; ++i) {
                inputs.push_back(arg(i).id);
                outputs.push_back(arg(n / 2 + i).id);
            }
            std::vector<ColumnValues> values;
            for (const INT4 c : inputs)
                values.push_back(keptRows(mReadColumnValues(c)));
            const SavedColumnAttributes saved(inputs);
            for (std::size_t i = 0; i < outputs.size(); ++i)
                if (!writeColumn(outputs[i], values[i]))
                    return;
            saved.giveTo(outputs);
            break;
        }
        case FORM_MATRIX_TO_COLUMNS: {
            const std::vector<ColumnValues> columns = matrixColumns(arg(0).id);
            for (INT4 i = 1; i < n; ++i)
                if (!writeColumn(arg(i).id, keptRows(columns[static_cast<std::size_t>(i - 1)])))
                    return;
            break;
        }
        case FORM_COLUMNS_TO_MATRIX: {
            std::vector<ColumnValues> columns;
            for (INT4 i = 0; i < n - 1; ++i)
                columns.push_back(keptRows(mReadColumnValues(arg(i).id)));
            writeMatrix(arg(n - 1).id, columns);
            break;
        }
        case FORM_MATRIX: {
            std::vector<ColumnValues> columns = matrixColumns(arg(0).id);
            for (ColumnValues& c : columns)
                c = keptRows(c);
            writeMatrix(arg(n - 1).id, columns);
            break;
        }
        case FORM_TO_CONSTANTS: {
            const ColumnValues rows = keptRows(mReadColumnValues(arg(0).id));
            for (INT4 i = 1; i < n; ++i) {
                const INT4 k = arg(i).id;
                const INT4 r = i - 1;
                if (r >= rows.rows()) {
                    ++empty;
                    mEraseData(CONSTANT_VARIABLE, k);
                } else if (rows.isText()) {
                    mSetAlphaConstant(k, mTrimText(rows.texts[static_cast<std::size_t>(r)]).c_str());
                } else {
                    mSetConstant(k, rows.numbers[static_cast<std::size_t>(r)]);
                }
            }
            break;
        }
        case FORM_CONSTANTS:
            for (INT4 i = 0; i < n / 2; ++i) {
                const INT4 k = arg(n / 2 + i).id;
                if (arg(i).text)
                    mSetAlphaConstant(k, arg(i).textValue.c_str());
                else
                    mSetConstant(k, arg(i).number);
            }
            break;
        default: {
            ColumnValues values;
            values.width = s.args.front().text ? std::max<INT4>(s.widestText, 1) : 0;
            for (INT4 i = 0; i < n - 1; ++i) {
                if (values.isText())
                    values.texts.push_back(mPadText(arg(i).textValue, values.width));
                else
                    values.numbers.push_back(arg(i).number);
            }
            writeColumn(arg(n - 1).id, values);
            break;
        }
        }
    }
};

} // namespace

void mResetCopyState() {
    g_CopyState = CopyState{};
}

void mCopyReadCommand(INT4&) {
    CopyState& s = g_CopyState;
    s = CopyState{};
    // Every refusal of the command is of the severe grade.
    mSetSeverityLevel(ERROR_MSG);
    const INT4 n = g_StatementState.iArgCount;
    if (n < 2) {
        refuse(s, MSG_TOO_FEW_ARGUMENTS);
        if (mLastNonBlankCharacter() == ';')
            mDropSubcommandLines();
        return;
    }
    for (INT4 i = 1; i <= n; ++i)
        s.args.push_back(argumentAt(i));
    s.form = classify(s.args);
    switch (s.form) {
    case FORM_MATRIX_TO_COLUMNS:
    case FORM_MATRIX:
        checkMatrixForm(s);
        break;
    case FORM_COLUMNS:
    case FORM_COLUMNS_TO_MATRIX:
        checkColumnInputs(s);
        break;
    case FORM_TO_CONSTANTS:
        checkToConstants(s);
        break;
    case FORM_CONSTANTS:
        checkConstants(s);
        break;
    default:
        checkValuesToColumn(s);
        break;
    }
    if (mGetSevereErrorCount() > 0)
        s.skip = true;
    if (s.skip) {
        if (mLastNonBlankCharacter() == ';')
            mDropSubcommandLines();
        return;
    }
    if (mLastNonBlankCharacter() == ';')
        readSubcommands(s);
}

void mCopyExecute(INT4&) {
    CopyState& s = g_CopyState;
    if (s.skip || mGetErrorCount() > 0)
        return;
    INT4 kept = s.longest;
    INT4 lastRow = s.longest;
    std::vector<char> flags;
    if (s.selection) {
        flags = mCopySelectRows(kept, lastRow);
        if (kept < 0)
            return;
    } else {
        flags.assign(static_cast<std::size_t>(std::max<INT4>(s.longest, 0)), 1);
    }
    const auto n = static_cast<INT4>(s.args.size());
    if (s.form == FORM_COLUMNS_TO_MATRIX) {
        const bool unequal = s.selection ? kept > 0 && lastRow > s.shortest : s.longest != s.shortest;
        if (unequal) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
    }
    if (s.form == FORM_TO_CONSTANTS) {
        const bool unequal = s.selection ? kept > 0 && kept != n - 1 : s.longest != n - 1;
        if (unequal) {
            mPutErrorLine(mStringText(MSG_ROWS_TO_COPY_NOT_EQUAL_TO_OUTPUT));
            if (!fromTerminal())
                mManipFailed();
            return;
        }
    }
    mEchoPendingCommand();
    Transfer transfer{s, flags, kept};
    transfer.run();
    if (mGetErrorCount() > 0)
        return;
    if (transfer.empty > 0) {
        mLinePutText("* NOTE * ");
        mLinePutInteger(transfer.empty, 0);
        mLinePutText(" empty output columns, stored constants, ");
        mLinePutText("or matrices.");
        mLineEnd();
    }
    mRefreshDataWindow(0);
}

// WRITE and PRINT with subcommands: reading the subcommands, laying the items out against the
// columns, and writing the rows.
#include "data/write/write_command.h"

#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/command_files.h"
#include "command/session_loop.h"
#include "command/subcommand_reader.h"
#include "data/entry/entry_support.h"
#include "data/entry/print.h"
#include "data/format/format_statement.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/time_value.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Display classes of the worksheet's variables.
constexpr INT4 kWriteCommandClassFixed = 1;
constexpr INT4 kWriteClassDateTime = 3;

constexpr INT4 kWriteCommandMaxSubcommandLines = 500;
constexpr INT4 kWriteMaxRecordWidth = 512;
constexpr INT4 kWriteMaxTextWidth = 80;

enum : INT4 {
    WRITE_FORMAT = 4,
    WRITE_NOREPLACE,
    WRITE_REPLACE,
    WRITE_TAB,
    WRITE_TABS,
    WRITE_NONAMES,
    WRITE_DECIMAL
};
constexpr char kWriteWords[] = "FORMNOREREPLTAB TABSNONADECI";
constexpr INT4 kWriteCodes[] = {PATTERN_OWN_SCAN, 0, 0, 0, 0, 0, 11159};

struct WriteState {
    std::vector<INT4> columns;
    bool toFile = false;
    INT4 replace = 0;
    INT4 formatState = 0;
    bool tab = false;
    bool names = true;
    char delimiter = ' ';
    char decimal = '.';
    char separator = ',';
    bool aborted = false;
    FormatResult format;
    INT4 rows = 0;
    // The format of each column written, worked out once for all its rows (it looks at every
    // value of the column): its display format, with numbers shown as PRINT shows them (true:
    // in the exponent form), so that no value is written as another number.
    std::map<INT4, std::pair<CmFieldFormat, bool>> fieldFormats;
};

WriteState W;

bool writeIsText(INT4 column) {
    return mGetRCCharCt(COLUMN_VARIABLE, column) > 0;
}

// A refused subcommand: true when reading goes on.
bool refused(const std::string& text) {
    mDataErrorLine(text);
    return mGoOnAfterRefusedSubcommand();
}

// One subcommand line of WRIT; false ends reading.
bool takeWriteSubcommand(INT4 keyword, INT4& last) {
    switch (keyword) {
    case WRITE_FORMAT: {
        if (W.tab || !W.names) {
            if (!refused("FORMAT cannot be used with TAB or NONAMES."))
                return false;
            last = mCurrentLineEnd() == ';' ? 0 : 1;
            break;
        }
        W.formatState = 1;
        const INT4 capacity = 3 * static_cast<INT4>(W.columns.size()) + 25;
        if (!mCompileFormat(mFormatSourceFromLine(), capacity, W.format)) {
            W.formatState = -1;
            if (!mGoOnAfterRefusedSubcommand())
                return false;
            last = mCurrentLineEnd() == ';' ? 0 : 1;
            break;
        }
        last = W.format.terminator == 0 ? 0 : 1;
        if (W.format.dataItems != static_cast<INT4>(W.columns.size())) {
            W.formatState = -1;
            if (!refused("Number of columns does not agree with format."))
                return false;
        } else if (W.format.recordWidth > kWriteMaxRecordWidth) {
            mDataErrorLine(mStringText(MSG_OUTPUT_LINE_EXCEEDS_MAXIMUM_LENGTH_OF));
            return false;
        }
        break;
    }
    case WRITE_NOREPLACE:
        W.replace = 3;
        break;
    case WRITE_REPLACE:
        W.replace = 2;
        break;
    case WRITE_TAB:
    case WRITE_TABS:
        if (W.formatState == 1) {
            if (!refused("TAB cannot be used with FORMAT."))
                return false;
            break;
        }
        W.tab = true;
        W.delimiter = '\t';
        break;
    case WRITE_NONAMES:
        if (W.formatState == 1) {
            if (!refused("NONAMES cannot be used with FORMAT."))
                return false;
            break;
        }
        W.names = false;
        break;
    case WRITE_DECIMAL: {
        char text[8] = {};
        INT4 used = 0;
        mGetTextRefField(mGetTextArgumentRef(1), 1, text, used);
        if (text[0] != '.' && text[0] != ',') {
            if (!refused("Only \".\" or \",\" may be used as the decimal separator."))
                return false;
            break;
        }
        W.decimal = text[0];
        W.separator = W.decimal == '.' ? ',' : '.';
        break;
    }
    default:
        break;
    }
    return true;
}

void mReadWriteSubcommands() {
    if (mReadDataSubcommands(kWriteWords, kWriteCodes, 7, kWriteCommandMaxSubcommandLines,
                             takeWriteSubcommand) != SubcommandLines::Ended)
        W.aborted = true;
}

bool readCommand() {
    mSetSeverityLevel(3);
    W = WriteState{};
    W.decimal = mGetOutputDecimal();
    W.separator = mGetOutputListSeparator();
    const INT4 used = mGetFileNameArgument();
    W.toFile = g_StatementState.iTextArgLength > 0 || used > 0;
    const INT4 count = g_StatementState.iArgCount;
    if (count - used <= 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return false;
    }
    for (INT4 i = used + 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return false;
        }
        W.columns.push_back(mGetArgId(i));
    }
    if (mAreSubcommands() != 0)
        mReadWriteSubcommands();
    if (W.aborted || mGetErrorCount() > 0)
        return false;
    if (W.formatState == -1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return false;
    }
    if (!W.names && !W.tab) {
        mDataErrorLine(mStringText(MSG_NONAMES_CANNOT_BE_USED_WITHOUT_TAB));
        if (!mDataInputInteractive())
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    return true;
}

// Counts rows and checks the FORMAT items against the columns; false when the command ends.
bool mLayOutWriteItems() {
    W.rows = 0;
    for (std::size_t k = 0; k < W.columns.size(); ++k) {
        const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, W.columns[k]);
        if (rows == 0)
            mQueueMessage(MSG_NO_DATA, NOTE_MSG);
        else if (k > 0 && rows != W.rows)
            mQueueMessage(MSG_UNEQUAL_LENGTHS, NOTE_MSG);
        W.rows = std::max(W.rows, rows);
    }
    if (W.formatState == 1) {
        std::size_t k = 0;
        for (FormatItem& item : W.format.items) {
            if (!mIsFormatDataItem(item.kind))
                continue;
            const INT4 column = W.columns[k++];
            const bool text = writeIsText(column);
            const INT4 cls = mGetVarFormatClass(COLUMN_VARIABLE, column);
            std::string problem;
            if (item.kind == FORMAT_A) {
                if (!text)
                    problem = "Cannot use text format with numeric data.";
            } else if (item.kind == FORMAT_DATE_TIME) {
                if (text)
                    problem = "Cannot use time format with text data.";
                else if (cls != kWriteClassDateTime)
                    problem = "Cannot use time format with numeric data.";
            } else if (text) {
                problem = "Cannot use numeric format with text data.";
            } else if (item.word3 < 0 && item.kind != FORMAT_F) {
                item.word3 = 6;
            } else if (item.word3 < 0) {
                CmFieldFormat format;
                mGetVariableFormat(column, format, g_CellStore);
                if (cls == kWriteCommandClassFixed || cls == kWriteClassDateTime) {
                    item.word3 = 0;
                } else if (format.width > item.last - item.first + 1) {
                    mDataErrorLine(mFormatMessagePlaceholders(
                        mStringText(MSG_F_FORMAT_TOO_SMALL_FOR_VARIABLE), {static_cast<int64_t>(k)}));
                    return false;
                } else {
                    item.word3 = std::max<INT4>(format.decimals, 0);
                }
            }
            if (!problem.empty()) {
                mDataErrorLine(problem);
                return false;
            }
        }
    } else if (W.tab) {
        INT4 c = 1;
        for (const INT4 column : W.columns) {
            CmFieldFormat format;
            mGetVariableFormat(column, format, g_CellStore);
            const INT4 u = writeIsText(column) ? std::min(format.width, kWriteMaxTextWidth) : format.width;
            if (c + u - 1 > kWriteMaxRecordWidth) {
                mDataErrorLine(mStringText(MSG_NOT_ENOUGH_ROOM_TO_WRITE_OUT_DATA));
                mDataForcedLine("Try writing out fewer columns at one time.");
                return false;
            }
            c += u + 1;
        }
    }
    if (W.rows == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    return true;
}

// The value of row `row` of a column in its display format, trimmed of blanks.
std::string displayedValue(INT4 column, INT4 row, INT4& width) {
    auto known = W.fieldFormats.find(column);
    if (known == W.fieldFormats.end()) {
        CmFieldFormat format;
        mGetVariableFormat(column, format, g_CellStore);
        mWidenTimeField(format);
        bool exponent = false;
        mFitShownNumberFormat(format, exponent);
        known = W.fieldFormats.emplace(column, std::make_pair(format, exponent)).first;
    }
    CmFieldFormat& format = known->second.first;
    width = std::max<INT4>(format.width, 1);
    if (writeIsText(column))
        width = std::min(width, kWriteMaxTextWidth);
    if (known->second.second && row <= format.rows) {
        const double v = mGetNumericCell(column, row);
        if (v != kMissingValue)
            return mShownExponentText(v, width);
    }
    std::string field(static_cast<std::size_t>(width), ' ');
    if (row <= format.rows)
        mFormatValueText(column, row, field.data(), width, writeIsText(column) ? JUSTIFY_LEFT : JUSTIFY_RIGHT,
                         0, format, g_CellStore);
    else if (!writeIsText(column))
        field.back() = '*';
    return field;
}

// One formatted field of a FORMAT item.
std::string itemField(const FormatItem& item, INT4 column, INT4 row) {
    const INT4 width = item.last - item.first + 1;
    std::string field(static_cast<std::size_t>(width), ' ');
    if (row > mGetRCRowCt(COLUMN_VARIABLE, column)) {
        if (item.kind != FORMAT_A)
            field.back() = '*';
        return field;
    }
    if (item.kind == FORMAT_A) {
        char text[kWriteMaxTextWidth + 1] = {};
        const INT4 length = mGetAlphaCell(column, row, 0, text, sizeof text);
        const std::string value(text,
                                static_cast<std::size_t>(std::clamp<INT4>(length, 0, kWriteMaxTextWidth)));
        field.replace(0, std::min<std::size_t>(value.size(), field.size()), value.substr(0, field.size()));
        return field;
    }
    const double x = mGetNumericCell(column, row);
    if (item.kind == FORMAT_DATE_TIME) {
        UINT4 saved[3];
        mGetTimeFormatBits(saved[0], saved[1], saved[2]);
        mSetTimeFormatBits(static_cast<UINT4>(item.word3), static_cast<UINT4>(item.word4),
                           static_cast<UINT4>(item.word5));
        char text[81] = {};
        LONG32 length = 0;
        mFormatTimeValueF(x, 0, text, 80, length);
        mSetTimeFormatBits(saved[0], saved[1], saved[2]);
        std::string value(text, static_cast<std::size_t>(std::clamp<LONG32>(length, 0, 80)));
        if (static_cast<INT4>(value.size()) >= width)
            return value.substr(0, static_cast<std::size_t>(width));
        return std::string(static_cast<std::size_t>(width) - value.size(), ' ') + value;
    }
    INT4 decimals = std::max<INT4>(item.word3, 0);
    if (item.kind == FORMAT_D || item.kind == FORMAT_E) {
        const INT4 digits = item.word3 < 1 ? std::min<INT4>(width, 7) : item.word3;
        mExponentField(x, width, digits, field.data());
        return field;
    }
    if (item.kind == FORMAT_G) {
        INT4 integerDigits = 1;
        mFormatNumberEngine(x, std::max<INT4>(item.word3, 1), integerDigits, decimals);
    }
    mLinePutFormatted(x, width, decimals, field.data());
    return field;
}

// Puts `text` into `line` at column position (from 0), widening the line as needed.
void place(std::string& line, std::size_t position, const std::string& text) {
    if (line.size() < position + text.size())
        line.resize(position + text.size(), ' ');
    line.replace(position, text.size(), text);
}

bool emit(INT4 unit, std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return mWriteCommandFileLine(unit, line);
}

bool writeFormattedRow(INT4 unit, INT4 row) {
    std::string line;
    std::size_t position = 0;
    std::size_t k = 0;
    for (const FormatItem& item : W.format.items) {
        if (mIsFormatDataItem(item.kind)) {
            const std::string field = itemField(item, W.columns[k++], row);
            place(line, position, field);
            position += field.size();
        } else if (item.kind == FORMAT_BREAK) {
            if (!emit(unit, line))
                return false;
            line.clear();
            position = 0;
        } else if (item.kind == FORMAT_TAB) {
            position = static_cast<std::size_t>(std::max<INT4>(item.first - 1, 0));
        } else if (item.kind == FORMAT_SKIP) {
            position += static_cast<std::size_t>(item.last - item.first + 1);
        } else if (item.kind == FORMAT_LITERAL) {
            const std::string& text = W.format.literals[static_cast<std::size_t>(item.word3 - 1)];
            place(line, position, text);
            position += text.size();
        }
    }
    return emit(unit, line);
}

bool writeAutomaticRow(INT4 unit, INT4 row, INT4 lineWidth) {
    std::string line;
    INT4 c = 1;
    for (const INT4 column : W.columns) {
        INT4 u = 0;
        std::string field = displayedValue(column, row, u);
        if (writeIsText(column)) {
            u = std::min(u, lineWidth - 3);
            field.resize(static_cast<std::size_t>(std::max<INT4>(u, 1)), ' ');
        }
        if (c > 1 && c + u > lineWidth - 2) {
            line += " &";
            if (!emit(unit, line))
                return false;
            line.clear();
            c = 1;
        }
        place(line, static_cast<std::size_t>(c - 1), field);
        c += u + 2;
    }
    return emit(unit, line);
}

bool writeTabRow(INT4 unit, INT4 row) {
    std::string line;
    std::vector<bool> text;
    for (std::size_t k = 0; k < W.columns.size(); ++k) {
        INT4 u = 0;
        if (k > 0)
            line += W.delimiter;
        line += displayedValue(W.columns[k], row, u);
        text.push_back(writeIsText(W.columns[k]));
    }
    return mWriteCommandFileLine(unit, mSqueezeDelimitedLine(line, W.delimiter, text, false));
}

void mWriteRows() {
    INT4 unit = g_OutputState.iTerminalUnit;
    if (W.toFile) {
        mSetReplaceOverride(W.replace);
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_WRITE, unit);
        if (mGetErrorCount() > 0 || unit <= 0)
            return;
    }
    const char savedDecimal = mGetOutputDecimal(), savedSeparator = mGetOutputListSeparator();
    mSetOutputDecimal(W.decimal);
    mSetOutputListSeparator(W.separator);
    const INT4 lineWidth = mGetOutputWidth();
    bool ok = true;
    if (W.tab && W.names)
        ok = mWriteDelimitedNamesLine(W.columns, unit, W.delimiter);
    for (INT4 row = 1; ok && row <= W.rows; ++row) {
        if (W.formatState == 1)
            ok = writeFormattedRow(unit, row);
        else if (W.tab)
            ok = writeTabRow(unit, row);
        else
            ok = writeAutomaticRow(unit, row, lineWidth);
    }
    mSetOutputDecimal(savedDecimal);
    mSetOutputListSeparator(savedSeparator);
    if (!ok)
        mDataErrorLine(mStringText(MSG_INVALID_FILE_NAME_OR_OUT_OF_DISK_SPACE));
    if (unit != g_OutputState.iTerminalUnit)
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_CLOSE_OUTPUT, unit);
}

} // namespace

std::string mSqueezeDelimitedLine(const std::string& line, char delimiter, const std::vector<bool>& textField,
                                  bool namesLine) {
    std::string out;
    std::size_t start = 0;
    const std::size_t fields = std::max<std::size_t>(textField.size(), 1);
    for (std::size_t k = 0; k < fields; ++k) {
        std::size_t end = k + 1 == fields ? line.size() : line.find(delimiter, start);
        if (end == std::string::npos)
            end = line.size();
        std::string field = start <= line.size() ? line.substr(start, end - start) : std::string();
        const bool text = k < textField.size() && textField[k];
        if (!text && !namesLine)
            field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
        if (text || namesLine) {
            const std::size_t e = field.find_last_not_of(' ');
            field.erase(e == std::string::npos ? 0 : e + 1);
        }
        if (k > 0)
            out += delimiter;
        out += field;
        start = end + 1;
    }
    return out;
}

std::string mDelimitedNamesLine(const std::vector<INT4>& columns, char delimiter) {
    std::string line;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0)
            line += delimiter;
        std::string name = mFormatVarNameText(COLUMN_VARIABLE, columns[k], 0);
        name.resize(31, ' ');
        line += name;
    }
    return mSqueezeDelimitedLine(line, delimiter, std::vector<bool>(columns.size(), true), true);
}

void mWriteCommand(INT4&) {
    if (mGetErrorCount() > 0)
        return;
    if (!readCommand() || mGetErrorCount() > 0)
        return;
    if (!mLayOutWriteItems() || mGetErrorCount() > 0)
        return;
    if (!W.toFile)
        mEchoPendingCommand();
    mWriteRows();
}

bool mWriteDelimitedNamesLine(const std::vector<INT4>& columns, INT4 unit, char delimiter) {
    return mWriteCommandFileLine(unit, mDelimitedNamesLine(columns, delimiter));
}

INT4 mIsVariableDefined(INT4 kind, INT4 argument, INT4& undefined) {
    INT4 defined = 0;
    if (kind == ARG_COLUMN || kind == ARG_MATRIX) {
        defined = mGetRCRowCt(kind == ARG_COLUMN ? COLUMN_VARIABLE : MATRIX_VARIABLE, mGetArgId(argument));
    } else if (kind == ARG_CONSTANT) {
        if (argument > g_StatementState.iArgCount)
            return 0;
        const INT4 k = mGetArgId(argument);
        defined = mIsConstantTextByRef(k) != 0 || mGetConstant(k, nullptr) != 0 ? 1 : 0;
    }
    if (defined <= 0)
        ++undefined;
    return defined;
}

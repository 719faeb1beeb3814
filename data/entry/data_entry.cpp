// READ, SET and INSERT: the reader, the row executor, the single-column executor and the data
// lines they read.
#include "data/entry/data_entry.h"

#include "base/engine_text.h"
#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "command/command_files.h"
#include "command/data_window_calls.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "command/subcommand_reader.h"
#include "data/entry/entry_support.h"
#include "data/entry/plain_lines.h"
#include "data/entry/print.h"
#include "data/entry/set_scanner.h"
#include "data/entry/tab_delimited.h"
#include "data/format/delimited_fields.h"
#include "data/format/format_reader.h"
#include "data/format/format_statement.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/reported_errors.h"
#include "services/run_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/engine_words.h"
#include "worksheet/staged_column.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// Display classes of the worksheet's variables.
constexpr INT4 kClassFixed = 1;
constexpr INT4 kDataEntryClassDateTime = 3;

constexpr INT4 kDataEntryMaxSubcommandLines = 5000;
constexpr INT4 kMaxRecordWidth = 2048;
constexpr INT4 kFileLineLength = 2048;
constexpr INT4 kTerminalLineLength = 512;
constexpr INT4 kShownRowNumbers = 10;
// After this many tries in a row that found no plain line, a data file is read by the command
// reader alone.
constexpr INT4 kPlainMissLimit = 4;

enum : INT4 {
    DATA_ENTRY_KEY_FORMAT = 4,
    KEY_NOBS,
    KEY_FILE,
    KEY_SKIP,
    KEY_TAB,
    KEY_TABS,
    KEY_NONAMES,
    KEY_ALPHA,
    KEY_DECIMAL,
};
constexpr char kDataEntryWords[] = "FORMNOBSFILESKIPTAB TABSNONAALPHDECI";
constexpr INT4 kDataEntryCodes[] = {PATTERN_OWN_SCAN, 1115, PATTERN_OWN_SCAN, 1115, 0, 0, 0, 1916, 11159};

enum class Kind { Read, Set, Insert };

struct EntryState {
    Kind kind = Kind::Read;
    bool fileGiven = false;
    INT4 unit = 0;
    INT4 savedUnit = 0;
    INT4 savedLineLength = 0;
    INT4 linesRead = 0; // data lines read so far, to name a line in a note
    bool savedEchoOff = false;
    INT4 rowLimit = 0;
    bool insertRowsGiven = false;
    INT4 insertAfter = 0;
    std::vector<INT4> columns;
    bool matrix = false;
    INT4 matrixId = 0;
    INT4 matrixRows = 0;
    INT4 matrixCols = 0;
    INT4 formatState = 0;
    FormatResult format;
    INT4 skip = 0;
    bool tab = false;
    bool names = true;
    bool alpha = false;
    std::vector<INT4> alphaPositions;
    char decimal = '.';
    char separator = ',';
    bool echo = false;
    bool singleColumn = false;
    bool failed = true;
};

EntryState g_entry;
EntryState& E = g_entry;

// The values of one target column as read.
struct ColumnData {
    bool text = false;
    INT4 width = 0;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    // Rows read the quick way come after `numbers`, in blocks that are freed one by one as they
    // go to the column (so that a large column is not held twice).
    std::vector<std::vector<double>> blocks;
    INT4 size() const {
        if (text)
            return static_cast<INT4>(texts.size());
        std::size_t n = numbers.size();
        for (const std::vector<double>& b : blocks)
            n += b.size();
        return static_cast<INT4>(n);
    }
    void pushBlockValue(double v) {
        if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
            const std::size_t last = blocks.empty() ? 0 : blocks.back().capacity();
            blocks.emplace_back();
            blocks.back().reserve(std::clamp<std::size_t>(2 * last, kFirstBlock, kLargestBlock));
        }
        blocks.back().push_back(v);
    }
    // Moves the blocks behind `numbers`.
    void flushBlocks() {
        for (std::vector<double>& b : blocks)
            numbers.insert(numbers.end(), b.begin(), b.end());
        blocks.clear();
    }
    static constexpr std::size_t kFirstBlock = 4096;
    static constexpr std::size_t kLargestBlock = 1 << 20;
};

const char* commandName() {
    return E.kind == Kind::Insert ? "INSERT" : E.kind == Kind::Set ? "SET" : "READ";
}

bool isText(INT4 column) {
    return mGetRCCharCt(COLUMN_VARIABLE, column) > 0;
}

ColumnData columnData(INT4 column) {
    ColumnData data;
    data.text = isText(column);
    data.width = mGetRCCharCt(COLUMN_VARIABLE, column);
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r) {
        if (data.text) {
            char text[kLongestTextValue + 1] = {};
            const INT4 length = mGetAlphaCell(column, r, 0, text, sizeof text);
            std::string value(text, static_cast<std::size_t>(std::clamp<INT4>(length, 0, kLongestTextValue)));
            const std::size_t end = value.find_last_not_of(' ');
            value.erase(end == std::string::npos ? 0 : end + 1);
            data.texts.push_back(value);
        } else {
            data.numbers.push_back(mGetNumericCell(column, r));
        }
    }
    return data;
}

bool storeColumn(INT4 column, ColumnData& data) {
    const INT4 rows = data.size();
    if (data.text) {
        const INT4 width = std::clamp<INT4>(data.width, 1, kLongestTextValue);
        if (!mAllocateAlphaColumn(column, rows, width))
            return false;
        for (INT4 r = 1; r <= rows; ++r) {
            std::string text = data.texts[static_cast<std::size_t>(r - 1)];
            text.resize(static_cast<std::size_t>(width), ' ');
            mSetAlphaCell(column, r, text.c_str());
        }
    } else {
        if (!mAllocateColumn(column, rows, 0, 0))
            return false;
        const INT4 offset = mGetVarOffset(COLUMN_VARIABLE, column);
        INT4 r = 0;
        for (const double v : data.numbers)
            g_CellStore.setReal(offset + ++r, v);
        for (std::vector<double>& block : data.blocks) {
            for (const double v : block)
                g_CellStore.setReal(offset + ++r, v);
            std::vector<double>().swap(block);
        }
        if (mGetVarFormatClass(COLUMN_VARIABLE, column) == kDataEntryClassDateTime)
            mSetVarFormatClass(COLUMN_VARIABLE, column, kClassFixed);
    }
    mSetRCMissingCt(COLUMN_VARIABLE, column, -1);
    return true;
}

void setTimeClass(INT4 column, const FormatItem& item) {
    const UINT4 pattern[3] = {static_cast<UINT4>(item.word3), static_cast<UINT4>(item.word4),
                              static_cast<UINT4>(item.word5)};
    mSetVarFormatClass(COLUMN_VARIABLE, column, kDataEntryClassDateTime);
    mSetVarTimePattern(COLUMN_VARIABLE, column, pattern);
    mSetVarAutoFormat(COLUMN_VARIABLE, column, 0);
}

// ---- input lines ----

bool fromNamedFile() {
    return E.fileGiven && !mDataInputAtTerminal();
}

bool openInput() {
    E.savedUnit = g_OutputState.iInputUnit;
    E.savedLineLength = g_FreeReadState.lineLength;
    E.savedEchoOff = g_FreeReadState.dataEchoOff;
    E.linesRead = 0;
    if (E.fileGiven) {
        INT4 unit = 0;
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_READ, unit);
        if (mGetErrorCount() > 0 || unit <= 0)
            return false;
        E.unit = unit;
        g_OutputState.iInputUnit = unit;
        g_FreeReadState.dataEchoOff = true;
    }
    g_FreeReadState.lineLength = fromNamedFile() ? kFileLineLength : kTerminalLineLength;
    return true;
}

void closeInput() {
    if (E.unit > 0 && E.unit != g_OutputState.iTerminalInputUnit) {
        INT4 unit = E.unit;
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_CLOSE_INPUT, unit);
    }
    E.unit = 0;
    g_OutputState.iInputUnit = E.savedUnit;
    g_FreeReadState.lineLength = E.savedLineLength;
    g_FreeReadState.dataEchoOff = E.savedEchoOff;
    g_StatementState.bEndOfInput = 0;
}

std::string bufferLine() {
    return mCurrentLineText();
}

bool isWord(const std::string& line, const char* word) {
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    const std::size_t n = std::strlen(word);
    if (line.size() - i < n)
        return false;
    for (std::size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(line[i + k])) != word[k])
            return false;
    return line.size() - i == n || line[i + n] == ' ' || line[i + n] == '\t';
}

// Reads one data line in `mode`. False at the end of the data: the end of the source, or a
// command line (END included), which then runs unless it is END. A command line in a named data
// file is never run: it ends the data with a note. With `commandsAreData` every line is data, whatever its
// first word (the caller looks for the END that ends typed data itself).
bool mReadDataLineText(INT4 mode, bool commandsAreData = false) {
    StatementState& s = g_StatementState;
    const INT4 saved = s.iReaderMode;
    do {
        s.iReaderMode = mode;
        {
            const DataWordsAreDataScope words(commandsAreData);
            mReadStatement();
        }
        s.iReaderMode = saved;
        // When the program closes, the input ends as by STOP: that ends the data too.
        if (s.bEndOfInput > 0 || mIsCloseRequested())
            return false;
    } while (mRefuseCutDataLine(++E.linesRead));
    if (s.iStatementStatus > 0 && !commandsAreData) {
        const std::string line = mCurrentLineText();
        if (!fromNamedFile() && (isWord(line, "STOP") || isWord(line, "HELP")))
            return true;
        if (fromNamedFile()) {
            mQueueMessage(MSG_COMMAND_IN_DATA_FILE, NOTE_MSG);
            mFinishPendingGridEdit();
        } else if (!mIsEndLine(line) && mGetMacroLevel() <= 0) {
            // A command typed (or in an exec file) after the data ends them and then runs: its
            // line is scanned again as the next statement. END only ends the data. (A macro's
            // compiled statements run such a line by themselves.)
            g_FreeReadState.needNewLine = false;
        }
        return false;
    }
    return true;
}

// STOP and HELP typed as data lines; true when the line was one of them.
bool dataEntryWord(const std::string& line) {
    if (fromNamedFile())
        return false;
    if (isWord(line, "STOP")) {
        mDataForcedLine("* NOTE  * Type END to terminate data entry.");
        return true;
    }
    if (isWord(line, "HELP")) {
        mDataForcedLine(std::string("You are entering data for ") + commandName() + ".");
        mDataForcedLine("When you are done, type");
        mDataForcedLine("     END OF DATA.");
        return true;
    }
    return false;
}

void mSkipDataLines() {
    for (INT4 i = 0; i < E.skip; ++i)
        if (!mReadDataLineText(READ_DATA_SCANNED, true))
            return;
}

// ---- plain lines of a named data file ----

// Lines of a named data file for a reader that takes a line's text as it is: plain lines come
// straight from the file in blocks; at any other line the caller reads it through the command
// reader (which then stands at that line), and the quick way is tried again after it, until it
// found nothing a few times in a row.
class DataLineSource {
public:
    using Plain = bool (*)(std::string_view line);
    explicit DataLineSource(Plain plain) : plain_(plain) {
        if (!fromNamedFile())
            misses_ = kPlainMissLimit;
    }
    // True with the next plain line, its trailing blanks removed; false when the command reader
    // must read the next line.
    bool next(std::string_view& line) {
        if (misses_ >= kPlainMissLimit)
            return false;
        if (!reader_) {
            reader_.emplace(E.unit, static_cast<std::size_t>(kFileLineLength));
            taken_ = false;
            if (!reader_->usable()) {
                reader_.reset();
                misses_ = kPlainMissLimit;
                return false;
            }
        }
        while (reader_->next(line)) {
            const std::size_t last = line.find_last_not_of(' ');
            if (last == std::string_view::npos)
                continue; // the command reader passes over blank lines too
            if (!plain_(line)) {
                reader_->giveBack();
                break;
            }
            line = line.substr(0, last + 1);
            ++E.linesRead;
            taken_ = true;
            return true;
        }
        misses_ = taken_ ? 0 : misses_ + 1;
        reader_.reset();
        return false;
    }

    // The file stands at the first line not handed out, for the command reader.
    void stop() { reader_.reset(); }

private:
    Plain plain_;
    std::optional<PlainLineReader> reader_;
    bool taken_ = false;
    INT4 misses_ = 0;
};

// A line that the command reader would hand to the SET scanner as it stands: printable
// characters only, no comment, and no word at its start (a command, STOP or HELP).
bool isPlainSetLine(std::string_view line) {
    for (const char c : line)
        if (c < ' ' || c > '~' || c == '#')
            return false;
    const std::size_t first = line.find_first_not_of(' ');
    const char c = line[first];
    return std::isalpha(static_cast<unsigned char>(c)) == 0 && c != '%' && c != '?';
}

// A tab-delimited line the command reader would pass on as it stands: printable characters and
// tabs, no comment.
bool isPlainDelimitedLine(std::string_view line) {
    bool other = false;
    for (const char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        other |= (u < ' ' && u != '\t') || u > '~' || u == '#';
    }
    return !other;
}

// ---- the reader ----

// A refused subcommand: the error line, then at an interactive terminal "* Subcommand
// ignored." and reading goes on; elsewhere reading stops with message 24.
bool refuse(const std::string& text, INT4 indent = 0, const std::string& more = std::string()) {
    mDataErrorLine(text);
    if (!more.empty())
        mDataForcedLine(more);
    if (mDataInputInteractive()) {
        mDataForcedLine(std::string(static_cast<std::size_t>(indent), ' ') + "* Subcommand ignored.");
        mClearMessages();
        return true;
    }
    mDataForcedLine("* Remaining subcommands ignored.");
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    return false;
}

INT4 distinctCount() {
    std::vector<INT4> seen;
    for (const INT4 c : E.columns)
        if (std::find(seen.begin(), seen.end(), c) == seen.end())
            seen.push_back(c);
    return static_cast<INT4>(seen.size());
}

bool takeFormat(INT4& last) {
    last = mCurrentLineEnd() == ';' ? 0 : 1;
    if (E.tab || !E.names || E.alpha)
        return refuse("FORMAT cannot be used with TAB, NONAMES, or ALPHA.");
    const INT4 n = static_cast<INT4>(E.columns.size());
    const INT4 capacity = E.singleColumn ? 1000 : 3 * n + 25;
    if (!mCompileFormat(mFormatSourceFromLine(), capacity, E.format)) {
        E.formatState = -1;
        last = mCurrentLineEnd() == ';' ? 0 : 1;
        return mGoOnAfterRefusedSubcommand();
    }
    last = E.format.terminator == 0 ? 0 : 1;
    E.formatState = 1;
    if (E.format.recordWidth > kMaxRecordWidth) {
        mDataErrorLine(mStringText(MSG_INPUT_LINE_EXCEEDS_MAXIMUM_LENGTH_OF));
        E.formatState = -1;
        return false;
    }
    if (!E.singleColumn && !E.matrix) {
        if (E.format.dataItems != n) {
            E.formatState = -1;
            return refuse("Number of columns does not match format.");
        }
        if (distinctCount() != n) {
            E.formatState = -1;
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return mGoOnAfterRefusedSubcommand();
        }
        if (E.kind == Kind::Insert) {
            std::size_t k = 0;
            for (const FormatItem& item : E.format.items) {
                if (!mIsFormatDataItem(item.kind))
                    continue;
                const bool text = isText(E.columns[k++]);
                if ((item.kind == FORMAT_A) != text) {
                    E.formatState = -1;
                    return refuse(text ? "Numeric insert into a text column."
                                       : "Text insert into a numeric column.");
                }
            }
        }
    } else if (E.matrix && E.format.dataItems != E.matrixCols) {
        E.formatState = -1;
        return refuse("Number of columns does not match format.");
    }
    return true;
}

// One subcommand; false when the reader stops.
bool dataEntryTakeSubcommand(INT4 keyword, INT4& last) {
    const bool setOrInsert = E.kind != Kind::Read;
    switch (keyword) {
    case DATA_ENTRY_KEY_FORMAT:
        g_FreeReadState.formattedData = true;
        return takeFormat(last);
    case KEY_NOBS:
        if (E.matrix)
            return refuse("Subcommand NOBS not permitted when reading a matrix.");
        E.rowLimit = mGetArgInteger(1);
        return true;
    case KEY_FILE:
        last = mCurrentLineEnd() == ';' ? 0 : 1;
        if (E.fileGiven)
            return refuse("The FILE subcommand cannot be used when", 0,
                          "          a file has already been specified.");
        if (!mTakeQuotedFileName())
            return mGoOnAfterRefusedSubcommand();
        E.fileGiven = true;
        E.echo = E.kind != Kind::Insert;
        return true;
    case KEY_SKIP:
        E.skip = mGetArgInteger(1);
        return true;
    case KEY_TAB:
    case KEY_TABS:
        if (E.matrix)
            return refuse("Subcommand TAB not permittedwhen reading a matrix.", 8);
        if (setOrInsert)
            return refuse("TAB cannot be used with SET or INSERT.", 8);
        if (E.formatState != 0)
            return refuse("TAB cannot be used with FORMAT.", 8);
        if (distinctCount() < static_cast<INT4>(E.columns.size())) {
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return mGoOnAfterRefusedSubcommand();
        }
        E.tab = true;
        return true;
    case KEY_NONAMES:
        if (E.matrix)
            return refuse("Subcommand NONAMES not permittedwhen reading a matrix.", 8);
        if (setOrInsert)
            return refuse("NONAMES cannot be used with SET or INSERT.", 8);
        if (E.formatState != 0)
            return refuse("NONAMES cannot be used with FORMAT.", 8);
        E.names = false;
        return true;
    case KEY_ALPHA: {
        if (E.matrix)
            return refuse("Subcommand ALPHA not permittedwhen reading a matrix.", 8);
        if (setOrInsert)
            return refuse("ALPHA cannot be used with SET or INSERT.", 8);
        if (E.formatState != 0)
            return refuse("ALPHA cannot be used with FORMAT.", 8);
        const INT4 n = static_cast<INT4>(E.columns.size());
        if (g_StatementState.iArgCount > n)
            return refuse("Number of arguments greater than number of columns to be read.", 8);
        std::vector<INT4> positions;
        for (INT4 i = 1; i <= g_StatementState.iArgCount; ++i) {
            const INT4 position = mGetArgInteger(i);
            if (position < 1 || position > n) {
                mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
                return mGoOnAfterRefusedSubcommand();
            }
            positions.push_back(position);
        }
        E.alpha = true;
        E.alphaPositions = positions;
        return true;
    }
    case KEY_DECIMAL: {
        char text[8] = {};
        INT4 used = 0;
        mGetTextRefField(mGetTextArgumentRef(1), 1, text, used);
        if (text[0] != '.' && text[0] != ',') {
            mDataErrorLine(mStringText(MSG_ONLY_OR_MAY_BE_USED_AS_THE_DECIMAL));
            return mGoOnAfterRefusedSubcommand();
        }
        E.decimal = text[0];
        E.separator = E.decimal == '.' ? ',' : '.';
        return true;
    }
    default:
        return true;
    }
}

bool dataEntryReadSubcommands() {
    const SubcommandLines read = mReadDataSubcommands(kDataEntryWords, kDataEntryCodes, 9,
                                                      kDataEntryMaxSubcommandLines, dataEntryTakeSubcommand);
    if (read == SubcommandLines::Aborted)
        E.echo = false;
    return read == SubcommandLines::Ended;
}

// ---- reporting the rows read ----

struct RowReport {
    INT4 rows = 0;
    INT4 exponents = 0;
    INT4 badFields = 0;
    std::vector<INT4> incompleteWarnings;
    std::vector<INT4> incompleteErrors;
    bool leftOutForText = false;
};

void reportRowNumbers(const std::vector<INT4>& rows) {
    std::string numbers;
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kShownRowNumbers); ++i)
        numbers += std::to_string(rows[i]) + " ";
    mDataForcedLine(numbers);
}

void reportRows(const RowReport& report) {
    // Right-justified in six places; a larger count is written whole.
    std::string count = std::to_string(report.rows);
    if (count.size() < 6)
        count.insert(0, 6 - count.size(), ' ');
    mLinePutText(" " + count + " rows read.");
    mLineEnd();
    if (report.exponents > 0) {
        mLinePutText("* " + std::to_string(report.exponents) + " numbers read in exponential notation.");
        mLineEnd();
    }
    if (report.badFields > 0) {
        mLinePutText("* " + std::to_string(report.badFields) + " blank or invalid fields converted to *.");
        mLineEnd();
    }
    if (!report.incompleteWarnings.empty()) {
        const std::size_t count = report.incompleteWarnings.size();
        mDataForcedLine(
            "* WARNING * " + std::to_string(count) +
            (E.tab ? " rows were incomplete. " : " rows were incomplete or contained invalid values."));
        mDataForcedLine(std::string(10, ' ') + "* They have been set to missing.  The " +
                        (count > static_cast<std::size_t>(kShownRowNumbers) ? "first 10 " : "") +
                        "row numbers were");
        reportRowNumbers(report.incompleteWarnings);
    }
}

void reportIncompleteErrors(const std::vector<INT4>& rows) {
    auto padded = [](INT4 n, INT4 width) {
        std::string text = std::to_string(n);
        return std::string(
                   static_cast<std::size_t>(std::max<INT4>(width - static_cast<INT4>(text.size()), 0)), ' ') +
               text;
    };
    if (rows.size() == 1) {
        std::string line = "Row";
        line += padded(rows.front(), 6);
        line += " was incomplete.";
        mDataErrorLine(line);
        return;
    }
    std::string count = "There were";
    count += padded(static_cast<INT4>(rows.size()), 5);
    count += " incomplete rows.";
    mDataErrorLine(count);
    std::string line = rows.size() > static_cast<std::size_t>(kShownRowNumbers)
                           ? std::string(9, ' ') + "* The first 10 row numbers were"
                           : std::string(9, ' ') + "* The row numbers were";
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kShownRowNumbers); ++i)
        line.append(" ").append(
            padded(rows[i], rows.size() > static_cast<std::size_t>(kShownRowNumbers) ? 0 : 10));
    mDataForcedLine(line);
}

// Shows the columns (or the matrix) just read from a file in brief form.
void echoColumns() {
    if (!E.echo)
        return;
    if (E.matrix) {
        mSetArgKind(1, ARG_MATRIX);
        mSetArgId(1, E.matrixId);
        g_StatementState.iArgCount = 1;
    } else {
        INT4 n = 0;
        for (const INT4 c : E.columns) {
            ++n;
            mSetArgKind(n, ARG_COLUMN);
            mSetArgId(n, c);
        }
        g_StatementState.iArgCount = n;
    }
    mRefreshDataWindow(0);
    mDisplayVariables(1);
}

// ---- the row executor ----

// Whether a field has the shape of a number as the command reader reads one in a data line:
// sign, digits with one decimal character, an exponent (E or D, or a sign in its place).
bool numberShaped(std::string_view f, char decimal) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])) != 0)
            ++i;
        return i > start;
    };
    if (i < f.size() && (f[i] == '+' || f[i] == '-'))
        ++i;
    bool mantissa = digits();
    if (i < f.size() && f[i] == decimal) {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (i < f.size() && std::strchr("EeDd+-", f[i]) != nullptr) {
        ++i;
        if (i < f.size() && (f[i] == '+' || f[i] == '-') && std::strchr("EeDd", f[i - 1]) != nullptr)
            ++i;
        if (!digits())
            return false;
    }
    return i == f.size();
}

// A data line the command reader refused for a malformed number ("1..2", "1e5e3", "12a": a
// number run into other characters): its fields as values, each malformed one missing in its
// place. False when the line holds anything else (a word, a quoted text), or a number-shaped
// field the plain reader does not take, or fewer values than `columns`: the line then stays a
// row in error.
bool readMalformedRow(const std::string& line, std::size_t columns, std::vector<double>& values,
                      INT4& malformed) {
    const char separator = E.separator == ' ' && E.decimal != ',' ? ',' : E.separator;
    values.clear();
    malformed = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == separator))
            ++i;
        if (i >= line.size())
            break;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != separator)
            ++end;
        const std::string_view field(line.data() + i, end - i);
        i = end;
        const char* p = field.data();
        double v = 0;
        if (field == "*") {
            values.push_back(kMissingValue);
        } else if (mParsePlainNumber(p, field.data() + field.size(), E.decimal, v) &&
                   p == field.data() + field.size()) {
            values.push_back(v);
        } else {
            const std::size_t first = field[0] == '+' || field[0] == '-' ? 1 : 0;
            const bool startsAsNumber =
                first < field.size() && (std::isdigit(static_cast<unsigned char>(field[first])) != 0 ||
                                         (field[first] == E.decimal && first + 1 < field.size() &&
                                          std::isdigit(static_cast<unsigned char>(field[first + 1])) != 0));
            if (!startsAsNumber || numberShaped(field, E.decimal))
                return false;
            values.push_back(kMissingValue);
            ++malformed;
        }
    }
    return malformed > 0 && values.size() >= columns;
}

class RowReader {
public:
    RowReader()
        : n_(static_cast<INT4>(E.matrix ? E.matrixCols : static_cast<INT4>(E.columns.size()))), data_(n_) {
        for (INT4 k = 0; k < n_; ++k) {
            data_[k].text = false;
            if (!E.matrix && E.kind == Kind::Insert)
                data_[k].text = isText(E.columns[k]);
        }
        if (E.formatState == 1) {
            std::size_t k = 0;
            for (const FormatItem& item : E.format.items)
                if (mIsFormatDataItem(item.kind) && k < data_.size()) {
                    data_[k].text = item.kind == FORMAT_A;
                    data_[k].width = std::max(data_[k].width, item.last - item.first + 1);
                    ++k;
                }
        }
    }

    void mReadDataRowLoop() {
        if (E.tab)
            readDelimited();
        else if (E.formatState == 1)
            readFormatted();
        else
            readFree();
    }

    bool finish();

private:
    bool limitReached() const { return E.rowLimit > 0 && report_.rows >= E.rowLimit; }
    void storeMissingRow() {
        for (ColumnData& c : data_)
            c.flushBlocks();
        for (ColumnData& c : data_) {
            if (c.text)
                c.texts.emplace_back();
            else
                c.numbers.push_back(kMissingValue);
        }
    }
    void readFree();
    bool readPlainRows();
    void readFormatted();
    void readDelimited();
    // False when the data ended before or at the names line.
    bool mReadDelimitedNames(std::string& kept, bool& keptIsData);

    INT4 n_;
    std::vector<ColumnData> data_;
    RowReport report_;
    bool tabTyped_ = false;
};

// Takes the plain lines of a named data file (numbers and "*" only, at least one value for each
// column) straight from the file, as the command reader would read them; stops at the first
// other line, which stays in the file for the command reader. False when no line was taken.
bool RowReader::readPlainRows() {
    PlainLineReader lines(E.unit, static_cast<std::size_t>(kFileLineLength));
    if (!lines.usable())
        return false;
    std::vector<double> values;
    std::string_view line;
    bool taken = false;
    while (!limitReached() && lines.next(line)) {
        // Blanks always separate the values; a blank list separator leaves the comma to do so too.
        const char separator = E.separator == ' ' && E.decimal != ',' ? ',' : E.separator;
        if (!mParsePlainLine(line, E.decimal, separator, values) ||
            (!values.empty() && values.size() < data_.size())) {
            lines.giveBack();
            break;
        }
        taken = true;
        if (values.empty())
            continue;
        ++E.linesRead;
        ++report_.rows;
        for (std::size_t k = 0; k < data_.size(); ++k)
            data_[k].pushBlockValue(values[k]);
    }
    return taken;
}

void RowReader::readFree() {
    const bool interactive = mDataInputInteractive();
    // The quick way is tried again after each line the command reader took, until it takes no
    // line a few times in a row.
    INT4 plainMisses = fromNamedFile() && E.decimal == '.' && (E.separator == ',' || E.separator == ' ')
                           ? 0
                           : kPlainMissLimit;
    while (!limitReached()) {
        if (plainMisses < kPlainMissLimit) {
            plainMisses = readPlainRows() ? 0 : plainMisses + 1;
            if (limitReached())
                break;
        }
        if (!mDataInputInteractive())
            mClearMessages();
        if (!mReadDataLineText(READ_DATA_FREE))
            break;
        const std::string line = bufferLine();
        if (dataEntryWord(line))
            continue;
        const INT4 args = g_StatementState.iArgCount;
        if (mGetErrorCount() > 0) {
            mClearMessages();
            if (interactive) {
                mDataErrorLine(mStringText(MSG_ROW_IN_ERROR_REENTER));
                mClearMessages();
            } else if (mDataReadAsFromFile()) {
                ++report_.rows;
                std::vector<double> values;
                INT4 malformed = 0;
                if (!E.matrix && readMalformedRow(line, static_cast<std::size_t>(n_), values, malformed)) {
                    // as SET reads it: the malformed number missing in its place, the row kept
                    mDataForcedLine("* ERROR * Text found in data line: set to missing.");
                    mCountReportedError();
                    report_.badFields += malformed;
                    for (INT4 k = 0; k < n_; ++k) {
                        data_[k].flushBlocks();
                        data_[k].numbers.push_back(values[static_cast<std::size_t>(k)]);
                    }
                } else {
                    storeMissingRow();
                    report_.incompleteWarnings.push_back(report_.rows);
                }
            }
            continue;
        }
        if (args == 0)
            continue;
        bool text = false;
        for (INT4 i = 1; i <= args && i <= n_; ++i)
            if (mGetArgKind(i) != ARG_NUMBER || mGetArgNumber(i) == kTextArgumentMarker)
                text = true;
        if (text) {
            mQueueMessage(MSG_TEXT_IN_DATA_LINE, ERROR_MSG);
            if (interactive) {
                mFlushMessagesKeepState();
                mDataErrorLine(mStringText(MSG_ROW_IN_ERROR_REENTER_2));
                mClearMessages();
            } else {
                mFlushMessagesKeepState();
                report_.leftOutForText = true;
            }
            continue;
        }
        if (report_.leftOutForText)
            continue;
        if (args < n_) {
            if (interactive) {
                mDataErrorLine(mStringText(MSG_INCOMPLETE_ROW_REENTER));
                mClearMessages();
                continue;
            }
            ++report_.rows;
            storeMissingRow();
            // Lines nobody can type again (a file, or a script piped in) give a row of
            // missing values; only a batch session's terminal refuses the row.
            if (mDataReadAsFromFile())
                report_.incompleteWarnings.push_back(report_.rows);
            else
                report_.incompleteErrors.push_back(report_.rows);
            continue;
        }
        if (args > n_ && interactive) {
            mDataErrorLine(mStringText(MSG_TOO_MANY_VALUES_REENTER_ROW));
            mClearMessages();
            continue;
        }
        ++report_.rows;
        for (INT4 k = 0; k < n_; ++k) {
            data_[k].flushBlocks();
            data_[k].numbers.push_back(mGetArgNumber(k + 1));
        }
    }
}

// A record's lines are data whatever words they hold ("New" is a text like any other); typed
// data (not from a named data file) end at a line whose first word is END.
bool formattedDataEnd(const std::string& line) {
    return !fromNamedFile() && mIsEndLine(line);
}

void RowReader::readFormatted() {
    const bool interactive = mDataInputInteractive();
    while (!limitReached()) {
        if (!mReadDataLineText(READ_DATA_SCANNED, true))
            break;
        const std::string first = bufferLine();
        if (formattedDataEnd(first))
            break;
        std::vector<FormattedValue> values;
        const bool complete = mReadFormattedRecord(
            E.format, first,
            [](std::string& line) {
                if (!mReadDataLineText(READ_DATA_SCANNED, true))
                    return false;
                line = bufferLine();
                return true;
            },
            values, report_.exponents);
        if (!complete) {
            mDataErrorLine(mStringText(MSG_UNEXPECTED_END_OF_FILE));
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            break;
        }
        bool bad = false;
        for (const FormattedValue& v : values)
            bad = bad || v.bad;
        if (bad && interactive) {
            mDataErrorLine(mStringText(MSG_ROW_IN_ERROR_REENTER));
            mClearMessages();
            continue;
        }
        ++report_.rows;
        for (INT4 k = 0; k < n_ && k < static_cast<INT4>(values.size()); ++k) {
            const FormattedValue& v = values[static_cast<std::size_t>(k)];
            if (v.bad)
                ++report_.badFields;
            if (data_[k].text)
                data_[k].texts.push_back(v.chars);
            else
                data_[k].numbers.push_back(v.number);
        }
    }
}

bool RowReader::mReadDelimitedNames(std::string& kept, bool& keptIsData) {
    for (const INT4 c : E.columns)
        mClearVarName(COLUMN_VARIABLE, c, true);
    if (!mReadDataLineText(READ_DATA_SCANNED, true))
        return false;
    const std::string line = bufferLine();
    if (!fromNamedFile() && isWord(line, "END"))
        return false;
    if (mDelimitedLineIsNumbers(line, '\t', n_)) {
        kept = line;
        keptIsData = true;
        return true;
    }
    const std::vector<std::string> fields = mSplitDelimited(line, '\t');
    const INT4 found = static_cast<INT4>(fields.size());
    for (INT4 k = 0; k < n_ && k < found; ++k) {
        std::string name = fields[static_cast<std::size_t>(k)];
        if (name.find_first_of("'#") != std::string::npos) {
            mDataForcedLine("* NOTE  * Illegal column name - ignored.");
            continue;
        }
        const std::size_t first = name.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        name = name.substr(first, name.find_last_not_of(' ') - first + 1);
        if (name.size() > 31) {
            name.resize(31);
            mDataForcedLine("* NOTE  * Column name is too long - truncated.");
        }
        if (name == "*") {
            mDataForcedLine("* NOTE  * Illegal column name - ignored.");
            continue;
        }
        // A variable's own identifier (as WRITE puts it for unnamed columns) names nothing.
        if (name.size() > 1 && std::strchr("CcKkMm", name[0]) != nullptr &&
            name.find_first_not_of("0123456789", 1) == std::string::npos) {
            if (mFormatVarNameText(COLUMN_VARIABLE, E.columns[k], 0) != name)
                mDataForcedLine("* NOTE  * Illegal column name - ignored.");
            continue;
        }
        INT4 kind = 0, number = 0;
        mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), kind, number);
        if (number != 0) {
            mDataForcedLine("* NOTE  * Duplicate column name not permitted: " +
                            mFormatVarNameText(kind, number, 0) + ".");
            mDataForcedLine("          Column left unnamed.");
            continue;
        }
        const INT4 errors = mGetErrorCount();
        mSetVarNameText(COLUMN_VARIABLE, E.columns[k], name.c_str(), static_cast<INT4>(name.size()));
        if (mGetErrorCount() > errors) {
            mFlushMessagesKeepState();
            mSetErrorCount(errors);
        }
    }
    if (found > n_)
        mDataForcedLine("* NOTE  * Extra column names ignored.");
    else if (found < n_)
        mDataForcedLine("* NOTE  * Not enough column names - some will be left blank.");
    return true;
}

void RowReader::readDelimited() {
    std::vector<INT4> alpha = E.alphaPositions;
    if (E.alpha && alpha.empty())
        alpha.push_back(0);
    // Every target column holds one row while the rows are read; the rows replace it at the end.
    std::vector<ReadColumnSlot> table;
    for (INT4 k = 0; k < n_; ++k)
        table.push_back({E.columns[k], std::find(alpha.begin(), alpha.end(), k + 1) != alpha.end()});
    if (!mAllocReadColumns(table))
        return;
    std::string kept;
    bool keptIsData = false;
    const bool more = !E.names || mReadDelimitedNames(kept, keptIsData);
    DelimitedReader reader(n_, '\t', alpha, fromNamedFile());
    const bool interactive = mDataInputInteractive();
    DataLineSource plain(isPlainDelimitedLine);
    while (more && !limitReached()) {
        std::string line;
        if (keptIsData) {
            line = kept;
            keptIsData = false;
        } else if (std::string_view quick; plain.next(quick)) {
            line = quick;
        } else {
            if (!mReadDataLineText(READ_DATA_SCANNED, true))
                break;
            line = bufferLine();
            if (!fromNamedFile() && isWord(line, "END"))
                break;
        }
        std::vector<DelimitedNote> notes;
        const DelimitedReader::Row row = reader.mReadDelimitedRow(line, reader.rows() + 1, notes);
        for (const DelimitedNote& note : notes) {
            mLinePutText(note.text);
            if (note.forced)
                mLineEndAsError();
            else
                mLineEnd();
        }
        if (row == DelimitedReader::Row::TypeAgain)
            continue;
        if (row == DelimitedReader::Row::Incomplete) {
            if (interactive) {
                reader.dropLastRow();
                mDataErrorLine(mStringText(MSG_INCOMPLETE_ROW_REENTER));
                mClearMessages();
                continue;
            }
            if (mDataReadAsFromFile())
                report_.incompleteWarnings.push_back(reader.rows());
            else
                report_.incompleteErrors.push_back(reader.rows());
        }
        report_.rows = reader.rows();
    }
    reader.mFitTextColumns();
    report_.rows = reader.rows();
    report_.exponents = reader.exponentCount();
    tabTyped_ = reader.typed();
    for (INT4 k = 0; k < n_; ++k) {
        DelimitedColumn& c = reader.columns()[static_cast<std::size_t>(k)];
        data_[k].text = c.text;
        data_[k].width = c.width;
        // The numbers go to the column block by block, each freed once stored.
        for (std::vector<double>& block : c.blocks)
            data_[k].blocks.push_back(std::move(block));
        c.blocks.clear();
        data_[k].blocks.push_back(std::move(c.numbers));
        data_[k].texts = std::move(c.texts);
    }
}

bool RowReader::finish() {
    const bool failed = !report_.incompleteErrors.empty() || report_.leftOutForText || mGetErrorCount() > 0;
    if (!report_.incompleteErrors.empty())
        reportIncompleteErrors(report_.incompleteErrors);
    if (failed) {
        if (E.tab && E.names)
            for (const INT4 c : E.columns)
                mClearVarName(COLUMN_VARIABLE, c, true);
        if (E.kind == Kind::Read && !E.matrix)
            for (const INT4 c : E.columns)
                mEraseData(COLUMN_VARIABLE, c);
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (E.matrix) {
        for (ColumnData& c : data_)
            c.flushBlocks();
        if (report_.rows == 0) {
            mQueueMessage(MSG_NO_DATA_FOUND, ERROR_MSG);
            return false;
        }
        if (report_.rows < E.matrixRows) {
            mQueueMessage(MSG_TOO_FEW_DATA_LINES, ERROR_MSG);
            return false;
        }
        if (!mAllocateMatrix(E.matrixId, E.matrixRows, E.matrixCols, 0))
            return false;
        for (INT4 i = 1; i <= E.matrixRows; ++i)
            for (INT4 j = 1; j <= E.matrixCols; ++j)
                mSetNumericMatrixCell(E.matrixId, i, j,
                                      data_[j - 1].numbers[static_cast<std::size_t>(i - 1)]);
    } else {
        if (report_.rows == 0) {
            // Tab-delimited reading gave its columns a row of storage: without data they are
            // left empty and numeric.
            if (E.tab)
                for (const INT4 c : E.columns)
                    mEraseData(COLUMN_VARIABLE, c);
            mQueueMessage(MSG_NO_DATA_FOUND, NOTE_MSG);
            return false;
        }
        for (INT4 k = 0; k < n_; ++k) {
            const INT4 column = E.columns[k];
            ColumnData& values = data_[k];
            if (E.kind == Kind::Insert) {
                ColumnData old = columnData(column);
                const INT4 after = E.insertRowsGiven ? E.insertAfter : old.size();
                if (old.text) {
                    values.texts.insert(values.texts.begin(), old.texts.begin(), old.texts.begin() + after);
                    values.texts.insert(values.texts.end(), old.texts.begin() + after, old.texts.end());
                    values.width = std::max(values.width, old.width);
                } else {
                    // Old rows up to K1, the new rows (those in `numbers`, then the blocks) and
                    // the old rows after K1 as a last block.
                    values.numbers.insert(values.numbers.begin(), old.numbers.begin(),
                                          old.numbers.begin() + after);
                    values.blocks.emplace_back(old.numbers.begin() + after, old.numbers.end());
                }
            }
            if (!storeColumn(column, values))
                return false;
            // Each column's own copy is let go once it is in the worksheet.
            std::vector<double>().swap(values.numbers);
        }
        if (E.formatState == 1) {
            std::size_t k = 0;
            for (const FormatItem& item : E.format.items)
                if (mIsFormatDataItem(item.kind) && k < E.columns.size()) {
                    if (item.kind == FORMAT_DATE_TIME)
                        setTimeClass(E.columns[k], item);
                    ++k;
                }
        }
    }
    reportRows(report_);
    return true;
}

// The checks before rows are read: every INSERT column has rows, as many as the first. The
// rows themselves are kept by the row reader until the end of the data.
bool mPrepareDataRows() {
    if (E.kind == Kind::Insert) {
        const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, E.columns.front());
        for (const INT4 c : E.columns) {
            if (mGetRCRowCt(COLUMN_VARIABLE, c) == 0) {
                mQueueMessage(MSG_NO_DATA, ERROR_MSG);
                return false;
            }
            if (mGetRCRowCt(COLUMN_VARIABLE, c) != rows) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
                return false;
            }
        }
    }
    if (E.matrix)
        E.rowLimit = E.matrixRows;
    else if (E.kind == Kind::Read)
        for (const INT4 c : E.columns)
            mClearColumnChangeMark(c);
    return true;
}

void mReadDataRows() {
    if (!mPrepareDataRows())
        return;
    if (!openInput()) {
        closeInput();
        return;
    }
    mSkipDataLines();
    mEchoPendingCommand();
    RowReader reader;
    reader.mReadDataRowLoop();
    closeInput();
    if (reader.finish())
        echoColumns();
}

// ---- the single-column executor ----

void mSetColumnFormatted(INT4 column, ColumnData& values, INT4& badFields, bool& failed) {
    bool anyText = false, anyNumber = false;
    INT4 widest = 0;
    const FormatItem* timeItem = nullptr;
    for (const FormatItem& item : E.format.items) {
        if (item.kind == FORMAT_A) {
            anyText = true;
            widest = std::max(widest, item.last - item.first + 1);
        } else if (mIsFormatDataItem(item.kind)) {
            anyNumber = true;
            if (item.kind == FORMAT_DATE_TIME && timeItem == nullptr)
                timeItem = &item;
        }
    }
    if (E.kind == Kind::Insert && anyText && !values.text) {
        mDataErrorLine(mStringText(MSG_CANNOT_INSERT_TEXT_INTO_A_NUMERIC_COLUMN));
        failed = true;
        return;
    }
    if (E.kind == Kind::Insert && anyNumber && values.text) {
        mDataErrorLine(mStringText(MSG_CANNOT_INSERT_NUMERIC_INTO_A_TEXT_COLUMN));
        failed = true;
        return;
    }
    if (anyText && anyNumber) {
        mDataErrorLine(mStringText(MSG_CANNOT_SET_BOTH_NUMERIC_AND_ALPHA_VALUES));
        failed = true;
        return;
    }
    if (!anyText && !anyNumber) {
        mDataErrorLine(mStringText(MSG_FORMAT_DOES_NOT_INPUT_ANY_DATA));
        failed = true;
        return;
    }
    if (E.kind == Kind::Insert && anyText && widest > values.width) {
        mDataErrorLine(mStringText(MSG_CANNOT_INSERT_TEXT_INTO_A_NARROWER));
        failed = true;
        return;
    }
    if (anyText) {
        values.text = true;
        values.width = std::max(values.width, widest);
    }
    const bool interactive = mDataInputInteractive();
    INT4 exponents = 0;
    while (E.rowLimit <= 0 || values.size() < E.rowLimit) {
        if (!mReadDataLineText(READ_DATA_SCANNED, true))
            break;
        const std::string first = bufferLine();
        if (formattedDataEnd(first))
            break;
        const auto nextLine = [](std::string& line) {
            if (!mReadDataLineText(READ_DATA_SCANNED, true))
                return false;
            line = bufferLine();
            return true;
        };
        if (values.text) {
            // every data item is text: the fields go straight into the column's rows
            if (mReadFormattedTextRecord(E.format, first, nextLine, values.texts))
                break;
            continue;
        }
        std::vector<FormattedValue> fields;
        mReadFormattedRecord(E.format, first, nextLine, fields, exponents);
        INT4 bad = 0;
        for (const FormattedValue& v : fields)
            bad += v.bad ? 1 : 0;
        if (bad > 0 && interactive) {
            mDataErrorLine(mStringText(MSG_DATA_ROW_IN_ERROR_REENTER));
            mClearMessages();
            continue;
        }
        badFields += bad;
        for (const FormattedValue& v : fields)
            values.numbers.push_back(v.number);
    }
    if (timeItem != nullptr && !values.text) {
        storeColumn(column, values);
        setTimeClass(column, *timeItem);
    }
}

// A line's values as the scanner sees them: those the column gathers behind the values it held
// before the line.
class LineValues final : public SetValueList {
public:
    explicit LineValues(StagedColumn& column) : column_(column), start_(column.size()) {}
    std::size_t size() const override { return static_cast<std::size_t>(column_.size() - start_); }
    double at(std::size_t i) const override { return column_.value(start_ + static_cast<INT4>(i)); }
    void push(double v) override { column_.push(v); }
    void cut(std::size_t n) override { column_.cut(start_ + static_cast<INT4>(n)); }

private:
    StagedColumn& column_;
    INT4 start_;
};

// Reads free-format SET lines up to END and appends their values behind the first `before`
// (the rows INSERT keeps). False when the command fails.
bool mScanSetData(StagedColumn& values, INT4 before) {
    // Each line's values go straight to where the column's new block will be: a long column is
    // not held twice while it goes to the worksheet.
    double last = 0;
    const auto count = [&values] { return static_cast<std::size_t>(values.size()); };
    const bool interactive = mDataInputInteractive();
    SetGroupState group;
    if (E.rowLimit > 0)
        group.limit = static_cast<std::size_t>(before) + static_cast<std::size_t>(E.rowLimit);
    bool failed = false;
    bool ended = false; // the scan ended before END (too many values, or an error kept)
    DataLineSource plain(isPlainSetLine);
    std::string_view quick;
    INT4 unreadable = 0; // values given as text, stored as missing in their places
    while (!ended) {
        const bool isPlain = plain.next(quick);
        if (!isPlain && !mReadDataLineText(READ_DATA_SCANNED))
            break;
        const std::string line = isPlain ? std::string(quick) : bufferLine();
        if (!fromNamedFile() && isWord(line, "STOP")) {
            mDataForcedLine("* NOTE  * Type END to terminate data entry.");
            continue;
        }
        if (!fromNamedFile() && isWord(line, "HELP")) {
            if (interactive)
                mShowSetHelp();
            continue;
        }
        group.stored = count();
        LineValues lineValues(values);
        const SetScanResult scanned = mScanSetTokens(line, lineValues, group);
        if (scanned.unreadable > 0 && scanned.code == 0) {
            // The line's text values are missing in their places (as READ makes a row it cannot
            // read missing): said here for the line, counted at the end. Where nobody can type
            // the line again, that is an error of the script.
            unreadable += scanned.unreadable;
            std::erase_if(g_MessageCollector.queue,
                          [](const KsxMessageRecord& m) { return m.id == MSG_TEXT_IN_DATA_LINE; });
            if (interactive) {
                mDataForcedLine("* NOTE  * Text found in data line: set to missing.");
            } else {
                mDataForcedLine("* ERROR * Text found in data line: set to missing.");
                mCountReportedError();
            }
        }
        if (lineValues.size() > 0)
            last = values.value(values.size() - 1);
        if (scanned.code == 0)
            continue;
        // At the row limit the scan ends with the values stored; a list too long for the store
        // is refused like any other error.
        const bool atLimit = scanned.code == SET_TOO_MANY && group.limit > 0 && count() >= group.limit;
        mReportSetError(line, scanned.code, scanned.at, !atLimit);
        if (atLimit && mSessionIsInteractive()) {
            if (count() > static_cast<std::size_t>(before)) {
                mLinePutText(" Last value recorded was ");
                mLinePutFixed(last, 12, 5);
                mLineEnd();
            }
            mClearMessages();
            ended = true;
        } else if (interactive) {
            mClearMessages();
        } else {
            // Nobody types the line again: the rest of the data up to END is read and dropped,
            // so that none of its lines runs as a command. The values before the error are kept
            // in an interactive session; in a batch session the command fails.
            failed = !mSessionIsInteractive();
            if (!failed)
                mClearMessages();
            plain.stop();
            const INT4 linesBefore = mDataLinesRead();
            while (mReadDataLineText(READ_DATA_SCANNED)) {
            }
            if (!failed)
                mNoteDataDroppedAfterError(linesBefore);
            ended = true;
        }
    }
    if (group.open && !failed && !ended) {
        mDataErrorLine(mStringText(MSG_UNMATCHED_PARENTHESIS_IN_DATA_FOR_SET));
        if (interactive && mAskToCloseOpenGroup()) {
            for (INT4 k = 0; k < static_cast<INT4>(group.factor + 0.1); ++k)
                for (const double v : group.values) {
                    values.push(v);
                    last = v;
                }
        }
        if (interactive && count() > static_cast<std::size_t>(before)) {
            mLinePutText(std::string(10, ' ') + "Last value recorded is ");
            mLinePutFixed(last, 12, 5);
            mLineEnd();
        }
        if (interactive)
            mClearMessages();
        else
            failed = true;
    }
    if (E.rowLimit > 0 && count() > group.limit)
        values.cut(static_cast<INT4>(group.limit));
    if (unreadable > 0 && !failed) {
        mDataForcedLine("* WARNING * " + std::to_string(unreadable) +
                        " values were text and could not be read.");
        mDataForcedLine(std::string(10, ' ') +
                        "* They have been set to missing (SET stores numbers; TSET stores text).");
    }
    if (!failed && count() == static_cast<std::size_t>(before) && mGetErrorCount() == 0) {
        if (mSessionIsInteractive()) {
            // Text typed as data ("a" "b") is what left the column empty: the notes say so, and
            // where text values go, before the outcome.
            if (g_MessageCollector.find(MSG_TEXT_IN_DATA_LINE) != nullptr) {
                mFlushMessagesKeepState();
                mLinePutText(std::string("* NOTE * ") +
                             mStringText(MSG_NOTE_SET_STORES_NUMBERS_ENTER_TEXT_VALUES));
                mLineEnd();
            }
            mLinePutText(" No new data recorded.");
            mLineEnd();
            mClearMessages();
        } else {
            mReportSetError(std::string(), SET_NO_DATA, 1);
            failed = true;
        }
    }
    return !failed;
}

// Free-format SET and INSERT into one column: the values go where the column's new block will be,
// behind the rows INSERT keeps before them, and the rows it keeps after them follow at the end.
void setFreeFormatColumn(INT4 column) {
    INT4 rows = 0;
    INT4 after = 0;
    if (E.kind == Kind::Insert) {
        rows = mGetRCRowCt(COLUMN_VARIABLE, column);
        if (rows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        after = E.insertRowsGiven ? E.insertAfter : rows;
        if (after > rows) {
            mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            return;
        }
        if (isText(column)) {
            mDataErrorLine(mStringText(MSG_TEXT_COLUMN_NEED_A_FORMAT_STATEMENT));
            return;
        }
    }
    if (!openInput()) {
        closeInput();
        return;
    }
    mSkipDataLines();
    StagedColumn values;
    values.appendRows(column, 1, after);
    const bool failed = !mScanSetData(values, after);
    closeInput();
    if (failed || mGetErrorCount() > 0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    values.appendRows(column, after + 1, rows - after);
    const INT4 count = values.size();
    if (values.storeAsColumn(column)) {
        if (mGetVarFormatClass(COLUMN_VARIABLE, column) == kDataEntryClassDateTime)
            mSetVarFormatClass(COLUMN_VARIABLE, column, kClassFixed);
        mSetRCMissingCt(COLUMN_VARIABLE, column, -1);
    }
    if (count > 0)
        echoColumns();
}

// SET and INSERT into one column with a format: the values read are kept in a list and stored at
// the end.
void mSetColumnData() {
    const INT4 column = E.columns.front();
    if (E.formatState != 1) {
        setFreeFormatColumn(column);
        return;
    }
    ColumnData values;
    ColumnData old;
    INT4 after = 0;
    if (E.kind == Kind::Insert) {
        old = columnData(column);
        if (old.size() == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        after = E.insertRowsGiven ? E.insertAfter : old.size();
        if (after > old.size()) {
            mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            return;
        }
        values.text = old.text;
        values.width = old.width;
        values.numbers.assign(old.numbers.begin(), old.numbers.begin() + (old.text ? 0 : after));
        values.texts.assign(old.texts.begin(), old.texts.begin() + (old.text ? after : 0));
    }
    if (!openInput()) {
        closeInput();
        return;
    }
    mSkipDataLines();
    bool failed = false;
    INT4 badFields = 0;
    mSetColumnFormatted(column, values, badFields, failed);
    closeInput();
    if (failed || mGetErrorCount() > 0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    if (E.kind == Kind::Insert) {
        if (values.text)
            values.texts.insert(values.texts.end(), old.texts.begin() + after, old.texts.end());
        else {
            values.flushBlocks();
            values.numbers.insert(values.numbers.end(), old.numbers.begin() + after, old.numbers.end());
        }
    }
    const bool timeColumn = !values.text &&
                            mGetVarFormatClass(COLUMN_VARIABLE, column) == kDataEntryClassDateTime &&
                            mGetRCRowCt(COLUMN_VARIABLE, column) == values.size();
    // Storing lets the blocks of values go: their count is taken first.
    const INT4 rows = values.size();
    if (!timeColumn)
        storeColumn(column, values);
    if (badFields > 0) {
        mLinePutText("* " + std::to_string(badFields) + " blank or invalid fields converted to *.");
        mLineEnd();
    }
    if (rows > 0)
        echoColumns();
}

} // namespace

void mReadDataEntryCommand(INT4&) {
    E = EntryState{};
    g_FreeReadState.formattedData = false;
    if (mGetErrorCount() > 0)
        return;
    const std::string word(g_StatementState.szCommandWord, 4);
    E.kind = word == "INSE" ? Kind::Insert : word == "SET " ? Kind::Set : Kind::Read;
    const INT4 used = mGetFileNameArgument();
    if (mGetErrorCount() > 0)
        return;
    E.fileGiven = g_StatementState.iTextArgLength > 0 || used > 0;
    INT4 first = used + 1;
    const INT4 count = g_StatementState.iArgCount;
    if (count < first) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    E.decimal = mGetInputDecimal();
    E.separator = mGetInputListSeparator();
    E.echo = E.fileGiven && E.kind != Kind::Insert;
    if (E.kind == Kind::Read && count - used == 3 && mGetArgKind(first + 2) == ARG_MATRIX) {
        const INT4 rows = mGetArgInteger(first);
        const INT4 cols = mGetArgInteger(first + 1);
        if (mGetErrorCount() > 0)
            return;
        if (rows < 1 || cols < 1) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return;
        }
        if (cols > 1000) {
            mQueueMessage(MSG_MATRIX_TOO_LARGE, ERROR_MSG);
            return;
        }
        E.matrix = true;
        E.matrixId = mGetArgId(first + 2);
        E.matrixRows = rows;
        E.matrixCols = cols;
    } else {
        if (E.kind == Kind::Insert &&
            (mGetArgKind(first) == ARG_NUMBER || mGetArgKind(first) == ARG_CONSTANT)) {
            if (count - used < 3) {
                mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
                return;
            }
            const INT4 k1 = mGetArgInteger(first);
            const INT4 k2 = mGetArgInteger(first + 1);
            if (mGetErrorCount() > 0)
                return;
            if (k1 < 0 || k2 != k1 + 1) {
                mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
                return;
            }
            E.insertRowsGiven = true;
            E.insertAfter = k1;
            first += 2;
        }
        const INT4 n = count - first + 1;
        if (E.kind == Kind::Set && n != 1) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
            return;
        }
        E.singleColumn = n == 1 && E.kind != Kind::Read;
        for (INT4 i = first; i <= count; ++i) {
            if (mGetArgKind(i) != ARG_COLUMN) {
                mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
                return;
            }
            const INT4 column = mGetArgId(i);
            if (E.insertRowsGiven && mGetRCRowCt(COLUMN_VARIABLE, column) > 0 &&
                mGetRCRowCt(COLUMN_VARIABLE, column) <= E.insertAfter) {
                mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
                return;
            }
            E.columns.push_back(column);
        }
    }
    if (mAreSubcommands() != 0 && !dataEntryReadSubcommands())
        return;
    if (mGetErrorCount() > 0)
        return;
    if ((!E.names || E.alpha) && !E.tab) {
        mDataErrorLine(mStringText(MSG_NONAMES_OR_ALPHA_CANNOT_BE_USED_WITHOUT));
        if (!mDataInputInteractive())
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    if (E.formatState == -1) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    if (E.kind == Kind::Insert && E.formatState == 0 && !E.singleColumn)
        for (const INT4 c : E.columns)
            if (isText(c)) {
                mDataErrorLine(mStringText(MSG_TEXT_COLUMN_NEED_A_FORMAT_STATEMENT));
                return;
            }
    E.failed = false;
}

void mExecuteDataEntryCommand(INT4&) {
    if (E.failed || mGetErrorCount() > 0 || (E.columns.empty() && !E.matrix))
        return;
    const char savedDecimal = mGetInputDecimal(), savedSeparator = mGetInputListSeparator();
    mSetInputDecimal(E.decimal);
    mSetInputListSeparator(E.separator);
    if (E.singleColumn)
        mSetColumnData();
    else
        mReadDataRows();
    mSetInputDecimal(savedDecimal);
    mSetInputListSeparator(savedSeparator);
    mSetAllColumnChangeMarks();
}

#include "command/dialog/dialog_generator.h"
#include "command/dialog/dialog_save_prompt.h"

#include "command/dialog/table_attributes.h"
#include "command/dialog/table_text.h"
#include "command/dialog/time_scale.h"

#include "base/assert.h"
#include "base/string_manip.h"
#include "command/dialog/dialog_checks.h"
#include "command/dialog/dialog_commands.h"
#include "command/dialog/entry_check.h"
#include "host/bytes/little_endian.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidestInput = 160;
constexpr int kContinuationWidth = 70;
// Nested special elements (lists of lists) deeper than this are a damaged record.
constexpr int kMaxNesting = 16;

struct Generation {
    const CmDialogRecord* record = nullptr;
    const std::vector<uint8_t>* values = nullptr;
    std::array<int, 3> column{};
    bool widthSwitched = false;
    bool noContinuation = false;
    bool noPeriod = false;
    bool abort = false;
    bool professionalSwitched = false;
    bool standardSwitched = false;
    int nameEntries = 0;
    int depth = 0;
};

Generation g;

int16_t elementWord(int index, int at) {
    return g.record->elementWord(index, at);
}

std::string poolText(int offset) {
    return g.record->poolText(offset);
}

// Data word k of an element (word 7 + k).
int16_t data(int index, int k) {
    return elementWord(index, 7 + k);
}

std::string dataText(int index, int k) {
    return poolText(data(index, k));
}

int valueWord(const std::vector<uint8_t>& entry, int index) {
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(index);
    if (at + 1 >= entry.size())
        return 0;
    return host::le::getI16(&entry[at]);
}

std::string entryText(const std::vector<uint8_t>& entry, int index) {
    const std::size_t area = 2 + 2 * static_cast<std::size_t>(g.record->elementCount());
    std::size_t b = area + static_cast<uint16_t>(valueWord(entry, index));
    std::string out;
    while (b < entry.size() && entry[b] != 0)
        out += static_cast<char>(entry[b++]);
    return out;
}

int lineWidth() {
    if (g.widthSwitched)
        return kWidestInput;
    const int width = g_FreeReadState.lineLength;
    return width > 0 && width <= kWidestInput ? width : kWidestInput;
}

// The command does not fit even the widest input line: tell the user and abandon it.
INT2 refuseTooLong() {
    mQueueMessage(MSG_DIALOG_COMMAND_TOO_LONG, PLAIN_MSG);
    g.abort = true;
    return 1;
}

void requestWideInput() {
    mQueueCommandText(0, "IW 160.\n");
    mQueueMessage(MSG_RESTORING_INPUT_WIDTH, PLAIN_MSG);
}

// Makes room for `length` characters that must stay on one line of `slot`: a continuation first
// when they do not fit, a wider input line when even that is not enough. False when they cannot
// fit at all (the generation is then abandoned).
bool makeRoom(int slot, int length, int reserve, bool& widened) {
    int width = lineWidth();
    int limit = width > kContinuationWidth && !g.noContinuation ? kContinuationWidth : width;
    if (reserve + length + g.column[static_cast<std::size_t>(slot)] <= limit)
        return true;
    if (!g.noContinuation) {
        if (reserve + length + 4 > kWidestInput)
            return false;
        mQueueCommandText(slot, " &\n    ");
        g.column[static_cast<std::size_t>(slot)] = 4;
        if (reserve + length + 4 > width) {
            g.widthSwitched = true;
            widened = true;
        }
        return true;
    }
    if (width < kWidestInput) {
        g.widthSwitched = true;
        widened = true;
    }
    return reserve + length + g.column[static_cast<std::size_t>(slot)] <= kWidestInput;
}

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// A variable reference: C, K or M (either case) followed by digits only.
bool isVariableReference(const std::string& token) {
    if (token.size() < 2)
        return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    if (first != 'C' && first != 'K' && first != 'M')
        return false;
    for (std::size_t i = 1; i < token.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(token[i])))
            return false;
    return true;
}

std::string itemQuoted(const std::string& text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// One item of an items text starting at `i`: a quoted name kept as typed, a name or a "*" token
// quoted, anything else (numbers, variable references) as typed. `i` moves past it.
std::string scanItem(const std::string& text, std::size_t& i) {
    const std::size_t start = i;
    if (text[i] == '\'') {
        ++i;
        while (i < text.size()) {
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            ++i;
        }
        return text.substr(start, i - start);
    }
    const bool numeric = !isNameStart(text[i]) && text[i] != '*';
    while (i < text.size() && !isSeparator(text[i])) {
        const char c = text[i];
        // A hyphen ends an item unless it belongs to a number's sign or exponent.
        if (c == '-' && i > start &&
            !(numeric &&
              (text[i - 1] == 'e' || text[i - 1] == 'E' || text[i - 1] == 'd' || text[i - 1] == 'D')))
            break;
        ++i;
    }
    const std::string token = text.substr(start, i - start);
    if (token[0] == '*' || (isNameStart(token[0]) && !isVariableReference(token)))
        return itemQuoted(token, '\'');
    return token;
}

// A piece of an items text: one item, a range of two items joined by a hyphen, or a separator.
struct ItemPiece {
    std::string text;
    bool item = false;
    std::string first, last; // the range's ends (first only for a single item)
};

std::vector<ItemPiece> splitItems(const std::string& text) {
    std::vector<ItemPiece> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i]) ||
            (text[i] == '-' &&
             !(i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))))) {
            pieces.push_back({std::string(1, text[i]), false, {}, {}});
            ++i;
            continue;
        }
        ItemPiece piece;
        piece.item = true;
        piece.first = scanItem(text, i);
        piece.text = piece.first;
        // A hyphen after the item (blanks around it dropped) joins it with the next item.
        std::size_t j = i;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
            ++j;
        if (j + 1 < text.size() && text[j] == '-' &&
            (text[j + 1] == ' ' || text[j + 1] == '\'' ||
             std::isalpha(static_cast<unsigned char>(text[j + 1])))) {
            ++j;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
                ++j;
            if (j < text.size()) {
                i = j;
                piece.last = scanItem(text, i);
                piece.text += "-" + piece.last;
            }
        }
        pieces.push_back(piece);
    }
    return pieces;
}

// One entry of the Name command in slot 1 for new variable `number` of `kind`.
INT2 emitNameEntry(int kind, int number, const std::string& name) {
    INT2 result = 0;
    if (g.nameEntries >= 500) {
        result = mEmitCommandText(1, "\n");
        g.nameEntries = 0;
    }
    if (g.nameEntries == 0)
        result = static_cast<INT2>(result + mEmitCommandText(1, "Name"));
    const char letter = kind == COLUMN_VARIABLE ? 'c' : kind == CONSTANT_VARIABLE ? 'K' : 'm';
    std::string entry(" ");
    entry += letter;
    entry += std::to_string(number);
    entry += " = ";
    entry += itemQuoted(name, '\'');
    result = static_cast<INT2>(result + mEmitCommandText(1, entry));
    ++g.nameEntries;
    return result;
}

// A name typed into a storage box that is no variable yet gets its Name entry.
INT2 nameNewVariable(int index, const std::string& item) {
    std::string name = item;
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    if (name.empty() || !isNameStart(name[0]) || isVariableReference(name))
        return 0;
    int kind = 0, number = 0;
    if (mFindName(name, kind, number))
        return 0;
    const uint32_t flags = static_cast<uint16_t>(elementWord(index, 1));
    kind = (flags & kEntryColumns) != 0     ? COLUMN_VARIABLE
           : (flags & kEntryConstants) != 0 ? CONSTANT_VARIABLE
                                            : MATRIX_VARIABLE;
    return emitNameEntry(kind, mTakeNewVariable(kind), name);
}

INT2 emitItems(int index, const std::string& text) {
    INT2 result = 0;
    const bool storage = elementWord(index, 9) == 0;
    for (const ItemPiece& piece : splitItems(text)) {
        if (storage && piece.item && piece.last.empty())
            result = nameNewVariable(index, piece.first);
        if (result != 0)
            break;
        // One emit: a continuation may come before the piece, never inside a quoted name.
        result = mEmitCommandText(2, piece.text);
        if (result != 0)
            break;
    }
    return result;
}

// The number of variables an items text names: a range of two references of one kind counts
// every variable between them; any other range counts its two ends.
int countItems(const std::string& text) {
    int count = 0;
    for (const ItemPiece& piece : splitItems(text)) {
        if (!piece.item)
            continue;
        if (piece.last.empty()) {
            ++count;
        } else if (isVariableReference(piece.first) && isVariableReference(piece.last) &&
                   std::toupper(static_cast<unsigned char>(piece.first[0])) ==
                       std::toupper(static_cast<unsigned char>(piece.last[0]))) {
            const long a = std::atol(piece.first.c_str() + 1), b = std::atol(piece.last.c_str() + 1);
            count += static_cast<int>(std::min(std::labs(b - a) + 1, 10000L));
        } else {
            count += 2;
        }
    }
    return std::min(count, 32767);
}

// Word pieces: each piece ends before a character that is neither a letter nor a digit; text in
// single quotes stays in one piece.
INT2 emitWordPieces(const std::string& text) {
    INT2 result = 0;
    std::string piece;
    bool inQuote = false;
    for (char c : text) {
        if (!inQuote && !piece.empty() && !std::isalnum(static_cast<unsigned char>(c))) {
            result = static_cast<INT2>(result + mEmitCommandText(2, piece));
            piece.clear();
        }
        if (c == '\'')
            inQuote = !inQuote;
        piece += c;
    }
    if (!piece.empty())
        result = static_cast<INT2>(result + mEmitCommandText(2, piece));
    return result;
}

// A list of strings: quoted strings and variables as typed, bare words as double-quoted strings.
INT2 emitStringList(const std::string& text) {
    INT2 result = 0;
    std::size_t i = 0;
    while (i < text.size() && result == 0) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i++];
            while (i < text.size()) {
                if (text[i] == quote && !(i + 1 < text.size() && text[i + 1] == quote)) {
                    ++i;
                    break;
                }
                i += text[i] == quote ? 2 : 1;
            }
            result = mEmitCommandText(2, " ");
            if (result == 0)
                result = mEmitCommandText(2, text.substr(start, i - start));
            continue;
        }
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        const std::string token = text.substr(start, i - start);
        result = mEmitCommandText(2, " ");
        if (result == 0)
            result = isVariableReference(token) ? mEmitCommandText(2, token) : mEmitQuotedText(token, '"');
    }
    return result;
}

} // namespace

INT2 mEmitItemText(const std::string& text) {
    INT2 result = 0;
    for (const ItemPiece& piece : splitItems(text)) {
        result = mEmitCommandText(2, piece.text);
        if (result != 0)
            break;
    }
    return result;
}

INT2 mEmitStringList(const std::string& text) {
    return emitStringList(text);
}

namespace {

uint32_t textBoxFlags(int index) {
    return static_cast<uint16_t>(elementWord(index, 1)) |
           static_cast<uint32_t>(static_cast<uint16_t>(elementWord(index, 25))) << 16;
}

INT2 generateElement(int index, bool testActivity);

INT2 generateTextBox(int index, bool affixes) {
    if (mGetElementValue(index) <= 0)
        return 0;
    const uint32_t flags = textBoxFlags(index);
    std::string text = mGetElementText(index);
    if ((flags & (1u << 9)) != 0) {
        const std::vector<uint8_t> defaults = g.record->defaults();
        if (text == entryText(defaults, index))
            return 0;
    }
    INT2 result = 0;
    if (affixes)
        result = mEmitCommandText(2, poolText(elementWord(index, 27)));
    if (result != 0)
        return result;
    if ((flags & (1u << 3)) != 0) {
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 32)
                c = ' ';
        if (elementWord(index, 26) != 1)
            result = mEmitCommandText(2, text);
        else if (elementWord(index, 8) == 1)
            result = mEmitQuotedText(text, (flags & (1u << 20)) != 0 ? '\'' : '"');
        else
            result = emitStringList(text);
    } else if ((flags & (1u << 17)) == 0) {
        result = emitItems(index, text);
    } else if ((flags & (1u << 22)) != 0) {
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 32)
                c = ' ';
        result = emitWordPieces(text);
    } else {
        result = mEmitCommandText(2, text);
    }
    if (result == 0 && affixes)
        result = mEmitCommandText(2, poolText(elementWord(index, 28)));
    return result;
}

INT2 generateCheckBox(int index) {
    const int sub = elementWord(index, 1);
    if (sub == 0)
        return mEmitCommandText(2, dataText(index, mGetElementValue(index) > 0 ? 1 : 2));
    if (sub == 4) {
        const int m = data(index, 0);
        return mEmitCommandText(2, dataText(index, mGetElementValue(index) > 0 ? m + 1 : m + 2));
    }
    if (sub < 1 || sub > 3)
        return 0;
    // A storing check box: the new variables' Name entries, then the stem reference.
    const int count = mCountFormula(index);
    if (count <= 0 || mGetElementValue(index) <= 0)
        return 0;
    const int kind = sub == 1 ? COLUMN_VARIABLE : sub == 2 ? CONSTANT_VARIABLE : MATRIX_VARIABLE;
    const std::string stem = dataText(index, 2);
    const int suffix = mStemSuffix();
    INT2 result = mEmitCommandText(2, dataText(index, 1));
    for (int i = 0; i < count && result == 0; ++i)
        result = emitNameEntry(kind, mTakeNewVariable(kind), stem + std::to_string(suffix + i));
    if (result == 0)
        result = mEmitCommandText(2, " '" + stem + std::to_string(suffix) + "'");
    if (result == 0 && count > 1)
        result = mEmitCommandText(2, "-'" + stem + std::to_string(suffix + count - 1) + "'");
    return result;
}

INT2 generatePopup(int index) {
    const int m = data(index, 0);
    const int v = mGetElementValue(index);
    if ((elementWord(index, 1) & 1) != 0 && v == valueWord(g.record->defaults(), index))
        return 0;
    if (v < 0 || v >= m)
        return 0;
    INT2 result = mEmitCommandText(2, dataText(index, 2 * m + 2));
    if (result == 0)
        result = mEmitCommandText(2, dataText(index, m + 2 + v));
    if (result == 0)
        result = mEmitCommandText(2, dataText(index, 2 * m + 3));
    return result;
}

int16_t countOperand(int w);

// The columns the last subkind 13 took; kept for the life of the program.
std::vector<INT4>& temporaryColumns() {
    static std::vector<INT4> columns;
    return columns;
}

INT2 generateSpecial(int index) {
    switch (elementWord(index, 1)) {
    case 0:
        return mEmitCommandText(2, " " + std::to_string(countItems(mGetElementText(data(index, 0)))));
    case 1: {
        if (elementWord(data(index, 0), 0) != kElemTextBox)
            return 0;
        INT2 result = mEmitCommandText(2, " ");
        return result != 0 ? result : generateTextBox(data(index, 0), false);
    }
    case 2:
        return mEmitCommandText(2, dataText(index, 0));
    case 3:
    case 6:
        return generateElement(data(index, 0), false);
    case 8: {
        INT2 result = 0;
        for (int i = 0; i < data(index, 0); ++i)
            if (mIsElementActive(data(index, 1 + i)))
                result = generateElement(data(index, 1 + i), false);
        return result;
    }
    case 4: {
        // A file name chosen in the file-name prompt, in double quotes; Cancel abandons the command.
        std::string name = dataText(index, 3);
        if (!mAskFileNameByExport(name, data(index, 0) != 0, dataText(index, 2), data(index, 1) != 0)) {
            g.abort = true;
            return 1;
        }
        INT2 result = mEmitCommandText(2, " ");
        return result != 0 ? result : mEmitQuotedText(name, '"');
    }
    case 7:
        // The worksheet may be saved first; Cancel abandons the command.
        if (mPromptSaveWorksheet(0, true, false, false, false, false) == 2) {
            g.abort = true;
            return 1;
        }
        return 0;
    case 9:
        // The command needs professional graphics: switch to them for it, and back afterwards.
        if (mIsProfessionalGraphics() != 0)
            return 0;
        g.professionalSwitched = true;
        return mEmitCommandText(2, "GPro.\n");
    case 10:
        if (mIsProfessionalGraphics() == 0)
            return 0;
        g.standardSwitched = true;
        return mEmitCommandText(2, "GStd.\n");
    case 13: {
        // Free columns from the top of the worksheet down, kept for later dialogs' subkind 14.
        INT2 result = mEmitCommandText(2, dataText(index, 0));
        const int wanted = countOperand(data(index, 1));
        std::vector<INT4>& columns = temporaryColumns();
        columns.clear();
        for (INT4 c = 4000; c >= 1 && static_cast<int>(columns.size()) < wanted && result == 0; --c) {
            if (mIsRCVarInUse(COLUMN_VARIABLE, c) != 0)
                continue;
            columns.push_back(c);
            result = mEmitCommandText(2, " C" + std::to_string(c));
        }
        return result;
    }
    case 14: {
        INT2 result = mEmitCommandText(2, dataText(index, 0));
        for (std::size_t i = 0; i < temporaryColumns().size() && result == 0; ++i)
            result = mEmitCommandText(2, " C" + std::to_string(temporaryColumns()[i]));
        return result;
    }
    case 15:
        // The time scale of a time series dialog, named by its time-scale button.
        return mEmitCommandText(2, mTimeScaleCommandText(*g.record, data(index, 0), mGetElementValue,
                                                         [](int e) { return mGetElementText(e); }));
    default:
        mAssert("special element without text", __FILE__, __LINE__);
        return 0;
    }
}

INT2 generateElement(int index, bool testActivity) {
    if (testActivity && !mIsElementActive(index))
        return 0;
    if (++g.depth > kMaxNesting) {
        --g.depth;
        return 1;
    }
    INT2 result = 0;
    switch (elementWord(index, 0)) {
    case kElemCheckBox:
        result = generateCheckBox(index);
        break;
    case kElemRadioButton:
        if (mGetElementValue(index) > 0)
            result = mEmitCommandText(2, dataText(index, 2));
        break;
    case kElemTextBox:
        result = generateTextBox(index, true);
        break;
    case kElemPopup:
        result = generatePopup(index);
        break;
    case kElemSpecial:
        result = generateSpecial(index);
        break;
    case kElemTable:
        result = mTableCommandText(index);
        break;
    default:
        mAssert("element without text in a command template", __FILE__, __LINE__);
        break;
    }
    --g.depth;
    return result;
}

} // namespace

void mBeginCommandText(const CmDialogRecord& record, const std::vector<uint8_t>& values) {
    g = Generation{};
    g.record = &record;
    g.values = &values;
    g.noPeriod = (record.flags() & 1) != 0;
    g.noContinuation = (record.flags() & 4) != 0;
}

INT2 mEmitCommandText(INT4 slot, const std::string& text) {
    if (g.abort)
        return 1;
    if (slot < 0 || slot > 2)
        return 1;
    bool widened = false;
    INT2 result = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const bool lineEnd = end != std::string::npos;
        const std::string piece = text.substr(start, (lineEnd ? end : text.size()) - start);
        const bool closes = lineEnd && !piece.empty() && (piece.back() == ';' || piece.back() == '.');
        const int reserve = g.noContinuation || closes ? 0 : 2;
        if (!makeRoom(slot, static_cast<int>(piece.size()), reserve, widened)) {
            if (widened)
                requestWideInput();
            return refuseTooLong();
        }
        result = static_cast<INT2>(result + mQueueCommandText(slot, piece));
        if (lineEnd) {
            result = static_cast<INT2>(result + mQueueCommandText(slot, "\n"));
            g.column[static_cast<std::size_t>(slot)] = 0;
        } else {
            g.column[static_cast<std::size_t>(slot)] += static_cast<int>(piece.size());
        }
        start = lineEnd ? end + 1 : text.size();
    }
    if (widened)
        requestWideInput();
    return result;
}

INT2 mEmitQuotedText(const std::string& text, char quote) {
    if (g.abort)
        return 1;
    std::string inner = text;
    if (inner.size() >= 2 && inner.front() == quote && inner.back() == quote)
        inner = inner.substr(1, inner.size() - 2);
    const std::string written = itemQuoted(inner, quote);
    bool widened = false;
    const int reserve = g.noContinuation ? 0 : 2;
    if (!makeRoom(2, static_cast<int>(written.size()), reserve, widened)) {
        if (widened)
            requestWideInput();
        return refuseTooLong();
    }
    if (widened)
        requestWideInput();
    const INT2 result = static_cast<INT2>(mQueueCommandText(2, written));
    g.column[2] += static_cast<int>(written.size());
    return result;
}

INT2 mEndCommandText() {
    INT2 result = 0;
    if (g.column[0] > 0)
        result = static_cast<INT2>(result + mEmitCommandText(0, "\n"));
    if (g.column[1] > 0)
        result = static_cast<INT2>(result + mEmitCommandText(1, "\n"));
    if (!g.noPeriod)
        result = static_cast<INT2>(result + mEmitCommandText(2, "."));
    result = static_cast<INT2>(result + mEmitCommandText(2, "\n"));
    // The graphics mode a special element switched for this command goes back.
    if (g.professionalSwitched) {
        g.professionalSwitched = false;
        result = static_cast<INT2>(result + mEmitCommandText(2, "GStd.\n"));
    }
    if (g.standardSwitched) {
        g.standardSwitched = false;
        result = static_cast<INT2>(result + mEmitCommandText(2, "GPro.\n"));
    }
    return result;
}

INT2 mGenerateElementText(INT4 index) {
    return generateElement(index, false);
}

bool mIsElementActive(INT4 index) {
    const int controller = elementWord(index, 6);
    if (controller == -1)
        return true;
    if (controller == -2)
        return false;
    const bool on = mGetElementValue(controller) > 0;
    if (elementWord(index, 0) == kElemSpecial && elementWord(index, 1) == 5)
        return !on;
    return on;
}

INT2 mGetElementValue(INT4 index) {
    if (++g.depth > kMaxNesting) {
        --g.depth;
        return 0;
    }
    INT2 value = 0;
    const int kind = elementWord(index, 0), sub = elementWord(index, 1);
    if (kind == kElemTextBox) {
        const std::string text = mGetElementText(index);
        const bool keepBlanks = elementWord(index, 22) != 0;
        // The length, held to 16 bits: a text of 32,768 characters or more is still a value.
        const std::size_t length = std::min<std::size_t>(text.size(), 32767);
        value =
            static_cast<INT2>(text.find_first_not_of(' ') == std::string::npos && !keepBlanks ? 0 : length);
    } else if (kind == kElemCheckBox && sub == 4) {
        for (int i = 0; i < data(index, 0) && value == 0; ++i)
            if (mIsElementActive(data(index, 1 + i)) && mGetElementValue(data(index, 1 + i)) > 0)
                value = 1;
    } else if (kind == kElemSpecial && (sub == 3 || sub == 6)) {
        const int count = data(index, 1);
        int on = 0;
        for (int i = 0; i < count; ++i)
            if (mIsElementActive(data(index, 2 + i)) && mGetElementValue(data(index, 2 + i)) > 0)
                ++on;
        value = static_cast<INT2>(sub == 3 ? on == count : on > 0);
    } else if (kind == kElemSpecial && sub == 5) {
        const int controller = elementWord(index, 6);
        value = static_cast<INT2>(controller < 0 || !mIsElementActive(controller) ||
                                  mGetElementValue(controller) <= 0);
    } else if (mTableStatusRead()) {
        value = static_cast<INT2>(mGetStatusWord(index));
    } else {
        value = static_cast<INT2>(valueWord(*g.values, index));
    }
    --g.depth;
    return value;
}

std::string mGetElementText(INT4 index) {
    if (mTableStatusRead())
        return mGetStatusText(index);
    return entryText(*g.values, index);
}

namespace {

// An operand of a count formula: the first item value of a text box (w <= -30000), the literal -w
// (w < 0), the item count of text box w, or 2 or 1 for drop-down list w at its first item or not.
int16_t countOperand(int w) {
    int first = 0;
    if (w <= -30000) {
        const int box = -30000 - w;
        if (mFindItems(box, first) > 0)
            return static_cast<int16_t>(std::trunc(mItemTable()[static_cast<std::size_t>(first)].value));
        const std::string text = mGetElementText(box);
        return static_cast<int16_t>(std::atoi(text.c_str()));
    }
    if (w < 0)
        return static_cast<int16_t>(-w);
    if (elementWord(w, 0) == kElemTextBox) {
        if (const int count = mFindItems(w, first); count > 0)
            return static_cast<int16_t>(count);
        return static_cast<int16_t>(countItems(mGetElementText(w)));
    }
    return static_cast<int16_t>(mGetElementValue(w) == 0 ? 2 : 1);
}

} // namespace

INT2 mCountFormula(INT4 element) {
    auto operand = [](int w) { return countOperand(w); };
    int16_t value = operand(data(element, 3));
    for (int k = 0; k < 4; ++k) {
        const int16_t next = operand(data(element, 5 + 2 * k));
        switch (data(element, 4 + 2 * k)) {
        case 1:
            value = static_cast<int16_t>(value * next);
            break;
        case 2:
            value = static_cast<int16_t>(value + next);
            break;
        case 3:
            value = static_cast<int16_t>(value - next);
            break;
        case 4:
            // A zero divisor (or the one overflowing quotient) leaves the running value as it is.
            if (next != 0 && !(value == INT16_MIN && next == -1))
                value = static_cast<int16_t>(value / next);
            break;
        default:
            break;
        }
    }
    return value;
}

namespace {

INT2 generate(const CmDialogRecord& record, const std::vector<uint8_t>& values, INT4& cancelled,
              CmDialogFocus* focus, bool finalCheck) {
    cancelled = 0;
    mBeginCommandText(record, values);
    if (focus != nullptr && mCheckDialogEntries(record, *focus, finalCheck) != 0)
        return 1;
    INT2 result = 0;
    for (int index : record.commandTemplate()) {
        if (result != 0)
            break;
        result = generateElement(index, true);
    }
    if (g.abort)
        cancelled = 1;
    if (result == 0 && mEndCommandText() == 0)
        mSetDialogCommand(true);
    return result;
}

} // namespace

INT2 mGenerateCommand(const CmDialogRecord& record, const std::vector<uint8_t>& values, INT4& cancelled) {
    return generate(record, values, cancelled, nullptr, true);
}

INT2 mGenerateCommand(const CmDialogRecord& record, const std::vector<uint8_t>& values, INT4& cancelled,
                      CmDialogFocus& focus, bool finalCheck) {
    return generate(record, values, cancelled, &focus, finalCheck);
}

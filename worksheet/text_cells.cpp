#include "worksheet/text_cells.h"

#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/text_compare.h"
#include "worksheet/access.h"
#include "worksheet/time_value.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr INT4 kMaxFieldText = 80;    // widest text of a row read or written here
constexpr INT4 kMaxCompareText = 120; // widest row that two rows may be compared at
constexpr INT4 kMaxOperandCells = 10;
constexpr INT4 kMaxConstantText = 120;

void textCellsInternalError(const char* label) {
    mPutInternalError("BOOK    ", label);
}

INT4 cellsOf(INT4 width) {
    return width > 0 ? (width - 1) / kCharsPerCell + 1 : 0;
}

// The text of a block row: `width` characters of row `row` of the block at `offset`.
std::string blockRow(const CellStore& store, INT4 offset, INT4 row, INT4 width) {
    const INT4 cells = cellsOf(width);
    std::string text(static_cast<size_t>(cells) * kCharsPerCell, ' ');
    const INT4 first = offset + (row - 1) * cells + 1;
    for (INT4 c = 0; c < cells; ++c)
        std::memcpy(text.data() + c * kCharsPerCell, store.text(first + c), kCharsPerCell);
    text.resize(static_cast<size_t>(width));
    return text;
}

// The first `count` characters of `source` into a field of `length`, the rest blank.
void toField(const std::string& source, INT4 count, INT4 length, char* field) {
    if (field == nullptr || length <= 0)
        return;
    const INT4 n = std::clamp<INT4>(count, 0, std::min<INT4>(length, static_cast<INT4>(source.size())));
    std::memcpy(field, source.data(), static_cast<size_t>(n));
    std::memset(field + n, ' ', static_cast<size_t>(length - n));
}

// A row of a text column of the current worksheet is addressable: rows 1 .. row count.
bool rowInColumn(const VarStorage& s, INT4 row) {
    const INT4 cells = cellsOf(s.width);
    return cells > 0 && row >= 1 && row <= s.cells / cells && s.offset + row * cells <= g_CellStoreState.top;
}

// The length of a quoted text whose length cell is `index`, or -1 when the cell holds none.
INT4 quotedLength(INT4 index) {
    const INT4 top = g_CellStoreState.top;
    if (index <= kGuardCells || index > top)
        return -1;
    const double stored = g_CellStore.real(index);
    const double room = static_cast<double>(top - index) * kCharsPerCell;
    if (!(stored >= 0.0 && stored <= room) || stored != std::floor(stored))
        return -1;
    return static_cast<INT4>(stored);
}

// The referenced text: a quoted text from its cells, a text constant through the access layer.
std::string referencedText(INT4 ref) {
    if (ref > 0) {
        const INT4 n = quotedLength(ref);
        if (n <= 0)
            return std::string();
        std::string text(static_cast<size_t>(n), ' ');
        INT4 counter = ref;
        mUnpackTextCells(n, counter, text.data(), g_CellStore);
        return text;
    }
    char field[kMaxConstantText];
    INT4 length = 0;
    const INT4 constant = -ref;
    mGetAlphaConstantByRef(constant, field, kMaxConstantText, length);
    return std::string(field, static_cast<size_t>(length));
}

bool isQuotedLiteral(INT4 n) {
    return mGetArgKind(n) == ARG_NUMBER && mGetArgNumber(n) == kQuotedTextValue;
}

} // namespace

// ---- cells and words ----

TextCell mCharsToCell(const char* text, const INT4& n) {
    if (n > kCharsPerCell)
        textCellsInternalError("224500");
    char bytes[kCharsPerCell];
    std::memset(bytes, ' ', sizeof bytes);
    if (text != nullptr && n > 0)
        std::memcpy(bytes, text, static_cast<size_t>(std::min(n, kCharsPerCell)));
    TextCell cell;
    std::memcpy(&cell, bytes, sizeof cell);
    return cell;
}

void mCellToChars(const TextCell& cell, char* text, const INT4& n) {
    if (n > kCharsPerCell)
        textCellsInternalError("221500");
    if (text != nullptr && n > 0)
        std::memcpy(text, &cell, static_cast<size_t>(std::min(n, kCharsPerCell)));
}

void mPackTextCells(const char* text, const INT4& n, INT4& counter, CellStore& store) {
    for (INT4 i = 0; i < n; i += kCharsPerCell) {
        const INT4 count = std::min(kCharsPerCell, n - i);
        store.setBits(++counter, mCharsToCell(text + i, count));
    }
}

void mUnpackTextCells(const INT4& n, INT4& counter, char* text, const CellStore& store) {
    for (INT4 i = 0; i < n; i += kCharsPerCell) {
        const INT4 count = std::min(kCharsPerCell, n - i);
        mCellToChars(store.bits(++counter), text + i, count);
    }
}

UINT4 mPackWord4(const char* text, const INT4& n) {
    if (n > 4)
        textCellsInternalError("230100");
    char bytes[4] = {' ', ' ', ' ', ' '};
    if (text != nullptr && n > 0)
        std::memcpy(bytes, text, static_cast<size_t>(std::min<INT4>(n, 4)));
    UINT4 word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void mUnpackWord4(const UINT4& word, char* text, const INT4& n) {
    if (n > 4)
        textCellsInternalError("227700");
    if (text != nullptr && n > 0)
        std::memcpy(text, &word, static_cast<size_t>(std::min<INT4>(n, 4)));
}

INT4 mCharsOfCells(const INT4& n) {
    return n * kCharsPerCell;
}

void mCopyCellsPadded(const INT4& source, const INT4& sourceCount, const INT4& target, const INT4& n,
                      CellStore& store) {
    const INT4 copied = std::clamp<INT4>(sourceCount, 0, std::max<INT4>(n, 0));
    if (copied > 0)
        std::memmove(store.at(target + 1), store.at(source + 1), static_cast<size_t>(copied) * 8);
    for (INT4 i = copied + 1; i <= n; ++i)
        store.setBits(target + i, kBlankCell);
}

// ---- rows of text columns ----

void mGetTextAt(const INT4& offset, const INT4& row, const INT4& width, const INT4& length, char* text,
                const CellStore& store) {
    if (width <= 0) {
        textCellsInternalError("381100");
        toField(std::string(), 0, length, text);
        return;
    }
    const INT4 shown = std::min({length, width, kMaxFieldText});
    if (row < 1 || offset < 0 || int64_t{offset} + int64_t{row} * cellsOf(width) > g_CellStoreState.top) {
        toField(std::string(), 0, length, text);
        return;
    }
    toField(blockRow(store, offset, row, width), shown, length, text);
}

void mGetTextCell(const INT4& row, const INT4& column, const INT4& length, char* text,
                  const CellStore& store) {
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.width <= 0) {
        textCellsInternalError("168500");
        toField(std::string(), 0, length, text);
        return;
    }
    if (!rowInColumn(s, row)) {
        toField(std::string(), 0, length, text);
        return;
    }
    mGetTextAt(s.offset, row, s.width, length, text, store);
}

void mSetTextCell(const INT4& row, const INT4& column, const INT4& length, const char* text,
                  CellStore& store) {
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.width <= 0) {
        textCellsInternalError("173400");
        return;
    }
    if (!rowInColumn(s, row)) {
        textCellsInternalError("174100");
        return;
    }
    const INT4 cells = cellsOf(s.width);
    const INT4 n = std::clamp<INT4>(std::min({length, s.width, kMaxFieldText}), 0, s.width);
    INT4 counter = s.offset + (row - 1) * cells;
    const INT4 last = counter + cells;
    if (text != nullptr)
        mPackTextCells(text, n, counter, store);
    while (counter < last)
        store.setBits(++counter, kBlankCell);
}

// ---- comparisons ----

void mCompareTextRows(const INT4& column, const INT4& row1, const INT4& row2, INT4& result,
                      const CellStore& store) {
    result = 0;
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.width <= 0) {
        textCellsInternalError("191200");
        return;
    }
    if (s.width > kMaxCompareText) {
        textCellsInternalError("236200");
        return;
    }
    if (!rowInColumn(s, row1) || !rowInColumn(s, row2))
        return;
    const std::string a = blockRow(store, s.offset, row1, s.width);
    const std::string b = blockRow(store, s.offset, row2, s.width);
    result = mCompareTexts(a.data(), s.width, b.data(), s.width);
}

void mCompareTextRowWithBlank(const INT4& column, const INT4& row, INT4& result, const CellStore& store) {
    result = 0;
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (cellsOf(s.width) > kMaxOperandCells) {
        textCellsInternalError("184600");
        return;
    }
    if (!rowInColumn(s, row))
        return;
    for (const char c : blockRow(store, s.offset, row, s.width)) {
        if (c != ' ') {
            result = static_cast<unsigned char>(c) < static_cast<unsigned char>(' ') ? -1 : 1;
            return;
        }
    }
}

void mCompareTextOperands(const INT4& operand1, const INT4& cells1, const INT4& operand2, const INT4& cells2,
                          INT4& result, CellStore& store) {
    result = 0;
    if (cells1 == 0 || cells2 == 0) {
        textCellsInternalError("252100");
        return;
    }
    const INT4 d = std::max(cells1, cells2);
    if (d > kMaxOperandCells || cells1 < 0 || cells2 < 0) {
        textCellsInternalError("252700");
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    // Each operand as d cells of text: its own cells, then blank cells.
    const auto operandText = [&](INT4 operand, INT4 cells) {
        std::string text(static_cast<size_t>(d) * kCharsPerCell, ' ');
        if (operand >= 0) {
            INT4 counter = operand;
            mUnpackTextCells(cells * kCharsPerCell, counter, text.data(), store);
        } else {
            const std::string constant = referencedText(operand);
            const size_t n = std::min({constant.size(), static_cast<size_t>(kMaxFieldText), text.size()});
            std::memcpy(text.data(), constant.data(), n);
        }
        return text;
    };
    const std::string a = operandText(operand1, cells1);
    const std::string b = operandText(operand2, cells2);
    result = mCompareTexts(a.data(), static_cast<INT4>(a.size()), b.data(), static_cast<INT4>(b.size()));
}

// ---- arguments of the current command ----

void mGetArgumentLocation(const INT4& n, INT4& location, INT4& flag) {
    flag = 0;
    if (mGetErrorCount() > 0) {
        location = kErrorLocation;
        return;
    }
    const INT4 kind = mGetArgKind(n);
    const INT4 id = mGetArgId(n);
    if (kind == ARG_CONSTANT) {
        location = id;
    } else if (kind == ARG_COLUMN || kind == ARG_MATRIX) {
        location = mGetVarOffset(kind, id);
        flag = 1;
    } else {
        location = kLiteralLocationBase + n;
    }
}

INT4 mIsTextArgument(const INT4& n) {
    const INT4 kind = mGetArgKind(n);
    if (kind == ARG_NUMBER)
        return isQuotedLiteral(n) ? 1 : 0;
    if (kind == ARG_CONSTANT)
        return mIsConstantTextByRef(mGetArgId(n));
    return -1;
}

INT4 mGetTextArgumentRef(const INT4& n) {
    const INT4 kind = mGetArgKind(n);
    if (kind == ARG_NUMBER)
        return isQuotedLiteral(n) ? mGetArgId(n) : 0;
    if (kind == ARG_CONSTANT) {
        const INT4 constant = mGetArgId(n);
        return mIsConstantTextByRef(constant) != 0 ? -constant : 0;
    }
    textCellsInternalError("269500");
    return 0;
}

std::string mTextArgumentTrimmed(INT4 n) {
    const INT4 ref = mGetTextArgumentRef(n);
    const INT4 length = mGetTextRefLength(ref);
    std::string buffer(static_cast<std::size_t>(std::max<INT4>(length, 0)) + 1, ' ');
    INT4 used = 0;
    mCopyTextRef(ref, length, buffer.data(), used);
    std::string value(buffer.data(), static_cast<std::size_t>(std::max<INT4>(used, 0)));
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

INT4 mGetTextRefLength(const INT4& ref) {
    if (ref == 0) {
        textCellsInternalError("392900");
        return 0;
    }
    if (ref > 0)
        return std::max<INT4>(quotedLength(ref), 0);
    return std::max<INT4>(mGetRCCharCt(CONSTANT_VARIABLE, -ref), 0);
}

INT4 mGetTextRefLengthCapped(const INT4& ref) {
    return std::min(mGetTextRefLength(ref), kMaxFieldText);
}

void mCopyTextRef(const INT4& ref, const INT4& length, char* text, INT4& used) {
    used = 0;
    if (ref == 0) {
        textCellsInternalError("390000");
        toField(std::string(), 0, length, text);
        return;
    }
    const std::string source = referencedText(ref);
    used = std::clamp<INT4>(static_cast<INT4>(source.size()), 0, std::max<INT4>(length, 0));
    toField(source, used, length, text);
}

void mGetTextRefField(const INT4& ref, const INT4& length, char* text, INT4& used) {
    used = 0;
    if (ref == 0) {
        textCellsInternalError("390000");
        toField(std::string(), 0, length, text);
        return;
    }
    const std::string source = referencedText(ref);
    used = std::clamp<INT4>(static_cast<INT4>(source.size()), 0,
                            std::min<INT4>(std::max<INT4>(length, 0), kMaxFieldText));
    toField(source, used, length, text);
}

INT4 mIsArgumentMissing(const INT4& n) {
    const INT4 kind = mGetArgKind(n);
    if (kind > ARG_CONSTANT) {
        textCellsInternalError("351700");
        return 0;
    }
    if (mIsTextArgument(n) == 1) {
        const std::string text = referencedText(mGetTextArgumentRef(n));
        const size_t shown = std::min(text.size(), static_cast<size_t>(kMaxCompareText));
        return text.find_first_not_of(' ') >= shown ? 1 : 0;
    }
    double value = 0.0;
    if (kind == ARG_CONSTANT)
        mGetConstantByRef(mGetArgId(n), value);
    else
        value = mGetArgNumber(n);
    return value >= kMissingValue ? 1 : 0;
}

INT4 mParseTimeArgument(const INT4& n, double& value) {
    const INT4 kind = mGetArgKind(n);
    if ((kind != ARG_NUMBER && kind != ARG_CONSTANT) || mIsTextArgument(n) != 1)
        return 0;
    std::string text = referencedText(mGetTextArgumentRef(n));
    text.resize(std::min(text.size(), static_cast<size_t>(kMaxCompareText)));
    double parsed = 0.0;
    if (mParseTimeValueF(text.data(), static_cast<LONG32>(text.size()), parsed) == 0)
        return 0;
    value = parsed;
    return 1;
}

void mCheckMatrixArgument(const INT4& n) {
    if (mGetNumberOfArgs() < n)
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
    else if (mGetArgKind(n) != ARG_MATRIX)
        mQueueMessage(MSG_MATRIX_WITHOUT_M, ERROR_MSG);
}

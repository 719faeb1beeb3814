#include "columns/field_formats.h"

#include "base/engine_text.h"
#include "columns/engine_utilities.h"
#include "columns/utility_module.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/engine_names.h"
#include "worksheet/time_value.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr INT4 kLongestTimeText = 40;

// Start (0-based) of a w-character text in a field of `length` by justification; -1 for an
// unknown code.
INT4 startFor(INT4 justification, INT4 length, INT4 w) {
    switch (justification) {
    case JUSTIFY_LEFT:
        return 0;
    case JUSTIFY_CENTRE:
        return (length - w) / 2;
    case JUSTIFY_RIGHT:
        return length - w;
    default:
        return -1;
    }
}

// Moves the written text (without trailing blanks, at least 1 character) to its justified place.
void rejustifyField(char* field, INT4 length, INT4 justification) {
    INT4 first = 0;
    while (first < length && field[first] == ' ')
        ++first;
    INT4 end = length;
    while (end > first && field[end - 1] == ' ')
        --end;
    const INT4 n = std::max<INT4>(end - first, 1);
    const std::string text(field + std::min(first, length - 1), static_cast<size_t>(n));
    INT4 start = startFor(justification, length, n);
    if (start < 0)
        start = 0;
    std::memset(field, ' ', static_cast<size_t>(length));
    std::memcpy(field + start, text.data(), text.size());
}

// A number too wide for its fixed-point field takes the exponent form rather than a blank.
void writeNumber(double v, INT4 w, INT4 decimals, char* at) {
    INT4 status = 0;
    mFixedField(v, w, decimals, at, status);
    if (status != 0)
        mExponentField(v, w, w, at);
}

void writeTime(double v, const CmFieldFormat& format, char* field, INT4 fieldLength, INT4 justification,
               bool fitToWidth) {
    mSetTimeFormatBits(static_cast<UINT4>(format.decimals), static_cast<UINT4>(format.pattern1),
                       static_cast<UINT4>(format.pattern2));
    char text[kLongestTimeText + 1] = {};
    LONG32 length = 0;
    const LONG32 room =
        fitToWidth ? std::min<INT4>(fieldLength, std::max<INT4>(format.width, 1)) : kLongestTimeText;
    mFormatTimeValueF(v, 0, text, room, length);
    INT4 n = std::clamp<INT4>(length, 0, std::min<INT4>(room, fieldLength));
    while (n > 0 && text[n - 1] == ' ')
        --n;
    INT4 start = startFor(justification, fieldLength, n);
    if (start < 0)
        start = 0;
    std::memcpy(field + start, text, static_cast<size_t>(n));
}

} // namespace

void mGetVariableFormat(const INT4& column, CmFieldFormat& format, CellStore& store) {
    mGetVariableFormat(column, format, store, nullptr);
}

void mGetVariableFormat(const INT4& column, CmFieldFormat& format, CellStore& store,
                        const CmColumnExtremes* known) {
    format = CmFieldFormat{};
    format.column = column;
    format.offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    format.rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const CmVariable* variable = currentWorksheetColumn(column);
    if (variable != nullptr && variable->mGetFormatClass() == CLASS_DATETIME &&
        variable->cmVarData.mGeteDataType() == NUMERIC_DATA) {
        UINT4 pattern[3] = {};
        variable->mGetFormat()->mGetPattern(pattern);
        format.column = -column;
        format.width = variable->mGetFormat()->mGetWidth();
        format.decimals = static_cast<INT4>(pattern[0]);
        format.pattern1 = static_cast<INT4>(pattern[1]);
        format.pattern2 = static_cast<INT4>(pattern[2]);
        return;
    }
    const INT4 textWidth = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    if (textWidth > 0) {
        format.width = textWidth;
        format.decimals = -mGetCellsPerRow(COLUMN_VARIABLE, column);
        return;
    }
    double lo = 0.0, hi = 0.0;
    if (known != nullptr) {
        lo = known->lo;
        hi = known->hi;
    } else {
        mVariableMinMax(column, lo, hi, store);
    }
    const double r = format.rows > 0 && hi != kMissingValue ? std::fmax(-lo, hi) : 0.0;
    // The place of the last digit of the values: whole numbers have none after the point (the
    // search below ends at 10^0 or above for them), so their decimals are 0 whatever it finds.
    INT4 k = 0;
    if (format.rows > 0 && (known == nullptr || !known->whole))
        mDecimalsForValue(reinterpret_cast<const double*>(store.at(format.offset + 1)), format.rows, k, r);
    INT4 i = 1, d = 0;
    if (r != 0.0)
        mFormatNumberEngine(r, kFieldSignificantDigits, i, d);
    if (lo < 0.0) {
        INT4 li = 1, ld = 0;
        mFormatNumberEngine(-lo, kFieldSignificantDigits, li, ld);
        i = std::max(i, li + 1);
    }
    d = std::max<INT4>(0, std::min<INT4>({d, kFieldMostDecimals, -k}));
    format.width = std::min<INT4>(i + d + (d > 0 ? 1 : 0), kFieldWidestNumber);
    format.decimals = d;
}

INT4 mFormatWidth(const INT4& column, const CmFieldFormat& format) {
    if (std::abs(format.column) != column)
        mPutInternalError(kUtilityModule, "126500");
    if (format.offset <= 0)
        mPutInternalError(kUtilityModule, "126600");
    if (format.rows <= 0)
        mPutInternalError(kUtilityModule, "126700");
    return format.width;
}

void mFormatValueText(const INT4& column, const INT4& row, char* field, const INT4& fieldLength,
                      const INT4& justification, const INT4& rejustify, const CmFieldFormat& format,
                      CellStore& store) {
    if (std::abs(format.column) != column)
        mPutInternalError(kUtilityModule, "131000");
    if (row < 1 || row > format.rows) {
        mPutInternalError(kUtilityModule, "133400");
        return;
    }
    if (fieldLength < 1 || format.width < 1) {
        mPutInternalError(kUtilityModule, "133500");
        return;
    }
    const INT4 w = std::min(format.width, fieldLength);
    INT4 start = 0;
    if (w < fieldLength && rejustify != 1 && justification != JUSTIFY_LEFT) {
        start = startFor(justification, fieldLength, w);
        if (start < 0) {
            mPutInternalError(kUtilityModule, "134600");
            start = 0;
        }
    }
    std::memset(field, ' ', static_cast<size_t>(fieldLength));
    if (format.column < 0) {
        writeTime(store.real(format.offset + row), format, field + start, w, JUSTIFY_LEFT, true);
    } else if (format.decimals < 0) {
        const INT4 perRow = -format.decimals;
        const char* text = store.text(format.offset + (row - 1) * perRow + 1);
        const INT4 n = std::min(w, format.width);
        std::memcpy(field + start, text, static_cast<size_t>(n));
    } else {
        writeNumber(store.real(format.offset + row), w, format.decimals, field + start);
    }
    if (rejustify == 1)
        rejustifyField(field, fieldLength, justification);
}

void mPutFormattedValue(const INT4& column, const INT4& entry, const INT4& base, char* field,
                        const INT4& fieldLength, const INT4& justification, const INT4& rejustify,
                        const CmFieldFormat& format, CellStore& store) {
    if (std::abs(format.column) != column)
        mPutInternalError(kUtilityModule, "144800");
    if (fieldLength < 1)
        return;
    std::memset(field, ' ', static_cast<size_t>(fieldLength));
    const double element = entry == 0 ? kMissingValue : store.real(base + entry);
    if (format.column < 0) {
        writeTime(element, format, field, fieldLength, justification, false);
        return;
    }
    if (format.decimals < 0) {
        if (entry != 0)
            mFormatValueText(column, static_cast<INT4>(element), field, fieldLength, justification, rejustify,
                             format, store);
        return;
    }
    if (format.width < 1) {
        mPutInternalError(kUtilityModule, "150300");
        return;
    }
    const INT4 w = std::min(fieldLength, format.width);
    INT4 start = startFor(justification, fieldLength, w);
    if (start < 0) {
        mPutInternalError(kUtilityModule, "151200");
        start = 0;
    }
    writeNumber(element, w, format.decimals, field + start);
    if (rejustify == 1)
        rejustifyField(field, fieldLength, justification);
}

INT4 mDistinctTextWidth(std::vector<std::string> texts, INT4 width) {
    INT4 widest = 0;
    for (std::string& t : texts) {
        t.erase(t.find_last_not_of(' ') + 1);
        widest = std::max(widest, static_cast<INT4>(t.size()));
    }
    if (widest <= width)
        return width;
    // sorted, two labels that print alike at a width stand next to each other
    std::sort(texts.begin(), texts.end());
    INT4 needed = width;
    for (size_t i = 1; i < texts.size(); ++i) {
        const std::string& a = texts[i - 1];
        const std::string& b = texts[i];
        if (a == b)
            continue; // one label, at every width
        size_t common = 0;
        while (common < a.size() && common < b.size() && a[common] == b[common])
            ++common;
        // a label that is the start of the other tells itself apart only where the other goes
        // on with more than blanks ("Treatment" and "Treatment A" read alike up to the "A")
        if (common == a.size())
            common = std::min(b.find_first_not_of(' ', common), b.size() - 1);
        needed = std::max(needed, static_cast<INT4>(common) + 1);
    }
    return std::min(needed, widest);
}

INT4 mDistinctColumnNameWidth(const std::vector<INT4>& columns, INT4 width) {
    if (columns.size() < 2)
        return width;
    std::vector<std::string> names;
    for (const INT4 column : columns)
        names.push_back(mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG));
    return mDistinctTextWidth(std::move(names), width);
}

std::string mColumnNameAt(INT4 column, INT4 width, INT4 justification) {
    if (width <= 8)
        return mColumnNameField(column, justification);
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG);
    name.erase(name.find_last_not_of(' ') + 1);
    name.resize(std::min(name.size(), static_cast<std::size_t>(width)));
    const std::string blanks(static_cast<std::size_t>(width) - name.size(), ' ');
    return justification == 1 ? blanks + name : name + blanks;
}

INT4 mDistinctTermNameWidth(const std::vector<std::vector<INT4>>& terms, INT4 width) {
    std::vector<INT4> columns;
    for (const std::vector<INT4>& term : terms)
        for (const INT4 column : term)
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
    return mDistinctColumnNameWidth(columns, width);
}

std::string mColumnNameCut(INT4 column, INT4 width) {
    std::string name =
        width <= 8 ? mFormatVarNameText(COLUMN_VARIABLE, column, 0) : mColumnNameAt(column, width, 0);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

INT4 mDistinctFieldWidth(const INT4& column, const INT4& count, const INT4& base, const INT4& width,
                         const CmFieldFormat& format, CellStore& store) {
    constexpr INT4 kWidest = 80;
    if (count < 2 || width >= kWidest)
        return width;
    std::vector<std::string> texts;
    for (INT4 entry = 1; entry <= count; ++entry) {
        char field[kWidest];
        mPutFormattedValue(column, entry, base, field, kWidest, JUSTIFY_LEFT, 0, format, store);
        texts.emplace_back(field, static_cast<size_t>(mTrimmedLength(field, kWidest)));
    }
    return mDistinctTextWidth(std::move(texts), width);
}

INT4 mDigitCount(const INT4& n) {
    int64_t v = n;
    INT4 digits = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10)
        ++digits;
    return digits;
}

INT4 mTrimmedLength(const char* text, const INT4& length) {
    INT4 n = length;
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return n;
}

void mCopyChars(const char* source, char* destination, const INT4& n) {
    if (n <= 0) {
        mPutInternalError(kUtilityModule, "047900");
        return;
    }
    std::memmove(destination, source, static_cast<size_t>(n));
}

void mCopyUpper(const char* source, char* destination, const INT4& n) {
    for (INT4 i = 0; i < n; ++i)
        destination[i] = mToUpper(source[i]);
}

char mUpperChar(const char& c) {
    return mToUpper(c);
}

INT4 mCopyUpperName(char* destination, const char* source, const INT4& n) {
    INT4 limit = n;
    if (n > 31) {
        mPutInternalError(kUtilityModule, "153400");
        limit = 31;
    }
    INT4 i = 0;
    for (; i < limit; ++i) {
        const char c = mToUpper(source[i]);
        if (c == '\0')
            break;
        destination[i] = c;
    }
    return i;
}

INT4 mJoinTrimmed(std::string_view a, std::string_view b, char* destination, const INT4& destinationLength) {
    const INT4 la = mTrimmedLength(a.data(), static_cast<INT4>(a.size()));
    const INT4 lb = mTrimmedLength(b.data(), static_cast<INT4>(b.size()));
    const INT4 na = std::clamp<INT4>(la, 0, destinationLength);
    const INT4 nb = std::clamp<INT4>(lb, 0, destinationLength - na);
    std::memmove(destination, a.data(), static_cast<size_t>(na));
    std::memmove(destination + na, b.data(), static_cast<size_t>(nb));
    return na + nb;
}

INT4 mCompareIgnoreCase(const char* a, const char* b, const INT4& n) {
    for (INT4 i = 0; i < n; ++i) {
        auto fold = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
        };
        const unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

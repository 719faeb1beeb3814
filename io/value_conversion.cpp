#include "io/value_conversion.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/missing_value.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Chooses the pattern by the value: date and time for a value with a whole part and a fraction,
// the date for a whole number, the time for a value below one day.
void choosePatternByValue(IoDateTime& time, double value) {
    const double whole = std::trunc(value);
    if (whole != 0 && value != whole)
        time.mRebuildPattern();
    else if (whole != 0)
        time.mUseDatePart();
    else
        time.mUseTimePart();
}

std::string upperCopy(const char* text, size_t limit) {
    std::string s(text, strnlen(text, limit));
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string formatDouble(const char* format, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

bool mNumericTextSyntax(const char* text, char decimal, bool& exponent) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false, point = false;
    for (; *p; ++p) {
        if (digit(*p))
            digits = true;
        else if (*p == decimal && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (*p == 'D' || *p == 'E' || *p == 'd' || *p == 'e') {
        exponent = true;
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!*p)
            return true;
        if (!digit(*p))
            return false;
        while (digit(*p))
            ++p;
    }
    while (*p == ' ')
        ++p;
    return *p == '\0';
}

extern "C" {

bool IsNumericString(const char* text) {
    if (!text || !*text)
        return false;
    bool exponent = false;
    return mNumericTextSyntax(text, mGetInputDecimal(), exponent);
}

INT2 CastToType(IoDateTime* time, TYPE target, _DATATYPE* cell, const char* numberFormat) {
    if (!cell)
        return mAssert("pDatatype", __FILE__, __LINE__), 0;
    const INT4 kind = cell->iType;
    switch (target) {
    case DT_REAL:
        switch (kind) {
        case DT_INTEGER:
            cell->u.dValue = static_cast<double>(cell->u.i4Value);
            break;
        case DT_BOOLEAN:
            cell->u.dValue = cell->u.bValue != 0 ? 1.0 : 0.0;
            break;
        case DT_TEXT: {
            if (!IsNumericString(cell->u.szValue))
                return 0;
            double v = 0;
            // An exponent without digits reads as the mantissa alone.
            if (!mIsNumber(cell->u.szValue, &v, nullptr, false, false)) {
                std::string mantissa(cell->u.szValue);
                const size_t e = mantissa.find_first_of("DEde");
                if (e == std::string::npos ||
                    !mIsNumber(mantissa.substr(0, e).c_str(), &v, nullptr, false, false))
                    v = kMissingValue;
            }
            cell->u.dValue = v;
            break;
        }
        case DT_DATETIME:
        case DT_REAL:
            break;
        case DT_DATETIME_TEXT: {
            double v = 0;
            if (!time || !time->mParse(cell->u.szValue, v))
                return 0;
            cell->u.dValue = v;
            break;
        }
        default:
            return 0;
        }
        cell->iType = DT_REAL;
        return 1;
    case DT_TEXT: {
        char buffer[kMaxCellText + 1];
        if (!ConvertDataToString(time, cell, DT_TEXT, buffer, sizeof buffer, numberFormat))
            return 0;
        // The blanks a number's or a date's layout puts before it are dropped; a text keeps its
        // own ("   lead" read from a delimited text field or a spreadsheet cell stays as it is),
        // unless it is all blanks (an empty field of a dBase table), which is an empty text.
        const char* start = buffer;
        while (*start == ' ')
            ++start;
        if (kind == DT_TEXT && *start != '\0')
            start = buffer;
        mSetCellText(*cell, start, std::strlen(start), DT_TEXT);
        return 1;
    }
    case DT_DATETIME_TEXT:
    case DT_DATETIME:
        switch (kind) {
        case DT_INTEGER:
        case DT_REAL:
        case DT_BOOLEAN:
        case DT_DATETIME: {
            double v = kind == DT_INTEGER   ? static_cast<double>(cell->u.i4Value)
                       : kind == DT_BOOLEAN ? (cell->u.bValue != 0 ? 1.0 : 0.0)
                                            : cell->u.dValue;
            if (target == DT_DATETIME) {
                cell->u.dValue = v;
                cell->iType = DT_DATETIME;
                return 1;
            }
            if (!time)
                return 0;
            if (kind == DT_INTEGER)
                time->mUseDatePart();
            else
                choosePatternByValue(*time, v);
            std::string text;
            time->mFormat(v, text);
            mSetCellText(*cell, text.data(), text.size(), DT_DATETIME_TEXT);
            return 1;
        }
        case DT_TEXT:
        case DT_DATETIME_TEXT: {
            double v = 0;
            if (!time || !time->mParse(cell->u.szValue, v))
                return 0;
            if (target == DT_DATETIME)
                cell->u.dValue = v;
            cell->iType = target;
            return 1;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

bool ConvertDataToString(IoDateTime* time, const _DATATYPE* cell, TYPE columnKind, char* result, INT2 size,
                         const char* numberFormat) {
    if (!cell)
        return mAssert("pDatatype", __FILE__, __LINE__);
    if (!result)
        return mAssert("ptResultStr", __FILE__, __LINE__);
    std::string text;
    switch (cell->iType) {
    case DT_INTEGER: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%12lu",
                      static_cast<unsigned long>(static_cast<UINT4>(cell->u.i4Value)));
        text = buffer;
        break;
    }
    case DT_REAL:
    case DT_DATETIME:
        if (columnKind == DT_REAL) {
            text = formatDouble(numberFormat ? numberFormat : "%g", cell->u.dValue);
        } else if (columnKind == DT_DATETIME) {
            if (!time)
                return false;
            choosePatternByValue(*time, cell->u.dValue);
            time->mFormat(cell->u.dValue, text);
        } else {
            // In a text column a number keeps every digit it has and no more (0.1 stays 0.1,
            // 1.2345678901234 and 1e-300 keep theirs), with the input decimal character.
            char buffer[64];
            const double v = cell->u.dValue == 0 ? 0.0 : cell->u.dValue;
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
            text.assign(buffer, written.ptr);
            if (const size_t point = text.find('.'); point != std::string::npos)
                text[point] = mGetInputDecimal();
        }
        break;
    case DT_TEXT:
    case DT_DATETIME_TEXT:
        text.assign(cell->u.szValue, strnlen(cell->u.szValue, kMaxCellText + 1));
        break;
    case DT_BOOLEAN:
        text = CmString(cell->u.bValue != 0 ? STR_IO_TRUE : STR_IO_FALSE).str();
        break;
    case DT_EMPTY:
    case DT_SKIP_ROW:
    case DT_BLANK:
        text = columnKind == DT_TEXT ? std::string(" ") : CmString(STR_IO_MISSING_CELL).str();
        break;
    default:
        return mAssert("false", __FILE__, __LINE__);
    }
    // A number too wide for its column's format (1e171 with decimals) is shown in exponent form.
    if (size > 0 && static_cast<INT2>(text.size()) >= size &&
        (cell->iType == DT_REAL || cell->iType == DT_DATETIME) && columnKind == DT_REAL)
        text = formatDouble("%g", cell->u.dValue);
    if (size <= 0 || static_cast<INT2>(text.size()) >= size)
        return mAssert("(INT2)sText.GetLength() < iSizeOfResultStr", __FILE__, __LINE__);
    std::memcpy(result, text.c_str(), text.size() + 1);
    return true;
}

bool GetNameOfDataType(const _DATATYPE* cell, char* result, INT2 size) {
    if (!cell)
        return mAssert("pDatatype", __FILE__, __LINE__);
    if (!result)
        return mAssert("ptResultString", __FILE__, __LINE__);
    const INT4 k = cell->iType;
    const CmString name(k == DT_INTEGER || k == DT_REAL || k == DT_BOOLEAN || k == DT_DATETIME
                            ? STR_IO_NUMERIC
                            : STR_IO_TEXT);
    if (size <= 0)
        return false;
    const size_t n = std::min<size_t>(name.str().size(), static_cast<size_t>(size) - 1);
    std::memcpy(result, name.c_str(), n);
    result[n] = '\0';
    return true;
}

TYPE GetTypeFromTypeName(const char* name) {
    if (!name)
        return mAssert("ptType", __FILE__, __LINE__), 0;
    const std::string upper = upperCopy(name, 4096);
    if (upper == upperCopy(CmString(STR_IO_NUMERIC).c_str(), 64))
        return DT_REAL;
    if (upper == upperCopy(CmString(STR_IO_TEXT).c_str(), 64))
        return DT_TEXT;
    if (upper == upperCopy(CmString(STR_IO_DATETIME).c_str(), 64))
        return DT_DATETIME;
    return 0;
}

FILETYPES FileTypeFromName(const char* path) {
    if (!path)
        return FILE_UNKNOWN;
    // Only the last extension counts: a folder or a base name that holds ".dat" or ".xls"
    // elsewhere says nothing about the file's form.
    const std::string name = upperCopy(path, 511);
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return FILE_UNKNOWN;
    const std::string ext = name.substr(dot);
    static const struct {
        const char* ext;
        FILETYPES type;
    } table[] = {{".KSW", FILE_KSW},   {".KSP", FILE_KSP},     {".XLS", FILE_EXCEL},   {".WKS", FILE_LOTUS},
                 {".WK1", FILE_LOTUS}, {".WK2", FILE_LOTUS},   {".WK3", FILE_LOTUS},   {".WRK", FILE_LOTUS},
                 {".WR1", FILE_LOTUS}, {".WB1", FILE_QUATTRO}, {".WQ1", FILE_QUATTRO}, {".DBF", FILE_DBASE},
                 {".TXT", FILE_TEXT},  {".DAT", FILE_TEXT},    {".CSV", FILE_TEXT},    {".TSV", FILE_TEXT},
                 {".TAB", FILE_TEXT}};
    for (const auto& entry : table)
        if (ext == entry.ext)
            return entry.type;
    return FILE_UNKNOWN;
}

bool GetFileTypeNameFromFileType(FILETYPES type, CmString* name) {
    if (type < FILE_UNKNOWN || type > FILE_KSW)
        return mAssert("enType >= FILE_UNKNOWN && enType <= FILE_KSW", __FILE__, __LINE__);
    if (!name)
        return false;
    static const int ids[] = {STR_IO_TYPE_SUPPORTED,     STR_IO_TYPE_SUPPORTED + 1, STR_IO_TYPE_SUPPORTED + 2,
                              STR_IO_TYPE_SUPPORTED + 3, STR_IO_TYPE_SUPPORTED + 4, STR_IO_TYPE_SUPPORTED + 5,
                              STR_IO_TYPE_PORTABLE,      STR_IO_TYPE_KESTRIX10,     STR_IO_TYPE_KESTRIX11,
                              STR_IO_TYPE_KESTRIX12,     STR_IO_TYPE_KESTRIX};
    *name = CmString(ids[type]);
    return true;
}

bool AlienFileType(FILETYPES type) {
    switch (type) {
    case FILE_TEXT:
    case FILE_EXCEL:
    case FILE_LOTUS:
    case FILE_QUATTRO:
    case FILE_DBASE:
    case FILE_EXCEL95:
    case FILE_EXCEL97:
        return true;
    default:
        return false;
    }
}

char* FileExtFromFilterText(char* filterText, char* extension, FILETYPES* type) {
    static const struct {
        int id;
        const char* ext;
        FILETYPES type;
    } table[] = {{STR_IO_FILTER_PORTABLE, ".KSP", FILE_KSP},    {STR_IO_FILTER_EXCEL, ".XLS", FILE_EXCEL},
                 {STR_IO_FILTER_EXCEL4, ".XLS", FILE_EXCEL},    {STR_IO_FILTER_EXCEL95, ".XLS", FILE_EXCEL95},
                 {STR_IO_FILTER_EXCEL97, ".XLS", FILE_EXCEL97}, {STR_IO_FILTER_QUATTRO, ".WB1", FILE_QUATTRO},
                 {STR_IO_FILTER_LOTUS, ".WK1", FILE_LOTUS},     {STR_IO_FILTER_DBASE, ".DBF", FILE_DBASE},
                 {STR_IO_FILTER_CSV, ".CSV", FILE_TEXT},        {STR_IO_FILTER_TEXT, ".TXT", FILE_TEXT},
                 {STR_IO_FILTER_DATA, ".DAT", FILE_TEXT},       {STR_IO_FILTER_KESTRIX10, ".KSW", FILE_KSW10},
                 {STR_IO_FILTER_KESTRIX11, ".KSW", FILE_KSW11}, {STR_IO_FILTER_KESTRIX12, ".KSW", FILE_KSW12},
                 {STR_IO_FILTER_PROJECT, ".KPJ", FILE_KPJ}};
    const char* ext = ".KSW";
    FILETYPES found = FILE_KSW;
    if (filterText) {
        for (char* p = filterText; *p; ++p)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        for (const auto& entry : table) {
            if (std::strstr(filterText, CmString(entry.id).c_str())) {
                ext = entry.ext;
                found = entry.type;
                break;
            }
        }
    }
    if (extension)
        std::strcpy(extension, ext);
    if (type)
        *type = found;
    return extension;
}

void SwapBytes(UINT2* value) {
    if (value)
        *value = static_cast<UINT2>((*value >> 8) | (*value << 8));
}

void SwapWords(UINT4* value) {
    if (value)
        *value = (*value >> 24) | ((*value >> 8) & 0xFF00u) | ((*value << 8) & 0xFF0000u) | (*value << 24);
}

void SwapDouble(double* value) {
    if (!value)
        return;
    unsigned char bytes[8];
    std::memcpy(bytes, value, 8);
    std::reverse(bytes, bytes + 8);
    std::memcpy(value, bytes, 8);
}
}

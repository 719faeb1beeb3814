#include "files/worksheet_file/flat_form.h"

#include "host/sys/disk_names.h"

#include "base/system.h"
#include "host/storage/storage.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/session_clock.h"
#include "worksheet/cell_store.h"
#include "worksheet/name_manager.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 80;
enum : INT4 { F_CONSTANT = 2, F_COLUMN = 3, F_MATRIX = 4, F_CONSTANT_DOUBLE = 5 };
constexpr INT4 F_NAME_BASE = 10;
enum : INT4 { F_CREATOR = 100, F_COMMENTS = 102, F_HEADER_ONLY = 127, F_SETTINGS = 128, F_SKIPPED = 129 };

// ---- bytes ----

void putI4(std::string& out, INT4 v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(static_cast<UINT4>(v) >> (8 * i));
}
UINT4 getU4(const char* p) {
    UINT4 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<UINT4>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}
void putF4(std::string& out, float f) {
    UINT4 bits;
    std::memcpy(&bits, &f, 4);
    putI4(out, static_cast<INT4>(bits));
}
void putF8(std::string& out, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    putI4(out, static_cast<INT4>(bits & 0xFFFFFFFFu));
    putI4(out, static_cast<INT4>(bits >> 32));
}
float getF4(const char* p) {
    const UINT4 bits = getU4(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
double getF8(const char* p) {
    const uint64_t bits = getU4(p) | static_cast<uint64_t>(getU4(p + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
std::string padded(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

void putHeader(std::string& out, INT4 type, INT4 number, INT4 length, INT4 shape, const std::string& name) {
    putI4(out, type);
    putI4(out, number);
    putI4(out, length);
    putI4(out, shape);
    out += padded(name, 8);
}

// One text cell as its groups of four characters; in the double form each group is the 8-byte
// real that equals the 4-byte real with the group's bytes.
void putTextCell(std::string& out, const std::string& text, INT4 width, bool doubleForm) {
    const std::string cell = padded(text, 4 * static_cast<size_t>((width + 3) / 4));
    for (size_t g = 0; g < cell.size(); g += 4) {
        if (doubleForm)
            putF8(out, static_cast<double>(getF4(cell.data() + g)));
        else
            out += cell.substr(g, 4);
    }
}

void putNumber(std::string& out, double value, bool doubleForm) {
    if (doubleForm)
        putF8(out, value);
    else
        putF4(out,
              static_cast<float>(std::isfinite(value) && std::fabs(value) > 3.4e38 ? kMissingValue : value));
}

std::string textOf(const CmVariableData& data, INT4 row, INT4 col) {
    CmString text;
    data.mGetTextString(row, col, text);
    return text.str();
}

void writeLongName(std::string& out, INT4 kind, INT4 number, const std::string& name) {
    if (name.size() <= 8)
        return;
    const INT4 n = static_cast<INT4>(std::min<size_t>(name.size(), 32));
    const INT4 words = (n + 3) / 4;
    putHeader(out, F_NAME_BASE + kind, number, words, n, name);
    out += padded(name, 4 * static_cast<size_t>(words));
}

void writeVariable(std::string& out, const CmVariable& variable, INT4 kind, bool doubleForm) {
    const CmVariableData& data = variable.cmVarData;
    const INT4 number = variable.cmVarId.mGetNumber();
    const std::string name = variable.mGetName(false).str();
    const INT4 type = data.mGeteDataType();
    const INT4 per = doubleForm ? 2 : 1;
    const INT4 width = std::max(data.mGetTextWidth(), 1);
    const INT4 groups = (width + 3) / 4;
    if (kind == CONSTANT_VARIABLE) {
        if (type == NUMERIC_DATA) {
            putHeader(out, F_CONSTANT, number, per, 0, name);
            putNumber(out, data.mGetNumeric(1, 1), doubleForm);
            if (doubleForm) {
                putHeader(out, F_CONSTANT_DOUBLE, number, 2, 0, name);
                putF8(out, data.mGetNumeric(1, 1));
            }
        } else if (type == TEXT_DATA && doubleForm) {
            const std::string text = textOf(data, 1, 1);
            putHeader(out, F_CONSTANT, number, 2, 0, name);
            out += padded(text, 8);
            putHeader(out, F_CONSTANT_DOUBLE, number, groups, -width, name);
            out += padded(text, 4 * static_cast<size_t>(groups));
        } else if (type == NO_DATA) {
            putHeader(out, F_CONSTANT, number, 0, 0, name);
        }
    } else {
        const INT4 rows = data.mGetRowCt();
        const INT4 cols = kind == MATRIX_VARIABLE ? data.mGetColCt() : 1;
        const INT4 recordType = kind == MATRIX_VARIABLE ? F_MATRIX : F_COLUMN;
        if (type == NUMERIC_DATA) {
            putHeader(out, recordType, number, rows * cols * per, kind == MATRIX_VARIABLE ? cols : 0, name);
            for (INT4 c = 1; c <= cols; ++c)
                for (INT4 r = 1; r <= rows; ++r)
                    putNumber(out, data.mGetNumeric(r, c), doubleForm);
        } else if (type == TEXT_DATA) {
            putHeader(out, recordType, number, rows * cols * groups * per, -width, name);
            for (INT4 c = 1; c <= cols; ++c)
                for (INT4 r = 1; r <= rows; ++r)
                    putTextCell(out, textOf(data, r, c), width, doubleForm);
        } else {
            putHeader(out, recordType, number, 0, 0, name);
        }
    }
    writeLongName(out, kind, number, name);
}

void writeColumnSettings(std::string& out, const CmVariable& column) {
    const CmWorkFormat& format = *column.mGetFormat();
    const INT4 displayClass = column.mGetFormatClass();
    const bool numeric =
        displayClass == CLASS_FIXED || displayClass == CLASS_EXPONENTIAL || displayClass == CLASS_INTEGER;
    UINT4 pattern[3] = {0, 0, 0};
    if (displayClass == CLASS_DATETIME)
        format.mGetPattern(pattern);
    putHeader(out, F_SETTINGS, column.cmVarId.mGetNumber(), 15, 0, "");
    for (INT4 v :
         {format.mGetCharWidth(), INT4(format.mGetFlagA()), numeric ? format.mGetDecimals() : 0, displayClass,
          INT4(!column.mGetName(false).IsEmpty()), INT4(format.mGetAutoWidth()), INT4(column.mGetAvailable()),
          numeric ? format.mGetDigits() : 0, INT4(format.mGetAutoFormat()), static_cast<INT4>(pattern[0]),
          static_cast<INT4>(pattern[1]), static_cast<INT4>(pattern[2]), 0, 0, 0})
        putI4(out, v);
}

// ---- reading ----

struct FlatHead {
    INT4 type = 0, number = 0, length = 0, shape = 0;
    std::string name;
};

std::string decodeName(const char* field, bool textNames) {
    std::string name;
    if (textNames) {
        name.assign(field, 8);
    } else {
        for (int w = 0; w < 2; ++w) {
            UINT4 v = getU4(field + 4 * w);
            char four[4];
            for (int i = 3; i >= 0; --i, v /= 100)
                four[i] = static_cast<char>(v % 100 + 32);
            name.append(four, 4);
        }
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    return name.substr(0, std::min(name.find('\0'), name.size()));
}

std::string groupText(const char* data, INT4 groups, INT4 width, bool doubleForm) {
    std::string text;
    for (INT4 g = 0; g < groups; ++g) {
        char four[4];
        if (doubleForm) {
            const float f = static_cast<float>(getF8(data + 8 * g));
            std::memcpy(four, &f, 4);
        } else {
            std::memcpy(four, data + 4 * g, 4);
        }
        const size_t n = strnlen(four, 4);
        text.append(four, n);
        if (n < 4)
            break;
    }
    text.resize(std::min(text.size(), static_cast<size_t>(width)));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

double widen(const char* p, bool doubleForm) {
    if (doubleForm)
        return getF8(p);
    const float f = getF4(p);
    // The missing value does not survive the 4-byte form exactly: its rounded image or anything
    // above it is missing.
    return !std::isfinite(f) || f >= static_cast<float>(kMissingValue) * (1 - 1e-7f) ? kMissingValue : f;
}

std::unique_ptr<CmVariable> newVariable(INT4 kind, INT4 number, OwnerId owner) {
    if (kind == CONSTANT_VARIABLE)
        return std::make_unique<CmConstantVariable>(number, owner);
    if (kind == MATRIX_VARIABLE)
        return std::make_unique<CmMatrixVariable>(number, owner);
    return std::make_unique<CmColumnVariable>(number, owner);
}

// The highest number a variable of any kind can have.
constexpr INT4 kHighestNumber = std::max({kConstantLimit, kColumnLimit, kMatrixLimit});

INT4 limitOf(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? kConstantLimit : kind == COLUMN_VARIABLE ? kColumnLimit : kMatrixLimit;
}

// Stores the record's data into the variable: 0, 2 refused, 3 not fitting its record.
INT4 readData(CmVariable& variable, INT4 kind, const FlatHead& head, const std::string& body,
              bool doubleForm) {
    CmVariableData& data = variable.cmVarData;
    const INT4 per = doubleForm ? 2 : 1;
    if (head.shape < -kMaxTextWidth)
        return FLAT_MALFORMED;
    if (kind == CONSTANT_VARIABLE) {
        // A constant's shape word is 0 for a number, minus the width for a text; a text is only
        // ever carried by the type-5 record, in as many words as its width takes.
        if (head.shape > 0)
            return FLAT_MALFORMED;
        if (head.shape < 0) {
            const INT4 width = -head.shape;
            if (head.type != F_CONSTANT_DOUBLE || head.length != (width + 3) / 4)
                return FLAT_MALFORMED;
            std::string text = body.substr(0, static_cast<size_t>(width));
            text.erase(text.find_last_not_of(' ') + 1);
            return data.mSetText(1, 1, CmString(text), true) ? FLAT_OK : FLAT_REFUSED;
        }
        const bool doubleValue = head.type == F_CONSTANT_DOUBLE ? true : doubleForm;
        if (head.length != (doubleValue ? 2 : 1))
            return FLAT_MALFORMED;
        data.mSetNumeric(1, 1, widen(body.data(), doubleValue), true);
        variable.mEnsureFormat(FORMAT_NUMERIC);
        return FLAT_OK;
    }
    // An empty matrix is written with shape 0: a column count with no cells is a damaged length.
    if (head.length == 0)
        return kind == MATRIX_VARIABLE && head.shape > 0 ? FLAT_MALFORMED : FLAT_OK;
    if (head.shape < 0) {
        const INT4 width = -head.shape;
        if (kind == MATRIX_VARIABLE)
            return FLAT_OK; // text matrices are not read back
        const INT4 groups = (width + 3) / 4;
        if (head.length % (groups * per) != 0)
            return FLAT_MALFORMED;
        const INT4 rows = head.length / (groups * per);
        std::vector<CmString> texts;
        for (INT4 r = 0; r < rows; ++r)
            texts.emplace_back(groupText(body.data() + static_cast<size_t>(r) * groups * per * 4, groups,
                                         width, doubleForm));
        return data.mSetTextValues(rows, 1, texts.data(), width, true) ? FLAT_OK : FLAT_REFUSED;
    }
    const INT4 cols = kind == MATRIX_VARIABLE ? head.shape : 1;
    if (cols <= 0 || head.length % (static_cast<int64_t>(per) * cols) != 0 ||
        (kind == COLUMN_VARIABLE && head.shape != 0))
        return FLAT_MALFORMED;
    const INT4 cells = head.length / per;
    std::vector<double> values(static_cast<size_t>(cells));
    for (INT4 i = 0; i < cells; ++i)
        values[static_cast<size_t>(i)] = widen(body.data() + static_cast<size_t>(i) * 4 * per, doubleForm);
    return data.mSetNumericValues(cells / cols, cols, values.data(), true) ? FLAT_OK : FLAT_REFUSED;
}

void applyColumnSettings(CmWorksheet& worksheet, INT4 number, const std::string& body) {
    CmVariable* column = worksheet.mGetVariable(number, COLUMN_VARIABLE);
    INT4 w[15];
    for (int i = 0; i < 15; ++i)
        w[i] = static_cast<INT4>(getU4(body.data() + 4 * i));
    const INT4 displayClass = w[3];
    if (displayClass < CLASS_TEXT || displayClass > CLASS_INTEGER)
        return;
    column->mSetFormatKind(displayClass);
    CmWorkFormat& format = *column->mGetFormat();
    if (w[0] > 0 && w[0] < 32768)
        format.mSetWidth(w[0]);
    format.mSetFlagA(w[1] != 0);
    format.mSetAutoWidth(w[5] != 0);
    column->mSetAvailable(w[6] != 0);
    format.mSetAutoFormat(w[8] != 0);
    if (displayClass == CLASS_FIXED || displayClass == CLASS_EXPONENTIAL || displayClass == CLASS_INTEGER) {
        format.mSetDecimals(std::clamp(w[2], 0, 32767));
        format.mSetDigits(std::clamp(w[7], 0, 32767));
    } else if (displayClass == CLASS_DATETIME) {
        const UINT4 pattern[3] = {static_cast<UINT4>(w[9]), static_cast<UINT4>(w[10]),
                                  static_cast<UINT4>(w[11])};
        format.mSetPattern(pattern);
    }
}

} // namespace

std::string CmFlatWorksheetHeader::mMakeHeader(const std::tm& date, bool doublePrecision) {
    std::string header = "WORKSHEET STORED BY KESTRIX VERSION                  Rel                       0";
    char release[8] = {};
    if (!mGetKsxVersionText(release, 5) || std::strlen(release) < 4)
        std::strcpy(release, "13  ");
    header.replace(36, 4, release, 4);
    header.replace(60, 4, release, 4);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d%2d%02d", std::clamp(date.tm_year + 1900, 0, 9999),
                  std::clamp(date.tm_mon + 1, 1, 12), std::clamp(date.tm_mday, 1, 31));
    header.replace(44, 8, buffer);
    header[64] = 'E';
    header[65] = 'A';
    if (doublePrecision) {
        header[66] = 'D';
        header[79] = '1';
    }
    return header;
}

INT4 CmFlatWorksheetHeader::mRead(std::istream& in, bool& doublePrecision, bool& textNames,
                                  std::time_t& saved) {
    char buffer[kHeaderSize];
    if (!in.read(buffer, kHeaderSize))
        return FLAT_UNSUPPORTED;
    const std::string header(buffer, kHeaderSize);
    if ((header.find("Worksheet stored by Kestrix Release") == std::string::npos &&
         header.find("WORKSHEET STORED BY KESTRIX VERSION") == std::string::npos) ||
        header[64] != 'E')
        return FLAT_UNSUPPORTED;
    textNames = header[65] == 'A';
    doublePrecision = header[66] == 'D';
    if (!doublePrecision && std::atof(header.substr(60, 4).c_str()) < 9)
        return FLAT_UNSUPPORTED;
    std::tm date{};
    date.tm_year = std::atoi(header.substr(44, 4).c_str()) - 1900;
    date.tm_mon = std::atoi(header.substr(48, 2).c_str()) - 1;
    date.tm_mday = std::atoi(header.substr(50, 2).c_str());
    date.tm_isdst = -1;
    const std::time_t t = std::mktime(&date);
    saved = t == static_cast<std::time_t>(-1) ? 0 : t;
    return FLAT_OK;
}

bool CmFlatWorksheetHeader::mCheckFile(const std::string& path) {
    std::ifstream in(host::diskPath(path), std::ios::binary);
    bool d, t;
    std::time_t saved;
    return in && mRead(in, d, t, saved) == FLAT_OK;
}

INT4 mWriteFlatFormDated(CmWorksheet& worksheet, std::ostream& out, INT4 form, const std::tm& date) {
    if (!worksheet.mMoveOutOfStore())
        return host::STG_E_MEDIUMFULL;
    const bool doubleForm = form != 0;
    std::string bytes = CmFlatWorksheetHeader::mMakeHeader(date, doubleForm);
    for (INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE, CONSTANT_VARIABLE}) {
        for (INT4 n = 1; n <= worksheet.mGetSlotCount(kind); ++n) {
            const CmVariable* variable = worksheet.mFindVariable(n, kind);
            if (variable != nullptr && (kind != COLUMN_VARIABLE || variable->mIsInUse()))
                writeVariable(bytes, *variable, kind, doubleForm);
        }
    }
    if (doubleForm) {
        const CmString* texts[] = {&worksheet.mGetCreator(), &worksheet.mGetDates(),
                                   &worksheet.mGetComments()};
        for (INT4 i = 0; i < 3; ++i) {
            const INT4 words = (texts[i]->GetLength() + 3) / 4;
            putHeader(bytes, F_CREATOR + i, 0, words, 0, "");
            bytes += padded(texts[i]->str(), 4 * static_cast<size_t>(words));
        }
    }
    putHeader(bytes, F_SETTINGS, 0, 15, 0, "");
    for (INT4 v : {1, 1, 1, 1, 1, 1, 0, 1, CmWorkFormat::mGetStandardWidth(), 1, 1, 1, 0, 0, 0})
        putI4(bytes, v);
    for (INT4 n = 1; n <= worksheet.mGetSlotCount(COLUMN_VARIABLE); ++n) {
        const CmVariable* column = worksheet.mFindVariable(n, COLUMN_VARIABLE);
        if (column != nullptr && column->mIsInUse())
            writeColumnSettings(bytes, *column);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : host::STG_E_WRITEFAULT;
}

INT4 mWriteFlatForm(CmWorksheet& worksheet, std::ostream& out, INT4 form) {
    const std::time_t now = mSessionClock();
    std::tm date{};
    localtime_r(&now, &date);
    return mWriteFlatFormDated(worksheet, out, form, date);
}

INT4 mReadFlatForm(CmWorksheet& worksheet, std::istream& in) {
    in.seekg(0, std::ios::end);
    const int64_t size = in.tellg();
    in.seekg(0);
    bool doubleForm = false, textNames = true;
    std::time_t saved = 0;
    if (CmFlatWorksheetHeader::mRead(in, doubleForm, textNames, saved) != FLAT_OK) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_UNSUPPORTED_WORKSHEET_FORMAT, MSG_TO_SESSION,
                                NOTE_MSG, {});
        return FLAT_UNSUPPORTED;
    }
    worksheet.mSetFileTime(saved);
    // Every writer ends the file with the data window's records, after all the data: a file that
    // ends before the worksheet-wide one, or inside a record's header, was cut short and is
    // refused rather than opened in part.
    bool settingsRead = false;
    // In the double form a constant's type-2 record is followed at once by the type-5 record
    // that carries it: the number of a type-2 record still waiting for it, or 0.
    INT4 pendingConstant = 0;
    char raw[24];
    while (true) {
        if (!in.read(raw, 24))
            return in.gcount() == 0 && settingsRead && pendingConstant == 0 ? FLAT_OK : FLAT_MALFORMED;
        FlatHead head{static_cast<INT4>(getU4(raw)), static_cast<INT4>(getU4(raw + 4)),
                      static_cast<INT4>(getU4(raw + 8)), static_cast<INT4>(getU4(raw + 12)),
                      decodeName(raw + 16, textNames)};
        // A record is of a positive type and belongs to a variable or, with number 0, to the
        // worksheet: other words are the cells of a record whose length was changed, read as a
        // header (zeros, or reals whose high words are far past any variable's number).
        if (head.type < 1 || head.number < 0 || head.number > kHighestNumber)
            return FLAT_MALFORMED;
        // Every length must fit what is left of the file.
        const int64_t left = size - static_cast<int64_t>(in.tellg());
        const int64_t bytes = head.type == F_SKIPPED ? head.length : 4 * static_cast<int64_t>(head.length);
        if (head.length < 0 || bytes > left)
            return FLAT_MALFORMED;
        std::string body(static_cast<size_t>(bytes), '\0');
        in.read(body.data(), bytes);
        const INT4 kind = head.type == F_CONSTANT || head.type == F_CONSTANT_DOUBLE ? CONSTANT_VARIABLE
                          : head.type == F_COLUMN                                   ? COLUMN_VARIABLE
                          : head.type == F_MATRIX                                   ? MATRIX_VARIABLE
                                                                                    : 0;
        if (pendingConstant != 0 && (head.type != F_CONSTANT_DOUBLE || head.number != pendingConstant))
            return FLAT_MALFORMED;
        pendingConstant = 0;
        if (kind != 0) {
            if (head.type == F_CONSTANT && doubleForm) {
                // The type-5 record that follows carries the constant; an empty one has none.
                pendingConstant = head.length != 0 ? std::max(head.number, 1) : 0;
                continue;
            }
            if (head.number < 1 || head.number > limitOf(kind))
                return FLAT_MALFORMED;
            worksheet.mSetVariable(head.number,
                                   newVariable(kind, head.number, worksheet.mGetOwner()).release(), kind);
            CmVariable* variable = worksheet.mFindVariable(head.number, kind);
            if (!head.name.empty())
                variable->mSetLabel(CmString(head.name), false, true, false, true);
            const INT4 result = readData(*variable, kind, head, body, doubleForm);
            if (result != FLAT_OK) {
                worksheet.mDeleteVariable(kind, head.number);
                return result;
            }
        } else if (head.type >= F_NAME_BASE + CONSTANT_VARIABLE &&
                   head.type <= F_NAME_BASE + MATRIX_VARIABLE) {
            std::string name = body.substr(0, static_cast<size_t>(std::clamp(head.shape, 0, 32)));
            name.erase(name.find_last_not_of(' ') + 1);
            name = name.substr(
                name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
            name.resize(std::min<size_t>(name.size(), MAX_LABEL_LENGTH - 1));
            const INT4 nameKind = head.type - F_NAME_BASE;
            if (head.number >= 1 && head.number <= limitOf(nameKind) && !name.empty()) {
                if (CmVariable* variable = worksheet.mFindVariable(head.number, nameKind))
                    variable->mSetLabel(CmString(name), false, true, false, true);
            }
        } else if (head.type >= F_CREATOR && head.type <= F_COMMENTS) {
            if (head.type == F_CREATOR)
                worksheet.mSetCreator(body.c_str());
            else if (head.type == F_COMMENTS)
                worksheet.mSetComments(body.c_str());
            else
                worksheet.mSetDates(body.c_str());
        } else if (head.type == F_SETTINGS) {
            if (head.length != 15)
                return FLAT_MALFORMED;
            settingsRead = settingsRead || head.number == 0;
            if (head.number >= 1 && head.number <= kColumnLimit)
                applyColumnSettings(worksheet, head.number, body);
        } else if (head.type != F_HEADER_ONLY && head.type != F_SKIPPED) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_UNKNOWN_WORKSHEET_OBJECT, MSG_TO_SESSION,
                                    NOTE_MSG, {});
        }
    }
}

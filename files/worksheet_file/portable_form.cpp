#include "files/worksheet_file/portable_form.h"

#include "host/sys/disk_names.h"

#include "base/system.h"
#include "host/storage/storage.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/session_clock.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr size_t kLine = 80;
// The widest text cell, a whole line. Narrower values are followed by a separating blank; the
// widest fill their line alone.
constexpr INT4 kWidestText = kMaxTextWidth;
constexpr double kMissingLimit = kMissingValue * (1 - 1e-12);

enum : INT4 { REC_SHORT_CONSTANT = 2, REC_COLUMN = 3, REC_MATRIX = 4, REC_LONG_CONSTANT = 5 };
enum : INT4 { REC_CREATOR = 100, REC_DATES = 101, REC_COMMENTS = 102 };

bool isMissing(double value) {
    return !std::isfinite(value) || value > kMissingLimit;
}

// The value in `width` characters: a sign (blank or "-"), one digit, the point, the digits and a
// signed exponent. A three-digit exponent takes the place of the last digit.
// The characters a text value of `width` takes in its line, with its separating blank.
size_t textField(INT4 width) {
    return std::min(static_cast<size_t>(width) + 1, kLine);
}

std::string numberField(double value, int digits, size_t width) {
    if (isMissing(value))
        return std::string(width - 1, ' ') + "*";
    char buffer[64];
    const double magnitude = std::fabs(value);
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits);
    std::string text(buffer, result.ptr);
    if (text.size() > width - 1) {
        result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                               digits - 1);
        text.assign(buffer, result.ptr);
    }
    std::replace(text.begin(), text.end(), 'e', 'E');
    return (std::signbit(value) ? "-" : " ") + text;
}

// A data line: shorter content is padded to 79 characters and ends with ".".
std::string dataLine(std::string content) {
    if (content.size() < kLine) {
        content.resize(kLine - 1, ' ');
        content += '.';
    }
    return content;
}

void writeLine(std::ostream& out, const std::string& line) {
    out << line << '\n';
}

std::string headerLine(INT4 type, INT4 number, INT4 count, INT4 shape, const std::string& name) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%%%7d%7d%7d%7d %-32.32s%18.18s", type, number, count, shape,
                  name.c_str(), ".");
    return buffer;
}

void writeShortFields(std::ostream& out, const std::vector<double>& values) {
    std::string content;
    for (size_t i = 0; i < values.size(); ++i) {
        content += mPortableShortField(values[i]);
        if (content.size() == kLine || i + 1 == values.size()) {
            writeLine(out, dataLine(content));
            content.clear();
        }
    }
}

void writeTexts(std::ostream& out, const std::vector<std::string>& texts, INT4 width) {
    const size_t field = textField(width);
    const size_t perLine = kLine / field;
    std::string content;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string value = texts[i].substr(0, static_cast<size_t>(width));
        value.resize(field, ' ');
        content += value;
        if ((i + 1) % perLine == 0 || i + 1 == texts.size()) {
            writeLine(out, dataLine(content));
            content.clear();
        }
    }
}

std::string textOf(const CmVariableData& data, INT4 row, INT4 col) {
    CmString text;
    data.mGetTextString(row, col, text);
    return text.str();
}

void writeDescription(std::ostream& out, INT4 type, const CmString& text) {
    const INT4 n = text.GetLength();
    const INT4 c = (n + 15) / 16;
    const INT4 lines = (16 * c + 79) / 80;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%%%7d%7d%7d%7d %50.50s", type, 0, c, lines, ".");
    writeLine(out, buffer);
    std::string body = text.str();
    for (char& ch : body) {
        if (ch == '\n')
            ch = 30;
        else if (ch == '\r')
            ch = 31;
    }
    body.resize(static_cast<size_t>(lines) * kLine, ' ');
    for (INT4 i = 0; i < lines; ++i)
        writeLine(out, body.substr(static_cast<size_t>(i) * kLine, kLine));
}

// ---- reading ----

// Reads one line: up to 80 characters, then up to three line-end characters. False when the
// stream has ended before the line.
bool readLine(std::istream& in, std::string& line) {
    line.clear();
    int ch;
    while (line.size() < kLine && (ch = in.peek()) != EOF && ch != '\r' && ch != '\n')
        line += static_cast<char>(in.get());
    for (int i = 0; i < 3 && ((ch = in.peek()) == '\r' || ch == '\n'); ++i)
        in.get();
    return !line.empty() || ch != EOF;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool parseInteger(const std::string& field, INT4& value) {
    const std::string text = trim(field);
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == last;
}

bool parseNumber(const std::string& field, double& value) {
    const std::string text = trim(field);
    if (text == "*") {
        value = kMissingValue;
        return true;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == last;
}

struct RecordHead {
    INT4 type = 0, number = 0, count = 0, shape = 0;
    std::string name;
};

bool parseHead(const std::string& line, RecordHead& head) {
    if (line.size() != kLine || line[0] != '%' || line[79] != '.')
        return false;
    head.name = trim(line.substr(29, 32));
    return parseInteger(line.substr(1, 7), head.type) && parseInteger(line.substr(8, 7), head.number) &&
           parseInteger(line.substr(15, 7), head.count) && parseInteger(line.substr(22, 7), head.shape);
}

bool readDataLine(std::istream& in, std::string& line) {
    return readLine(in, line) && line.size() == kLine;
}

// Reads `count` short fields, five to a line.
bool readShortFields(std::istream& in, INT4 count, std::vector<double>& values) {
    std::string line;
    values.clear();
    for (INT4 i = 0; i < count; ++i) {
        if (i % 5 == 0 && !readDataLine(in, line))
            return false;
        double value;
        if (!parseNumber(line.substr(static_cast<size_t>(i % 5) * 16, 16), value))
            return false;
        values.push_back(value);
    }
    return true;
}

bool readTexts(std::istream& in, INT4 count, INT4 width, std::vector<CmString>& texts) {
    const size_t field = textField(width);
    const INT4 perLine = static_cast<INT4>(kLine / field);
    std::string line;
    texts.clear();
    for (INT4 i = 0; i < count; ++i) {
        if (i % perLine == 0 && !readDataLine(in, line))
            return false;
        std::string value = line.substr(static_cast<size_t>(i % perLine) * field, static_cast<size_t>(width));
        value.erase(value.find_last_not_of(' ') + 1);
        texts.emplace_back(std::move(value));
    }
    return true;
}

INT4 limitOf(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? kConstantLimit : kind == COLUMN_VARIABLE ? kColumnLimit : kMatrixLimit;
}

// Reads the data of one variable record into the variable: 0, 1 refused, 2 malformed.
INT4 readVariableData(std::istream& in, const RecordHead& head, CmVariable& variable) {
    CmVariableData& data = variable.cmVarData;
    if (head.count < 0)
        return PORTABLE_MALFORMED;
    if (head.type == REC_LONG_CONSTANT) {
        std::string line;
        if (!readDataLine(in, line))
            return PORTABLE_MALFORMED;
        if (head.shape < 0) {
            if (head.shape < -kWidestText)
                return PORTABLE_MALFORMED;
            std::string text = line.substr(0, static_cast<size_t>(-head.shape));
            text.erase(text.find_last_not_of(' ') + 1);
            data.mSetText(1, 1, CmString(text), true);
            variable.mEnsureFormat(FORMAT_TEXT);
            return PORTABLE_OK;
        }
        const std::string token = trim(line.substr(0, line.find_first_of(' ', line.find_first_not_of(' '))));
        double value;
        if (!parseNumber(token, value))
            return PORTABLE_MALFORMED;
        data.mSetNumeric(1, 1, value, true);
        variable.mEnsureFormat(FORMAT_NUMERIC);
        return PORTABLE_OK;
    }
    if (head.shape < 0) {
        if (head.type == REC_MATRIX)
            return PORTABLE_REFUSED;
        if (head.shape < -kWidestText)
            return PORTABLE_MALFORMED;
        std::vector<CmString> texts;
        if (!readTexts(in, head.count, -head.shape, texts))
            return PORTABLE_MALFORMED;
        if (head.type == REC_SHORT_CONSTANT) {
            if (texts.size() != 1)
                return PORTABLE_MALFORMED;
            data.mSetText(1, 1, texts[0], true);
            variable.mEnsureFormat(FORMAT_TEXT);
            return PORTABLE_OK;
        }
        return data.mSetTextValues(head.count, 1, texts.data(), -head.shape, true) ? PORTABLE_OK
                                                                                   : PORTABLE_REFUSED;
    }
    if (head.type == REC_MATRIX && (head.shape <= 0 ? head.count != 0 : head.count % head.shape != 0))
        return PORTABLE_MALFORMED;
    if (head.type != REC_MATRIX && head.shape != 0)
        return PORTABLE_MALFORMED;
    if (head.type == REC_SHORT_CONSTANT && head.count != 1)
        return PORTABLE_MALFORMED;
    std::vector<double> values;
    if (!readShortFields(in, head.count, values))
        return PORTABLE_MALFORMED;
    if (head.type == REC_SHORT_CONSTANT) {
        data.mSetNumeric(1, 1, values[0], true);
        variable.mEnsureFormat(FORMAT_NUMERIC);
        return PORTABLE_OK;
    }
    if (head.count == 0)
        return PORTABLE_OK;
    const INT4 cols = head.type == REC_MATRIX ? head.shape : 1;
    return data.mSetNumericValues(head.count / cols, cols, values.data(), true) ? PORTABLE_OK
                                                                                : PORTABLE_REFUSED;
}

INT4 readDescription(std::istream& in, const RecordHead& head, CmWorksheet& worksheet) {
    // The count gives the text in units of 16 characters, the shape its lines of 80.
    if (head.count < 0 || head.shape < 0 || head.shape != (16 * static_cast<int64_t>(head.count) + 79) / 80)
        return PORTABLE_MALFORMED;
    std::string text;
    std::string line;
    for (INT4 i = 0; i < head.shape; ++i) {
        if (!readDataLine(in, line))
            return PORTABLE_MALFORMED;
        text += line;
    }
    if (head.count == 0)
        return PORTABLE_OK;
    text.resize(16 * static_cast<size_t>(head.count));
    for (char& ch : text) {
        if (ch == 30)
            ch = '\n';
        else if (ch == 31)
            ch = '\r';
    }
    if (head.type == REC_CREATOR)
        worksheet.mSetCreator(text.c_str());
    else if (head.type == REC_DATES)
        worksheet.mSetDates(text.c_str());
    else
        worksheet.mSetComments(text.c_str());
    return PORTABLE_OK;
}

std::unique_ptr<CmVariable> newVariable(INT4 kind, INT4 number, OwnerId owner) {
    if (kind == CONSTANT_VARIABLE)
        return std::make_unique<CmConstantVariable>(number, owner);
    if (kind == MATRIX_VARIABLE)
        return std::make_unique<CmMatrixVariable>(number, owner);
    return std::make_unique<CmColumnVariable>(number, owner);
}

} // namespace

std::string mPortableShortField(double value) {
    return numberField(value, 9, 16);
}
std::string mPortableLongField(double value) {
    return numberField(value, 25, 32);
}

std::string CmPortableHeader::mMakeLine(const std::tm& date) {
    std::string line = "Kestrix Portable Worksheet P1.1                      Rel                       .";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d%2d%02d", std::clamp(date.tm_year + 1900, 0, 9999),
                  std::clamp(date.tm_mon + 1, 1, 12), std::clamp(date.tm_mday, 1, 31));
    line.replace(44, 8, buffer);
    char release[8] = {};
    if (!mGetKsxVersionText(release, 5) || std::strlen(release) < 4)
        std::strcpy(release, "13.1");
    line.replace(60, 4, release, 4);
    return line;
}

INT4 CmPortableHeader::mRead(std::istream& in, std::time_t& saved) {
    std::string line;
    if (!readLine(in, line) || line.size() != kLine || line[79] != '.')
        return PORTABLE_MALFORMED;
    if (line.find("Kestrix Portable Worksheet") == std::string::npos)
        return PORTABLE_NOT_PORTABLE;
    INT4 year = 0, month = 0, day = 0;
    saved = 0;
    if (parseInteger(line.substr(44, 4), year) && parseInteger(line.substr(48, 2), month) &&
        parseInteger(line.substr(50, 2), day)) {
        std::tm date{};
        date.tm_year = (year < 1930 ? year + 100 : year) - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day;
        date.tm_isdst = -1;
        const std::time_t t = std::mktime(&date);
        saved = t == static_cast<std::time_t>(-1) ? 0 : t;
    }
    return PORTABLE_OK;
}

bool CmPortableHeader::mCheckFile(const std::string& path) {
    std::ifstream in(host::diskPath(path), std::ios::binary);
    std::time_t saved;
    return in && mRead(in, saved) == PORTABLE_OK;
}

INT4 mWritePortableRecord(const CmVariable& variable, std::ostream& out, INT4 recordType) {
    const CmVariableData& data = variable.cmVarData;
    const INT4 number = variable.cmVarId.mGetNumber();
    const std::string name = variable.mGetName(false).str();
    const INT4 type = data.mGeteDataType();
    const INT4 width = std::min(std::max(data.mGetTextWidth(), 1), kWidestText);
    if (recordType == REC_SHORT_CONSTANT) {
        if (type != NUMERIC_DATA)
            return 0;
        writeLine(out, headerLine(REC_SHORT_CONSTANT, number, 1, 0, name));
        writeLine(out, dataLine(mPortableShortField(data.mGetNumeric(1, 1))));
    } else if (recordType == REC_LONG_CONSTANT) {
        if (type == NUMERIC_DATA) {
            writeLine(out, headerLine(REC_LONG_CONSTANT, number, 2, 0, name));
            writeLine(out, dataLine(mPortableLongField(data.mGetNumeric(1, 1))));
        } else if (type == TEXT_DATA) {
            writeLine(out, headerLine(REC_LONG_CONSTANT, number, (width + 3) / 4, -width, name));
            writeTexts(out, {textOf(data, 1, 1)}, width);
        }
    } else if (recordType == REC_COLUMN) {
        const INT4 rows = data.mGetRowCt();
        if (type == NUMERIC_DATA) {
            writeLine(out, headerLine(REC_COLUMN, number, rows, 0, name));
            std::vector<double> values;
            INT4 count = 0;
            data.mCopyNumericValues(1, count, values);
            values.resize(static_cast<size_t>(rows), kMissingValue);
            writeShortFields(out, values);
        } else if (type == TEXT_DATA) {
            writeLine(out, headerLine(REC_COLUMN, number, rows, -width, name));
            std::vector<std::string> texts;
            for (INT4 r = 1; r <= rows; ++r)
                texts.push_back(textOf(data, r, 1));
            writeTexts(out, texts, width);
        } else {
            writeLine(out, headerLine(REC_COLUMN, number, 0, 0, name));
        }
    } else if (recordType == REC_MATRIX) {
        const INT4 rows = data.mGetRowCt(), cols = data.mGetColCt();
        if (type == NUMERIC_DATA) {
            writeLine(out, headerLine(REC_MATRIX, number, rows * cols, cols, name));
            std::vector<double> values;
            for (INT4 c = 1; c <= cols; ++c)
                for (INT4 r = 1; r <= rows; ++r)
                    values.push_back(data.mGetNumeric(r, c));
            writeShortFields(out, values);
        } else if (type == TEXT_DATA) {
            writeLine(out, headerLine(REC_MATRIX, number, rows * cols, -width, name));
        } else {
            writeLine(out, headerLine(REC_MATRIX, number, 0, 0, name));
        }
    }
    return out ? 0 : host::STG_E_WRITEFAULT;
}

INT4 CmVariable::mWritePortable(std::ostream& out, INT4 recordType) {
    return mWritePortableRecord(*this, out, recordType);
}

const CmVariable* mFindPortableOverflow(const CmWorksheet& worksheet, int64_t& values, int64_t most) {
    values = 0;
    for (const INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        for (INT4 n = 1; n <= worksheet.mGetSlotCount(kind); ++n) {
            const CmVariable* variable = worksheet.mFindVariable(n, kind);
            if (variable == nullptr || (kind == COLUMN_VARIABLE && !variable->mIsInUse()))
                continue;
            const CmVariableData& data = variable->cmVarData;
            const int64_t count = kind == COLUMN_VARIABLE ? static_cast<int64_t>(data.mGetRowCt())
                                                          : static_cast<int64_t>(data.mGetRowCt()) *
                                                                static_cast<int64_t>(data.mGetColCt());
            if (count > most) {
                values = count;
                return variable;
            }
        }
    }
    return nullptr;
}

INT4 mWritePortableFormDated(CmWorksheet& worksheet, std::ostream& out, const std::tm& date) {
    if (!worksheet.mMoveOutOfStore())
        return host::STG_E_MEDIUMFULL;
    // A count of eight digits would run into the number before it, and no reader could tell
    // the two apart: such a worksheet is not written at all.
    if (int64_t values = 0; mFindPortableOverflow(worksheet, values) != nullptr)
        return host::STG_E_WRITEFAULT;
    writeLine(out, CmPortableHeader::mMakeLine(date));
    struct Pass {
        INT4 kind, recordType;
    };
    const Pass passes[] = {{CONSTANT_VARIABLE, REC_SHORT_CONSTANT},
                           {COLUMN_VARIABLE, REC_COLUMN},
                           {MATRIX_VARIABLE, REC_MATRIX},
                           {CONSTANT_VARIABLE, REC_LONG_CONSTANT}};
    for (const Pass& pass : passes) {
        for (INT4 n = 1; n <= worksheet.mGetSlotCount(pass.kind); ++n) {
            const CmVariable* variable = worksheet.mFindVariable(n, pass.kind);
            if (variable == nullptr || (pass.kind == COLUMN_VARIABLE && !variable->mIsInUse()))
                continue;
            if (const INT4 result = mWritePortableRecord(*variable, out, pass.recordType))
                return result;
        }
    }
    writeDescription(out, REC_CREATOR, worksheet.mGetCreator());
    writeDescription(out, REC_DATES, worksheet.mGetDates());
    writeDescription(out, REC_COMMENTS, worksheet.mGetComments());
    return out ? 0 : host::STG_E_WRITEFAULT;
}

INT4 mWritePortableForm(CmWorksheet& worksheet, std::ostream& out) {
    const std::time_t now = mSessionClock();
    std::tm date{};
    localtime_r(&now, &date);
    return mWritePortableFormDated(worksheet, out, date);
}

INT4 mReadPortableForm(CmWorksheet& worksheet, std::istream& in) {
    std::time_t saved = 0;
    if (CmPortableHeader::mRead(in, saved) != PORTABLE_OK)
        return PORTABLE_MALFORMED;
    worksheet.mSetFileTime(saved);
    std::string line;
    // Every writer ends the file with the description records, after all the data: a file that
    // ends on any other record was cut short, and is refused rather than opened in part.
    bool ended = false;
    while (true) {
        if (!readLine(in, line))
            return ended ? PORTABLE_OK : PORTABLE_MALFORMED;
        RecordHead head;
        if (!parseHead(line, head))
            return PORTABLE_MALFORMED;
        ended = head.type >= REC_CREATOR && head.type <= REC_COMMENTS;
        if (head.type >= REC_CREATOR && head.type <= REC_COMMENTS) {
            if (const INT4 result = readDescription(in, head, worksheet))
                return result;
            continue;
        }
        const INT4 kind = head.type == REC_SHORT_CONSTANT || head.type == REC_LONG_CONSTANT
                              ? CONSTANT_VARIABLE
                          : head.type == REC_COLUMN ? COLUMN_VARIABLE
                          : head.type == REC_MATRIX ? MATRIX_VARIABLE
                                                    : 0;
        if (kind == 0) {
            // Unknown record: its data lines are passed over.
            mQueueMessageArgsUnique(g_MessageCollector, MSG_UNKNOWN_WORKSHEET_OBJECT, MSG_TO_SESSION,
                                    NOTE_MSG, {});
            for (int64_t i = 0; i < (static_cast<int64_t>(std::max(head.count, 0)) + 4) / 5; ++i)
                if (!readLine(in, line))
                    return PORTABLE_MALFORMED;
            continue;
        }
        if (head.number < 1 || head.number > limitOf(kind))
            return PORTABLE_MALFORMED;
        worksheet.mSetVariable(head.number, newVariable(kind, head.number, worksheet.mGetOwner()).release(),
                               kind);
        CmVariable* variable = worksheet.mFindVariable(head.number, kind);
        if (!head.name.empty())
            variable->mSetLabel(CmString(head.name.substr(0, MAX_LABEL_LENGTH - 1)), false, true, false,
                                true);
        const INT4 result = readVariableData(in, head, *variable);
        if (result != PORTABLE_OK) {
            worksheet.mDeleteVariable(kind, head.number);
            return result;
        }
    }
}

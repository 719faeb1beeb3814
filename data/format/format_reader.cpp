#include "data/format/format_reader.h"

#include "base/is_number.h"
#include "base/plain_text.h"
#include "services/output_line.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>

namespace {

// Characters first..last (from 1) of the line, blank beyond its end.
std::string field(const std::string& line, INT4 first, INT4 last) {
    std::string text(static_cast<std::size_t>(std::max<INT4>(last - first + 1, 0)), ' ');
    for (INT4 q = first; q <= last; ++q)
        if (q >= 1 && q <= static_cast<INT4>(line.size()))
            text[static_cast<std::size_t>(q - first)] = line[static_cast<std::size_t>(q - 1)];
    return text;
}

// The text of a text field: its characters without trailing blanks.
std::string fieldText(const std::string& chars) {
    const std::size_t end = chars.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : chars.substr(0, end + 1);
}

FormattedValue numberValue(const FormatItem& item, const std::string& chars, INT4& exponents) {
    FormattedValue v;
    const std::string text = mTrimmed(chars);
    double x = 0;
    if (text.empty() || !mIsNumber(text.c_str(), &x, nullptr, false, true)) {
        v.number = kMissingValue;
        v.bad = true;
        return v;
    }
    if (text.find_first_of("EeDd") != std::string::npos)
        ++exponents;
    // An F field written without a decimal point has its decimals implied.
    if (item.kind == FORMAT_F && item.word3 > 0 && x != kMissingValue &&
        text.find_first_of(".,") == std::string::npos)
        x /= std::pow(10.0, item.word3);
    v.number = x;
    return v;
}

FormattedValue timeValue(const FormatItem& item, const std::string& chars) {
    FormattedValue v;
    UINT4 saved[3];
    mGetTimeFormatBits(saved[0], saved[1], saved[2]);
    mSetTimeFormatBits(static_cast<UINT4>(item.word3), static_cast<UINT4>(item.word4),
                       static_cast<UINT4>(item.word5));
    const std::string text = mTrimmed(chars).substr(0, 80);
    double x = kMissingValue;
    const bool ok = !text.empty() && mParseTimeValueF(text.c_str(), static_cast<LONG32>(text.size()), x) == 1;
    mSetTimeFormatBits(saved[0], saved[1], saved[2]);
    v.number = ok ? x : kMissingValue;
    v.bad = !ok || x == kMissingValue;
    return v;
}

// A literal (output only) or an item kind the compiler never makes, met while reading.
void reportInvalidItem() {
    static constexpr std::string_view kInvalid = "Invalid format item.";
    mPutErrorLine(static_cast<INT4>(kInvalid.size()), kInvalid);
}

} // namespace

bool mReadFormattedRecord(const FormatResult& format, const std::string& line,
                          const std::function<bool(std::string&)>& nextLine,
                          std::vector<FormattedValue>& values, INT4& exponents) {
    values.clear();
    std::string current = line;
    for (const FormatItem& item : format.items) {
        if (item.kind == FORMAT_BREAK) {
            if (!nextLine || !nextLine(current))
                return false;
            continue;
        }
        if (item.kind == FORMAT_LITERAL || item.kind == 7 || item.kind == 8) {
            reportInvalidItem();
            continue;
        }
        if (!mIsFormatDataItem(item.kind))
            continue;
        const std::string chars = field(current, item.first, item.last);
        if (item.kind == FORMAT_A) {
            FormattedValue v;
            v.text = true;
            v.chars = fieldText(chars);
            values.push_back(v);
        } else if (item.kind == FORMAT_DATE_TIME) {
            values.push_back(timeValue(item, chars));
        } else {
            values.push_back(numberValue(item, chars, exponents));
        }
    }
    return true;
}

bool mReadFormattedTextRecord(const FormatResult& format, const std::string& line,
                              const std::function<bool(std::string&)>& nextLine,
                              std::vector<std::string>& column) {
    std::string current = line;
    for (const FormatItem& item : format.items) {
        switch (item.kind) {
        case FORMAT_BREAK:
            if (!nextLine || !nextLine(current))
                return true;
            break;
        case FORMAT_A:
            column.push_back(fieldText(field(current, item.first, item.last)));
            break;
        case FORMAT_TAB:
        case FORMAT_SKIP:
        case FORMAT_CONTINUE:
            break; // fields are addressed by their record columns
        case FORMAT_LITERAL:
        case 7:
        case 8:
            reportInvalidItem();
            break;
        default:
            mPutInternalError("IOUTIL  ", "463400");
            break;
        }
    }
    return false;
}

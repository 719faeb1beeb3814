#include "data/entry/tab_delimited.h"

#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "data/entry/plain_lines.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

constexpr INT4 kLongestNumberText = 35;
constexpr INT4 kMostExtraNotes = 5;

std::string trimmedEnd(const std::string& field) {
    const std::size_t last = field.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : field.substr(0, last + 1);
}

// A field that is a number: a plain decimal number is converted at once; anything else the
// number reader takes (the input decimal character, D exponents, numbers beyond the command
// reader's range) is then converted again so that the value is the correctly rounded double.
bool mParseDataField(std::string_view text, double& value) {
    if (text.empty() || static_cast<INT4>(text.size()) > kLongestNumberText)
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    if (mParsePlainNumber(p, end, '.', value) && p == end)
        return true;
    const std::string field(text);
    if (!mIsNumber(field.c_str(), &value, nullptr, false, false))
        return false;
    std::string normal;
    const char decimal = mGetInputDecimal();
    for (const char c : field) {
        if (c == ' ' || c == '\t')
            continue;
        normal += c == decimal ? '.' : c == 'D' || c == 'd' ? 'E' : c;
    }
    double rounded = 0;
    const char* first = normal.c_str() + (normal[0] == '+' ? 1 : 0);
    const std::from_chars_result r = std::from_chars(first, normal.c_str() + normal.size(), rounded);
    if (r.ec == std::errc() && r.ptr == normal.c_str() + normal.size())
        value = rounded;
    return true;
}

} // namespace

std::vector<std::string> mSplitDelimited(const std::string& line, char delimiter) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(delimiter, start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

bool mDelimitedLineIsNumbers(const std::string& line, char delimiter, INT4 columns) {
    const std::vector<std::string> fields = mSplitDelimited(line, delimiter);
    if (static_cast<INT4>(fields.size()) < columns)
        return false;
    for (INT4 k = 0; k < columns; ++k) {
        double value = 0;
        if (!mParseDataField(mTrimmed(fields[static_cast<std::size_t>(k)]), value))
            return false;
    }
    return true;
}

DelimitedReader::DelimitedReader(INT4 columns, char delimiter, const std::vector<INT4>& alpha, bool fromFile)
    : columns_(static_cast<std::size_t>(std::max<INT4>(columns, 0))), delimiter_(delimiter), alpha_(alpha),
      fromFile_(fromFile) {}

void DelimitedReader::mTypeDelimitedColumns(const std::vector<std::string>& fields,
                                            std::vector<DelimitedNote>& notes) {
    const INT4 n = static_cast<INT4>(columns_.size());
    const INT4 found = static_cast<INT4>(fields.size());
    for (INT4 k = 0; k < n; ++k) {
        DelimitedColumn& column = columns_[static_cast<std::size_t>(k)];
        const std::string field = k < found ? fields[static_cast<std::size_t>(k)] : std::string();
        const INT4 length =
            std::clamp<INT4>(static_cast<INT4>(trimmedEnd(field).size()), 1, kLongestTextValue);
        if (!alpha_.empty()) {
            column.text = std::find(alpha_.begin(), alpha_.end(), k + 1) != alpha_.end();
            column.width = column.text ? length : 0;
            continue;
        }
        double value = 0;
        const std::string text = mTrimmed(field);
        column.text = k < found && !text.empty() && text != "*" && !mParseDataField(text, value);
        column.width = column.text ? std::min(2 * length, kLongestTextValue) : 0;
    }
    if (fromFile_ && found < 2 && n > 1) {
        notes.push_back({"* NOTE * The first line of data  contains no tabs.", true});
        notes.push_back({"       * Make sure the file is tab delimited.", true});
        notes.push_back({"", true});
    } else if (fromFile_ && found < n && alpha_.empty()) {
        notes.push_back(
            {"* NOTE * Only " + std::to_string(found) + " value(s) found on the first line.  ", true});
        notes.push_back({"       * Remaining columns assumed numeric.", true});
        notes.push_back({"", true});
    }
    typed_ = true;
}

void DelimitedReader::storeMissingRow() {
    for (DelimitedColumn& column : columns_) {
        if (column.text)
            column.texts.emplace_back();
        else
            column.pushNumber(kMissingValue);
    }
}

DelimitedReader::Row DelimitedReader::mReadDelimitedRow(const std::string& line, INT4 row,
                                                        std::vector<DelimitedNote>& notes) {
    const INT4 n = static_cast<INT4>(columns_.size());
    fields_.clear();
    const std::string_view text(line);
    // Fields are short: a plain loop finds their ends faster than a search call per field.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == delimiter_) {
            fields_.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    fields_.push_back(text.substr(start));
    const INT4 found = static_cast<INT4>(fields_.size());
    if (!typed_) {
        if (!fromFile_ && found < n)
            return Row::TypeAgain;
        mTypeDelimitedColumns(mSplitDelimited(line, delimiter_), notes);
    }
    ++rows_;
    if (found < n) {
        storeMissingRow();
        return Row::Incomplete;
    }
    for (INT4 k = 0; k < n; ++k) {
        DelimitedColumn& column = columns_[static_cast<std::size_t>(k)];
        const std::string_view field = fields_[static_cast<std::size_t>(k)];
        if (!column.text) {
            const std::size_t first = field.find_first_not_of(' ');
            const std::string_view number =
                first == std::string_view::npos
                    ? std::string_view()
                    : field.substr(first, field.find_last_not_of(' ') - first + 1);
            double value = kMissingValue;
            if (!number.empty() && number != "*") {
                if (mParseDataField(number, value)) {
                    if (std::any_of(number.begin(), number.end(),
                                    [](char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }))
                        ++exponents_;
                } else {
                    value = kMissingValue;
                    notes.push_back({"* WARNING * " + mFormatMessagePlaceholders(
                                                          mStringText(MSG_WARNING_ROW_COLUMN_IS_NOT_A_NUMBER),
                                                          {int64_t{row}, static_cast<int64_t>(k + 1),
                                                           number.substr(0, 40)}),
                                     false});
                }
            }
            column.pushNumber(value);
            continue;
        }
        const std::size_t last = field.find_last_not_of(' ');
        std::string value(last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1));
        if (static_cast<INT4>(value.size()) > kLongestTextValue) {
            notes.push_back({"* NOTE  * Text data too long - set to blanks.", false});
            value.clear();
        }
        const INT4 length = static_cast<INT4>(value.size());
        mWidenTextColumn(column, length);
        column.texts.push_back(std::move(value));
    }
    if (found > n && fromFile_ && extraNotes_ < kMostExtraNotes) {
        ++extraNotes_;
        notes.push_back({"* NOTE  * Extra data on line ignored:", false});
        notes.push_back({line.substr(0, 40) + "...", false});
    }
    return Row::Stored;
}

void DelimitedReader::mWidenTextColumn(DelimitedColumn& column, INT4 length) {
    column.widest = std::max(column.widest, length);
    column.width = std::max(column.width, length);
}

void DelimitedReader::dropLastRow() {
    if (rows_ == 0)
        return;
    --rows_;
    for (DelimitedColumn& column : columns_) {
        if (column.text && !column.texts.empty())
            column.texts.pop_back();
        else if (!column.text) {
            if (column.numbers.empty() && !column.blocks.empty()) {
                column.numbers = std::move(column.blocks.back());
                column.blocks.pop_back();
            }
            if (!column.numbers.empty())
                column.numbers.pop_back();
        }
    }
}

void DelimitedReader::mFitTextColumns() {
    for (DelimitedColumn& column : columns_)
        if (column.text)
            column.width = std::max<INT4>(column.widest, 1);
}

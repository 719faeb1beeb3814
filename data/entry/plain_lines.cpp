// Block reading of plain data lines and their numbers.
#include "data/entry/plain_lines.h"

#include "base/missing_value.h"
#include "command/command_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kBlockSize = 1 << 18;
// The command reader's limits of a number: digits of the mantissa, digits of the exponent and
// the largest decimal exponent of a number with a point or an exponent (86 in powers of e).
constexpr int kMaxMantissaDigits = 35;
constexpr int kMaxExponentDigits = 4;
constexpr int kMaxDecimalExponent = 37;
const double kExponentBound = 86.0 / std::log(10.0);

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

PlainLineReader::PlainLineReader(INT4 unit, std::size_t maxLength) : unit_(unit), maxLength_(maxLength) {
    base_ = mCommandFileTell(unit);
    usable_ = base_ >= 0;
}

PlainLineReader::~PlainLineReader() {
    if (usable_)
        mCommandFileSeek(unit_, base_ + static_cast<std::int64_t>(begin_));
}

bool PlainLineReader::fill() {
    if (eof_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        base_ += static_cast<std::int64_t>(begin_);
        end_ -= begin_;
        last_ = 0;
        begin_ = 0;
    }
    if (buffer_.size() < end_ + kBlockSize)
        buffer_.resize(end_ + kBlockSize);
    const std::size_t got = mReadCommandFileBytes(unit_, buffer_.data() + end_, kBlockSize);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool PlainLineReader::next(std::string_view& line) {
    if (!usable_)
        return false;
    std::size_t from = begin_;
    for (;;) {
        const char* data = buffer_.data();
        const void* found = end_ > from ? std::memchr(data + from, '\n', end_ - from) : nullptr;
        if (found != nullptr) {
            const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            std::size_t length = stop - begin_;
            if (length > 0 && data[begin_ + length - 1] == '\r')
                --length;
            if (length > maxLength_ || (length > 0 && data[begin_] == '\x1A'))
                return false;
            line = std::string_view(data + begin_, length);
            last_ = begin_;
            begin_ = stop + 1;
            return true;
        }
        if (end_ - begin_ > maxLength_ + 1)
            return false;
        const std::size_t scanned = end_ - begin_;
        if (!fill()) {
            // The last line of a file without a line end goes to the command reader.
            return false;
        }
        from = begin_ + scanned;
    }
}

void PlainLineReader::giveBack() {
    begin_ = last_;
}

bool mParsePlainNumber(const char*& p, const char* end, char decimal, double& value) {
    const char* q = p;
    char text[kMaxMantissaDigits + kMaxExponentDigits + 8];
    std::size_t n = 0;
    if (q < end && (*q == '+' || *q == '-')) {
        if (*q == '-')
            text[n++] = '-';
        ++q;
    }
    int digits = 0, significant = 0, shift = 0;
    bool point = false;
    for (; q < end; ++q) {
        if (isDigit(*q)) {
            if (++digits > kMaxMantissaDigits)
                return false;
            if (significant > 0 || *q != '0')
                ++significant;
            if (point)
                --shift;
            text[n++] = *q;
        } else if (*q == decimal && !point) {
            point = true;
            text[n++] = '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    bool exponentGiven = false;
    int exponent = 0;
    if (q < end && (*q == 'E' || *q == 'e')) {
        const char* r = q + 1;
        bool negative = false;
        if (r < end && (*r == '+' || *r == '-')) {
            negative = *r == '-';
            ++r;
        }
        if (r >= end || !isDigit(*r))
            return false;
        text[n++] = 'e';
        if (negative)
            text[n++] = '-';
        int exponentDigits = 0;
        for (; r < end && isDigit(*r); ++r) {
            if (++exponentDigits > kMaxExponentDigits)
                return false;
            exponent = exponent * 10 + (*r - '0');
            text[n++] = *r;
        }
        if (negative)
            exponent = -exponent;
        exponentGiven = true;
        q = r;
    }
    if ((point || exponentGiven) && significant > 0) {
        // The command reader refuses a number whose decimal exponent is above the engine's
        // range: such a number is left to it (a bound on the digits decides most at once).
        const int e = exponent + shift;
        if (e > kExponentBound)
            return false;
        if (e + significant > kMaxDecimalExponent) {
            // Near the top of the range the bound is the command reader's own test.
            std::string mantissa;
            for (std::size_t i = 0; i < n && text[i] != 'e'; ++i)
                if (isDigit(text[i]))
                    mantissa += text[i];
            if (e + std::log10(std::strtod(mantissa.c_str(), nullptr)) > kExponentBound)
                return false;
        }
    }
    const std::from_chars_result r = std::from_chars(text, text + n, value);
    if (r.ec != std::errc() || r.ptr != text + n)
        return false;
    p = q;
    return true;
}

bool mParsePlainLine(std::string_view line, char decimal, char separator, std::vector<double>& values) {
    values.clear();
    const char* p = line.data();
    const char* end = p + line.size();
    bool separatorAllowed = false;
    for (;;) {
        while (p < end && *p == ' ')
            ++p;
        if (p == end)
            return true;
        if (*p == separator && separatorAllowed) {
            separatorAllowed = false;
            ++p;
            while (p < end && *p == ' ')
                ++p;
            if (p == end)
                return false;
        }
        double value = 0;
        if (*p == '*') {
            ++p;
            value = kMissingValue;
        } else if (!mParsePlainNumber(p, end, decimal, value)) {
            return false;
        }
        if (p < end && *p != ' ' && *p != separator)
            return false;
        values.push_back(value);
        separatorAllowed = true;
    }
}

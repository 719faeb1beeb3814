#include "services/password_mask.h"

#include <cctype>

namespace {

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The length of key `key` at `at` (any letter case), or 0.
std::size_t keyAt(std::string_view line, std::size_t at, std::string_view key) {
    if (line.size() - at < key.size())
        return 0;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[at + i])) != key[i])
            return 0;
    return key.size();
}

// The end of the value that starts at `at`.
std::size_t valueEnd(std::string_view line, std::size_t at) {
    std::size_t end = at;
    if (end < line.size() && line[end] == '{') {
        for (++end; end < line.size(); ++end) {
            if (line[end] != '}')
                continue;
            if (end + 1 < line.size() && line[end + 1] == '}') {
                ++end;
                continue;
            }
            return end + 1;
        }
        return end;
    }
    while (end < line.size() && line[end] != ';') {
        if (line[end] == '"') {
            if (end + 1 < line.size() && line[end + 1] == '"') {
                end += 2;
                continue;
            }
            break;
        }
        ++end;
    }
    return end;
}

} // namespace

std::string mMaskPasswords(std::string_view line) {
    std::string out;
    std::size_t at = 0, copied = 0;
    while (at < line.size()) {
        if (at > 0 && isWordChar(line[at - 1])) {
            ++at;
            continue;
        }
        std::size_t key = keyAt(line, at, "PASSWORD");
        if (key == 0)
            key = keyAt(line, at, "PWD");
        if (key == 0) {
            ++at;
            continue;
        }
        std::size_t equals = at + key;
        while (equals < line.size() && (line[equals] == ' ' || line[equals] == '\t'))
            ++equals;
        if (equals >= line.size() || line[equals] != '=') {
            at += key;
            continue;
        }
        std::size_t value = equals + 1;
        while (value < line.size() && (line[value] == ' ' || line[value] == '\t'))
            ++value;
        const std::size_t end = valueEnd(line, value);
        if (end > value && line.substr(value, end - value) != kPasswordMask) {
            out.append(line.substr(copied, value - copied));
            out.append(kPasswordMask);
            copied = end;
        }
        at = std::max(end, at + 1);
    }
    out.append(line.substr(copied));
    return out;
}

bool mHoldsPassword(std::string_view line) {
    return mMaskPasswords(line) != line;
}

#include "base/printf_format.h"

#include <cstdio>
#include <vector>

namespace zul {
namespace {

bool isFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

// Formats one numeric argument with a validated conversion spec (flags, width, precision and
// one conversion letter only), so snprintf never sees anything from outside but that.
template <typename T> std::string numberText(const std::string& spec, T value) {
    int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0)
        return std::string();
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec.c_str(), value);
    text.resize(static_cast<size_t>(n));
    return text;
}

// Reads a run of digits at `j`; values beyond 999 are taken as 999, so no field can be huge.
std::string digits(std::string_view format, size_t& j) {
    size_t start = j;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9')
        ++j;
    if (j - start > 3)
        return "999";
    return std::string(format.substr(start, j - start));
}

} // namespace

std::string formatPrintf(std::string_view format, std::initializer_list<FormatArg> args) {
    std::vector<FormatArg> values(args);
    size_t next = 0;
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        std::string flags;
        while (j < format.size() && isFlag(format[j]))
            flags += format[j++];
        std::string width, precision;
        width = digits(format, j);
        bool hasPrecision = false;
        if (j < format.size() && format[j] == '.') {
            hasPrecision = true;
            ++j;
            precision = digits(format, j);
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h'))
            ++j;
        if (j >= format.size()) { // unterminated conversion: keep the text as it stands
            out.append(format.substr(i));
            break;
        }
        char conv = format[j];
        std::string spec = "%" + flags + width + (hasPrecision ? "." + precision : "");
        const FormatArg* arg = next < values.size() ? &values[next] : nullptr;
        switch (conv) {
        case 's':
        case 'c':
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            ++next;
            break;
        default: // unknown conversion: copy it literally
            out.append(format.substr(i, j - i + 1));
            i = j;
            continue;
        }
        i = j;
        if (!arg)
            continue;
        if (conv == 's' || conv == 'c') {
            std::string text;
            if (auto s = std::get_if<std::string_view>(arg))
                text = conv == 'c' ? std::string(s->substr(0, 1)) : std::string(*s);
            else if (auto n = std::get_if<int64_t>(arg))
                text = conv == 'c' ? std::string(1, static_cast<char>(*n)) : std::to_string(*n);
            else if (auto u = std::get_if<uint64_t>(arg))
                text = conv == 'c' ? std::string(1, static_cast<char>(*u)) : std::to_string(*u);
            if (hasPrecision && conv == 's')
                text = text.substr(0, std::stoul("0" + precision));
            size_t w = width.empty() ? 0 : std::stoul(width);
            if (text.size() < w) {
                std::string pad(w - text.size(), ' ');
                text = flags.find('-') != std::string::npos ? text + pad : pad + text;
            }
            out += text;
        } else if (conv == 'e' || conv == 'E' || conv == 'f' || conv == 'g' || conv == 'G') {
            double v = 0;
            if (auto d = std::get_if<double>(arg))
                v = *d;
            else if (auto n = std::get_if<int64_t>(arg))
                v = static_cast<double>(*n);
            else if (auto u = std::get_if<uint64_t>(arg))
                v = static_cast<double>(*u);
            out += numberText(spec + conv, v);
        } else {
            long long v = 0;
            if (auto n = std::get_if<int64_t>(arg))
                v = *n;
            else if (auto u = std::get_if<uint64_t>(arg))
                v = static_cast<long long>(*u);
            else if (auto d = std::get_if<double>(arg))
                v = static_cast<long long>(*d);
            if (conv == 'u' || conv == 'x' || conv == 'X')
                out += numberText(spec + "ll" + conv, static_cast<unsigned long long>(v));
            else
                out += numberText(spec + "lld", v);
        }
    }
    return out;
}

} // namespace zul

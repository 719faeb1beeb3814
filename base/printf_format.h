// printf-style formatting of texts that come from the string table. The format is data, so it
// is interpreted here, not by the C library: each conversion takes the next argument in turn,
// a conversion without an argument prints nothing, and no format can read past the arguments.
// Supported: %s %c %d %i %u %x %X %ld %lu %lx %e %f %g with flags, width and precision, and %%.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace zul {

using FormatArg = std::variant<std::string_view, int64_t, uint64_t, double>;

std::string formatPrintf(std::string_view format, std::initializer_list<FormatArg> args);

} // namespace zul

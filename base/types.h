// Integer widths of the system's stored and counted fields: they follow the original 32-bit
// program (i2 16-bit, i4 and `long` 32-bit). Never use the C `long` for such a field.
#pragma once
#include <cstdint>

using INT2 = int16_t;
using INT4 = int32_t;
using UINT2 = uint16_t;
using UINT4 = uint32_t;
using LONG32 = int32_t;
using ULONG32 = uint32_t;

// A movable-memory handle of the base library's pools.
using ZHANDLE = void*;

// `x` without its fraction as an INT4; a value outside INT4's range (the missing value among them)
// or NaN gives INT4's lowest value, so that range checks on the result refuse it. A plain cast of
// such a value is undefined behaviour.
constexpr INT4 mTruncToInt4(double x) {
    return x > -2147483649.0 && x < 2147483648.0 ? static_cast<INT4>(x) : INT32_MIN;
}

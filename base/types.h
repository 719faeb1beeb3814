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

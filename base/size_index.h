// The engine's INT4 counts and positions as indexes of standard containers.
#pragma once
#include "base/types.h"

#include <cstddef>

// An INT4 count or position (never negative) as the index of a standard container.
constexpr std::size_t mSizeIndex(INT4 i) {
    return static_cast<std::size_t>(i);
}

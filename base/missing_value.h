// The code of a missing numeric value: a cell, a constant or a result that has no value holds
// it, and it prints as "*". Every layer compares against it, so it lives here.
#pragma once
#include <bit>
#include <cstdint>

inline constexpr uint64_t kMissingValueBits = 0x462F2A2831AE5ED5; // 1.23456E30
inline constexpr double kMissingValue = 1.23456E30;
static_assert(std::bit_cast<uint64_t>(kMissingValue) == kMissingValueBits);

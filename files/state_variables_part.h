// The project part "StateVariables": the engine's session-state record, 80 bytes of twenty
// 32-bit words followed by 64 bytes of eight doubles, little-endian.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CmStateVariablesPart {
public:
    static constexpr std::size_t kWordBytes = 80;
    static constexpr std::size_t kCellBytes = 64;
    static constexpr std::size_t kSize = kWordBytes + kCellBytes;

    // The record of the engine's present state.
    static std::array<uint8_t, kSize> mWrite();
    // Gives a stored record back to the engine; false (and nothing changed) when it is short.
    static bool mRead(std::span<const uint8_t> bytes);
};

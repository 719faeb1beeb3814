// Reproducible uniform draws for tests that need scattered data without the engine's generator:
// splitmix64 steps, each giving a double in [0, 1) from the top 53 bits.
#pragma once
#include <cstdint>

inline double uniform(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (z >> 11) * 0x1.0p-53;
}

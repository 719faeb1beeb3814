// Sample inputs for the block codec's tests: the kinds of data that saved documents hold.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace codec_test {

using Bytes = std::vector<uint8_t>;

inline Bytes randomBytes(std::size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& c : b)
        c = static_cast<uint8_t>(gen());
    return b;
}

inline Bytes textBytes(std::size_t n) {
    static const char* words[] = {"mean ",    "median ", "StDev ", "Variable ",   "N ",  "SE Mean ",
                                  "Minimum ", "Q1 ",     "Q3 ",    "Maximum\r\n", "C1 ", "Row "};
    std::mt19937 gen(7);
    Bytes b;
    while (b.size() < n) {
        const char* w = words[gen() % 12];
        b.insert(b.end(), w, w + std::strlen(w));
    }
    b.resize(n);
    return b;
}

// Cells of 8 bytes: doubles of a few distributions, repeated values, missing values and
// blank-padded text, as a worksheet keeps them.
inline Bytes worksheetBytes(std::size_t n, uint32_t seed = 11) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal(50.0, 10.0);
    std::uniform_int_distribution<int> small(0, 20);
    static const char* texts[] = {"Male", "Female", "Control", "Treated", "A", "B", "High", "Low"};
    Bytes b;
    b.reserve(n + 8);
    double repeated = 3.25;
    while (b.size() < n) {
        double d;
        unsigned kind = gen() % 10;
        if (kind < 3)
            d = normal(gen);
        else if (kind < 5)
            d = static_cast<double>(small(gen));
        else if (kind < 7)
            d = repeated;
        else if (kind == 7)
            d = 1.23456e30;
        else {
            char cell[8];
            std::memset(cell, ' ', 8);
            const char* t = texts[gen() % 8];
            std::memcpy(cell, t, std::min<std::size_t>(8, std::strlen(t)));
            b.insert(b.end(), cell, cell + 8);
            continue;
        }
        if (gen() % 50 == 0)
            repeated = std::round(normal(gen) * 4) / 4;
        uint8_t cell[8];
        std::memcpy(cell, &d, 8);
        b.insert(b.end(), cell, cell + 8);
    }
    b.resize(n);
    return b;
}

} // namespace codec_test

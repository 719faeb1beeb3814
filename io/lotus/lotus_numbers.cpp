#include "io/lotus/lotus_numbers.h"

#include "io/excel/le_bytes.h"

#include <cmath>

namespace kio {

bool decodeLotusExtended(const uint8_t* bytes, double& value, bool& zero) {
    const uint64_t mantissa = getU64(bytes);
    const uint16_t word = getU16(bytes + 8);
    zero = false;
    if (word == 0 && !(mantissa >> 63)) {
        value = 0;
        zero = true;
        return true;
    }
    if (word == 0xFFFF) {
        const uint8_t top = bytes[7];
        if (top == 0xC0 || top == 0xD0 || top == 0xE0 || mantissa == 0)
            return false;
    }
    const int exponent = word & 0x7FFF;
    value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    if (word & 0x8000)
        value = -value;
    return std::isfinite(value);
}

double decodeLotusSmall(uint16_t word) {
    const auto signedWord = static_cast<int16_t>(word);
    if (!(word & 0x01))
        return static_cast<double>(signedWord >> 1);
    static constexpr double kMultipliers[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
    return static_cast<double>(signedWord >> 4) * kMultipliers[(word >> 1) & 0x07];
}

namespace {

LotusDateKind kindOf(uint8_t format, uint16_t dateCodes, uint16_t timeCodes) {
    if (((format >> 4) & 0x07) != 7)
        return LotusDateKind::None;
    const uint16_t bit = static_cast<uint16_t>(1u << (format & 0x0F));
    if (dateCodes & bit)
        return LotusDateKind::Date;
    if (timeCodes & bit)
        return LotusDateKind::Time;
    return LotusDateKind::None;
}

constexpr uint16_t codes(std::initializer_list<int> list) {
    uint16_t mask = 0;
    for (int c : list)
        mask = static_cast<uint16_t>(mask | (1u << c));
    return mask;
}

} // namespace

LotusDateKind lotusIntegerDateKind(uint8_t format) {
    return kindOf(format, codes({2, 3, 4, 7, 9, 10}), codes({8, 11, 12}));
}
LotusDateKind lotusNumberDateKind(uint8_t format) {
    return kindOf(format, codes({2, 3, 4, 7, 8, 9, 10, 11, 12}), 0);
}
LotusDateKind lotusWk3FormatDateKind(uint8_t format) {
    return kindOf(format, codes({2, 3, 4, 9, 10}), codes({7, 8, 11, 12}));
}

} // namespace kio

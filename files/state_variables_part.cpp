#include "files/state_variables_part.h"

#include "host/bytes/little_endian.h"
#include "worksheet/engine_words.h"

#include <bit>

namespace {

void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

using host::le::getU32;

void putU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t getU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

} // namespace

std::array<uint8_t, CmStateVariablesPart::kSize> CmStateVariablesPart::mWrite() {
    std::array<uint8_t, kSize> bytes{};
    INT4 words[kEngineStateWords];
    mSaveEngineState(words);
    for (int i = 0; i < kEngineStateWords; ++i)
        putU32(bytes.data() + 4 * i, static_cast<uint32_t>(words[i]));
    double cells[kEngineStateCells] = {};
    INT4 count = kEngineStateCells;
    mSaveEngineCells(cells, count);
    for (int i = 0; i < kEngineStateCells; ++i)
        putU64(bytes.data() + kWordBytes + 8 * i, std::bit_cast<uint64_t>(cells[i]));
    return bytes;
}

bool CmStateVariablesPart::mRead(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSize)
        return false;
    INT4 words[kEngineStateWords];
    for (int i = 0; i < kEngineStateWords; ++i)
        words[i] = static_cast<INT4>(getU32(bytes.data() + 4 * i));
    double cells[kEngineStateCells];
    for (int i = 0; i < kEngineStateCells; ++i)
        cells[i] = std::bit_cast<double>(getU64(bytes.data() + kWordBytes + 8 * i));
    mRestoreEngineState(words);
    INT4 count = kEngineStateCells;
    mRestoreEngineCells(cells, count);
    return true;
}

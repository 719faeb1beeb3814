#include "doe/optimizer/optimizer_streams.h"

#include "base/istream.h"
#include "doe/optimizer/factor_levels.h"

#include <cstring>

namespace {
// The bytes of a value, least significant first, whatever the machine's order.
template <typename T> void putLittle(CmIStream& stream, T value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    unsigned char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    stream.Write(bytes, sizeof(T));
}

template <typename T> T getLittle(CmIStream& stream) {
    unsigned char bytes[sizeof(T)];
    stream.Read(bytes, sizeof(T));
    uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}
} // namespace

void mWriteDoubleVector(CmIStream& stream, const std::vector<double>& values) {
    putLittle<uint32_t>(stream, static_cast<uint32_t>(values.size()));
    for (double v : values)
        putLittle<double>(stream, v);
}

void mWriteByteVector(CmIStream& stream, const std::vector<uint8_t>& values) {
    putLittle<uint32_t>(stream, static_cast<uint32_t>(values.size()));
    if (!values.empty())
        stream.Write(values.data(), static_cast<UINT4>(values.size()));
}

void mReadDoubleVector(CmIStream& stream, std::vector<double>& values, INT4& bytes) {
    const uint32_t count = getLittle<uint32_t>(stream);
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(getLittle<double>(stream));
    bytes += static_cast<INT4>(4 + 8 * count);
}

void mReadByteVector(CmIStream& stream, std::vector<uint8_t>& values, INT4& bytes) {
    const uint32_t count = getLittle<uint32_t>(stream);
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(getLittle<uint8_t>(stream));
    bytes += static_cast<INT4>(4 + count);
}

INT4 CmFactorLevels::mGetStorageSize() const {
    if (m_i4Type == NUMERIC)
        return 24;
    return static_cast<INT4>(8 + m_sLowLabel.mGetStorageSize() + m_sHighLabel.mGetStorageSize());
}

INT4 CmFactorLevels::mWrite(CmIStream& stream) const {
    putLittle<int32_t>(stream, mGetStorageSize());
    putLittle<int32_t>(stream, m_i4Type);
    if (m_i4Type == NUMERIC) {
        putLittle<double>(stream, m_dLow);
        putLittle<double>(stream, m_dHigh);
    } else {
        m_sLowLabel.mWrite(&stream);
        m_sHighLabel.mWrite(&stream);
    }
    return 0;
}

INT4 CmFactorLevels::mRead(CmIStream& stream) {
    getLittle<int32_t>(stream); // the storage size, not needed
    m_i4Type = getLittle<int32_t>(stream);
    if (m_i4Type == NUMERIC) {
        m_dLow = getLittle<double>(stream);
        m_dHigh = getLittle<double>(stream);
    } else {
        m_sLowLabel.mRead(&stream);
        m_sHighLabel.mRead(&stream);
        m_dLow = -1.0;
        m_dHigh = 1.0;
    }
    return 0;
}

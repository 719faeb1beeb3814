// The stream forms of the optimizer's saved state: counted vectors of doubles and of bytes
// (a 32-bit count, then the elements; little-endian), read and written through CmIStream, whose
// failures throw its stream exceptions.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <vector>

class CmIStream;

void mWriteDoubleVector(CmIStream& stream, const std::vector<double>& values);
void mWriteByteVector(CmIStream& stream, const std::vector<uint8_t>& values);
// Appends the elements read to `values` and adds the bytes read to `bytes`.
void mReadDoubleVector(CmIStream& stream, std::vector<double>& values, INT4& bytes);
void mReadByteVector(CmIStream& stream, std::vector<uint8_t>& values, INT4& bytes);

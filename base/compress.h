// Block compression of saved documents' bulky parts: memory to memory and file to file, in each
// direction. The compressed stream has no header: the caller stores the level (and the sizes it
// needs) beside the data and passes the same level back to expand it.
//
// Level 0 to 4 compresses with a window of 2^(level + 10) bytes; -1 copies the bytes unchanged.
// Status codes are those of base/codec_engine.h and host/archive/archive_storage.h.
#pragma once
#include "base/types.h"

// Level that stores the data without compressing it.
constexpr INT2 ZUL_LEVEL_STORED = -1;

// Compresses `lInputLength` bytes at `pInput` into a new block of the run-time heap. Returns 1
// and stores the block (free it with zulDeAlloc) and its length; otherwise returns the negative
// status and writes nothing through the out arguments.
LONG32 mCompress(const void* pInput, LONG32 lInputLength, void** ppResult, LONG32* plResultLength,
                 INT2 i2Level);

// Expands the compressed stream of `lCompressedLength` bytes at `pCompressed` with the level it
// was compressed with; same results as mCompress. An empty result is a null block of length 0.
// When `lExpectedLength` is not negative, the expanded data must be exactly that long (callers
// that store the original size pass it); a stream that would expand to more stops at once.
LONG32 mUncompress(const void* pCompressed, LONG32 lCompressedLength, void** ppResult, LONG32* plResultLength,
                   INT2 i2Level, LONG32 lExpectedLength = -1);

// Compresses the file `pszInputPath` into `pszOutputPath` (created or truncated). True when it
// succeeds. `piCompressedSize` (may be null) receives the bytes written, also on failure.
bool mCompress(const char* pszInputPath, const char* pszOutputPath, INT2 i2Level, int* piCompressedSize);

// Expands a file written by the file form of mCompress at the same level into `pszOutputPath`
// (created or truncated). `lExpectedLength` as for the memory form.
bool mUncompress(const char* pszInputPath, const char* pszOutputPath, INT2 i2Level,
                 LONG32 lExpectedLength = -1);

// Frees a block returned by the memory forms; null is ignored.
void zulDeAlloc(void* pBlock);

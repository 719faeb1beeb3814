// A stream over bytes in memory; the CmIStream owns the one reference.
#pragma once
#include "base/istream.h"
#include "files/worksheet_file/memory_stream.h"

#include <string>
#include <utility>

struct MemoryStream {
    CmMemoryStream* raw;
    CmIStream stream;
    explicit MemoryStream(std::string bytes = {}) : raw(new CmMemoryStream(std::move(bytes))), stream(raw) {}
};

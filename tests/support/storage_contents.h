// What the compound-file tests store: the class of the root, and a stream's contents, `size` bytes
// of a pattern that differs with `seed`.
#pragma once
#include "host/storage/storage.h"

#include <cstddef>
#include <string>

inline const host::ClassId kClass = host::ClassId::fromText("{DE9268E2-30F8-11D0-9A73-00A024C92FF4}");

inline std::string contents(std::size_t size, unsigned seed) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 131 + seed * 7 + i / 977) & 0xFF);
    return text;
}

#include "host/storage/stream_bytes.h"

#include <algorithm>
#include <cstring>

namespace host::storage_detail {

void StreamBytes::reserve(uint64_t size) {
    if (size <= kBlock) {
        if (size <= firstCapacity_)
            return;
        // The first block grows by doubling up to a full block: small streams stay small.
        std::size_t capacity = std::max<std::size_t>(firstCapacity_ * 2, 256);
        while (capacity < size)
            capacity *= 2;
        capacity = std::min(capacity, kBlock);
        std::unique_ptr<uint8_t[]> block(new uint8_t[capacity]);
        if (size_ > 0)
            std::memcpy(block.get(), blocks_[0].get(),
                        static_cast<std::size_t>(std::min<uint64_t>(size_, kBlock)));
        if (blocks_.empty())
            blocks_.push_back(std::move(block));
        else
            blocks_[0] = std::move(block);
        firstCapacity_ = capacity;
        return;
    }
    reserve(kBlock);
    const std::size_t needed = static_cast<std::size_t>((size + kBlock - 1) / kBlock);
    while (blocks_.size() < needed)
        blocks_.emplace_back(new uint8_t[kBlock]);
}

void StreamBytes::zero(uint64_t from, uint64_t to) {
    while (from < to) {
        const std::size_t b = static_cast<std::size_t>(from / kBlock);
        const std::size_t at = static_cast<std::size_t>(from % kBlock);
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(to - from, kBlock - at));
        std::memset(blocks_[b].get() + at, 0, n);
        from += n;
    }
}

void StreamBytes::resize(uint64_t size) {
    if (size > size_) {
        reserve(size);
        zero(size_, size);
    }
    size_ = size;
}

void StreamBytes::resizeForOverwrite(uint64_t size) {
    reserve(size);
    size_ = size;
}

void StreamBytes::write(uint64_t position, const void* bytes, std::size_t count) {
    if (count == 0)
        return;
    const uint64_t end = position + count;
    if (end > size_) {
        reserve(end);
        if (position > size_)
            zero(size_, position);
        size_ = end;
    }
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const std::size_t b = static_cast<std::size_t>(position / kBlock);
        const std::size_t at = static_cast<std::size_t>(position % kBlock);
        const std::size_t n = std::min<std::size_t>(count, kBlock - at);
        std::memcpy(blocks_[b].get() + at, from, n);
        from += n;
        position += n;
        count -= n;
    }
}

void StreamBytes::read(uint64_t position, void* out, std::size_t count) const {
    auto* to = static_cast<uint8_t*>(out);
    while (count > 0) {
        const std::size_t b = static_cast<std::size_t>(position / kBlock);
        const std::size_t at = static_cast<std::size_t>(position % kBlock);
        const std::size_t n = std::min<std::size_t>(count, kBlock - at);
        std::memcpy(to, blocks_[b].get() + at, n);
        to += n;
        position += n;
        count -= n;
    }
}

} // namespace host::storage_detail

// The bytes of a stream kept in memory. They lie in blocks that never move once full: a stream
// written record by record grows without copying what it already holds and without clearing
// the room it is about to write, so a stream of n bytes costs n bytes (and one small first block
// that grows to full size, for the many small streams of a file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace host::storage_detail {

class StreamBytes {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Grows (the new bytes are zero) or shrinks the stream.
    void resize(uint64_t size);
    // Makes the stream `size` bytes long, every byte to be written by the caller through
    // pieces() before it is read.
    void resizeForOverwrite(uint64_t size);
    // Writes `count` bytes at `position`; the stream grows as needed, a gap before `position`
    // reading as zeros.
    void write(uint64_t position, const void* bytes, std::size_t count);
    // Copies `count` bytes from `position`, which lie within the size.
    void read(uint64_t position, void* out, std::size_t count) const;

    // Calls f(pointer, length) for the stream's bytes in order, piece by piece; stops at the first
    // call that returns false and gives false then.
    template <class F> bool pieces(F&& f) const {
        uint64_t left = size_;
        for (std::size_t b = 0; left > 0; ++b) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(left, capacityOf(b)));
            if (!f(static_cast<const uint8_t*>(blocks_[b].get()), n))
                return false;
            left -= n;
        }
        return true;
    }
    template <class F> bool pieces(F&& f) {
        uint64_t left = size_;
        for (std::size_t b = 0; left > 0; ++b) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(left, capacityOf(b)));
            if (!f(blocks_[b].get(), n))
                return false;
            left -= n;
        }
        return true;
    }

private:
    std::size_t capacityOf(std::size_t block) const { return block == 0 ? firstCapacity_ : kBlock; }
    // Room for `size` bytes; the bytes from the old size on are left as they are.
    void reserve(uint64_t size);
    void zero(uint64_t from, uint64_t to);

    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    std::size_t firstCapacity_ = 0;
    uint64_t size_ = 0;
};

} // namespace host::storage_detail

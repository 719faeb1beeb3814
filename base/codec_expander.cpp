// The expander: reads block headers into decoding tables and items into a window that is also
// the output buffer. Every count, length and distance read from the stream is checked: a stream
// that is cut short, has inconsistent code tables or refers to data before its start ends with
// CODEC_CORRUPT_DATA, never with a silent prefix or wrong bytes.
#include "base/codec_engine.h"
#include "base/codec_huffman.h"
#include "host/archive/archive_storage.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace {

using host::archive::Storage;
using namespace codec;

constexpr std::size_t kExpanderInputChunk = 1 << 16;
constexpr std::size_t kInputPad = 32;                 // zero bytes behind the data at the end of input
constexpr std::size_t kExpanderOutputChunk = 1 << 16; // bytes written out at a time (beyond the window)
constexpr std::size_t kOutputSlack = kMaxMatch + 16;

// Decoding tables: a primary table indexed by the first `bits` bits of the look-ahead; codes
// longer than that go through a secondary table of 2^(16 - bits) entries for their prefix.
// An entry is (symbol << 8) | length, or (secondary offset << 8) | kSubTable.
constexpr uint32_t kSubTable = 0x80;
constexpr int kCBits = 12;
constexpr int kPTBits = 8;
constexpr std::size_t kCTableSize = (1u << kCBits) + kNC * (1u << (16 - kCBits));
constexpr std::size_t kPTTableSize = (1u << kPTBits) + kNT * (1u << (16 - kPTBits));

inline uint64_t loadBigEndian64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

class Expander {
public:
    explicit Expander(int level) : m_size(windowSize(level)) {}
    int run(Storage& in, Storage& out, int64_t expected, int64_t limit);

private:
    bool allocate();

    // Input bits: m_bits holds m_bitCount valid bits from its top; m_next is the next byte to
    // load. Fast refills need 8 readable bytes at m_next.
    bool refill() {
        if (m_next + 8 > m_fastEnd && !slowRefill())
            return false;
        m_bits |= loadBigEndian64(m_next) >> m_bitCount;
        m_next += (63 - m_bitCount) >> 3;
        m_bitCount |= 56;
        return true;
    }
    bool slowRefill();
    uint32_t peek(int n) const { return static_cast<uint32_t>(m_bits >> (64 - n)); }
    void consume(int n) {
        m_bits <<= n;
        m_bitCount -= n;
    }
    bool getBits(int n, uint32_t& value) {
        if (!refill())
            return false;
        value = n ? peek(n) : 0;
        consume(n);
        return true;
    }
    // Bits taken from the stream so far, and whether they all lie inside it.
    uint64_t bitsConsumed() const {
        return (m_discarded + static_cast<uint64_t>(m_next - m_inBuf.get())) * 8 - m_bitCount;
    }
    bool withinInput() const {
        return !m_inEnd ||
               bitsConsumed() <= (m_discarded + static_cast<uint64_t>(m_dataEnd - m_inBuf.get())) * 8;
    }

    template <int Bits> int decode(const uint32_t* table) {
        uint32_t e = table[peek(Bits)];
        if (e & kSubTable)
            e = table[(e >> 8) + (peek(16) & ((1u << (16 - Bits)) - 1))];
        consume(e & 0x1f);
        return static_cast<int>(e >> 8);
    }
    bool buildTable(int n, const uint8_t* len, int bits, uint32_t* table, std::size_t capacity);
    bool readPtLen(int nn, int special, uint32_t* table);
    bool readCLen();
    bool readBlockHeader();

    bool flushOutput();

    enum class Stop { BlockEnd, NeedFlush, NeedInput, End, Corrupt };
    Stop decodeItems(uint64_t& total, uint64_t maxTotal);

    const int m_size;
    int m_status = CODEC_OK;

    Storage* m_in = nullptr;
    Storage* m_out = nullptr;
    std::unique_ptr<uint8_t[]> m_inBuf;
    const uint8_t* m_next = nullptr;
    const uint8_t* m_dataEnd = nullptr;
    const uint8_t* m_fastEnd = nullptr;
    uint64_t m_discarded = 0; // input bytes dropped from the front of the buffer
    bool m_inEnd = false;
    uint64_t m_bits = 0;
    int m_bitCount = 0;

    uint32_t m_itemsLeft = 0;
    uint8_t m_cLen[kNC];
    uint8_t m_ptLen[kNT];
    std::unique_ptr<uint32_t[]> m_cTable;
    std::unique_ptr<uint32_t[]> m_tTable;
    std::unique_ptr<uint32_t[]> m_pTable;

    std::unique_ptr<uint8_t[]> m_outBuf;
    std::size_t m_outCap = 0;
    std::size_t m_outPos = 0;
    std::size_t m_outWritten = 0; // bytes of m_outBuf already written out
};

bool Expander::allocate() {
    m_inBuf.reset(new (std::nothrow) uint8_t[kExpanderInputChunk + kInputPad]);
    m_cTable.reset(new (std::nothrow) uint32_t[kCTableSize]);
    m_tTable.reset(new (std::nothrow) uint32_t[kPTTableSize]);
    m_pTable.reset(new (std::nothrow) uint32_t[kPTTableSize]);
    m_outCap = static_cast<std::size_t>(m_size) + kExpanderOutputChunk + kOutputSlack;
    m_outBuf.reset(new (std::nothrow) uint8_t[m_outCap]);
    if (!m_inBuf || !m_cTable || !m_tTable || !m_pTable || !m_outBuf)
        return false;
    m_next = m_dataEnd = m_fastEnd = m_inBuf.get();
    return true;
}

// Moves the unread bytes to the front of the buffer and reads more. At the end of the input the
// buffer is padded with zeros; bits taken from the padding mean the stream was cut short.
bool Expander::slowRefill() {
    uint8_t* buf = m_inBuf.get();
    if (m_inEnd) {
        if (m_next > m_dataEnd + 8) {
            m_status = CODEC_CORRUPT_DATA;
            return false;
        }
        return true;
    }
    std::size_t keep = static_cast<std::size_t>(m_dataEnd - m_next);
    m_discarded += static_cast<uint64_t>(m_next - buf);
    std::memmove(buf, m_next, keep);
    std::size_t have = keep;
    while (have < kExpanderInputChunk) {
        std::ptrdiff_t got = m_in->read(buf + have, kExpanderInputChunk - have);
        if (got < 0) {
            m_status = static_cast<int>(got);
            return false;
        }
        if (got == 0) {
            m_inEnd = true;
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    m_next = buf;
    m_dataEnd = buf + have;
    if (m_inEnd) {
        std::memset(buf + have, 0, kInputPad);
        m_fastEnd = m_dataEnd + 16;
    } else {
        m_fastEnd = m_dataEnd;
    }
    return true;
}

// Fills a decoding table from code lengths; false when the lengths do not fill the code space
// exactly.
bool Expander::buildTable(int n, const uint8_t* len, int bits, uint32_t* table, std::size_t capacity) {
    uint32_t space = 0;
    for (int i = 0; i < n; i++)
        if (len[i])
            space += 1u << (kMaxCodeBits - len[i]);
    if (space != (1u << kMaxCodeBits))
        return false;
    uint16_t code[kNC];
    makeCanonicalCodes(n, len, code);
    const std::size_t primary = std::size_t{1} << bits;
    const int subBits = kMaxCodeBits - bits;
    std::size_t nextSub = primary;
    for (std::size_t i = 0; i < primary; i++)
        table[i] = 0;
    for (int s = 0; s < n; s++) {
        int l = len[s];
        if (l == 0)
            continue;
        uint32_t entry = (static_cast<uint32_t>(s) << 8) | static_cast<uint32_t>(l);
        if (l <= bits) {
            std::size_t first = static_cast<std::size_t>(code[s]) << (bits - l);
            for (std::size_t k = 0; k < (std::size_t{1} << (bits - l)); k++)
                table[first + k] = entry;
            continue;
        }
        std::size_t prefix = code[s] >> (l - bits);
        if (!(table[prefix] & kSubTable)) {
            if (nextSub + (std::size_t{1} << subBits) > capacity)
                return false;
            table[prefix] = static_cast<uint32_t>(nextSub << 8) | kSubTable;
            nextSub += std::size_t{1} << subBits;
        }
        std::size_t sub = table[prefix] >> 8;
        std::size_t first = (code[s] & ((1u << (l - bits)) - 1)) << (kMaxCodeBits - l);
        for (std::size_t k = 0; k < (std::size_t{1} << (kMaxCodeBits - l)); k++)
            table[sub + first + k] = entry;
    }
    return true;
}

// A code sent by a count of 5 bits: 0 and a symbol for a one-symbol code, else the lengths.
bool Expander::readPtLen(int nn, int special, uint32_t* table) {
    uint32_t n;
    if (!getBits(5, n))
        return false;
    if (n == 0) {
        uint32_t s;
        if (!getBits(5, s))
            return false;
        if (s >= static_cast<uint32_t>(nn))
            return false;
        for (std::size_t i = 0; i < (1u << kPTBits); i++)
            table[i] = s << 8;
        return true;
    }
    if (n > static_cast<uint32_t>(nn))
        return false;
    int i = 0;
    while (i < static_cast<int>(n)) {
        if (!refill())
            return false;
        int k = static_cast<int>(peek(3));
        if (k == 7) {
            uint32_t mask = 1u << 12;
            uint32_t ahead = peek(16);
            while (ahead & mask) {
                mask >>= 1;
                k++;
            }
            if (k > kMaxCodeBits)
                return false;
            consume(k - 3);
        } else {
            consume(3);
        }
        m_ptLen[i++] = static_cast<uint8_t>(k);
        if (i == special) {
            uint32_t zeros;
            if (!getBits(2, zeros))
                return false;
            while (zeros-- > 0 && i < nn)
                m_ptLen[i++] = 0;
        }
    }
    while (i < nn)
        m_ptLen[i++] = 0;
    return buildTable(nn, m_ptLen, kPTBits, table, kPTTableSize);
}

bool Expander::readCLen() {
    uint32_t n;
    if (!getBits(9, n))
        return false;
    if (n == 0) {
        uint32_t s;
        if (!getBits(9, s) || s >= static_cast<uint32_t>(kNC))
            return false;
        for (std::size_t i = 0; i < (1u << kCBits); i++)
            m_cTable[i] = s << 8;
        return true;
    }
    const uint32_t* tTable = m_tTable.get();
    uint32_t i = 0;
    while (i < n) {
        if (!refill())
            return false;
        int t = decode<kPTBits>(tTable);
        if (t > 2) {
            m_cLen[i++] = static_cast<uint8_t>(t - 2);
            continue;
        }
        uint32_t count = 1;
        if (t == 1) {
            if (!getBits(4, count))
                return false;
            count += 3;
        } else if (t == 2) {
            if (!getBits(9, count))
                return false;
            count += 20;
        }
        if (count > n - i)
            return false;
        std::memset(m_cLen + i, 0, count);
        i += count;
    }
    std::memset(m_cLen + n, 0, kNC - n);
    return buildTable(kNC, m_cLen, kCBits, m_cTable.get(), kCTableSize);
}

bool Expander::readBlockHeader() {
    if (!getBits(16, m_itemsLeft) || !readPtLen(kNT, 3, m_tTable.get()) || !readCLen() ||
        !readPtLen(kNP, -1, m_pTable.get()) || !withinInput()) {
        if (m_status == CODEC_OK)
            m_status = CODEC_CORRUPT_DATA;
        return false;
    }
    return true;
}

// Writes out what the window holds beyond what was written, keeping the last window's worth of
// bytes as the history that matches copy from.
bool Expander::flushOutput() {
    if (!withinInput()) {
        m_status = CODEC_CORRUPT_DATA;
        return false;
    }
    if (m_outPos > m_outWritten) {
        if (int status = m_out->write(m_outBuf.get() + m_outWritten, m_outPos - m_outWritten)) {
            m_status = status;
            return false;
        }
    }
    std::size_t keep = static_cast<std::size_t>(m_size);
    if (m_outPos > keep) {
        std::memmove(m_outBuf.get(), m_outBuf.get() + m_outPos - keep, keep);
        m_outPos = keep;
    }
    m_outWritten = m_outPos;
    return true;
}

// Decodes items of the current block until the block ends, the window needs writing out, the
// input needs reading, the end code comes or the data contradict themselves. The bit reader and
// window position live in locals here: stores of output bytes would otherwise force them through
// memory on every item.
Expander::Stop Expander::decodeItems(uint64_t& total, uint64_t maxTotal) {
    uint64_t bits = m_bits;
    int bitCount = m_bitCount;
    const uint8_t* next = m_next;
    const uint8_t* const fastEnd = m_fastEnd;
    uint8_t* const out = m_outBuf.get();
    std::size_t pos = m_outPos;
    const std::size_t flushAt = m_outCap - kOutputSlack;
    const uint32_t* const cTable = m_cTable.get();
    const uint32_t* const pTable = m_pTable.get();
    const uint64_t window = static_cast<uint64_t>(m_size);
    uint64_t done = total;
    uint32_t left = m_itemsLeft;
    Stop stop = Stop::BlockEnd;

    auto peekBits = [&](int n) { return static_cast<uint32_t>(bits >> (64 - n)); };
    auto take = [&](uint32_t entry, const uint32_t* table, int primaryBits) {
        if (entry & kSubTable)
            entry = table[(entry >> 8) + (peekBits(16) & ((1u << (16 - primaryBits)) - 1))];
        int n = static_cast<int>(entry & 0x1f);
        bits <<= n;
        bitCount -= n;
        return static_cast<int>(entry >> 8);
    };

    while (left > 0) {
        if (pos > flushAt) {
            stop = Stop::NeedFlush;
            break;
        }
        if (next + 8 > fastEnd) {
            stop = Stop::NeedInput;
            break;
        }
        bits |= loadBigEndian64(next) >> bitCount;
        next += (63 - bitCount) >> 3;
        bitCount |= 56;
        left--;
        int c = take(cTable[peekBits(kCBits)], cTable, kCBits);
        if (c < kCharCount) {
            if (done >= maxTotal) {
                stop = Stop::Corrupt;
                break;
            }
            out[pos++] = static_cast<uint8_t>(c);
            done++;
            // A second literal from the same refill when its code surely fits in what is left.
            if (left == 0 || bitCount < kMaxCodeBits)
                continue;
            uint32_t entry = cTable[peekBits(kCBits)];
            if ((entry & kSubTable) || (entry >> 8) >= kCharCount || done >= maxTotal)
                continue;
            left--;
            bits <<= entry & 0x1f;
            bitCount -= static_cast<int>(entry & 0x1f);
            out[pos++] = static_cast<uint8_t>(entry >> 8);
            done++;
            continue;
        }
        if (c == kEndSymbol) {
            stop = Stop::End;
            break;
        }
        const int length = c - (kCharCount - kMinMatch);
        const int p = take(pTable[peekBits(kPTBits)], pTable, kPTBits);
        uint32_t d = static_cast<uint32_t>(p);
        if (p > 1) {
            d = (1u << (p - 1)) + peekBits(p - 1);
            bits <<= p - 1;
            bitCount -= p - 1;
        }
        if (d >= window || d >= done || done + static_cast<uint64_t>(length) > maxTotal) {
            stop = Stop::Corrupt;
            break;
        }
        uint8_t* dst = out + pos;
        const uint8_t* src = dst - d - 1;
        if (d >= 15) {
            // Sixteen bytes at a time; the source stays at least sixteen bytes behind.
            for (int k = 0; k < length; k += 16)
                std::memcpy(dst + k, src + k, 16);
        } else if (d >= 7) {
            for (int k = 0; k < length; k += 8)
                std::memcpy(dst + k, src + k, 8);
        } else if (d == 0) {
            std::memset(dst, *src, static_cast<std::size_t>(length));
        } else {
            for (int k = 0; k < length; k++)
                dst[k] = src[k];
        }
        pos += static_cast<std::size_t>(length);
        done += static_cast<uint64_t>(length);
    }
    m_bits = bits;
    m_bitCount = bitCount;
    m_next = next;
    m_outPos = pos;
    m_itemsLeft = left;
    total = done;
    return stop;
}

int Expander::run(Storage& in, Storage& out, int64_t expected, int64_t limit) {
    m_in = &in;
    m_out = &out;
    if (!allocate())
        return CODEC_NO_MEMORY;
    if (expected >= 0 && expected < limit)
        limit = expected;
    const uint64_t maxTotal = static_cast<uint64_t>(limit < 0 ? 0 : limit);
    uint64_t total = 0;
    for (;;) {
        switch (decodeItems(total, maxTotal)) {
        case Stop::BlockEnd:
            if (!readBlockHeader())
                return m_status;
            break;
        case Stop::NeedFlush:
            if (!flushOutput())
                return m_status;
            break;
        case Stop::NeedInput:
            if (!slowRefill())
                return m_status;
            break;
        case Stop::Corrupt:
            return CODEC_CORRUPT_DATA;
        case Stop::End:
            if (!flushOutput())
                return m_status;
            if (expected >= 0 && total != static_cast<uint64_t>(expected))
                return CODEC_CORRUPT_DATA;
            return CODEC_OK;
        }
    }
}

} // namespace

int CmCodecExpander::mExpand(Storage& in, Storage& out, int64_t expectedSize, int64_t limit) {
    if (!isLevel(m_level))
        return CODEC_ILLEGAL_LEVEL;
    std::unique_ptr<Expander> engine(new (std::nothrow) Expander(m_level));
    if (!engine)
        return CODEC_NO_MEMORY;
    return engine->run(in, out, expectedSize, limit);
}

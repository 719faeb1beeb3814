// The compressor: a hash-chain match search over a circular window, items buffered in blocks,
// and per block the Huffman codes of the literal/length symbols and distance classes.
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

constexpr int kHashSize = 4096;
constexpr int kNil = -1;
constexpr int kMaxCandidates = 128;
constexpr int kMirror = 255;      // window bytes 0..254 are repeated behind the window
constexpr int kWindowSlack = 258; // room behind the window for comparisons
constexpr int kItemBufferSize = 8192;
constexpr int kBlockThreshold = 8162; // a new group of items starts a block at this fill
constexpr int kPhaseOneReserve = 260; // the window is linear while more bytes than this remain
constexpr int kPhaseTwoLookahead = 256;
constexpr std::size_t kInputChunk = 1 << 16;
constexpr std::size_t kOutputChunk = 1 << 16;

inline int distanceClass(unsigned d) {
    return d ? 32 - std::countl_zero(d) : 0;
}

class Compressor {
public:
    explicit Compressor(int level) : m_size(windowSize(level)), m_mask(windowSize(level) - 1) {}

    int run(Storage& in, Storage& out);

private:
    bool allocate();

    // Input.
    std::size_t readInto(uint8_t* dst, std::size_t count);
    bool nextByte(uint8_t& c) {
        if (m_inPos == m_inLen && !refill())
            return false;
        c = m_inBuf[m_inPos++];
        return true;
    }
    bool refill();

    // Window and hash chains.
    int hashAt(int x) const {
        const uint8_t* b = m_window.get() + x;
        return ((b[0] & 15) << 8) ^ (b[1] << 4) ^ b[2];
    }
    void insert(int x, int h) {
        int first = m_head[h];
        m_next[x] = first;
        if (first != kNil)
            m_back[first] = x;
        m_head[h] = x;
        m_back[x] = m_size + h;
    }
    // Overwrites window position p, cutting the chain link that reached the old byte there.
    void store(int p, uint8_t c) {
        int from = m_back[p];
        if (from != kNil) {
            if (from >= m_size)
                m_head[from - m_size] = kNil;
            else
                m_next[from] = kNil;
            m_back[p] = kNil;
        }
        m_window[p] = c;
        if (p < kMirror)
            m_window[m_size + p] = c;
    }
    int findMatch(int x, int& bestPos) const;

    // Items and blocks.
    void putItem(int symbol, unsigned distance);
    void sendBlock();
    void countTFreq();
    void writePtLen(int n, int nbit, int special);
    void writeCLen();

    // Bits.
    void putBits(int n, uint32_t value) {
        m_bits = (m_bits << n) | value;
        m_bitCount += n;
        if (m_bitCount >= 32) {
            m_bitCount -= 32;
            uint32_t word = static_cast<uint32_t>(m_bits >> m_bitCount);
            uint8_t* o = m_outBuf.get() + m_outLen;
            o[0] = static_cast<uint8_t>(word >> 24);
            o[1] = static_cast<uint8_t>(word >> 16);
            o[2] = static_cast<uint8_t>(word >> 8);
            o[3] = static_cast<uint8_t>(word);
            m_outLen += 4;
            if (m_outLen >= kOutputChunk)
                flushOutput();
        }
    }
    void flushOutput();
    void finishBits();

    const int m_size;
    const int m_mask;
    int m_status = CODEC_OK;

    Storage* m_in = nullptr;
    Storage* m_out = nullptr;
    std::unique_ptr<uint8_t[]> m_inBuf;
    std::size_t m_inPos = 0;
    std::size_t m_inLen = 0;
    bool m_inEnd = false;

    std::unique_ptr<uint8_t[]> m_window;
    std::unique_ptr<int32_t[]> m_next; // older position with the same hash
    std::unique_ptr<int32_t[]> m_back; // what points at a position: a position, or m_size + hash
    int32_t m_head[kHashSize];

    uint8_t m_items[kItemBufferSize];
    int m_itemPos = 0;
    int m_flagPos = 0;
    unsigned m_flagMask = 1;
    uint32_t m_cFreq[2 * kNC];
    uint32_t m_pFreq[2 * kNP];
    uint32_t m_tFreq[2 * kNT];
    uint8_t m_cLen[kNC];
    uint16_t m_cCode[kNC];
    uint8_t m_ptLen[kNT];
    uint16_t m_ptCode[kNT];

    std::unique_ptr<uint8_t[]> m_outBuf;
    std::size_t m_outLen = 0;
    uint64_t m_bits = 0;
    int m_bitCount = 0;
};

bool Compressor::allocate() {
    m_inBuf.reset(new (std::nothrow) uint8_t[kInputChunk]);
    m_window.reset(new (std::nothrow) uint8_t[m_size + kWindowSlack]());
    m_next.reset(new (std::nothrow) int32_t[m_size]);
    m_back.reset(new (std::nothrow) int32_t[m_size]);
    m_outBuf.reset(new (std::nothrow) uint8_t[kOutputChunk + 8]);
    if (!m_inBuf || !m_window || !m_next || !m_back || !m_outBuf)
        return false;
    for (int i = 0; i < m_size; i++)
        m_next[i] = m_back[i] = kNil;
    for (int32_t& h : m_head)
        h = kNil;
    std::memset(m_cFreq, 0, sizeof m_cFreq);
    std::memset(m_pFreq, 0, sizeof m_pFreq);
    return true;
}

bool Compressor::refill() {
    if (m_inEnd)
        return false;
    std::ptrdiff_t got = m_in->read(m_inBuf.get(), kInputChunk);
    if (got <= 0) {
        if (got < 0 && m_status == CODEC_OK)
            m_status = static_cast<int>(got);
        m_inEnd = true;
        return false;
    }
    m_inPos = 0;
    m_inLen = static_cast<std::size_t>(got);
    return true;
}

std::size_t Compressor::readInto(uint8_t* dst, std::size_t count) {
    std::size_t done = 0;
    while (done < count && (m_inPos < m_inLen || refill())) {
        std::size_t take = std::min(count - done, m_inLen - m_inPos);
        std::memcpy(dst + done, m_inBuf.get() + m_inPos, take);
        m_inPos += take;
        done += take;
    }
    return done;
}

// Length of the common prefix of a and b, at most kMaxMatch.
inline int commonLength(const uint8_t* a, const uint8_t* b) {
    for (int k = 0; k < kMaxMatch; k += 8) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + k, 8);
        std::memcpy(&wb, b + k, 8);
        if (uint64_t diff = wa ^ wb) {
            if constexpr (std::endian::native == std::endian::little)
                return k + std::countr_zero(diff) / 8;
            else
                return k + std::countl_zero(diff) / 8;
        }
    }
    return kMaxMatch;
}

// Walks the chain of x's hash from the newest position, at most kMaxCandidates of them. Among
// equally long matches the newest (nearest) wins; the search ends at the longest possible match.
int Compressor::findMatch(int x, int& bestPos) const {
    const uint8_t* window = m_window.get();
    const uint8_t* cur = window + x;
    int best = 0;
    int y = m_head[hashAt(x)];
    for (int tries = 0; y != kNil && tries < kMaxCandidates; tries++, y = m_next[y]) {
        const uint8_t* cand = window + y;
        if (cand[best] != cur[best] || cand[0] != cur[0] || cand[1] != cur[1] || cand[2] != cur[2])
            continue;
        int len = commonLength(cand, cur);
        if (len > best) {
            best = len;
            bestPos = y;
            if (best == kMaxMatch)
                break;
        }
    }
    return best;
}

int Compressor::run(Storage& in, Storage& out) {
    m_in = &in;
    m_out = &out;
    if (!allocate())
        return CODEC_NO_MEMORY;

    // Phase 1: the first window's worth of input, coded while the window need not wrap.
    int n = static_cast<int>(readInto(m_window.get(), m_size));
    std::memcpy(m_window.get() + m_size, m_window.get(), std::min(n, kMirror));
    int x = 0;
    while (n > kPhaseOneReserve) {
        int pos = 0;
        int len = findMatch(x, pos);
        if (len >= kMinMatch) {
            putItem(len + kCharCount - kMinMatch, static_cast<unsigned>(x - pos - 1));
            for (int k = 0; k < len; k++, x++)
                insert(x, hashAt(x));
            n -= len;
        } else {
            putItem(m_window[x], 0);
            insert(x, hashAt(x));
            x++;
            n--;
        }
    }

    // Phase 2: the window is circular; each coded byte makes room for one more input byte.
    uint8_t c;
    while (n < kPhaseTwoLookahead && nextByte(c)) {
        store((x + n) & m_mask, c);
        n++;
    }
    while (n > 0) {
        int pos = 0;
        int len = findMatch(x, pos);
        if (len > n)
            len = n;
        if (len < kMinMatch) {
            len = 1;
            putItem(m_window[x], 0);
        } else {
            putItem(len + kCharCount - kMinMatch, static_cast<unsigned>((x - pos - 1) & m_mask));
        }
        for (int k = 0; k < len; k++) {
            if (nextByte(c))
                store((x + n) & m_mask, c);
            else
                n--;
            insert(x, hashAt(x));
            x = (x + 1) & m_mask;
        }
    }
    putItem(kEndSymbol, 0);
    sendBlock();
    finishBits();
    flushOutput();
    return m_status;
}

// Items go into the buffer in groups of eight behind a flag byte that marks the matches
// (highest bit first). A block is sent when a new group would start at kBlockThreshold or later.
void Compressor::putItem(int symbol, unsigned distance) {
    m_flagMask >>= 1;
    if (m_flagMask == 0) {
        m_flagMask = 0x80;
        if (m_itemPos >= kBlockThreshold) {
            sendBlock();
            m_itemPos = 0;
        }
        m_flagPos = m_itemPos++;
        m_items[m_flagPos] = 0;
    }
    m_cFreq[symbol]++;
    if (symbol < kCharCount) {
        m_items[m_itemPos++] = static_cast<uint8_t>(symbol);
        return;
    }
    m_items[m_flagPos] |= static_cast<uint8_t>(m_flagMask);
    m_items[m_itemPos++] = static_cast<uint8_t>(symbol - kCharCount);
    if (symbol == kEndSymbol)
        return;
    m_items[m_itemPos++] = static_cast<uint8_t>(distance >> 8);
    m_items[m_itemPos++] = static_cast<uint8_t>(distance);
    m_pFreq[distanceClass(distance)]++;
}

// T frequencies of the run-length form in which the C lengths are sent.
void Compressor::countTFreq() {
    std::memset(m_tFreq, 0, sizeof m_tFreq);
    int n = kNC;
    while (n > 0 && m_cLen[n - 1] == 0)
        n--;
    int i = 0;
    while (i < n) {
        int k = m_cLen[i++];
        if (k != 0) {
            m_tFreq[k + 2]++;
            continue;
        }
        int count = 1;
        while (i < n && m_cLen[i] == 0) {
            i++;
            count++;
        }
        if (count <= 2)
            m_tFreq[0] += count;
        else if (count <= 18)
            m_tFreq[1]++;
        else if (count == 19) {
            m_tFreq[0]++;
            m_tFreq[1]++;
        } else
            m_tFreq[2]++;
    }
}

// Lengths of a T or P code: a count, then 3 bits per length (7 and up as a run of 1 bits).
// After symbol `special - 1` a 2-bit count of the zero lengths that follow (at most 3).
void Compressor::writePtLen(int n, int nbit, int special) {
    while (n > 0 && m_ptLen[n - 1] == 0)
        n--;
    putBits(nbit, n);
    int i = 0;
    while (i < n) {
        int k = m_ptLen[i++];
        if (k <= 6)
            putBits(3, k);
        else
            putBits(k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            while (i < 6 && m_ptLen[i] == 0)
                i++;
            putBits(2, (i - 3) & 3);
        }
    }
}

void Compressor::writeCLen() {
    int n = kNC;
    while (n > 0 && m_cLen[n - 1] == 0)
        n--;
    putBits(9, n);
    auto putT = [this](int t) { putBits(m_ptLen[t], m_ptCode[t]); };
    int i = 0;
    while (i < n) {
        int k = m_cLen[i++];
        if (k != 0) {
            putT(k + 2);
            continue;
        }
        int count = 1;
        while (i < n && m_cLen[i] == 0) {
            i++;
            count++;
        }
        if (count <= 2) {
            for (int r = 0; r < count; r++)
                putT(0);
        } else if (count <= 18) {
            putT(1);
            putBits(4, count - 3);
        } else if (count == 19) {
            putT(0);
            putT(1);
            putBits(4, 15);
        } else {
            putT(2);
            putBits(9, count - 20);
        }
    }
}

void Compressor::sendBlock() {
    uint32_t items = 0;
    for (int i = 0; i < kNC; i++)
        items += m_cFreq[i];
    // A one-symbol code has all lengths 0, so all its codes are 0 bits of value 0.
    int root = makeCodeLengths(kNC, m_cFreq, m_cLen);
    makeCanonicalCodes(kNC, m_cLen, m_cCode);
    putBits(16, items);
    if (root >= kNC) {
        countTFreq();
        int troot = makeCodeLengths(kNT, m_tFreq, m_ptLen);
        makeCanonicalCodes(kNT, m_ptLen, m_ptCode);
        if (troot >= kNT) {
            writePtLen(kNT, 5, 3);
        } else {
            putBits(5, 0);
            putBits(5, troot);
        }
        writeCLen();
    } else {
        putBits(5, 0);
        putBits(5, 0);
        putBits(9, 0);
        putBits(9, root);
    }
    int proot = makeCodeLengths(kNP, m_pFreq, m_ptLen);
    makeCanonicalCodes(kNP, m_ptLen, m_ptCode);
    if (proot >= kNP) {
        writePtLen(kNP, 5, -1);
    } else {
        putBits(5, 0);
        putBits(5, proot);
    }

    // The items.
    int pos = 0;
    unsigned flags = 0;
    for (uint32_t i = 0; i < items; i++) {
        if (i % 8 == 0)
            flags = m_items[pos++];
        else
            flags <<= 1;
        if (!(flags & 0x80)) {
            int c = m_items[pos++];
            putBits(m_cLen[c], m_cCode[c]);
            continue;
        }
        int c = m_items[pos++] + kCharCount;
        putBits(m_cLen[c], m_cCode[c]);
        if (c == kEndSymbol)
            break;
        unsigned d = (m_items[pos] << 8) | m_items[pos + 1];
        pos += 2;
        int p = distanceClass(d);
        putBits(m_ptLen[p], m_ptCode[p]);
        if (p > 1)
            putBits(p - 1, d & ((1u << (p - 1)) - 1));
    }
    std::memset(m_cFreq, 0, sizeof m_cFreq);
    std::memset(m_pFreq, 0, sizeof m_pFreq);
}

// Seven 0 bits complete the last byte; only whole bytes are kept.
void Compressor::finishBits() {
    putBits(7, 0);
    while (m_bitCount >= 8) {
        m_bitCount -= 8;
        m_outBuf[m_outLen++] = static_cast<uint8_t>(m_bits >> m_bitCount);
    }
    m_bitCount = 0;
}

void Compressor::flushOutput() {
    if (m_outLen && m_status == CODEC_OK)
        m_status = m_out->write(m_outBuf.get(), m_outLen);
    m_outLen = 0;
}

} // namespace

int CmCodecCompressor::mCompress(Storage& in, Storage& out) {
    if (!isLevel(m_level))
        return CODEC_ILLEGAL_LEVEL;
    std::unique_ptr<Compressor> engine(new (std::nothrow) Compressor(m_level));
    if (!engine)
        return CODEC_NO_MEMORY;
    return engine->run(in, out);
}

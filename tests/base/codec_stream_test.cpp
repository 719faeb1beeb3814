// The compressed stream bit by bit: streams built by hand for each form of the block header and
// of the items, a compressor output derived by hand, and damaged streams that must be refused.
#include "base/codec_engine.h"
#include "base/compress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes fields high bit first, bytes from their high bit down; the end is padded with 0 bits.
class BitWriter {
public:
    void put(int n, uint32_t value) {
        for (int i = n - 1; i >= 0; i--)
            bits_.push_back((value >> i) & 1);
    }
    void putBits(const std::string& text) {
        for (char c : text)
            if (c == '0' || c == '1')
                bits_.push_back(c == '1');
    }
    // A code from canonical lengths: see canonical() below.
    void putCode(const std::map<int, std::pair<int, uint32_t>>& code, int symbol) {
        auto [len, value] = code.at(symbol);
        put(len, value);
    }
    Bytes bytes() const {
        Bytes out((bits_.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < bits_.size(); i++)
            if (bits_[i])
                out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        return out;
    }

private:
    std::vector<bool> bits_;
};

// Canonical codes of the given (symbol, length) pairs: by length, then by symbol.
std::map<int, std::pair<int, uint32_t>> canonical(const std::map<int, int>& lengths) {
    std::map<int, std::pair<int, uint32_t>> code;
    uint32_t next = 0;
    for (int len = 1; len <= 16; len++) {
        for (auto [symbol, l] : lengths)
            if (l == len)
                code[symbol] = {len, next++};
        next <<= 1;
    }
    return code;
}

// A T or P length: 3 bits, or for 7 and more a run of 1 bits ended by 0.
void putPtLength(BitWriter& w, int len) {
    if (len < 7)
        w.put(3, len);
    else
        w.put(len - 3, (1u << (len - 3)) - 2);
}

LONG32 expand(const Bytes& stream, INT2 level, std::string& out, LONG32 expected = -1) {
    void* block = nullptr;
    LONG32 length = 0;
    LONG32 status =
        mUncompress(stream.data(), static_cast<LONG32>(stream.size()), &block, &length, level, expected);
    out.clear();
    if (status == 1 && block)
        out.assign(static_cast<const char*>(block), static_cast<std::size_t>(length));
    zulDeAlloc(block);
    return status;
}

// Literals 'a', 'b', a match of 4 at distance value 1 (overlapping), 'c', the end. The T code is
// sent with the zero count after its third length; the C lengths use T symbol 2 (long zero runs);
// the P code has one symbol and takes no bits.
Bytes streamWithZeroCountAndOneSymbolP() {
    std::map<int, int> cLen = {{'a', 2}, {'b', 2}, {'c', 3}, {257, 3}, {510, 2}};
    std::map<int, int> tLen = {{2, 1}, {4, 2}, {5, 2}};
    auto c = canonical(cLen);
    auto t = canonical(tLen);
    BitWriter w;
    w.put(16, 5);
    w.put(5, 6); // nt
    for (int len : {0, 0, 1})
        putPtLength(w, len);
    w.put(2, 1);                                       // symbol 3 has length 0
    putPtLength(w, 2);                                 // symbol 4
    putPtLength(w, 2);                                 // symbol 5
    w.put(9, 511);                                     // nc
    w.putCode(t, 2), w.put(9, 97 - 20);                // 0..96 zero
    w.putCode(t, 4), w.putCode(t, 4), w.putCode(t, 5); // a b c
    w.putCode(t, 2), w.put(9, 157 - 20);               // 100..256 zero
    w.putCode(t, 5);                                   // 257
    w.putCode(t, 2), w.put(9, 252 - 20);               // 258..509 zero
    w.putCode(t, 4);                                   // 510
    w.put(5, 0), w.put(5, 1);                          // P: only symbol 1
    w.putCode(c, 'a'), w.putCode(c, 'b'), w.putCode(c, 257), w.putCode(c, 'c'), w.putCode(c, 510);
    return w.bytes();
}

// 'a', a run by distance 0, 'c', 'f', 'j', matches at distance values 2 and 3 (class 2 with one
// extra bit), the end. T lengths of 7 and 8 use the run form; the C lengths use T symbols 0 and 1
// (short zero runs); the P code has two symbols.
Bytes streamWithLongTLengthsAndFullP() {
    std::map<int, int> cLen = {{'a', 3}, {'c', 3}, {'f', 3}, {'j', 3},
                               {256, 3}, {257, 3}, {258, 3}, {510, 3}};
    std::map<int, int> tLen = {{5, 1}, {2, 2}, {0, 3}, {1, 4}, {3, 5}, {4, 6}, {6, 7}, {7, 8}, {8, 8}};
    std::map<int, int> pLen = {{0, 1}, {2, 1}};
    auto c = canonical(cLen);
    auto t = canonical(tLen);
    auto p = canonical(pLen);
    BitWriter w;
    w.put(16, 8);
    w.put(5, 9);
    for (int sym = 0; sym < 9; sym++) {
        putPtLength(w, tLen[sym]);
        if (sym == 2)
            w.put(2, 0);
    }
    w.put(9, 511);
    w.putCode(t, 2), w.put(9, 97 - 20);                // 0..96
    w.putCode(t, 5);                                   // 'a'
    w.putCode(t, 0);                                   // 'b'
    w.putCode(t, 5);                                   // 'c'
    w.putCode(t, 0), w.putCode(t, 0);                  // 'd' 'e'
    w.putCode(t, 5);                                   // 'f'
    w.putCode(t, 1), w.put(4, 0);                      // 'g' 'h' 'i'
    w.putCode(t, 5);                                   // 'j'
    w.putCode(t, 2), w.put(9, 149 - 20);               // 107..255
    w.putCode(t, 5), w.putCode(t, 5), w.putCode(t, 5); // 256 257 258
    w.putCode(t, 2), w.put(9, 251 - 20);               // 259..509
    w.putCode(t, 5);                                   // 510
    w.put(5, 3);                                       // np, no zero count for P
    for (int len : {1, 0, 1})
        putPtLength(w, len);
    w.putCode(c, 'a');
    w.putCode(c, 258), w.putCode(p, 0); // 5 more 'a'
    w.putCode(c, 'c'), w.putCode(c, 'f'), w.putCode(c, 'j');
    w.putCode(c, 256), w.putCode(p, 2), w.put(1, 0); // 3 bytes, distance value 2
    w.putCode(c, 257), w.putCode(p, 2), w.put(1, 1); // 4 bytes, distance value 3
    w.putCode(c, 510);
    return w.bytes();
}

// Two blocks: three items of a one-symbol C code ('A', no bits), then bytes 0 and 1 whose C
// lengths are all sent by a one-symbol T code, then a block holding only the end code.
Bytes streamWithOneSymbolCodes() {
    BitWriter w;
    w.put(16, 3);
    w.put(5, 0), w.put(5, 0);   // no T code
    w.put(9, 0), w.put(9, 'A'); // C: only 'A'
    w.put(5, 0), w.put(5, 0);   // P: only 0
    w.put(16, 3);
    w.put(5, 0), w.put(5, 3); // T: only symbol 3 (length 1), no bits
    w.put(9, 2);              // C lengths of symbols 0 and 1: 1 and 1
    w.put(5, 0), w.put(5, 0);
    w.put(1, 0), w.put(1, 1), w.put(1, 1);
    w.put(16, 1);
    w.put(5, 0), w.put(5, 0), w.put(9, 0), w.put(9, 510), w.put(5, 0), w.put(5, 0);
    return w.bytes();
}

TEST(CodecStream, HandBuiltStreamsExpand) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;
    } cases[] = {
        {"zero count, one-symbol P", streamWithZeroCountAndOneSymbolP(),
         "ababab"
         "c"},
        {"long T lengths, full P", streamWithLongTLengthsAndFullP(),
         "aaaaaa"
         "cfj"
         "cfj"
         "jcfj"},
        {"one-symbol codes over two blocks", streamWithOneSymbolCodes(), std::string("AAA") + '\0' + "\1\1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        for (INT2 level = 0; level <= 4; level++) {
            ASSERT_EQ(expand(c.stream, level, out), 1);
            EXPECT_EQ(out, c.expected);
        }
    }
}

// "aaaa": a literal, then a match of 3 at distance value 0 (the search compares past the data
// and the length is cut to what remains), then the end code; codes built as the writer builds
// them from the frequencies: C lengths 97:2 256:1 510:2, T lengths 2:1 3:2 4:2, one P symbol.
TEST(CodecStream, CompressorWritesTheExpectedBits) {
    BitWriter w;
    w.putBits("0000000000000011");
    w.putBits("00101 000 000 001 00 010 010");
    w.putBits("111111111");
    w.putBits("0 001001101  11  0 010001010  10  0 011101001  11");
    w.putBits("00000 00000");
    w.putBits("10 0 11");
    Bytes expected = w.bytes();
    const char input[] = "aaaa";
    for (INT2 level = 0; level <= 4; level++) {
        void* block = nullptr;
        LONG32 length = 0;
        ASSERT_EQ(mCompress(input, 4, &block, &length, level), 1);
        Bytes got(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + length);
        zulDeAlloc(block);
        EXPECT_EQ(got, expected);
    }
}

// Streams whose tables or items contradict the format are refused with the corrupt-data status.
TEST(CodecStream, InconsistentStreamsAreRefused) {
    auto oneBlock = [](auto&& body) {
        BitWriter w;
        body(w);
        return w.bytes();
    };
    auto endOnlyTail = [](BitWriter& w) {
        w.put(5, 0), w.put(5, 0); // P only 0
    };
    struct Case {
        const char* name;
        Bytes stream;
    } cases[] = {
        {"nt above 19", oneBlock([](BitWriter& w) { w.put(16, 1), w.put(5, 20); })},
        {"one-symbol T out of range",
         oneBlock([](BitWriter& w) { w.put(16, 1), w.put(5, 0), w.put(5, 19); })},
        {"T length above 16",
         oneBlock([](BitWriter& w) { w.put(16, 1), w.put(5, 2), w.put(3, 7), w.putBits("1111111111 0"); })},
        {"T lengths not filling the code space", oneBlock([](BitWriter& w) {
             w.put(16, 1), w.put(5, 4), w.put(3, 1), w.put(3, 2), w.put(3, 0), w.put(2, 0), w.put(3, 3);
             w.put(9, 511);
         })},
        {"one-symbol C out of range", oneBlock([&](BitWriter& w) {
             w.put(16, 1), w.put(5, 0), w.put(5, 0), w.put(9, 0), w.put(9, 511);
             endOnlyTail(w);
         })},
        {"C zero run past nc", oneBlock([](BitWriter& w) {
             // T: symbols 2 and 3 of length 1; a run of 20 zeros with nc 10.
             w.put(16, 1), w.put(5, 4), w.put(3, 0), w.put(3, 0), w.put(3, 1), w.put(2, 0), w.put(3, 1);
             w.put(9, 10), w.put(1, 0), w.put(9, 0);
         })},
        {"C lengths not filling the code space", oneBlock([](BitWriter& w) {
             // T: only symbol 3 (C length 1); three C symbols of length 1 overfill the space.
             w.put(16, 1), w.put(5, 0), w.put(5, 3), w.put(9, 3);
             w.put(5, 0), w.put(5, 0);
         })},
        {"np above 15", oneBlock([](BitWriter& w) {
             w.put(16, 1), w.put(5, 0), w.put(5, 0), w.put(9, 0), w.put(9, 510), w.put(5, 16);
         })},
        {"one-symbol P out of range", oneBlock([](BitWriter& w) {
             w.put(16, 1), w.put(5, 0), w.put(5, 0), w.put(9, 0), w.put(9, 510), w.put(5, 0), w.put(5, 15);
         })},
        {"match before the start of the data", oneBlock([](BitWriter& w) {
             // Only C symbol 256 (a match of 3) and only P symbol 0: distance value 0 at the start.
             w.put(16, 2), w.put(5, 0), w.put(5, 0), w.put(9, 0), w.put(9, 256), w.put(5, 0), w.put(5, 0);
         })},
        {"items never ending", oneBlock([](BitWriter& w) {
             w.put(16, 2), w.put(5, 0), w.put(5, 0), w.put(9, 0), w.put(9, 'x'), w.put(5, 0), w.put(5, 0);
         })},
        {"no bytes at all", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(expand(c.stream, 4, out), CODEC_CORRUPT_DATA);
    }
}

} // namespace

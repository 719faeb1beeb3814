// Baseline JPEG: the image in Y, Cb and Cr, one 8 by 8 block of each per unit (no subsampling),
// a float DCT, the usual quantisation tables scaled by the quality, and Huffman tables built
// from the image's own symbol counts (two passes), so no fixed code tables are needed.
#include "host/raster/image_files.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host::raster {

namespace {
constexpr std::array<int, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr std::array<int, 64> kLuminance = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

constexpr std::array<int, 64> kChrominance = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

std::array<int, 64> scaled(const std::array<int, 64>& base, int quality) {
    const int q = std::clamp(quality, 1, 100);
    const int factor = q < 50 ? 5000 / q : 200 - 2 * q;
    std::array<int, 64> out{};
    for (size_t i = 0; i < 64; ++i)
        out[i] = std::clamp((base[i] * factor + 50) / 100, 1, 255);
    return out;
}

// A Huffman table: code lengths' counts, the symbols in code order, and each symbol's code.
struct Table {
    std::array<int, 17> bits{};
    std::vector<int> values;
    std::array<uint32_t, 256> code{};
    std::array<int, 256> size{};
};

// Code lengths of at most 16 bits from symbol counts, as the JPEG standard's annex describes: a
// reserved symbol keeps any code from being all ones.
Table buildTable(const std::array<long, 256>& counts) {
    std::array<long, 257> freq{};
    std::copy(counts.begin(), counts.end(), freq.begin());
    freq[256] = 1;
    std::array<int, 257> codesize{}, others{};
    others.fill(-1);
    for (;;) {
        int v1 = -1, v2 = -1;
        for (int v = 0; v < 257; ++v)
            if (freq[v] > 0 && (v1 < 0 || freq[v] <= freq[v1]))
                v1 = v;
        for (int v = 0; v < 257; ++v)
            if (v != v1 && freq[v] > 0 && (v2 < 0 || freq[v] <= freq[v2]))
                v2 = v;
        if (v2 < 0)
            break;
        freq[v1] += freq[v2];
        freq[v2] = 0;
        for (++codesize[v1]; others[v1] >= 0;)
            ++codesize[v1 = others[v1]];
        others[v1] = v2;
        for (++codesize[v2]; others[v2] >= 0;)
            ++codesize[v2 = others[v2]];
    }
    std::array<int, 40> bits{};
    for (int v = 0; v < 257; ++v)
        if (codesize[v] > 0)
            ++bits[static_cast<size_t>(std::min(codesize[v], 39))];
    for (int i = 39; i > 16; --i)
        while (bits[static_cast<size_t>(i)] > 0) {
            int j = i - 2;
            while (bits[static_cast<size_t>(j)] == 0)
                --j;
            bits[static_cast<size_t>(i)] -= 2;
            ++bits[static_cast<size_t>(i - 1)];
            bits[static_cast<size_t>(j + 1)] += 2;
            --bits[static_cast<size_t>(j)];
        }
    int longest = 16;
    while (longest > 0 && bits[static_cast<size_t>(longest)] == 0)
        --longest;
    --bits[static_cast<size_t>(longest)]; // the reserved symbol's code goes
    Table t;
    for (int i = 1; i <= 16; ++i)
        t.bits[static_cast<size_t>(i)] = bits[static_cast<size_t>(i)];
    for (int len = 1; len <= 39; ++len)
        for (int v = 0; v < 256; ++v)
            if (codesize[v] == len)
                t.values.push_back(v);
    uint32_t code = 0;
    size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int n = 0; n < t.bits[static_cast<size_t>(len)] && k < t.values.size(); ++n, ++k) {
            t.code[static_cast<size_t>(t.values[k])] = code++;
            t.size[static_cast<size_t>(t.values[k])] = len;
        }
        code <<= 1;
    }
    return t;
}

int category(int v) {
    int a = v < 0 ? -v : v, s = 0;
    while (a > 0) {
        ++s;
        a >>= 1;
    }
    return s;
}

class BitWriter {
public:
    explicit BitWriter(std::string& out) : m_out(out) {}
    void put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | ((bits >> i) & 1u);
            if (++m_filled == 8)
                flushByte();
        }
    }
    void finish() {
        while (m_filled != 0)
            put(1, 1);
    }

private:
    void flushByte() {
        m_out += static_cast<char>(m_byte);
        if (m_byte == 0xff)
            m_out += '\0';
        m_byte = 0;
        m_filled = 0;
    }
    std::string& m_out;
    uint32_t m_byte = 0;
    int m_filled = 0;
};

void put16(std::string& out, int v) {
    out += static_cast<char>((v >> 8) & 0xff);
    out += static_cast<char>(v & 0xff);
}

// Symbols of one block for counting (emit false) or writing.
struct BlockCoder {
    std::array<long, 256>* dcCount;
    std::array<long, 256>* acCount;
    const Table* dc;
    const Table* ac;
    BitWriter* writer;

    void symbol(bool isDc, int s, int v, int size) {
        if (!writer) {
            ++(*(isDc ? dcCount : acCount))[static_cast<size_t>(s)];
            return;
        }
        const Table& t = isDc ? *dc : *ac;
        writer->put(t.code[static_cast<size_t>(s)], t.size[static_cast<size_t>(s)]);
        if (size > 0)
            writer->put(static_cast<uint32_t>(v < 0 ? v + (1 << size) - 1 : v), size);
    }

    void block(const int* q, int& previousDc) {
        const int diff = q[0] - previousDc;
        previousDc = q[0];
        const int s = category(diff);
        symbol(true, s, diff, s);
        int run = 0;
        for (size_t k = 1; k < 64; ++k) {
            const int v = q[kZigzag[k]];
            if (v == 0) {
                ++run;
                continue;
            }
            while (run > 15) {
                symbol(false, 0xf0, 0, 0);
                run -= 16;
            }
            const int c = category(v);
            symbol(false, (run << 4) | c, v, c);
            run = 0;
        }
        if (run > 0)
            symbol(false, 0x00, 0, 0);
    }
};
} // namespace

std::string encodeJpeg(const Raster& image, int quality) {
    const int w = image.width(), h = image.height();
    const std::array<int, 64> qLuma = scaled(kLuminance, quality), qChroma = scaled(kChrominance, quality);
    static const std::array<double, 64> cosines = [] {
        std::array<double, 64> c{};
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u)
                c[static_cast<size_t>(x * 8 + u)] = std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16);
        return c;
    }();
    const int bw = (w + 7) / 8, bh = (h + 7) / 8;
    // Quantised coefficients of every block: per unit, Y then Cb then Cr.
    std::vector<int> coefficients(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 3 * 64);
    const uint8_t* data = image.data().data();
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            double samples[3][64];
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int px = std::min(bx * 8 + x, w - 1), py = std::min(by * 8 + y, h - 1);
                    const uint8_t* p =
                        data +
                        (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 3;
                    const double r = p[0], g = p[1], b = p[2];
                    samples[0][y * 8 + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128;
                    samples[1][y * 8 + x] = -0.168736 * r - 0.331264 * g + 0.5 * b;
                    samples[2][y * 8 + x] = 0.5 * r - 0.418688 * g - 0.081312 * b;
                }
            for (int c = 0; c < 3; ++c) {
                const std::array<int, 64>& q = c == 0 ? qLuma : qChroma;
                int* out = &coefficients[((static_cast<size_t>(by) * static_cast<size_t>(bw) +
                                           static_cast<size_t>(bx)) *
                                              3 +
                                          static_cast<size_t>(c)) *
                                         64];
                double rows[64];
                for (int y = 0; y < 8; ++y)
                    for (int u = 0; u < 8; ++u) {
                        double s = 0;
                        for (int x = 0; x < 8; ++x)
                            s += samples[c][y * 8 + x] * cosines[static_cast<size_t>(x * 8 + u)];
                        rows[y * 8 + u] = s;
                    }
                for (int v = 0; v < 8; ++v)
                    for (int u = 0; u < 8; ++u) {
                        double s = 0;
                        for (int y = 0; y < 8; ++y)
                            s += rows[y * 8 + u] * cosines[static_cast<size_t>(y * 8 + v)];
                        const double cu = u == 0 ? std::sqrt(0.5) : 1, cv = v == 0 ? std::sqrt(0.5) : 1;
                        const double value = s * cu * cv / 4;
                        out[v * 8 + u] =
                            static_cast<int>(std::lround(value / q[static_cast<size_t>(v * 8 + u)]));
                    }
            }
        }
    // Pass one counts the symbols, pass two writes them.
    std::array<long, 256> counts[4] = {};
    Table tables[4];
    std::string scan;
    for (int pass = 0; pass < 2; ++pass) {
        BitWriter writer(scan);
        BlockCoder luma{&counts[0], &counts[1], &tables[0], &tables[1], pass == 1 ? &writer : nullptr};
        BlockCoder chroma{&counts[2], &counts[3], &tables[2], &tables[3], pass == 1 ? &writer : nullptr};
        int previous[3] = {0, 0, 0};
        for (size_t unit = 0; unit < static_cast<size_t>(bw) * static_cast<size_t>(bh); ++unit)
            for (int c = 0; c < 3; ++c)
                (c == 0 ? luma : chroma)
                    .block(&coefficients[(unit * 3 + static_cast<size_t>(c)) * 64], previous[c]);
        if (pass == 0)
            for (int t = 0; t < 4; ++t)
                tables[t] = buildTable(counts[t]);
        else
            writer.finish();
    }
    std::string out = "\xff\xd8";
    out += "\xff\xe0";
    put16(out, 16);
    out += std::string("JFIF\0", 5);
    out += "\x01\x01";
    out += '\0'; // no units: the density is an aspect ratio
    put16(out, 1);
    put16(out, 1);
    out += std::string(2, '\0');
    for (int t = 0; t < 2; ++t) {
        out += "\xff\xdb";
        put16(out, 67);
        out += static_cast<char>(t);
        for (size_t k = 0; k < 64; ++k)
            out += static_cast<char>((t == 0 ? qLuma : qChroma)[static_cast<size_t>(kZigzag[k])]);
    }
    out += "\xff\xc0";
    put16(out, 17);
    out += '\x08';
    put16(out, h);
    put16(out, w);
    out += '\x03';
    for (int c = 1; c <= 3; ++c) {
        out += static_cast<char>(c);
        out += '\x11';
        out += static_cast<char>(c == 1 ? 0 : 1);
    }
    const int classes[4] = {0x00, 0x10, 0x01, 0x11};
    for (int t = 0; t < 4; ++t) {
        out += "\xff\xc4";
        put16(out, 2 + 1 + 16 + static_cast<int>(tables[t].values.size()));
        out += static_cast<char>(classes[t]);
        for (int i = 1; i <= 16; ++i)
            out += static_cast<char>(tables[t].bits[static_cast<size_t>(i)]);
        for (int v : tables[t].values)
            out += static_cast<char>(v);
    }
    out += "\xff\xda";
    put16(out, 12);
    out += '\x03';
    for (int c = 1; c <= 3; ++c) {
        out += static_cast<char>(c);
        out += static_cast<char>(c == 1 ? 0x00 : 0x11);
    }
    out += '\0';
    out += '\x3f';
    out += '\0';
    out += scan;
    out += "\xff\xd9";
    return out;
}

} // namespace host::raster

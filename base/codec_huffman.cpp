#include "base/codec_huffman.h"

#include "base/codec_engine.h"

namespace codec {

namespace {

// The tree of one code: leaves are symbols 0 to n - 1, inner nodes n and up.
struct TreeBuilder {
    int n = 0;
    int heapSize = 0;
    uint32_t freq[2 * kNC];
    int heap[kNC + 1];
    int left[2 * kNC];
    int right[2 * kNC];
    int lenCount[kMaxCodeBits + 1];

    // Sifts heap[i] down: it passes a child only when its frequency is greater, and of two
    // children the right is taken only when its frequency is strictly smaller.
    void downHeap(int i) {
        int k = heap[i];
        int j;
        while ((j = 2 * i) <= heapSize) {
            if (j < heapSize && freq[heap[j]] > freq[heap[j + 1]])
                j++;
            if (freq[k] <= freq[heap[j]])
                break;
            heap[i] = heap[j];
            i = j;
        }
        heap[i] = k;
    }

    void countLengths(int node, int depth) {
        if (node < n) {
            lenCount[depth < kMaxCodeBits ? depth : kMaxCodeBits]++;
            return;
        }
        countLengths(left[node], depth + 1);
        countLengths(right[node], depth + 1);
    }
};

} // namespace

int makeCodeLengths(int n, const uint32_t* freqIn, uint8_t* len) {
    TreeBuilder t;
    t.n = n;
    t.heap[1] = 0;
    for (int i = 0; i < n; i++) {
        len[i] = 0;
        t.freq[i] = freqIn[i];
        if (freqIn[i])
            t.heap[++t.heapSize] = i;
    }
    if (t.heapSize < 2)
        return t.heap[1];
    for (int i = t.heapSize / 2; i >= 1; i--)
        t.downHeap(i);

    // Symbols in the order they leave the heap, lowest frequencies first.
    int order[kNC];
    int listed = 0;
    int avail = n;
    int k;
    do {
        int i = t.heap[1];
        if (i < n)
            order[listed++] = i;
        t.heap[1] = t.heap[t.heapSize--];
        t.downHeap(1);
        int j = t.heap[1];
        if (j < n)
            order[listed++] = j;
        k = avail++;
        t.freq[k] = t.freq[i] + t.freq[j];
        t.heap[1] = k;
        t.downHeap(1);
        t.left[k] = i;
        t.right[k] = j;
    } while (t.heapSize > 1);

    for (int& c : t.lenCount)
        c = 0;
    t.countLengths(k, 0);
    // Depths beyond 16 were counted as 16; while the code space is overfull, take a leaf from
    // depth 16 and split the deepest shorter leaf.
    uint32_t cum = 0;
    for (int i = kMaxCodeBits; i > 0; i--)
        cum += static_cast<uint32_t>(t.lenCount[i]) << (kMaxCodeBits - i);
    while (cum != (1u << kMaxCodeBits)) {
        t.lenCount[kMaxCodeBits]--;
        for (int i = kMaxCodeBits - 1; i > 0; i--) {
            if (t.lenCount[i] != 0) {
                t.lenCount[i]--;
                t.lenCount[i + 1] += 2;
                break;
            }
        }
        cum--;
    }
    int pos = 0;
    for (int i = kMaxCodeBits; i > 0; i--)
        for (int c = t.lenCount[i]; c > 0; c--)
            len[order[pos++]] = static_cast<uint8_t>(i);
    return k;
}

void makeCanonicalCodes(int n, const uint8_t* len, uint16_t* code) {
    int count[kMaxCodeBits + 2] = {};
    for (int i = 0; i < n; i++)
        count[len[i]]++;
    uint32_t next[kMaxCodeBits + 2] = {};
    uint32_t start = 0;
    for (int bits = 1; bits <= kMaxCodeBits; bits++) {
        next[bits] = start;
        start = (start + count[bits]) << 1;
    }
    for (int i = 0; i < n; i++)
        code[i] = len[i] ? static_cast<uint16_t>(next[len[i]]++) : 0;
}

} // namespace codec

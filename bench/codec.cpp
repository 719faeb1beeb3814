// Speed of the block codec on 64 MB of worksheet-like cells (doubles of a few distributions,
// repeated values, missing values, blank-padded text) at each level, beside zlib's deflate at
// level 6 and inflate on the same data.
#include "base/codec_engine.h"
#include "base/compress.h"
#include "host/archive/archive_storage.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
constexpr std::size_t kSampleSize = 64u << 20;

const Bytes& sample() {
    static const Bytes data = [] {
        std::mt19937 gen(2024);
        std::normal_distribution<double> normal(100.0, 15.0);
        std::exponential_distribution<double> expo(0.5);
        std::uniform_int_distribution<int> counts(0, 30);
        static const char* texts[] = {"Male",    "Female",  "Control", "Treated",
                                      "Batch A", "Batch B", "High",    "Low"};
        Bytes b;
        b.reserve(kSampleSize + 8);
        // Columns of a few hundred rows, each of one kind, as a worksheet stores them.
        while (b.size() < kSampleSize) {
            int kind = static_cast<int>(gen() % 6);
            int rows = 200 + static_cast<int>(gen() % 800);
            double level = std::round(normal(gen));
            for (int r = 0; r < rows; r++) {
                double d = 0;
                switch (kind) {
                case 0:
                    d = normal(gen);
                    break;
                case 1:
                    d = std::round(normal(gen) * 10) / 10;
                    break;
                case 2:
                    d = expo(gen);
                    break;
                case 3:
                    d = counts(gen);
                    break;
                case 4:
                    d = gen() % 7 == 0 ? 1.23456e30 : level;
                    break;
                default: {
                    char cell[8];
                    std::memset(cell, ' ', 8);
                    const char* t = texts[gen() % 8];
                    std::memcpy(cell, t, std::min<std::size_t>(8, std::strlen(t)));
                    b.insert(b.end(), cell, cell + 8);
                    continue;
                }
                }
                unsigned char cell[8];
                std::memcpy(cell, &d, 8);
                b.insert(b.end(), cell, cell + 8);
            }
        }
        b.resize(kSampleSize);
        return b;
    }();
    return data;
}

Bytes compressed(int level) {
    void* block = nullptr;
    LONG32 length = 0;
    mCompress(sample().data(), static_cast<LONG32>(sample().size()), &block, &length,
              static_cast<INT2>(level));
    Bytes out(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + length);
    zulDeAlloc(block);
    return out;
}

void BM_Compress(benchmark::State& state) {
    const Bytes& in = sample();
    LONG32 length = 0;
    for (auto _ : state) {
        void* block = nullptr;
        if (mCompress(in.data(), static_cast<LONG32>(in.size()), &block, &length,
                      static_cast<INT2>(state.range(0))) != 1)
            state.SkipWithError("compression failed");
        zulDeAlloc(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(in.size());
}

void BM_Expand(benchmark::State& state) {
    INT2 level = static_cast<INT2>(state.range(0));
    Bytes packed = compressed(level);
    for (auto _ : state) {
        void* block = nullptr;
        LONG32 length = 0;
        if (mUncompress(packed.data(), static_cast<LONG32>(packed.size()), &block, &length, level,
                        static_cast<LONG32>(kSampleSize)) != 1)
            state.SkipWithError("expansion failed");
        zulDeAlloc(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSampleSize));
}

// Writes into a buffer that is reused from call to call, as the zlib runs below do: measures the
// engine without the cost of the fresh result block that the memory form hands out.
class ReusedBuffer final : public host::archive::Storage {
public:
    explicit ReusedBuffer(std::size_t capacity) : data_(capacity) {}
    std::ptrdiff_t read(void*, std::size_t) override { return 0; }
    int write(const void* data, std::size_t size) override {
        if (size > data_.size() - size_)
            return host::archive::STORAGE_WRITE_ERROR;
        std::memcpy(data_.data() + size_, data, size);
        size_ += size;
        return 0;
    }
    int close() override { return 0; }
    void rewind() { size_ = 0; }
    std::size_t size() const { return size_; }

private:
    Bytes data_;
    std::size_t size_ = 0;
};

void BM_CompressEngine(benchmark::State& state) {
    const Bytes& in = sample();
    ReusedBuffer out(in.size() + in.size() / 8 + 65536);
    for (auto _ : state) {
        host::archive::MemoryStorage source(in.data(), in.size());
        out.rewind();
        if (CmCodecCompressor(static_cast<INT2>(state.range(0))).mCompress(source, out) != CODEC_OK)
            state.SkipWithError("compression failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_ExpandEngine(benchmark::State& state) {
    INT2 level = static_cast<INT2>(state.range(0));
    Bytes packed = compressed(level);
    ReusedBuffer out(kSampleSize);
    for (auto _ : state) {
        host::archive::MemoryStorage source(packed.data(), packed.size());
        out.rewind();
        if (CmCodecExpander(level).mExpand(source, out, kSampleSize) != CODEC_OK)
            state.SkipWithError("expansion failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSampleSize));
}

void BM_ZlibDeflate6(benchmark::State& state) {
    const Bytes& in = sample();
    Bytes out(compressBound(in.size()));
    uLongf length = 0;
    for (auto _ : state) {
        length = out.size();
        if (compress2(out.data(), &length, in.data(), in.size(), 6) != Z_OK)
            state.SkipWithError("deflate failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(in.size());
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& in = sample();
    Bytes packed(compressBound(in.size()));
    uLongf packedLength = packed.size();
    compress2(packed.data(), &packedLength, in.data(), in.size(), 6);
    Bytes out(in.size());
    for (auto _ : state) {
        uLongf length = out.size();
        if (uncompress(out.data(), &length, packed.data(), packedLength) != Z_OK)
            state.SkipWithError("inflate failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// zlib's inflate into a new block on each call, as the memory form of the codec works.
void BM_ZlibInflateNewBlock(benchmark::State& state) {
    const Bytes& in = sample();
    Bytes packed(compressBound(in.size()));
    uLongf packedLength = packed.size();
    compress2(packed.data(), &packedLength, in.data(), in.size(), 6);
    for (auto _ : state) {
        auto* out = static_cast<Bytef*>(std::malloc(in.size()));
        uLongf length = in.size();
        if (uncompress(out, &length, packed.data(), packedLength) != Z_OK)
            state.SkipWithError("inflate failed");
        std::free(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

} // namespace

BENCHMARK(BM_Compress)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ZlibDeflate6)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Expand)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibInflateNewBlock)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompressEngine)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExpandEngine)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();

// The stream forms of the optimizer's state: counted vectors and factor-level records written to
// memory and read back, with their byte counts.
#include "base/istream.h"
#include "doe/optimizer/factor_levels.h"
#include "doe/optimizer/optimizer_streams.h"
#include "host/storage/storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class BytesStream : public host::Stream {
public:
    host::HRESULT read(void* buffer, uint32_t count, uint32_t* done) override {
        const uint64_t n = pos < data.size() ? std::min<uint64_t>(count, data.size() - pos) : 0;
        std::memcpy(buffer, data.data() + pos, n);
        pos += n;
        if (done)
            *done = static_cast<uint32_t>(n);
        return n == count ? host::S_OK : host::S_FALSE;
    }
    host::HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override {
        if (pos + count > data.size())
            data.resize(pos + count);
        std::memcpy(data.data() + pos, buffer, count);
        pos += count;
        if (done)
            *done = count;
        return host::S_OK;
    }
    host::HRESULT seek(int64_t move, uint32_t, uint64_t* newPosition) override {
        pos = static_cast<uint64_t>(std::max<int64_t>(0, move));
        if (newPosition)
            *newPosition = pos;
        return host::S_OK;
    }
    host::HRESULT setSize(uint64_t size) override {
        data.resize(size);
        return host::S_OK;
    }
    uint64_t size() const override { return data.size(); }

    std::string data;
    uint64_t pos = 0;
};

TEST(OptimizerStreams, VectorsAndFactorRecordsRoundTrip) {
    auto* raw = new BytesStream;
    raw->addRef();
    {
        CmIStream stream(raw);
        mWriteDoubleVector(stream, {1.5, -2.25, 1e30});
        mWriteByteVector(stream, {1, 0, 7});
        const CmFactorLevels numeric(CmFactorLevels::NUMERIC, 10, 20);
        const CmFactorLevels text(CmFactorLevels::TEXT, -1, 1, CmString("Low"), CmString("High"));
        EXPECT_EQ(numeric.mGetStorageSize(), 24);
        EXPECT_EQ(text.mGetStorageSize(), 8 + 7 + 8);
        numeric.mWrite(stream);
        text.mWrite(stream);
    }
    EXPECT_EQ(raw->data.size(), 4u + 24 + 4 + 3 + 24 + 23);
    EXPECT_EQ(raw->data.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    raw->pos = 0;
    {
        CmIStream stream(raw);
        std::vector<double> values;
        std::vector<uint8_t> flags;
        INT4 bytes = 0;
        mReadDoubleVector(stream, values, bytes);
        mReadByteVector(stream, flags, bytes);
        EXPECT_EQ(values, (std::vector<double>{1.5, -2.25, 1e30}));
        EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0, 7}));
        EXPECT_EQ(bytes, 4 + 24 + 4 + 3);
        CmFactorLevels numeric, text;
        numeric.mRead(stream);
        text.mRead(stream);
        EXPECT_EQ(numeric.mGetFactorType(), CmFactorLevels::NUMERIC);
        EXPECT_EQ(numeric.mGetHigh(), 20.0);
        EXPECT_EQ(text.mGetFactorType(), CmFactorLevels::TEXT);
        EXPECT_EQ(text.mGetHighLabel().str(), "High");
        // Reading past the end throws the stream's read exception.
        EXPECT_THROW(numeric.mRead(stream), CmIStreamReadException);
    }
}

} // namespace

// Fixture of the worksheet-file tests: two open worksheets, the second not current, so that its
// variables keep their cells in their own buffers; helpers to build little-endian bytes.
#pragma once
#include "base/istream.h"
#include "files/worksheet_file/memory_stream.h"
#include "support/box_recorder.h"
#include "support/variable_fixture.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstring>
#include <string>

namespace ksxtest {

inline std::string le4(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}
inline std::string le2(int16_t v) {
    return std::string{static_cast<char>(v & 0xFF),
                       static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF)};
}
inline std::string le8(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[i] = static_cast<char>(bits >> (8 * i));
    return s;
}

// A CmIStream over a memory stream that the test keeps a pointer to.
struct MemoryIStream {
    CmMemoryStream* raw;
    CmIStream stream;
    explicit MemoryIStream(std::string bytes = {}) : raw(new CmMemoryStream(std::move(bytes))), stream(raw) {}
    const std::string& bytes() const { return raw->bytes(); }
    void rewind() { stream.Seek(0, ZSTREAM_SEEK_SET); }
};

class RecordsTest : public VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        openTwoWorksheets();
        sheet = mFindWorksheet(2);
    }
    CmVariable* variable(INT4 number, INT4 kind) { return sheet->mGetVariable(number, kind); }

    BoxRecorder boxes;
    CmWorksheet* sheet = nullptr;
};

} // namespace ksxtest

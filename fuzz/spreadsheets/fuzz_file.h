// The fuzz input as a file the readers open by name: one private temporary file per process,
// written anew for each input; and a date/time object that takes any pattern with a date or
// time letter.
#pragma once
#include "host/sys/temp_files.h"
#include "io/io_types.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzsheet {

inline const std::string& inputPath() {
    static const std::string path = [] {
        std::string p = host::createTemporaryFile("ksxfuzz");
        if (p.empty())
            std::abort();
        return p;
    }();
    return path;
}

inline void writeInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

// Every cell a reader sends must carry a known kind and, for texts, a terminated text.
inline INT2 checkCell(_DATATYPE* cell, INT4) {
    if (cell->iType < 0 || cell->iType > 10)
        std::abort();
    if (cell->iType == 5 || cell->iType == 8) {
        bool terminated = false;
        for (char c : cell->u.szValue)
            if (c == '\0') {
                terminated = true;
                break;
            }
        if (!terminated)
            std::abort();
    }
    return 1;
}

class AnyPattern final : public IoDateTime {
public:
    bool mParse(const char*, double&) override { return false; }
    void mFormat(double, std::string& out) override { out = "*"; }
    void mUseDatePart() override { m_pattern = "m/d/yy"; }
    void mUseTimePart() override { m_pattern = "h:mm:ss"; }
    void mRebuildPattern() override { m_pattern = "m/d/yy h:mm"; }
    bool mSetPattern(const char* text) override {
        const std::string t(text);
        if (t.find_first_of("dmyhs") == std::string::npos)
            return false;
        m_pattern = t;
        return true;
    }
    std::string mPatternText() override { return m_pattern; }
    bool mDateParts(double, INT4&, INT4&, INT4&) override { return false; }

private:
    std::string m_pattern = "m/d/yy";
};

} // namespace fuzzsheet

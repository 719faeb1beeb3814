#include "io/excel/shared_strings.h"

#include "io/excel/le_bytes.h"
#include "io/excel/sheet_text.h"

#include <algorithm>

namespace kio {

namespace {

// A position in the segments, moved over bytes that may cross from one segment into the next.
class SegmentCursor {
public:
    explicit SegmentCursor(const std::vector<std::vector<uint8_t>>& segments) : m_segments(segments) {}

    std::size_t leftInSegment() const {
        return m_segment < m_segments.size() ? m_segments[m_segment].size() - m_offset : 0;
    }
    const uint8_t* here() const { return m_segments[m_segment].data() + m_offset; }
    bool nextSegment() {
        if (m_segment + 1 >= m_segments.size())
            return false;
        ++m_segment;
        m_offset = 0;
        return true;
    }
    // A string's header never starts at the end of a segment: it starts in the next one.
    bool startString() {
        while (leftInSegment() == 0)
            if (!nextSegment())
                return false;
        return true;
    }
    bool read(uint8_t* out, std::size_t count) {
        while (count > 0) {
            if (leftInSegment() == 0 && !nextSegment())
                return false;
            const std::size_t n = std::min(count, leftInSegment());
            std::copy_n(here(), n, out);
            out += n;
            m_offset += n;
            count -= n;
        }
        return true;
    }
    bool skip(uint64_t count) {
        while (count > 0) {
            if (leftInSegment() == 0 && !nextSegment())
                return false;
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(count, leftInSegment()));
            m_offset += n;
            count -= n;
        }
        return true;
    }
    void advance(std::size_t n) { m_offset += n; }

private:
    const std::vector<std::vector<uint8_t>>& m_segments;
    std::size_t m_segment = 0;
    std::size_t m_offset = 0;
};

bool readOneString(SegmentCursor& cursor, std::string& text) {
    uint8_t header[3];
    if (!cursor.startString() || !cursor.read(header, 3))
        return false;
    std::size_t left = getU16(header);
    uint8_t option = header[2];
    uint32_t runs = 0;
    uint32_t phonetic = 0;
    if (option & 0x08) {
        uint8_t b[2];
        if (!cursor.read(b, 2))
            return false;
        runs = getU16(b);
    }
    if (option & 0x04) {
        uint8_t b[4];
        if (!cursor.read(b, 4))
            return false;
        phonetic = getU32(b);
    }
    bool wide = option & 0x01;
    while (left > 0) {
        const std::size_t width = wide ? 2 : 1;
        const std::size_t fit = std::min(left, cursor.leftInSegment() / width);
        if (fit > 0) {
            if (wide)
                appendUtf16(text, cursor.here(), fit);
            else
                appendCompressedUtf16(text, cursor.here(), fit);
            cursor.advance(fit * width);
            left -= fit;
            continue;
        }
        // The characters run on in the next CONTINUE record, after its own option byte.
        if (!cursor.nextSegment() || cursor.leftInSegment() == 0)
            return false;
        wide = *cursor.here() & 0x01;
        cursor.advance(1);
    }
    return cursor.skip(uint64_t{runs} * 4 + phonetic);
}

} // namespace

bool readSharedStrings(const std::vector<std::vector<uint8_t>>& segments, std::vector<std::string>& out) {
    out.clear();
    if (segments.empty() || segments[0].size() < 8)
        return false;
    const uint32_t unique = getU32(segments[0].data() + 4);
    SegmentCursor cursor(segments);
    cursor.advance(8);
    for (uint32_t i = 0; i < unique; ++i) {
        std::string text;
        if (!readOneString(cursor, text))
            return false;
        out.push_back(std::move(text));
    }
    return true;
}

} // namespace kio

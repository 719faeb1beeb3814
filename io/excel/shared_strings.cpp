#include "io/excel/shared_strings.h"

#include "io/excel/le_bytes.h"
#include "io/excel/sheet_text.h"

#include <algorithm>

namespace kio {

namespace {

// A position in the pieces, moved over bytes that may cross from one piece into the next.
class PieceCursor {
public:
    explicit PieceCursor(const std::vector<std::vector<uint8_t>>& pieces) : m_pieces(pieces) {}

    std::size_t leftInPiece() const {
        return m_piece < m_pieces.size() ? m_pieces[m_piece].size() - m_offset : 0;
    }
    const uint8_t* here() const { return m_pieces[m_piece].data() + m_offset; }
    bool nextPiece() {
        if (m_piece + 1 >= m_pieces.size())
            return false;
        ++m_piece;
        m_offset = 0;
        return true;
    }
    // A string's header never starts at the end of a piece: it starts in the next one.
    bool startString() {
        while (leftInPiece() == 0)
            if (!nextPiece())
                return false;
        return true;
    }
    bool read(uint8_t* out, std::size_t count) {
        while (count > 0) {
            if (leftInPiece() == 0 && !nextPiece())
                return false;
            const std::size_t n = std::min(count, leftInPiece());
            std::copy_n(here(), n, out);
            out += n;
            m_offset += n;
            count -= n;
        }
        return true;
    }
    bool skip(uint64_t count) {
        while (count > 0) {
            if (leftInPiece() == 0 && !nextPiece())
                return false;
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(count, leftInPiece()));
            m_offset += n;
            count -= n;
        }
        return true;
    }
    void advance(std::size_t n) { m_offset += n; }

private:
    const std::vector<std::vector<uint8_t>>& m_pieces;
    std::size_t m_piece = 0;
    std::size_t m_offset = 0;
};

bool readOneString(PieceCursor& cursor, std::string& text) {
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
        const std::size_t fit = std::min(left, cursor.leftInPiece() / width);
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
        if (!cursor.nextPiece() || cursor.leftInPiece() == 0)
            return false;
        wide = *cursor.here() & 0x01;
        cursor.advance(1);
    }
    return cursor.skip(uint64_t{runs} * 4 + phonetic);
}

} // namespace

bool readSharedStrings(const std::vector<std::vector<uint8_t>>& pieces, std::vector<std::string>& out) {
    out.clear();
    if (pieces.empty() || pieces[0].size() < 8)
        return false;
    const uint32_t unique = getU32(pieces[0].data() + 4);
    PieceCursor cursor(pieces);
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

// The session's record in a project file.
#include "base/compress.h"
#include "base/istream.h"
#include "host/bytes/little_endian.h"
#include "host/storage/storage.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <cstring>
#include <limits>
#include <strings.h>

namespace {

constexpr char kSectionMarker[] = "CmSessionSection2";
constexpr UINT4 kMarkerLength = sizeof kSectionMarker - 1;

constexpr unsigned char kTitleBit = 0x80;

void putWord(std::string& out, INT4 value) {
    const auto v = static_cast<UINT4>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

INT4 wordAt(const std::string& bytes, std::size_t at) {
    return host::le::getI32(bytes.data() + at);
}

INT4 readWord(CmIStream& in) {
    unsigned char b[4];
    in.Read(b, 4);
    return host::le::getI32(b);
}

// Reads `count` bytes that must be in the stream (a lying count is refused before allocating).
bool readBytes(CmIStream& in, INT4 count, std::string& out) {
    host::Stream* s = in.mGetStream();
    uint64_t position = 0;
    s->seek(0, host::STREAM_SEEK_CUR, &position);
    if (count < 0 || position > s->size() || static_cast<uint64_t>(count) > s->size() - position)
        return false;
    out.assign(static_cast<std::size_t>(count), '\0');
    if (count > 0)
        in.Read(out.data(), static_cast<UINT4>(count));
    return true;
}

} // namespace

INT4 CmSession::mWriteRecord(host::Stream* stream, INT4 level) {
    std::string text;
    std::string attributes, fonts;
    for (INT4 i = 0; i < lineCount(); ++i) {
        const SessionLine& l = line(i);
        if (i > 0)
            text += "\r\n";
        text += l.text;
        attributes.push_back(
            static_cast<char>(((l.attribute & LINE_TITLE) ? kTitleBit : 0) | (l.paragraph & 0x7F)));
        fonts.push_back(static_cast<char>(l.font));
    }
    text.push_back('\0');
    std::string block;
    putWord(block, static_cast<INT4>(text.size()));
    block += text;
    putWord(block, lineCount());
    block += attributes;
    block += fonts;

    stream->addRef();
    CmIStream out(stream);
    std::string record;
    bool stored = true;
    if (level != 0) {
        void* packed = nullptr;
        LONG32 packedLength = 0;
        if (mCompress(block.data(), static_cast<LONG32>(block.size()), &packed, &packedLength,
                      static_cast<INT2>(level)) == 1) {
            putWord(record, level);
            putWord(record, packedLength);
            record.append(static_cast<const char*>(packed), static_cast<std::size_t>(packedLength));
            stored = false;
        }
        zulDeAlloc(packed);
    }
    if (stored) {
        putWord(record, 0);
        record += block;
    }
    record.append(kSectionMarker, kMarkerLength);
    const auto sections = mListSections();
    putWord(record, static_cast<INT4>(sections.size()));
    out.Write(record.data(), static_cast<UINT4>(record.size()));
    for (const auto& [lineIndex, section] : sections) {
        std::string word;
        putWord(word, lineIndex);
        out.Write(word.data(), 4);
        section.mWrite(stream);
    }
    mClearSelection();
    return 0;
}

INT4 CmSession::mReadRecord(host::Stream* stream) {
    stream->addRef();
    CmIStream in(stream);
    const INT4 level = readWord(in);
    std::string block;
    if (level != 0) {
        const INT4 packedLength = readWord(in);
        std::string packed;
        if (!readBytes(in, packedLength, packed))
            return 1;
        void* expanded = nullptr;
        LONG32 expandedLength = 0;
        if (mUncompress(packed.data(), packedLength, &expanded, &expandedLength, static_cast<INT2>(level)) !=
            1)
            return 1;
        block.assign(static_cast<const char*>(expanded), static_cast<std::size_t>(expandedLength));
        zulDeAlloc(expanded);
    } else {
        // The stored block is read field by field straight from the stream.
        std::string field;
        const INT4 textLength = readWord(in);
        if (!readBytes(in, textLength, field))
            return 1;
        putWord(block, textLength);
        block += field;
        const INT4 count = readWord(in);
        if (count < 0 || count > std::numeric_limits<INT4>::max() / 2 || !readBytes(in, 2 * count, field))
            return 1;
        putWord(block, count);
        block += field;
    }
    // Take the block apart, checking every length against it: the text length and count words
    // take 8 bytes, so a shorter block is refused before any length is compared with what is left.
    if (block.size() < 8)
        return 1;
    const INT4 textLength = wordAt(block, 0);
    if (textLength < 1 || static_cast<std::size_t>(textLength) > block.size() - 8)
        return 1;
    std::string text = block.substr(4, static_cast<std::size_t>(textLength));
    const std::size_t countAt = 4 + static_cast<std::size_t>(textLength);
    const INT4 count = wordAt(block, countAt);
    if (count < 0 || static_cast<std::size_t>(count) * 2 > block.size() - countAt - 4)
        return 1;
    if (text.back() == '\0')
        text.pop_back();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    if (static_cast<INT4>(lines.size()) >= m_capacity + kHeadRoom) {
        mQueueMessage(MSG_SESSION_MAX_LINES, ERROR_MSG);
        return 1;
    }
    const char* attributes = block.data() + countAt + 4;
    const char* fonts = attributes + count;
    m_lines.clear();
    m_lines.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SessionLine& l = m_lines[i];
        l.text = std::move(lines[i]);
        if (i < static_cast<std::size_t>(count)) {
            const auto a = static_cast<unsigned char>(attributes[i]);
            l.attribute = (a & kTitleBit) ? LINE_TITLE : 0;
            l.paragraph = a & 0x7F;
            l.font = static_cast<unsigned char>(fonts[i]);
        }
    }
    m_currentLine = lineCount() - 1;
    m_caretColumn = 0;
    m_promptLine = -1;
    m_promptStale = true;
    mMarkLine(2);

    mClearSelection();

    // The section marker and the sections, when present. A section naming a line past the end
    // ends the list; the sections before it are kept.
    host::Stream* s = in.mGetStream();
    uint64_t position = 0;
    s->seek(0, host::STREAM_SEEK_CUR, &position);
    char marker[kMarkerLength];
    uint32_t done = 0;
    if (s->read(marker, kMarkerLength, &done) != host::S_OK || done != kMarkerLength ||
        strncasecmp(marker, kSectionMarker, kMarkerLength) != 0) {
        s->seek(static_cast<int64_t>(position), host::STREAM_SEEK_SET, nullptr);
        return 0;
    }
    const INT4 sections = readWord(in);
    for (INT4 i = 0; i < sections; ++i) {
        const INT4 lineIndex = readWord(in);
        if (lineIndex < 0 || lineIndex >= lineCount())
            break;
        CmSessionSection section;
        section.mRead(s);
        section.mResolveWorksheet();
        mSetSectionAt(lineIndex, section);
    }
    return 0;
}

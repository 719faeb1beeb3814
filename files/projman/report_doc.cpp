#include "files/projman/report_doc.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/compress.h"
#include "base/istream.h"
#include "host/bytes/little_endian.h"
#include "host/resource/strings.h"
#include "host/storage/storage.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"
#include "services/ini_values.h"
#include "session/line_store.h"

#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr UINT4 kSectionProjectManager = 12160;
constexpr std::size_t kBlock = 4096;

// A temporary file of one transfer, removed on every way out of it.
struct TempFile {
    std::string path;
    explicit TempFile(const char* assertion, unsigned line)
        : path(host::createTemporaryFile(kReportTempPrefix)) {
        if (path.empty())
            mAssert(assertion, "Report", line);
    }
    ~TempFile() {
        if (!path.empty())
            host::removeTemporaryFile(path);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void putWord(unsigned char* at, UINT4 value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

UINT4 getWord(const unsigned char* at) {
    return host::le::getU32(at);
}

// Writes the bytes into an existing temporary file (not forced to disk: it lives for one
// transfer). False on any failure.
bool writeTempFile(const std::string& path, const std::string& bytes) {
    File f(std::fopen(host::diskPath(path).c_str(), "wb"));
    if (!f)
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    return std::fclose(f.release()) == 0;
}

// The character format of a session font: face, size in twips, bold and italic from its style.
host::RichCharFormat fontFormat(const SessionFontEntry& font, uint8_t pitchFamily) {
    host::RichCharFormat f;
    f.face = font.faceName();
    f.height = font.pointSize * 20;
    f.bold = (font.style & SESSION_FONT_BOLD) != 0;
    f.italic = (font.style & SESSION_FONT_ITALIC) != 0;
    f.pitchFamily = pitchFamily;
    return f;
}

} // namespace

CmReportDoc::CmReportDoc() {
    mReadYesNo(kSectionProjectManager, "SaveReportInOldFormat", m_bSaveReportInOldFormat);
}

bool CmReportDoc::mIsRichText(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n' || text[at] == '\t'))
        ++at;
    return text.compare(at, 5, "{\\rtf") == 0;
}

std::string CmReportDoc::mGetRtf() const {
    return host::writeRichTextRtf(m_edit.document());
}

bool CmReportDoc::mSetRtf(const std::string& rtf) {
    host::RichDocument doc;
    if (!mIsRichText(rtf) || !host::readRichTextRtf(rtf, doc))
        return false;
    m_edit.setDocument(std::move(doc));
    return true;
}

INT4 CmReportDoc::mWriteRtfFile(const std::string& path, UINT4* size) {
    if (size != nullptr)
        *size = 0;
    const std::string rtf = mGetRtf();
    if (path.empty() || host::replaceFile(path, rtf) != 0)
        return 0;
    if (size != nullptr)
        *size = static_cast<UINT4>(rtf.size());
    return 1;
}

bool CmReportDoc::mOnSaveDocument(const std::string& path) {
    return mWriteRtfFile(path, nullptr) == 1;
}

bool CmReportDoc::mOnOpenDocument(const std::string& path) {
    // Read in one piece of the file's size, so that a large report is not copied as it grows.
    File f(std::fopen(host::diskPath(path).c_str(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return false;
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0 && std::fread(text.data(), 1, text.size(), f.get()) != text.size())
        return false;
    // Nothing may follow what the size said.
    if (std::fgetc(f.get()) != EOF)
        return false;
    return mSetRtf(text);
}

INT4 CmReportDoc::mWriteRecord(CmIStream& stream) {
    const INT4 level = kReportLevel;
    const std::string rtf = mGetRtf();
    if (rtf.size() > static_cast<std::size_t>(std::numeric_limits<INT4>::max()))
        return 1;
    TempFile raw("u4RawFile", __LINE__);
    if (raw.path.empty() || !writeTempFile(raw.path, rtf))
        return 1;
    const UINT4 rawSize = static_cast<UINT4>(rtf.size());
    UINT4 storedSize = rawSize;
    const std::string* data = &raw.path;
    TempFile packed("u4CompressedFile", __LINE__);
    if (level != 0) {
        int compressed = 0;
        if (packed.path.empty() ||
            !mCompress(raw.path.c_str(), packed.path.c_str(), static_cast<INT2>(level), &compressed) ||
            compressed < 0)
            return 1;
        storedSize = static_cast<UINT4>(compressed);
        data = &packed.path;
    }
    unsigned char header[kReportHeaderSize];
    putWord(header, kReportHeaderSize);
    putWord(header + 4, static_cast<UINT4>(level));
    putWord(header + 8, rawSize);
    putWord(header + 12, storedSize);
    stream.Write(header, sizeof header);
    File f(std::fopen(host::diskPath(*data).c_str(), "rb"));
    if (!f)
        return 1;
    char block[kBlock];
    UINT4 left = storedSize;
    while (left > 0) {
        const std::size_t want = std::min<std::size_t>(kBlock, left);
        if (std::fread(block, 1, want, f.get()) != want)
            return 1;
        stream.Write(block, static_cast<UINT4>(want));
        left -= static_cast<UINT4>(want);
    }
    return 0;
}

// The header is checked before anything is expanded: a stored size of 0 or one that reaches
// past the part, a level the expander does not know, or (stored plain) sizes that disagree
// fail the read; the expansion must give exactly the raw size. On any failure the report keeps
// what it held.
INT4 CmReportDoc::mReadRecord(CmIStream& stream) {
    host::Stream* s = stream.mGetStream();
    if (s == nullptr)
        return 1;
    unsigned char header[kReportHeaderSize];
    uint32_t done = 0;
    if (s->read(header, sizeof header, &done) != host::S_OK || done != sizeof header)
        return 1;
    const UINT4 headerSize = getWord(header);
    const INT4 level = static_cast<INT4>(getWord(header + 4));
    const UINT4 rawSize = getWord(header + 8);
    const UINT4 storedSize = getWord(header + 12);
    if (headerSize < kReportHeaderSize || level < 0 || level > 4)
        return 1;
    uint64_t at = 0;
    if (s->seek(0, host::STREAM_SEEK_CUR, &at) != host::S_OK)
        return 1;
    const uint64_t partSize = s->size();
    const uint64_t dataStart = at + (headerSize - kReportHeaderSize);
    if (dataStart > partSize || storedSize == 0 || storedSize > partSize - dataStart)
        return 1;
    if (rawSize == 0 || rawSize > static_cast<UINT4>(std::numeric_limits<INT4>::max()))
        return 1;
    if (level == 0 && storedSize != rawSize)
        return 1;
    if (headerSize != kReportHeaderSize && s->seek(static_cast<int64_t>(headerSize - kReportHeaderSize),
                                                   host::STREAM_SEEK_CUR, nullptr) != host::S_OK)
        return 1;
    TempFile data("u4CompressedFile", __LINE__);
    if (data.path.empty())
        return 1;
    {
        File f(std::fopen(host::diskPath(data.path).c_str(), "wb"));
        if (!f)
            return 1;
        char block[kBlock];
        UINT4 left = storedSize;
        while (left > 0) {
            const uint32_t want = static_cast<uint32_t>(std::min<std::size_t>(kBlock, left));
            if (s->read(block, want, &done) != host::S_OK || done != want)
                return 1;
            if (std::fwrite(block, 1, want, f.get()) != want)
                return 1;
            left -= want;
        }
        if (std::fclose(f.release()) != 0)
            return 1;
    }
    if (level == 0)
        return mOnOpenDocument(data.path) ? 0 : 1;
    TempFile raw("u4RawFile", __LINE__);
    if (raw.path.empty() || !mUncompress(data.path.c_str(), raw.path.c_str(), static_cast<INT2>(level),
                                         static_cast<LONG32>(rawSize)))
        return 1;
    return mOnOpenDocument(raw.path) ? 0 : 1;
}

INT4 CmReportDoc::mWriteRtfStream(CmIStream& stream) {
    const std::string rtf = mGetRtf();
    for (std::size_t at = 0; at < rtf.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, rtf.size() - at);
        stream.Write(rtf.data() + at, static_cast<UINT4>(n));
    }
    return 0;
}

INT4 CmReportDoc::mReadRtfStream(CmIStream& stream) {
    host::Stream* s = stream.mGetStream();
    if (s == nullptr)
        return 1;
    std::string text;
    char block[kBlock];
    for (;;) {
        uint32_t done = 0;
        const host::HRESULT hr = s->read(block, sizeof block, &done);
        text.append(block, done);
        if (hr != host::S_OK && hr != host::S_FALSE)
            return 1;
        if (done < sizeof block)
            break;
    }
    return mSetRtf(text) ? 0 : 1;
}

void CmReportDoc::mStartNewReport() {
    m_cmWordProcessorDir.clear();
    const CmSession& session = mSessionView();
    // The Comment font (variable pitch, roman family) is the default; the Title font (variable
    // pitch, swiss family) heads the report, centred.
    m_edit.setDefaultCharFormat(fontFormat(session.mGetFont(2), 0x12));
    m_edit.clear();
    m_edit.setSelectionCharFormat(fontFormat(session.mGetFont(1), 0x22), host::RCF_ALL);
    m_edit.setSelectionAlignment(host::RichAlign::Centre);
    std::string heading;
    host::loadString(65328, heading);
    m_edit.replaceSelection(heading + "\r\n", false);
    m_edit.setSelectionCharFormat(m_edit.defaultCharFormat(), host::RCF_ALL);
    m_edit.setSelectionAlignment(host::RichAlign::Left);
    m_edit.replaceSelection("\r\n", false);
    m_edit.emptyUndo();
}

namespace {
std::unique_ptr<CmReportDoc> s_report;
}

CmReportDoc& mGetReportDoc() {
    if (!s_report)
        s_report = std::make_unique<CmReportDoc>();
    return *s_report;
}

void mResetReportDoc() {
    s_report.reset();
}

#include "app/session/text_io.h"

#include "host/sys/disk_names.h"

#include "base/engine_text.h"
#include "base/string_manip.h"

#include <algorithm>
#include <cstring>

namespace {

// Characters of one physical line read at a time (a longer line comes in pieces).
constexpr int kPhysicalLine = 999;

bool hasNonBlank(const std::string& text) {
    return text.find_first_not_of(' ') != std::string::npos;
}

} // namespace

CmTextIO::CmTextIO(const char* path, const char* commentMarker, char continuation, bool readMode)
    : bReadMode(readMode), sCommentMarker(commentMarker != nullptr ? commentMarker : ""),
      cContinuation(continuation) {
    if (path != nullptr && *path != '\0')
        pFile = std::fopen(host::diskPath(path).c_str(), readMode ? "rb" : "wb");
    bOpened = pFile != nullptr;
}

CmTextIO::~CmTextIO() {
    if (pFile != nullptr)
        std::fclose(pFile);
}

bool CmTextIO::readLogicalLine(std::string& out, bool stripComments, bool commentAnywhere, bool skipBlank,
                               bool replaceNonPrintable) {
    out.clear();
    if (!bOpened || !bReadMode)
        return false;
    char piece[kPhysicalLine + 1];
    for (int physical = 0;; ++physical) {
        if (std::fgets(piece, sizeof piece, pFile) == nullptr)
            return false;
        std::size_t length = std::strlen(piece);
        while (length > 0 && (piece[length - 1] == '\r' || piece[length - 1] == '\n'))
            piece[--length] = '\0';
        if (replaceNonPrintable)
            for (std::size_t i = 0; i < length; ++i)
                if (!mIsPrint(piece[i]))
                    piece[i] = ' ';
        if (stripComments && !sCommentMarker.IsEmpty())
            length = static_cast<std::size_t>(mUncomment(sCommentMarker.c_str(), commentAnywhere, piece));
        bool continued = false;
        if (cContinuation != ' ' && length > 0 && piece[length - 1] == cContinuation) {
            piece[--length] = '\0';
            continued = true;
        }
        if (length > 0) {
            std::size_t start = 0;
            if (physical > 0)
                while (start < length && (piece[start] == ' ' || piece[start] == '\t'))
                    ++start;
            out.append(piece + start, length - start);
        }
        if (!continued && (!skipBlank || hasNonBlank(out)))
            return true;
    }
}

bool CmTextIO::mReadLine(char* buffer, std::size_t size, bool stripComments, bool commentAnywhere,
                         bool skipBlank, bool replaceNonPrintable) {
    std::string line;
    const bool done = readLogicalLine(line, stripComments, commentAnywhere, skipBlank, replaceNonPrintable);
    if (buffer != nullptr && size > 0) {
        const std::size_t n = std::min(line.size(), size - 1);
        std::memcpy(buffer, line.data(), n);
        buffer[n] = '\0';
    }
    return done;
}

bool CmTextIO::mReadLine(CmString& line, bool stripComments, bool commentAnywhere, bool skipBlank,
                         bool replaceNonPrintable) {
    std::string text;
    const bool done = readLogicalLine(text, stripComments, commentAnywhere, skipBlank, replaceNonPrintable);
    line = text;
    return done;
}

bool CmTextIO::write(const char* text, bool lineFeed) {
    if (!bOpened || bReadMode || text == nullptr)
        return false;
    const std::size_t n = std::strlen(text);
    if (n > 0 && std::fwrite(text, 1, n, pFile) != n)
        return false;
    if (lineFeed && std::fputc('\n', pFile) == EOF)
        return false;
    return std::ferror(pFile) == 0;
}

bool CmTextIO::mWriteLine(const char* text) {
    return write(text, true);
}

bool CmTextIO::mWriteText(const char* text) {
    return write(text, false);
}

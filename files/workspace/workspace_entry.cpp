#include "files/workspace/workspace_entry.h"

#include "files/workspace/stream_words.h"

#include <cstring>

using namespace wsstream;

namespace {

void putText(std::string& out, const std::string& text) {
    appendWord(out, static_cast<INT4>(text.size()));
    out += text;
}

} // namespace

INT4 CmWorkSpaceEntry::mGetSize() const {
    return WSENTRY_FIXED_SIZE + static_cast<INT4>(title.size() + fileName.size() + storageName.size());
}

std::string CmWorkSpaceEntry::mEncode() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(mGetSize()));
    appendWord(out, version);
    appendWord(out, type);
    appendWord(out, mGetSize());
    putText(out, title);
    putText(out, fileName);
    putText(out, storageName);
    for (const INT4 v : {level, ordinal, placementFlags, showCommand, minimizedX, minimizedY, maximizedX,
                         maximizedY, normalLeft, normalTop, normalRight, normalBottom, extra})
        appendWord(out, v);
    return out;
}

INT4 CmWorkSpaceEntry::mWrite(host::Stream& index) const {
    const std::string bytes = mEncode();
    uint32_t done = 0;
    const host::HRESULT hr = index.write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    if (hr != host::S_OK)
        return hr;
    return done == bytes.size() ? 0 : host::STG_E_WRITEFAULT;
}

INT4 CmWorkSpaceEntry::mRead(host::Stream& index) {
    // Nothing left is the end of the index; a version word cut short is not.
    const uint64_t left = remaining(index);
    if (left == 0)
        return WSENTRY_END;
    INT4 v = 255;
    if (!readWord(index, v))
        return WSENTRY_DAMAGED;
    if (v != 0)
        return WSENTRY_END;
    CmWorkSpaceEntry e;
    INT4 size = 0;
    if (!readWord(index, e.type) || !readWord(index, size) || !readText(index, e.title) ||
        !readText(index, e.fileName) || !readText(index, e.storageName))
        return WSENTRY_DAMAGED;
    unsigned char values[13 * 4];
    if (!readBytes(index, values, sizeof values))
        return WSENTRY_DAMAGED;
    INT4* fields[] = {&e.level,       &e.ordinal,      &e.placementFlags, &e.showCommand, &e.minimizedX,
                      &e.minimizedY,  &e.maximizedX,   &e.maximizedY,     &e.normalLeft,  &e.normalTop,
                      &e.normalRight, &e.normalBottom, &e.extra};
    for (std::size_t i = 0; i < 13; ++i)
        *fields[i] = wordAt(values + 4 * i);
    // A larger size leaves bytes of a later layout to skip; they must be in the stream.
    const INT4 consumed = e.mGetSize();
    if (size > consumed) {
        const uint64_t extra = static_cast<uint64_t>(size - consumed);
        if (extra > remaining(index))
            return WSENTRY_DAMAGED;
        index.seek(static_cast<int64_t>(extra), host::STREAM_SEEK_CUR, nullptr);
    }
    *this = std::move(e);
    return WSENTRY_READ;
}

void CmWorkSpaceEntry::mClampToDesktop(INT4 desktopRight, INT4 desktopBottom) {
    if (minimizedX > desktopRight)
        minimizedX = -1;
    if (normalLeft > desktopRight)
        normalLeft = -1;
    if (minimizedY > desktopBottom)
        minimizedY = -1;
    if (normalTop > desktopBottom)
        normalTop = -1;
}

std::string mMakeStorageName(const std::string& title, INT4 n) {
    std::string name = title.substr(0, STG_NAME_LENGTH);
    for (char& c : name)
        if (std::strchr("\\/!:. ", c) != nullptr && c != '\0')
            c = '_';
    if (n != 0) {
        std::string suffix(1, '_');
        suffix += std::to_string(n);
        if (name.size() + suffix.size() > static_cast<std::size_t>(STG_NAME_LENGTH))
            name.resize(static_cast<std::size_t>(STG_NAME_LENGTH) - suffix.size());
        name += suffix;
    }
    return name;
}

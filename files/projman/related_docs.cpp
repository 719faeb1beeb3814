#include "files/projman/related_docs.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/istream.h"
#include "files/projman/projman_item.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_stream.h"
#include "files/workspace/workspace.h"
#include "host/sys/disk_names.h"

namespace {

using projman::readI4;
using projman::writeI4;

void projectChanged() {
    if (g_pWorkSpace != nullptr)
        g_pWorkSpace->mSetSavedState(false);
}

// The smallest entry record: its header, the kind and two empty texts.
constexpr uint64_t kSmallestEntry = CmPersist::kHeaderSize + 12;

// One entry record, checked against the room its list leaves it.
class EntryRecord : public CmPersist {
public:
    explicit EntryRecord(uint64_t room) : m_room(room) {}
    CmRelatedDoc entry;

    void mRead(CmIStream* stream) override {
        const uint64_t start = mProjManStreamPosition(stream);
        mBeginRead(stream);
        if (m_streamPosEnd < start + kSmallestEntry || m_streamPosEnd > start + m_room)
            mProjManRecordDamaged();
        entry.kind = readI4(stream);
        readText(stream, entry.path);
        readText(stream, entry.description);
        // The path as the system names it follows, where the record has it (a reader that does
        // not know it skips it): a path with characters outside Windows-1252, which the
        // program's text holds with '?', opens the file it named.
        // A tail that is not such a text (another writer's) is skipped as well.
        if (const uint64_t at = mProjManStreamPosition(stream); at + 4 <= m_streamPosEnd) {
            const INT4 length = readI4(stream);
            if (length > 0 && at + 4 + static_cast<uint64_t>(length) <= m_streamPosEnd) {
                std::string onDisk(static_cast<std::size_t>(length), '\0');
                stream->Read(onDisk.data(), static_cast<UINT4>(length));
                if (onDisk != entry.path && host::listedName(onDisk) == entry.path)
                    host::rememberOriginalName(entry.path, onDisk);
            }
        }
        mEndRead(stream);
    }
    void mWrite(CmIStream* stream) override {
        mBeginWrite(stream);
        writeI4(stream, entry.kind);
        CmString(entry.path).mWrite(stream);
        CmString(entry.description).mWrite(stream);
        if (entry.kind == RELATED_DOC_FILE && entry.path.find('?') != std::string::npos)
            CmString(host::diskPath(entry.path)).mWrite(stream);
        mEndWrite(stream);
    }

private:
    void readText(CmIStream* stream, std::string& out) {
        const uint64_t at = mProjManStreamPosition(stream);
        if (at + 4 > m_streamPosEnd)
            mProjManRecordDamaged();
        const INT4 length = readI4(stream);
        if (length < 0 || at + 4 + static_cast<uint64_t>(length) > m_streamPosEnd)
            mProjManRecordDamaged();
        out.assign(static_cast<std::size_t>(length), '\0');
        if (length > 0)
            stream->Read(out.data(), static_cast<UINT4>(length));
    }
    uint64_t m_room;
};

CmRelatedDocList s_list;

} // namespace

void CmRelatedDocList::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    writeI4(stream, mGetCount());
    for (const CmRelatedDoc& e : m_entries) {
        EntryRecord record(0);
        record.entry = e;
        record.mWrite(stream);
    }
    mEndWrite(stream);
}

void CmRelatedDocList::mRead(CmIStream* stream) {
    mBeginCheckedRead(stream, 4);
    const INT4 count = readI4(stream);
    const uint64_t room = m_streamPosEnd - (m_streamPosStart + kHeaderSize + 4);
    if (count < 0 || static_cast<uint64_t>(count) * kSmallestEntry > room)
        mProjManRecordDamaged();
    std::vector<CmRelatedDoc> entries;
    for (INT4 i = 0; i < count; ++i) {
        EntryRecord record(m_streamPosEnd - mProjManStreamPosition(stream));
        record.mRead(stream);
        entries.push_back(std::move(record.entry));
    }
    mEndRead(stream);
    m_entries = std::move(entries);
    mProjManNotifyRelatedDocsChanged();
}

std::string CmRelatedDocList::mGetPath(INT4 index) const {
    return index >= 0 && index < mGetCount() ? m_entries[static_cast<std::size_t>(index)].path
                                             : std::string();
}

std::string CmRelatedDocList::mGetDescription(INT4 index) const {
    return index >= 0 && index < mGetCount() ? m_entries[static_cast<std::size_t>(index)].description
                                             : std::string();
}

void CmRelatedDocList::mSetPath(INT4 index, const std::string& path) {
    if (index < 0 || index >= mGetCount())
        return;
    std::string& stored = m_entries[static_cast<std::size_t>(index)].path;
    if (stored == path)
        return;
    stored = path;
    projectChanged();
}

void CmRelatedDocList::mSetDescription(INT4 index, const std::string& description) {
    if (index < 0 || index >= mGetCount())
        return;
    m_entries[static_cast<std::size_t>(index)].description = description;
    projectChanged();
}

void CmRelatedDocList::mAppend(INT4 kind, const std::string& path, const std::string& description) {
    m_entries.push_back({kind, path, description});
    projectChanged();
    mProjManNotifyRelatedDocsChanged();
}

void CmRelatedDocList::mRemove(INT4 index) {
    if (index < 0 || index >= mGetCount()) {
        mAssert("i4Doc < m_vpcmRelatedDoc.size()", __FILE__, __LINE__);
        return;
    }
    m_entries.erase(m_entries.begin() + index);
    projectChanged();
}

void CmRelatedDocList::mRemoveSelection(const std::vector<INT4>& indexes) {
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        mRemove(*it);
}

void CmRelatedDocList::mClear() {
    m_entries.clear();
    mProjManNotifyRelatedDocsChanged();
}

CmRelatedDocList& mGetRelatedDocs() {
    return s_list;
}

void mResetRelatedDocs() {
    s_list = CmRelatedDocList();
}

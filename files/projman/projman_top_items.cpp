// The items under the root that are not worksheets: Session, History, Graphs, the report pad and
// Related Documents.
#include "base/istream.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_stream.h"
#include "files/projman/projman_tree.h"
#include "services/ini_values.h"

namespace {

CmProjManKinds s_kinds;

using projman::readI4;
using projman::writeI4;

// A sort key outside 0 to 2 read from a file leaves the key as it was.
void takeSortKey(INT4 value, INT4& key) {
    if (value >= 0 && value <= 2)
        key = value;
}

} // namespace

CmProjManKinds& mProjManKinds() {
    return s_kinds;
}

void mResetProjManKinds() {
    s_kinds = CmProjManKinds{};
}

// ---- Session ----

void CmProjManSession::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    mWriteWidths(stream, s_kinds.session);
    writeI4(stream, m_i4SortKey);
    mEndWrite(stream);
}

void CmProjManSession::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    mReadWidths(stream, s_kinds.session);
    if (mBytesLeft(stream) >= 4)
        takeSortKey(readI4(stream), m_i4SortKey);
    mEndRead(stream);
}

void CmProjManSession::mLoadSettings() {
    mReadSettings(&s_kinds.session);
    INT4 key = m_i4SortKey;
    mReadLong(kProjManSection, "SessionSortKey", key);
    takeSortKey(key, m_i4SortKey);
}

void CmProjManSession::mSaveSettings() {
    mWriteSettings(&s_kinds.session);
    mWriteLong(kProjManSection, "SessionSortKey", m_i4SortKey);
}

// ---- Graphs ----

void CmProjManGraphs::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    mWriteWidths(stream, s_kinds.graphs);
    writeI4(stream, m_i4SortKey);
    mEndWrite(stream);
}

void CmProjManGraphs::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    mReadWidths(stream, s_kinds.graphs);
    if (mBytesLeft(stream) >= 4)
        takeSortKey(readI4(stream), m_i4SortKey);
    mEndRead(stream);
}

void CmProjManGraphs::mLoadSettings() {
    mReadSettings(&s_kinds.graphs);
    INT4 key = m_i4SortKey;
    mReadLong(kProjManSection, "GraphsSortKey", key);
    takeSortKey(key, m_i4SortKey);
}

void CmProjManGraphs::mSaveSettings() {
    mWriteSettings(&s_kinds.graphs);
    mWriteLong(kProjManSection, "GraphsSortKey", m_i4SortKey);
}

// ---- report pad ----

void CmProjManBriefolio::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_REPORT);
}

// ---- Related Documents ----

void CmProjManRelatedDocs::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    mWriteWidths(stream, s_kinds.relatedDocs);
    mEndWrite(stream);
}

void CmProjManRelatedDocs::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    mReadWidths(stream, s_kinds.relatedDocs);
    mEndRead(stream);
}

void CmProjManRelatedDocs::mLoadSettings() {
    mReadSettings(&s_kinds.relatedDocs);
}

void CmProjManRelatedDocs::mSaveSettings() {
    mWriteSettings(&s_kinds.relatedDocs);
}

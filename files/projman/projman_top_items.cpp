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

// ---- Session and Graphs ----

void CmProjManSortedItem::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    mWriteWidths(stream, mKindColumns());
    writeI4(stream, m_i4SortKey);
    mEndWrite(stream);
}

void CmProjManSortedItem::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    mReadWidths(stream, mKindColumns());
    if (mBytesLeft(stream) >= 4)
        takeSortKey(readI4(stream), m_i4SortKey);
    mEndRead(stream);
}

void CmProjManSortedItem::mLoadSettings() {
    mReadSettings(&mKindColumns());
    INT4 key = m_i4SortKey;
    mReadLong(kProjManSection, m_sortKeyName, key);
    takeSortKey(key, m_i4SortKey);
}

void CmProjManSortedItem::mSaveSettings() {
    mWriteSettings(&mKindColumns());
    mWriteLong(kProjManSection, m_sortKeyName, m_i4SortKey);
}

CmProjManColumns& CmProjManSession::mKindColumns() const {
    return s_kinds.session;
}

CmProjManColumns& CmProjManGraphs::mKindColumns() const {
    return s_kinds.graphs;
}

void CmProjManSession::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_MANAGE);
}

void CmProjManHistory::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_HISTORY);
}

void CmProjManWorksheets::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_MANAGE);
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

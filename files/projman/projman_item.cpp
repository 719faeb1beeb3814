#include "files/projman/projman_item.h"

#include "base/istream.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_stream.h"
#include "files/projman/projman_tree.h"
#include "services/ini_values.h"

#include <cstring>

namespace {

using projman::readI4;
using projman::writeI4;

} // namespace

void mProjManRecordDamaged() {
    throw CmIStreamReadException(1);
}

uint64_t mProjManStreamPosition(CmIStream* stream) {
    uint64_t at = 0;
    stream->Seek(0, ZSTREAM_SEEK_CUR, &at);
    return at;
}

CmProjManItem::~CmProjManItem() {
    mProjManPanesForget(this);
    if (g_cmProjManBrowser.mGetBrowsedItem() == this)
        g_cmProjManBrowser.mForgetItem();
    if (m_pcmTreeView != nullptr) {
        m_pcmTreeView->mForgetItem(this);
        if (m_hTreeItem != 0)
            m_pcmTreeView->mDeleteNode(m_hTreeItem);
    }
}

void CmProjManItem::mAttach(CmProjManTreeView* tree, ProjManNode node) {
    m_pcmTreeView = tree;
    m_hTreeItem = node;
}

void CmProjManItem::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    mEndRead(stream);
}

void CmProjManItem::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    mEndWrite(stream);
}

void CmProjManItem::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_LIST);
}

INT4 CmProjManItem::mSetBrowsed(bool on) {
    m_bBrowsed = on;
    return 0;
}

void CmProjManItem::mBeginItemRecord(CmIStream* stream) {
    mBeginCheckedRead(stream);
}

uint64_t CmProjManItem::mBytesLeft(CmIStream* stream) const {
    const uint64_t at = mProjManStreamPosition(stream);
    return at < m_streamPosEnd ? m_streamPosEnd - at : 0;
}

void CmProjManItem::mReadHeader(CmIStream* stream) {
    const uint64_t start = mProjManStreamPosition(stream);
    const INT4 size = readI4(stream);
    // The header must hold its size and three flags, and fit in the record.
    if (size < kItemHeaderSize || static_cast<uint64_t>(size) > m_streamPosEnd - start)
        mProjManRecordDamaged();
    unsigned char flags[3];
    stream->Read(flags, 3);
    if (m_pcmTreeView != nullptr && m_hTreeItem != 0)
        m_pcmTreeView->mExpand(m_hTreeItem, flags[0] == 1);
    if (flags[1] == 1 && m_pcmTreeView != nullptr && m_hTreeItem != 0)
        mSelect();
    if (flags[2] == 1) {
        g_cmProjManBrowser.mSetBrowsedItem(this);
        m_bBrowsed = true;
    } else if (flags[2] == 0) {
        m_bBrowsed = false;
    }
    if (size > kItemHeaderSize)
        stream->Seek(size - kItemHeaderSize, ZSTREAM_SEEK_CUR);
}

void CmProjManItem::mWriteHeader(CmIStream* stream) {
    const bool node = m_pcmTreeView != nullptr && m_hTreeItem != 0;
    writeI4(stream, kItemHeaderSize);
    const unsigned char flags[3] = {
        static_cast<unsigned char>(node && m_pcmTreeView->mIsExpanded(m_hTreeItem) ? 1 : 0),
        static_cast<unsigned char>(node && m_pcmTreeView->mGetCaret() == m_hTreeItem ? 1 : 0),
        static_cast<unsigned char>(g_cmProjManBrowser.mGetBrowsedItem() == this ? 1 : 0)};
    stream->Write(flags, 3);
}

void CmProjManItem::mWriteWidths(CmIStream* stream, const CmProjManColumns& columns) {
    writeI4(stream, columns.count());
    for (const INT4 w : columns.widths)
        writeI4(stream, w);
}

void CmProjManItem::mReadWidths(CmIStream* stream, CmProjManColumns& columns) {
    const INT4 n = readI4(stream);
    if (n < 0 || static_cast<uint64_t>(n) * 4 > mBytesLeft(stream))
        mProjManRecordDamaged();
    const INT4 taken = n < columns.count() ? n : columns.count();
    for (INT4 i = 0; i < taken; ++i)
        columns.widths[static_cast<std::size_t>(i)] = readI4(stream);
    if (n > taken)
        stream->Seek(static_cast<int64_t>(n - taken) * 4, ZSTREAM_SEEK_CUR);
}

void CmProjManItem::mRefresh() {
    if (m_pcmTreeView == nullptr || m_hTreeItem == 0 || m_pcmTreeView->mGetCaret() != m_hTreeItem)
        return;
    CmProjManHint hint;
    hint.m_i4Hint = 3;
    hint.m_pcmItem = this;
    mProjManBroadcast(hint);
}

void CmProjManItem::mSelect() {
    if (m_pcmTreeView == nullptr || m_hTreeItem == 0)
        return;
    m_pcmTreeView->mSelectNode(m_hTreeItem);
}

void CmProjManItem::mDoCollapseAll() {
    if (m_pcmTreeView == nullptr || m_hTreeItem == 0)
        return;
    std::vector<ProjManNode> stack = m_pcmTreeView->mGetChildren(m_hTreeItem);
    while (!stack.empty()) {
        const ProjManNode n = stack.back();
        stack.pop_back();
        m_pcmTreeView->mExpand(n, false);
        for (const ProjManNode c : m_pcmTreeView->mGetChildren(n))
            stack.push_back(c);
    }
}

void CmProjManItem::mDoExpandAll() {
    if (m_pcmTreeView == nullptr || m_hTreeItem == 0)
        return;
    std::vector<ProjManNode> stack{m_hTreeItem};
    while (!stack.empty()) {
        const ProjManNode n = stack.back();
        stack.pop_back();
        m_pcmTreeView->mExpand(n, true);
        for (const ProjManNode c : m_pcmTreeView->mGetChildren(n))
            stack.push_back(c);
    }
}

void CmProjManItem::mLoadSettings() {
    mReadSettings(nullptr);
}

void CmProjManItem::mSaveSettings() {
    mWriteSettings(nullptr);
}

void CmProjManItem::mReadSettings(CmProjManColumns* columns) {
    const std::string name = mGetName();
    if (columns != nullptr)
        mReadLongList(kProjManSection, name + "Widths", columns->count(), columns->widths.data());
    if (m_pcmTreeView == nullptr || m_hTreeItem == 0)
        return;
    bool selected = false;
    mReadYesNo(kProjManSection, name + "Selected", selected);
    if (selected)
        mSelect();
    bool browsed = false;
    mReadYesNo(kProjManSection, name + "Browsed", browsed);
    if (browsed) {
        g_cmProjManBrowser.mSetBrowsedItem(this);
        m_bBrowsed = true;
    } else {
        m_bBrowsed = false;
    }
}

void CmProjManItem::mWriteSettings(const CmProjManColumns* columns) {
    const std::string name = mGetName();
    if (m_pcmTreeView != nullptr && m_hTreeItem != 0) {
        mWriteYesNo(kProjManSection, name + "Selected", m_pcmTreeView->mGetCaret() == m_hTreeItem);
        mWriteYesNo(kProjManSection, name + "Browsed", g_cmProjManBrowser.mGetBrowsedItem() == this);
    }
    if (columns != nullptr)
        mWriteLongList(kProjManSection, name + "Widths", columns->count(), columns->widths.data());
}

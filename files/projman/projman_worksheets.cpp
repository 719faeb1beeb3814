// The Worksheets folder, its worksheet items and the Columns, Constants and Matrices folders
// under each worksheet.
#include "base/cmstring.h"
#include "base/istream.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_stream.h"
#include "files/projman/projman_tree.h"
#include "services/ini_values.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

unsigned char readByte(CmIStream* stream) {
    unsigned char b = 0;
    stream->Read(&b, 1);
    return b;
}

void writeByte(CmIStream* stream, bool value) {
    const unsigned char b = value ? 1 : 0;
    stream->Write(&b, 1);
}

using projman::readI4;

// Passes over one record (its 8-byte length counts itself) that has `left` bytes of room; a
// length shorter than a record header or longer than the room is damage.
void skipRecord(CmIStream* stream, uint64_t left) {
    if (left < CmPersist::kHeaderSize)
        mProjManRecordDamaged();
    unsigned char b[8];
    stream->Read(b, 8);
    uint64_t length = 0;
    for (int i = 7; i >= 0; --i)
        length = length << 8 | b[i];
    if (length < CmPersist::kHeaderSize || length > left)
        mProjManRecordDamaged();
    stream->Seek(static_cast<int64_t>(length - 8), ZSTREAM_SEEK_CUR);
}

} // namespace

// ---- Columns, Constants, Matrices ----

std::string CmProjManVariableFolder::mGetName() const {
    switch (m_kind) {
    case COLUMNS:
        return "Columns";
    case CONSTANTS:
        return "Constants";
    case MATRICES:
        break;
    }
    return "Matrices";
}

CmProjManColumns& CmProjManVariableFolder::mColumns() const {
    CmProjManKinds& k = mProjManKinds();
    return m_kind == COLUMNS ? k.columns : m_kind == CONSTANTS ? k.constants : k.matrices;
}

void CmProjManVariableFolder::mWriteKindRecord(CmIStream* stream) {
    CmProjManKinds& k = mProjManKinds();
    mBeginWrite(stream);
    mWriteWidths(stream, mColumns());
    if (m_kind == COLUMNS) {
        writeByte(stream, k.columnsSortByName);
        writeByte(stream, k.columnsShowHidden);
    } else {
        writeByte(stream, m_kind == CONSTANTS ? k.constantsSortByName : k.matricesSortByName);
    }
    mEndWrite(stream);
}

void CmProjManVariableFolder::mReadKindRecord(CmIStream* stream) {
    CmProjManKinds& k = mProjManKinds();
    mBeginItemRecord(stream);
    mReadWidths(stream, mColumns());
    bool& sortByName = mSortByName();
    if (mBytesLeft(stream) >= 1)
        sortByName = readByte(stream) != 0;
    if (m_kind == COLUMNS && mBytesLeft(stream) >= 1)
        k.columnsShowHidden = readByte(stream) != 0;
    mEndRead(stream);
}

void CmProjManVariableFolder::mLoadSettings() {
    CmProjManKinds& k = mProjManKinds();
    mReadSettings(&mColumns());
    switch (m_kind) {
    case COLUMNS:
        mReadYesNo(kProjManSection, "ColumnsSortByName", k.columnsSortByName);
        mReadYesNo(kProjManSection, "ColumnsShowHidden", k.columnsShowHidden);
        break;
    case CONSTANTS:
        mReadYesNo(kProjManSection, "ConstantsSortByName", k.constantsSortByName);
        break;
    case MATRICES:
        mReadYesNo(kProjManSection, "MatricesSortByName", k.matricesSortByName);
        break;
    }
}

void CmProjManVariableFolder::mSaveSettings() {
    CmProjManKinds& k = mProjManKinds();
    mWriteSettings(&mColumns());
    switch (m_kind) {
    case COLUMNS:
        mWriteYesNo(kProjManSection, "ColumnsSortByName", k.columnsSortByName);
        mWriteYesNo(kProjManSection, "ColumnsShowHidden", k.columnsShowHidden);
        break;
    case CONSTANTS:
        mWriteYesNo(kProjManSection, "ConstantsSortByName", k.constantsSortByName);
        break;
    case MATRICES:
        mWriteYesNo(kProjManSection, "MatricesSortByName", k.matricesSortByName);
        break;
    }
}

// ---- worksheet item ----

CmProjManWorksheet::~CmProjManWorksheet() {
    m_design.reset();
    m_columns.reset();
    m_constants.reset();
    m_matrices.reset();
}

ProjManNode CmProjManWorksheet::mInsert(CmProjManTreeView* tree, ProjManNode parent,
                                        const std::string& title) {
    mAttach(tree, tree->mInsertNode(parent, title, this, false));
    m_columns = std::make_unique<CmProjManVariableFolder>(CmProjManVariableFolder::COLUMNS, m_owner);
    m_constants = std::make_unique<CmProjManVariableFolder>(CmProjManVariableFolder::CONSTANTS, m_owner);
    m_matrices = std::make_unique<CmProjManVariableFolder>(CmProjManVariableFolder::MATRICES, m_owner);
    for (CmProjManVariableFolder* f : {m_columns.get(), m_constants.get(), m_matrices.get()})
        f->mAttach(tree, tree->mInsertNode(m_hTreeItem, f->mGetName(), f, false));
    mCreateDesign();
    return m_hTreeItem;
}

void CmProjManWorksheet::mCreateDesign() {
    if (m_pcmTreeView == nullptr || m_design)
        return;
    m_design = CmProjManDesign::mCreateFor(m_owner);
    if (m_design) {
        m_design->mAttach(m_pcmTreeView,
                          m_pcmTreeView->mInsertNode(m_hTreeItem, "", m_design.get(), false, 6, 7));
        m_design->mSetLabel();
    }
}

void CmProjManWorksheet::mUpdateDesign() {
    if (m_design && m_design->mIsStale())
        m_design.reset();
    if (!m_design)
        mCreateDesign();
    if (!m_design)
        return;
    m_design->mSetLabel();
    if (m_pcmTreeView != nullptr && m_pcmTreeView->mGetSelectedItem() == m_design.get())
        m_design->mRefresh();
}

// Runs at every prompt: a design of a type without an item was reported when the item was made
// or the design changed, and is not reported again here.
void CmProjManWorksheet::mRecheckDesign() {
    if (m_design ? !m_design->mIsStale() : !CmProjManDesign::mHasItemFor(m_owner))
        return;
    mUpdateDesign();
}

void CmProjManWorksheet::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    for (CmProjManVariableFolder* f : {m_columns.get(), m_constants.get(), m_matrices.get()})
        f->CmProjManItem::mWrite(stream);
    if (m_design)
        m_design->mWrite(stream);
    mEndWrite(stream);
}

void CmProjManWorksheet::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    for (CmProjManVariableFolder* f : {m_columns.get(), m_constants.get(), m_matrices.get()})
        if (mBytesLeft(stream) > 0)
            f->CmProjManItem::mRead(stream);
    // A Design record without a Design item to read it goes with the rest of the record.
    if (m_design && mBytesLeft(stream) > 0)
        m_design->mRead(stream);
    mEndRead(stream);
}

// ---- Worksheets folder ----

CmProjManWorksheets::~CmProjManWorksheets() {
    m_items.clear();
}

CmProjManWorksheet* CmProjManWorksheets::mFindItem(OwnerId owner) const {
    for (const auto& item : m_items)
        if (item->mIsForWorksheet(owner))
            return item.get();
    return nullptr;
}

std::vector<CmProjManWorksheet*> CmProjManWorksheets::mItems() const {
    std::vector<CmProjManWorksheet*> out;
    for (const auto& item : m_items)
        out.push_back(item.get());
    return out;
}

void CmProjManWorksheets::mUpdateWorksheetDesign(OwnerId owner) {
    if (owner == 0) {
        for (const auto& item : m_items)
            item->mRecheckDesign();
        return;
    }
    if (CmProjManWorksheet* item = mFindItem(owner))
        item->mUpdateDesign();
}

void CmProjManWorksheets::mAddWorksheet(OwnerId owner) {
    const CmWorksheet* w = mFindWorksheet(owner);
    if (w == nullptr || mFindItem(owner) != nullptr || m_pcmTreeView == nullptr)
        return;
    const bool first = m_expandOnFirstAdd;
    m_expandOnFirstAdd = false;
    auto item = std::make_unique<CmProjManWorksheet>(owner);
    item->mInsert(m_pcmTreeView, m_hTreeItem, w->mGetTitle().str());
    m_items.push_back(std::move(item));
    mRenameWorksheet(owner);
    if (first)
        m_pcmTreeView->mExpand(m_hTreeItem, true);
}

void CmProjManWorksheets::mRemoveWorksheet(OwnerId owner) {
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [owner](const auto& item) { return item->mIsForWorksheet(owner); }),
                  m_items.end());
}

void CmProjManWorksheets::mRenameWorksheet(OwnerId owner) {
    CmProjManWorksheet* item = mFindItem(owner);
    const CmWorksheet* w = mFindWorksheet(owner);
    if (item == nullptr || w == nullptr || m_pcmTreeView == nullptr)
        return;
    m_pcmTreeView->mSetNodeText(item->mGetNode(), w->mGetTitle().str());
    // The current worksheet's node has its own images, unless the worksheet is only borrowed by
    // a running operation.
    const bool current = w == mGetCurrentWorksheet() && !mCIsTempCurrentWorksheet();
    m_pcmTreeView->mSetNodeImages(item->mGetNode(), current ? 2 : 0, current ? 3 : 1);
}

void CmProjManWorksheets::mSynchronize() {
    m_items.erase(
        std::remove_if(m_items.begin(), m_items.end(),
                       [](const auto& item) { return mFindWorksheet(item->mGetOwner()) == nullptr; }),
        m_items.end());
    INT4 context = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr;
         w = mGetWorkBook().mGetNext(&context, false)) {
        if (mFindItem(w->mGetOwner()) == nullptr)
            mAddWorksheet(w->mGetOwner());
        else
            mRenameWorksheet(w->mGetOwner());
    }
}

void CmProjManWorksheets::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mWriteHeader(stream);
    for (auto kind : {CmProjManVariableFolder::COLUMNS, CmProjManVariableFolder::CONSTANTS,
                      CmProjManVariableFolder::MATRICES})
        CmProjManVariableFolder(kind).mWriteKindRecord(stream);
    INT4 context = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr;
         w = mGetWorkBook().mGetNext(&context, false)) {
        CmProjManWorksheet* item = mFindItem(w->mGetOwner());
        if (item == nullptr)
            continue;
        w->mGetTitle().mWrite(stream);
        item->mWrite(stream);
    }
    mEndWrite(stream);
}

// Each saved worksheet is its title and its item's record. A title no open worksheet has, or a
// worksheet without an item, has its record skipped whole; titles and records that do not fit
// in the folder's record are damage.
void CmProjManWorksheets::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    mReadHeader(stream);
    for (auto kind : {CmProjManVariableFolder::COLUMNS, CmProjManVariableFolder::CONSTANTS,
                      CmProjManVariableFolder::MATRICES})
        CmProjManVariableFolder(kind).mReadKindRecord(stream);
    const INT4 open = mGetWorkBook().mGetCount();
    for (INT4 i = 0; i < open && mBytesLeft(stream) > 0; ++i) {
        if (mBytesLeft(stream) < 4)
            mProjManRecordDamaged();
        const INT4 length = readI4(stream);
        if (length < 0 || static_cast<uint64_t>(length) > mBytesLeft(stream))
            mProjManRecordDamaged();
        std::string title(static_cast<std::size_t>(length), '\0');
        if (length > 0)
            stream->Read(title.data(), static_cast<UINT4>(length));
        const OwnerId owner = mGetWorkBook().mFindByTitle(title.c_str());
        CmProjManWorksheet* item = owner != 0 ? mFindItem(owner) : nullptr;
        if (item != nullptr) {
            const uint64_t start = mProjManStreamPosition(stream);
            const uint64_t left = mBytesLeft(stream);
            item->mRead(stream);
            if (mProjManStreamPosition(stream) > start + left)
                mProjManRecordDamaged();
        } else {
            skipRecord(stream, mBytesLeft(stream));
        }
    }
    mEndRead(stream);
}

void CmProjManWorksheets::mLoadSettings() {
    mReadSettings(nullptr);
    for (auto kind : {CmProjManVariableFolder::COLUMNS, CmProjManVariableFolder::CONSTANTS,
                      CmProjManVariableFolder::MATRICES})
        CmProjManVariableFolder(kind).mLoadSettings();
    bool columnsBrowsed = false;
    mReadYesNo(kProjManSection, "ColumnsBrowsed", columnsBrowsed);
    if (columnsBrowsed) {
        const CmWorksheet* current = mGetCurrentWorksheet();
        CmProjManWorksheet* item = current != nullptr ? mFindItem(current->mGetOwner()) : nullptr;
        if (item != nullptr && item->mGetColumns() != nullptr) {
            item->mGetColumns()->mSetBrowsed(true);
            g_cmProjManBrowser.mSetBrowsedItem(item->mGetColumns());
        }
    }
    bool designBrowsed = false;
    mReadYesNo(kProjManSection, "DesignBrowsed", designBrowsed);
    if (designBrowsed) {
        if (CmProjManItem* browsed = g_cmProjManBrowser.mGetBrowsedItem())
            browsed->mSetBrowsed(false);
        g_cmProjManBrowser.mForgetItem();
    }
}

void CmProjManWorksheets::mSaveSettings() {
    mWriteSettings(nullptr);
    for (auto kind : {CmProjManVariableFolder::COLUMNS, CmProjManVariableFolder::CONSTANTS,
                      CmProjManVariableFolder::MATRICES})
        CmProjManVariableFolder(kind).mSaveSettings();
    const CmWorksheet* current = mGetCurrentWorksheet();
    const CmProjManWorksheet* item = current != nullptr ? mFindItem(current->mGetOwner()) : nullptr;
    CmProjManItem* browsed = g_cmProjManBrowser.mGetBrowsedItem();
    mWriteYesNo(kProjManSection, "ColumnsBrowsed",
                item != nullptr && browsed != nullptr && browsed == item->mGetColumns());
    mWriteYesNo(kProjManSection, "DesignBrowsed", browsed != nullptr && browsed->mIsDesign());
}

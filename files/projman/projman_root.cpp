#include "files/projman/projman_root.h"

#include "base/istream.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_stream.h"
#include "files/projman/projman_tree.h"
#include "files/workspace/workspace.h"
#include "host/resource/strings.h"
#include "services/ini_values.h"
#include "worksheet/worksheet.h"

namespace {

using projman::readI4;
using projman::writeI4;

std::string untitled() {
    std::string text;
    if (!host::loadString(10000, text))
        text = "Untitled";
    return text;
}

} // namespace

CmProjManRoot::CmProjManRoot() = default;

CmProjManRoot::~CmProjManRoot() {
    m_pcmGraphs.reset();
    m_pcmHistory.reset();
    m_pcmRelatedDocs.reset();
    m_pcmBriefolio.reset();
    m_pcmSession.reset();
    m_pcmWorksheets.reset();
}

ProjManNode CmProjManRoot::mInsert(CmProjManTreeView* tree) {
    mAttach(tree, tree->mInsertNode(0, untitled(), this, true));
    m_pcmSession = std::make_unique<CmProjManSession>();
    m_pcmHistory = std::make_unique<CmProjManHistory>();
    m_pcmGraphs = std::make_unique<CmProjManGraphs>();
    m_pcmBriefolio = std::make_unique<CmProjManBriefolio>();
    m_pcmRelatedDocs = std::make_unique<CmProjManRelatedDocs>();
    m_pcmWorksheets = std::make_unique<CmProjManWorksheets>();
    const std::pair<CmProjManItem*, const char*> children[] = {{m_pcmSession.get(), "Session"},
                                                               {m_pcmHistory.get(), "History"},
                                                               {m_pcmGraphs.get(), "Graphs"},
                                                               {m_pcmBriefolio.get(), "Briefolio"},
                                                               {m_pcmRelatedDocs.get(), "Related Documents"},
                                                               {m_pcmWorksheets.get(), "Worksheets"}};
    for (const auto& [item, label] : children)
        item->mAttach(tree, tree->mInsertNode(m_hTreeItem, label, item, false));
    return m_hTreeItem;
}

void CmProjManRoot::mSetProjectName(const CmWorkSpace* project) {
    if (m_pcmTreeView == nullptr || m_hTreeItem == 0)
        return;
    std::string name = project != nullptr ? project->mGetFileName() : std::string();
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    m_pcmTreeView->mSetNodeText(m_hTreeItem, name.empty() ? untitled() : name);
}

void CmProjManRoot::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_DESCRIPTION);
}

void CmProjManRoot::mForward(const CmProjManHint& hint) {
    const auto owner = [](const CmWorksheet* w) -> OwnerId { return w != nullptr ? w->mGetOwner() : 0; };
    CmProjManWorksheets* sheets = m_pcmWorksheets.get();
    switch (hint.m_i4Hint) {
    case 4:
        if (sheets != nullptr) {
            sheets->mAddWorksheet(owner(hint.m_pcmSheet));
            sheets->mRefresh();
        }
        break;
    case 5:
    case 6:
        if (sheets != nullptr) {
            if (hint.m_i4Hint == 5)
                sheets->mRemoveWorksheet(owner(hint.m_pcmSheet));
            else
                sheets->mRenameWorksheet(owner(hint.m_pcmSheet));
            if (m_pcmGraphs)
                m_pcmGraphs->mRefresh();
            sheets->mRefresh();
            if (m_pcmSession)
                m_pcmSession->mRefresh();
        }
        break;
    case 8:
        if (sheets != nullptr) {
            sheets->mRenameWorksheet(owner(hint.m_pcmOtherSheet));
            sheets->mRenameWorksheet(owner(hint.m_pcmSheet));
            sheets->mRefresh();
        }
        break;
    case 15:
        if (sheets != nullptr)
            sheets->mInvalidateCurrentWorksheet();
        break;
    case 16:
        if (sheets != nullptr)
            sheets->mRefreshPendingWorksheet();
        break;
    case 17:
        if (sheets != nullptr)
            sheets->mUpdateWorksheetDesign(hint.m_pcmSheet != nullptr ? owner(hint.m_pcmSheet) : 0);
        break;
    case 9:
        mSetProjectName(hint.m_pcmProject);
        break;
    case 12:
        if (m_pcmGraphs)
            m_pcmGraphs->mRefresh();
        break;
    case 13:
        if (m_pcmHistory)
            m_pcmHistory->mRefresh();
        break;
    case 14:
        if (m_pcmSession)
            m_pcmSession->mRefresh();
        break;
    case 18:
        if (m_pcmRelatedDocs)
            m_pcmRelatedDocs->mRefresh();
        break;
    default:
        break;
    }
}

void CmProjManRoot::mWrite(CmIStream* stream) {
    if (m_pcmTreeView == nullptr)
        return;
    mBeginWrite(stream);
    if (m_pcmWorksheets)
        m_pcmWorksheets->mSynchronize();
    mWriteHeader(stream);
    for (CmProjManItem* item :
         {static_cast<CmProjManItem*>(m_pcmSession.get()), static_cast<CmProjManItem*>(m_pcmHistory.get()),
          static_cast<CmProjManItem*>(m_pcmGraphs.get()), static_cast<CmProjManItem*>(m_pcmBriefolio.get()),
          static_cast<CmProjManItem*>(m_pcmRelatedDocs.get()),
          static_cast<CmProjManItem*>(m_pcmWorksheets.get())})
        item->mWrite(stream);
    g_cmProjManBrowser.mWrite(stream);
    writeI4(stream, m_pcmTreeView->mGetTreeWidth());
    writeI4(stream, m_pcmTreeView->mGetFocusPane());
    mEndWrite(stream);
}

void CmProjManRoot::mRead(CmIStream* stream) {
    mBeginItemRecord(stream);
    if (m_pcmWorksheets)
        m_pcmWorksheets->mSynchronize();
    mReadHeader(stream);
    for (CmProjManItem* item :
         {static_cast<CmProjManItem*>(m_pcmSession.get()), static_cast<CmProjManItem*>(m_pcmHistory.get()),
          static_cast<CmProjManItem*>(m_pcmGraphs.get()), static_cast<CmProjManItem*>(m_pcmBriefolio.get()),
          static_cast<CmProjManItem*>(m_pcmRelatedDocs.get()),
          static_cast<CmProjManItem*>(m_pcmWorksheets.get())})
        item->mRead(stream);
    g_cmProjManBrowser.mRead(stream);
    if (mBytesLeft(stream) < 8)
        mProjManRecordDamaged();
    const INT4 width = readI4(stream);
    const INT4 focus = readI4(stream);
    if (m_pcmTreeView != nullptr) {
        m_pcmTreeView->mSetTreeWidth(width);
        m_pcmTreeView->mSetFocusPane(focus);
    }
    mEndRead(stream);
}

void CmProjManRoot::mLoadSettings() {
    mReadSettings(nullptr);
    g_cmProjManBrowser.mLoadSettings();
    for (CmProjManItem* item :
         {static_cast<CmProjManItem*>(m_pcmSession.get()), static_cast<CmProjManItem*>(m_pcmHistory.get()),
          static_cast<CmProjManItem*>(m_pcmGraphs.get()), static_cast<CmProjManItem*>(m_pcmBriefolio.get()),
          static_cast<CmProjManItem*>(m_pcmRelatedDocs.get()),
          static_cast<CmProjManItem*>(m_pcmWorksheets.get())})
        item->mLoadSettings();
    if (m_pcmTreeView == nullptr)
        return;
    INT4 splitter = 155;
    mReadLong(kProjManSection, "SplitterPos", splitter);
    m_pcmTreeView->mSetTreeWidth(splitter);
    INT4 focus = 0;
    mReadLong(kProjManSection, "FocusPane", focus);
    m_pcmTreeView->mSetFocusPane(focus);
}

void CmProjManRoot::mSaveSettings() {
    mWriteSettings(nullptr);
    for (CmProjManItem* item :
         {static_cast<CmProjManItem*>(m_pcmSession.get()), static_cast<CmProjManItem*>(m_pcmHistory.get()),
          static_cast<CmProjManItem*>(m_pcmGraphs.get()), static_cast<CmProjManItem*>(m_pcmBriefolio.get()),
          static_cast<CmProjManItem*>(m_pcmRelatedDocs.get()),
          static_cast<CmProjManItem*>(m_pcmWorksheets.get())})
        item->mSaveSettings();
    g_cmProjManBrowser.mSaveSettings();
    if (m_pcmTreeView == nullptr)
        return;
    mWriteLong(kProjManSection, "SplitterPos", m_pcmTreeView->mGetTreeWidth());
    mWriteLong(kProjManSection, "FocusPane", m_pcmTreeView->mGetFocusPane());
}

void mProjManWriteState(CmIStream& stream) {
    mProjManTree().mGetRoot()->mWrite(&stream);
}

void mProjManReadState(CmIStream& stream) {
    mProjManTree().mGetRoot()->mRead(&stream);
}

void mProjManLoadSettings() {
    mProjManTree().mGetRoot()->mLoadSettings();
}

void mProjManSaveSettings() {
    mProjManTree().mGetRoot()->mSaveSettings();
}

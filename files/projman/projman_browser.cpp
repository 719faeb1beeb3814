#include "files/projman/projman_browser.h"

#include "base/assert.h"
#include "base/istream.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_item.h"
#include "files/projman/projman_stream.h"
#include "files/projman/projman_tree.h"
#include "host/win/splitter.h"
#include "host/win/window_place.h"
#include "services/yield_loop.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"

#include <algorithm>
#include <chrono>
#include <thread>

CmProjManBrowser g_cmProjManBrowser;

namespace {

using projman::readI4;
using projman::writeI4;

// The ten stored fields of a placement (its own length field is not stored).
void writePlacement(CmIStream* stream, const IniPlacement& p) {
    for (const INT4 v : {p.flags, p.showCmd, p.minPos.x, p.minPos.y, p.maxPos.x, p.maxPos.y, p.normalPos.left,
                         p.normalPos.top, p.normalPos.right, p.normalPos.bottom})
        writeI4(stream, v);
}

// A worksheet's data window into the browse place: restored when minimised, moved there, and
// brought in front of the other windows directly behind the project manager, which stays the
// active window; as every window the manager places, it is not activated on the way. (Without the
// window model's frame of the data windows only its own activation brings it up, and the manager
// is activated again after it.)
void placeBrowsedSheet(OwnerId sheet, const host::Rect& place, UINT4 frameWindow) {
    if (mIsFrameIconic(sheet))
        mRequestFrameShow(sheet, FrameShow::Normal);
    mRequestFrameRect(sheet, place);
    mProjManBringWorksheetWindowToFront(sheet, false);
    if (frameWindow != 0 && host::activeMdiChild(host::parentWindow(frameWindow)) != frameWindow)
        host::activateMdiChild(frameWindow);
}

} // namespace

void CmProjManBrowser::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mNewVersion(2);
    writeI4(stream, m_i4TreeWidth);
    writePlacement(stream, m_wpProjMan);
    writePlacement(stream, m_wpBrowsed);
    writeI4(stream, mBrowsedZOrder());
    mEndWrite(stream);
}

// The fields are read as far as the record holds them: a record of version 1 is 88 bytes long,
// shorter than its two placements, and what it lacks stays cleared.
void CmProjManBrowser::mRead(CmIStream* stream) {
    mBeginCheckedRead(stream);
    const auto next = [&](INT4& field) {
        if (mProjManStreamPosition(stream) + 4 <= m_streamPosEnd)
            field = readI4(stream);
    };
    next(m_i4TreeWidth);
    for (IniPlacement* p : {&m_wpProjMan, &m_wpBrowsed}) {
        *p = IniPlacement{};
        for (INT4* v : {&p->flags, &p->showCmd, &p->minPos.x, &p->minPos.y, &p->maxPos.x, &p->maxPos.y,
                        &p->normalPos.left, &p->normalPos.top, &p->normalPos.right, &p->normalPos.bottom})
            next(*v);
    }
    if (m_version > 1)
        next(m_i4BrowsedZOrder);
    mEndRead(stream);
}

namespace {
// The MDI client the project manager frame lives in (0 without a frame).
UINT4 projManClient() {
    CmProjManFrame* frame = mProjManFrame();
    return frame != nullptr ? host::parentWindow(frame->mGetWindow()) : 0;
}
} // namespace

INT4 CmProjManBrowser::mFindWindow() {
    const INT4 position = m_i4BrowsedZOrder;
    if (m_i4BrowsedZOrder >= 0)
        m_i4BrowsedZOrder = 0;
    m_i4BrowsedWindowZOrder = position < 0 ? -1 : position;
    m_hWndBrowsed = 0;
    const std::vector<host::WindowId> children = host::childWindows(projManClient());
    if (position >= 0 && static_cast<std::size_t>(position) < children.size())
        m_hWndBrowsed = children[static_cast<std::size_t>(position)];
    return m_i4BrowsedWindowZOrder;
}

namespace {

INT4 s_flashPause = 150;

host::WindowPlacement toHost(const IniPlacement& p) {
    host::WindowPlacement w;
    w.flags = p.flags;
    w.showCmd = p.showCmd;
    w.minX = p.minPos.x;
    w.minY = p.minPos.y;
    w.maxX = p.maxPos.x;
    w.maxY = p.maxPos.y;
    w.normal = host::Rect{p.normalPos.left, p.normalPos.top, p.normalPos.right, p.normalPos.bottom};
    return w;
}

IniPlacement fromHost(const host::WindowPlacement& w) {
    IniPlacement p;
    p.flags = w.flags;
    p.showCmd = w.showCmd;
    p.minPos = {w.minX, w.minY};
    p.maxPos = {w.maxX, w.maxY};
    p.normalPos = {w.normal.left, w.normal.top, w.normal.right, w.normal.bottom};
    return p;
}

void showUnminimized(UINT4 window) {
    if (host::showState(window) == host::ShowState::Minimized) {
        host::setShowState(window, host::ShowState::Normal);
        host::showWindow(window, true);
    }
}

} // namespace

void mRestoreMaximizedChild() {
    const UINT4 active = host::activeMdiChild(projManClient());
    if (active != 0 && host::showState(active) == host::ShowState::Maximized)
        host::setShowState(active, host::ShowState::Normal);
    // A maximised data window is a child of the main window too.
    if (const OwnerId data = mGetMaximizedFrame(); data != 0)
        mRequestFrameShow(data, FrameShow::Normal);
}

void mSetProjManFlashPause(INT4 milliseconds) {
    s_flashPause = milliseconds < 0 ? 0 : milliseconds;
}

void mPlaceWindow(UINT4 window, UINT4, INT4 x, INT4 y, INT4 width, INT4 height, bool flash) {
    mRestoreMaximizedChild();
    showUnminimized(window);
    const host::Rect place{x, y, x + width, y + height};
    CmProjManFrame* frame = mProjManFrame();
    const UINT4 projMan = frame != nullptr ? frame->mGetWindow() : 0;
    if (flash) {
        host::setWindowZOrder(window, 0);
        host::moveWindow(window, place);
        const host::Rect pm = host::windowRect(projMan);
        const host::Rect middle{place.left + width / 6, place.top + height / 6, place.right - width / 6,
                                place.bottom - height / 6};
        const host::Rect inside{std::max(middle.left, pm.left), std::max(middle.top, pm.top),
                                std::min(middle.right, pm.right), std::min(middle.bottom, pm.bottom)};
        const int flashes = inside == middle ? 6 : 4;
        mYieldLoop();
        for (int i = 0; i < flashes; ++i) {
            if (i > 0 && s_flashPause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(s_flashPause));
            host::flashWindow(window);
        }
    }
    if (projMan != 0 && host::parentWindow(projMan) == host::parentWindow(window))
        host::setWindowZOrder(window, projMan);
    host::moveWindow(window, place);
}

void mPlaceWindowInFront(UINT4 window) {
    if (window == 0 || !host::isWindow(window))
        return;
    const host::Rect r = host::windowRect(window);
    mPlaceWindow(window, 0, r.left, r.top, r.width(), r.height(), true);
}

bool CmProjManBrowser::mBrowse(CmProjManTreeView* tree, CmProjManItem* item, bool toggle) {
    CmProjManFrame* frame = tree != nullptr ? mFindProjManFrame(tree->mGetControl()) : nullptr;
    if (frame == nullptr)
        frame = mProjManFrame();
    const UINT4 frameWindow = frame != nullptr ? frame->mGetWindow() : 0;
    const UINT4 splitter = frame != nullptr ? frame->mGetSplitter() : 0;
    const UINT4 client = host::parentWindow(frameWindow);
    const INT4 width = item != nullptr ? item->mGetBrowseWidth() : 200;
    CmProjManItem* previous = m_pcmProjManItemBrowsed;
    const bool hadBrowsed = previous != nullptr;
    UINT4 restoreWindow = 0;
    OwnerId restoreSheet = 0;
    bool restoreProjMan = false, arrange = false, sameItem = false, ended = false;

    const auto end = [&] {
        if (m_pcmProjManItemBrowsed != nullptr) {
            m_pcmProjManItemBrowsed->mSetBrowsed(false);
            if (host::isWindow(m_hWndBrowsed))
                restoreWindow = m_hWndBrowsed;
            ended = true;
        }
        m_pcmProjManItemBrowsed = nullptr;
        m_hWndBrowsed = 0;
        restoreSheet = m_browsedSheet;
        m_browsedSheet = 0;
        restoreProjMan = true;
    };

    if (item == m_pcmProjManItemBrowsed) {
        if (toggle) {
            end();
        } else {
            sameItem = true;
            if (m_pcmProjManItemBrowsed != nullptr)
                m_hWndBrowsed = m_pcmProjManItemBrowsed->mSetBrowsed(true);
            arrange = true;
        }
    } else {
        if (m_pcmProjManItemBrowsed != nullptr)
            end();
        if (item != nullptr && item->mCanBrowse()) {
            m_pcmProjManItemBrowsed = item;
            m_hWndBrowsed = item->mSetBrowsed(true);
            restoreProjMan = false;
            arrange = true;
        }
    }
    if (!host::isWindow(m_hWndBrowsed))
        m_hWndBrowsed = 0;
    // An item without a window of its own may show a worksheet's data window beside the manager.
    const OwnerId sheet = arrange && m_hWndBrowsed == 0 && m_pcmProjManItemBrowsed != nullptr
                              ? m_pcmProjManItemBrowsed->mBrowsedWorksheet()
                              : 0;

    // Each item remembers how wide the project manager was left while it was browsed.
    if (ended && previous != nullptr && frameWindow != 0)
        previous->mSetBrowseWidth(host::getWindowPlacement(frameWindow).normal.width());

    if (restoreProjMan && frameWindow != 0) {
        host::splitterSetColumnInfo(splitter, 0, m_i4TreeWidth, 0);
        host::splitterRecalcLayout(splitter);
        host::setWindowPlacement(frameWindow, toHost(m_wpProjMan));
        frame->mOnSize();
    }

    const host::Rect area = host::windowRect(client);
    if (arrange && frameWindow != 0) {
        if (!hadBrowsed) {
            m_wpProjMan = fromHost(host::getWindowPlacement(frameWindow));
            INT4 current = 0, minimum = 0;
            host::splitterColumnInfo(splitter, 0, current, minimum);
            m_i4TreeWidth = current;
        }
        if (m_hWndBrowsed != 0 || sheet != 0) {
            mRestoreMaximizedChild();
            host::splitterSetColumnInfo(splitter, 0, 0, 0);
            host::setShowState(frameWindow, host::ShowState::Normal);
            host::moveWindow(frameWindow, host::Rect{0, 0, width, area.height()});
        } else {
            host::setShowState(frameWindow, host::ShowState::Maximized);
            host::moveWindow(frameWindow, host::Rect{0, 0, area.width(), area.height()});
            host::splitterSetColumnInfo(splitter, 0, m_i4TreeWidth, 0);
        }
        frame->mOnSize();
    }

    if (restoreWindow != 0)
        host::setWindowPlacement(restoreWindow, toHost(m_wpBrowsed));
    if (restoreSheet != 0 && restoreSheet != sheet && m_sheetRectKept)
        mRequestFrameRect(restoreSheet, m_sheetRect);

    if (sheet != 0) {
        // the data window beside the narrowed manager, its rectangle kept for the end of browsing
        if (m_browsedSheet != sheet && restoreSheet != sheet)
            m_sheetRectKept = mGetFrameRect(sheet, m_sheetRect);
        placeBrowsedSheet(sheet, host::Rect{width, 0, area.width(), area.height()}, frameWindow);
        m_browsedSheet = sheet;
    }

    if (arrange && m_hWndBrowsed != 0) {
        mRestoreMaximizedChild();
        if (!sameItem)
            m_wpBrowsed = fromHost(host::getWindowPlacement(m_hWndBrowsed));
        showUnminimized(m_hWndBrowsed);
        if (frameWindow != 0)
            host::setWindowZOrder(m_hWndBrowsed, frameWindow);
        host::moveWindow(m_hWndBrowsed, host::Rect{width, 0, area.width(), area.height()});
    }
    return true;
}

INT4 CmProjManBrowser::mBrowsedZOrder() const {
    if (!host::isWindow(m_hWndBrowsed))
        return m_i4BrowsedWindowZOrder;
    const std::vector<host::WindowId> siblings = host::childWindows(host::parentWindow(m_hWndBrowsed));
    const auto at = std::find(siblings.begin(), siblings.end(), m_hWndBrowsed);
    return static_cast<INT4>(at - siblings.begin());
}

void CmProjManBrowser::mShowWindow(UINT4 window, CmProjManTreeView*) {
    if (m_pcmProjManItemBrowsed == nullptr)
        mAssert("m_pcmProjManItemBrowsed", "ProjManBrowser", __LINE__);
    CmProjManFrame* frame = mProjManFrame();
    const UINT4 frameWindow = frame != nullptr ? frame->mGetWindow() : 0;
    const host::Rect area = host::windowRect(host::parentWindow(frameWindow));
    const INT4 right = host::getWindowPlacement(frameWindow).normal.right;
    const IniPlacement saved = fromHost(host::getWindowPlacement(window));
    mPlaceWindow(window, 0, right, 0, area.width() - right, area.height(), false);
    if (host::isWindow(m_hWndBrowsed) && m_hWndBrowsed != window)
        host::setWindowPlacement(m_hWndBrowsed, toHost(m_wpBrowsed));
    if (window != m_hWndBrowsed)
        m_wpBrowsed = saved;
    m_hWndBrowsed = window;
}

void CmProjManBrowser::mShowWorksheet(OwnerId sheet) {
    CmProjManFrame* frame = mProjManFrame();
    const UINT4 frameWindow = frame != nullptr ? frame->mGetWindow() : 0;
    if (sheet == 0 || frameWindow == 0)
        return;
    if (m_browsedSheet != 0 && m_browsedSheet != sheet && m_sheetRectKept)
        mRequestFrameRect(m_browsedSheet, m_sheetRect);
    if (m_browsedSheet != sheet)
        m_sheetRectKept = mGetFrameRect(sheet, m_sheetRect);
    // (noted before the window moves, so that what its placing sets off keeps this one)
    m_browsedSheet = sheet;
    const host::Rect area = host::windowRect(host::parentWindow(frameWindow));
    const INT4 right = host::getWindowPlacement(frameWindow).normal.right;
    placeBrowsedSheet(sheet, host::Rect{right, 0, area.width(), area.height()}, frameWindow);
}

void CmProjManBrowser::mLoadSettings() {
    m_i4TreeWidth = 150;
    mReadLong(12160, "LeftPaneWidth", m_i4TreeWidth);
    mReadPlacement(12160, "WPProjMan", m_wpProjMan);
    mReadPlacement(12160, "WPBrowsed", m_wpBrowsed);
}

void CmProjManBrowser::mSaveSettings() {
    mWriteLong(12160, "LeftPaneWidth", m_i4TreeWidth);
    mWritePlacement(12160, "WPProjMan", m_wpProjMan);
    mWritePlacement(12160, "WPBrowsed", m_wpBrowsed);
}

void CmProjManBrowser::mReset() {
    m_wpBrowsed = IniPlacement{};
    m_wpProjMan = IniPlacement{};
    m_i4TreeWidth = 0;
    m_i4BrowsedZOrder = -1;
    m_i4BrowsedWindowZOrder = -1;
    m_pcmProjManItemBrowsed = nullptr;
    m_hWndBrowsed = 0;
}

void mProjManFindBrowsedWindow() {
    g_cmProjManBrowser.mFindWindow();
}

#include "files/projman/projman_browser.h"

#include "base/istream.h"
#include "files/projman/projman_item.h"
#include "files/projman/projman_stream.h"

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

} // namespace

void CmProjManBrowser::mWrite(CmIStream* stream) {
    mBeginWrite(stream);
    mNewVersion(2);
    writeI4(stream, m_i4TreeWidth);
    writePlacement(stream, m_wpProjMan);
    writePlacement(stream, m_wpBrowsed);
    writeI4(stream, m_i4BrowsedWindowZOrder);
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

INT4 CmProjManBrowser::mFindWindow() {
    const INT4 position = m_i4BrowsedZOrder;
    if (m_i4BrowsedZOrder >= 0)
        m_i4BrowsedZOrder = 0;
    m_i4BrowsedWindowZOrder = position < 0 ? -1 : position;
    return m_i4BrowsedWindowZOrder;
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
}

void mProjManFindBrowsedWindow() {
    g_cmProjManBrowser.mFindWindow();
}

#include "base/cursor.h"

#include "base/assert.h"
#include "base/memory.h"
#include "base/printf_format.h"
#include "host/cursor/cursor.h"

#include <utility>
#include <vector>

namespace {

// The stack's pooled block holds the address of its array of (cursor shown, cursor before).
using CursorPairs = std::vector<std::pair<host::CursorHandle, host::CursorHandle>>;

CursorPairs* pairsOf(ZHANDLE stack) {
    if (!stack)
        return nullptr;
    auto** slot = static_cast<CursorPairs**>(mLock(stack));
    CursorPairs* pairs = slot ? *slot : nullptr;
    mUnlock(stack);
    return pairs;
}

host::CursorHandle loadCursor(UINT4 id, const char* function) {
    host::CursorHandle cursor = host::loadCursorResource(id);
    if (!cursor)
        cursor =
            host::loadSystemCursor(id == ZCURSOR_WAIT ? host::SYSTEM_CURSOR_WAIT : host::SYSTEM_CURSOR_ARROW);
    if (!cursor) {
        std::string text = zul::formatPrintf(std::string(function) +
                                                 " runtime error: Unable to load cursor resource id#: %lu",
                                             {static_cast<uint64_t>(id)});
        mMessageBox(text.c_str(), "Cursor", 0x10);
    }
    return cursor;
}

} // namespace

CmCursor::CmCursor(UINT4 systemCursorId, uint32_t window)
    : m_previousCursor(host::setCursor(host::loadSystemCursor(systemCursorId))), m_captureWindow(window) {
    if (window != 0)
        host::setCapture(window);
}

CmCursor::~CmCursor() {
    host::setCursor(m_previousCursor);
    if (m_captureWindow != 0 && host::captureWindow() == m_captureWindow)
        host::setCapture(0);
}

ZHANDLE mCursorInit() {
    ZHANDLE stack = mAlloc(MPOOL_DEFAULT, sizeof(CursorPairs*), 0);
    if (!stack)
        return nullptr;
    *static_cast<CursorPairs**>(mLock(stack)) = new CursorPairs;
    mUnlock(stack);
    return stack;
}

bool mCursorPush(ZHANDLE stack, UINT4 id) {
    CursorPairs* pairs = pairsOf(stack);
    if (!pairs)
        return false;
    host::CursorHandle cursor = loadCursor(id, "mCursorPush");
    if (!cursor)
        return false;
    pairs->emplace_back(cursor, host::setCursor(cursor));
    return true;
}

bool mCursorPop(ZHANDLE stack) {
    CursorPairs* pairs = pairsOf(stack);
    if (!pairs || pairs->empty())
        return false;
    host::setCursor(pairs->back().second);
    pairs->pop_back();
    return true;
}

bool mCursorSet(ZHANDLE, UINT4 id) {
    host::CursorHandle cursor = loadCursor(id, "mCursorSet");
    if (!cursor)
        return false;
    host::setCursor(cursor);
    return true;
}

bool mCursorTerminate(ZHANDLE stack) {
    if (!stack)
        return false;
    delete pairsOf(stack);
    mFree(stack);
    return true;
}

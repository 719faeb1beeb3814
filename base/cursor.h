// Cursors: a scoped cursor that shows a system cursor (and optionally captures the mouse) for
// the life of a block of code, and a cursor stack on which code pushes the program's own cursors
// and pops back to whatever was shown before.
#pragma once
#include "base/types.h"

#include <cstdint>

// System cursor ids.
enum : UINT4 { ZCURSOR_ARROW = 32512, ZCURSOR_WAIT = 32514 };

class CmCursor {
public:
    // Shows the system cursor `systemCursorId`; with a window, captures the mouse for it.
    explicit CmCursor(UINT4 systemCursorId = ZCURSOR_ARROW, uint32_t window = 0);
    // Shows the cursor shown before and releases a capture the constructor took.
    ~CmCursor();
    CmCursor(const CmCursor&) = delete;
    CmCursor& operator=(const CmCursor&) = delete;

private:
    uint32_t m_previousCursor;
    uint32_t m_captureWindow;
};

// A new, empty cursor stack.
ZHANDLE mCursorInit();
// Shows the program's cursor `id` (or, without one, the system wait cursor for 32514 and the arrow
// otherwise) and pushes it with the cursor shown before. False, after a message box, when no
// cursor can be loaded.
bool mCursorPush(ZHANDLE stack, UINT4 id);
// Removes the top entry and shows the cursor that was shown before it; false when empty.
bool mCursorPop(ZHANDLE stack);
// Shows a cursor like mCursorPush without changing the stack.
bool mCursorSet(ZHANDLE stack, UINT4 id);
// Frees the stack.
bool mCursorTerminate(ZHANDLE stack);

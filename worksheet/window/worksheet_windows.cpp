#include "worksheet/window/worksheet_windows.h"

#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdint>

INT4 mShouldOpenNewWorksheet() {
    // An empty worksheet nobody has touched yet (the one a session starts with) takes the file,
    // when it is the only one open.
    const CmWorksheet* current = mGetCurrentWorksheet();
    return current != nullptr && current->mIsEmpty() && current->mIsUntouched() && mGetWorksheetCt() == 1 ? 0
                                                                                                          : 1;
}

void mBringAWindowToTop(void* window) {
    const host::WindowId main = host::mainWindow();
    const auto given = static_cast<host::WindowId>(reinterpret_cast<std::uintptr_t>(window));
    if (main == 0 || !host::isWindowShown(main) || given == 0 || !host::isWindow(given))
        return;
    // The frame is the MDI child that holds the window (the window itself when it is one).
    host::WindowId frame = given;
    while (frame != 0 && host::windowKind(frame) != host::WindowKind::MdiChild)
        frame = host::parentWindow(frame);
    if (frame == 0)
        return;
    const host::WindowId client = host::parentWindow(frame);
    if (host::showState(frame) == host::ShowState::Minimized)
        host::sendMessage(client, host::WM_MDIRESTORE, frame, 0);
    host::sendMessage(client, host::WM_MDIACTIVATE, frame, 0);
    host::setWindowZOrder(frame, 0);
}

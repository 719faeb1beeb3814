#include "app/startup/memory_error_handler.h"

#include "files/file_manager.h"
#include "host/resource/strings.h"
#include "host/sys/process.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

namespace {

std::string lowMemoryText(unsigned id) {
    std::string t;
    host::loadString(id, t);
    return t;
}

} // namespace

std::string mEmergencySaveAndReport() {
    // The box tells what happened, so it comes after the save.
    const bool saved = mSaveEmergencyProject();
    const std::string message = lowMemoryText(saved ? MSG_LOW_MEMORY_SAVED : MSG_LOW_MEMORY_NOT_SAVED);
    host::showMessageBox(host::mainWindow(), message, "KESTRIX", host::MB_OK | host::MB_ICONSTOP);
    return message;
}

bool mMemAllocErrorHandler(MMEM_ERROR, MPOOLS, UINT4) {
    mEmergencySaveAndReport();
    host::showMessageBox(host::mainWindow(), lowMemoryText(MSG_RESTART_ADVICE), "KESTRIX",
                         host::MB_OK | host::MB_ICONSTOP);
    host::fatalExit(-1);
}

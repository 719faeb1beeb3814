#include "app/memory_error_handler.h"

#include "files/file_manager.h"
#include "host/resource/strings.h"
#include "host/sys/process.h"
#include "host/win/msgbox.h"

namespace {

constexpr unsigned kSavedMessage = 5407;    // the worksheet has been saved in DODIVOR.KPJ
constexpr unsigned kNotSavedMessage = 48160; // the workspace could not be saved
constexpr unsigned kRestartMessage = 5408;

std::string text(unsigned id) {
    std::string t;
    host::loadString(id, t);
    return t;
}

} // namespace

std::string mEmergencySaveAndReport() {
    // The box tells what happened, so it comes after the save.
    const bool saved = mSaveEmergencyProject();
    const std::string message = text(saved ? kSavedMessage : kNotSavedMessage);
    host::showMessageBox(host::mainWindow(), message, "KESTRIX", host::MB_OK | host::MB_ICONSTOP);
    return message;
}

bool mMemAllocErrorHandler(MMEM_ERROR, MPOOLS, UINT4) {
    mEmergencySaveAndReport();
    host::showMessageBox(host::mainWindow(), text(kRestartMessage), "KESTRIX", host::MB_OK | host::MB_ICONSTOP);
    host::fatalExit(-1);
}

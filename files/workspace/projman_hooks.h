// What the project file keeps of the project manager (files/projman/, which stands above it) and
// what it tells the project manager: its settings, report and related documents, the frame whose
// placement the project keeps, and the changes of the project's name and description. The
// project manager installs them with the layer hooks (mInstallProjManHooks,
// files/projman/projman_notify.h); until then a project keeps and tells nothing of it.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

class CmIStream;
class CmWorkSpace;

struct CmProjManHooks {
    // The project was named or renamed; its description changed.
    void (*nameChanged)(const CmWorkSpace& project) = nullptr;
    void (*descriptionChanged)(const CmWorkSpace& project) = nullptr;
    // Ends the edits under way before the project is written.
    void (*commitEdits)() = nullptr;
    // After a project is read: the window the project manager browsed, found again.
    void (*findBrowsedWindow)() = nullptr;
    // The project manager's frame, 0 before it is made.
    host::WindowId (*frameWindow)() = nullptr;
    // The project manager's settings.
    void (*writeState)(CmIStream& stream) = nullptr;
    void (*readState)(CmIStream& stream) = nullptr;
    // The report: whether it is kept in the old (RTF) form, and its record in either form (0 or
    // the failure).
    bool (*reportInOldForm)() = nullptr;
    INT4 (*writeReport)(CmIStream& stream, bool oldForm) = nullptr;
    INT4 (*readReport)(CmIStream& stream, bool oldForm) = nullptr;
    // The related documents: how many, and their record.
    INT4 (*relatedDocCount)() = nullptr;
    void (*writeRelatedDocs)(CmIStream& stream) = nullptr;
    void (*readRelatedDocs)(CmIStream& stream) = nullptr;
};

inline CmProjManHooks& mProjManHooks() {
    static CmProjManHooks hooks;
    return hooks;
}

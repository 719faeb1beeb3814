// The project manager's parts of a project file: its window's placement and caption, its settings
// ("ProjmanSettings"), the report (the report record, or the older plain rich text) and the
// related documents.
#include "base/istream.h"
#include "files/workspace/projman_hooks.h"
#include "files/workspace/window_parts.h"
#include "files/workspace/workspace.h"
#include "files/workspace/workspace_parts.h"
#include "host/storage/storage.h"

namespace {

// The "UI" storage of one part's stream, released at the end.
struct UiStorage {
    host::Storage* p = nullptr;
    ~UiStorage() {
        if (p != nullptr)
            p->release();
    }
};

// A part's stream failure (also a record found damaged) ends that part alone: what it applied
// stays, the project goes on with its other parts.
template <class Fn> int guarded(Fn fn) {
    try {
        return fn();
    } catch (CmIStreamException& e) {
        e.mHandleException();
        return 1;
    }
}

// A part kept in one stream of the project: the stream is created under the part's storage name
// for writing and opened under the name the directory gave for reading.
class CmOneStreamPart : public CmWorkSpacePart {
public:
    using CmWorkSpacePart::CmWorkSpacePart;

    int mWrite(host::Storage* root, INT4 level) override {
        UiStorage ui;
        CmIStream stream;
        m_entry.storageName = mNewStorageName();
        if (const int r = mCreateStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        return mWriteStream(stream, level);
    }

    int mRead(host::Storage* root) override {
        UiStorage ui;
        CmIStream stream;
        if (const int r = mOpenStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        return guarded([&] { return mReadStream(stream); });
    }

protected:
    virtual std::string mNewStorageName() const = 0;
    // Both set the entry's level and answer 0 or the failure.
    virtual int mWriteStream(CmIStream& stream, INT4 level) = 0;
    virtual int mReadStream(CmIStream& stream) = 0;
};

// The project manager's MDI child frame, when it has been made.
host::WindowId projManFrameWindow() {
    const CmPartWindowHooks& hooks = mPartWindowHooks();
    if (hooks.projectManagerFrame)
        return hooks.projectManagerFrame();
    const CmProjManHooks& projMan = mProjManHooks();
    return projMan.frameWindow != nullptr ? projMan.frameWindow() : 0;
}

// The project manager's window: nothing is written but its entry, which keeps the frame's caption
// and placement.
class CmProjManWindowPart : public CmWorkSpaceWindowPart {
public:
    explicit CmProjManWindowPart(CmWorkSpace& ws) : CmWorkSpaceWindowPart(ws, false) {
        m_entry.type = WSPART_PROJMAN_WINDOW;
        mSetFrame(projManFrameWindow());
        mCapture();
    }
    CmProjManWindowPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpaceWindowPart(ws, e, false) {}

    int mRead(host::Storage*) override {
        mSetFrame(projManFrameWindow());
        return 0;
    }
    bool mRestorePlacement() override { return mRestoreAlwaysShownPlacement(); }
};

class CmProjManSettingsPart : public CmOneStreamPart {
public:
    explicit CmProjManSettingsPart(CmWorkSpace& ws) : CmOneStreamPart(ws) {
        m_entry.type = WSPART_PROJMAN_SETTINGS;
        m_entry.storageName = "ProjmanSettings";
    }
    CmProjManSettingsPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmOneStreamPart(ws, e) {}

protected:
    std::string mNewStorageName() const override { return "ProjmanSettings"; }
    int mWriteStream(CmIStream& stream, INT4) override {
        m_entry.level = 0;
        if (const CmProjManHooks& projMan = mProjManHooks(); projMan.writeState != nullptr)
            projMan.writeState(stream);
        return 0;
    }
    int mReadStream(CmIStream& stream) override {
        if (const CmProjManHooks& projMan = mProjManHooks(); projMan.readState != nullptr)
            projMan.readState(stream);
        return 0;
    }
};

class CmReportPart : public CmOneStreamPart {
public:
    CmReportPart(CmWorkSpace& ws, INT4 ordinal) : CmOneStreamPart(ws) {
        const CmProjManHooks& projMan = mProjManHooks();
        const bool oldForm = projMan.reportInOldForm != nullptr && projMan.reportInOldForm();
        m_entry.type = oldForm ? WSPART_REPORT_RTF : WSPART_REPORT;
        m_entry.ordinal = ordinal;
        m_entry.title = "Report";
    }
    CmReportPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmOneStreamPart(ws, e) {}

protected:
    std::string mNewStorageName() const override { return mMakeStorageName("Report", m_entry.ordinal + 1); }
    int mWriteStream(CmIStream& stream, INT4 level) override {
        const bool oldForm = m_entry.type == WSPART_REPORT_RTF;
        m_entry.level = oldForm ? 0 : level;
        const CmProjManHooks& projMan = mProjManHooks();
        return projMan.writeReport != nullptr ? projMan.writeReport(stream, oldForm) : 0;
    }
    int mReadStream(CmIStream& stream) override {
        const CmProjManHooks& projMan = mProjManHooks();
        return projMan.readReport != nullptr ? projMan.readReport(stream, m_entry.type == WSPART_REPORT_RTF)
                                             : 0;
    }
};

class CmDocumentsPart : public CmOneStreamPart {
public:
    CmDocumentsPart(CmWorkSpace& ws, INT4 ordinal) : CmOneStreamPart(ws) {
        m_entry.type = WSPART_DOCUMENTS;
        m_entry.ordinal = ordinal;
        m_entry.title = "Documents";
    }
    CmDocumentsPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmOneStreamPart(ws, e) {}

protected:
    std::string mNewStorageName() const override {
        return mMakeStorageName("Documents", m_entry.ordinal + 1);
    }
    int mWriteStream(CmIStream& stream, INT4) override {
        m_entry.level = 0;
        if (const CmProjManHooks& projMan = mProjManHooks(); projMan.writeRelatedDocs != nullptr)
            projMan.writeRelatedDocs(stream);
        return 0;
    }
    int mReadStream(CmIStream& stream) override {
        if (const CmProjManHooks& projMan = mProjManHooks(); projMan.readRelatedDocs != nullptr)
            projMan.readRelatedDocs(stream);
        return 0;
    }
};

} // namespace

std::unique_ptr<CmWorkSpacePart> mMakeProjManSettingsPart(CmWorkSpace& ws) {
    return std::make_unique<CmProjManSettingsPart>(ws);
}

std::unique_ptr<CmWorkSpacePart> mMakeReportPart(CmWorkSpace& ws, INT4 ordinal) {
    return std::make_unique<CmReportPart>(ws, ordinal);
}

std::unique_ptr<CmWorkSpacePart> mMakeDocumentsPart(CmWorkSpace& ws, INT4 ordinal) {
    return std::make_unique<CmDocumentsPart>(ws, ordinal);
}

std::unique_ptr<CmWorkSpacePart> mMakeProjManWindowPart(CmWorkSpace& ws) {
    if (projManFrameWindow() == 0)
        return nullptr;
    return std::make_unique<CmProjManWindowPart>(ws);
}

std::unique_ptr<CmWorkSpacePart> mMakeProjManPartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& e) {
    switch (e.type) {
    case WSPART_PROJMAN_WINDOW:
        return std::make_unique<CmProjManWindowPart>(ws, e);
    case WSPART_PROJMAN_SETTINGS:
        return std::make_unique<CmProjManSettingsPart>(ws, e);
    case WSPART_REPORT:
    case WSPART_REPORT_RTF:
        return std::make_unique<CmReportPart>(ws, e);
    case WSPART_DOCUMENTS:
        return std::make_unique<CmDocumentsPart>(ws, e);
    default:
        return nullptr;
    }
}

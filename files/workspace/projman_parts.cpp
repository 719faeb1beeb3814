// The project manager's parts of a project file: its settings ("ProjmanSettings"), the report
// (the report record, or the older plain rich text) and the related documents.
#include "base/istream.h"
#include "files/projman/projman_root.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"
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

class CmProjManSettingsPart : public CmWorkSpacePart {
public:
    explicit CmProjManSettingsPart(CmWorkSpace& ws) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_PROJMAN_SETTINGS;
        m_entry.storageName = "ProjmanSettings";
    }
    CmProjManSettingsPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        UiStorage ui;
        CmIStream stream;
        if (const int r = mCreateStream(root, &ui.p, stream.mGetStreamPointer(), "ProjmanSettings"))
            return r;
        m_entry.level = 0;
        mProjManWriteState(stream);
        return 0;
    }

    int mRead(host::Storage* root) override {
        UiStorage ui;
        CmIStream stream;
        if (const int r = mOpenStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        return guarded([&] {
            mProjManReadState(stream);
            return 0;
        });
    }
};

class CmReportPart : public CmWorkSpacePart {
public:
    CmReportPart(CmWorkSpace& ws, INT4 ordinal) : CmWorkSpacePart(ws) {
        m_entry.type = mGetReportDoc().mSaveReportInOldFormat() ? WSPART_REPORT_RTF : WSPART_REPORT;
        m_entry.ordinal = ordinal;
        m_entry.title = "Report";
    }
    CmReportPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4 level) override {
        UiStorage ui;
        CmIStream stream;
        m_entry.storageName = mMakeStorageName("Report", m_entry.ordinal + 1);
        if (const int r = mCreateStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        if (m_entry.type == WSPART_REPORT_RTF) {
            m_entry.level = 0;
            return mGetReportDoc().mWriteRtfStream(stream);
        }
        m_entry.level = level;
        return mGetReportDoc().mWriteRecord(stream);
    }

    int mRead(host::Storage* root) override {
        UiStorage ui;
        CmIStream stream;
        if (const int r = mOpenStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        return guarded([&] {
            return m_entry.type == WSPART_REPORT_RTF ? mGetReportDoc().mReadRtfStream(stream)
                                                     : mGetReportDoc().mReadRecord(stream);
        });
    }
};

class CmDocumentsPart : public CmWorkSpacePart {
public:
    CmDocumentsPart(CmWorkSpace& ws, INT4 ordinal) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_DOCUMENTS;
        m_entry.ordinal = ordinal;
        m_entry.title = "Documents";
    }
    CmDocumentsPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        UiStorage ui;
        CmIStream stream;
        m_entry.storageName = mMakeStorageName("Documents", m_entry.ordinal + 1);
        if (const int r = mCreateStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        m_entry.level = 0;
        mGetRelatedDocs().mWrite(&stream);
        return 0;
    }

    int mRead(host::Storage* root) override {
        UiStorage ui;
        CmIStream stream;
        if (const int r = mOpenStream(root, &ui.p, stream.mGetStreamPointer(), m_entry.storageName))
            return r;
        return guarded([&] {
            mGetRelatedDocs().mRead(&stream);
            return 0;
        });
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

std::unique_ptr<CmWorkSpacePart> mMakeProjManPartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& e) {
    switch (e.type) {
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

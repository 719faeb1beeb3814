// The parts of a project file. Each part knows one kind of element (a worksheet, the session,
// the history, the description, the engine state ...): it is made from the running session when
// a project is saved, or from its index entry when one is read, and writes or reads its own
// stream or storage inside the project file.
#pragma once
#include "base/types.h"
#include "files/workspace/workspace_entry.h"
#include "worksheet/owner_id.h"

#include <memory>
#include <string>

namespace host {
class Storage;
class Stream;
} // namespace host
class CmWorkSpace;

class CmWorkSpacePart {
public:
    explicit CmWorkSpacePart(CmWorkSpace& workSpace) : m_workSpace(workSpace) {}
    CmWorkSpacePart(CmWorkSpace& workSpace, const CmWorkSpaceEntry& entry)
        : m_workSpace(workSpace), m_entry(entry) {}
    virtual ~CmWorkSpacePart() = default;

    // Writes or reads the part's data in the project's root storage; 0 is success.
    virtual int mWrite(host::Storage* root, INT4 level);
    virtual int mRead(host::Storage* root);
    // Window arrangement after a read: hide the window, then show and restore it.
    virtual int mPrepare() { return 1; }
    virtual int mActivate() { return 0; }

    // Opens (reading: exclusive read) or creates (read-write) the stream `name` inside "UI".
    int mOpenStream(host::Storage* root, host::Storage** ui, host::Stream** stream, const std::string& name);
    int mCreateStream(host::Storage* root, host::Storage** ui, host::Stream** stream,
                      const std::string& name);

    INT4 mWriteEntry(host::Stream& index) const { return m_entry.mWrite(index); }
    INT4 mReadEntry(host::Stream& index) { return m_entry.mRead(index); }
    const CmWorkSpaceEntry& mGetEntry() const { return m_entry; }
    CmWorkSpaceEntry& mEntry() { return m_entry; }

protected:
    CmWorkSpace& m_workSpace;
    CmWorkSpaceEntry m_entry;
};

// Parts made from the running session when a project is saved.
std::unique_ptr<CmWorkSpacePart> mMakeWorksheetPart(CmWorkSpace& ws, OwnerId worksheet, INT4 ordinal);
std::unique_ptr<CmWorkSpacePart> mMakeSessionPart(CmWorkSpace& ws, INT4 ordinal);
std::unique_ptr<CmWorkSpacePart> mMakeHistoryPart(CmWorkSpace& ws, INT4 ordinal);
std::unique_ptr<CmWorkSpacePart> mMakeDialogsPart(CmWorkSpace& ws);
std::unique_ptr<CmWorkSpacePart> mMakeDescriptionPart(CmWorkSpace& ws);
std::unique_ptr<CmWorkSpacePart> mMakeStateVariablesPart(CmWorkSpace& ws);
std::unique_ptr<CmWorkSpacePart> mMakeGlobalAttributesPart(CmWorkSpace& ws);
std::unique_ptr<CmWorkSpacePart> mMakeMainWindowPart(CmWorkSpace& ws);

// The project manager's parts: its settings, the report (type 21 or 27 by the report's
// "SaveReportInOldFormat" flag) and the related documents.
std::unique_ptr<CmWorkSpacePart> mMakeProjManSettingsPart(CmWorkSpace& ws);
std::unique_ptr<CmWorkSpacePart> mMakeReportPart(CmWorkSpace& ws, INT4 ordinal);
std::unique_ptr<CmWorkSpacePart> mMakeDocumentsPart(CmWorkSpace& ws, INT4 ordinal);
// The project manager's part of an entry of type 21, 22, 25 or 27; null for other types.
std::unique_ptr<CmWorkSpacePart> mMakeProjManPartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& e);

// A part to read from an index entry; null for types this program does not read.
// `firstWorksheet` is true for the first worksheet part, which reuses the current worksheet.
std::unique_ptr<CmWorkSpacePart> mMakePartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& entry,
                                                    bool firstWorksheet);

// The description texts read by the last description part (the project takes them over).
struct CmDescriptionTexts {
    std::string creator, dates, comments;
};
bool mReadDescriptionStream(host::Storage* root, CmDescriptionTexts& out);

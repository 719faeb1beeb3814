#include "files/workspace/workspace_parts.h"

#include "base/compress.h"
#include "command/dialog/dialog_memory.h"
#include "dde/dde_links.h"
#include "files/file_manager.h"
#include "files/state_variables_part.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "files/workspace/graph_bindings.h"
#include "files/workspace/part_storage.h"
#include "files/workspace/stream_words.h"
#include "files/workspace/window_parts.h"
#include "files/workspace/workspace.h"
#include "host/resource/strings.h"
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "session/history.h"
#include "session/line_store.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdio>
#include <vector>

using namespace wsstream;

namespace {

// A counted text; its length must fit in the rest of the stream.

std::string workspaceFileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- worksheet ----

// A data window's frame state as a placement's show command, and back.
int32_t showCommandOf(FrameShow show) {
    return show == FrameShow::Minimized   ? host::SW_SHOWMINIMIZED
           : show == FrameShow::Maximized ? host::SW_SHOWMAXIMIZED
                                          : host::SW_SHOWNORMAL;
}
FrameShow frameShowOf(int32_t showCommand) {
    return showCommand == host::SW_SHOWMINIMIZED   ? FrameShow::Minimized
           : showCommand == host::SW_SHOWMAXIMIZED ? FrameShow::Maximized
                                                   : FrameShow::Normal;
}

class CmWorksheetPart : public CmWorkSpaceWindowPart {
public:
    CmWorksheetPart(CmWorkSpace& ws, OwnerId owner, INT4 ordinal)
        : CmWorkSpaceWindowPart(ws, false), m_owner(owner) {
        m_entry.type = WSPART_WORKSHEET;
        m_entry.ordinal = ordinal;
        if (const CmWorksheet* w = mFindWorksheet(owner)) {
            m_entry.title = w->mGetTitle().str();
            m_entry.fileName = workspaceFileNamePart(w->mGetFileName().str());
        } else {
            host::loadString(10000, m_entry.title);
        }
        // The worksheet frames know the rectangle the windows told them and how the window is
        // shown: normal, minimised or maximised (a test may install a hook in their place).
        host::WindowPlacement p = mEntryPlacement(m_entry);
        const CmPartWindowHooks& hooks = mPartWindowHooks();
        if (hooks.getWorksheetPlacement ? hooks.getWorksheetPlacement(owner, p)
                                        : mGetFrameRect(owner, p.normal)) {
            if (!hooks.getWorksheetPlacement)
                p.showCmd = showCommandOf(mGetFrameShow(owner));
            mStoreEntryPlacement(m_entry, p);
        } else if (mFindWorksheet(owner) != nullptr) {
            m_entry.showCommand = showCommandOf(mGetFrameShow(owner));
        }
        if (m_entry.showCommand == host::SW_SHOWMINIMIZED)
            m_entry.placementFlags = 1; // the minimised position is set
    }
    CmWorksheetPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e, bool first)
        : CmWorkSpaceWindowPart(ws, e, false), m_first(first) {}

    int mWrite(host::Storage* root, INT4 level) override {
        Ref<host::Storage> sheets, storage;
        m_entry.storageName = mMakeStorageName(m_entry.title, m_entry.ordinal + 1);
        if (openOrCreateStorage(root, "Worksheets", sheets.out()) != host::S_OK ||
            openOrCreateStorage(sheets.p, m_entry.storageName, storage.out()) != host::S_OK)
            return m_workSpace.mReportError(WSERR_WRITE_WORKSHEET, m_entry.title.c_str());
        CmWorksheet* w = mFindWorksheet(m_owner);
        if (w == nullptr)
            return m_workSpace.mReportError(WSERR_WRITE_WORKSHEET, m_entry.title.c_str());
        mSetTempCurrentWorksheet(m_owner, true);
        INT4 result = 1;
        try {
            result = mWriteWorksheetStorage(*w, storage.p, level, WORKSHEET_FILE_13);
        } catch (...) {
            mSetTempCurrentWorksheet(m_owner, false);
            throw;
        }
        mSetTempCurrentWorksheet(m_owner, false);
        if (result != 0)
            return m_workSpace.mReportError(WSERR_WRITE_WORKSHEET, m_entry.title.c_str());
        m_entry.level = level;
        return 0;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> sheets, storage;
        host::HRESULT hr = root->openStorage("Worksheets", kReadMode, sheets.out());
        if (hr == host::S_OK)
            hr = sheets->openStorage(m_entry.storageName, kReadMode, storage.out());
        if (hr != host::S_OK)
            return hr;
        OwnerId owner = 0;
        CmWorksheet* current = mGetCurrentWorksheet();
        if (m_first && current != nullptr && current->mIsEmpty()) {
            owner = current->mGetOwner();
        } else {
            owner = mCreateDeditWindow();
            if (owner == 0)
                return m_workSpace.mReportError(WSERR_READ_WORKSHEET, m_entry.title.c_str());
            mSetCurrentWorksheet(owner);
        }
        CmWorksheet* w = mFindWorksheet(owner);
        mSetFrameCaption(owner, m_entry.title);
        const INT4 result = w != nullptr ? mReadWorksheetStorage(*w, storage.p) : 1;
        switch (result) {
        case 0:
            w->mSetFileName(m_entry.fileName.c_str());
            w->mSetTitle(m_entry.title.c_str(), false);
            mSetFrameCaption(owner, m_entry.title);
            // The links saved with the worksheet are opened again, now that it has its title.
            mDDEReopenReadLinks();
            if (m_entry.extra == 0)
                m_entry.extra = 1;
            m_owner = owner;
            return 0;
        case host::STG_E_FILENOTFOUND:
            return m_workSpace.mReportError(WSERR_NO_WORKSHEET);
        case host::STG_E_TOOMANYOPENFILES:
            return m_workSpace.mReportError(WSERR_TOO_MANY_FILES);
        case host::STG_E_ACCESSDENIED:
            return m_workSpace.mReportError(WSERR_NO_PERMISSION);
        case host::STG_E_INSUFFICIENTMEMORY:
            return m_workSpace.mReportError(WSERR_NO_MEMORY);
        case host::STG_E_INVALIDNAME:
            return m_workSpace.mReportError(WSERR_INVALID_NAME);
        default:
            return m_workSpace.mReportError(WSERR_READ_WORKSHEET, m_entry.title.c_str());
        }
    }

    int mPrepare() override { return 0; }

    bool mRestorePlacement() override {
        if (m_owner == 0 || mFindWorksheet(m_owner) == nullptr)
            return false;
        mClampPlacement(m_entry, mMainWindowBounds(), false);
        const host::WindowPlacement p = mEntryPlacement(m_entry);
        const CmPartWindowHooks& hooks = mPartWindowHooks();
        if (hooks.setWorksheetPlacement) {
            if (mHasNormalRectangle(m_entry))
                hooks.setWorksheetPlacement(m_owner, p);
            mSetFrameIconic(m_owner, p.showCmd == host::SW_SHOWMINIMIZED);
            return true;
        }
        // Through the frames' requests, so that a data window already on the screen (the empty
        // worksheet a project is read into) moves too: the normal rectangle first, then the
        // show state, which then applies to the frame in its new place.
        if (mHasNormalRectangle(m_entry))
            mRequestFrameRect(m_owner, p.normal);
        const FrameShow show = frameShowOf(p.showCmd);
        if (show != mGetFrameShow(m_owner))
            mRequestFrameShow(m_owner, show);
        return true;
    }
    // The worksheet took its title when it was read.
    bool mRestoreTitle() override { return true; }

    int mActivate() override {
        // The worksheet read last among those activated (the one saved on top) ends current.
        if (m_owner != 0 && mFindWorksheet(m_owner) != nullptr) {
            mRestore();
            mSetCurrentWorksheet(m_owner);
            // Brought to the top and made the active window: the parts are activated in reverse
            // order, so the current worksheet, saved first, ends active.
            mActivateWorksheetFrame(m_owner);
        }
        return 0;
    }

private:
    OwnerId m_owner = 0;
    bool m_first = false;
};

// ---- session ----

host::WindowId sessionView() {
    const CmPartWindowHooks& hooks = mPartWindowHooks();
    return hooks.sessionView ? hooks.sessionView() : 0;
}

class CmSessionPart : public CmWorkSpaceWindowPart {
public:
    CmSessionPart(CmWorkSpace& ws, INT4 ordinal) : CmWorkSpaceWindowPart(ws, false) {
        m_entry.type = WSPART_SESSION;
        m_entry.ordinal = ordinal;
        mSetView(sessionView());
        mCapture();
        if (m_entry.title.empty())
            m_entry.title = "Session";
    }
    CmSessionPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpaceWindowPart(ws, e, false) {}

    int mWrite(host::Storage* root, INT4 level) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        m_entry.storageName = mMakeStorageName(m_entry.title, m_entry.ordinal + 1);
        if (const int r = mCreateStream(root, ui.out(), s.out(), m_entry.storageName))
            return r;
        CmSession& session = mSessionView();
        session.mWriteRecord(s.p, level);
        Ref<host::Storage> ui2;
        Ref<host::Stream> attributes;
        if (const int r = mCreateStream(root, ui2.out(), attributes.out(), "SessionAttributes"))
            return r;
        const unsigned char bytes[2] = {static_cast<unsigned char>(session.mEnableCommands(2) != 0 ? 1 : 0),
                                        static_cast<unsigned char>(session.mOutputReadOnly(2) != 0 ? 1 : 0)};
        if (!writeBytes(*attributes.p, bytes, 2))
            return 1;
        m_entry.level = level;
        return 0;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mOpenStream(root, ui.out(), s.out(), m_entry.storageName))
            return r;
        INT4 level = 0;
        if (!readWord(*s.p, level))
            return 1;
        s->seek(-4, host::STREAM_SEEK_CUR, nullptr);
        if (level < 0 || level > 4) {
            m_workSpace.mReportError(WSERR_SESSION_COMPRESSION);
            return 1;
        }
        if (mSessionView().mReadRecord(s.p) != 0)
            return 1;
        Ref<host::Storage> ui2;
        Ref<host::Stream> attributes;
        if (mOpenStream(root, ui2.out(), attributes.out(), "SessionAttributes") == 0)
            m_haveAttributes = readBytes(*attributes.p, m_attributes, 2);
        mSetView(sessionView());
        return 0;
    }

    bool mRestorePlacement() override { return mRestoreAlwaysShownPlacement(); }
    // The session keeps its own caption.
    bool mRestoreTitle() override { return true; }

    int mActivate() override {
        CmWorkSpaceWindowPart::mActivate();
        if (m_haveAttributes) {
            CmSession& session = mSessionView();
            session.mOutputReadOnly(m_attributes[1] == 0 ? 0 : 1);
            session.mEnableCommands(m_attributes[0] != 0 ? 1 : 0);
        }
        return 0;
    }

private:
    unsigned char m_attributes[2] = {1, 0};
    bool m_haveAttributes = false;
};

// ---- history ----

class CmHistoryPart : public CmWorkSpacePart {
public:
    CmHistoryPart(CmWorkSpace& ws, INT4 ordinal) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_HISTORY;
        m_entry.ordinal = ordinal;
        m_entry.title = "History";
    }
    CmHistoryPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4 level) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        m_entry.storageName = mMakeStorageName("History", m_entry.ordinal + 1);
        if (const int r = mCreateStream(root, ui.out(), s.out(), m_entry.storageName))
            return r;
        std::string text;
        mHistory().mGetText(text);
        m_entry.level = 0;
        if (level != 0) {
            void* packed = nullptr;
            LONG32 packedLength = 0;
            std::string input = text;
            input.push_back('\0');
            if (mCompress(input.data(), static_cast<LONG32>(input.size()), &packed, &packedLength,
                          static_cast<INT2>(level)) == 1) {
                const bool ok = writeWord(*s.p, level) && writeWord(*s.p, packedLength) &&
                                writeBytes(*s.p, packed, static_cast<std::size_t>(packedLength));
                zulDeAlloc(packed);
                m_entry.level = level;
                return ok ? 0 : 1;
            }
            zulDeAlloc(packed);
        }
        return writeWord(*s.p, 0) && writeText(*s.p, text) ? 0 : 1;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mOpenStream(root, ui.out(), s.out(), m_entry.storageName))
            return r;
        INT4 level = -1;
        std::string text;
        if (!readWord(*s.p, level))
            return 1;
        if (level == 0) {
            if (!readText(*s.p, text))
                return 1;
        } else if (level >= 1 && level <= 4) {
            std::string packed;
            void* expanded = nullptr;
            LONG32 expandedLength = 0;
            if (!readText(*s.p, packed) ||
                mUncompress(packed.data(), static_cast<LONG32>(packed.size()), &expanded, &expandedLength,
                            static_cast<INT2>(level)) != 1) {
                m_workSpace.mReportError(WSERR_HISTORY_COMPRESSION);
                return 1;
            }
            text.assign(static_cast<const char*>(expanded), static_cast<std::size_t>(expandedLength));
            zulDeAlloc(expanded);
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
        } else {
            m_workSpace.mReportError(WSERR_HISTORY_COMPRESSION);
            return 1;
        }
        mHistory().mSetText(text);
        return 0;
    }
};

// ---- description ----

class CmDescriptionPart : public CmWorkSpacePart {
public:
    explicit CmDescriptionPart(CmWorkSpace& ws) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_DESCRIPTION;
        m_entry.title = "Description";
        m_entry.storageName = "Description";
    }
    CmDescriptionPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (mCreateStream(root, ui.out(), s.out(), "Description") != 0)
            return 0; // a description that cannot be stored is left out
        return writeText(*s.p, m_workSpace.mGetCreator()) && writeText(*s.p, m_workSpace.mGetDates()) &&
                       writeText(*s.p, m_workSpace.mGetComments())
                   ? 0
                   : 1;
    }

    int mRead(host::Storage* root) override {
        CmDescriptionTexts texts;
        mReadDescriptionStream(root, texts);
        m_workSpace.mSetCreator(texts.creator.c_str());
        m_workSpace.mSetDates(texts.dates.c_str());
        m_workSpace.mSetComments(texts.comments.c_str());
        return 0;
    }
};

// ---- state variables and global attributes ----

class CmStateVariablesStreamPart : public CmWorkSpacePart {
public:
    explicit CmStateVariablesStreamPart(CmWorkSpace& ws) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_STATE_VARIABLES;
        m_entry.title = "StateVariables";
        m_entry.storageName = "StateVariables";
    }
    CmStateVariablesStreamPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mCreateStream(root, ui.out(), s.out(), "StateVariables"))
            return r;
        const auto bytes = CmStateVariablesPart::mWrite();
        return writeBytes(*s.p, bytes.data(), bytes.size()) ? 0 : 1;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mOpenStream(root, ui.out(), s.out(), "StateVariables"))
            return r;
        std::array<uint8_t, CmStateVariablesPart::kSize> bytes{};
        if (!readBytes(*s.p, bytes.data(), bytes.size()))
            return 1;
        return CmStateVariablesPart::mRead(bytes) ? 0 : 1;
    }
};

class CmGlobalAttributesPart : public CmWorkSpacePart {
public:
    explicit CmGlobalAttributesPart(CmWorkSpace& ws) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_GLOBAL_ATTRIBUTES;
        m_entry.title = "GlobalAttributes";
        m_entry.storageName = "GlobalAttributes";
    }
    CmGlobalAttributesPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mCreateStream(root, ui.out(), s.out(), "GlobalAttributes"))
            return r;
        return writeWord(*s.p, 4) && writeWord(*s.p, mGetWorkBook().mGetCounter()) ? 0 : 1;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mOpenStream(root, ui.out(), s.out(), "GlobalAttributes"))
            return r;
        INT4 count = 0, counter = 0;
        if (readWord(*s.p, count) && count > 3 && readWord(*s.p, counter))
            mSetWorksheetCounter(counter);
        return 0;
    }
};

// ---- main window ----

class CmMainWindowPart : public CmWorkSpacePart {
public:
    explicit CmMainWindowPart(CmWorkSpace& ws) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_MAIN_WINDOW;
        m_entry.title = host::windowTitle(host::mainWindow());
    }
    CmMainWindowPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}
};

// ---- dialog settings ----

class CmDialogsPart : public CmWorkSpacePart {
public:
    explicit CmDialogsPart(CmWorkSpace& ws) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_DIALOGS;
        m_entry.title = "Dialogs";
        m_entry.storageName = "Dialogs";
    }
    CmDialogsPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mCreateStream(root, ui.out(), s.out(), "Dialogs"))
            return r;
        if (!copyFileToStream(g_DialogMemoryFile, *s.p)) {
            g_DialogMemoryFile.clear();
            return 0;
        }
        m_entry.fileName = workspaceFileNamePart(g_DialogMemoryFile);
        return 0;
    }

    // The stored settings go to a new file that this program names in its own temporary
    // folder; the file name kept in the project is never used as a path.
    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mOpenStream(root, ui.out(), s.out(), "Dialogs"))
            return r;
        if (!g_DialogMemoryFile.empty())
            host::removeTemporaryFile(g_DialogMemoryFile);
        g_DialogMemoryFile = host::createTemporaryFile(kDialogMemoryPrefix);
        if (g_DialogMemoryFile.empty() || !copyStreamToFile(*s.p, g_DialogMemoryFile)) {
            if (!g_DialogMemoryFile.empty())
                host::removeTemporaryFile(g_DialogMemoryFile);
            g_DialogMemoryFile.clear();
            return 1;
        }
        return 0;
    }
};

} // namespace

int CmWorkSpacePart::mWrite(host::Storage*, INT4) {
    return 0;
}

int CmWorkSpacePart::mRead(host::Storage*) {
    return 0;
}

int CmWorkSpacePart::mOpenStream(host::Storage* root, host::Storage** ui, host::Stream** stream,
                                 const std::string& name) {
    if (name.size() > static_cast<std::size_t>(STG_NAME_LENGTH))
        return 1;
    host::HRESULT hr = root->openStorage("UI", kReadMode, ui);
    if (hr != host::S_OK)
        return hr;
    return (*ui)->openStream(name, kReadMode, stream);
}

int CmWorkSpacePart::mCreateStream(host::Storage* root, host::Storage** ui, host::Stream** stream,
                                   const std::string& name) {
    if (name.size() > static_cast<std::size_t>(STG_NAME_LENGTH))
        return 1;
    host::HRESULT hr = openOrCreateStorage(root, "UI", ui);
    if (hr != host::S_OK)
        return hr;
    if ((*ui)->openStream(name, kWriteMode, stream) == host::S_OK)
        return host::S_OK;
    return (*ui)->createStream(name, kCreateMode, stream);
}

bool mReadDescriptionStream(host::Storage* root, CmDescriptionTexts& out) {
    Ref<host::Storage> ui;
    Ref<host::Stream> s;
    if (root->openStorage("UI", kReadMode, ui.out()) != host::S_OK ||
        ui->openStream("Description", kReadMode, s.out()) != host::S_OK)
        return false;
    CmDescriptionTexts texts;
    if (!readText(*s.p, texts.creator) || !readText(*s.p, texts.dates) || !readText(*s.p, texts.comments))
        return false;
    out = std::move(texts);
    return true;
}

std::unique_ptr<CmWorkSpacePart> mMakeWorksheetPart(CmWorkSpace& ws, OwnerId worksheet, INT4 ordinal) {
    return std::make_unique<CmWorksheetPart>(ws, worksheet, ordinal);
}
std::unique_ptr<CmWorkSpacePart> mMakeSessionPart(CmWorkSpace& ws, INT4 ordinal) {
    return std::make_unique<CmSessionPart>(ws, ordinal);
}
std::unique_ptr<CmWorkSpacePart> mMakeHistoryPart(CmWorkSpace& ws, INT4 ordinal) {
    return std::make_unique<CmHistoryPart>(ws, ordinal);
}
std::unique_ptr<CmWorkSpacePart> mMakeDialogsPart(CmWorkSpace& ws) {
    return std::make_unique<CmDialogsPart>(ws);
}
std::unique_ptr<CmWorkSpacePart> mMakeDescriptionPart(CmWorkSpace& ws) {
    return std::make_unique<CmDescriptionPart>(ws);
}
std::unique_ptr<CmWorkSpacePart> mMakeStateVariablesPart(CmWorkSpace& ws) {
    return std::make_unique<CmStateVariablesStreamPart>(ws);
}
std::unique_ptr<CmWorkSpacePart> mMakeGlobalAttributesPart(CmWorkSpace& ws) {
    return std::make_unique<CmGlobalAttributesPart>(ws);
}
std::unique_ptr<CmWorkSpacePart> mMakeMainWindowPart(CmWorkSpace& ws) {
    return std::make_unique<CmMainWindowPart>(ws);
}

std::unique_ptr<CmWorkSpacePart> mMakePartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& e,
                                                    bool firstWorksheet) {
    const CmWorkSpaceSwitches& sw = ws.mGetSwitches();
    switch (e.type) {
    case WSPART_MAIN_WINDOW:
        return std::make_unique<CmMainWindowPart>(ws, e);
    case WSPART_DESCRIPTION:
        return sw.openDescription ? std::make_unique<CmDescriptionPart>(ws, e) : nullptr;
    case WSPART_WORKSHEET:
        return sw.openWorksheets ? std::make_unique<CmWorksheetPart>(ws, e, firstWorksheet) : nullptr;
    case WSPART_SESSION:
        return sw.openSession ? std::make_unique<CmSessionPart>(ws, e) : nullptr;
    case WSPART_HISTORY:
        return sw.openProjMan ? std::make_unique<CmHistoryPart>(ws, e) : nullptr;
    case WSPART_STATE_VARIABLES:
        return sw.openVariables ? std::make_unique<CmStateVariablesStreamPart>(ws, e) : nullptr;
    case WSPART_GLOBAL_ATTRIBUTES:
        return sw.openVariables ? std::make_unique<CmGlobalAttributesPart>(ws, e) : nullptr;
    case WSPART_DIALOGS:
        return sw.openDialogs ? std::make_unique<CmDialogsPart>(ws, e) : nullptr;
    case WSPART_PROJMAN_WINDOW:
    case WSPART_PROJMAN_SETTINGS:
    case WSPART_REPORT:
    case WSPART_REPORT_RTF:
    case WSPART_DOCUMENTS:
        return sw.openProjMan ? mMakeProjManPartFromEntry(ws, e) : nullptr;
    case WSPART_GRAPH:
    case WSPART_GRAPH_ORDER:
        return sw.openGraphs && mGraphBindingsComplete(mGraphBindings()) ? mMakeGraphPartFromEntry(ws, e)
                                                                         : nullptr;
    case WSPART_GRAPH_DIALOG:
        return sw.openDialogs ? mMakeGraphPartFromEntry(ws, e) : nullptr;
    default:
        // Optimization plots and the project manager's window come with their own subsystems.
        return nullptr;
    }
}

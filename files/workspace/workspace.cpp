#include "files/workspace/workspace.h"

#include "host/sys/disk_names.h"
#include "host/sys/paths.h"

#include "base/istream.h"
#include "command/dialog/dialog_memory.h"
#include "files/conversion/worksheet_cell_converter.h"
#include "files/worksheet_file/worksheet_probes.h"
#include "files/workspace/graph_bindings.h"
#include "files/workspace/projman_hooks.h"
#include "files/workspace/window_parts.h"
#include "files/workspace/workspace_parts.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/storage/storage.h"
#include "host/win/msgbox.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

CmWorkSpace* g_pWorkSpace = nullptr;

namespace {

// The project manager hears of the project's new name and description (files/workspace/projman_hooks.h).
void tellNameChanged(const CmWorkSpace& project) {
    if (const CmProjManHooks& projMan = mProjManHooks(); projMan.nameChanged != nullptr)
        projMan.nameChanged(project);
}

void tellDescriptionChanged(const CmWorkSpace& project) {
    if (const CmProjManHooks& projMan = mProjManHooks(); projMan.descriptionChanged != nullptr)
        projMan.descriptionChanged(project);
}

constexpr const char* kIniFile = "KSX13.INI";
constexpr const char* kSection = "Project";
constexpr uint32_t kWorkspaceReadMode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kWorkspaceWriteMode = host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE;

struct ErrorMessage {
    UINT4 code;
    UINT4 id;
    INT4 severity;
};
constexpr ErrorMessage kErrors[] = {
    {WSERR_IO, 10110, WARNING_MSG},
    {WSERR_SESSION_COMPRESSION, 10112, WARNING_MSG},
    {WSERR_HISTORY_COMPRESSION, 10111, WARNING_MSG},
    {WSERR_NO_PERMISSION, 10080, WARNING_MSG},
    {WSERR_NO_WORKSHEET, 10081, WARNING_MSG},
    {WSERR_NO_MEMORY, 10082, WARNING_MSG},
    {WSERR_INVALID_NAME, 10083, WARNING_MSG},
    {WSERR_TOO_MANY_FILES, 10084, WARNING_MSG},
    {WSERR_READ_WORKSHEET, 10156, WARNING_MSG},
    {WSERR_READ_GRAPH, 10113, WARNING_MSG},
    {WSERR_READ_PROJECT, 10114, WARNING_MSG},
    {WSERR_WRITE_WORKSHEET, 10115, WARNING_MSG},
    {WSERR_WRITE_GRAPH, 10116, WARNING_MSG},
    {WSERR_WRITE_PROJECT, 10117, WARNING_MSG},
    {WSERR_READ_ABORTED, 10121, NOTE_MSG},
    {WSERR_SAVE_ABORTED, 10122, NOTE_MSG},
    {WSERR_TOO_MANY_GRAPHS, 10131, WARNING_MSG},
};

bool switchOn(const char* key) {
    return host::readProfileString(kSection, key, "1", kIniFile, 32) == "1";
}

std::string loadText(UINT4 id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

// True when the user confirms the abort question; false clears the break flag.
bool userAborts(UINT4 questionId) {
    if (mGetUserBreak() == 0)
        return false;
    const int answer = host::showMessageBox(host::mainWindow(), loadText(questionId), "KESTRIX",
                                            host::MB_YESNO | host::MB_ICONQUESTION);
    if (answer == host::IDYES)
        return true;
    mClearUserBreak();
    return false;
}

INT4 setText(std::string& field, const char* text) {
    if (text == nullptr)
        return 0;
    field = text;
    return static_cast<INT4>(field.size());
}

// Opens a project file's index for reading; the caller releases both.
host::HRESULT openIndex(const std::string& path, host::Storage** root, host::Stream** index) {
    host::HRESULT hr = host::openStorageFile(path, kWorkspaceReadMode, root);
    if (hr != host::S_OK)
        return hr;
    hr = (*root)->openStream("Index", kWorkspaceReadMode, index);
    if (hr != host::S_OK) {
        (*root)->release();
        *root = nullptr;
    }
    return hr;
}

std::string labelText(UINT4 labelId, const std::string& title) {
    return loadText(labelId) + ": '" + title + "'";
}

UINT4 labelOf(INT4 type) {
    if (type == WSPART_GRAPH)
        return 10108;
    if (type == WSPART_OPT_PLOT_OLD || (type >= WSPART_OPT_PLOT_QUADRATIC && type <= WSPART_OPT_PLOT_MIXTURE))
        return 10128;
    return 10107;
}

// The first entry of `type` whose label text equals `item`.
bool findEntry(const std::string& path, const std::string& item, INT4 type, UINT4 labelId,
               CmWorkSpaceEntry& found) {
    host::Storage* root = nullptr;
    host::Stream* index = nullptr;
    if (openIndex(path, &root, &index) != host::S_OK)
        return false;
    bool matched = false;
    CmWorkSpaceEntry e;
    while (!matched && e.mRead(*index) == 0)
        matched = e.type == type && labelText(labelId, e.title) == item;
    index->release();
    root->release();
    if (matched)
        found = e;
    return matched;
}

// True when the worksheet entries of the index and the storages in "Worksheets" name each
// other: an entry whose storage is missing, or a worksheet storage that no entry names (the
// index lost it), means the index is damaged.
bool worksheetsAgreeWithIndex(host::Storage* root, const std::vector<CmWorkSpaceEntry>& entries) {
    std::vector<std::string> named;
    for (const CmWorkSpaceEntry& e : entries)
        if (e.type == WSPART_WORKSHEET)
            named.push_back(e.storageName);
    host::Storage* sheets = nullptr;
    if (root->openStorage("Worksheets", kWorkspaceReadMode, &sheets) != host::S_OK)
        return named.empty();
    std::vector<std::string> stored;
    for (const host::StorageElement& element : sheets->elements())
        if (element.isStorage)
            stored.push_back(element.name);
    sheets->release();
    // Element names compare without regard to case.
    const auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    const auto contains = [&same](const std::vector<std::string>& names, const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return same(n, name); });
    };
    for (const std::string& name : named)
        if (!contains(stored, name))
            return false;
    for (const std::string& name : stored)
        if (!contains(named, name))
            return false;
    return true;
}

} // namespace

CmWorkSpace::CmWorkSpace() {
    mReset();
}

CmWorkSpace::~CmWorkSpace() = default;

void CmWorkSpace::mReset() {
    const std::string cwd = host::currentFolder();
    m_directory.clear();
    mSetDirectory(cwd.c_str());
    m_fileName.clear();
    m_keptPath.clear();
    m_keptDiskPath.clear();
    m_creator.clear();
    m_dates.clear();
    m_comments.clear();
    m_chosenItem.clear();
    m_saved = true;
    tellNameChanged(*this);
    mReadSaveSettings();
    mReadOpenSettings();
    bListWorksheets = bListGraphs = false;
    m_error = false;
    m_restarting = false;
}

void CmWorkSpace::mReadSaveSettings() {
    m_switches.saveSession = switchOn("SaveSession");
    m_switches.saveGraphs = switchOn("SaveGraphs");
    m_switches.saveDialogs = switchOn("SaveDialogs");
    m_switches.saveProjMan = switchOn("SaveProjMan");
    m_switches.saveUndo = switchOn("SaveUndo");
}

void CmWorkSpace::mReadOpenSettings() {
    m_switches.openSession = switchOn("OpenSession");
    m_switches.openWorksheets = switchOn("OpenWorksheets");
    m_switches.openGraphs = switchOn("OpenGraphs");
    m_switches.openProjMan = switchOn("OpenProjMan");
    m_switches.openDialogs = switchOn("OpenDialogs");
    m_switches.openVariables = switchOn("OpenVariables");
    m_switches.openDescription = switchOn("OpenDescription");
}

void CmWorkSpace::mKeepDiskPath() {
    m_keptPath = m_directory + m_fileName;
    m_keptDiskPath = host::diskPath(m_keptPath);
}

void CmWorkSpace::mRecallDiskPath() const {
    if (!m_keptPath.empty() && m_keptPath == m_directory + m_fileName)
        host::rememberOriginalName(m_keptPath, m_keptDiskPath);
}

INT4 CmWorkSpace::mSetFileName(const char* text) {
    const INT4 length = setText(m_fileName, text);
    if (text != nullptr)
        tellNameChanged(*this);
    return length;
}

INT4 CmWorkSpace::mSetDirectory(const char* text) {
    if (text == nullptr || *text == '\0')
        return 0;
    m_directory = text;
    if (m_directory.back() != '/')
        m_directory += '/';
    tellDescriptionChanged(*this);
    return static_cast<INT4>(m_directory.size());
}

INT4 CmWorkSpace::mSetCreator(const char* text) {
    return setDescription(m_creator, text);
}
INT4 CmWorkSpace::mSetDates(const char* text) {
    return setDescription(m_dates, text);
}
INT4 CmWorkSpace::mSetComments(const char* text) {
    return setDescription(m_comments, text);
}
INT4 CmWorkSpace::mSetChosenItem(const char* text) {
    const INT4 length = setText(m_chosenItem, text);
    if (text != nullptr)
        tellNameChanged(*this);
    return length;
}

INT4 CmWorkSpace::setDescription(std::string& field, const char* text) {
    const INT4 length = setText(field, text);
    if (text != nullptr)
        tellDescriptionChanged(*this);
    return length;
}

void CmWorkSpace::mSetSavedState(bool saved) {
    m_saved = saved;
    if (saved)
        mGetWorkBook().mClearAllChanged();
}

void CmWorkSpace::mFlushErrors() {
    if (!m_error)
        return;
    mFlushMessagesKeepState();
    m_error = false;
}

int CmWorkSpace::mReportError(UINT4 code, const char* name) {
    m_error = true;
    for (const ErrorMessage& e : kErrors) {
        if (e.code != code)
            continue;
        if (name != nullptr)
            mQueueMessageArgsUnique(g_MessageCollector, e.id, MSG_TO_SESSION, e.severity, {name});
        else
            mQueueMessageArgsUnique(g_MessageCollector, e.id, MSG_TO_SESSION, e.severity, {});
        break;
    }
    return 1;
}

void CmWorkSpace::buildSaveParts(bool worksheetsOnly) {
    INT4 ordinal = 0;
    // The current worksheet is the window on top; the others follow in the order they opened.
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current != nullptr)
        m_parts.push_back(mMakeWorksheetPart(*this, current->mGetOwner(), ordinal++));
    INT4 context = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr;
         w = mGetWorkBook().mGetNext(&context, false))
        if (w != current)
            m_parts.push_back(mMakeWorksheetPart(*this, w->mGetOwner(), ordinal++));
    if (m_switches.saveSession)
        m_parts.push_back(mMakeSessionPart(*this, ordinal++));
    if (m_switches.saveProjMan) {
        if (auto window = mMakeProjManWindowPart(*this))
            m_parts.push_back(std::move(window));
        m_parts.push_back(mMakeProjManSettingsPart(*this));
        m_parts.push_back(mMakeHistoryPart(*this, 0));
        // The report is kept whether or not it holds text (only the related documents are left
        // out when there are none), so that every project has the same parts.
        m_parts.push_back(mMakeReportPart(*this, 0));
        if (const CmProjManHooks& projMan = mProjManHooks();
            projMan.relatedDocCount != nullptr && projMan.relatedDocCount() > 0)
            m_parts.push_back(mMakeDocumentsPart(*this, 0));
    }
    if (m_switches.saveDialogs && !g_DialogMemoryFile.empty())
        m_parts.push_back(mMakeDialogsPart(*this));
    if (m_switches.saveDialogs)
        for (std::size_t i = 0; i < g_GraphDialogTable.size(); ++i)
            if (g_GraphDialogTable[i] != 0)
                m_parts.push_back(mMakeGraphDialogPart(*this, static_cast<INT4>(i), g_GraphDialogTable[i]));
    // Graphs go with the graph document library; without it a project holds none.
    const CmGraphBindings graphs = mGraphBindings();
    if (!worksheetsOnly && m_switches.saveGraphs && mGraphBindingsComplete(graphs)) {
        std::vector<INT4> order;
        INT4 graphOrdinal = 0;
        for (CmGraphDoc* doc : CmGraphDoc::vcmGraphs) {
            // A graph shown in a frame is addressed by the frame's view; one without a frame (at
            // the console) by the handle its document has of its own, and named by its title.
            const host::WindowId frame = doc->mGetFrameWindow();
            std::string title;
            bool drawn = false;
            for (const GraphWindowRecord& r : mGraphWindows())
                if (r.doc == doc) {
                    title = r.title;
                    drawn = true;
                }
            // A document the graph engine holds no picture of has nothing to save.
            const host::WindowId view = frame != 0 ? graphs.viewFromFrame(frame)
                                        : drawn    ? doc->mGetViewHandle()
                                                   : 0;
            if (view == 0)
                continue;
            m_parts.push_back(mMakeGraphPart(*this, view, graphOrdinal++, title));
            if (const INT4 n = graphs.getGraphOrder(view); n >= 0)
                order.push_back(n);
        }
        if (!order.empty())
            m_parts.push_back(mMakeGraphOrderPart(*this, std::move(order)));
    }
    if (!worksheetsOnly) {
        if (!m_creator.empty() || !m_dates.empty() || !m_comments.empty())
            m_parts.push_back(mMakeDescriptionPart(*this));
        m_parts.push_back(mMakeStateVariablesPart(*this));
        m_parts.push_back(mMakeGlobalAttributesPart(*this));
        m_parts.push_back(mMakeMainWindowPart(*this));
    }
}

int CmWorkSpace::writeParts(host::Storage* root, INT4 level) {
    host::Stream* index = nullptr;
    if (root->openStream("Index", kWorkspaceWriteMode, &index) != host::S_OK &&
        root->createStream("Index", kWorkspaceWriteMode | host::STGM_CREATE, &index) != host::S_OK)
        return mReportError(WSERR_WRITE_PROJECT);
    int result = 0;
    try {
        for (const auto& part : m_parts) {
            if (userAborts(10124)) {
                result = mReportError(WSERR_SAVE_ABORTED);
                break;
            }
            result = part->mWrite(root, level);
            if (result == 0)
                result = part->mWriteEntry(*index);
            if (result != 0) {
                mReportError(WSERR_WRITE_PROJECT);
                break;
            }
        }
    } catch (CmIStreamException& e) {
        // A part larger than the file holds is told by the caller, with the limit; any other
        // failure of the stream is told here.
        if (e.mGetErrorCode() == host::STG_E_DOCFILETOOLARGE) {
            result = host::STG_E_DOCFILETOOLARGE;
        } else {
            e.mHandleException();
            result = 1;
        }
        mReportError(WSERR_WRITE_PROJECT);
    }
    index->release();
    return result;
}

int CmWorkSpace::mWrite(host::Storage* storage, INT4 level, bool worksheetsOnly) {
    if (worksheetsOnly)
        m_switches.saveSession = m_switches.saveGraphs = m_switches.saveDialogs = m_switches.saveProjMan =
            m_switches.saveUndo = false;
    storage->setClass(host::ClassId::fromText(kProjectClassId));
    if (const CmProjManHooks& projMan = mProjManHooks(); projMan.commitEdits != nullptr)
        projMan.commitEdits();
    buildSaveParts(worksheetsOnly);
    const int result = writeParts(storage, level);
    m_parts.clear();
    mReadSaveSettings();
    return result;
}

int CmWorkSpace::readParts(host::Storage* root) {
    // Each worksheet is read while it is current, and they are made current in turn again, the
    // one saved on top last: every worksheet's data go straight into its objects, and only that
    // last one's move into the store.
    const CmSwitchRun run;
    int result = 0;
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        if (userAborts(10123)) {
            mReportError(WSERR_READ_ABORTED);
            return WSERR_READ_ABORTED;
        }
        const int r = (*it)->mRead(root);
        if (r == 0) {
            ++it;
            continue;
        }
        result = r;
        mReportError(WSERR_READ_PROJECT);
        const bool worksheet = (*it)->mGetEntry().type == WSPART_WORKSHEET;
        it = m_parts.erase(it);
        if (worksheet)
            return result;
    }
    for (const auto& part : m_parts)
        part->mPrepare();
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        (*it)->mActivate();
    return 0;
}

int CmWorkSpace::mRead(host::Storage* storage) {
    host::Stream* index = nullptr;
    const host::HRESULT hr = storage->openStream("Index", kWorkspaceReadMode, &index);
    if (hr != host::S_OK) {
        mReportError(WSERR_READ_PROJECT);
        return hr;
    }
    std::vector<CmWorkSpaceEntry> entries;
    CmWorkSpaceEntry entry;
    INT4 status = WSENTRY_READ;
    while ((status = entry.mRead(*index)) == WSENTRY_READ)
        entries.push_back(entry);
    index->release();
    // A damaged index is refused before any part is read: a part of the project would be lost.
    if (status == WSENTRY_DAMAGED || !worksheetsAgreeWithIndex(storage, entries)) {
        mReportError(WSERR_READ_PROJECT);
        return 1;
    }
    bool firstWorksheet = true;
    for (const CmWorkSpaceEntry& entry : entries) {
        const bool isWorksheet = entry.type == WSPART_WORKSHEET;
        if (auto part = mMakePartFromEntry(*this, entry, isWorksheet && firstWorksheet)) {
            if (isWorksheet)
                firstWorksheet = false;
            m_parts.push_back(std::move(part));
        }
    }
    int result = 0;
    try {
        result = readParts(storage);
    } catch (CmIStreamException& e) {
        e.mHandleException();
        result = 1;
        mReportError(WSERR_READ_PROJECT);
    }
    m_parts.clear();
    if (const CmProjManHooks& projMan = mProjManHooks(); projMan.findBrowsedWindow != nullptr)
        projMan.findBrowsedWindow();
    return result;
}

bool CmWorkSpace::mIsProjectFile(const std::string& path) {
    host::Storage* root = nullptr;
    host::Stream* index = nullptr;
    if (openIndex(path, &root, &index) != host::S_OK)
        return false;
    index->release();
    root->release();
    return true;
}

int CmWorkSpace::mReadProjectDescription(host::Storage* storage, std::string& creator, std::string& dates,
                                         std::string& comments) {
    CmDescriptionTexts texts;
    if (!mReadDescriptionStream(storage, texts))
        return 1;
    creator = texts.creator;
    dates = texts.dates;
    comments = texts.comments;
    return 0;
}

int CmWorkSpace::mListItems(const std::string& path, std::vector<std::string>& list, INT4 type) {
    host::Storage* root = nullptr;
    host::HRESULT hr = host::openStorageFile(path, kWorkspaceReadMode, &root);
    if (hr != host::S_OK)
        return hr;
    const char* required = type == WSPART_WORKSHEET ? "Worksheets"
                           : (type == WSPART_GRAPH || type == WSPART_OPT_PLOT_OLD ||
                              (type >= WSPART_OPT_PLOT_QUADRATIC && type <= WSPART_OPT_PLOT_MIXTURE))
                               ? "Graphs"
                               : nullptr;
    if (required == nullptr) {
        root->release();
        return hr;
    }
    host::Storage* inner = nullptr;
    hr = root->openStorage(required, kWorkspaceReadMode, &inner);
    if (hr == host::S_OK) {
        inner->release();
        host::Stream* index = nullptr;
        hr = root->openStream("Index", kWorkspaceReadMode, &index);
        if (hr == host::S_OK) {
            CmWorkSpaceEntry e;
            while (e.mRead(*index) == 0)
                if (e.type == type)
                    list.push_back(e.title);
            index->release();
        }
    }
    root->release();
    return hr;
}

std::unique_ptr<std::string> CmWorkSpace::mFindItemStorage(const std::string& path, const std::string& item,
                                                           INT4 type) const {
    if (type == 0)
        type = bListWorksheets ? WSPART_WORKSHEET : bListGraphs ? WSPART_GRAPH : 0;
    CmWorkSpaceEntry e;
    if (type == 0 || !findEntry(path, item, type, labelOf(type), e))
        return nullptr;
    return std::make_unique<std::string>(e.storageName);
}

std::unique_ptr<std::string> CmWorkSpace::mFindItemFile(const std::string& path, const std::string& item,
                                                        INT4 type) const {
    if (type == 0)
        type = bListWorksheets ? WSPART_WORKSHEET : bListGraphs ? WSPART_GRAPH : 0;
    CmWorkSpaceEntry e;
    if (type == 0 || !findEntry(path, item, type, 10107, e))
        return nullptr;
    return std::make_unique<std::string>(e.fileName.empty() ? e.title : e.fileName);
}

namespace {

// Worksheets/(storage name) of the project file opened for reading; false when any step fails
// (its result in `hr`).
struct ItemStorage {
    host::Storage *root = nullptr, *sheets = nullptr, *sheet = nullptr;
    host::HRESULT hr = host::S_OK;
    ItemStorage(const std::string& path, const std::string& storageName) {
        hr = host::openStorageFile(path, kWorkspaceReadMode, &root);
        if (hr == host::S_OK)
            hr = root->openStorage("Worksheets", kWorkspaceReadMode, &sheets);
        if (hr == host::S_OK)
            hr = sheets->openStorage(storageName, kWorkspaceReadMode, &sheet);
    }
    ~ItemStorage() {
        for (host::Storage* s : {sheet, sheets, root})
            if (s != nullptr)
                s->release();
    }
    ItemStorage(const ItemStorage&) = delete;
    ItemStorage& operator=(const ItemStorage&) = delete;
};

std::string afterLastSeparator(const std::string& name) {
    const std::size_t at = name.find_last_of("\\/");
    return at == std::string::npos ? name : name.substr(at + 1);
}

} // namespace

bool CmWorkSpace::mReadWorksheetFromProject(const std::string& path, const std::string& item,
                                            EFILE_READ_FN read, _EFILEOPTIONS& options, bool reportIgnored) {
    CmWorkSpaceEntry e;
    if (read == nullptr || !findEntry(path, item, WSPART_WORKSHEET, 10107, e))
        return false;
    ItemStorage storage(path, e.storageName);
    if (storage.hr != host::S_OK)
        return false;
    return mConvertWorksheetFile(storage.sheet, read, 0, options, reportIgnored);
}

int CmWorkSpace::mReadWorksheetDescriptionFromProject(const std::string& path, CmDescriptionInfo& description,
                                                      const std::string& item) {
    host::Storage* root = nullptr;
    host::Stream* index = nullptr;
    if (openIndex(path, &root, &index) != host::S_OK)
        return 1;
    // The last worksheet entry whose title occurs in the item text.
    CmWorkSpaceEntry e, found;
    bool matched = false;
    while (e.mRead(*index) == 0) {
        if (e.type == WSPART_WORKSHEET && !e.title.empty() && item.find(e.title) != std::string::npos) {
            found = e;
            matched = true;
        }
    }
    index->release();
    root->release();
    if (!matched)
        return 1;
    ItemStorage storage(path, found.storageName);
    if (storage.hr != host::S_OK)
        return static_cast<int>(storage.hr);
    const host::HRESULT hr = mReadWorksheetFileDescription(storage.sheet, description);
    if (hr != host::S_OK && hr != 1)
        return static_cast<int>(hr);
    description.name = afterLastSeparator(found.fileName.empty() ? found.title : found.fileName).c_str();
    description.location = path.c_str();
    return 0;
}

CmWorkSpace& mGetWorkSpace() {
    if (g_pWorkSpace == nullptr)
        g_pWorkSpace = new CmWorkSpace();
    return *g_pWorkSpace;
}

void mDeleteWorkSpace() {
    delete g_pWorkSpace;
    g_pWorkSpace = nullptr;
}

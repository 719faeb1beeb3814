#include "files/workspace/window_parts.h"

#include "host/sys/disk_names.h"

#include "base/cmstring.h"
#include "base/compress.h"
#include "command/dialog/dialog_memory.h"
#include "files/workspace/graph_bindings.h"
#include "files/workspace/part_storage.h"
#include "files/workspace/stream_words.h"
#include "files/workspace/workspace.h"
#include "host/exports/exports.h"
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "host/win/window_place.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdio>
#include <filesystem>

using namespace wsstream;

namespace {

// The height of a window's sizing frame.
constexpr INT4 kSizingFrame = 4;
constexpr INT4 kGraphDialogCount = 500;

// The open worksheet whose title equals `title` without regard to case; 0 when none.
OwnerId worksheetTitled(const std::string& title) {
    INT4 context = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr;
         w = mGetWorkBook().mGetNext(&context, false))
        if (w->mGetTitle().CompareNoCase(title.c_str()) == 0)
            return w->mGetOwner();
    return 0;
}

// ---- graph ----

class CmGraphPart : public CmWorkSpaceWindowPart {
public:
    CmGraphPart(CmWorkSpace& ws, host::WindowId view, INT4 ordinal, const std::string& title)
        : CmWorkSpaceWindowPart(ws, true), m_bindings(mGraphBindings()) {
        m_entry.type = WSPART_GRAPH;
        m_entry.ordinal = ordinal;
        mSetView(view);
        mCapture();
        if (m_frame == 0)
            m_entry.title = title;
    }
    CmGraphPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e)
        : CmWorkSpaceWindowPart(ws, e, true), m_bindings(mGraphBindings()) {}

    int mWrite(host::Storage* root, INT4 level) override {
        if (!mGraphBindingsComplete(m_bindings))
            return m_workSpace.mReportError(WSERR_WRITE_GRAPH, m_entry.title.c_str());
        Ref<host::Storage> graphs, storage;
        m_entry.storageName = mMakeStorageName(m_entry.title, m_entry.ordinal + 1);
        if (openOrCreateStorage(root, "Graphs", graphs.out()) != host::S_OK ||
            openOrCreateStorage(graphs.p, m_entry.storageName, storage.out()) != host::S_OK)
            return m_workSpace.mReportError(WSERR_WRITE_GRAPH, m_entry.title.c_str());
        if (!m_bindings.writeToStorage(storage.p, m_view, level))
            return m_workSpace.mReportError(WSERR_WRITE_GRAPH, m_entry.title.c_str());
        m_entry.level = level;
        const OwnerId linked = m_bindings.getAssociate(m_view);
        if (const CmWorksheet* w = linked != 0 ? mFindWorksheet(linked) : nullptr) {
            Ref<host::Stream> s;
            if (storage->createStream("LinkedWorksheet", kCreateMode, s.out()) == host::S_OK)
                writeText(*s.p, w->mGetTitle().str());
        }
        return 0;
    }

    int mRead(host::Storage* root) override {
        if (!mGraphBindingsComplete(m_bindings))
            return m_workSpace.mReportError(WSERR_READ_GRAPH, m_entry.title.c_str());
        Ref<host::Storage> graphs, storage;
        host::HRESULT hr = root->openStorage("Graphs", kReadMode, graphs.out());
        if (hr == host::S_OK)
            hr = graphs->openStorage(m_entry.storageName, kReadMode, storage.out());
        if (hr != host::S_OK)
            return hr;
        host::WindowId view = 0;
        if (void* block = m_bindings.readFromStorage(storage.p)) {
            view = m_bindings.createFromClipFmt(block, 0);
            zulDeAlloc(block);
        }
        if (view == 0) {
            m_frame = m_view = m_data = 0;
            return m_workSpace.mReportError(WSERR_READ_GRAPH, m_entry.title.c_str());
        }
        m_bindings.setDirtyHandle(view, true);
        mSetView(view);
        Ref<host::Stream> s;
        if (storage->openStream("LinkedWorksheet", kReadMode, s.out()) == host::S_OK)
            readText(*s.p, m_linkedTitle);
        return 0;
    }

    bool mRestoreTitle() override {
        if (m_entry.title.empty() || m_view == 0 || !m_bindings.setDocTitle(m_view, m_entry.title.c_str()))
            return false;
        host::setWindowText(m_frame, m_entry.title);
        return true;
    }

    int mActivate() override {
        CmWorkSpaceWindowPart::mActivate();
        // A graph without a frame takes its title here; a framed one took it with its placement.
        if (m_frame == 0)
            mRestoreTitle();
        if (m_view != 0)
            m_bindings.setAssociate(m_view, m_linkedTitle.empty() ? 0 : worksheetTitled(m_linkedTitle));
        return 0;
    }

private:
    CmGraphBindings m_bindings;
    std::string m_linkedTitle;
};

// ---- graph order ----

class CmGraphOrderPart : public CmWorkSpacePart {
public:
    CmGraphOrderPart(CmWorkSpace& ws, std::vector<INT4> order)
        : CmWorkSpacePart(ws), m_order(std::move(order)) {
        m_entry.type = WSPART_GRAPH_ORDER;
        m_entry.title = "GraphOrder";
        m_entry.storageName = "GraphOrder";
    }
    CmGraphOrderPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mCreateStream(root, ui.out(), s.out(), "GraphOrder"))
            return r;
        if (!writeWord(*s.p, static_cast<INT4>(m_order.size())))
            return 1;
        for (INT4 n : m_order)
            if (!writeWord(*s.p, n))
                return 1;
        return 0;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui;
        Ref<host::Stream> s;
        if (const int r = mOpenStream(root, ui.out(), s.out(), "GraphOrder"))
            return r;
        INT4 count = 0;
        // The count must fit in the stream.
        if (!readWord(*s.p, count) || count < 0 || static_cast<uint64_t>(count) * 4 > remaining(*s.p))
            return 1;
        for (INT4 i = 0; i < count; ++i) {
            INT4 n = 0;
            if (!readWord(*s.p, n))
                return 1;
            m_order.push_back(n);
        }
        return 0;
    }

    int mActivate() override {
        const CmGraphBindings b = mGraphBindings();
        if (b.setGraphVector != nullptr)
            b.setGraphVector(m_order);
        return 0;
    }

    const std::vector<INT4>& order() const { return m_order; }

private:
    std::vector<INT4> m_order;
};

// ---- graph dialog settings ----

std::string fileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class CmGraphDialogsPart : public CmWorkSpacePart {
public:
    CmGraphDialogsPart(CmWorkSpace& ws, INT4 dialog, INT4 number) : CmWorkSpacePart(ws) {
        m_entry.type = WSPART_GRAPH_DIALOG;
        m_entry.fileName = mGraphDialogFilePath(number);
        m_entry.title = fileNamePart(m_entry.fileName);
        m_entry.placementFlags = number;
        m_entry.showCommand = dialog;
    }
    CmGraphDialogsPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e) : CmWorkSpacePart(ws, e) {}

    int mWrite(host::Storage* root, INT4) override {
        Ref<host::Storage> ui, dialogs;
        Ref<host::Stream> s;
        if (const host::HRESULT hr = openOrCreateStorage(root, "UI", ui.out()); hr != host::S_OK)
            return hr;
        if (const host::HRESULT hr = openOrCreateStorage(ui.p, "GfxDialogs", dialogs.out()); hr != host::S_OK)
            return hr;
        m_entry.storageName = mMakeStorageName(m_entry.title, m_entry.placementFlags);
        if (const host::HRESULT hr = openOrCreateStream(dialogs.p, m_entry.storageName, s.out());
            hr != host::S_OK)
            return hr;
        // A file that cannot be opened leaves the stream empty.
        copyFileToStream(m_entry.fileName, *s.p);
        return 0;
    }

    int mRead(host::Storage* root) override {
        Ref<host::Storage> ui, dialogs;
        Ref<host::Stream> s;
        host::HRESULT hr = root->openStorage("UI", kReadMode, ui.out());
        if (hr == host::S_OK)
            hr = ui->openStorage("GfxDialogs", kReadMode, dialogs.out());
        if (hr == host::S_OK)
            hr = dialogs->openStream(m_entry.storageName, kReadMode, s.out());
        if (hr != host::S_OK)
            return hr;
        const INT4 number = mCreateGraphDialogFile();
        if (number == 0)
            return 1;
        const std::string path = mGraphDialogFilePath(number);
        const bool ok = copyStreamToFile(*s.p, path);
        const INT4 dialog = m_entry.showCommand;
        if (!ok) {
            std::remove(host::diskPath(path).c_str());
            return 1;
        }
        // The dialog's number comes from the file: one outside the table is ignored.
        if (dialog >= 0 && dialog < kGraphDialogCount)
            g_GraphDialogTable[static_cast<std::size_t>(dialog)] = static_cast<uint16_t>(number);
        else
            std::remove(host::diskPath(path).c_str());
        return 0;
    }
};

} // namespace

CmGraphBindings mGraphBindings() {
    CmGraphBindings b;
    b.writeToStorage = host::findExportAs<decltype(b.writeToStorage)>("mGraphWriteToStorage");
    b.readFromStorage = host::findExportAs<decltype(b.readFromStorage)>("mGraphReadFromStorage");
    b.createFromClipFmt = host::findExportAs<decltype(b.createFromClipFmt)>("mGraphCreateFromClipFmt");
    b.setDirtyHandle = host::findExportAs<decltype(b.setDirtyHandle)>("mSetGraphDirtyHandle");
    b.getAssociate = host::findExportAs<decltype(b.getAssociate)>("mGetAssociate");
    b.setAssociate = host::findExportAs<decltype(b.setAssociate)>("mSetAssociate");
    b.setDocTitle = host::findExportAs<decltype(b.setDocTitle)>("mSetGraphDocTitle");
    b.getGraphOrder = host::findExportAs<decltype(b.getGraphOrder)>("mGetGraphOrder");
    b.viewFromFrame = host::findExportAs<decltype(b.viewFromFrame)>("mGraphGetViewHandleFromFrame");
    b.setGraphVector = host::findExportAs<decltype(b.setGraphVector)>("mSetGraphVector");
    return b;
}

CmPlacementBounds mMainWindowBounds() {
    host::Rect area;
    if (const CmPartWindowHooks& hooks = mPartWindowHooks();
        hooks.clientArea && hooks.clientArea(area) && area.width() > 0 && area.height() > 0)
        return {area.width(), area.height(), kSizingFrame + 20};
    const host::Rect r = host::windowRect(host::mainWindow());
    return {r.right - r.left, r.bottom - r.top, kSizingFrame + 20};
}

void mClampPlacement(CmWorkSpaceEntry& e, const CmPlacementBounds& b, bool graphRule) {
    const INT4 right = b.right - b.margin, bottom = b.bottom - b.margin;
    for (auto [position, limit] : {std::pair{&e.minimizedX, right}, std::pair{&e.minimizedY, bottom}}) {
        if (*position > limit)
            *position = -1;
        else if (*position < -1)
            *position = 0;
    }
    if (graphRule) {
        if (e.normalLeft > right)
            e.normalLeft = -1;
        if (e.normalTop > bottom)
            e.normalTop = -1;
        return;
    }
    if (e.normalLeft > right || e.normalLeft < 0)
        e.normalLeft = 0;
    if (e.normalRight > b.right)
        e.normalRight = b.right;
    if (e.normalTop > bottom || e.normalTop < 0)
        e.normalTop = 0;
    if (e.normalBottom > b.bottom)
        e.normalBottom = b.bottom;
}

bool mHasNormalRectangle(const CmWorkSpaceEntry& e) {
    return e.normalRight > e.normalLeft && e.normalBottom > e.normalTop;
}

void CmWorkSpaceWindowPart::mSetView(host::WindowId view) {
    m_view = view;
    m_frame = view != 0 ? host::parentWindow(view) : 0;
}

void CmWorkSpaceWindowPart::mSetData(host::WindowId data, bool projectManager) {
    m_data = data;
    if (data == 0)
        return;
    if (projectManager) {
        m_view = host::parentWindow(data);
        m_frame = m_view != 0 ? host::parentWindow(m_view) : 0;
    } else {
        m_frame = host::parentWindow(data);
    }
}

namespace {

CmPartWindowHooks& partWindowHooks() {
    static CmPartWindowHooks hooks;
    return hooks;
}

} // namespace

void mSetPartWindowHooks(CmPartWindowHooks hooks) {
    partWindowHooks() = std::move(hooks);
}

const CmPartWindowHooks& mPartWindowHooks() {
    return partWindowHooks();
}

host::WindowPlacement mEntryPlacement(const CmWorkSpaceEntry& e) {
    host::WindowPlacement p;
    p.flags = e.placementFlags;
    p.showCmd = e.showCommand;
    p.minX = e.minimizedX;
    p.minY = e.minimizedY;
    p.maxX = e.maximizedX;
    p.maxY = e.maximizedY;
    p.normal = {e.normalLeft, e.normalTop, e.normalRight, e.normalBottom};
    return p;
}

void mStoreEntryPlacement(CmWorkSpaceEntry& e, const host::WindowPlacement& p) {
    e.placementFlags = p.flags;
    e.showCommand = p.showCmd;
    e.minimizedX = p.minX;
    e.minimizedY = p.minY;
    e.maximizedX = p.maxX;
    e.maximizedY = p.maxY;
    e.normalLeft = p.normal.left;
    e.normalTop = p.normal.top;
    e.normalRight = p.normal.right;
    e.normalBottom = p.normal.bottom;
}

void CmWorkSpaceWindowPart::mCapture() {
    if (m_frame == 0)
        return;
    m_entry.title = host::windowTitle(m_frame);
    mStoreEntryPlacement(m_entry, host::getWindowPlacement(m_frame));
    if (host::showState(m_frame) != host::ShowState::Minimized)
        return;
    m_entry.placementFlags = 1; // the minimised position is set
    if (m_entry.minimizedX == -1 || m_entry.minimizedY == -1) {
        const host::WindowId inner = m_data != 0 ? m_data : m_view;
        const host::Rect frame = host::windowRect(m_frame);
        const host::Rect in = inner != 0 ? host::windowRect(inner) : frame;
        m_entry.minimizedX = in.left - frame.left - 1;
        m_entry.minimizedY = in.top - frame.top - 1;
    }
}

bool CmWorkSpaceWindowPart::mRestoreAlwaysShownPlacement() {
    if (m_frame == 0)
        return false;
    if (!mHasNormalRectangle(m_entry)) {
        host::showWindow(m_frame, true);
        return true;
    }
    if (m_entry.showCommand == host::SW_HIDE)
        m_entry.showCommand = host::SW_SHOWNORMAL;
    return CmWorkSpaceWindowPart::mRestorePlacement();
}

bool CmWorkSpaceWindowPart::mRestorePlacement() {
    if (m_frame == 0)
        return false;
    mClampPlacement(m_entry, mMainWindowBounds(), m_graphRule);
    host::setWindowPlacement(m_frame, mEntryPlacement(m_entry));
    host::setWindowZOrder(m_frame, 0);
    return true;
}

bool CmWorkSpaceWindowPart::mRestoreTitle() {
    if (m_frame == 0)
        return false;
    host::setWindowText(m_frame, m_entry.title);
    return true;
}

void CmWorkSpaceWindowPart::mRestore() {
    if (mRestorePlacement())
        mRestoreTitle();
}

int CmWorkSpaceWindowPart::mPrepare() {
    if (m_frame == 0)
        return 0;
    host::showWindow(m_frame, false);
    return 1;
}

int CmWorkSpaceWindowPart::mActivate() {
    if (m_frame == 0)
        return 0;
    mRestore();
    if (host::windowKind(m_frame) == host::WindowKind::MdiChild)
        host::activateMdiChild(m_frame);
    else
        host::activateWindow(m_frame);
    return 0;
}

std::string mGraphDialogFilePath(INT4 number) {
    char name[16];
    std::snprintf(name, sizeof name, "ksx%04X.tmp", static_cast<unsigned>(number & 0xFFFF));
    return (std::filesystem::path(host::temporaryFolder()) / name).string();
}

INT4 mCreateGraphDialogFile() {
    static unsigned next = 0;
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        next = next % 0xFFFF + 1;
        if (host::createNewFile(mGraphDialogFilePath(static_cast<INT4>(next))) == 0)
            return static_cast<INT4>(next);
    }
    return 0;
}

std::unique_ptr<CmWorkSpacePart> mMakeGraphPart(CmWorkSpace& ws, host::WindowId view, INT4 ordinal,
                                                const std::string& title) {
    return std::make_unique<CmGraphPart>(ws, view, ordinal, title);
}
std::unique_ptr<CmWorkSpacePart> mMakeGraphOrderPart(CmWorkSpace& ws, std::vector<INT4> order) {
    return std::make_unique<CmGraphOrderPart>(ws, std::move(order));
}
std::unique_ptr<CmWorkSpacePart> mMakeGraphDialogPart(CmWorkSpace& ws, INT4 dialog, INT4 number) {
    return std::make_unique<CmGraphDialogsPart>(ws, dialog, number);
}

std::unique_ptr<CmWorkSpacePart> mMakeGraphPartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& e) {
    switch (e.type) {
    case WSPART_GRAPH:
        return std::make_unique<CmGraphPart>(ws, e);
    case WSPART_GRAPH_ORDER:
        return std::make_unique<CmGraphOrderPart>(ws, e);
    case WSPART_GRAPH_DIALOG:
        return std::make_unique<CmGraphDialogsPart>(ws, e);
    default:
        return nullptr;
    }
}

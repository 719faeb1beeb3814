#include "tablewidget/table_control.h"

#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/message_queue.h"
#include "tablewidget/table_codes.h"
#include "tablewidget/table_widget.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// The control object of each control window (the window's extra bytes).
std::map<host::WindowId, std::unique_ptr<CmTableWidget>>& objects() {
    static std::map<host::WindowId, std::unique_ptr<CmTableWidget>> m;
    return m;
}

// The module instances the class is registered for.
std::set<void*>& instances() {
    static std::set<void*> s;
    return s;
}

constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115;
using table_codes::CBN_KILLFOCUS;
using table_codes::CBN_SELCHANGE;
using table_codes::EN_KILLFOCUS;
using table_codes::WS_CHILD;
using table_codes::WS_VISIBLE;

int32_t asInt(host::WPARAM w) {
    return static_cast<int32_t>(static_cast<uint32_t>(w));
}

std::string textOf(host::LPARAM l) {
    const char* text = reinterpret_cast<const char*>(l);
    return text ? std::string(text) : std::string();
}

CmTableEditColumn* columnOfEditor(CmTableWidget& table, host::WindowId editor) {
    for (int32_t i = 0; i < table.mColumnCount(); ++i) {
        CmTableEditColumn* column = table.mColumn(i);
        if (editor && (column->mEditBox() == editor || column->mDropList() == editor))
            return column;
    }
    return nullptr;
}

host::LRESULT onCommand(CmTableWidget& table, const host::Message& m) {
    const uint32_t code = static_cast<uint32_t>(m.wParam >> 16) & 0xFFFFu;
    const host::WindowId editor = static_cast<host::WindowId>(m.lParam);
    CmTableEditColumn* column = columnOfEditor(table, editor);
    if (column) {
        if (code == CBN_SELCHANGE && editor == column->mDropList())
            host::sendMessage(editor, TCM_DROPLISTCHANGED, 0, 0);
        else if (code == CBN_KILLFOCUS || code == EN_KILLFOCUS)
            column->mHideEditor(editor);
    }
    return host::defWindowProc(m);
}

host::LRESULT onPrivate(CmTableWidget& t, const host::Message& m, bool& handled) {
    handled = true;
    const int32_t column = asInt(m.wParam);
    const int32_t cellColumn = mCellColumn(m.wParam);
    const int32_t cellRow = mCellRow(m.wParam);
    switch (m.message) {
    case TCM_SETACTIVEITEM: {
        // Only an item of this control may become its active item.
        for (int32_t i = 0; i < t.mColumnCount(); ++i)
            if (reinterpret_cast<CmTableIndexedItem*>(m.lParam) == t.mColumn(i))
                return t.mSetActiveItem(t.mColumn(i)) ? 1 : 0;
        return 0;
    }
    case TCM_MOVE: {
        bool moved = false;
        t.mOnMove(asInt(m.wParam), moved);
        return 0;
    }
    case TCM_INIT:
        t.mInit(m.window, reinterpret_cast<const TABLELAYOUT*>(m.lParam));
        return 0;
    case TCM_SETCOLUMNSTYLE:
        t.mSetColumnStyle(column, static_cast<uint32_t>(m.lParam));
        return 0;
    case TCM_SETCOLUMNSTRING:
        return t.mSetCellText(cellColumn, cellRow, textOf(m.lParam)) ? 1 : 0;
    case TCM_GETCOLUMNSTRING: {
        const auto* out = reinterpret_cast<const TABLETEXTOUT*>(m.lParam);
        if (!out)
            return 0;
        return t.mGetCellText(cellColumn, cellRow, out->pBuffer, out->iSize);
    }
    case TCM_SETCOLTEXTLIMIT:
        return t.mSetTextLimit(column, static_cast<int32_t>(m.lParam));
    case TCM_GETCOLTEXTLIMIT:
        return t.mGetTextLimit(column);
    case TCM_SETCOLCELLBKCOLOR:
        return t.mSetCellColour(cellColumn, cellRow, static_cast<uint32_t>(m.lParam)) ? 1 : 0;
    case TCM_SETCOLUMNWIDTH:
        return t.mSetColumnWidth(column, static_cast<int32_t>(m.lParam));
    case TCM_GETCOLUMNWIDTH:
        return t.mGetColumnWidth(column);
    case TCM_INVALIDATE:
        t.mInvalidate();
        return 0;
    case TCM_GETACTIVECELL: {
        auto* point = reinterpret_cast<TABLEPOINT*>(m.lParam);
        return point && t.mGetActiveCell(*point) ? 1 : 0;
    }
    case TCM_SETCOMBOBOXCHOICES:
        return t.mSetChoices(column, textOf(m.lParam)) ? 1 : 0;
    case TCM_SETCOMBOBOXCHOICE:
        return t.mSetChoice(column, textOf(m.lParam)) ? 1 : 0;
    case TCM_SETCELLSTYLE:
        t.mSetCellStyleText(column, textOf(m.lParam));
        return 0;
    case TCM_SETCOLLABELTEXT:
        return t.mSetLabelText(column, textOf(m.lParam)) ? 1 : 0;
    case TCM_GETCOLLABELTEXT: {
        const auto* out = reinterpret_cast<const TABLETEXTOUT*>(m.lParam);
        if (!out)
            return 0;
        return t.mGetLabelText(column, out->pBuffer, out->iSize);
    }
    case TCM_SETFOCUS:
        return t.mSetActiveCell(cellColumn, cellRow) ? 1 : 0;
    case TCM_SETEDITABLEROWS:
        return t.mSetEditableRows(reinterpret_cast<const std::vector<bool>*>(m.lParam)) ? 1 : 0;
    case TCM_CANMOVE:
        return t.mCanMove(asInt(m.wParam)) ? 1 : 0;
    case TCM_DROPLISTCHANGED:
    case TCM_EDITORPLACED:
        return host::defWindowProc(m);
    default:
        handled = false;
        return 0;
    }
}

} // namespace

CmTableWidget* mTableControlObject(host::WindowId control) {
    auto it = objects().find(control);
    return it != objects().end() ? it->second.get() : nullptr;
}

host::LRESULT mTableControlProc(const host::Message& m) {
    if (m.message == host::WM_CREATE) {
        objects()[m.window] = std::make_unique<CmTableWidget>(m.window);
        return host::defWindowProc(m);
    }
    CmTableWidget* t = mTableControlObject(m.window);
    if (!t)
        return host::defWindowProc(m);
    switch (m.message) {
    case host::WM_DESTROY:
        objects().erase(m.window);
        return host::defWindowProc(m);
    case host::WM_SIZE:
        t->mSetSize(0, 0, static_cast<int32_t>(m.lParam & 0xFFFF),
                    static_cast<int32_t>((m.lParam >> 16) & 0xFFFF));
        return host::defWindowProc(m);
    case host::WM_SETFOCUS:
        t->mOnSetFocus(static_cast<host::WindowId>(m.wParam));
        return 0;
    case host::WM_KILLFOCUS:
        return t->mOnKillFocus(static_cast<host::WindowId>(m.wParam)) ? 0 : host::defWindowProc(m);
    case host::WM_PAINT: {
        host::gdi::Surface* surface =
            m.wParam ? reinterpret_cast<host::gdi::Surface*>(m.wParam) : t->mSurface();
        if (surface) {
            const host::Rect r = host::windowRect(m.window);
            t->mPaint(*surface, {0, 0, r.width(), r.height()});
        }
        return 0;
    }
    case host::WM_COMMAND:
        return onCommand(*t, m);
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int32_t request = static_cast<int32_t>(m.wParam & 0xFFFF);
        const int32_t thumb = static_cast<int16_t>(static_cast<uint16_t>((m.wParam >> 16) & 0xFFFF));
        if (m.message == WM_VSCROLL)
            t->mOnVScroll(request, thumb);
        else
            t->mOnHScroll(request, thumb);
        return 0;
    }
    case host::WM_KEYDOWN:
    case host::WM_SYSKEYDOWN: {
        const bool consumed = t->mOnKey(static_cast<uint32_t>(m.wParam), (m.lParam & (1 << 29)) != 0,
                                        host::isKeyDown(host::VK_CONTROL), host::isKeyDown(host::VK_SHIFT),
                                        (m.lParam & (1 << 30)) != 0);
        return consumed ? 0 : host::defWindowProc(m);
    }
    case host::WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        t->mOnMouse(static_cast<int16_t>(m.lParam & 0xFFFF), static_cast<int16_t>((m.lParam >> 16) & 0xFFFF),
                    m.message == WM_LBUTTONDBLCLK);
        return host::defWindowProc(m);
    default: {
        bool handled = false;
        const host::LRESULT result = onPrivate(*t, m, handled);
        return handled ? result : host::defWindowProc(m);
    }
    }
}

bool mIsTableControlRegistered() {
    return !instances().empty();
}

host::WindowId mCreateTableControl(host::WindowId parent, uint32_t controlId, const host::Rect& rect) {
    if (!mIsTableControlRegistered())
        return 0;
    host::WindowSpec spec;
    spec.kind = host::WindowKind::Control;
    spec.parent = parent;
    spec.className = "TableControl";
    spec.style = WS_CHILD | WS_VISIBLE;
    spec.controlId = controlId;
    spec.rect = rect;
    spec.proc = mTableControlProc;
    const host::WindowId control = host::createWindow(spec);
    if (control)
        host::sendMessage(control, host::WM_SIZE, 0,
                          static_cast<host::LPARAM>((static_cast<uint32_t>(rect.height()) & 0xFFFF) << 16 |
                                                    (static_cast<uint32_t>(rect.width()) & 0xFFFF)));
    return control;
}

void mTableControlSetSurface(host::WindowId control, host::gdi::Surface* surface) {
    if (CmTableWidget* t = mTableControlObject(control))
        t->mSetSurface(surface);
}

void mResetTableControlClass() {
    instances().clear();
    objects().clear();
}

// ---- the exported functions ----

namespace {
host::LRESULT send(TableWindow control, uint32_t message, host::WPARAM w, host::LPARAM l) {
    return host::sendMessage(control, message, w, l);
}
host::LPARAM ptr(const void* p) {
    return reinterpret_cast<host::LPARAM>(p);
}
host::WPARAM col(int32_t column) {
    return static_cast<host::WPARAM>(static_cast<uint32_t>(column));
}
} // namespace

extern "C" {

int32_t mTableControlRegister(void* instance) {
    return instances().insert(instance).second ? 1 : 0;
}

int32_t mTableControlUnregister(void* instance) {
    // As the system does: a class whose windows still exist stays registered.
    if (!instances().count(instance) || (instances().size() == 1 && !objects().empty()))
        return 0;
    instances().erase(instance);
    return 1;
}

int32_t mTableControlInit(TableWindow control, TABLELAYOUT* layout) {
    return static_cast<int32_t>(send(control, TCM_INIT, 0, ptr(layout)));
}

int32_t mTableControlSetColumnStyle(TableWindow control, int32_t column, uint32_t style) {
    return static_cast<int32_t>(
        send(control, TCM_SETCOLUMNSTYLE, col(column), static_cast<host::LPARAM>(style)));
}

int32_t mTableControlSetColumnString(TableWindow control, int32_t column, int32_t row, const char* text) {
    return static_cast<int32_t>(send(control, TCM_SETCOLUMNSTRING, mPackCell(column, row), ptr(text)));
}

int32_t mTableControlGetColumnString(TableWindow control, int32_t column, int32_t row, char* buffer,
                                     int32_t size) {
    TABLETEXTOUT out{size, buffer};
    return static_cast<int32_t>(send(control, TCM_GETCOLUMNSTRING, mPackCell(column, row), ptr(&out)));
}

int32_t mTableControlSetColTextLimit(TableWindow control, int32_t column, int32_t limit) {
    return static_cast<int32_t>(send(control, TCM_SETCOLTEXTLIMIT, col(column), limit));
}

int32_t mTableControlGetColTextLimit(TableWindow control, int32_t column) {
    return static_cast<int32_t>(send(control, TCM_GETCOLTEXTLIMIT, col(column), 0));
}

int32_t mTableControlSetColCellBkColor(TableWindow control, int32_t column, int32_t row, uint32_t colour) {
    return static_cast<int32_t>(
        send(control, TCM_SETCOLCELLBKCOLOR, mPackCell(column, row), static_cast<host::LPARAM>(colour)));
}

int32_t mTableControlSetColumnWidth(TableWindow control, int32_t column, int32_t width) {
    return static_cast<int32_t>(send(control, TCM_SETCOLUMNWIDTH, col(column), width));
}

int32_t mTableControlGetColumnWidth(TableWindow control, int32_t column) {
    return static_cast<int32_t>(send(control, TCM_GETCOLUMNWIDTH, col(column), 0));
}

int32_t mTableControlInvalidate(TableWindow control) {
    return static_cast<int32_t>(send(control, TCM_INVALIDATE, 0, 0));
}

int32_t mTableControlGetActiveCell(TableWindow control, TABLEPOINT* point) {
    return static_cast<int32_t>(send(control, TCM_GETACTIVECELL, 0, ptr(point)));
}

int32_t mTableControlSetComboboxChoices(TableWindow control, int32_t column, const char* list) {
    return static_cast<int32_t>(send(control, TCM_SETCOMBOBOXCHOICES, col(column), ptr(list)));
}

int32_t mTableControlSetComboboxChoice(TableWindow control, int32_t column, int32_t row, const char* list) {
    // The row and the list as one text "row list", of whatever length the list has.
    const std::string text = std::to_string(row) + " " + (list ? list : "");
    return static_cast<int32_t>(send(control, TCM_SETCOMBOBOXCHOICE, col(column), ptr(text.c_str())));
}

int32_t mTableControlSetCellStyle(TableWindow control, int32_t column, int32_t row, uint32_t style) {
    const std::string text = std::to_string(row) + " " + std::to_string(static_cast<int32_t>(style));
    return static_cast<int32_t>(send(control, TCM_SETCELLSTYLE, col(column), ptr(text.c_str())));
}

int32_t mTableControlSetColLabelText(TableWindow control, int32_t column, const char* text) {
    return static_cast<int32_t>(send(control, TCM_SETCOLLABELTEXT, col(column), ptr(text)));
}

int32_t mTableControlGetColLabelText(TableWindow control, int32_t column, char* buffer, int32_t size) {
    TABLETEXTOUT out{size, buffer};
    return static_cast<int32_t>(send(control, TCM_GETCOLLABELTEXT, col(column), ptr(&out)));
}

int32_t mTableControlSetFocus(TableWindow control, int32_t column, int32_t row) {
    return static_cast<int32_t>(send(control, TCM_SETFOCUS, mPackCell(column, row), 0));
}

int32_t mTableControlSetEditableRows(TableWindow control, const std::vector<bool>* rows) {
    return static_cast<int32_t>(send(control, TCM_SETEDITABLEROWS, 0, ptr(rows)));
}

} // extern "C"

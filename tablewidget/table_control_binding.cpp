#include "tablewidget/table_control_binding.h"

#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "tablewidget/table_control.h"
#include "tablewidget/table_layout.h"

namespace {
CmTableControlBinding g_binding;
bool g_bindable = true;
// Control objects alive: the binding made on first use is dropped when the last one goes.
int g_liveObjects = 0;
} // namespace

const CmTableControlBinding& mTableControlBinding() {
    return g_binding;
}

bool mBindTableControl() {
    if (g_binding.bBound)
        return true;
    if (!g_bindable)
        return false;
    CmTableControlBinding& b = g_binding;
    b.pRegister = mTableControlRegister;
    b.pUnregister = mTableControlUnregister;
    b.pInit = mTableControlInit;
    b.pSetColumnString = mTableControlSetColumnString;
    b.pGetColumnString = mTableControlGetColumnString;
    b.pSetComboboxChoices = mTableControlSetComboboxChoices;
    b.pSetComboboxChoice = mTableControlSetComboboxChoice;
    b.pSetColumnStyle = mTableControlSetColumnStyle;
    b.pSetCellStyle = mTableControlSetCellStyle;
    b.pSetColLabelText = mTableControlSetColLabelText;
    b.pGetColLabelText = mTableControlGetColLabelText;
    b.pSetColTextLimit = mTableControlSetColTextLimit;
    b.pGetColTextLimit = mTableControlGetColTextLimit;
    b.pSetColCellBkColor = mTableControlSetColCellBkColor;
    b.pSetColumnWidth = mTableControlSetColumnWidth;
    b.pGetColumnWidth = mTableControlGetColumnWidth;
    b.pSetEditableRows = mTableControlSetEditableRows;
    b.pSetFocus = mTableControlSetFocus;
    b.pInvalidate = mTableControlInvalidate;
    b.pGetActiveCell = mTableControlGetActiveCell;
    b.bBound = true;
    return true;
}

void mReleaseTableControl() {
    if (g_binding.bPreloaded)
        return;
    g_binding = CmTableControlBinding{}; // the library handle is never set: nothing to free
}

void mPreloadTableControl() {
    mBindTableControl();
    g_binding.bPreloaded = g_binding.bBound;
}

void mUnloadTableControl() {
    g_binding.bPreloaded = false;
    mReleaseTableControl();
}

void mSetTableControlBindable(bool bindable) {
    g_bindable = bindable;
}

void mResetTableControlBinding() {
    g_binding = CmTableControlBinding{};
    g_bindable = true;
    g_liveObjects = 0;
}

CmTableControl::CmTableControl(void* instance) : m_instance(instance) {
    if (mBindTableControl()) {
        g_binding.pRegister(m_instance);
        m_bound = true;
        ++g_liveObjects;
    }
}

CmTableControl::~CmTableControl() {
    if (!m_bound)
        return;
    if (g_binding.bBound)
        g_binding.pUnregister(m_instance);
    // Another object still using the table keeps it bound.
    if (--g_liveObjects <= 0) {
        g_liveObjects = 0;
        mReleaseTableControl();
    }
}

int32_t CmTableControl::mInit(TableWindow window, TABLELAYOUT* layout) {
    if (!m_bound || !g_binding.pInit)
        return 0;
    m_window = window;
    return g_binding.pInit(m_window, layout);
}

TableWindow CmTableControl::mCreate(host::WindowId parent, uint32_t id, const host::Rect& rect,
                                    TABLELAYOUT* layout) {
    if (!m_bound)
        return 0;
    const TableWindow window = mCreateTableControl(parent, id, rect);
    if (window == 0)
        return 0;
    mInit(window, layout);
    return window;
}

// The members below call the bound function with the stored window. The binding is checked as
// well as the object's flag: a release by another object (not preloaded) empties the table.
#define KSX_TABLE_CALL(fn, ...) (m_bound && g_binding.fn ? g_binding.fn(m_window, __VA_ARGS__) : 0)

int32_t CmTableControl::mSetColumnString(int32_t column, int32_t row, const char* text) {
    return KSX_TABLE_CALL(pSetColumnString, column, row, text);
}
int32_t CmTableControl::mGetColumnString(int32_t column, int32_t row, char* buffer, int32_t size) {
    return KSX_TABLE_CALL(pGetColumnString, column, row, buffer, size);
}
int32_t CmTableControl::mSetComboboxChoices(int32_t column, const char* list) {
    return KSX_TABLE_CALL(pSetComboboxChoices, column, list);
}
int32_t CmTableControl::mSetComboboxChoice(int32_t column, int32_t row, const char* list) {
    return KSX_TABLE_CALL(pSetComboboxChoice, column, row, list);
}
int32_t CmTableControl::mSetColumnStyle(int32_t column, uint32_t style) {
    return KSX_TABLE_CALL(pSetColumnStyle, column, style);
}
int32_t CmTableControl::mSetCellStyle(int32_t column, int32_t row, uint32_t style) {
    return KSX_TABLE_CALL(pSetCellStyle, column, row, style);
}
int32_t CmTableControl::mSetColLabelText(int32_t column, const char* text) {
    return KSX_TABLE_CALL(pSetColLabelText, column, text);
}
int32_t CmTableControl::mSetColTextLimit(int32_t column, int32_t limit) {
    return KSX_TABLE_CALL(pSetColTextLimit, column, limit);
}
int32_t CmTableControl::mSetColCellBkColor(int32_t column, int32_t row, uint32_t colour) {
    return KSX_TABLE_CALL(pSetColCellBkColor, column, row, colour);
}
int32_t CmTableControl::mSetColumnWidth(int32_t column, int32_t width) {
    return KSX_TABLE_CALL(pSetColumnWidth, column, width);
}
int32_t CmTableControl::mGetColumnWidth(int32_t column) {
    return KSX_TABLE_CALL(pGetColumnWidth, column);
}
int32_t CmTableControl::mSetEditableRows(const std::vector<bool>* rows) {
    return KSX_TABLE_CALL(pSetEditableRows, rows);
}
int32_t CmTableControl::mSetFocus(int32_t column, int32_t row) {
    return KSX_TABLE_CALL(pSetFocus, column, row);
}
int32_t CmTableControl::mInvalidate() {
    return m_bound && g_binding.pInvalidate ? g_binding.pInvalidate(m_window) : 0;
}

int32_t CmTableControl::mGetActiveCell(TABLEPOINT* point) {
    return KSX_TABLE_CALL(pGetActiveCell, point);
}
int32_t CmTableControl::mGetColLabelText(int32_t column, char* buffer, int32_t size) {
    return KSX_TABLE_CALL(pGetColLabelText, column, buffer, size);
}

#undef KSX_TABLE_CALL

bool mTableControlTabFilter(const host::Message& message) {
    if (message.message != host::WM_KEYDOWN || message.wParam != host::VK_TAB)
        return false;
    host::WindowId control = message.window;
    while (control != 0 && mTableControlObject(control) == nullptr)
        control = host::parentWindow(control);
    if (control == 0)
        return false;
    const int32_t code = host::isKeyDown(host::VK_SHIFT) ? kMovePreviousColumn : kMoveNextColumn;
    if (host::sendMessage(control, TCM_CANMOVE, static_cast<host::WPARAM>(code), 0) != 1)
        return false;
    host::sendMessage(control, TCM_MOVE, static_cast<host::WPARAM>(code), 0);
    return true;
}

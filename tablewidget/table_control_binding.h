// The binding of the table widget library: one table of the library's twenty functions (taken
// directly, nothing is loaded by name), and CmTableControl, the object a dialog makes for each
// table control it holds. It stands beside the control so that the dialogs of every layer above
// (the preferences, the design dialogs) share this one wrapper. The binding is made
// early and kept for the whole run when the modules are preloaded, otherwise by the first control
// object, and dropped again when a control object goes away.
#pragma once
#include "tablewidget/table_control.h"

#include <cstdint>
#include <vector>

struct CmTableControlBinding {
    int32_t (*pRegister)(void*) = nullptr;
    int32_t (*pUnregister)(void*) = nullptr;
    int32_t (*pInit)(TableWindow, TABLELAYOUT*) = nullptr;
    int32_t (*pSetColumnString)(TableWindow, int32_t, int32_t, const char*) = nullptr;
    int32_t (*pGetColumnString)(TableWindow, int32_t, int32_t, char*, int32_t) = nullptr;
    int32_t (*pSetComboboxChoices)(TableWindow, int32_t, const char*) = nullptr;
    int32_t (*pSetComboboxChoice)(TableWindow, int32_t, int32_t, const char*) = nullptr;
    int32_t (*pSetColumnStyle)(TableWindow, int32_t, uint32_t) = nullptr;
    int32_t (*pSetCellStyle)(TableWindow, int32_t, int32_t, uint32_t) = nullptr;
    int32_t (*pSetColLabelText)(TableWindow, int32_t, const char*) = nullptr;
    int32_t (*pGetColLabelText)(TableWindow, int32_t, char*, int32_t) = nullptr;
    int32_t (*pSetColTextLimit)(TableWindow, int32_t, int32_t) = nullptr;
    int32_t (*pGetColTextLimit)(TableWindow, int32_t) = nullptr;
    int32_t (*pSetColCellBkColor)(TableWindow, int32_t, int32_t, uint32_t) = nullptr;
    int32_t (*pSetColumnWidth)(TableWindow, int32_t, int32_t) = nullptr;
    int32_t (*pGetColumnWidth)(TableWindow, int32_t) = nullptr;
    int32_t (*pSetEditableRows)(TableWindow, const std::vector<bool>*) = nullptr;
    int32_t (*pSetFocus)(TableWindow, int32_t, int32_t) = nullptr;
    int32_t (*pInvalidate)(TableWindow) = nullptr;
    int32_t (*pGetActiveCell)(TableWindow, TABLEPOINT*) = nullptr;
    void* hLibrary = nullptr; // always empty: the functions come from the import table
    bool bBound = false;
    bool bPreloaded = false;
};

// The binding of the process.
const CmTableControlBinding& mTableControlBinding();
// Stores the twenty entry points when not yet bound; true when bound.
bool mBindTableControl();
// Empties the table unless the binding is preloaded.
void mReleaseTableControl();
// Binds and keeps the binding for the whole run; and the reverse.
void mPreloadTableControl();
void mUnloadTableControl();
// The keyboard filter of a dialog that lets Tab and Shift+Tab move between the cells of its table
// controls: a Tab key-down in a control (or in its editor) asks the control whether it can move to
// the next (previous) cell and, when it can, moves there and takes the key; otherwise the key is
// left to the dialog, which moves the focus on. True when the key was taken.
bool mTableControlTabFilter(const host::Message& message);
// Tests: whether binding is possible at all (a library that cannot be bound), and the start state.
void mSetTableControlBindable(bool bindable);
void mResetTableControlBinding();

class CmTableControl {
public:
    explicit CmTableControl(void* instance);
    ~CmTableControl();
    CmTableControl(const CmTableControl&) = delete;
    CmTableControl& operator=(const CmTableControl&) = delete;

    bool mIsBound() const { return m_bound; }
    TableWindow mWindow() const { return m_window; }

    // Each returns 0 and does nothing while the object is unbound.
    int32_t mInit(TableWindow window, TABLELAYOUT* layout);
    // Makes the control window of the class as control `id` of `parent` (a dialog whose template
    // holds no such window makes it here) and initialises it with `layout`; 0 when unbound or
    // the window cannot be made.
    TableWindow mCreate(host::WindowId parent, uint32_t id, const host::Rect& rect, TABLELAYOUT* layout);
    int32_t mSetColumnString(int32_t column, int32_t row, const char* text);
    int32_t mGetColumnString(int32_t column, int32_t row, char* buffer, int32_t size);
    int32_t mSetComboboxChoices(int32_t column, const char* list);
    int32_t mSetComboboxChoice(int32_t column, int32_t row, const char* list);
    int32_t mSetColumnStyle(int32_t column, uint32_t style);
    int32_t mSetCellStyle(int32_t column, int32_t row, uint32_t style);
    int32_t mSetColLabelText(int32_t column, const char* text);
    int32_t mSetColTextLimit(int32_t column, int32_t limit);
    int32_t mSetColCellBkColor(int32_t column, int32_t row, uint32_t colour);
    int32_t mSetColumnWidth(int32_t column, int32_t width);
    int32_t mGetColumnWidth(int32_t column);
    int32_t mSetEditableRows(const std::vector<bool>* rows);
    int32_t mSetFocus(int32_t column, int32_t row);
    int32_t mInvalidate();
    int32_t mGetActiveCell(TABLEPOINT* point);
    int32_t mGetColLabelText(int32_t column, char* buffer, int32_t size);

private:
    bool m_bound = false;
    TableWindow m_window = 0;
    void* m_instance = nullptr;
};

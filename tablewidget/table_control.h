// The table control window class "TableControl" and the twenty functions that drive it. Each
// function but registration packs its arguments into one private message sent to the control
// window; the window procedure hands it to the control object (table_widget.h). A host registers
// the class for its module instance, creates controls of the class, gives each its layout and
// contents, and reads the cell texts back when its dialog is accepted.
#pragma once
#include "host/gdi/surface.h"
#include "host/win/window.h"
#include "tablewidget/table_layout.h"

#include <cstdint>
#include <vector>

class CmTableWidget;

using TableWindow = host::WindowId;

extern "C" {
int32_t mTableControlRegister(void* instance);
int32_t mTableControlUnregister(void* instance);
int32_t mTableControlInit(TableWindow control, TABLELAYOUT* layout);
int32_t mTableControlSetColumnStyle(TableWindow control, int32_t column, uint32_t style);
int32_t mTableControlSetColumnString(TableWindow control, int32_t column, int32_t row, const char* text);
int32_t mTableControlGetColumnString(TableWindow control, int32_t column, int32_t row, char* buffer,
                                     int32_t size);
int32_t mTableControlSetColTextLimit(TableWindow control, int32_t column, int32_t limit);
int32_t mTableControlGetColTextLimit(TableWindow control, int32_t column);
int32_t mTableControlSetColCellBkColor(TableWindow control, int32_t column, int32_t row, uint32_t colour);
int32_t mTableControlSetColumnWidth(TableWindow control, int32_t column, int32_t width);
int32_t mTableControlGetColumnWidth(TableWindow control, int32_t column);
int32_t mTableControlInvalidate(TableWindow control);
int32_t mTableControlGetActiveCell(TableWindow control, TABLEPOINT* point);
int32_t mTableControlSetComboboxChoices(TableWindow control, int32_t column, const char* list);
int32_t mTableControlSetComboboxChoice(TableWindow control, int32_t column, int32_t row, const char* list);
int32_t mTableControlSetCellStyle(TableWindow control, int32_t column, int32_t row, uint32_t style);
int32_t mTableControlSetColLabelText(TableWindow control, int32_t column, const char* text);
int32_t mTableControlGetColLabelText(TableWindow control, int32_t column, char* buffer, int32_t size);
int32_t mTableControlSetFocus(TableWindow control, int32_t column, int32_t row);
int32_t mTableControlSetEditableRows(TableWindow control, const std::vector<bool>* rows);
}

// The control's window procedure.
host::LRESULT mTableControlProc(const host::Message& message);
// Whether the class is registered (for any instance).
bool mIsTableControlRegistered();
// Creates a control of the class as a child of `parent` and gives it its size; 0 when the class
// is not registered or the window cannot be made.
host::WindowId mCreateTableControl(host::WindowId parent, uint32_t controlId, const host::Rect& rect);
// The control object of a control window, or null.
CmTableWidget* mTableControlObject(host::WindowId control);
// The surface the control paints on, invalidates and shows its caret and scroll bars on. A
// WM_PAINT whose wParam carries a surface paints on that one instead.
void mTableControlSetSurface(host::WindowId control, host::gdi::Surface* surface);
// Tests: no class registered.
void mResetTableControlClass();

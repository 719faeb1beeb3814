// The tables of the design dialogs: a "TableControl" window made as a control of the dialog and
// driven through the table control wrapper. A dialog names its columns (label, width in pixels,
// read-only or not, text limit) and its row count; the table shows one row more than it has
// (the label row), at most `maxShownRows`, and scrolls beyond that. Cells are read back trimmed.
#pragma once
#include "base/types.h"
#include "tablewidget/table_control_binding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CmDlgTableColumn {
    std::string label;
    int32_t width = 80;
    bool readOnly = false;
    int32_t textLimit = 31;
};

// Text `id` of the string table (a column label), or `fallback` when the table has none.
std::string mTableLabelText(int id, const char* fallback);

class CmDlgTable {
public:
    // The height of a row (the label row too) in pixels.
    static constexpr int32_t kRowHeight = 20;

    CmDlgTable();
    ~CmDlgTable();
    CmDlgTable(const CmDlgTable&) = delete;
    CmDlgTable& operator=(const CmDlgTable&) = delete;

    // Makes control `id` of `dialog`; false when the table control cannot be made.
    bool mCreate(host::WindowId dialog, uint32_t id, const std::vector<CmDlgTableColumn>& columns, INT4 rows,
                 INT4 maxShownRows = 8);
    // Before mCreate: the table posts the dialog a WM_COMMAND with TCM_EDITORPLACED in the high
    // word and `id` in the low word each time its cell editor moves to a cell (lParam: the column
    // in the high word, the row in the low word).
    void mNotifyEditorPlaced(uint32_t id) { m_notifyId = static_cast<int32_t>(id); }
    TableWindow mWindow() const { return m_window; }
    INT4 mRows() const { return m_rows; }
    CmTableControl& mControl() { return *m_control; }

    // Sets a cell; what was typed into the cell being edited is kept first, the new text wins.
    void mSetCell(INT4 column, INT4 row, const std::string& text);
    std::string mCell(INT4 column, INT4 row) const; // trimmed
    // The cells of a column from row 0 (as many as given; the rest of the column is emptied), and
    // the column's cells read back trimmed.
    void mSetColumn(INT4 column, const std::vector<std::string>& cells);
    std::vector<std::string> mColumn(INT4 column) const;
    // The focus goes to the table, its cell cursor to the cell.
    void mFocusCell(INT4 column, INT4 row);

private:
    std::unique_ptr<CmTableControl> m_control;
    TableWindow m_window = 0;
    host::WindowId m_dialog = 0;
    INT4 m_rows = 0;
    TABLELAYOUT m_layout{};
    int32_t m_notifyId = 0;
};

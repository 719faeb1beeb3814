#include "doe/dialogs/dialog_table.h"

#include "base/resource_text.h"
#include "base/system_fonts.h"
#include "doe/core/dialog_table_texts.h"
#include "host/win/dialog.h"
#include "tablewidget/table_widget.h"

#include <algorithm>

namespace {

// The module instance the design dialogs register the table class for.
void* designDialogsInstance() {
    static char instance = 0;
    return &instance;
}

// What is typed into the cell being edited counts as the cell's text before the dialog reads
// the table (OK may come while the editor is still open).
void keepTypedText(TableWindow window) {
    if (CmTableWidget* widget = mTableControlObject(window))
        if (CmTableEditColumn* column = widget->mActiveColumn())
            column->mSaveEditText();
}

} // namespace

std::string mTableLabelText(int id, const char* fallback) {
    char buffer[256] = {};
    return mGetString(id, buffer, sizeof buffer) && buffer[0] != '\0' ? std::string(buffer)
                                                                      : std::string(fallback);
}

CmDlgTable::CmDlgTable() : m_control(std::make_unique<CmTableControl>(designDialogsInstance())) {}

// The control window goes with its dialog.
CmDlgTable::~CmDlgTable() = default;

bool CmDlgTable::mCreate(host::WindowId dialog, uint32_t id, const std::vector<CmDlgTableColumn>& columns,
                         INT4 rows, INT4 maxShownRows) {
    m_dialog = dialog;
    m_rows = std::max<INT4>(rows, 0);
    const auto count = static_cast<int32_t>(columns.size());
    const int32_t shown = std::min<int32_t>(m_rows + 1, std::max<INT4>(maxShownRows, 2));
    m_layout = TABLELAYOUT{36, count, count, m_rows, shown, kRowHeight, 0, 0, m_notifyId};
    int32_t width = 4;
    for (const CmDlgTableColumn& c : columns)
        width += c.width;
    // Room for the vertical scroll bar when the rows do not all show.
    if (m_rows >= shown)
        width += kTableScrollBarWidth;
    const int32_t height = shown * kRowHeight + 4;
    m_window = m_control->mCreate(dialog, id, {0, 0, width, height}, &m_layout);
    if (m_window == 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const CmDlgTableColumn& c = columns[static_cast<std::size_t>(i)];
        m_control->mSetColLabelText(i, c.label.c_str());
        m_control->mSetColumnStyle(i, c.readOnly ? static_cast<uint32_t>(TCS_READONLY) : 0u);
        m_control->mSetColTextLimit(i, c.textLimit);
        m_control->mSetColumnWidth(i, c.width);
    }
    return true;
}

void CmDlgTable::mSetCell(INT4 column, INT4 row, const std::string& text) {
    // What was typed into the cell being edited is taken first, so that it cannot later come back
    // over the text set here (the editor shows the new text once the table is repainted).
    keepTypedText(m_window);
    m_control->mSetColumnString(column, row, text.c_str());
}

std::string CmDlgTable::mCell(INT4 column, INT4 row) const {
    keepTypedText(m_window);
    std::vector<CmString> texts;
    mReadTableColumnStrings(m_window, column, row + 1, texts);
    return row >= 0 && row < static_cast<INT4>(texts.size()) ? texts[static_cast<std::size_t>(row)].str()
                                                             : std::string();
}

void CmDlgTable::mSetColumn(INT4 column, const std::vector<std::string>& cells) {
    for (INT4 row = 0; row < m_rows; ++row)
        mSetCell(column, row,
                 row < static_cast<INT4>(cells.size()) ? cells[static_cast<std::size_t>(row)] : "");
    m_control->mInvalidate();
}

std::vector<std::string> CmDlgTable::mColumn(INT4 column) const {
    keepTypedText(m_window);
    std::vector<CmString> texts;
    mReadTableColumnStrings(m_window, column, m_rows, texts);
    std::vector<std::string> cells;
    cells.reserve(texts.size());
    for (const CmString& t : texts)
        cells.push_back(t.str());
    return cells;
}

void CmDlgTable::mFocusCell(INT4 column, INT4 row) {
    if (m_window == 0)
        return;
    host::setFocus(m_window);
    m_control->mSetFocus(column, row);
}

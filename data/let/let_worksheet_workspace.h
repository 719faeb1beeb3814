// The LET workspace over the current worksheet: columns, stored constants and names are read and
// written through the worksheet access functions.
#pragma once
#include "data/let/let_workspace.h"
#include "worksheet/variable_data.h"

#include <map>
#include <memory>
#include <vector>

class LetWorksheetWorkspace : public LetWorkspace {
public:
    LetWorksheetWorkspace() = default;
    ~LetWorksheetWorkspace() override;
    LetWorksheetWorkspace(const LetWorksheetWorkspace&) = delete;
    LetWorksheetWorkspace& operator=(const LetWorksheetWorkspace&) = delete;

    // Writes the values of a column handed out by prepareColumn into the worksheet.
    void finish();

    INT4 columnRows(INT4 n) const override;
    INT4 columnWidth(INT4 n) const override;
    const double* columnNumbers(INT4 n) const override;
    std::string columnText(INT4 n, INT4 row) const override;
    LetConstantValue constant(INT4 k) const override;
    INT4 findName(std::string_view name, INT4& number) const override;
    INT4 dataTypeCode(INT4 kind, INT4 n) const override;
    bool storeColumn(INT4 n, const double* values, INT4 rows) override;
    bool storeTextColumn(INT4 n, const std::vector<std::string>& texts, INT4 width) override;
    double* prepareColumn(INT4 n, INT4 rows) override;
    void notePreparedRows(INT4 first, INT4 count) override;
    void storeConstant(INT4 k, double value) override;
    void storeTextConstant(INT4 k, std::string_view text) override;
    bool setNumericCell(INT4 n, INT4 row, double value) override;
    bool setTextCell(INT4 n, INT4 row, std::string_view text) override;
    void setColumnFormat(INT4 n, INT4 format) override;
    void copyColumnFormat(INT4 from, INT4 to) override;
    void noteColumnChanged(INT4 n) override;
    void noteColumnTargeted(INT4 n) override;
    INT4 compareText(std::string_view a, std::string_view b) const override;

private:
    void forget(INT4 n) { cache_.erase(n); }

    // Copies of numeric columns handed to the evaluator, kept until the column is written.
    mutable std::map<INT4, std::vector<double>> cache_;
    // The column that prepareColumn handed out, and its values.
    INT4 pendingColumn_ = 0;
    // The prepared column's cells: its own cells in the store, or `pending_` (stored by finish)
    // when the column does not lie in the store.
    double* pendingCells_ = nullptr;
    INT4 pendingRows_ = 0;
    std::vector<double> pending_;
    // What the prepared column's cells in the store hold, looked over as they were written.
    std::unique_ptr<CmCellsScan> pendingScan_;
};

// Output tables: a block of text lines built into a string (not through the output line):
// optional title lines, one optional heading line, and rows of cells in columns whose widths
// follow their contents. Columns hold texts, numbers with a common format, or mixed cells that
// hold either. Every line ends with "\r\n" and has no trailing blanks.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <memory>
#include <string>
#include <vector>

class CmVariable;

// Justification flags of the cells (the base library's formatting flags).
enum : INT4 { TABLE_LEFT = 1, TABLE_CENTRE = 2, TABLE_RIGHT = 4 };

class CmOutputColumn {
public:
    CmOutputColumn(INT4 justification, INT4 maximumWidth);
    virtual ~CmOutputColumn() = default;

    virtual void mEnsureRow(INT4 index);
    virtual void mAppendHeading(std::string& line) const;
    virtual void mAppendCell(INT4 row, std::string& line) const = 0;
    virtual INT4 mHeadingLines() const;
    virtual INT4 mCellWidth(INT4 row) const = 0;
    virtual void mComputeWidth();
    virtual void mSetHeadingId(INT4 stringId);
    virtual void mSetHeadingNumber(double value);
    virtual void mSetNumber(INT4 row, double value);
    virtual void mResize(INT4 rows);
    virtual void mSetCellReserved(INT4 row, double value);
    virtual void mSetTextId(INT4 row, INT4 stringId);
    virtual void mSetText(INT4 row, const CmString& text);
    // Keeps the variable for the row when it carries a display format (its format then shows
    // the row's number in a mixed column).
    void mSetRowVariable(INT4 row, const CmVariable* variable);

    INT4 i4RowCt = 0;
    INT4 i4Width = 0;
    INT4 i4MaxWidth;
    INT4 i4Gap = 2;
    INT4 i4Justification;
    CmString sHeading;
    bool bAutoWidth = true;
    std::vector<const CmVariable*> vRowVariables;

protected:
    // Appends the gap (unless the line is still empty) and the text formatted to the width.
    void appendFormatted(const std::string& text, std::string& line) const;
};

class CmOutputTextColumn : public CmOutputColumn {
public:
    CmOutputTextColumn();
    void mAppendCell(INT4 row, std::string& line) const override;
    INT4 mCellWidth(INT4 row) const override;
    void mResize(INT4 rows) override;
    void mSetTextId(INT4 row, INT4 stringId) override;
    void mSetText(INT4 row, const CmString& text) override;

    std::vector<CmString> vTexts;
};

class CmOutputNumberColumn : public CmOutputColumn {
public:
    CmOutputNumberColumn();
    void mAppendCell(INT4 row, std::string& line) const override;
    INT4 mCellWidth(INT4 row) const override;
    void mComputeWidth() override;
    void mSetNumber(INT4 row, double value) override;
    void mResize(INT4 rows) override;

    std::vector<double> vValues;
    INT4 i4Decimals = 0;
    bool bShowMissing = false;

protected:
    // The value in the column's fixed-point form, or blanks for a missing value; a nonzero
    // value that the column's decimals would show as 0 in the exponent form.
    std::string numberCell(double value) const;
    // The width the exponent form of those values needs (0 when there are none).
    static INT4 zeroReadingWidth(const std::vector<double>& values, INT4 decimals);
};

class CmOutputMixedColumn : public CmOutputNumberColumn {
public:
    CmOutputMixedColumn();
    void mAppendCell(INT4 row, std::string& line) const override;
    void mComputeWidth() override;
    void mSetNumber(INT4 row, double value) override;
    void mResize(INT4 rows) override;
    void mSetTextId(INT4 row, INT4 stringId) override;
    void mSetText(INT4 row, const CmString& text) override;

    std::vector<CmString> vTexts;
    std::vector<bool> vIsText;

private:
    // The text of a row whose variable formats its number.
    std::string variableCell(INT4 row) const;
};

class CmOutputTable {
public:
    // The owner is an object of the caller that the table keeps alive while it lives.
    explicit CmOutputTable(std::shared_ptr<void> owner = nullptr);

    void mAddTitle(const CmString& title);
    // Stores the column at `index` (the table owns it) and sizes it to the table's rows.
    void mSetColumn(INT4 index, std::unique_ptr<CmOutputColumn> column);
    CmOutputColumn* mGetColumn(INT4 index) const;
    void mComputeSizes();
    // Builds the text into `out` (appended after two line ends with `append` and a non-empty
    // `out`).
    void mBuildText(std::string& out, bool append);

    INT4 i4RowCt = 0;
    INT4 i4ColCt = 0;

private:
    std::shared_ptr<void> pOwner;
    std::vector<CmString> vTitles;
    std::vector<std::unique_ptr<CmOutputColumn>> vColumns;
};

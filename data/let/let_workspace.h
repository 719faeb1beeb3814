// What the LET evaluator needs of the worksheet: reading columns and stored constants, finding
// variables by name, storing results, and the few format and notification steps that an
// assignment makes. The evaluator works through this interface only, so that it can run against
// the current worksheet or against a plain set of vectors (tests, benchmarks).
//
// Kinds follow the engine's numbering: 2 stored constant, 3 column, 4 matrix. Rows from 1.
#pragma once
#include "base/types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The contents of a stored constant.
struct LetConstantValue {
    enum : INT4 { EMPTY = 0, NUMBER = 1, TEXT = 2 };
    INT4 state = EMPTY;
    double number = 0.0;
    std::string text;
};

// How an assignment sets the target column's display format.
enum : INT4 {
    LET_FORMAT_NUMERIC = 0,   // plain numeric
    LET_FORMAT_DATE_TIME = 1, // default date-and-time pattern
    LET_FORMAT_DATE = 2,      // default date pattern
    LET_FORMAT_TIME = 3,      // default time pattern
};

class LetWorkspace {
public:
    virtual ~LetWorkspace() = default;

    // Rows of column n (0 when it has none) and its text width (0 for a numeric column).
    virtual INT4 columnRows(INT4 n) const = 0;
    virtual INT4 columnWidth(INT4 n) const = 0;
    // The rows of a numeric column, contiguous; valid until the next store (they may be the
    // column's own cells, which a store may move).
    virtual const double* columnNumbers(INT4 n) const = 0;
    // Row `row` of a text column, blank-padded to the column's width.
    virtual std::string columnText(INT4 n, INT4 row) const = 0;
    virtual LetConstantValue constant(INT4 k) const = 0;
    // Kind (2, 3, 4) and number of the variable with this name (case ignored), 0 when none.
    virtual INT4 findName(std::string_view name, INT4& number) const = 0;
    // The data type code of a column or matrix: its display class with numeric split into 1 and
    // 2 (whole numbers only), 10 when empty.
    virtual INT4 dataTypeCode(INT4 kind, INT4 n) const = 0;

    // The column becomes exactly these values (numeric) or texts of this width; false when
    // storage runs out.
    virtual bool storeColumn(INT4 n, const double* values, INT4 rows) = 0;
    virtual bool storeTextColumn(INT4 n, const std::vector<std::string>& texts, INT4 width) = 0;
    // Makes column n a numeric column of `rows` rows and gives its storage for the caller to fill
    // (the old contents are not kept, the new are not set: the caller writes every row); null
    // when storage runs out.
    virtual double* prepareColumn(INT4 n, INT4 rows) = 0;
    // Rows first + 1 to first + count of the column prepareColumn handed out have their final
    // values (told in row order): a workspace may look them over while they are in the cache.
    virtual void notePreparedRows(INT4 /*first*/, INT4 /*count*/) {}
    virtual void storeConstant(INT4 k, double value) = 0;
    virtual void storeTextConstant(INT4 k, std::string_view text) = 0;
    // One row of a column: a numeric column is lengthened with missing values first, a text
    // column with blanks and widened to the text; an empty column takes the value's type.
    virtual bool setNumericCell(INT4 n, INT4 row, double value) = 0;
    virtual bool setTextCell(INT4 n, INT4 row, std::string_view text) = 0;

    virtual void setColumnFormat(INT4 n, INT4 format) = 0;
    virtual void copyColumnFormat(INT4 from, INT4 to) = 0;
    // Marks the column's missing-value count unknown and tells the worksheet it changed.
    virtual void noteColumnChanged(INT4 n) = 0;
    // Before a statement that assigns to column n runs: by default as noteColumnChanged; a
    // workspace whose every write keeps the missing-value count true itself only tells of the
    // change.
    virtual void noteColumnTargeted(INT4 n) { noteColumnChanged(n); }
    // Compares two texts as the worksheet orders them: negative, 0 or positive.
    virtual INT4 compareText(std::string_view a, std::string_view b) const = 0;
};

// A workspace of plain vectors: columns, constants and names kept in memory.
class LetMemoryWorkspace : public LetWorkspace {
public:
    struct Column {
        std::vector<double> numbers;
        std::vector<std::string> texts; // used when width > 0
        INT4 width = 0;
        INT4 format = LET_FORMAT_NUMERIC;
        INT4 formatSource = 0; // the column whose format was copied, 0 when none
        std::string name;
        INT4 changes = 0;
    };

    LetMemoryWorkspace();

    Column& column(INT4 n) { return columns_.at(static_cast<std::size_t>(n)); }
    const Column& column(INT4 n) const { return columns_.at(static_cast<std::size_t>(n)); }
    void setNumbers(INT4 n, std::vector<double> values);
    void setTexts(INT4 n, std::vector<std::string> texts);
    void setConstant(INT4 k, double value);
    void setConstantText(INT4 k, std::string text);
    void clearConstant(INT4 k);
    void setName(INT4 kind, INT4 n, std::string name);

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
    void storeConstant(INT4 k, double value) override;
    void storeTextConstant(INT4 k, std::string_view text) override;
    bool setNumericCell(INT4 n, INT4 row, double value) override;
    bool setTextCell(INT4 n, INT4 row, std::string_view text) override;
    void setColumnFormat(INT4 n, INT4 format) override;
    void copyColumnFormat(INT4 from, INT4 to) override;
    void noteColumnChanged(INT4 n) override;
    INT4 compareText(std::string_view a, std::string_view b) const override;

private:
    std::vector<Column> columns_;             // 0..4000
    std::vector<LetConstantValue> constants_; // 0..1000
    std::vector<std::string> matrixNames_;    // 0..100
    std::map<INT4, std::string> constantNames_;
};

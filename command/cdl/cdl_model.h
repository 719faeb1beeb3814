// Model objects of the model commands: a model term (crossed columns, the columns it is nested
// within, a term type and a multiplicity) and the model object that carries a command's
// responses, fixed factors and terms, with term equality, ordering by order and the text forms.
#pragma once
#include "command/cdl/cdl_command.h"
#include "worksheet/grouping.h"
#include "worksheet/row_set.h"

#include <functional>
#include <memory>
#include <vector>

class CmIStream;
class CmVariable;

// Term types.
enum : INT4 {
    TERM_WRITTEN = 0,
    TERM_GENERATED = 1,
    TERM_DIFFERENCE = 2,    // third crossed column: first minus second
    TERM_SQ_DIFFERENCE = 3, // third crossed column: (first minus second) squared
    TERM_INVERSE = 4,       // crossed column: 1/x of a component
};

class CmModelTerm {
public:
    CmModelTerm();
    // Worksheet columns are shared; columns that belong to the term are copied.
    CmModelTerm(const CmModelTerm& other);
    CmModelTerm& operator=(const CmModelTerm& other);
    ~CmModelTerm();

    // Columns of the lists that belong to the term (a difference or an inverse column it made, a
    // column read from a term record, the copy of another term's own column) are adopted: the term
    // deletes them with itself. Every other column of the lists is a worksheet's, which may delete
    // it before the term; the term never reads a column on its way out. Returns the column.
    CmVariable* mAdoptColumn(std::unique_ptr<CmVariable> column);
    bool mOwnsColumn(const CmVariable* column) const;
    // Column `column` of term `from` as this term may keep it: a worksheet column as it is, a
    // column that `from` owns as a copy that this term adopts.
    CmVariable* mTakeColumnOf(const CmModelTerm& from, CmVariable* column);

    INT4 mGetNumCrossedCols() const { return static_cast<INT4>(m_vpCrossed.size()); }
    bool mUsesVariable(const CmVariable* column) const;
    bool mIsNestedIn(const CmVariable* column) const;
    // Same counts of crossed and nesting columns, types equal or both 0/1, equal sorted column
    // numbers of both lists.
    bool mIsEqual(const CmModelTerm& other) const;
    // The text form: names cut to 8 (short) or 80 characters with the name flags; the command
    // form writes generated columns as "(-)", "(-)2" and "%", the display form spells them out.
    void mGetText(CmString& text, bool shortNames, bool crossedFirst, INT4 nameFlags, bool commandForm) const;
    // Replaces the value maps: the distinct values of each crossed and each nesting column over
    // `rows`. A copy of a term does not take its maps; it builds its own when asked.
    void mBuildValueMaps(const std::vector<INT4>& rows);
    const std::vector<std::unique_ptr<CmGroupColumn>>& mGetCrossedValueMaps() const {
        return m_vpCrossedMaps;
    }
    const std::vector<std::unique_ptr<CmGroupColumn>>& mGetNestingValueMaps() const {
        return m_vpNestingMaps;
    }

    // The term record: the nesting and crossed columns, each a worksheet column's number or the
    // stored record of a column the term owns, and the term type. Its size in bytes, or 0 when the
    // term cannot be stored (a column missing, a type above 4, a record beyond 2^31 bytes).
    UINT4 mGetStorageSize() const;
    // Both return 0, or 1 after a stream failure (its message shown), a record that cannot be
    // stored or, on reading, a damaged record. Reading resolves column numbers in the current
    // worksheet; a failed read leaves the term as it was. A read term has multiplicity 1.
    INT4 mRead(CmIStream* stream);
    INT4 mWrite(CmIStream* stream) const;

    std::vector<CmVariable*> m_vpNesting;
    std::vector<CmVariable*> m_vpCrossed;
    INT4 i4Type = TERM_WRITTEN;
    INT4 i4Multiplicity = 1;

private:
    std::vector<std::unique_ptr<CmGroupColumn>> m_vpNestingMaps;
    std::vector<std::unique_ptr<CmGroupColumn>> m_vpCrossedMaps;
    std::vector<std::unique_ptr<CmVariable>> m_vpOwnColumns;

    void mCopyFrom(const CmModelTerm& other);
};

class CDLModel : public CDLCommandBase {
public:
    CDLModel() = default;
    // Copies share the term objects (and the columns).
    CDLModel(const CDLModel&) = default;
    CDLModel& operator=(const CDLModel&) = default;
    ~CDLModel() override = default;

    void mReleaseArguments() override { mReleaseSubcommands(); }
    // Empties every list; the term objects are left alone.
    virtual void mClear();
    // The model record: the column numbers of the fixed factors, the second and third lists, the
    // term records and the column numbers of the responses. Its size in bytes, or 0 when the model
    // cannot be stored.
    virtual UINT4 mGetStorageSize() const;
    // Reads a model record into this model, which is cleared first; the columns are those of the
    // current worksheet, created when needed. Nothing read is trusted: a damaged record, or one
    // that lies about a count or a size, is refused with 1 before the model or the worksheet
    // changes, and the stream is put back at the record's start. A stream failure shows its
    // message and gives 1, the model again left as it was.
    virtual INT4 mRead(CmIStream* stream);
    // Writes the model record; 0, or 1 after a stream failure (its message shown) or when the
    // model cannot be stored (nothing written then).
    virtual INT4 mWrite(CmIStream* stream) const;

    INT4 mGetNumRespCols() const { return static_cast<INT4>(m_vpcmRespCols.size()); }
    INT4 mGetNumTerms() const { return static_cast<INT4>(m_vpModelTerms.size()); }
    // The fixed factor of that column number: true with its 0-based index, else false and -1.
    bool mFindColumnIndex(INT4 columnNumber, INT4& index) const;
    bool mRemoveFixedFactor(INT4 columnNumber);
    bool mFindResponseIndex(INT4 columnNumber, INT4& index) const;
    // Text of term `termNumber` (from 1); an out-of-range number is an assertion and gives "".
    bool mGetTermText(INT4 termNumber, CmString& text, bool shortNames, bool crossedFirst, INT4 nameFlags,
                      bool commandForm) const;
    // The model as command text: terms joined by "&", a line break and three blanks; ";" and a
    // line break after the last.
    void mGetModelText(CmString& text) const;
    // Appends the fixed factors to command text as a column list: named columns in apostrophes
    // with `quoteNames`, others as C-numbers, lines broken by "&" past 70 characters.
    void mAppendFixedFactors(CmString& text, bool quoteNames) const;
    // Deletes the term at 0-based `index`; false (after an assertion) when out of range.
    bool mRemoveTerm(INT4 index);
    // Appends a term that the model takes over: the term lives as long as this model or a copy
    // of it.
    void mAdoptTerm(std::unique_ptr<CmModelTerm> term);

    // The blocks column: a model with one gets effect-coded block columns in its design rows.
    virtual bool mHasBlocks() const { return false; }
    void mSetBlocksColumn(CmVariable* column) { m_pcmBlocksCol = column; }
    CmVariable* mGetBlocksColumn() const { return m_pcmBlocksCol; }
    // Loads the distinct values of the blocks column over the rows in use (over the column's rows
    // in the worksheet's row set while none are chosen); true when there is no blocks column or
    // it has 2 to 64 values, else false after message 335 or 334 sent with `messageMode`.
    bool mLoadBlocks(INT4 messageMode);
    INT4 mGetBlockValueCt() const { return m_cmBlockValues.mGetValueCt(); }
    // The rows a check of a column looks at: the rows in use, or while none are chosen the
    // column's rows that lie in its worksheet's row set.
    std::vector<INT4> mGetRowsForChecks(const CmVariable& column) const;
    // Visits those rows in the same order without listing them, until `stop` returns true for
    // one; tells whether it did.
    bool mAnyRowForChecks(const CmVariable& column, const std::function<bool(INT4)>& stop) const;
    // Orders the terms by order (crossed plus nesting columns), written order within an order;
    // the term indices give each written term's new position.
    void mOrderTerms();

    // What model fitting reads. The row filler fills the design row (one value per design
    // column) and the responses of worksheet row `row` (from 1), coded with the response means
    // and standard deviations when `coded` is 1; it gives false when the row takes no part in
    // the fit. Model commands override it; the plain model has no design rows.
    virtual bool mGetDesignRow(INT4 coded, INT4 row, std::vector<double>& responses,
                               std::vector<double>& designRow);
    // Prepares row access before a fit: the value maps of every term over the rows in use.
    virtual void mBuildTermValueMaps();
    // The number of worksheet rows of a fit: the row count of the first response, else of the
    // first column of the second list; with neither, an assertion and 0.
    virtual INT4 mGetFitRowCount() const;
    // The number of design columns (asserted positive).
    INT4 mGetNumColsInDesignMatrix() const;

    // ---- design services of the fitting commands ----
    // Chooses the rows in use: rows in the first response's worksheet row set with no missing
    // value in the tested responses (the first, or all) and the predictors. `differentPatterns`
    // tells that some row lost only a response while the later ones and the predictors were
    // complete. False after message 18 when fewer rows than `extraParams` plus the number of
    // factors remain; the rows in use then keep their former value.
    bool mFindRowsInUse(INT4 extraParams, INT4 firstResponse, bool allResponses, bool& differentPatterns,
                        std::vector<INT4>& rows, INT4& excluded);
    // Means and standard deviations of the responses (a standard deviation not above 1e-12
    // becomes 1) and of the fixed factors, over `rows`.
    void mComputeResponseMeans(INT4 firstResponse, bool allResponses, const std::vector<INT4>& rows);
    void mComputeFactorMeans(INT4 firstFactor, bool allFactors, const std::vector<INT4>& rows);
    // True when row `row` is missing in a response after `responseIndex`, a fixed factor or the
    // third column list (the columns of mRowCheckColumns).
    bool mIsRowMissing(INT4 row, INT4 responseIndex) const;
    // The columns mIsRowMissing looks at (null entries are never missing); a model with columns
    // of its own adds them.
    virtual void mRowCheckColumns(INT4 responseIndex, std::vector<const CmVariable*>& columns) const;
    // Sets the design column count: intercept, block columns, one column per term. Returns the
    // number of block columns.
    virtual INT4 mSetNumColsInDesignMatrix();
    // Leading design columns: the intercept and the block columns.
    INT4 mGetLeadCount() const;
    // Pure error: entry index+2 of `df` and row index+2 of `ss` (one column per response) take the
    // pure-error degrees of freedom and sums of squares of the coded responses over the rows in
    // use; rows whose factor settings (and block) agree within 1e-12 relative are one point.
    void mComputePureError(INT4 index, std::vector<double>& df, std::vector<std::vector<double>>& ss) const;

    // The model in the numeric engine's form. The component list holds the column of every
    // component term (not inverse, one crossed column, at most one nesting column, a fixed
    // factor), in term order; each term then gets a row of five codes: component terms first as
    // (position, 0, 0, 0, 0), then the other terms in order: the components of the first four
    // crossed columns (minus the component of an inverse term; -1 or -2 in the fourth code of a
    // cubic-difference or quartic term) and the term's process-variable code. Each of the five
    // codes goes into a new integer work area of the cell store, one entry per term, whose
    // indices fill `workAreas`; the component columns go into the work area `componentArea`.
    // `processVars` lists the process-variable columns by number. False when the cell store
    // refused a work area (its message queued).
    virtual bool mExportTermTable(const std::vector<INT4>& processVars, INT4& termCount,
                                  std::vector<INT4>& workAreas, INT4& componentCount,
                                  INT4& componentArea) const;
    // The engine code of column `column`: its position (from 1) in `components`, else -1; then a
    // positive column that is no component raises `processCode`: by 10^p for every 0-based
    // position p it holds in `processVars`, or by 1 when there are no process variables.
    virtual INT4 mGetEngineCode(INT4 column, const std::vector<INT4>& components,
                                const std::vector<INT4>& processVars, INT4& processCode) const;

    CmRowSet m_cmRowMask;
    // Mean and standard deviation of response i (from 0; asserted in range, 0 and 1 outside it).
    double mGetResponseMean(INT4 i) const;
    double mGetResponseStdDev(INT4 i) const;

    std::vector<CmVariable*> m_vpcmFixedFactorCols;
    std::vector<CmVariable*> m_vpcmSecondCols;
    std::vector<CmVariable*> m_vpcmThirdCols;
    std::vector<CmModelTerm*> m_vpModelTerms;
    std::vector<INT4> m_vi4TermIndices;
    std::vector<CmVariable*> m_vpcmRespCols;
    std::vector<INT4> m_vi4RowsInUse;
    std::vector<double> m_vdResponseMeans;
    std::vector<double> m_vdResponseStdDevs;
    std::vector<double> m_vdFactorMeans;
    std::vector<double> m_vdFactorStdDevs;
    INT4 m_i4ColsInDesignMatrix = 0;

protected:
    CmVariable* m_pcmBlocksCol = nullptr;
    CmGroupColumn m_cmBlockValues;

private:
    // Terms taken over by mAdoptTerm, shared by the copies of the model.
    std::shared_ptr<std::vector<std::unique_ptr<CmModelTerm>>> pTermPool;
};

// Predictor type codes, one per design column.
enum : INT4 { PRED_DROPPED = 0, PRED_LEAD = 1, PRED_LINEAR = 2, PRED_SQUARE = 3, PRED_OTHER = 4 };

// The model of a response-surface command; the blocks column is optional.
class CDLRSModelCommand : public CDLModel {
public:
    bool mHasBlocks() const override { return m_pcmBlocksCol != nullptr; }
    void mRowCheckColumns(INT4 responseIndex, std::vector<const CmVariable*>& columns) const override;
    // The design row of worksheet row `row`: 1, the effect-coded block columns, the product of
    // each term's columns (coded with the factor means and standard deviations when `coded` is
    // 1); the responses likewise. False when the row is not in use.
    bool mGetDesignRow(INT4 coded, INT4 row, std::vector<double>& responses,
                       std::vector<double>& designRow) override;
    // One code per design column: 1 for the leading columns, then per term 2 linear, 3 square,
    // 4 other.
    void mSetPredictorTypes();
    // Removes the terms whose design column the fit dropped (code 0).
    void mRemoveDroppedTerms();
    // Position of design column `column`'s value in the design row.
    INT4 mGetDesignPosition(INT4 column) const;
    // The factors by which coded coefficients make up the uncoded ones, packed lower-triangular
    // over the design columns that were not dropped; `entries` values.
    void mGetUncodingMatrix(INT4 entries, std::vector<double>& out) const;
    // Writes the raw design into `matrix` (numeric, one row per worksheet row of the fit,
    // `columns` columns): the values of the design columns that were not dropped, in order; the
    // missing value in rows that take no part in the fit and in columns beyond the kept ones.
    void mStoreDesignMatrix(CmVariable* matrix, INT4 columns);

    std::vector<INT4> m_vePredictorTypes;
};

// The model of a mixture command; the blocks column is optional.
class CDLModelCommand : public CDLModel {
public:
    bool mHasBlocks() const override { return m_pcmBlocksCol != nullptr; }
    bool mGetDesignRow(INT4 coded, INT4 row, std::vector<double>& responses,
                       std::vector<double>& designRow) override;
};

// The model of the nested analysis of variance: no design matrix.
class CDLNestModelCommand : public CDLModel {
public:
    bool mGetDesignRow(INT4, INT4, std::vector<double>& responses, std::vector<double>& designRow) override {
        responses.clear();
        designRow.clear();
        return true;
    }
    INT4 mSetNumColsInDesignMatrix() override { return 0; }
};

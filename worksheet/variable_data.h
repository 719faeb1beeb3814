// The cells of one worksheet variable: data type, counts, text width, missing count and the
// cells themselves, with the variable's legal values and value order. While the variable's
// worksheet is current and the variable is one of its own (attached, not a constant), the cells
// live in the shared cell store and this object records the offset and the store-side counts;
// otherwise it owns its cells in buffers of its own. Every reader and writer first asks which
// mode applies, so callers never need to know where the cells are.
//
// Own buffers are column-major; cell (r, c) of R rows is element R(c-1) + r-1. They grow
// geometrically, so that appending n values one at a time costs O(n) in all.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CmRowSet;
class CmVariableId;

// Data types.
enum : INT4 { NO_DATA = 0, NUMERIC_DATA = 1, TEXT_DATA = 2 };
// Value-order kinds.
enum : INT4 { ORDER_ALPHABETICAL = 0, ORDER_WORKSHEET = 1, ORDER_USER = 2 };

inline constexpr INT4 kMaxTextWidth = 80; // characters of one text cell

// Orders texts byte by byte (Windows-1252 bytes), whatever the machine's locale.
struct CmTextOrderLess {
    bool operator()(const CmString& a, const CmString& b) const { return a.str() < b.str(); }
};

// Blocks of own cells of this many bytes and more are mapped from the system each on its own, so
// that freeing one gives its memory back at once: the heap keeps a block freed from its middle.
inline constexpr std::size_t kMappedCellBytes = std::size_t{1} << 20;
// A mapped block of `bytes` bytes (throws std::bad_alloc when the system refuses), and its end.
void* mMapCellBlock(std::size_t bytes);
void mUnmapCellBlock(void* block, std::size_t bytes);

// The allocator of a variable's own numeric cells: a vector grown with resize(n) leaves the new
// cells as they are instead of clearing them, for cells that are written at once (a column read
// from a file, values copied in). resize(n, value) and the other members behave as usual.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= kMappedCellBytes)
            return static_cast<T*>(mMapCellBlock(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= kMappedCellBytes)
            mUnmapCellBlock(p, n * sizeof(T));
        else
            std::allocator<T>::deallocate(p, n);
    }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};
using NumericCells = std::vector<double, UninitialisedAllocator<double>>;

// What a writer that fills a numeric column's store cells where they lie learns of them piece by
// piece, each piece looked over while it is still in the cache: the missing values and the
// extremes and precision the automatic format takes at the end of the command, so that the
// column need not be read again then (CmVariableData::mTakeCellsScan). The pieces come in row
// order, each but the last a whole number of 256 rows.
class CmCellsScan {
public:
    explicit CmCellsScan(INT4 rows);
    ~CmCellsScan();
    CmCellsScan(const CmCellsScan&) = delete;
    CmCellsScan& operator=(const CmCellsScan&) = delete;

    // The `count` cells at `cells`, rows first + 1 on of the column; false (and the scan given
    // up) for a piece out of order.
    bool take(const double* cells, INT4 first, INT4 count);

private:
    friend class CmVariableData;
    struct State;
    std::unique_ptr<State> state_;
};

class CmVariableData {
public:
    CmVariableData();
    virtual ~CmVariableData();
    CmVariableData(const CmVariableData&) = delete;
    CmVariableData& operator=(const CmVariableData&) = delete;

    void mSetVarId(const CmVariableId* id);
    const CmVariableId& mGetVarId() const { return *pcmVarId; }

    // ---- storage mode ----
    bool mOwnsBuffers() const;
    // Copies the store cells into own buffers (the worksheet stops being current).
    bool mMoveOutOfStore(INT4 kind, INT4 number);
    // What a copy-out does to a numeric column's store cells, without copying them: unless the
    // missing count is known, cells too large for data become the missing value in the store.
    // For a writer that reads the cells where they lie; the own buffers stay as they are.
    void mSettleStoreCells();
    // Copies own cells into new store blocks (the worksheet becomes current).
    bool mMoveIntoStore(INT4 kind, bool force);
    // Memory the variable needs: cells × 8 (numeric) or × max(width, 8) (text), plus 500.
    INT4 mGetStorageBytes() const;

    // ---- counts ----
    INT4 mGeteDataType() const;
    INT4 mGetSize() const;
    INT4 mGetColCt() const;
    INT4 mGetRowCt() const;
    INT4 mGetTextWidth() const;
    bool mHasText() const { return mGetTextWidth() != 0; }
    bool mHasData() const { return bHasData; }
    void mSetHasData(bool has) { bHasData = has; }
    bool mIsModified() const { return bModified; }
    INT4 mGetStoreOffset() const { return i4StoreOffset; }
    // mGetSize, mGetColCt, mGetTextWidth and mGetMissingCt(false) at once (asked after every
    // cell a macro's loop stores).
    void mGetCounts(INT4& cells, INT4& cols, INT4& width, INT4& missing) const;

    // Store-side setters of the cell-store layer and the worksheet.
    void mSetCellCt(INT4 cells);
    void mSetColCt(INT4 cols);
    void mSetMissingCt(INT4 missing);
    void mSetTextWidth(INT4 width);
    void mSetOffset(INT4 offset);

    // ---- reading (rows and columns from 1) ----
    double mGetNumeric(INT4 row, INT4 col) const;
    // Copies the text into `buffer` of `size` bytes (cut to fit, terminated); returns its length.
    INT4 mGetText(INT4 row, INT4 col, char* buffer, INT4 size) const;
    INT4 mGetTextString(INT4 row, INT4 col, CmString& text) const;
    bool mIsMissing(INT4 row, INT4 col) const;
    void mCopyNumericValues(INT4 col, INT4& count, std::vector<double>& values) const;
    void mCopyNumericValuesOfRows(INT4 col, const std::vector<INT4>& rows, INT4& count,
                                  std::vector<double>& values) const;
    // The texts of column `col`; returns the longest length.
    INT4 mCopyTextValues(INT4 col, INT4& count, std::vector<CmString>& values) const;
    INT4 mCopyTextValuesOfRows(INT4 col, const std::vector<INT4>& rows, INT4& count,
                               std::vector<CmString>& values) const;
    // The own numeric cells with their counts (rebuilt from the store first in store mode); null
    // and 0 when there are none or the rebuild failed.
    const NumericCells* mGetNumericBuffer(INT4& rows, INT4& cols);
    const std::vector<CmString>* mGetTextBuffer(INT4& width, INT4& rows, INT4& cols);
    // The first numeric cell (own or store) and the cell count; null when there are none.
    const double* mGetNumericPointer(INT4& count) const;
    // The numeric cells of column `col` (own or store) as one block, with `held` set to how many
    // of its rows are there (rows past them read as missing); null when they are not one block.
    const double* mGetColumnCells(INT4 col, INT4& held) const;
    INT4 mGetMissingCt(bool useRowSet) const;
    void mCountMissing(INT4& present, INT4& missing, bool useRowSet) const;
    // Whether some cell (of the rows of the row set, when `useRowSet`) is not missing: the test
    // stops at the first such cell.
    bool mHasPresentCell(bool useRowSet) const;
    bool mIsEmpty() const;
    // The rows in which no column's cell is missing.
    void mGetCompleteRows(std::vector<INT4>& rows, bool useRowSet) const;

    // ---- writing ----
    bool mSetNumeric(INT4 row, INT4 col, double value, bool notify);
    bool mSetText(INT4 row, INT4 col, const CmString& text, bool notify);
    bool mSetTextFromChars(INT4 row, INT4 col, const char* text, bool notify);
    bool mSetNumericValues(INT4 rows, INT4 cols, const double* values, bool notify);
    // A constant that holds one number in its own buffers gets `value` in its place, as
    // mSetNumericValues(1, 1, &value, false) would give it; false (and nothing done) for any
    // other variable or shape, which then takes mSetNumericValues.
    bool mSetConstantNumber(double value);
    // True for a constant that holds one number (not the empty marker) in its own buffers.
    bool mHoldsConstantNumber() const {
        return eDataType == NUMERIC_DATA && i4CellCt == 1 && i4ColCt == 1 && vdNumeric.size() == 1 &&
               vdNumeric[0] != kEmptyMarker && i4TextWidth == 0 && i4StoreTextWidth == 0 &&
               pcmVarId->mGeteVariable() == CONSTANT_VARIABLE;
    }
    // The number of such a constant.
    double mConstantNumber() const { return vdNumeric[0]; }
    // Where it lies, for writing it again without a store (a macro loop's quiet turns).
    double* mConstantNumberCell() { return &vdNumeric[0]; }
    bool mSetNumericVector(INT4 rows, INT4 cols, const std::vector<double>& values, bool notify);
    // As mSetNumericValues, with the rows × cols values (column-major) written by `fill` into the
    // room they go to: with own buffers that is the variable's own buffer, so that a reader puts
    // the cells in place without a copy in between. fill(cells, count) is called for successive
    // pieces and writes the next `count` values at `cells`; an empty column of the current
    // worksheet looks over each piece while it is still in the cache, for its missing values
    // and, with `findExtremes`, the extremes and the precision its automatic format takes at
    // the end of the command. When `fill` fails, own buffers are left empty (the store column
    // is made empty again) and false is returned.
    bool mSetNumericValuesFrom(INT4 rows, INT4 cols, const std::function<bool(double*, INT4)>& fill,
                               bool notify, bool findExtremes = false);
    bool mSetTextValues(INT4 rows, INT4 cols, const CmString* values, INT4 width, bool notify);
    // A column whose store cells a writer filled where they lie, looked over by `scan` (every row
    // of it, as many as the column has, at the cells it has now), knows its missing values and,
    // unless a value is too large for data, its extremes and precision from the scan; any other
    // scan is ignored.
    void mTakeCellsScan(const CmCellsScan& scan);
    // Own-buffer mode only: appends rows × cols values.
    bool mAppendNumericValues(INT4 rows, INT4 cols, const double* values);
    bool mAppendNumericVector(INT4 rows, INT4 cols, const std::vector<double>& values);
    bool mAppendTextValues(INT4 rows, INT4 cols, const CmString* values);
    bool mAppendTextVector(INT4 rows, INT4 cols, const std::vector<CmString>& values);
    bool mAllocate(INT4 type, INT4 rows, INT4 cols, INT4 width, bool notify);
    void mSquareValues(INT4 col);
    void mFreeBuffers();
    // Makes this the data of an empty stored constant: one cell holding the empty marker.
    void mSetEmptyConstant();
    // Copies this data into `target` (another variable's data, with its identifier).
    bool mCopyTo(CmVariableData& target, const CmVariableId& targetId, bool attributesOnly);
    void mClearCopyMarks() { bAttrCopied = bDataCopied = false; }

    // ---- statistics over column `col`, skipping missing cells ----
    void mGetMeanStdDev(INT4 col, double& mean, double& sd, bool useRowSet) const;
    void mGetMeanStdDevOfRows(INT4 col, double& mean, double& sd, const std::vector<INT4>& rows) const;
    void mGetMinMax(INT4 col, double& min, double& max, bool useRowSet) const;
    INT4 mGetPrecision(INT4 col, bool useRowSet) const;
    // mGetMinMax and mGetPrecision together, the extremes found once.
    void mGetMinMaxPrecision(INT4 col, double& min, double& max, INT4& precision, bool useRowSet) const;

    // ---- legal values and value order ----
    void mSetLegalNumbers(const double* values, INT4 count, bool notify);
    void mSetLegalTexts(const CmString* values, INT4 count, bool notify);
    void mClearLegalValues(bool notify);
    void mGetLegalNumbers(std::vector<double>& values, INT4& count) const;
    void mGetLegalTexts(std::vector<CmString>& values, INT4& count, INT4& maxLength) const;
    void mSetNumericOrder(const double* values, INT4 count, bool notify);
    void mSetTextOrder(const CmString* values, INT4 count, bool notify);
    void mSetTextOrderFromChars(const char* const* values, INT4 count, bool notify);
    void mClearOrders(bool notify);
    void mGetNumericOrder(std::vector<double>& values, INT4& count) const;
    void mGetTextOrder(std::vector<CmString>& values, INT4& count, INT4& maxLength) const;
    bool mHasSameOrder(const CmVariableData& other) const;
    void mCopyOrderFrom(const CmVariableData& other);
    double mGetTextRank(const CmString& text) const;
    INT4 mGetValueOrder() const { return eValueOrder; }
    void mSetValueOrder(INT4 order) { eValueOrder = order; }

private:
    // The precision of column `col` whose extremes are `min` and `max`.
    INT4 precisionWithin(INT4 col, double min, double max, bool useRowSet) const;
    INT4 kind() const;
    INT4 number() const;
    bool isConstant() const;
    bool writesStoreSide() const;
    // Cell index of (row, col) in the own vector, or -1 outside it.
    int64_t ownIndex(INT4 row, INT4 col) const;
    // Store cell number of (row, col) of numeric data (the store side's cells).
    INT4 storeCell(INT4 row, INT4 col) const;
    // The rows of the own buffers and of the store side.
    INT4 ownRowCt() const;
    INT4 storeRowCt() const;
    // mGetNumeric once it is known whether the variable owns its buffers.
    double numericCell(bool owns, INT4 row, INT4 col) const;
    // With `fillMissing` false the numeric cells of the requested size are left for the caller
    // to write (cells past them still read as missing).
    bool mAllocateOwn(INT4 type, INT4 rows, INT4 cols, bool fillMissing = true);
    // Appends to the own buffers whatever the storage mode.
    void countMissingCellByCell(INT4& present, INT4& missing, const CmRowSet* rowSet) const;
    // Room in the cell store for the n cells of this column or matrix (rows x cols), its first
    // byte (a non-null pointer that is not to be used when n is 0); null after the message that
    // the worksheet is full.
    std::byte* storeRoomFor(INT4 rows, INT4 cols, int64_t n);
    // The end of a write of n cells into the store room (`cells` holds the same values): missing
    // values counted, the variable marked changed.
    void storeCellsSet(const double* cells, int64_t n, bool notify);
    // The same with the missing values counted by the caller.
    void storeCellsCounted(INT4 missing, bool tooLarge, bool notify);
    void forgetKnownExtremes() { knownExtremes_.cells = nullptr; }
    bool appendNumeric(INT4 rows, INT4 cols, const double* values);
    bool appendText(INT4 rows, INT4 cols, const CmString* values);
    bool rowCounts(INT4 row, bool useRowSet) const;
    INT4 rowSetLimit(bool useRowSet) const;
    void noteWorksheetChanged() const;
    // After new values were set: the worksheet is told (when asked), the missing count is stale.
    void noteValuesSet(bool notify);
    void noteOwnDataChanged(bool notify);
    bool copyCellsTo(CmVariableData& target) const;
    // Writes the n numbers at `values` into this variable's new store room (column-major, as
    // many as it holds), its missing values counted on the way.
    void copyOwnBlockToStore(const double* values, int64_t n);
    void copyValueListsTo(CmVariableData& target) const;
    void freeValueLists();

    INT4 eDataType = NO_DATA;
    const CmVariableId* pcmVarId;
    bool bHasData = false;
    bool bModified = false;
    INT4 i4CellCt = 0;
    INT4 i4StoreCellCt = 0;
    INT4 i4ColCt = 0;
    INT4 i4StoreColCt = 0;
    INT4 i4MissingCt = 0;
    INT4 i4StoreMissingCt = 0;
    INT4 i4TextWidth = 0;
    INT4 i4StoreTextWidth = 0;
    INT4 i4StoreOffset = 0;
    bool bAttrCopied = false;
    bool bDataCopied = false;
    NumericCells vdNumeric;
    std::vector<CmString> vsText;
    std::unique_ptr<std::set<double>> pcmLegalNumbers;
    std::unique_ptr<std::set<CmString, CmTextOrderLess>> pcmLegalTexts;
    INT4 eValueOrder = ORDER_ALPHABETICAL;
    std::unique_ptr<std::map<double, double>> pcmNumericOrder;
    std::unique_ptr<std::map<CmString, double, CmTextOrderLess>> pcmTextOrder;
    // What mGetMinMaxPrecision gives for the `held` cells at `cells`, found while a reader wrote
    // them; it holds while the cells stay where they are, no value has been set since, and the
    // epoch has not moved on (mForgetKnownExtremes).
    struct KnownExtremes {
        const double* cells = nullptr;
        INT4 held = 0;
        uint64_t epoch = 0;
        double min = 0.0;
        double max = 0.0;
        INT4 precision = 0;
    };
    KnownExtremes knownExtremes_;
};

// Forgets the extremes of every column found while it was read: after the automatic formats of
// the changed columns have been derived at the end of a command, the cells may be changed by
// routines that write the store directly.
void mForgetKnownExtremes();

// The extremes of the n cells from `cells`, cells at or above the missing value left out: `lo`
// and `hi` come in as the starting extremes and leave as exactly what one pass in order with
// std::min and std::max gives (a NaN changes neither), in a few lanes at once.
void mCellExtremes(const double* cells, INT4 n, double& lo, double& hi);

// Whether the scans of numeric cells (extremes, decimal places, missing values) may use the
// processor's four-lane registers (the default); tests compare them with the two-lane scans.
void mAllowWideCellScans(bool allowed);

// The shared model storage of the model-fitting commands and the adapters through which the
// likelihood-model commands read, size, code and label their models.
//
// g_ModelTerms holds the current statistical model: counts, the work-area indices of its tables
// and the term scanner's state. All tables live in work areas of the cell store (integer areas
// addressed by their first slot, real areas by their first cell; entries 1-based); the block
// holds only their indices and counts. Terms are bit masks of factors: factor n is bit n-1.
//
// Engine routines: arguments by reference. User errors in the model text are error lines that
// set the parse error; the readers then raise the message collector's error state.
// Inconsistencies go to the internal-error report under "LINUTIL ".
#pragma once
#include "base/types.h"
#include "numeric/linear_model.h"

class CellStore;

// Largest number of factors a term may hold; every model reader sets factorsPerTerm to it.
inline constexpr INT4 kMaxFactorsPerTerm = 9;
// Largest number of factors of one model: a term mask has 31 usable bits.
inline constexpr INT4 kMaxModelFactors = 31;

// The term scanner's state: the last token read from the model text.
struct ModelScanState {
    INT4 atEnd = 0;      // 1: no more tokens
    INT4 isVariable = 0; // 1: value is a column number; 0: value is an operator character
    INT4 value = 0;
};

struct ModelTerms {
    INT4 factorCount = 0;
    INT4 responseCount = 0;
    INT4 covariateCount = 0;
    INT4 termCount = 0;
    // Integer tables of termCount entries: factors crossed in the term, all factors of the term
    // (nesting factors included), and the covariate of a covariate term (its position in the
    // covariate table; 0 for a term of factors).
    INT4 crossedMasks = 0;
    INT4 fullMasks = 0;
    INT4 termCovariates = 0;
    // Integer tables: factor columns (factorCount), covariate columns (covariateCount), level
    // counts (factorCount) and the levels table index of each factor (factorCount, see
    // columns/levels.h); the design table holds the design-column count of each term.
    INT4 factorTable = 0;
    INT4 covariateTable = 0;
    INT4 responseTable = 0; // response columns (responseCount)
    INT4 levelCounts = 0;
    INT4 levelTables = 0;
    INT4 designTable = 0;
    // Tables of the general linear model's terms (termCount entries each): the text position of
    // the term's last crossed name (for markers under the statement), the number of names crossed
    // in it, its sequence number as written, and covPowerWordCt columns of covariate powers:
    // covariate k (from 1) is the decimal digit of weight 10^(9w-k) in word w = ceil(k/9).
    INT4 termMarkers = 0;
    INT4 termDegrees = 0;
    INT4 termOrders = 0;
    INT4 covPowerWords = 0; // first word column; column w starts at covPowerWords + (w-1)*termCount
    INT4 covPowerWordCt = 0;
    // Factors declared random: the model terms that are those factors alone.
    INT4 randomCount = 0;
    INT4 randomList = 0;
    // The random-factor term table, read by the multiple comparisons: two integer tables of
    // termCount entries holding the crossed and the full masks of the RAND list as written (the
    // first termCount entries; 0 past the list's end).
    INT4 randomTermTable[2] = {};
    INT4 factorsPerTerm = kMaxFactorsPerTerm;
    INT4 parseError = 0;     // 1: a reader found an error in the command text
    INT4 repeatedColumn = 0; // 1: the response reader met a column twice
    ModelScanState scan;
    INT4 textStart = 1; // scan position where the model text begins
    FitTolerances tolerances;
    // Work areas used while the design is built, with their common capacity.
    INT4 designIntegers[6] = {};
    INT4 designReals[2] = {};
    INT4 designCapacity = 0;
    // Scratch tables of the term reader.
    INT4 readerTen[3][10] = {};
    INT4 readerFive[3][5] = {};
};

extern ModelTerms g_ModelTerms;

// Clears the model storage (session start; tests).
void mResetModelTerms();
// Counts and flags to 0, factors per term to 9, the term reader's scratch tables cleared.
void mResetModelParseState();

// Integer `i` (from 1) of the integer work area `index`; 0 for an absent table or a bad index.
INT4 mModelInteger(INT4 index, INT4 i);
// The crossed and full masks of term `term` (from 1); 0 outside the term list.
INT4 mTermCrossedMask(INT4 term);
INT4 mTermFullMask(INT4 term);

// 59 (predictor list capacity), 9 (factors per term), 50 (covariates), 32000 (command tokens).
void mGetModelLimits(INT4& a, INT4& b, INT4& c, INT4& d);

// found := 1 when value occurs among the n integers from slot `first`, else 0.
void mIsInList(const INT4& first, const INT4& n, const INT4& value, INT4& found, CellStore& store);

// Reads the responses, "=" and the predictors of a likelihood-model command. respIds,
// respOffsets, respWidths receive integer work-area indices (one entry per response); with
// unequalOk set, nrows receives the work-area index of the responses' row counts, else the
// common row count. predIds receives the predictor list (npred entries).
void mReadModelEquation(const INT4& textOk, const INT4& unequalOk, INT4& respIds, INT4& respOffsets,
                        INT4& respWidths, INT4& nresp, INT4& nrows, INT4& npred, INT4& predIds,
                        const INT4& capacity, const INT4& maxTokens, CellStore& store);

// Scans at most maxTokens tokens of the model text and lists the distinct columns in order of
// first appearance; columns inside parentheses come after all others. listIndex receives an
// integer work area of `capacity` entries.
void mReadPredictorList(INT4& npred, INT4& listIndex, const INT4& capacity, const INT4& maxTokens,
                        CellStore& store);

// Reads the terms of the model text after "=" into the term tables. ncov covariates are taken
// from the integer work area covList. Returns the term count, the offsets (index - 1) of the
// crossed-mask, full-mask and term-covariate tables, the factor count and the table size: the
// term count rounded up to the next even number strictly above it.
void mReadModelTermPart(const INT4& n, const INT4& ncov, const INT4& covList, INT4& nterms,
                        INT4& crossedOffset, INT4& fullOffset, INT4& covariateOffset, INT4& nfactors,
                        INT4& tableSize, CellStore& store);

// Sets entries 1..n-1 of the integer table at `counts` to 1, then entry position(i) to
// columns(i) for i = 1..m; returns total - 1 plus the sum of the m column counts.
INT4 mSetTermColumnCounts(const INT4& n, const INT4& total, const INT4& m, const INT4& counts,
                          const INT4& positions, const INT4& columns, CellStore& store);

// Sets the n doubles of the row mask at rowIndex to the missing value, then to 0 at each of
// the nused rows listed in the integer area usedIndex. Rows outside 1..n are skipped.
void mMarkUsedRows(const INT4& nused, const INT4& usedIndex, const INT4& n, const INT4& rowIndex,
                   CellStore& store);

// Finds the factor levels of the model over `rows` rows, counts the design columns (model
// storage's design table) and gives the design work areas their common capacity. The factor
// and covariate counts of the model storage must equal those given.
void mSetUpModelStorage(const INT4& nfactors, const INT4& ncov, const INT4& rows, INT4& ncolumns,
                        CellStore& store);

// Builds the design columns of the current model into the real work area `design` (rows x
// ncolumns, column by column, the constant column first). The row count is taken from the model
// storage's design capacity in mode 0 and from `given` in mode 1; another mode reports
// "359000".
void mBuildModelColumns(const INT4& mode, const INT4& design, const INT4& given, INT4& ncolumns,
                        CellStore& store);

// "Factor Information" and the factor table, when the model has factors.
void mPutFactorInformation(CellStore& store);

// Codes the terms of the model storage for the term writer.
void mCodeModelTerms(CellStore& store);

// Writes the name of the term whose full mask is `mask`: its position in the term list (the
// first match, or one past the end) goes to the term writer.
void mPutModelTermName(const INT4& mask, CellStore& store);

// One entry of a term's factor list.
struct TermFactor {
    INT4 column = 0;     // the factor's column
    INT4 firstLevel = 0; // first level's position in the factor's levels table
    INT4 pastLevel = 0;  // one past the last
    INT4 nesting = 0;    // 0 crossed, 1 nesting factor only
};
// Lists the factors 1..nfactors present in the term's crossed or full mask in factor order;
// returns their count (at most kMaxModelFactors entries are written to `list`). A factor in the
// crossed mask only reports "427700".
INT4 mTermFactorList(const INT4& crossed, const INT4& full, const INT4& nfactors, TermFactor* list);

// Writes the label of one coefficient row of the term with masks (crossed, full) at the output
// line's position and advances `levels` (the current level number of each factor, 1-based, one
// entry per model factor) to the next row. `width` is reduced by the label's length.
void mPutCoefficientLabel(const INT4& crossed, const INT4& full, INT4* levels, INT4& width, CellStore& store);

// Widest coefficient label over all terms of the model storage.
INT4 mGetMaxTermLabelWidth(CellStore& store);

// flag := 1 when row `row` holds the missing value in any of the n numeric columns listed at
// listIndex or the m factor columns listed at idIndex, else 0.
void mRowHasMissing(const INT4& row, const INT4& n, const INT4& listIndex, const INT4& m, const INT4& idIndex,
                    INT4& flag, CellStore& store);

// Walks the sorted lists a (n entries) and b (m entries); whenever a(i) equals the next b(k),
// out(k) := c(i) + 1 and k advances.
void mMapMatchedRows(const INT4& n, const INT4* a, const INT4& m, const INT4* b, const INT4* c, INT4* out);

// Level numbers of new values of factor f (from 1): level(i) for values(i), i = 1..n. A value
// that is not a level of the fitted data writes "Factor value not in data." and returns false.
bool mFindFactorLevels(const INT4& factor, const INT4& n, const double* values, INT4* level,
                       CellStore& store);

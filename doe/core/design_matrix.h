// The integer design matrix of a new design and the services every design command shares on it:
// replicates, centre points, the random run order with its standard-order record, and the
// worksheet columns of the design (the design matrix with the factor levels applied, the
// standard-order and run-order columns, the centre-point indicator).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// N rows by c columns, column by column; rows and columns from 1.
class DesignMatrix {
public:
    DesignMatrix() = default;
    DesignMatrix(INT4 rows, INT4 columns)
        : rows_(rows), columns_(columns),
          cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0) {}
    INT4 rows() const { return rows_; }
    INT4 columns() const { return columns_; }
    INT4& at(INT4 row, INT4 column) { return cells_[index(row, column)]; }
    INT4 at(INT4 row, INT4 column) const { return cells_[index(row, column)]; }
    // Moves row `from` to row `to` in every column (the rows between shift by one).
    void swapRows(INT4 a, INT4 b);

private:
    std::size_t index(INT4 row, INT4 column) const {
        return static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(row - 1);
    }
    INT4 rows_ = 0, columns_ = 0;
    std::vector<INT4> cells_;
};

// One LEVELS value: a number, or a text.
struct DesignLevel {
    bool text = false;
    std::string word;
    double number = 0.0;
};

// Copies rows 1 to `baseRows` once per further replicate.
void mReplicateDesignRows(DesignMatrix& m, INT4 replicates, INT4 baseRows);

// Moves the blocks apart and fills the centre-point rows at the end of each block (`categorical`
// factors Q with their 2^Q corner combinations, the first `factorColumns` factors searched for
// categorical levels). `blocks` is 1 without a blocks column; with one, factor f is column f + 1.
void mAddCenterPoints(DesignMatrix& m, INT4 blocks, bool hasBlockColumn, INT4 centreTotal,
                      const std::vector<DesignLevel>& levels, INT4 categorical, INT4 factors);

// Puts the runs in random order (within blocks that stay together when the matrix has a blocks
// column). A base above 0 seeds the random streams first. `order[i]` receives the standard-order
// row of the run now in row i (from 1; order[0] unused).
void mRandomizeRunOrder(DesignMatrix& m, double base, bool hasBlockColumn, std::vector<INT4>& order);

// The random run order of a design whose rows are grouped in consecutive blocks (`blockOfRow`
// empty when it has none): a base above 0 seeds the random streams first. Without blocks one
// uniform number per row, index-sorted, gives the order. With blocks the order of the blocks
// comes first (mode 0: every block in random order; 1: the last block stays last; 2: the blocks
// keep their order), then the rows of each block in turn. Result: perm[i] (from 1) is the
// standard-order row that goes to row i.
enum : INT4 { BLOCKS_ALL_RANDOM = 0, BLOCKS_LAST_STAYS = 1, BLOCKS_IN_ORDER = 2 };
std::vector<INT4> mRandomRowOrder(const std::vector<INT4>& blockOfRow, INT4 rows, double base, INT4 mode);

// Numeric column storage of `values` (rows from 1); false after a storage failure (reported).
bool mStoreDesignColumn(INT4 column, const std::vector<double>& values);
// Text column storage; the column's value order becomes `order` (the levels first to last).
bool mStoreDesignTextColumn(INT4 column, const std::vector<std::string>& values,
                            const std::vector<std::string>& order);

// XMATRIX: the first `store` design columns into the given columns, the LEVELS pairs applied to
// the factors (the blocks column takes none). False after an error (reported).
bool mStoreDesignMatrix(const DesignMatrix& m, const std::vector<INT4>& columns,
                        const std::vector<DesignLevel>& levels, bool hasBlockColumn, INT4 store);
// SORD: the standard-order column (the order record when randomised, else 1 to N) and the
// run-order column 1 to N.
bool mStoreOrderColumns(INT4 standardColumn, INT4 runColumn, INT4 n, bool randomized,
                        const std::vector<INT4>& order);
// CTPT: 1 for a corner run, 0 for a centre run, judged by the first numeric factor.
bool mStoreCenterPointColumn(INT4 column, const DesignMatrix& m, INT4 factors,
                             const std::vector<DesignLevel>& levels, bool hasBlockColumn);

// Reads the LEVELS arguments of the subcommand just read into `out`: numbers, stored constants or
// texts. False after a refusal (queued or written).
bool mReadDesignLevels(std::vector<DesignLevel>& out);
// The same values without the pairing checks (a missing value or an empty text is refused).
bool mReadDesignLevelValues(std::vector<DesignLevel>& out);
// The number of categorical factors among the LEVELS pairs.
INT4 mCountCategoricalFactors(const std::vector<DesignLevel>& levels);

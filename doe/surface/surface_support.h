// What the response-surface design commands (central composite, Box-Behnken) share: the factor
// count argument, the reading of the subcommand lines, the Levels, XMatrix and Brief subcommands,
// the handling of a failed subcommand, the start of the run, and
// the storage of a coded design in natural units.
#pragma once
#include "base/types.h"
#include "command/subcommand_loop.h"

#include <functional>
#include <string_view>
#include <vector>

// Levels: a column (rows 2j-1 and 2j the low and high of factor j) or 2k numbers.
struct SurfaceLevels {
    INT4 column = 0;
    std::vector<double> values; // empty: none given
};

// The one argument: the factor count, rounded, within [least, most]; false after a refusal.
bool mReadSurfaceFactorCount(INT4& factors, INT4 least, INT4 most, std::string_view outOfRange, INT4& abort);
// The subcommand lines after the factor count, when there are any, read against the command's
// keyword table (`count` words); a refused line may be typed again at the terminal. `abort` is set
// when the lines did not end as Finished.
void mReadSurfaceSubcommands(const char* words, const INT4* codes, INT4 count,
                             const std::function<SubcommandStep(SubcommandLine&)>& onKeyword, INT4& abort);
// BRIEF n: the detail of the output (0 also drops the title); above 3 a note says 2 is taken.
INT4 mReadSurfaceBrief();
// The start of the design's run: nothing after a refused command; the output is made important at
// a detail above 0 and each factor's low and high resolved (mResolveSurfaceLevels).
bool mBeginSurfaceRun(INT4 abort, INT4 brief, const SurfaceLevels& levels, INT4 factors,
                      std::vector<double>& low, std::vector<double>& high, bool checkOrder);
// The "Data Matrix" of the design's output: each run's number, its block when blocked, then each
// factor's value as `putValue` writes it, under a header of the factor letters `letterGap` apart.
void mPrintSurfaceDataMatrix(const std::vector<std::vector<double>>& rows, INT4 factors, bool blocked,
                             bool randomized, INT4 letterGap, const std::function<void(double)>& putValue);
// A failed subcommand: at the keyboard the line may be typed again; elsewhere the reading stops
// (with "Remaining subcommands ignored" when `remaining`) and the command is abandoned.
SubcommandStep surfaceFailure(SubcommandLine& line, INT4& abort, bool remaining);
bool mReadSurfaceLevels(SurfaceLevels& levels, INT4 factors);
bool mReadSurfaceColumns(std::vector<INT4>& columns, INT4 designColumns);
// The low and high of each factor (-1 and +1 without levels); false after an error line.
// With `checkOrder` every low must lie below its high.
bool mResolveSurfaceLevels(const SurfaceLevels& levels, INT4 factors, std::vector<double>& low,
                           std::vector<double>& high, bool checkOrder);
// Stores the design rows (block number first when blocked) in the columns: -1 gives the low,
// +1 the high, 0 the midpoint, -alpha and +alpha the midpoint -/+ alpha half-ranges.
// Puts blocked rows (block number first in each row) in order of their block, keeping the order
// within a block, and returns each row's block.
std::vector<INT4> mSortRowsByBlock(std::vector<std::vector<double>>& rows);
// Puts the rows in the random run order of base `seed` (mRandomRowOrder's `mode` for the blocks)
// and returns that order (entry i the standard-order row of run i, from 1).
std::vector<INT4> mShuffleSurfaceRows(std::vector<std::vector<double>>& rows,
                                      const std::vector<INT4>& blockOf, double seed, INT4 mode);
bool mStoreSurfaceColumns(const std::vector<std::vector<double>>& rows, const std::vector<INT4>& columns,
                          bool blocked, const std::vector<double>& low, const std::vector<double>& high,
                          double alpha);

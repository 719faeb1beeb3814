// The cell store: one contiguous array of 8-byte cells, numbered from 1, in which the engine
// keeps the current worksheet's columns and matrices, the quoted texts of the current command,
// the areas of a running macro and the work areas that commands push on top.
//
// The same memory is also addressed as 32-bit integer slots numbered from 1, two per cell:
// slot 2i-1 is the first half of cell i, slot 2i the second half. Cells are read and written
// through the accessors below (memcpy of the bytes), never through a cast pointer, so a cell
// written as a double may be read as two integers and the other way round.
//
// Cells 1 to 2000 are a guard zone filled with the empty marker; the store top is the highest
// cell in use and a new block always starts at top+1. The array is reserved as address space
// and its pages are committed on demand (worksheet/cell_commit.h).
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A cell number, an integer slot number, a cell offset or a cell count of the store.
using CellIndex = INT4;

inline constexpr CellIndex kGuardCells = 2000;                   // cells 1..2000 are the guard zone
inline constexpr CellIndex kCellLimit = 2147000000;              // no block may make the store reach it
inline constexpr uint64_t kEmptyMarkerBits = 0xC62F2689C074B614; // -1.234E30
inline constexpr double kEmptyMarker = -1.234E30;
static_assert(std::bit_cast<uint64_t>(kEmptyMarker) == kEmptyMarkerBits);

// The array itself. Engine routines that the system passes "the store" receive this object.
class CellStore {
public:
    double real(CellIndex cell) const {
        double v;
        std::memcpy(&v, at(cell), sizeof v);
        return v;
    }
    void setReal(CellIndex cell, double v) { std::memcpy(at(cell), &v, sizeof v); }
    // Cells first..first+count-1 read as reals into out[0..count-1], as one block copy.
    void copyReals(CellIndex first, INT4 count, double* out) const {
        std::memcpy(out, at(first), static_cast<std::size_t>(count) * sizeof(double));
    }
    // The reals in[0..count-1] written to cells first..first+count-1, as one block copy.
    void setReals(CellIndex first, INT4 count, const double* in) {
        std::memcpy(at(first), in, static_cast<std::size_t>(count) * sizeof(double));
    }

    uint64_t bits(CellIndex cell) const {
        uint64_t v;
        std::memcpy(&v, at(cell), sizeof v);
        return v;
    }
    void setBits(CellIndex cell, uint64_t v) { std::memcpy(at(cell), &v, sizeof v); }

    // Integer slot `slot` (from 1).
    INT4 integer(CellIndex slot) const {
        INT4 v;
        std::memcpy(&v, base_ + (static_cast<std::size_t>(slot) - 1) * 4, sizeof v);
        return v;
    }
    void setInteger(CellIndex slot, INT4 v) {
        std::memcpy(base_ + (static_cast<std::size_t>(slot) - 1) * 4, &v, sizeof v);
    }

    // The 8 characters of a text cell (Windows-1252 bytes, blank-padded).
    char* text(CellIndex cell) { return reinterpret_cast<char*>(at(cell)); }
    const char* text(CellIndex cell) const { return reinterpret_cast<const char*>(at(cell)); }

    // Address of the first byte of cell `cell`; cell 1 is at the base.
    std::byte* at(CellIndex cell) { return base_ + (static_cast<std::size_t>(cell) - 1) * 8; }
    const std::byte* at(CellIndex cell) const { return base_ + (static_cast<std::size_t>(cell) - 1) * 8; }

    std::byte* base() const { return base_; }
    // Number of cells whose address space is reserved (0 while there is no store).
    CellIndex reservedCells() const { return reserved_; }

    // Takes over a reservation of `cells` cells at `base` (null and 0: no store).
    void attach(std::byte* base, CellIndex cells) {
        base_ = base;
        reserved_ = cells;
        committedPrefix_ = 0;
    }

    // Cells 1..n whose memory is known to be committed, so that requests below it need no call
    // to the system.
    int64_t committedPrefix() const { return committedPrefix_; }
    void setCommittedPrefix(int64_t cells) { committedPrefix_ = cells; }

private:
    std::byte* base_ = nullptr;
    CellIndex reserved_ = 0;
    int64_t committedPrefix_ = 0;
};

// The state record of the store.
struct CellStoreState {
    INT4 size = 0;           // usable cells; set once at start-up
    INT4 top = kGuardCells;  // highest cell in use
    INT4 mark = kGuardCells; // end of the run of settled blocks
};

extern CellStore g_CellStore;
extern CellStoreState g_CellStoreState;

// Work-area modes: 1 four-byte integers, 2 and 3 eight-byte reals, 4 characters (8 a cell,
// pops only).
enum : INT4 { WORK_INTEGER = 1, WORK_REAL = 2, WORK_REAL_ALT = 3, WORK_CHARS = 4 };

// Engine routines (arguments by reference, as every engine routine takes them).
void mAllocWorkArea(const INT4& count, const INT4& mode, INT4& index);
void mFreeWorkArea(const INT4& count, const INT4& mode, const INT4& allocated);
void mShrinkWorkArea(const INT4& count, const INT4& mode, const INT4& allocated, const INT4& index);
void mReserveWorkCells(const INT4& count);
void mReserveCellsAtBothEnds(const INT4& above, const INT4& atEnd);
void mGetCellStoreTop(INT4& top);
void mSetCellStoreTop(const INT4& top);
INT4 mGetFreeCellCount();
void mSetCellStoreSize(const INT4& size);
INT4 mGetCellStoreSize();
void mInitCellStore(CellStore& store);
void mResetCellStoreTop();

// The worksheet layer clears the current worksheet's columns, constants and matrices and gives
// the reserved constants their values when the store is reset for an empty worksheet; it
// registers that step here. Null: no variables to reset.
using CellStoreResetHook = void (*)(CellStore& store);
void mSetCellStoreResetHook(CellStoreResetHook hook);

// What the command scanners need of a running local macro's names: the name table that gives a
// macro name (with its suffix, as in X.3) its kind and local number, and the map from a local
// number to the global number of the worksheet variable that stands for it. The macro compiler
// fills the table when it invokes a local macro; tests fill it through the declaring calls.
// Outside a local macro nothing here is asked.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

// Declares `name` (compared in upper case) as a block of variables of kind 2, 3 or 4: element s
// of the suffixes from..to has local number first + s - from; from 0 declares a plain name,
// which has the local number first.
void mMacroDeclareName(std::string_view name, INT4 kind, INT4 first, INT4 from, INT4 to);
// Gives host slot `local` of `kind` the worksheet variable numbered `global`.
void mMacroSetHostSlot(INT4 kind, INT4 local, INT4 global);

// Looks `name` with `suffix` (0 for a plain name) up: its kind and local number; kind -1 and
// number -1 when the name is not declared, number -2 for a suffix outside its block (or a
// suffix on a plain name).
void mMacroLookupName(std::string_view name, INT4 suffix, INT4& kind, INT4& number);
// The suffix that constant `name` of the running routine gives a block's element (X.I): the
// constant's value rounded; -2 when the name is no plain constant of the routine or its value is
// empty, negative or too large.
INT4 mMacroVariableSuffix(std::string_view name);
// The global number of local number `local` of `kind` (2, 3 or 4): a host slot through its map,
// a direct reference n < local <= 2n (n = 1000, 4000 or 100 for the kind) as local - n. Any other
// case is an internal error of the macro layer (its line written, message 63 queued) and leaves
// `global` at -1.
void GTOMMGCNST(const INT4& kind, const INT4& local, INT4& global);

// While a local macro runs: the kind (2, 3 or 4) and global number of the worksheet variable
// that a name of the macro (X, or X.3 for a suffixed block) stands for; 0 for a name the macro
// does not declare (the worksheet's own names then apply).
INT4 mMacroFindLocalName(std::string_view name, INT4& number);

// While a local macro runs: the worksheet column that lies `offset` elements after `column` in
// the sequence of the running routine's columns (its declared columns and column arguments,
// block by block in the order they were declared, then those declared in PAUSE mode); -1 when
// the column is not in the sequence or the sequence ends first. A column met twice in the
// sequence is an internal error of the macro layer (its line written), and -1.
INT4 mMacroColumnOffset(INT4 column, INT4 offset);

// While a local macro runs: whether worksheet variable `global` of `kind` stands for one of the
// names in force (a host of the running routine or a variable bound to one of its arguments).
bool mMacroHoldsVariable(INT4 kind, INT4 global);

// While a local macro runs: the elements of the through construct `first`-`second` when both
// ends are names of the macro (X.2-X.5, X-Y.2), after the first end: within one declaration every
// element from the first suffix to the second (either direction); across declarations the
// first one's elements to its end, every element of the declarations of the same kind in
// between, and the last one's elements up to the second end, walking the declarations in the
// routine's order (backwards when the second end is declared before the first). Returns 0 when
// either end is not a macro name (the ends are worksheet variables), 1 with the elements'
// global numbers in `globals`, -1 after macro error 30 (the ends are of different kinds).
INT4 mMacroExpandThrough(std::string_view first, std::string_view second, INT4& kind,
                         std::vector<INT4>& globals);

// The macro name of worksheet variable `global` of `kind` in the names in force: the name of
// the declaration whose host (or bound variable) it is, followed by "." and the suffix for an
// element of a block (X.3); false when no name of the macro stands for it.
bool mMacroGetVariableName(INT4 kind, INT4 global, std::string& name);

// Empties the name table and the host maps (session reset; tests).
void mResetMacroNames();

// The orthogonal-array catalogue "KSX13TG.DES": a title line, then one section per array (a line
// of 21 hyphens, the header "runs levels1 factors1 levels2 factors2", one line of level numbers
// per run, then the array's interaction tables, each after a line of 21 tildes with its header
// "cells rows columns"). This is the reader that the OADESIGN command uses (the file is read
// anew, from the top, at each use) and the proof that the build-time compiler runs over the
// readable source: every array balanced and orthogonal, every table entry a modular sum of its
// pair of columns. It depends on nothing but the base types, so the compiler builds it alone.
#pragma once
#include "base/types.h"
#include "doe/oadesign/int_table.h"

#include <istream>
#include <string>
#include <vector>

namespace oacat {

inline constexpr const char* kCatalogueFileName = "KSX13TG.DES";
inline constexpr const char* kTitle = "Taguchi Design Arrays";
inline constexpr INT4 kMaxLine = 511;

// The five numbers of an array header and whether the request's groups are in the other order.
struct CmOAArrayHeader {
    INT4 runs = 0;
    INT4 levels1 = 0;
    INT4 levels2 = 0;
    INT4 factors1 = 0;
    INT4 factors2 = 0;
    bool swap = false;
    INT4 mColumns() const { return factors1 + factors2; }
};

// One interaction table: cells per pair, rows per cell, columns, and its c x r by w entries.
struct CmOAInteractionTable {
    INT4 cells = 0;
    INT4 rows = 0;
    INT4 columns = 0;
    CmIntTable table;
    bool mEmpty() const { return cells == 0 || rows == 0 || columns == 0; }
};

// A request: runs, first group levels x factors, second group levels x factors.
struct OARequest {
    INT4 runs = 0, levels1 = 0, factors1 = 0, levels2 = 0, factors2 = 0;
    INT4 mFactors() const { return factors1 + factors2; }
};

// The design type (1 to 21) of a header's shape, 0 when the shape is none of the catalogue's.
INT4 mDesignTypeOf(const CmOAArrayHeader& header);
// The name of an array, L8(2**7) or L8(4**1 2**4).
std::string mArrayName(INT4 runs, INT4 levels1, INT4 factors1, INT4 levels2, INT4 factors2);

// Reads one line of at most 511 characters (without its line feed); false at the end of the
// stream or on a longer line.
bool mGetLine(std::istream& in, std::string& line, bool& tooLong);
// Skips to the next line holding 21 hyphens and reads the header after it; false at the end,
// when no such line comes or the header line is empty. Missing numbers stay 0.
bool mReadNextHeader(std::istream& in, CmOAArrayHeader& header);
// Whether the header fits the request (sets its swap flag and the design type; a fitting header
// of no known shape does not fit).
bool mMatchHeader(const OARequest& request, CmOAArrayHeader& header, INT4& designType);
// The rows of the array after its header: runs x columns level numbers (a short line gives 0s).
bool mReadArrayRows(std::istream& in, const CmOAArrayHeader& header, std::vector<std::vector<double>>& rows);
// Skips to the next tilde line and reads the table header; false when none comes.
bool mReadInteractionHeader(std::istream& in, CmOAInteractionTable& table);
// The c x r rows of a table whose header was read.
bool mReadInteractionRows(std::istream& in, CmOAInteractionTable& table);

// The single cell of columns a and b (from 1), 0 when the pair lies outside the table.
INT4 mLookupInteraction(const CmOAInteractionTable& table, INT4 a, INT4 b);
// Appends the n cells of the pair and returns n, or 0 when the pair lies outside the table.
INT4 mLookupInteractionCells(const CmOAInteractionTable& table, INT4 a, INT4 b, INT4 n,
                             std::vector<INT4>& out);

// One array of the catalogue as the compiler reads it.
struct CatalogueArray {
    CmOAArrayHeader header;
    std::vector<std::vector<double>> rows;
    std::vector<CmOAInteractionTable> tables;
};
// Reads a whole catalogue text; false with `error` on the first fault of layout.
bool mReadCatalogue(const std::string& text, std::vector<CatalogueArray>& arrays, std::string& error);
// The faults of the arrays: unknown shapes, levels out of range, a column not balanced, a pair of
// columns not orthogonal, a table entry that is not a modular sum of its pair, a missing table.
std::vector<std::string> mProveCatalogue(const std::vector<CatalogueArray>& arrays);

} // namespace oacat

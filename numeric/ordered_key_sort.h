// The in-place sort behind the numeric row sort: keys given as 64-bit integers that order as
// the numbers they stand for, each with its place before the sort, are put in order of key and,
// among equal keys, of place, which is exactly the order a stable sort gives. It works within
// the keys' own 12 bytes each (a most-significant-byte-first radix sort that exchanges keys in
// place, then a comparison sort of small buckets), so sorting n rows needs no second array.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// One key of 12 bytes: the ordered bits (low and high halves) and the place.
struct OrderedKey {
    uint32_t low;
    uint32_t high;
    INT4 place;

    uint64_t bits() const { return uint64_t{high} << 32 | low; }
    static OrderedKey of(uint64_t bits, INT4 place) {
        return {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), place};
    }
};
static_assert(sizeof(OrderedKey) == 12);

// Orders keys[0..n-1] by bits, then by place.
void mSortOrderedKeys(OrderedKey* keys, std::size_t n);

// Orders n rows by their keys' ordered bits, rows of equal keys keeping their order: bits[i] is
// the key of rows[i], the rows come in ascending order, and both arrays end in the order of a
// stable sort by key. It works within the two arrays: keys of few distinct values are counted into
// place (the keys' array lends its room on the way), any others go through the in-place radix sort
// of mSortOrderedKeys on the two arrays, rows of equal keys put back in ascending order.
void mSortKeyBitsInPlace(uint64_t* bits, INT4* rows, std::size_t n);

// Orders n keys by their bits, ascending, with no rows beside them: keys of equal bits cannot be
// told apart, so no order among them is kept. It works within the keys' array (few distinct keys
// counted, any others through an in-place radix sort of the 8-byte keys).
void mSortKeyBits(uint64_t* bits, std::size_t n);

#include "graph/files/brushed_row_flags.h"

#include "graph/files/brushing.h"

#include <algorithm>

void mGetBrushedRowFlags(INT4 start, INT4 end, char* flags, OwnerId worksheet) {
    if (flags == nullptr || end < start)
        return;
    std::fill(flags, flags + (end - start + 1), 0);
    for (const INT4 row : mBrushedRows(worksheet))
        if (row >= start && row <= end)
            flags[row - start] = 1;
}

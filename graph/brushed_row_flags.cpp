#include "graph/brushed_row_flags.h"

#include <algorithm>

void mGetBrushedRowFlags(INT4 start, INT4 end, char* flags, OwnerId) {
    if (flags != nullptr && end >= start)
        std::fill(flags, flags + (end - start + 1), 0);
}

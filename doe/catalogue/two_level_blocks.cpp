#include "doe/catalogue/two_level_blocks.h"

INT4 mGetMaxBlocks(INT4 factors, INT4 runs) {
    const INT4 k = factors;
    switch (runs) {
    case 4:
        return k == 2 ? 2 : 1;
    case 8:
        return k == 3 || k == 4 ? 4 : k == 5 || k == 6 ? 2 : 1;
    case 16:
        if (k == 4 || (k >= 6 && k <= 8))
            return 8;
        if (k == 5 || (k >= 9 && k <= 12))
            return 4;
        if (k == 13 || k == 14)
            return 2;
        return k == 15 ? 1 : 0;
    case 32:
        return k == 5 || k == 6 ? 16 : 8;
    case 64:
        return k == 6 ? 32 : 16;
    case 128:
        return k == 7 ? 64 : k == 8 ? 32 : 16;
    default:
        return 0;
    }
}

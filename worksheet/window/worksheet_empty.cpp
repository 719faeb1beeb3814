#include "worksheet/window/worksheet_empty.h"

#include "worksheet/access.h"
#include "worksheet/variable_id.h"

#include <initializer_list>

INT4 mIsWSEmpty(INT4) {
    for (INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        const INT4 last = mGetRCLastInUse(kind);
        for (INT4 n = 1; n <= last; ++n)
            if (mIsRCVarEmpty(kind, n) == 0)
                return 0;
    }
    return 1;
}

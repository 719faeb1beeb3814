#include "graph/brushing_reset.h"

#include "worksheet/change_notices.h"

void mResetBrushing() {}

void mBrushingOnChangeNotice(const CmChangeNotice& notice, void*) {
    if (notice.kind == CmChangeKind::VariablesReset)
        mResetBrushing();
}

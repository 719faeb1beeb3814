#include "graph/files/brushing_reset.h"

#include "graph/files/brushing.h"
#include "worksheet/change_notices.h"

void mResetBrushing() {
    mStopIndicatorVariable();
}

void mBrushingOnChangeNotice(const CmChangeNotice& notice, void*) {
    if (notice.kind == CmChangeKind::VariablesReset)
        mResetBrushing();
}

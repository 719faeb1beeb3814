#include "doe/core/design_state.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <array>

namespace {

DesignWorkingCopies g_working;
bool g_termListPending = false;
std::array<bool, 3> g_plotTempFlags{};

struct LastDesign {
    CmDOEBlock block;
    bool valid = false;
};
// The workbook number when the designs were remembered: another number forgets them all.
INT4 g_lastDesignsWorkbook = -1;
std::array<LastDesign, 3> g_lastDesigns;

bool familyIndex(INT4 family) {
    return family >= 0 && family < 3;
}

} // namespace

DesignWorkingCopies& mWorkingCopies() {
    return g_working;
}

bool mPointWorkingCopiesAtWorksheet() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    CmDOEObj& doe = worksheet->mGetDesign();
    g_working.design = &doe.designBlock;
    g_working.custom = doe.mHasCustomDesign() ? &doe.customBlock : nullptr;
    g_working.analysis = &doe.analysis.block;
    g_working.termNames = &doe.termNames;
    return true;
}

void mResetWorkingCopies() {
    g_working = DesignWorkingCopies{};
}

void mSetTermListPending(bool pending) {
    g_termListPending = pending;
}

bool mIsTermListPending() {
    return g_termListPending;
}

void mSetPlotTempFlag(INT4 kind, bool set) {
    if (kind >= 0 && kind < 3)
        g_plotTempFlags[static_cast<std::size_t>(kind)] = set;
}

bool mPlotTempFlag(INT4 kind) {
    return kind >= 0 && kind < 3 && g_plotTempFlags[static_cast<std::size_t>(kind)];
}

void mClearPlotTempFlags() {
    g_plotTempFlags.fill(false);
}

void mRememberLastDesign(INT4 family, const CmDOEBlock& design) {
    if (!familyIndex(family))
        return;
    LastDesign& last = g_lastDesigns[static_cast<std::size_t>(family)];
    last.block = design;
    last.block.resize(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    last.valid = true;
    g_lastDesignsWorkbook = mGetWorkBook().mGetNumber();
}

const CmDOEBlock* mLastDesign(INT4 family) {
    if (!familyIndex(family))
        return nullptr;
    if (g_lastDesignsWorkbook != mGetWorkBook().mGetNumber())
        mForgetLastDesigns();
    const LastDesign& last = g_lastDesigns[static_cast<std::size_t>(family)];
    return last.valid ? &last.block : nullptr;
}

void mForgetLastDesigns() {
    for (LastDesign& last : g_lastDesigns)
        last.valid = false;
}

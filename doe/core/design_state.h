// The design state that the design dialogs, the command-text builders and the design commands
// share while one design menu entry runs: the working copies of the design, custom design and
// analysis records and of the short term names (pointers into the entry's scratch records or into
// the current worksheet's own, never owning them), the design-command flags (a term list awaited
// from the two-level design command, the kinds of design plot that left a temporary column), and
// the last design of each family, remembered until the current worksheet changes.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/doe_obj.h"

#include <vector>

struct DesignWorkingCopies {
    CmDOEBlock* design = nullptr;
    CmDOEBlock* custom = nullptr;
    CmDOEBlock* analysis = nullptr;
    std::vector<CmString>* termNames = nullptr;
};

// The working copies; all null outside a design menu entry.
DesignWorkingCopies& mWorkingCopies();
// Points the working copies at the current worksheet's stored design (its custom design when it
// has one), analysis and short names; false when there is no current worksheet.
bool mPointWorkingCopiesAtWorksheet();
void mResetWorkingCopies();

// The two-level design command gives its term list to the dialog that waits for one.
void mSetTermListPending(bool pending);
bool mIsTermListPending();

// The design plot kinds (0 contour, 1 surface, 2 the third kind) that left a temporary column.
void mSetPlotTempFlag(INT4 kind, bool set);
bool mPlotTempFlag(INT4 kind);
void mClearPlotTempFlags();

// The last design of each family (0 factorial, 1 response surface, 2 mixture).
void mRememberLastDesign(INT4 family, const CmDOEBlock& design);
// The remembered design, null when none is valid: the designs remembered before the workbook
// number last changed (a project closed, CmWorkBook::mGetNumber) are forgotten.
const CmDOEBlock* mLastDesign(INT4 family);
// Every remembered design becomes invalid.
void mForgetLastDesigns();

#include "command/dialog/dialog_design_command.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
INT4 g_dialogDesignCommand = 0;
}

void mSetDialogDesignCommand(INT4 flag) {
    g_dialogDesignCommand = flag;
}

INT4 mIsDialogDesignCommand() {
    return g_dialogDesignCommand;
}

void mDropDesignForNewDesign() {
    if (g_dialogDesignCommand == 0)
        return;
    if (CmWorksheet* worksheet = mGetCurrentWorksheet())
        worksheet->mGetDesign() = CmDOEObj();
}

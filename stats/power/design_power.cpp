#include "stats/power/design_power.h"

#include "command/cdl/cdl_command.h"
#include "session/output_functions.h"

bool CmDesignPower::mReadSubcommands(const CDLKSXCommand&) {
    mPutErrMsg("Power of two-level designs is not available yet.");
    return false;
}

bool CmDesignPower::mCompute() {
    return true;
}

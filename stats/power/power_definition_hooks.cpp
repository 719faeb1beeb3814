#include "stats/power/power_definition_hooks.h"

bool mPOWEPostProcSSqMeans(CDLCommandBase*, CDLCommandBase*) {
    return true;
}

void mRegisterPowerDefinitionHooks() {
    mRegisterCDLCallback("mPOWEPostProcSSqMeans", &mPOWEPostProcSSqMeans);
}

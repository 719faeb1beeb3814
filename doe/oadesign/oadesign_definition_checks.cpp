#include "doe/oadesign/oadesign_definition_checks.h"

bool mOADEIsValidTDesign(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOADEPostProcXMatrix(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOADEPostProcLevels(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOADEPostProcColumns(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOADEPostProcSignal(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOADEPostProcInteract(CDLCommandBase*, CDLCommandBase*) {
    return true;
}

void mRegisterOADesignDefinitionChecks() {
    mRegisterCDLCallback("mOADEIsValidTDesign", &mOADEIsValidTDesign);
    mRegisterCDLCallback("mOADEPostProcXMatrix", &mOADEPostProcXMatrix);
    mRegisterCDLCallback("mOADEPostProcLevels", &mOADEPostProcLevels);
    mRegisterCDLCallback("mOADEPostProcColumns", &mOADEPostProcColumns);
    mRegisterCDLCallback("mOADEPostProcSignal", &mOADEPostProcSignal);
    mRegisterCDLCallback("mOADEPostProcInteract", &mOADEPostProcInteract);
}

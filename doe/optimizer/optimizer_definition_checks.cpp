#include "doe/optimizer/optimizer_definition_checks.h"

bool mCheckLayout(CDLCommandBase*, const CmString&) {
    return true;
}
bool mAreTargetValuesValid(CDLCommandBase*) {
    return true;
}
bool mAreCoeffColsValid(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mFactorialOrModelPostProcLevel(CDLCommandBase*) {
    return true;
}
bool mCheckFLevelCt(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mCheckCovariateCt(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mCheckLinearCt(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mCheckTotalCt(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mQMergeCheck(CDLCommandBase*) {
    return true;
}
bool mFMergeCheck(CDLCommandBase*) {
    return true;
}
bool mMMergeCheck(CDLCommandBase*) {
    return true;
}

void mRegisterOptimizerDefinitionChecks() {
    mRegisterCDLCallback("mCheckLayout", &mCheckLayout);
    mRegisterCDLCallback("mAreTargetValuesValid", &mAreTargetValuesValid);
    mRegisterCDLCallback("mAreCoeffColsValid", &mAreCoeffColsValid);
    mRegisterCDLCallback("mFactorialOrModelPostProcLevel", &mFactorialOrModelPostProcLevel);
    mRegisterCDLCallback("mCheckFLevelCt", &mCheckFLevelCt);
    mRegisterCDLCallback("mCheckCovariateCt", &mCheckCovariateCt);
    mRegisterCDLCallback("mCheckLinearCt", &mCheckLinearCt);
    mRegisterCDLCallback("mCheckTotalCt", &mCheckTotalCt);
    mRegisterCDLCallback("mQMergeCheck", &mQMergeCheck);
    mRegisterCDLCallback("mFMergeCheck", &mFMergeCheck);
    mRegisterCDLCallback("mMMergeCheck", &mMMergeCheck);
}

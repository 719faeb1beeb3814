#include "worksheet/variable_id.h"

#include "worksheet/name_manager.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

void CmVariableId::rekeyName(INT4 newNumber) const {
    CmWorksheet* worksheet = mFindWorksheet(hOwner);
    if (worksheet == nullptr)
        return;
    CmVariable* variable = worksheet->mGetVariable(i4Number, eVariable);
    if (variable == nullptr)
        return;
    const CmString name = variable->mGetName(false);
    if (!name.IsEmpty())
        worksheet->mGetLabelMgr().mSetEntryNumber(name, *this, newNumber);
}

void CmVariableId::mSet(OwnerId owner, INT4 number, INT4 kind, bool notify) {
    if (notify && mIsValid())
        rekeyName(number);
    hOwner = owner;
    i4Number = number;
    eVariable = kind;
}

void CmVariableId::mSetNumber(INT4 number, bool notify) {
    if (notify && mIsValid())
        rekeyName(number);
    i4Number = number;
}

CmVariable* CmVariableId::mGetVariable() const {
    if (!bAttached)
        return nullptr;
    CmWorksheet* worksheet = mFindWorksheet(hOwner);
    return worksheet != nullptr ? worksheet->mGetVariable(i4Number, eVariable) : nullptr;
}

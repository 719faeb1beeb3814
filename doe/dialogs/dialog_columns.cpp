#include "doe/dialogs/dialog_columns.h"

#include "doe/design_block.h"
#include "doe/design_columns.h"
#include "doe/design_command_text.h"
#include "doe/design_utilities.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

CmVariable* CmDialogColumns::column(INT4 n) const {
    CmVariable* v = n >= 1 && n <= 4000 ? worksheet.mFindVariable(n, COLUMN_VARIABLE) : nullptr;
    return v != nullptr && v->mIsInUse() ? v : nullptr;
}

INT4 CmDialogColumns::lastColumn() const {
    INT4 last = 0;
    for (INT4 c = 1; c <= 4000; ++c)
        if (column(c) != nullptr)
            last = c;
    return last;
}

INT4 CmDialogColumns::numberOfName(const std::string& typed) const {
    std::string name = typed;
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    CmVariableId holder;
    if (worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder))
        return 0;
    return holder.mGeteVariable() == COLUMN_VARIABLE ? holder.mGetNumber() : 0;
}

std::string CmDialogColumns::displayName(INT4 n) const {
    const CmVariable* v = column(n);
    const std::string name = v != nullptr ? v->mGetName(false).str() : std::string();
    return name.empty() ? "C" + std::to_string(n) : name;
}

INT4 mStoredRunCount(const CmWorksheet& worksheet, const CmDesignBlock& design) {
    const CmVariable* v = worksheet.mFindVariable(mStdOrderColumn(design), COLUMN_VARIABLE);
    if (design.storeDesign && v != nullptr && v->mIsInUse() && v->cmVarData.mGetRowCt() > 0)
        return v->cmVarData.mGetRowCt();
    return mGetDesignRunCount(design);
}

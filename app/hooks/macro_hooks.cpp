#include "app/hooks/hook_groups.h"

#include "command/macro/macro_executor.h"
#include "data/let/let_macro_quick.h"
#include "data/let/let_where.h"

void mInstallMacroHooks() {
    mSetMacroConditionEvaluator(&mEvaluateMacroCondition);
    mSetMacroQuickCompiler(&mCompileMacroQuickLet);
}

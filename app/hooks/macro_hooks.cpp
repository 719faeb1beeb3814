#include "app/hooks/hook_groups.h"

#include "command/macro/macro_executor.h"
#include "command/macro/macro_invocation.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_tokenizer.h"
#include "data/let/let_macro_quick.h"
#include "data/let/let_where.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/access.h"

#include <string>

namespace {

// A worksheet variable without a name of its own shows the running macro's name for it.
bool macroVariableName(INT4 kind, INT4 number, std::string& name) {
    return mIsVarNamed(kind, number) == 0 && mMacroGetVariableName(kind, number, name);
}

// A graph layout left open by a failed macro ends as ENDLAYOUT ends it; when that leaves an
// error, every open graphics segment is closed.
void endMacroLayout() {
    mExecEndLayout();
    if (mGetErrorCount() > 0)
        mCloseAllSegments();
}

// The indirect forms CK5, KK5 and MK5 read stored constant 5: 1 and its value when it holds a
// number.
INT4 readConstant(INT4 k, double& value) {
    return mGetConstant(k, &value) != 0 ? 1 : 0;
}

} // namespace

void mInstallMacroHooks() {
    mSetMacroConstantReader(&readConstant);
    mSetMacroConditionEvaluator(&mEvaluateMacroCondition);
    mSetMacroQuickCompiler(&mCompileMacroQuickLet);
    mSetMacroVarNameSource(&macroVariableName);
    mSetMacroLayoutEnder(&endMacroLayout);
}

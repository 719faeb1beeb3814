#include "stats/basic/simple/macro_title.h"

#include "base/cmstring.h"
#include "command/cdl/cdl_command.h"
#include "services/output_state.h"
#include "session/output_functions.h"
#include "session/session_output.h"

#include <algorithm>

bool mExecMacroTitle(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmString text;
    standard->mGetInputArgText(0, text);
    const INT4 attribute = standard->m_vInputArgs.size() == 2 ? standard->mGetInputArgInt(1) : 0;
    const std::string line = text.str();
    const INT4 length = std::min<INT4>(static_cast<INT4>(line.size()), 80);
    mEchoLineToSession(line.c_str(), length, attribute);
    if (g_OutputState.iOutputUnit != g_OutputState.iTerminalUnit) {
        mPutCString(line);
        mWritePutBuffer(g_OutputState.iOutputUnit, 1, 1);
    }
    return true;
}

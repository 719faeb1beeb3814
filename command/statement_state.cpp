#include "command/statement_state.h"

#include <cstring>

StatementState g_StatementState;
FreeReadState g_FreeReadState;

void mResetStatementState() {
    g_StatementState = StatementState{};
    std::memset(g_StatementState.szRequestText, ' ', sizeof g_StatementState.szRequestText);
    g_FreeReadState = FreeReadState{};
    std::memset(g_FreeReadState.lineBuffer, ' ', sizeof g_FreeReadState.lineBuffer);
    std::memset(g_FreeReadState.fileNameText, ' ', sizeof g_FreeReadState.fileNameText);
}

#include "services/statement_state.h"

#include <algorithm>
#include <cstring>

StatementState g_StatementState;
FreeReadState g_FreeReadState;
CommandAttributes g_CommandAttributes;

void mResetStatementState() {
    g_StatementState = StatementState{};
    std::memset(g_StatementState.szRequestText, ' ', sizeof g_StatementState.szRequestText);
    std::memset(g_StatementState.szTitleText, ' ', sizeof g_StatementState.szTitleText);
    g_CommandAttributes = CommandAttributes{};
    g_FreeReadState = FreeReadState{};
    std::memset(g_FreeReadState.lineBuffer, ' ', sizeof g_FreeReadState.lineBuffer);
    std::memset(g_FreeReadState.fileNameText, ' ', sizeof g_FreeReadState.fileNameText);
}

void mSetScanText(const char* text, const INT4& length) {
    const INT4 n = std::max<INT4>(0, std::min<INT4>(length, 260));
    std::memset(g_FreeReadState.lineBuffer, ' ', sizeof g_FreeReadState.lineBuffer);
    std::memcpy(g_FreeReadState.lineBuffer, text, static_cast<std::size_t>(n));
    INT4 last = n;
    while (last > 0 && g_FreeReadState.lineBuffer[last - 1] == ' ')
        --last;
    g_FreeReadState.lastNonBlank = last;
    g_FreeReadState.scanPosition = 1;
}

#include "session/history.h"

void CmHistory::mAppendLine(const std::string& line) {
    if (!m_text.empty())
        m_text += "\r\n";
    m_text += line;
}

namespace {
CmHistory s_history;
}

CmHistory& mHistory() {
    return s_history;
}

void mResetHistory() {
    s_history = CmHistory();
}

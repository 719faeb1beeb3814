// The history window's text: the command lines of the session, one per line.
#pragma once
#include <string>

class CmHistory {
public:
    void mGetText(std::string& text) const { text = m_text; }
    void mSetText(const std::string& text) { m_text = text; }
    // Adds one command line ("\r\n" separates lines).
    void mAppendLine(const std::string& line);

private:
    std::string m_text;
};

// The program's history (made on first use) and its reset (engine reset; tests).
CmHistory& mHistory();
void mResetHistory();

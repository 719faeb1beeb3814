#include "files/odbc/odbc_command_text.h"

#include "command/dialog/dialog_commands.h"
#include "services/run_state.h"

#include <cctype>

namespace {

bool isPasswordKey(std::string key) {
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front())))
        key.erase(key.begin());
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
        key.pop_back();
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key == "PWD" || key == "PASSWORD";
}

// The quoted form of one character.
std::string quotedChar(char c) {
    if (c == '"')
        return "\"\"";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        return " ";
    return std::string(1, c);
}

} // namespace

std::string mMaskConnectionPassword(const std::string& connection) {
    // Attributes are KEY=VALUE separated by ";"; a value in braces may hold ";" ("}}" stands
    // for one "}").
    std::string out;
    std::size_t at = 0;
    while (at < connection.size()) {
        const std::size_t equals = connection.find('=', at);
        const std::size_t semicolon = connection.find(';', at);
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            const std::size_t end = semicolon == std::string::npos ? connection.size() : semicolon + 1;
            out += connection.substr(at, end - at);
            at = end;
            continue;
        }
        const std::string key = connection.substr(at, equals - at);
        std::size_t end = equals + 1;
        if (end < connection.size() && connection[end] == '{') {
            ++end;
            while (end < connection.size()) {
                if (connection[end] == '}') {
                    if (end + 1 < connection.size() && connection[end + 1] == '}') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        }
        end = connection.find(';', end);
        if (end == std::string::npos)
            end = connection.size();
        out += key + "=";
        out += isPasswordKey(key) ? std::string("********") : connection.substr(equals + 1, end - equals - 1);
        if (end < connection.size())
            out += ';';
        at = end + 1;
    }
    return out;
}

std::string mQuoteCommandText(const std::string& text) {
    std::string out;
    for (char c : text)
        out += quotedChar(c);
    return out;
}

std::vector<std::string> mSubcommandTextLines(const std::string& name, const std::string& text, bool last) {
    const std::string end = last ? "." : ";";
    const std::string quoted = mQuoteCommandText(text);
    if (quoted.size() + name.size() + 5 < 80)
        return {"  " + name + " \"" + quoted + "\"" + end + "\n"};
    // Cut into lines of about 75 characters, never inside a doubled quote; each line but the
    // last is closed by a quote, a blank and "&", the next opens with a quote.
    std::vector<std::string> lines;
    std::string line = name + " \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        line += quotedChar(text[i]);
        if (line.size() > 74 && i + 1 < text.size()) {
            lines.push_back("  " + line + "\" &\n");
            line = "\"";
        }
    }
    lines.push_back("  " + line + "\"" + end + "\n");
    return lines;
}

std::vector<std::string> mODBCCommandLines(const std::string& connection, const std::string& sql) {
    std::vector<std::string> lines{"ODBC;\n"};
    for (std::string& l : mSubcommandTextLines("Connect", mMaskConnectionPassword(connection), false))
        lines.push_back(std::move(l));
    for (std::string& l : mSubcommandTextLines("SQLString", sql, true))
        lines.push_back(std::move(l));
    return lines;
}

void mQueueODBCCommand(const std::string& connection, const std::string& sql) {
    for (const std::string& line : mODBCCommandLines(connection, sql))
        mQueueCommandText(2, line);
    mBusyFlag(1);
}

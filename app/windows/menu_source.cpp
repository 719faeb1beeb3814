#include "app/windows/menu_source.h"

#include "menus/main_menu_source.h"

#include <cctype>
#include <vector>

namespace {

// Reads a quoted text at `at` ("" is a quote, \t a tab, \\ a backslash); false when unclosed.
bool quoted(const std::string& line, std::size_t& at, std::string& out) {
    if (at >= line.size() || line[at] != '"')
        return false;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            if (at + 1 < line.size() && line[at + 1] == '"') {
                out += '"';
                ++at;
                continue;
            }
            ++at;
            return true;
        }
        if (c == '\\' && at + 1 < line.size()) {
            const char next = line[++at];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
            continue;
        }
        out += c;
    }
    return false;
}

void skipBlanks(const std::string& line, std::size_t& at) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
}

std::string word(const std::string& line, std::size_t& at) {
    skipBlanks(line, at);
    const std::size_t start = at;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    return line.substr(start, at - start);
}

} // namespace

bool mReadMenuSource(const std::string& source, const MenuIncludes& includes, host::MenuTemplate& menu,
                     std::string& error) {
    menu = host::MenuTemplate{};
    std::vector<host::MenuTemplate> open; // the popups being read, innermost last
    open.emplace_back();
    std::size_t lineStart = 0;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (lineStart <= source.size()) {
        std::size_t lineEnd = source.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = source.size();
        const std::string line = source.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        std::size_t at = 0;
        const std::string keyword = word(line, at);
        if (keyword.empty() || keyword[0] == '#')
            continue;
        const bool inPopup = open.size() > 1;
        if (keyword == "menu" || keyword == "item") {
            skipBlanks(line, at);
            std::string text;
            if (!quoted(line, at, text))
                return fail("a quoted text is expected");
            if (text.empty())
                return fail("the text is empty");
            if (keyword == "menu") {
                if (!word(line, at).empty())
                    return fail("unexpected text after the popup's name");
                open.emplace_back(text, 0);
                continue;
            }
            if (!inPopup)
                return fail("an item must stand inside a popup");
            const std::string number = word(line, at);
            if (number.empty() || number.size() > 5 ||
                number.find_first_not_of("0123456789") != std::string::npos)
                return fail("a command number is expected");
            const unsigned long id = std::stoul(number);
            if (id == 0 || id > 65535)
                return fail("command numbers run from 1 to 65535");
            if (!word(line, at).empty())
                return fail("unexpected text after the command number");
            open.back().items.emplace_back(text, static_cast<uint32_t>(id));
        } else if (keyword == "separator") {
            if (!inPopup)
                return fail("a separator must stand inside a popup");
            open.back().items.emplace_back();
        } else if (keyword == "include") {
            const std::string name = word(line, at);
            std::optional<host::MenuTemplate> popup = includes ? includes(name) : std::nullopt;
            if (!popup)
                return fail("no popup is named \"" + name + "\"");
            open.back().items.push_back(std::move(*popup));
        } else if (keyword == "end") {
            if (!inPopup)
                return fail("\"end\" without a popup");
            if (open.back().items.empty())
                return fail("the popup \"" + open.back().text + "\" is empty");
            host::MenuTemplate done = std::move(open.back());
            open.pop_back();
            open.back().items.push_back(std::move(done));
        } else {
            return fail("unknown statement \"" + keyword + "\"");
        }
    }
    if (open.size() > 1)
        return fail("the popup \"" + open.back().text + "\" has no \"end\"");
    menu = std::move(open.front());
    return true;
}

const std::string& mMainMenuSource() {
    static const std::string source = kMainMenuSource;
    return source;
}

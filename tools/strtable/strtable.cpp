// Compiles the message text sources (resources/strings/*.str) into the string table file.
//
// Source syntax, one entry a line:   <id> "<text>"
// Blank lines and lines starting with '#' are ignored. In the text, \n \t \\ \" and \xHH are
// escapes. Sources are UTF-8; the table holds Windows-1252, and a character that has no
// Windows-1252 byte is an error. Duplicate ids across all sources are errors.
#include "host/resource/string_table_format.h"
#include "host/text/cp1252.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Source {
    std::string file;
    int line;
};

bool parseText(const std::string& s, size_t pos, std::string& out, std::string& error) {
    if (pos >= s.size() || s[pos] != '"') {
        error = "text must be in double quotes";
        return false;
    }
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            size_t rest = s.find_first_not_of(" \t\r", i + 1);
            if (rest != std::string::npos) {
                error = "characters after the closing quote";
                return false;
            }
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size())
            break;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x':
            if (i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            }
            error = "\\x needs two hex digits";
            return false;
        default: error = std::string("unknown escape \\") + s[i]; return false;
        }
    }
    error = "missing closing quote";
    return false;
}

void putU32(std::string& b, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b += static_cast<char>((v >> (8 * k)) & 0xFF);
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            output = argv[++i];
        else
            inputs.push_back(a);
    }
    if (output.empty()) {
        std::cerr << "usage: ksx_strtable -o <table> <source>...\n";
        return 2;
    }
    std::map<uint32_t, std::pair<std::string, Source>> entries;
    int errors = 0;
    for (const auto& file : inputs) {
        std::ifstream in(file);
        if (!in) {
            std::cerr << file << ": cannot open\n";
            return 1;
        }
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            size_t p = line.find_first_not_of(" \t\r");
            if (p == std::string::npos || line[p] == '#')
                continue;
            auto fail = [&](const std::string& why) {
                std::cerr << file << ":" << lineNo << ": " << why << "\n";
                ++errors;
            };
            size_t q = p;
            while (q < line.size() && std::isdigit(static_cast<unsigned char>(line[q])))
                ++q;
            if (q == p || q - p > 9) {
                fail("expected a string id");
                continue;
            }
            uint32_t id = static_cast<uint32_t>(std::stoul(line.substr(p, q - p)));
            q = line.find_first_not_of(" \t", q);
            std::string utf8, error;
            if (q == std::string::npos || !parseText(line, q, utf8, error)) {
                fail(error.empty() ? "expected a quoted text" : error);
                continue;
            }
            auto text = host::utf8ToCp1252(utf8, 0);
            if (!text) {
                fail("text has a character outside Windows-1252");
                continue;
            }
            if (auto it = entries.find(id); it != entries.end()) {
                fail("string " + std::to_string(id) + " already defined at " + it->second.second.file + ":" +
                     std::to_string(it->second.second.line));
                continue;
            }
            entries.emplace(id, std::make_pair(*text, Source{file, lineNo}));
        }
    }
    if (errors)
        return 1;

    using namespace host::strtable;
    std::string bytes(kMagic);
    putU32(bytes, static_cast<uint32_t>(entries.size()));
    std::string textArea;
    for (const auto& [id, entry] : entries) {
        putU32(bytes, id);
        putU32(bytes, static_cast<uint32_t>(textArea.size()));
        putU32(bytes, static_cast<uint32_t>(entry.first.size()));
        textArea += entry.first;
    }
    bytes += textArea;
    std::string tmp = output + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << output << ": cannot write\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot replace\n";
        return 1;
    }
    return 0;
}

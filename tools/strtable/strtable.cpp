// Compiles the message text sources (resources/strings/*.str) into the string table file, and
// writes the header that names the texts the code refers to by number.
//
// Source syntax, one entry a line:   <id> [NAME] "<text>"
// Blank lines and lines starting with '#' are ignored. In the text, \n \t \\ \" and \xHH are
// escapes. Sources are UTF-8; the table holds Windows-1252, and a character that has no
// Windows-1252 byte is an error. Duplicate ids across all sources are errors.
//
// NAME (upper-case letters, digits and '_', starting with a letter) is the one name of that text
// in the code: MSG_... for messages, STR_... for other texts. With --header the compiler writes
// every named text as `inline constexpr int NAME = <id>;`, sorted by id, each with the first words
// of its text as a comment. A name given twice is an error. The header is rewritten only when its
// contents change, so that editing an unnamed text does not recompile the code.
#include "host/resource/string_table_format.h"
#include "host/text/cp1252.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Source {
    std::string file;
    int line;
};

struct Entry {
    std::string text; // Windows-1252
    std::string utf8; // as written in the source
    std::string name; // empty when the text has no name
    Source source;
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
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'x':
            if (i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            }
            error = "\\x needs two hex digits";
            return false;
        default:
            error = std::string("unknown escape \\") + s[i];
            return false;
        }
    }
    error = "missing closing quote";
    return false;
}

bool isNameStart(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '_';
}

void putU32(std::string& b, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// The first words of a text for the header's comment: one line, at most about 70 bytes, cut at a
// word and never ending in a backslash (which would continue the comment onto the next line).
std::string firstWords(const std::string& utf8) {
    constexpr size_t kMost = 70;
    std::string line;
    for (char c : utf8) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
        if (space || static_cast<unsigned char>(c) < 0x20) {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    bool cut = false;
    if (line.size() > kMost) {
        size_t end = line.rfind(' ', kMost);
        if (end == std::string::npos || end < kMost / 2) {
            end = kMost;
            while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
                --end; // not inside a UTF-8 sequence
        }
        line.resize(end);
        cut = true;
    }
    while (!line.empty() && (line.back() == '\\' || line.back() == ' ')) {
        line.pop_back();
        cut = true;
    }
    return cut ? line + " ..." : line;
}

std::string headerText(const std::map<uint32_t, Entry>& entries) {
    std::ostringstream out;
    out << "// Names of the string-table texts that the code refers to by number: messages (MSG_...) and\n"
           "// other texts (STR_...). Written by ksx_strtable from resources/strings/*.str, where each name\n"
           "// stands beside its text; do not edit.\n"
           "#pragma once\n\n";
    for (const auto& [id, entry] : entries) {
        if (entry.name.empty())
            continue;
        out << "inline constexpr int " << entry.name << " = " << id << ";";
        const std::string words = firstWords(entry.utf8);
        if (!words.empty())
            out << " // " << words;
        out << "\n";
    }
    return out.str();
}

// Writes `bytes` to `path` through a temporary file; leaves the file alone when it already holds
// exactly these bytes (when `keepSame`).
bool writeFile(const std::string& path, const std::string& bytes, bool keepSame) {
    if (keepSame) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == bytes)
                return true;
        }
    }
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << path << ": cannot write\n";
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot replace\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string output, header;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (a == "--header" && i + 1 < argc)
            header = argv[++i];
        else
            inputs.push_back(a);
    }
    if (output.empty() && header.empty()) {
        std::cerr << "usage: ksx_strtable [-o <table>] [--header <names.h>] <source>...\n";
        return 2;
    }
    std::map<uint32_t, Entry> entries;
    std::map<std::string, uint32_t> names;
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
            std::string name;
            if (q != std::string::npos && line[q] != '"') {
                size_t n = q;
                while (n < line.size() && isNameChar(line[n]))
                    ++n;
                if (!isNameStart(line[q]) || n == q ||
                    (n < line.size() && line[n] != ' ' && line[n] != '\t')) {
                    fail("expected a name (upper-case letters, digits and '_', starting with a letter) or a "
                         "quoted text after the id");
                    continue;
                }
                name = line.substr(q, n - q);
                q = line.find_first_not_of(" \t", n);
            }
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
                const Entry& first = it->second;
                fail("string " + std::to_string(id) + (first.name.empty() ? "" : " (" + first.name + ")") +
                     " already defined at " + first.source.file + ":" + std::to_string(first.source.line));
                continue;
            }
            if (!name.empty()) {
                if (auto it = names.find(name); it != names.end()) {
                    const Entry& first = entries.at(it->second);
                    fail("name " + name + " already given to string " + std::to_string(it->second) + " at " +
                         first.source.file + ":" + std::to_string(first.source.line));
                    continue;
                }
                names.emplace(name, id);
            }
            entries.emplace(id, Entry{*text, utf8, name, Source{file, lineNo}});
        }
    }
    if (errors)
        return 1;

    if (!output.empty()) {
        using namespace host::strtable;
        std::string bytes(kMagic);
        putU32(bytes, static_cast<uint32_t>(entries.size()));
        std::string textArea;
        for (const auto& [id, entry] : entries) {
            putU32(bytes, id);
            putU32(bytes, static_cast<uint32_t>(textArea.size()));
            putU32(bytes, static_cast<uint32_t>(entry.text.size()));
            textArea += entry.text;
        }
        bytes += textArea;
        const uint64_t sum = checksum(bytes);
        putU32(bytes, static_cast<uint32_t>(sum));
        putU32(bytes, static_cast<uint32_t>(sum >> 32));
        if (!writeFile(output, bytes, false))
            return 1;
    }
    if (!header.empty() && !writeFile(header, headerText(entries), true))
        return 1;
    return 0;
}

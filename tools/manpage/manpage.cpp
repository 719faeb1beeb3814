// The manual page of ksx13 (section 1), made from the program's own usage text (the text that
// `ksx13 --help` prints, in the string sources) and the section on scripts of docs/scripts.md, so that the
// page says what the program and its pages say.
//
//   ksx_manpage -o ksx13.1 --strings FILE.str --usage STR_USAGE --readme docs/scripts.md --release 13.20
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text of the string named `name` in a string source ("<number> <NAME> "<text>"").
bool usageText(const std::string& path, const std::string& name, std::string& text) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find(" " + name + " \"");
        if (at == std::string::npos)
            continue;
        text.clear();
        for (std::size_t i = at + name.size() + 3; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"')
                return true;
            if (c == '\\' && i + 1 < line.size()) {
                c = line[++i];
                text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
                continue;
            }
            text += c;
        }
        return false;
    }
    return false;
}

// Text escaped for troff: backslashes, and a line that would begin with a control character.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// Markdown's inline code and emphasis as bold and italic.
std::string inlineMarkup(const std::string& text) {
    std::string out;
    bool code = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '`') {
            out += code ? "\\fR" : "\\fB";
            code = !code;
            continue;
        }
        out += roff(std::string(1, text[i]));
    }
    if (code)
        out += "\\fR";
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The usage text's parts: its blocks are separated by blank lines. The first holds the synopsis
// lines, the second the description; a block of indented items ("  --opt   what it does", with
// indented continuation lines) is a list; a block whose first line ends in ":" heads its items.
void writeUsage(std::ostream& out, const std::string& usage) {
    std::vector<std::vector<std::string>> blocks(1);
    for (const std::string& line : lines(usage)) {
        if (trimmed(line).empty()) {
            if (!blocks.back().empty())
                blocks.emplace_back();
            continue;
        }
        blocks.back().push_back(line);
    }
    if (blocks.back().empty())
        blocks.pop_back();
    const std::regex item(R"(^  ?(\S.*?)(?:\s{2,}(\S.*))?$)");
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<std::string>& block = blocks[b];
        if (b == 0) {
            out << ".SH SYNOPSIS\n";
            for (const std::string& line : block) {
                std::string text = trimmed(line);
                if (text.rfind("Usage:", 0) == 0)
                    text = trimmed(text.substr(6));
                out << ".B " << roff(text) << "\n.br\n";
            }
            out << ".SH DESCRIPTION\n";
            continue;
        }
        const bool list = block.front().rfind("  ", 0) == 0;
        std::size_t first = 0;
        if (!list) {
            // A paragraph, or a heading line followed by items.
            std::size_t end = 0;
            while (end < block.size() && block[end].rfind("  ", 0) != 0)
                ++end;
            std::string paragraph;
            for (std::size_t i = 0; i < end; ++i)
                paragraph += (paragraph.empty() ? "" : " ") + trimmed(block[i]);
            // The settings folder is named at run time; the page names it as the text explains it.
            paragraph = std::regex_replace(paragraph, std::regex(R"(%1 \(([^)]*)\))"), "$1");
            out << ".PP\n" << roff(paragraph) << "\n";
            first = end;
        } else if (b == 2) {
            out << ".SH OPTIONS\n";
        }
        std::string term, what;
        auto flush = [&] {
            if (!term.empty())
                out << ".TP\n.B " << roff(term) << "\n" << roff(what) << "\n";
            term.clear();
            what.clear();
        };
        for (std::size_t i = first; i < block.size(); ++i) {
            const std::string& line = block[i];
            const std::size_t indent = line.find_first_not_of(' ');
            if (indent > 4 && !term.empty()) {
                what += (what.empty() ? "" : " ") + trimmed(line);
                continue;
            }
            if (indent > 2 || line.rfind("  ", 0) != 0) {
                // A paragraph after the items: its lines up to the next item.
                flush();
                std::string paragraph = trimmed(line);
                while (i + 1 < block.size() && block[i + 1].rfind("  ", 0) != 0)
                    paragraph += " " + trimmed(block[++i]);
                out << ".PP\n" << roff(paragraph) << "\n";
                continue;
            }
            flush();
            std::smatch m;
            if (std::regex_match(line, m, item)) {
                term = m[1];
                what = m[2];
            }
        }
        flush();
    }
}

// The section `heading` of a Markdown page ("## Scripts") up to the next heading of its level: paragraphs,
// "- " lists and tables.
bool writeReadmeSection(std::ostream& out, const std::string& path, const std::string& heading) {
    std::ifstream in(path);
    std::string line;
    bool inside = false;
    bool any = false;
    std::string paragraph;
    bool bullet = false;
    auto flush = [&] {
        if (!paragraph.empty())
            out << (bullet ? ".IP \\(bu 2\n" : ".PP\n") << inlineMarkup(paragraph) << "\n";
        paragraph.clear();
        bullet = false;
    };
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inside)
                break;
            inside = line == heading;
            continue;
        }
        if (!inside)
            continue;
        any = true;
        const std::string text = trimmed(line);
        if (text.empty()) {
            flush();
            continue;
        }
        if (text[0] == '|') {
            flush();
            // A table row: "| first | second |"; the heading row and the rule are left out.
            std::vector<std::string> cells;
            std::stringstream row(text.substr(1));
            std::string cell;
            while (std::getline(row, cell, '|'))
                cells.push_back(trimmed(cell));
            if (cells.size() < 2 || cells[0].find("---") != std::string::npos || cells[0] == "status")
                continue;
            out << ".TP\n.B " << inlineMarkup(cells[0]) << "\n" << inlineMarkup(cells[1]) << "\n";
            continue;
        }
        if (text.rfind("- ", 0) == 0) {
            flush();
            bullet = true;
            paragraph = text.substr(2);
            continue;
        }
        paragraph += (paragraph.empty() ? "" : " ") + text;
    }
    flush();
    return any;
}

} // namespace

int main(int argc, char** argv) {
    std::string output, strings, usageName = "STR_USAGE", readme, release;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "-o")
            output = argv[i + 1];
        else if (option == "--strings")
            strings = argv[i + 1];
        else if (option == "--usage")
            usageName = argv[i + 1];
        else if (option == "--readme")
            readme = argv[i + 1];
        else if (option == "--release")
            release = argv[i + 1];
    }
    std::string usage;
    if (output.empty() || !usageText(strings, usageName, usage)) {
        std::cerr << "ksx_manpage: no usage text " << usageName << " in " << strings << "\n";
        return 1;
    }
    std::ostringstream page;
    page << ".TH KSX13 1 \"\" \"Kestrix " << release << "\" \"User Commands\"\n"
         << ".SH NAME\nksx13 \\- Kestrix, a statistical analysis system\n";
    writeUsage(page, usage);
    page << ".SH SCRIPTS\n";
    if (!writeReadmeSection(page, readme, "## Scripts")) {
        std::cerr << "ksx_manpage: no section \"## Scripts\" in " << readme << "\n";
        return 1;
    }
    page << ".SH HELP\nAt the \\(lqKSX > \\(rq prompt, \\fBHELP\\fR lists the commands and \\fBHELP\\fR "
            "\\fIcommand\\fR prints a command's page; in the windows, Help > Help opens the help "
            "window.\n";
    std::ofstream out(output);
    out << page.str();
    return out ? 0 : 1;
}

// ksx_helpbook: compiles the help book "KSX13HLP.BK" from the readable pages of resources/help/
// and the dialog sources of resources/dialogs/.
//
//   ksx_helpbook -o BOOK [--menu MENU] PAGE... --dialogs DIALOGS... [--dialog-texts TEXTS...]
//
// The pages are copied in the order given; each generated dialog gets a page of its own, titled by
// the dialog's name: what it is for (its text in resources/help/dialogs/, else the words of its
// kind for the probability-distribution and random-data dialogs, else the first sentence of its
// command's page), the steps of its task, each control described in words (what it takes, what
// it adds to the command and, from the command's page, what that does; or its authored text), the
// command text it writes, and the topic numbers its Help button and F1 open (the dialog's number
// times 100 plus the box's help word).
// The book is refused (nothing written, status 1) when a page has no id, an id is used twice, a
// header field is unknown, a topic number is given to two pages, a "Related" id names no page, or
// a dialog text names a dialog or a control that does not exist.
#include "host/bytes/checksum.h"
#include "host/help/help_book.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// ---- The menu bar -----------------------------------------------------------------------------

// The path of each command's item in the menu bar's source (resources/menus/main.menu), as the
// user sees it: "Stat > EDA > Resistant Line" (no access keys, shortcuts or "..."); the first
// item of a command that several open.
std::map<int, std::string> readMenuPaths(const std::vector<std::string>& lines) {
    std::map<int, std::string> out;
    std::vector<std::string> popups;
    const auto shown = [](std::string text) {
        if (const std::size_t tab = text.find("\\t"); tab != std::string::npos)
            text.erase(tab);
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '&')
                continue;
            if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            plain += text[i];
        }
        while (!plain.empty() && plain.back() == '.')
            plain.pop_back();
        return plain;
    };
    for (const std::string& raw : lines) {
        const std::string line = trimmed(raw);
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (line == "end") {
            if (!popups.empty())
                popups.pop_back();
        } else if (open != std::string::npos && close > open &&
                   (line.rfind("menu ", 0) == 0 || line.rfind("item ", 0) == 0)) {
            const std::string text = shown(line.substr(open + 1, close - open - 1));
            if (line[0] == 'm') {
                popups.push_back(text);
                continue;
            }
            std::string path;
            for (const std::string& popup : popups)
                path += popup + " > ";
            out.emplace(std::atoi(line.c_str() + close + 1), path + text);
        }
    }
    return out;
}

// ---- Dialog sources -------------------------------------------------------------------------

struct Element {
    std::string kind;
    int sub = 0;
    int controller = -1;                       // the element that turns it on and off (-1 none)
    std::map<std::string, std::string> values; // key="text" and key=value words
};

struct Box {
    std::string title;
    int first = 0, last = 0, help = 0;
};

struct Dialog {
    int number = 0;
    std::string menuPath, command;
    std::vector<Box> boxes;
    std::vector<Element> elements;
    std::vector<int> order; // the command template
};

// Splits a statement into words; a quoted text is one word with its escapes ("\n", "\"")
// undone, and key="text" keeps its key.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size()) {
                const char n = line[++i];
                word += n == 'n' ? '\n' : n == 't' ? '\t' : n;
            } else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ') {
            if (any || !word.empty())
                out.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.empty())
        out.push_back(word);
    return out;
}

int number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

// The shared parts of the dialog sources ("part <name>" ... "endpart"), by name.
std::map<std::string, std::vector<std::string>> readParts(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<std::string>> parts;
    std::vector<std::string>* part = nullptr;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = words(line);
        if (!w.empty() && w[0] == "part" && w.size() > 1)
            part = &parts[w[1]];
        else if (!w.empty() && w[0] == "endpart")
            part = nullptr;
        else if (part != nullptr)
            part->push_back(line);
    }
    return parts;
}

// A part's line placed at its first element and box: "@N" and "@bN" outside quotes become numbers.
std::string placedLine(const std::string& line, int firstElement, int firstBox) {
    std::string out;
    bool inQuote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            inQuote = !inQuote;
        if (inQuote || line[i] != '@') {
            out += line[i];
            continue;
        }
        const bool box = i + 1 < line.size() && line[i + 1] == 'b';
        std::size_t j = i + (box ? 2 : 1);
        int n = 0;
        for (; j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])); ++j)
            n = n * 10 + (line[j] - '0');
        out += std::to_string((box ? firstBox : firstElement) + n);
        i = j - 1;
    }
    return out;
}

void readDialogs(const std::vector<std::string>& source, std::vector<Dialog>& dialogs,
                 const std::map<std::string, std::vector<std::string>>& parts) {
    std::string comment;
    Dialog* dialog = nullptr;
    // The lines of the source with each "use" of a part replaced by the part's placed lines.
    std::vector<std::string> lines;
    for (const std::string& line : source) {
        const std::vector<std::string> w = words(line);
        const auto part = !w.empty() && w[0] == "use" && w.size() == 4 ? parts.find(w[1]) : parts.end();
        if (part == parts.end()) {
            lines.push_back(line);
            continue;
        }
        for (const std::string& partLine : part->second)
            lines.push_back(placedLine(partLine, number(w[2]), number(w[3])));
    }
    for (const std::string& line : lines) {
        if (line.rfind("# ", 0) == 0) {
            if (line.find(" > ") != std::string::npos)
                comment = line.substr(2);
            continue;
        }
        const std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        if (w[0] == "dialog" && w.size() > 1) {
            dialog = &dialogs.emplace_back();
            dialog->number = number(w[1]);
            const std::size_t colon = comment.rfind(": ");
            dialog->menuPath = comment.substr(0, colon);
            if (colon != std::string::npos)
                dialog->command = trimmed(comment.substr(colon + 2));
            comment.clear();
        } else if (dialog == nullptr) {
            continue;
        } else if (w[0] == "box" && w.size() >= 6) {
            Box box;
            box.title = w[1];
            box.first = number(w[4]);
            box.last = number(w[5]);
            for (std::size_t i = 6; i + 1 < w.size(); ++i)
                if (w[i] == "help")
                    box.help = number(w[i + 1]);
            dialog->boxes.push_back(box);
        } else if (w[0] == "element" && w.size() >= 3) {
            Element element;
            element.kind = w[1];
            element.sub = number(w[2]);
            if (w.size() > 7 && w[7] != "-1")
                element.controller = number(w[7]);
            for (std::size_t i = 3; i < w.size(); ++i)
                if (const std::size_t eq = w[i].find('='); eq != std::string::npos)
                    element.values[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            dialog->elements.push_back(element);
        } else if (w[0] == "template") {
            for (std::size_t i = 1; i < w.size(); ++i)
                dialog->order.push_back(number(w[i]));
        } else if (w[0] == "end") {
            dialog = nullptr;
        }
    }
}

std::string withoutAccessKey(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string value(const Element& element, const std::string& key) {
    const auto it = element.values.find(key);
    return it == element.values.end() ? std::string() : it->second;
}

// ---- What the command pages say ---------------------------------------------------------------

// A command's page as the dialog pages use it: the first sentence of what the command does, and
// what each subcommand does, by its word.
struct CommandText {
    std::string summary;
    std::map<std::string, std::string> subcommands;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : " ") + trimmed(line);
    return out;
}

// The text up to the end of its first sentence (a full stop followed by a blank or the end).
std::string firstSentence(const std::string& text) {
    for (std::size_t at = text.find(". "); at != std::string::npos; at = text.find(". ", at + 1)) {
        // "e.g. " and "i.e. " do not end a sentence.
        if (at >= 3 && text[at - 2] == '.')
            continue;
        return text.substr(0, at + 1);
    }
    return text;
}

bool isWordChar(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

// The subcommand words an item of a "## Subcommands" list names before its colon
// ("RESIDUALS C, FITS C: ..." names RESIDUALS and FITS).
std::vector<std::string> itemWords(const std::string& head) {
    std::vector<std::string> out;
    bool start = true;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == ',' || c == ';' || c == '|' || c == '/') {
            start = true;
        } else if (start && isWordChar(c)) {
            std::size_t j = i;
            while (j < head.size() &&
                   (isWordChar(head[j]) || std::isdigit(static_cast<unsigned char>(head[j]))))
                ++j;
            if (j - i >= 2)
                out.push_back(head.substr(i, j - i));
            start = false;
            i = j - 1;
        } else if (c != ' ') {
            start = false;
        }
    }
    return out;
}

CommandText readCommandText(const std::vector<std::string>& lines) {
    CommandText out;
    std::size_t n = 1;
    while (n < lines.size() && !trimmed(lines[n]).empty())
        ++n;
    std::vector<std::string> paragraph;
    for (++n; n < lines.size() && !trimmed(lines[n]).empty() && lines[n].rfind("## ", 0) != 0; ++n)
        paragraph.push_back(lines[n]);
    out.summary = firstSentence(joined(paragraph));
    bool inSubcommands = false;
    std::vector<std::string> item;
    const auto flush = [&] {
        if (item.empty())
            return;
        const std::string text = joined(item).substr(2);
        item.clear();
        const std::size_t colon = text.find(": ");
        if (colon == std::string::npos)
            return;
        for (const std::string& word : itemWords(text.substr(0, colon)))
            out.subcommands.emplace(word, firstSentence(text.substr(colon + 2)));
    };
    for (; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.rfind("## ", 0) == 0) {
            flush();
            inSubcommands = line == "## Subcommands";
        } else if (!inSubcommands) {
            continue;
        } else if (line.rfind("- ", 0) == 0) {
            flush();
            item.push_back(line);
        } else if (!item.empty() && line.rfind("  ", 0) == 0) {
            item.push_back(line);
        } else {
            flush();
        }
    }
    flush();
    return out;
}

// ---- The authored text of the dialogs (resources/help/dialogs/) -------------------------------

// What a dialog is for, the steps of its task and, by the control's name as the page shows it, a
// control's description in words of its own.
struct DialogText {
    std::string purpose;
    std::vector<std::string> steps;
    std::map<std::string, std::string> controls;
    std::string source; // "file:line" of its first line
};

// Reads a dialog text source: "# N Title" starts dialog N's text; the paragraph that follows says
// what the dialog is for; "1. " lines (continued by lines indented by three blanks) are the steps;
// "- Name: text" describes the control shown as Name. Blank lines and "#" lines with no number are
// left out. False with a message when a line fits none of these.
bool readDialogTexts(const std::string& path, std::map<int, DialogText>& texts) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    DialogText* text = nullptr;
    std::string* last = nullptr; // the text a continued line goes on
    bool ok = true;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string where = path + ":" + std::to_string(n + 1);
        if (line.rfind("# ", 0) == 0) {
            const int number = std::atoi(line.c_str() + 2);
            last = nullptr;
            if (number <= 0) {
                text = nullptr;
                continue;
            }
            if (texts.count(number) != 0) {
                std::cerr << where << ": dialog " << number << " has a text already\n";
                ok = false;
            }
            text = &texts[number];
            text->source = where;
        } else if (trimmed(line).empty()) {
            last = nullptr;
        } else if (text == nullptr) {
            std::cerr << where << ": text outside a dialog's \"# N\" line\n";
            ok = false;
        } else if (line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[0])) && line[1] == '.' &&
                   line[2] == ' ') {
            text->steps.push_back(trimmed(line.substr(3)));
            last = &text->steps.back();
        } else if (line.rfind("- ", 0) == 0 && line.find(": ") != std::string::npos) {
            const std::size_t colon = line.find(": ");
            last = &text->controls[trimmed(line.substr(2, colon - 2))];
            *last = trimmed(line.substr(colon + 2));
        } else if (last != nullptr && line.rfind("   ", 0) == 0) {
            *last += " " + trimmed(line);
        } else if (text->steps.empty() && text->controls.empty()) {
            text->purpose += (text->purpose.empty() ? "" : " ") + trimmed(line);
        } else {
            std::cerr << where << ": a dialog's text is its purpose, then its steps (\"1. \"), then its"
                      << " controls (\"- Name: \")\n";
            ok = false;
        }
    }
    return ok;
}

// ---- A dialog's page -------------------------------------------------------------------------

// What a text box takes, in words.
std::string takes(const Element& element) {
    const int most = number(value(element, "max_items"));
    const bool one = most == 1;
    switch (element.sub & 0xFF) {
    case 1:
        return one ? "a matrix" : "matrices";
    case 2:
        return one ? "a column" : "one or more columns";
    case 3:
        return one ? "a column or a matrix" : "columns or matrices";
    case 4:
        return one ? "a number (or a stored constant)" : "numbers (or stored constants)";
    default:
        return "text, taken as you type it";
    }
}

// The name of an element as the page shows it: its own label, else the label above it.
std::string fieldName(const Dialog& dialog, int at) {
    const Element& element = dialog.elements[static_cast<std::size_t>(at)];
    std::string name = withoutAccessKey(value(element, "label"));
    if (name.empty() && at > 0 && dialog.elements[static_cast<std::size_t>(at - 1)].kind == "static")
        name = withoutAccessKey(value(dialog.elements[static_cast<std::size_t>(at - 1)], "text"));
    return name.empty() ? "field " + std::to_string(at) : name;
}

// The subcommand a piece of command text adds (";\n  SUBSCRIPTS " adds SUBSCRIPTS), empty when it
// adds none (the command's own arguments).
std::string subcommandWord(const std::string& text) {
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string::npos)
        return std::string();
    std::size_t i = semicolon + 1;
    while (i < text.size() && (text[i] == '\n' || text[i] == ' '))
        ++i;
    std::size_t j = i;
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) != 0))
        ++j;
    std::string word = text.substr(i, j - i);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// A piece of command text as it reads in a sentence: "ALTERNATIVE -1" for ";\n  ALTERNATIVE -1".
std::string commandPiece(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != '\n' && c != ';')
            out += c;
    return trimmed(out);
}

// What adding the subcommand does, in the command page's words: ", which stores ..." or nothing.
std::string whatItDoes(const CommandText* command, const std::string& word) {
    if (command == nullptr || word.empty())
        return std::string();
    auto it = command->subcommands.find(word);
    // A word the dialog abbreviates (CTPT) is found by its first four letters.
    if (it == command->subcommands.end())
        for (auto i = command->subcommands.begin(); i != command->subcommands.end(); ++i)
            if (i->first.size() >= 4 && word.size() >= 4 && i->first.compare(0, 4, word, 0, 4) == 0) {
                it = i;
                break;
            }
    if (it == command->subcommands.end() || it->second.empty())
        return std::string();
    std::string text = it->second;
    // "Puts ..." reads "puts ..." after the colon; a name ("Tukey's ...") keeps its capital.
    const std::size_t end = text.find_first_of(" '");
    const std::string first = text.substr(0, end);
    if (first.size() > 1 &&
        std::all_of(first.begin() + 1, first.end(),
                    [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }) &&
        (end == std::string::npos || text[end] != '\''))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return ": " + text;
}

// The sentence that says what a piece of command text adds.
std::string adds(const CommandText* command, const std::string& text) {
    const std::string piece = commandPiece(text);
    if (piece.empty())
        return "adds nothing (the command's default)";
    const std::string word = subcommandWord(text);
    if (word.empty())
        return "writes " + piece;
    return "adds " + piece + whatItDoes(command, word);
}

std::string sentence(std::string text) {
    text = trimmed(text);
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (text.back() != '.' && text.back() != ')' && text.back() != '?')
            text += '.';
        else if (text.back() == ')')
            text += '.';
    }
    return text;
}

// The kinds of task the probability-distribution and random-data dialogs do, in words, from their
// menu path ("Calc > Probability Distributions > t > Cumulative Probability").
std::string distributionPurpose(const std::string& path) {
    const auto part = [&](const std::string& after) {
        const std::size_t at = path.find(after);
        if (at == std::string::npos)
            return std::string();
        std::string rest = path.substr(at + after.size());
        return rest;
    };
    std::string rest = part("Probability Distributions > ");
    if (!rest.empty()) {
        std::string name = rest, task;
        if (const std::size_t sep = rest.find(" > "); sep != std::string::npos) {
            name = rest.substr(0, sep);
            task = rest.substr(sep + 3);
        } else if (const std::size_t open = rest.find(" ("); open != std::string::npos) {
            name = rest.substr(0, open);
            task = rest.substr(open + 2, rest.size() - open - 3);
        }
        if (name.size() > 13 && name.compare(name.size() - 13, 13, " Distribution") == 0)
            name.erase(name.size() - 13);
        const std::string of = "the " + name + " distribution";
        if (task == "Cumulative Probability")
            return "Gives the cumulative probability P(X <= x) of " + of +
                   " for each value x you give: the chance that a value drawn from it is x or less. "
                   "Choose the distribution's parameters, then the values (a column or a constant); "
                   "the probabilities are printed, or stored when you name where.";
        if (task == "Inverse Cumulative Probability")
            return "Gives, for each probability p you give, the value x of " + of +
                   " whose cumulative probability P(X <= x) is p (a quantile: p = 0.975 gives the "
                   "upper 2.5% point). The values are printed, or stored when you name where.";
        if (task == "Probability")
            return "Gives the probability P(X = x) of " + of +
                   " for each value x you give. The probabilities are printed, or stored when you name "
                   "where.";
        if (task == "Probability Density")
            return "Gives the probability density of " + of +
                   " at each value x you give (for a distribution of whole numbers, the probability "
                   "P(X = x)). The densities are printed, or stored when you name where.";
    }
    rest = part("Random Data > ");
    if (rest.empty() && path.find("Random Data (") != std::string::npos)
        rest = path.substr(path.find("Random Data (") + 13, path.size() - path.find("Random Data (") - 14);
    if (!rest.empty())
        return "Fills columns with random numbers drawn from the " + rest +
               " distribution: give how many rows, the columns to fill and the distribution's "
               "parameters. BASE (Calc > Set Base) makes the numbers repeatable.";
    return std::string();
}

// Writes `text` in lines of at most 100 characters (the help prints a page's lines as they are
// written), the first after `first`, the next ones after `next`.
void wrapped(std::ostream& out, const std::string& text, const std::string& first, const std::string& next) {
    constexpr std::size_t kWidth = 99;
    std::string line = first;
    std::size_t start = line.size();
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (line.size() > start && line.size() + 1 + word.size() > kWidth) {
            out << line << "\n";
            line = next;
            start = line.size();
        }
        line += (line.size() > start ? " " : "") + word;
    }
    out << line << "\n";
}

void indentedText(std::ostream& out, const std::string& text) {
    std::string line = "    ";
    for (const char c : text) {
        if (c == '\n') {
            out << line << "\n";
            line = "    ";
        } else {
            line += c;
        }
    }
    if (trimmed(line).size() > 0)
        out << line << "\n";
}

struct PageCounts {
    int authored = 0, family = 0, fromCommand = 0, generic = 0;
};

// Writes the page of a generated dialog: what it is for, the steps of its task, each control in
// words, and the command text its fields make.
void writeDialogPage(std::ostream& out, const Dialog& dialog, const DialogText* text,
                     const std::map<std::string, CommandText>& commands,
                     const std::map<std::string, CommandText>& commandKeys, PageCounts& counts) {
    const std::string title = dialog.boxes.empty() ? "Dialog" : dialog.boxes.front().title;
    std::string subject = dialog.menuPath;
    if (const std::size_t last = subject.rfind(" > "); last != std::string::npos)
        subject = subject.substr(0, last);
    // The command's word, when the source names one ("the statistic chosen" names none).
    std::string word =
        dialog.command.empty() ? std::string() : dialog.command.substr(0, dialog.command.find_first_of(" ;"));
    if (!word.empty() && std::isupper(static_cast<unsigned char>(word[0])) == 0 && word[0] != '%')
        word.clear();
    const CommandText* command = nullptr;
    if (const auto found = commands.find(word); found != commands.end())
        command = &found->second;
    else if (const auto keyed = commandKeys.find(word.substr(0, 4));
             word.size() >= 4 && keyed != commandKeys.end())
        command = &keyed->second;
    out << "# Dialog " << dialog.number << ": " << title << "\n";
    out << "Subject: " << subject << "\n";
    if (!word.empty())
        out << "Command: " << word << "\n";
    std::set<int> topics;
    for (const Box& box : dialog.boxes)
        topics.insert(dialog.number * 100 + box.help);
    out << "Topics: ";
    bool first = true;
    for (const int topic : topics) {
        out << (first ? "" : ", ") << topic;
        first = false;
    }
    out << "\n\n";
    // What the dialog is for: its authored text, else the words of its family, else its command's.
    std::string purpose;
    if (text != nullptr && !text->purpose.empty()) {
        purpose = text->purpose;
        ++counts.authored;
    } else if (const std::string family = distributionPurpose(dialog.menuPath); !family.empty()) {
        purpose = family;
        ++counts.family;
    } else if (command != nullptr && !command->summary.empty()) {
        purpose = "This dialog runs " + word + ": " + command->summary;
        ++counts.fromCommand;
    } else {
        purpose = "This dialog writes the command " + (word.empty() ? title : word) + ".";
        ++counts.generic;
    }
    wrapped(out, purpose, "", "");
    out << "Opened by " << dialog.menuPath << ".\n\n";

    const auto element = [&](int at) -> const Element& {
        return dialog.elements[static_cast<std::size_t>(at)];
    };
    const int count = static_cast<int>(dialog.elements.size());
    const bool hasList = count > 0 && element(0).kind == "list";
    out << "## How to use it\n";
    int step = 1;
    if (text != nullptr && !text->steps.empty()) {
        for (const std::string& s : text->steps) {
            wrapped(out, s, std::to_string(step) + ". ", "   ");
            ++step;
        }
    } else if (!dialog.boxes.empty()) {
        const Box& box = dialog.boxes.front();
        for (int e = box.first; e <= box.last && e < count; ++e) {
            const Element& el = element(e);
            if (el.kind != "text" || number(value(el, "min_items")) < 1)
                continue;
            const bool columns = (el.sub & 0xFF) == 2 || (el.sub & 0xFF) == 3;
            const bool one = number(value(el, "max_items")) == 1;
            wrapped(out,
                    "In \"" + fieldName(dialog, e) + "\", enter " + takes(el) +
                        (columns && hasList ? std::string(one ? ": type it" : ": type them") +
                                                  ", or double-click it in the list at the left"
                                            : std::string()) +
                        ".",
                    std::to_string(step++) + ". ", "   ");
        }
        std::string pages;
        for (int e = box.first; e <= box.last && e < count; ++e)
            if (element(e).kind == "button" && element(e).sub == 3) {
                std::string name = withoutAccessKey(value(element(e), "label"));
                while (!name.empty() && name.back() == '.')
                    name.pop_back();
                pages += (pages.empty() ? "" : ", ") + name;
            }
        if (!pages.empty())
            wrapped(out,
                    "For more than the defaults, set the choices of the boxes that the buttons " + pages +
                        " open.",
                    std::to_string(step++) + ". ", "   ");
    }
    wrapped(out,
            "Press OK. The dialog writes the " + (word.empty() ? std::string("command") : word + " command") +
                " into the session, where it runs as if you had typed it.",
            std::to_string(step) + ". ", "   ");
    out << "\n";

    out << "## The controls\n";
    for (std::size_t b = 0; b < dialog.boxes.size(); ++b) {
        const Box& box = dialog.boxes[b];
        if (b > 0)
            out << "\nIn the \"" << box.title << "\" box (its button in the dialog opens it):\n";
        for (int e = box.first; e <= box.last && e < count; ++e) {
            const Element& el = element(e);
            std::string name, description;
            if (el.kind == "text") {
                name = fieldName(dialog, e);
                const bool optional = number(value(el, "min_items")) == 0;
                const std::string word = subcommandWord(value(el, "prefix"));
                description = takes(el) + (optional             ? ", or leave it empty"
                                           : el.controller >= 0 ? " (needed while it is on)"
                                                                : " (needed)");
                if (!word.empty())
                    description += "; filled, it adds " + word + whatItDoes(command, word);
            } else if (el.kind == "check" && el.sub == 0) {
                name = withoutAccessKey(value(el, "label"));
                description = "a check box; checked, it " + adds(command, value(el, "on"));
            } else if (el.kind == "check") {
                name = withoutAccessKey(value(el, "label"));
                const std::string stem = value(el, "stem");
                description = "check it to keep these results in a new column" +
                              (stem.empty() ? std::string() : " (named " + stem + "1, " + stem + "2, ...)");
            } else if (el.kind == "radio" && el.sub == 1) {
                // A group of option buttons: one line names them all and what each adds.
                const int firstRadio = number(value(el, "8")), lastRadio = number(value(el, "9"));
                name = e > 0 && element(e - 1).kind == "static"
                           ? withoutAccessKey(value(element(e - 1), "text"))
                           : std::string("Choose one");
                description = "option buttons, of which you choose one:";
                for (int r = firstRadio; r <= lastRadio && r < count; ++r)
                    if (element(r).kind == "radio")
                        description += std::string(r == firstRadio ? " " : "; ") + "\"" +
                                       withoutAccessKey(value(element(r), "label")) + "\", which " +
                                       adds(command, value(element(r), "command"));
            } else if (el.kind == "popup") {
                name = withoutAccessKey(value(el, "label"));
                if (name.empty() && e > 0 && element(e - 1).kind == "static")
                    name = withoutAccessKey(value(element(e - 1), "text"));
                if (name.empty())
                    name = "Choice";
                const int items = number(value(el, "items"));
                description = "a drop-down list:";
                for (int item = 0; item < items; ++item)
                    description += std::string(item == 0 ? " " : "; ") + "\"" +
                                   value(el, std::to_string(9 + item)) + "\", which " +
                                   adds(command, value(el, std::to_string(9 + items + item)));
            } else if (el.kind == "table") {
                name = withoutAccessKey(value(el, "label"));
                if (name.empty())
                    name = "Table";
                description =
                    "a table: type a value into a cell, or choose a column for it in the list at the "
                    "left; the headers' menus offer the keywords of the column";
            } else if (el.kind == "button" && el.sub == 3) {
                name = withoutAccessKey(value(el, "label"));
                while (!name.empty() && name.back() == '.')
                    name.pop_back();
                const int opens = number(value(el, "box"));
                description = "opens the \"" +
                              (opens >= 0 && opens < static_cast<int>(dialog.boxes.size())
                                   ? dialog.boxes[static_cast<std::size_t>(opens)].title
                                   : name) +
                              "\" box, described below";
            } else {
                continue;
            }
            if (text != nullptr)
                if (const auto it = text->controls.find(name); it != text->controls.end())
                    description = it->second;
            wrapped(out, name + ": " + sentence(description), "- ", "  ");
        }
    }
    if (hasList)
        out << "\nThe list at the left shows the worksheet's columns (or constants) that fit the field that "
               "has\n"
            << "the focus; double-click one, or choose some and press Select, to put them into that field.\n";
    out << "\n## Command text\n";
    out << "The fields are written in this order (a field left empty writes nothing):\n\n";
    std::string written;
    for (const int at : dialog.order) {
        if (at < 0 || at >= count)
            continue;
        const Element& el = element(at);
        if (el.kind == "special" && el.sub == 2)
            written += value(el, "text");
        else if (el.kind == "text" || el.kind == "special")
            written += value(el, "prefix") + "<" + fieldName(dialog, at) + ">" + value(el, "suffix");
        else if (el.kind == "check")
            written += value(el, "on");
        else if (el.kind == "popup" || el.kind == "radio")
            written += " <" +
                       (el.kind == "popup" ? std::string("choice") : withoutAccessKey(value(el, "label"))) +
                       ">";
    }
    indentedText(out, written.empty() ? dialog.command : written);
    out << "\n";
}

// The names of a dialog's controls as its page shows them (an authored description must name one).
std::set<std::string> controlNames(const Dialog& dialog) {
    std::set<std::string> names;
    const int count = static_cast<int>(dialog.elements.size());
    for (int e = 0; e < count; ++e) {
        const Element& el = dialog.elements[static_cast<std::size_t>(e)];
        const Element* before = e > 0 ? &dialog.elements[static_cast<std::size_t>(e - 1)] : nullptr;
        if (el.kind == "text")
            names.insert(fieldName(dialog, e));
        else if (el.kind == "check" || el.kind == "table")
            names.insert(withoutAccessKey(value(el, "label")));
        else if (el.kind == "popup")
            names.insert(!withoutAccessKey(value(el, "label")).empty() ? withoutAccessKey(value(el, "label"))
                         : before != nullptr && before->kind == "static"
                             ? withoutAccessKey(value(*before, "text"))
                             : "Choice");
        else if (el.kind == "radio" && el.sub == 1)
            names.insert(before != nullptr && before->kind == "static"
                             ? withoutAccessKey(value(*before, "text"))
                             : "Choose one");
        else if (el.kind == "button" && el.sub == 3) {
            std::string name = withoutAccessKey(value(el, "label"));
            while (!name.empty() && name.back() == '.')
                name.pop_back();
            names.insert(name);
        }
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::string menuSource;
    std::vector<std::string> pages, dialogSources, textSources;
    std::vector<std::string>* into = &pages;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--menu" && i + 1 < argc)
            menuSource = argv[++i];
        else if (arg == "--dialogs")
            into = &dialogSources;
        else if (arg == "--dialog-texts")
            into = &textSources;
        else
            into->push_back(arg);
    }
    if (output.empty()) {
        std::cerr << "usage: ksx_helpbook -o BOOK [--menu MENU] PAGE... --dialogs DIALOGS... [--dialog-texts "
                     "TEXTS...]\n";
        return 2;
    }
    std::map<std::string, CommandText> commandTexts; // by page id
    std::map<std::string, CommandText> commandKeys;  // by their four-letter keys
    std::ostringstream book;
    std::set<std::string> ids;
    std::vector<std::pair<std::string, std::string>> related; // page, related id
    std::map<std::string, std::string> topics;                // topic number, page id
    int errors = 0;
    static const std::set<std::string> kFields = {"Subject", "Command", "Keys",  "Index",
                                                  "Related", "Topics",  "Guide", "List"};
    for (const std::string& path : pages) {
        std::vector<std::string> lines;
        if (!readLines(path, lines)) {
            std::cerr << path << ": cannot be read\n";
            return 1;
        }
        std::string id;
        bool header = false;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            if (line.rfind("# ", 0) == 0) {
                id = trimmed(line.substr(2, line.find(": ") == std::string::npos ? std::string::npos
                                                                                 : line.find(": ") - 2));
                if (id.empty() || !ids.insert(id).second) {
                    std::cerr << path << ":" << n + 1 << ": page id \"" << id
                              << "\" is empty or used twice\n";
                    ++errors;
                }
                header = true;
            } else if (n == 0) {
                std::cerr << path << ":1: a page starts with \"# ID: title\"\n";
                ++errors;
            } else if (header && trimmed(line).empty()) {
                header = false;
            } else if (header) {
                const std::string name = line.substr(0, line.find(':'));
                if (kFields.count(name) == 0) {
                    std::cerr << path << ":" << n + 1 << ": unknown header field \"" << name << "\"\n";
                    ++errors;
                } else if (name == "Topics") {
                    // A topic number opens one page: a window's Help button must not land on
                    // whichever of two pages comes first.
                    std::stringstream items(line.substr(line.find(':') + 1));
                    std::string item;
                    while (std::getline(items, item, ','))
                        if (const std::string topic = trimmed(item);
                            !topic.empty() && !topics.emplace(topic, id).second) {
                            std::cerr << path << ":" << n + 1 << ": topic " << topic << " is opened by \""
                                      << topics[topic] << "\" already\n";
                            ++errors;
                        }
                } else if (name == "Related") {
                    std::stringstream items(line.substr(line.find(':') + 1));
                    std::string item;
                    while (std::getline(items, item, ','))
                        if (!trimmed(item).empty())
                            related.emplace_back(path, trimmed(item));
                }
            }
            book << line << "\n";
        }
        book << "\n";
        if (!lines.empty() && lines[0].rfind("# ", 0) == 0) {
            // A command's page is found by its id and by the four letters that key it (its id's
            // first four and the words of its Keys field), as the help finds it for a dialog.
            const std::string page = trimmed(lines[0].substr(2, lines[0].find(": ") - 2));
            const CommandText& text = commandTexts.emplace(page, readCommandText(lines)).first->second;
            std::vector<std::string> keys{page.substr(0, 4)};
            for (std::size_t n = 1; n < lines.size() && !trimmed(lines[n]).empty(); ++n)
                if (lines[n].rfind("Keys:", 0) == 0) {
                    std::stringstream items(lines[n].substr(5));
                    std::string item;
                    while (std::getline(items, item, ','))
                        keys.push_back(trimmed(item));
                }
            for (const std::string& key : keys)
                if (key.size() == 4)
                    commandKeys.emplace(key, text);
        }
    }
    std::map<int, DialogText> dialogTexts;
    for (const std::string& path : textSources)
        if (!readDialogTexts(path, dialogTexts))
            ++errors;
    std::vector<Dialog> all;
    std::vector<std::vector<std::string>> sources;
    std::vector<std::string> everyLine;
    for (const std::string& path : dialogSources) {
        std::vector<std::string> lines;
        if (!readLines(path, lines)) {
            std::cerr << path << ": cannot be read\n";
            return 1;
        }
        everyLine.insert(everyLine.end(), lines.begin(), lines.end());
        sources.push_back(std::move(lines));
    }
    const auto parts = readParts(everyLine);
    for (const auto& lines : sources)
        readDialogs(lines, all, parts);
    // Where a dialog is in the menus is the menu bar's to say; the dialog source's own path is
    // used for the dialogs no item of the bar opens.
    if (!menuSource.empty()) {
        std::vector<std::string> lines;
        if (!readLines(menuSource, lines)) {
            std::cerr << menuSource << ": cannot be read\n";
            return 1;
        }
        const std::map<int, std::string> paths = readMenuPaths(lines);
        for (Dialog& dialog : all)
            if (const auto it = paths.find(40000 + dialog.number); it != paths.end())
                dialog.menuPath = it->second;
    }
    std::sort(all.begin(), all.end(), [](const Dialog& a, const Dialog& b) { return a.number < b.number; });
    PageCounts counts;
    for (const Dialog& dialog : all) {
        ids.insert("Dialog " + std::to_string(dialog.number));
        const auto text = dialogTexts.find(dialog.number);
        if (text != dialogTexts.end()) {
            // An authored description names a control the dialog has.
            const std::set<std::string> names = controlNames(dialog);
            for (const auto& [name, description] : text->second.controls)
                if (names.count(name) == 0) {
                    std::cerr << text->second.source << ": dialog " << dialog.number << " has no control \""
                              << name << "\"\n";
                    ++errors;
                }
        }
        writeDialogPage(book, dialog, text == dialogTexts.end() ? nullptr : &text->second, commandTexts,
                        commandKeys, counts);
    }
    for (const auto& [number, text] : dialogTexts)
        if (std::none_of(all.begin(), all.end(), [n = number](const Dialog& d) { return d.number == n; })) {
            std::cerr << text.source << ": there is no dialog " << number << "\n";
            ++errors;
        }
    for (const auto& [path, id] : related)
        if (ids.count(id) == 0) {
            std::cerr << path << ": \"Related\" names \"" << id << "\", which has no page\n";
            ++errors;
        }
    if (errors > 0)
        return 1;
    const std::string temporary = output + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        // The last line seals the book: the check sum of every byte before it.
        const std::string text = book.str();
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(host::checksum(text)));
        out << text << host::kHelpBookSumMarker << sum << "\n";
        if (!out.flush()) {
            std::cerr << output << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot be written\n";
        return 1;
    }
    return 0;
}

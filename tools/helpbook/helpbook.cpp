// ksx_helpbook: compiles the help book "KSX13HLP.BK" from the readable pages of resources/help/
// and the dialog sources of resources/dialogs/.
//
//   ksx_helpbook -o BOOK [--menu MENU] PAGE... --dialogs DIALOGS...
//
// The pages are copied in the order given; each generated dialog gets a page of its own, made
// from its source: its menu path, its fields and the command text it writes, and the topic
// numbers its Help button and F1 open (the dialog's number times 100 plus the box's help word).
// The book is refused (nothing written, status 1) when a page has no id, an id is used twice, a
// header field is unknown, a topic number is given to two pages or a "Related" id names no page.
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

// What a text box takes, in words.
std::string takes(const Element& element) {
    const int most = number(value(element, "max_items"));
    const bool one = most == 1;
    switch (element.sub) {
    case 1:
        return one ? "a matrix" : "matrices";
    case 2:
        return one ? "a column" : "columns";
    case 3:
        return one ? "a column or a matrix" : "columns or matrices";
    case 4:
        return one ? "a number or a stored constant" : "numbers or stored constants";
    default:
        return "text, written as typed";
    }
}

// The name of an element as the page shows it.
std::string fieldName(const Dialog& dialog, int at) {
    const Element& element = dialog.elements[static_cast<std::size_t>(at)];
    std::string name = withoutAccessKey(value(element, "label"));
    if (name.empty() && at > 0 && dialog.elements[static_cast<std::size_t>(at - 1)].kind == "static")
        name = withoutAccessKey(value(dialog.elements[static_cast<std::size_t>(at - 1)], "text"));
    return name.empty() ? "field " + std::to_string(at) : name;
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

void writeDialogPage(std::ostream& out, const Dialog& dialog) {
    const std::string title = dialog.boxes.empty() ? "Dialog" : dialog.boxes.front().title;
    std::string subject = dialog.menuPath;
    if (const std::size_t last = subject.rfind(" > "); last != std::string::npos)
        subject = subject.substr(0, last);
    out << "# Dialog " << dialog.number << ": " << title << "\n";
    out << "Subject: " << subject << "\n";
    if (!dialog.command.empty()) {
        const std::string word = dialog.command.substr(0, dialog.command.find_first_of(" ;"));
        out << "Command: " << word << "\n";
    }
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
    out << "Opened by " << dialog.menuPath << ".\n"
        << "When you press OK it writes the command text below into the session, where it runs as if\n"
        << "you had typed it (the session shows it after the prompt). Help and F1 open this page.\n\n";
    out << "## Fields\n";
    for (std::size_t b = 0; b < dialog.boxes.size(); ++b) {
        const Box& box = dialog.boxes[b];
        if (b > 0)
            out << "\nIn the \"" << box.title << "\" box (its button in the main box opens it):\n";
        for (int e = box.first; e <= box.last && e < static_cast<int>(dialog.elements.size()); ++e) {
            const Element& element = dialog.elements[static_cast<std::size_t>(e)];
            if (element.kind == "text") {
                const bool optional = number(value(element, "min_items")) == 0;
                out << "- " << fieldName(dialog, e) << ": " << takes(element)
                    << (optional ? " (may be left empty)" : "") << ".\n";
            } else if (element.kind == "check") {
                out << "- " << withoutAccessKey(value(element, "label")) << " (check box)";
                const std::string on = trimmed(value(element, "on"));
                if (!on.empty()) {
                    std::string text = on;
                    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
                    text.erase(std::remove(text.begin(), text.end(), ';'), text.end());
                    out << ": writes " << trimmed(text) << " when checked";
                }
                out << ".\n";
            } else if (element.kind == "radio") {
                out << "- " << withoutAccessKey(value(element, "label")) << " (option button).\n";
            } else if (element.kind == "popup") {
                out << "- a list to choose from:";
                for (int item = 9; item < 9 + number(value(element, "items")); ++item)
                    if (const std::string text = value(element, std::to_string(item)); !text.empty())
                        out << (item == 9 ? " " : ", ") << text;
                out << ".\n";
            } else if (element.kind == "table") {
                out << "- a table of values, one row per item.\n";
            } else if (element.kind == "button" && element.sub == 3) {
                out << "- " << withoutAccessKey(value(element, "label"))
                    << " opens a box of further fields.\n";
            }
        }
    }
    out << "\nThe list at the left shows the worksheet's columns (or constants) that fit the field that has\n"
        << "the focus; double-click one, or select it and press Select, to put it into that field.\n";
    out << "\n## Command text\n";
    out << "The fields are written in this order (a field left empty writes nothing):\n\n";
    std::string text;
    for (const int at : dialog.order) {
        if (at < 0 || at >= static_cast<int>(dialog.elements.size()))
            continue;
        const Element& element = dialog.elements[static_cast<std::size_t>(at)];
        if (element.kind == "special" && element.sub == 2)
            text += value(element, "text");
        else if (element.kind == "text" || element.kind == "special")
            text += value(element, "prefix") + "<" + fieldName(dialog, at) + ">" + value(element, "suffix");
        else if (element.kind == "check")
            text += value(element, "on");
        else if (element.kind == "popup" || element.kind == "radio")
            text += " <" +
                    (element.kind == "popup" ? std::string("choice")
                                             : withoutAccessKey(value(element, "label"))) +
                    ">";
    }
    indentedText(out, text.empty() ? dialog.command : text);
    out << "\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::string menuSource;
    std::vector<std::string> pages, dialogSources;
    bool dialogs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--menu" && i + 1 < argc)
            menuSource = argv[++i];
        else if (arg == "--dialogs")
            dialogs = true;
        else
            (dialogs ? dialogSources : pages).push_back(arg);
    }
    if (output.empty()) {
        std::cerr << "usage: ksx_helpbook -o BOOK [--menu MENU] PAGE... --dialogs DIALOGS...\n";
        return 2;
    }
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
    }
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
    for (const Dialog& dialog : all) {
        ids.insert("Dialog " + std::to_string(dialog.number));
        writeDialogPage(book, dialog);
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
        out << book.str();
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

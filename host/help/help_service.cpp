#include "host/help/help_service.h"
#include "host/sys/disk_names.h"

#include "host/help/help_book.h"
#include "host/sys/paths.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <strings.h>

namespace host {

namespace {

HelpViewer g_viewer;
HelpSubcommandSource g_subcommandSource;
std::map<std::string, std::string> g_index;
bool g_indexLoaded = false;

// The syntax source: for each command key, its syntax line and its subcommand lines.
struct Syntax {
    std::string line;
    std::vector<std::string> subcommands;
};
std::map<std::string, Syntax> g_syntax;
bool g_syntaxLoaded = false;

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Lines "WORD description"; blank lines and lines starting with "#" are skipped.
bool loadHelpIndex(const std::string& path) {
    g_index.clear();
    g_indexLoaded = true;
    std::ifstream in(diskPath(path));
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t end = line.find(' ');
        const std::string word = upper(line.substr(0, std::min<std::size_t>(end, 4)));
        const std::size_t text = end == std::string::npos ? line.size() : line.find_first_not_of(' ', end);
        g_index.emplace(word, text == std::string::npos ? std::string() : line.substr(text));
    }
    return true;
}

// A syntax line starts at the margin; the indented lines below it are its subcommands.
bool loadSyntax(const std::string& path) {
    g_syntax.clear();
    g_syntaxLoaded = true;
    std::ifstream in(diskPath(path));
    if (!in)
        return false;
    std::string line;
    Syntax* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == ' ' || line[0] == '\t') {
            if (current != nullptr)
                current->subcommands.push_back(line.substr(line.find_first_not_of(" \t")));
            continue;
        }
        const std::string key = upper(line.substr(0, std::min<std::size_t>(line.find(' '), 4)));
        current = &g_syntax[key];
        current->line = line;
        current->subcommands.clear();
    }
    return true;
}

const Syntax* syntaxOf(std::string_view key) {
    if (!g_syntaxLoaded)
        loadSyntax(runtimeFilesDir() + "/" + std::string(kHelpSyntaxFile));
    std::string word = upper(key);
    while (!word.empty() && word.back() == ' ')
        word.pop_back();
    const auto it = g_syntax.find(word);
    return it == g_syntax.end() ? nullptr : &it->second;
}

} // namespace

std::vector<std::string> helpSyntaxLines(std::string_view key) {
    std::vector<std::string> out;
    if (const Syntax* syntax = syntaxOf(key); syntax != nullptr) {
        out.push_back(syntax->line);
        for (const std::string& sub : syntax->subcommands)
            out.push_back("  " + sub);
    }
    return out;
}

std::string helpContentsPage(std::string_view file) {
    const std::string name(
        file.substr(file.find_last_of('/') == std::string_view::npos ? 0 : file.find_last_of('/') + 1));
    static const std::pair<const char*, const char*> kContents[] = {
        {"KSX13SC.HLP", "Session Commands"},
        {"KSX13LU.HLP", "Output Guide"},
        {"KSX13US.HLP", "Using the Output Guide"},
        {"KSX13TUT.HLP", "Tutorials"},
        {"KSX12SS.HLP", "Contents"},
    };
    for (const auto& [known, page] : kContents)
        if (::strcasecmp(name.c_str(), known) == 0)
            return page;
    return "Contents";
}

HelpTarget resolveHelp(const HelpRequest& request) {
    HelpTarget target;
    const std::string contents = helpContentsPage(request.file);
    const bool guide = ::strcasecmp(contents.c_str(), "Output Guide") == 0;
    if (!request.page.empty())
        if (const HelpPage* page = findHelpPage(request.page); page != nullptr) {
            target.page = page->id;
            return target;
        }
    switch (request.command) {
    case HELP_PARTIALKEY:
        // The command help is searched by its words, the others by their text.
        target.pane = contents == "Session Commands" ? HelpTarget::Index : HelpTarget::Search;
        target.page = contents;
        return target;
    case HELP_HELPONHELP:
        target.page = "Using Help";
        return target;
    case HELP_CONTEXT:
        break;
    default:
        // A supplied macro asked for by its whole name opens its page.
        if (!request.word.empty() && request.word[0] == '%')
            if (const HelpPage* page = findHelpPage(request.word); page != nullptr) {
                target.page = page->id;
                return target;
            }
        // A word the topic table does not hold (a short form such as ABS or STD, or the name of
        // a LET function) opens the page that answers it, when one does; otherwise the contents.
        if (!request.key.empty() && request.key[0] != ' ')
            if (const HelpPage* page = findHelpPageForKey(request.key); page != nullptr) {
                target.page = page->id;
                return target;
            }
        target.pane = HelpTarget::Contents;
        target.page = contents;
        return target;
    }
    // The command help's context numbers are its own; the other files' numbers are topics.
    if (request.context != 0 && contents != "Session Commands") {
        // Of the pages of a topic number, the one titled as the window that asks (a dialog's page
        // is titled as the dialog) comes first.
        if (!request.title.empty())
            for (const HelpPage& page : helpPages())
                if (page.title == request.title &&
                    std::find(page.topics.begin(), page.topics.end(), request.context) != page.topics.end()) {
                    target.page = page.id;
                    return target;
                }
        if (const HelpPage* page = findHelpPageForTopic(request.context, guide); page != nullptr) {
            target.page = page->id;
            return target;
        }
        // A graph's topic in the output guide is its command's section kind plus a small number
        // (the kinds lie 50 apart): without a page of its own, the command's page answers it.
        if (const uint32_t kind = request.context - request.context % 50; guide && kind != request.context)
            if (const HelpPage* page = findHelpPageForTopic(kind, true); page != nullptr) {
                target.page = page->id;
                return target;
            }
    }
    const std::string word = request.word.empty() ? request.key : request.word;
    if (!word.empty() && word[0] == '%')
        if (const HelpPage* page = findHelpPage(word); page != nullptr) {
            target.page = page->id;
            return target;
        }
    if (const HelpPage* page = findHelpPageForKey(word); page != nullptr && !word.empty() && word[0] != ' ') {
        target.page = page->id;
        return target;
    }
    if (request.context == 5215) // the topic of HELP itself
        if (const HelpPage* page = findHelpPage("HELP"); page != nullptr)
            target.page = page->id;
    // A topic of the output guide that no page answers opens the guide's contents.
    if (guide && target.page.empty()) {
        target.pane = HelpTarget::Contents;
        target.page = contents;
    }
    return target;
}

bool openHelpSyntax(const std::string& path) {
    return loadSyntax(path);
}

void setHelpSubcommandSource(HelpSubcommandSource source) {
    g_subcommandSource = std::move(source);
}

void setHelpViewer(HelpViewer viewer) {
    g_viewer = std::move(viewer);
}

bool openHelpIndex(const std::string& path) {
    return loadHelpIndex(path);
}

std::optional<std::string> helpIndexDescription(std::string_view key) {
    if (!g_indexLoaded)
        loadHelpIndex(runtimeFilesDir() + "/" + std::string(kHelpIndexFile));
    std::string word = upper(key);
    while (!word.empty() && word.back() == ' ')
        word.pop_back();
    const auto it = g_index.find(word);
    if (it == g_index.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> openHelp(const HelpRequest& request) {
    if (g_viewer && g_viewer(request))
        return {};
    return helpLines(request);
}

std::vector<std::string> helpLines(const HelpRequest& request) {
    const HelpTarget target = resolveHelp(request);
    if (const HelpPage* page = findHelpPage(target.page); page != nullptr) {
        if (target.pane == HelpTarget::Page || target.pane == HelpTarget::Contents)
            return helpPageText(*page);
        return {
            "Search the help: type HELP followed by a command name, or use Help > Search in the windows."};
    }
    if (request.command != HELP_CONTEXT)
        return {"Help contents: type HELP followed by a command name for its description."};
    std::string key = request.key;
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    // A window's topic (a dialog's Help button) is known by its number; the help file that holds
    // its text is not part of this system.
    if (key.empty() && request.word.empty() && request.context != 0)
        return {"Help topic " + std::to_string(request.context) +
                    (request.title.empty() ? std::string() : ": " + request.title),
                "  No help text is available for this topic."};
    // A topic of a variant (such as "_PLO") is described under its command word.
    std::optional<std::string> text = helpIndexDescription(request.word.empty() ? key : request.word);
    std::vector<std::string> lines{"Help topic: " + key};
    const Syntax* syntax = syntaxOf(request.word.empty() ? key : request.word);
    if (syntax != nullptr)
        lines.push_back("  " + syntax->line);
    lines.push_back("  " + text.value_or(!key.empty() && key[0] == '%'
                                             ? "A subcommand of graphs."
                                             : "No description in the help index."));
    std::vector<std::string> subcommands;
    if (syntax != nullptr)
        subcommands = syntax->subcommands;
    if (subcommands.empty() && g_subcommandSource && !key.empty() && key[0] != '%' && key[0] != '_')
        subcommands = g_subcommandSource(upper(request.word.empty() ? key : request.word));
    if (!subcommands.empty()) {
        lines.push_back("  Subcommands:");
        for (const std::string& sub : subcommands)
            lines.push_back("    " + sub);
    }
    return lines;
}

} // namespace host

// The help service: opens a topic or the contents of a help file. A window front end installs
// a viewer; without one (the console) the service gives the lines to print instead: the page of
// the help book (host/help/help_book.h) that the request opens, or for a command without a page
// the topic key, the command's syntax line from "KSX13HLP.SYN", its one-line description from the
// help index "KSX13HLP.IDX" and its subcommands, which the build places beside the program. All
// help files the program names ("KSX13.HLP", "KSX13SC.HLP", the output guide's "KSX13LU.HLP", ...)
// are served from the one book.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr std::string_view kHelpIndexFile = "KSX13HLP.IDX";
// The commands' syntax and subcommands (resources/help/syntax.hlp), beside the index.
inline constexpr std::string_view kHelpSyntaxFile = "KSX13HLP.SYN";

// Help requests, by the values the system uses.
enum : unsigned {
    HELP_CONTEXT = 0x1,
    HELP_QUIT = 0x2,
    HELP_CONTENTS = 0x3,
    HELP_HELPONHELP = 0x4,
    HELP_PARTIALKEY = 0x105
};

struct HelpRequest {
    std::string file;     // the help file
    unsigned command = 0; // HELP_CONTEXT, HELP_CONTENTS, HELP_HELPONHELP or HELP_PARTIALKEY
    uint32_t context = 0; // the topic's context id (HELP_CONTEXT)
    // The topic key (up to 4 characters); the search word of HELP_PARTIALKEY; with HELP_CONTENTS,
    // a word whose page opens instead of the contents when the help has one.
    std::string key;
    std::string word;  // the command word the topic describes, when it differs from the key
    std::string title; // the title of the window whose help it is (a dialog's caption), if known
    // A page asked for by its id (a word the page's id, title or index holds): it wins over the
    // rest of the request when the book has it.
    std::string page;
};

// Shows a request in a window; true when it was shown.
using HelpViewer = std::function<bool(const HelpRequest&)>;
// Installs a viewer; an empty function goes back to the console form.
void setHelpViewer(HelpViewer viewer);

// Gives the subcommand names of a command key (upper case, up to four letters) from where the
// program defines them; used for a command whose syntax source lists none.
using HelpSubcommandSource = std::function<std::vector<std::string>(std::string_view key)>;
void setHelpSubcommandSource(HelpSubcommandSource source);

// How a request is shown: the id of the page it opens (empty when none) and which part of the
// help window comes forward (the page itself, the index or the search).
struct HelpTarget {
    enum Pane { Page, Contents, Index, Search } pane = Page;
    std::string page;
};
HelpTarget resolveHelp(const HelpRequest& request);
// The page that lists the contents of a help file ("Contents", "Session Commands", ...).
std::string helpContentsPage(std::string_view file);

// Opens the help. With a viewer the result is empty; otherwise it holds the lines to print.
std::vector<std::string> openHelp(const HelpRequest& request);
// The text the help gives for a request: the topic key and its description from the index, or
// how to ask for a topic (what the console prints, and what a viewer shows).
std::vector<std::string> helpLines(const HelpRequest& request);

// The description of a key in the help index (compared in upper case); none when the key is
// not in the index.
std::optional<std::string> helpIndexDescription(std::string_view key);
// Reads the index from `path` instead of the default place (tests); false when it is missing.
bool openHelpIndex(const std::string& path);
// Reads the syntax source from `path` instead of the default place (tests); false when missing.
bool openHelpSyntax(const std::string& path);

} // namespace host

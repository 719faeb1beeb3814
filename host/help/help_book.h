// The help book: every page of the help (the commands, the dialogs, the topics of the Help menu
// and of the graphs), read from "KSX13HLP.BK", which the build compiles from the readable pages of
// resources/help/ (resources/help/README.md describes their form) and places beside the program.
// The console prints a page as text; a window front end shows the same page with its contents,
// index and search.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

inline constexpr std::string_view kHelpBookFile = "KSX13HLP.BK";
// The book's last line: this marker, then the check sum (`checksum`, 16 lower-case hex digits)
// of every byte before the line. A book whose sum differs, or that has none, is damaged.
inline constexpr std::string_view kHelpBookSumMarker = "%% checksum ";

enum class HelpBookState { missing, whole, damaged };
// Whether the book at `path` is there and reads whole, without loading its pages.
HelpBookState checkHelpBook(const std::string& path);

struct HelpPage {
    std::string id;                   // "DESCRIBE", "Dialog 7", "Contents", ...
    std::string title;                // the words after the id in the page's first line
    std::string subject;              // where the contents list it: "Stat > Basic Statistics"
    std::string command;              // a dialog's page: the command word it builds
    std::vector<std::string> keys;    // the 4-letter command keys that open it (upper case)
    std::vector<std::string> index;   // the index words the page adds (besides its id)
    std::vector<uint32_t> topics;     // the topic numbers of the main help that open it
    std::vector<uint32_t> guide;      // the topic numbers of the output guide that open it
    std::vector<std::string> related; // the ids of related pages
    std::string list;              // "commands", "dialogs" or "guide": a list of those pages follows the text
    std::vector<std::string> body; // the text, "## " starting a section
    // The lines of the example (the typed lines with their prompts and the output), empty when
    // the page has none.
    std::vector<std::string> example() const;
};

// All pages in the order of the book; loads the book from beside the program on first use.
const std::vector<HelpPage>& helpPages();
// Reads the book from `path` instead (tests); false when it is missing.
bool openHelpBook(const std::string& path);
// The page of an id (case does not matter), null when none.
const HelpPage* findHelpPage(std::string_view id);
// The page a command key (its first 4 letters, blank padded or not) opens, null when none.
const HelpPage* findHelpPageForKey(std::string_view key);
// The page a topic number of the main help (or, with `guide`, of the output guide) opens, null
// when none.
const HelpPage* findHelpPageForTopic(uint32_t topic, bool guide = false);

// The pages a contents page lists ("List: commands", "dialogs" or "guide"), by subject in the
// order of the book: each subject with the ids of its pages.
std::vector<std::pair<std::string, std::vector<std::string>>> helpPageList(const HelpPage& page);

// The page as the console prints it: its title, its text with the command's syntax in place of
// a "## Syntax" section that has no lines of its own, and for a dialog's page the command's page
// after its own.
// The heading a page is shown under: "ID: title", the title alone for a generated dialog's page.
std::string helpPageHeading(const HelpPage& page);
std::vector<std::string> helpPageText(const HelpPage& page);
// The same page as HTML for the help window; page links are "page:ID".
std::string helpPageHtml(const HelpPage& page);

// The index: one entry a word (a command, a subcommand "GHISTOGRAM (REGRESS)", an index word),
// sorted, each with the page it opens; a word of several pages is listed for each of them with
// the page after it ("arithmetic (ADD)"), except under the page of that very word.
struct HelpIndexEntry {
    std::string word;
    std::string page;
};
std::vector<HelpIndexEntry> helpIndex();
// The ids of the pages holding every word of `words` (case does not matter), best first: the
// pages whose id or title holds them, then the others in the order of the book.
std::vector<std::string> searchHelp(std::string_view words);

// The page that answers a word typed after HELP, null when none: the page whose id is the word
// (also without its dashes: T-TEST is TTEST), else whose title is, else one of whose index
// entries is, else whose id, title or an index entry holds it as a word (KAPLAN: "Kaplan-Meier";
// the words of a phrase each: "regression plots"),
// command pages before dialog pages and otherwise in the order of the book. `strong`, when given,
// tells whether the page is named by the word itself (its id, title or an index entry) or is a
// command's or topic's page that holds it, rather than a dialog's page that holds it.
const HelpPage* findHelpPageForWord(std::string_view word, bool* strong = nullptr);
// The command pages whose syntax lists `word` as one of the command's subcommands (case does not
// matter), in the order of the book.
std::vector<std::string> commandsWithSubcommand(std::string_view word);
// True when the page answers a word typed after HELP: its id begins with the word's letters, or
// its id, title or an index entry holds the word.
bool helpPageAnswersWord(const HelpPage& page, std::string_view word);
// Up to `most` pages whose ids or index words are closest in spelling to `word` (a few letters
// apart at most), closest first.
std::vector<std::string> closestHelpPages(std::string_view word, std::size_t most);

// The syntax line and subcommand lines of a command key from the syntax source, empty when it
// has none (the help service reads them).
std::vector<std::string> helpSyntaxLines(std::string_view key);

} // namespace host

#include "host/help/help_book.h"
#include "host/sys/disk_names.h"

#include "host/bytes/checksum.h"
#include "host/sys/paths.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace host {

namespace {

std::vector<HelpPage> g_pages;
bool g_loaded = false;

std::string bookUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string bookTrimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The items of a header field, separated by commas.
std::vector<std::string> items(std::string_view text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (std::string item = bookTrimmed(text.substr(from, comma - from)); !item.empty())
            out.push_back(std::move(item));
        from = comma + 1;
    }
    return out;
}

// A command word: capital letters and hyphens (and a leading "%" of a macro) only.
bool isCommandWord(std::string_view id) {
    if (id.empty())
        return false;
    for (std::size_t i = 0; i < id.size(); ++i)
        if (!(std::isupper(static_cast<unsigned char>(id[i])) || (i > 0 && id[i] == '-') ||
              (i == 0 && id[i] == '%')))
            return false;
    return true;
}

// Reads the header fields below a page's first line; the body follows the first blank line.
void readHeader(HelpPage& page, const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    const std::string name = bookTrimmed(std::string_view(line).substr(0, colon));
    const std::string value = bookTrimmed(std::string_view(line).substr(colon + 1));
    if (name == "Subject")
        page.subject = value;
    else if (name == "List")
        page.list = lower(value);
    else if (name == "Command")
        page.command = bookUpper(value);
    else if (name == "Keys")
        for (const std::string& key : items(value))
            page.keys.push_back(bookUpper(key.substr(0, 4)));
    else if (name == "Index")
        page.index = items(value);
    else if (name == "Related")
        page.related = items(value);
    else if (name == "Topics" || name == "Guide")
        for (const std::string& topic : items(value))
            if (!topic.empty() &&
                std::all_of(topic.begin(), topic.end(), [](char c) { return c >= '0' && c <= '9'; }))
                (name == "Topics" ? page.topics : page.guide)
                    .push_back(static_cast<uint32_t>(std::stoul(topic)));
}

// The book's bytes without its sum line, or nothing when the file cannot be read or its sum
// differs.
std::optional<std::string> readSealedBook(const std::string& path, bool& found) {
    std::ifstream file(diskPath(path), std::ios::binary);
    found = static_cast<bool>(file);
    if (!file)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    const std::size_t lineEnd = bytes.size() > 0 && bytes.back() == '\n' ? bytes.size() - 1 : bytes.size();
    const std::size_t lineStart = lineEnd == 0 ? 0 : bytes.rfind('\n', lineEnd - 1) + 1;
    const std::string_view line(bytes.data() + lineStart, lineEnd - lineStart);
    if (line.size() != kHelpBookSumMarker.size() + 16 ||
        line.substr(0, kHelpBookSumMarker.size()) != kHelpBookSumMarker)
        return std::nullopt;
    char expected[17];
    std::snprintf(expected, sizeof expected, "%016llx",
                  static_cast<unsigned long long>(checksum(std::string_view(bytes.data(), lineStart))));
    if (line.substr(kHelpBookSumMarker.size()) != std::string_view(expected, 16))
        return std::nullopt;
    bytes.resize(lineStart);
    return bytes;
}

bool loadHelpBook(const std::string& path) {
    g_pages.clear();
    g_loaded = true;
    bool found = false;
    const std::optional<std::string> bytes = readSealedBook(path, found);
    if (!bytes)
        return false;
    std::istringstream in(*bytes);
    std::string line;
    HelpPage* page = nullptr;
    bool inHeader = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The pages are written in UTF-8 (an example's output holds the session's header rule);
        // the program's text is Windows-1252.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            if (std::optional<std::string> own = utf8ToCp1252(line, 0, false))
                line = std::move(*own);
        if (line.rfind("# ", 0) == 0) {
            page = &g_pages.emplace_back();
            const std::string head = line.substr(2);
            const std::size_t colon = head.find(": ");
            page->id = bookTrimmed(head.substr(0, colon));
            page->title = colon == std::string::npos ? page->id : bookTrimmed(head.substr(colon + 2));
            if (isCommandWord(page->id))
                page->keys.push_back(page->id.substr(0, 4));
            inHeader = true;
            continue;
        }
        if (page == nullptr)
            continue;
        if (inHeader) {
            if (bookTrimmed(line).empty())
                inHeader = false;
            else
                readHeader(*page, line);
            continue;
        }
        page->body.push_back(line);
    }
    for (HelpPage& p : g_pages)
        while (!p.body.empty() && bookTrimmed(p.body.back()).empty())
            p.body.pop_back();
    return true;
}

} // namespace

HelpBookState checkHelpBook(const std::string& path) {
    bool found = false;
    if (readSealedBook(path, found))
        return HelpBookState::whole;
    return found ? HelpBookState::damaged : HelpBookState::missing;
}

namespace {

void ensureLoaded() {
    if (!g_loaded)
        loadHelpBook(runtimeFilesDir() + "/" + std::string(kHelpBookFile));
}

bool isHeading(const std::string& line) {
    return line.rfind("## ", 0) == 0;
}

bool hasSection(const HelpPage& page, std::string_view name) {
    for (const std::string& line : page.body)
        if (isHeading(line) && bookTrimmed(std::string_view(line).substr(3)) == name)
            return true;
    return false;
}

// The syntax of the page's command, as indented lines.
std::vector<std::string> syntaxBlock(const HelpPage& page) {
    std::vector<std::string> out;
    if (page.keys.empty())
        return out;
    for (const std::string& line : helpSyntaxLines(page.keys.front()))
        out.push_back("    " + line);
    return out;
}

// The body with the syntax put in: into an empty "## Syntax" section, or as a section of its own
// before the first section when the page has none.
std::vector<std::string> bodyWithSyntax(const HelpPage& page) {
    const std::vector<std::string> syntax = syntaxBlock(page);
    std::vector<std::string> out;
    const bool own = hasSection(page, "Syntax");
    bool placed = syntax.empty();
    for (std::size_t i = 0; i < page.body.size(); ++i) {
        const std::string& line = page.body[i];
        if (!placed && !own && isHeading(line)) {
            out.push_back("## Syntax");
            out.insert(out.end(), syntax.begin(), syntax.end());
            out.push_back("");
            placed = true;
        }
        out.push_back(line);
        if (!placed && own && line == "## Syntax") {
            std::size_t next = i + 1;
            while (next < page.body.size() && bookTrimmed(page.body[next]).empty())
                ++next;
            if (next >= page.body.size() || isHeading(page.body[next])) {
                out.insert(out.end(), syntax.begin(), syntax.end());
                out.push_back("");
            }
            placed = true;
        }
    }
    if (!placed) {
        if (!out.empty())
            out.push_back("");
        out.push_back("## Syntax");
        out.insert(out.end(), syntax.begin(), syntax.end());
    }
    // One blank line between parts.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const std::string& a, const std::string& b) { return a.empty() && b.empty(); }),
              out.end());
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string pageLink(const std::string& id, const std::string& text) {
    return "<a href=\"page:" + escaped(id) + "\">" + escaped(text) + "</a>";
}

// The lines of a body as HTML: "## " headings, indented lines as preformatted blocks, "- " lines
// as lists, other lines joined into paragraphs.
void appendHtml(std::string& html, const std::vector<std::string>& body) {
    enum class Block { None, Paragraph, Pre, List, Steps } block = Block::None;
    auto close = [&] {
        if (block == Block::Paragraph)
            html += "</p>\n";
        else if (block == Block::Pre)
            html += "</pre>\n";
        else if (block == Block::List)
            html += "</li></ul>\n";
        else if (block == Block::Steps)
            html += "</li></ol>\n";
        block = Block::None;
    };
    // An item of a list of the kind: the next of the list open, else the first of a new one.
    auto listItem = [&](Block kind, const char* open, const std::string& text) {
        if (block == kind) {
            html += "</li><li>";
        } else {
            close();
            html += open;
            block = kind;
        }
        html += escaped(text) + " ";
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::string& line = body[i];
        if (isHeading(line)) {
            close();
            html += "<h3>" + escaped(line.substr(3)) + "</h3>\n";
        } else if (line.rfind("    ", 0) == 0 || (block == Block::Pre && bookTrimmed(line).empty())) {
            // A blank line inside a block stays in it when the block goes on after it.
            if (bookTrimmed(line).empty()) {
                std::size_t next = i + 1;
                while (next < body.size() && bookTrimmed(body[next]).empty())
                    ++next;
                if (next >= body.size() || body[next].rfind("    ", 0) != 0) {
                    close();
                    continue;
                }
            }
            if (block != Block::Pre) {
                close();
                html += "<pre>";
                block = Block::Pre;
            }
            html += escaped(line.size() >= 4 ? line.substr(4) : std::string()) + "\n";
        } else if (bookTrimmed(line).empty()) {
            close();
        } else if (const std::size_t dot = line.find(". ");
                   dot != std::string::npos && dot > 0 && dot <= 2 &&
                   std::all_of(line.begin(), line.begin() + static_cast<long>(dot),
                               [](char c) { return c >= '0' && c <= '9'; })) {
            // "1. " starts a step of a numbered list (the steps of a dialog's task).
            listItem(Block::Steps, "<ol><li>", line.substr(dot + 2));
        } else if (line.rfind("- ", 0) == 0) {
            listItem(Block::List, "<ul><li>", line.substr(2));
        } else {
            if (block == Block::None) {
                html += "<p>";
                block = Block::Paragraph;
            }
            html += escaped(bookTrimmed(line)) + " ";
        }
    }
    close();
}

} // namespace

std::vector<std::string> HelpPage::example() const {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : body) {
        if (isHeading(line)) {
            if (inside)
                break;
            inside = bookTrimmed(std::string_view(line).substr(3)) == "Example";
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("    ", 0) == 0)
            out.push_back(line.substr(4));
        else if (bookTrimmed(line).empty())
            out.push_back(std::string());
        else if (!out.empty())
            break; // the words after the example
    }
    while (!out.empty() && out.back().empty())
        out.pop_back();
    while (!out.empty() && out.front().empty())
        out.erase(out.begin());
    return out;
}

bool openHelpBook(const std::string& path) {
    return loadHelpBook(path);
}

const std::vector<HelpPage>& helpPages() {
    ensureLoaded();
    return g_pages;
}

const HelpPage* findHelpPage(std::string_view id) {
    const std::string wanted = lower(bookTrimmed(id));
    for (const HelpPage& page : helpPages())
        if (lower(page.id) == wanted)
            return &page;
    return nullptr;
}

const HelpPage* findHelpPageForKey(std::string_view key) {
    std::string wanted = bookUpper(bookTrimmed(key));
    if (wanted.empty())
        return nullptr;
    wanted.resize(std::min<std::size_t>(wanted.size(), 4));
    for (const HelpPage& page : helpPages())
        if (std::find(page.keys.begin(), page.keys.end(), wanted) != page.keys.end())
            return &page;
    return nullptr;
}

const HelpPage* findHelpPageForTopic(uint32_t topic, bool guide) {
    for (const HelpPage& page : helpPages())
        if (const std::vector<uint32_t>& topics = guide ? page.guide : page.topics;
            std::find(topics.begin(), topics.end(), topic) != topics.end())
            return &page;
    return nullptr;
}

std::vector<std::pair<std::string, std::vector<std::string>>> helpPageList(const HelpPage& page) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    if (page.list.empty())
        return out;
    for (const HelpPage& p : helpPages()) {
        const bool dialog = p.id.rfind("Dialog ", 0) == 0;
        const bool wanted = page.list == "commands"  ? isCommandWord(p.id) || p.id.rfind('%', 0) == 0
                            : page.list == "dialogs" ? dialog
                                                     : !p.guide.empty();
        if (!wanted || &p == &page)
            continue;
        const std::string subject = p.subject.empty() ? std::string("Other") : p.subject;
        auto it =
            std::find_if(out.begin(), out.end(), [&](const auto& entry) { return entry.first == subject; });
        if (it == out.end())
            it = out.insert(out.end(), {subject, {}});
        it->second.push_back(p.id);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::string helpPageHeading(const HelpPage& page) {
    // A generated dialog's page is headed by the dialog's name alone: its id only numbers it.
    if (page.id == page.title || (page.id.rfind("Dialog ", 0) == 0 && !page.title.empty()))
        return page.id == page.title ? page.id : page.title;
    return page.id + ": " + page.title;
}

std::vector<std::string> helpPageText(const HelpPage& page) {
    std::vector<std::string> out{helpPageHeading(page)};
    if (!page.subject.empty())
        out.push_back("(" + page.subject + ")");
    out.push_back("");
    for (const std::string& line : bodyWithSyntax(page))
        out.push_back(isHeading(line) ? line.substr(3) : line);
    for (const auto& [subject, ids] : helpPageList(page)) {
        out.push_back("");
        out.push_back(subject);
        std::string line = " ";
        for (const std::string& id : ids) {
            const HelpPage* p = findHelpPage(id);
            const std::string entry = id.rfind("Dialog ", 0) == 0 && p != nullptr ? p->title : id;
            if (line.size() + entry.size() + 1 > 78) {
                out.push_back(line);
                line = " ";
            }
            line += " " + entry;
        }
        out.push_back(line);
    }
    if (!page.related.empty()) {
        out.push_back("");
        std::string related = "See also:";
        for (std::size_t i = 0; i < page.related.size(); ++i)
            related += (i == 0 ? " " : ", ") + page.related[i];
        out.push_back(related);
    }
    if (!page.command.empty())
        if (const HelpPage* command = findHelpPageForKey(page.command);
            command != nullptr && command != &page) {
            out.push_back("");
            out.push_back(std::string(72, '-'));
            const std::vector<std::string> text = helpPageText(*command);
            out.insert(out.end(), text.begin(), text.end());
        }
    return out;
}

std::string helpPageHtml(const HelpPage& page) {
    std::string html = "<h2>" + escaped(helpPageHeading(page)) + "</h2>\n";
    if (!page.subject.empty())
        html += "<p><i>" + escaped(page.subject) + "</i></p>\n";
    appendHtml(html, bodyWithSyntax(page));
    for (const auto& [subject, ids] : helpPageList(page)) {
        html += "<h3>" + escaped(subject) + "</h3>\n<p>";
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const HelpPage* p = findHelpPage(ids[i]);
            html += (i == 0 ? "" : " &middot; ") +
                    pageLink(ids[i], ids[i].rfind("Dialog ", 0) == 0 && p != nullptr ? p->title : ids[i]);
        }
        html += "</p>\n";
    }
    if (!page.related.empty()) {
        html += "<h3>See also</h3>\n<p>";
        for (std::size_t i = 0; i < page.related.size(); ++i) {
            const HelpPage* target = findHelpPage(page.related[i]);
            html += (i == 0 ? "" : ", ") +
                    pageLink(target != nullptr ? target->id : page.related[i], page.related[i]);
        }
        html += "</p>\n";
    }
    if (!page.command.empty())
        if (const HelpPage* command = findHelpPageForKey(page.command);
            command != nullptr && command != &page) {
            html +=
                "<hr>\n<p>The command this dialog writes: " + pageLink(command->id, command->id) + "</p>\n";
            html += helpPageHtml(*command);
        }
    return html;
}

std::vector<HelpIndexEntry> helpIndex() {
    std::set<std::pair<std::string, std::string>> entries;
    for (const HelpPage& page : helpPages()) {
        if (page.id.rfind("Dialog ", 0) == 0)
            entries.emplace(page.title + " (dialog)", page.id);
        else
            entries.emplace(page.id, page.id);
        for (const std::string& word : page.index)
            entries.emplace(word, page.id);
        if (isCommandWord(page.id) && !page.keys.empty()) {
            const std::vector<std::string> syntax = helpSyntaxLines(page.keys.front());
            for (std::size_t i = 1; i < syntax.size(); ++i) {
                const std::string sub = bookTrimmed(syntax[i]);
                const std::string word = sub.substr(0, sub.find_first_of(" ;"));
                if (!word.empty() && std::isalpha(static_cast<unsigned char>(word[0])))
                    entries.emplace(word + " (" + page.id + ")", page.id);
            }
        }
    }
    // A word that leads to several pages is shown once for each with the page it opens, which
    // the page of that word itself (the command, the topic) needs not.
    std::map<std::string, std::set<std::string>> pagesOfWord;
    for (const auto& [word, id] : entries)
        pagesOfWord[lower(word)].insert(id);
    // An entry reads as its word, or as the word and its page; it is listed once (an index word
    // "subscripts" of STACK reads as the subcommand's entry "SUBSCRIPTS (STACK)").
    std::set<std::string> listed;
    std::vector<HelpIndexEntry> out;
    for (const auto& [word, id] : entries) {
        const std::string key = lower(word);
        std::string shown = word;
        if (pagesOfWord[key].size() > 1 && key != lower(id)) {
            const HelpPage* page = findHelpPage(id);
            shown +=
                " (" + (id.rfind("Dialog ", 0) == 0 && page != nullptr ? page->title + " dialog" : id) + ")";
        }
        if (listed.insert(lower(shown)).second)
            out.push_back({shown, id});
    }
    std::stable_sort(out.begin(), out.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
        return lower(a.word) < lower(b.word);
    });
    return out;
}

std::vector<std::string> searchHelp(std::string_view words) {
    std::vector<std::string> wanted;
    std::string word;
    for (const char c : std::string(words) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '-')
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!word.empty()) {
            wanted.push_back(word);
            word.clear();
        }
    }
    std::vector<std::string> best, rest;
    if (wanted.empty())
        return best;
    for (const HelpPage& page : helpPages()) {
        const std::string head = lower(page.id + " " + page.title);
        std::string all = head + " " + lower(page.subject);
        for (const std::string& line : page.body)
            all += " " + lower(line);
        const bool everywhere = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
            return all.find(w) != std::string::npos;
        });
        if (!everywhere)
            continue;
        const bool inHead = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
            return head.find(w) != std::string::npos;
        });
        (inHead ? best : rest).push_back(page.id);
    }
    best.insert(best.end(), rest.begin(), rest.end());
    return best;
}

namespace {

// The letters and digits of a text, lower case: "T-Test" and "t test" are both "ttest".
std::string squeezed(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of a text, lower case (letters and digits; anything else separates them).
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    for (const char c : std::string(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!current.empty()) {
            out.push_back(current);
            current.clear();
        }
    }
    return out;
}

// True when `word` (squeezed) is one of the words of `text`.
bool holdsWord(std::string_view text, const std::string& word) {
    std::string current;
    for (const char c : std::string(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (current == word)
            return true;
        current.clear();
    }
    return false;
}

// Levenshtein distance of two short words.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

const HelpPage* findHelpPageForWord(std::string_view word, bool* strong) {
    const std::string wanted = squeezed(word);
    if (strong != nullptr)
        *strong = false;
    if (wanted.empty())
        return nullptr;
    // A phrase is also taken as its words: a page whose id, title or index holds each of them.
    const std::vector<std::string> phrase = wordsOf(word);
    const auto holdsEvery = [&](std::string_view text) {
        if (phrase.size() < 2)
            return holdsWord(text, wanted);
        return std::all_of(phrase.begin(), phrase.end(),
                           [&](const std::string& w) { return holdsWord(text, w); });
    };
    const auto joinedIndex = [](const HelpPage& page) {
        std::string all;
        for (const std::string& entry : page.index)
            all += entry + ",";
        return all;
    };
    const HelpPage* best = nullptr;
    int bestScore = 0;
    for (const HelpPage& page : helpPages()) {
        int score = 0;
        if (squeezed(page.id) == wanted)
            score = 100;
        else if (squeezed(page.title) == wanted)
            score = 90;
        else if (std::any_of(page.index.begin(), page.index.end(),
                             [&](const std::string& entry) { return squeezed(entry) == wanted; }))
            score = 80;
        else if (holdsEvery(page.id + " " + page.title))
            score = 60;
        else if (phrase.size() < 2
                     ? std::any_of(page.index.begin(), page.index.end(),
                                   [&](const std::string& entry) { return holdsWord(entry, wanted); })
                     : holdsEvery(page.id + " " + page.title + " " + joinedIndex(page)))
            score = 50;
        // A command's page before a topic's or a dialog's that holds the word as well.
        if (score > 0 && page.id.rfind("Dialog ", 0) == 0)
            score -= 5;
        else if (score > 0 && isCommandWord(page.id))
            score += 2;
        if (score > bestScore) {
            best = &page;
            bestScore = score;
        }
    }
    if (strong != nullptr)
        *strong = bestScore >= 75 || (bestScore >= 50 && best->id.rfind("Dialog ", 0) != 0);
    return best;
}

std::vector<std::string> commandsWithSubcommand(std::string_view word) {
    std::vector<std::string> out;
    const std::string wanted = bookUpper(bookTrimmed(word));
    if (wanted.empty())
        return out;
    for (const HelpPage& page : helpPages()) {
        if (!isCommandWord(page.id) || page.keys.empty())
            continue;
        const std::vector<std::string> syntax = helpSyntaxLines(page.keys.front());
        for (std::size_t i = 1; i < syntax.size(); ++i) {
            const std::string sub = bookTrimmed(syntax[i]);
            if (bookUpper(sub.substr(0, sub.find_first_of(" ;"))) == wanted) {
                out.push_back(page.id);
                break;
            }
        }
    }
    return out;
}

bool helpPageAnswersWord(const HelpPage& page, std::string_view word) {
    const std::string wanted = squeezed(word);
    if (wanted.empty())
        return false;
    if (squeezed(page.id).rfind(wanted, 0) == 0 || holdsWord(page.id + " " + page.title, wanted))
        return true;
    return std::any_of(page.index.begin(), page.index.end(),
                       [&](const std::string& entry) { return holdsWord(entry, wanted); });
}

std::vector<std::string> closestHelpPages(std::string_view word, std::size_t most) {
    const std::string wanted = squeezed(word);
    std::vector<std::pair<std::size_t, std::string>> near;
    if (wanted.empty())
        return {};
    const std::size_t allowed = std::max<std::size_t>(2, wanted.size() / 3);
    for (const HelpPage& page : helpPages()) {
        if (page.id.rfind("Dialog ", 0) == 0)
            continue;
        std::size_t distance = editDistance(wanted, squeezed(page.id));
        for (const std::string& entry : page.index)
            distance = std::min(distance, editDistance(wanted, squeezed(entry)));
        // A word that begins the page's id is as close as it gets.
        if (squeezed(page.id).rfind(wanted, 0) == 0)
            distance = 0;
        if (distance <= allowed)
            near.emplace_back(distance, page.id);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& [distance, id] : near) {
        if (out.size() >= most)
            break;
        out.push_back(id);
    }
    return out;
}

} // namespace host

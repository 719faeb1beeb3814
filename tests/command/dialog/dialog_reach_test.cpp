// What the menus' dialogs can say: every subcommand of the command a dialog builds (as the help's
// syntax source lists them) should be reachable from the dialog or its sub-dialogs. The test reads
// the dialog sources, collects the words that the dialog's command texts can write (text box
// prefixes and suffixes, check box and radio button texts, drop-down list items, the command
// names of special elements, table columns' texts and keywords), and compares them with the
// command's subcommands. The subcommands no dialog text can write yet are listed below; the list
// may only shrink: a new gap fails, and so does a listed gap that a dialog now fills (take it off
// the list). The same sources say how high each box is and which element has the focus when a
// dialog opens.
#include "command/dialog/dialog_record.h"
#include "host/sys/paths.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The subcommands each dialog's texts cannot write yet, by dialog number.
const std::map<int, const char*> kKnownGaps = {
    // INDEX is the default time scale: the Index option writes nothing.
    {5, "INDEX"},
    // MPOLISH answers LEVELS with "LEVELS subcommand not yet installed".
    {24, "LEVELS"},
    // CTABLE answers LEVELS with "LEVELS subcommand not installed".
    {308, "LEVELS"},
    // NOJITTER takes back a JITTER given before it in the same command: the 3D Scatter Plot
    // dialog writes JITTER only when its Jitter box is checked, so it has none to take back.
    {332, "NOJITTER"},
};

std::string repoFile(const std::string& relative) {
    return std::string(ksxtest::testSourceDir()) + "/../" + relative;
}

std::string key4(const std::string& word) {
    std::string out = word.substr(0, 4);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The quoted texts of a source line, in order, with the word (name or number) before each "="
// ("" for a text that follows no word, as in table column lines).
std::vector<std::pair<std::string, std::string>> quotedTexts(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"')
            continue;
        std::string word;
        if (i > 0 && line[i - 1] == '=') {
            std::size_t b = i - 1;
            while (b > 0 && !std::isspace(static_cast<unsigned char>(line[b - 1])))
                --b;
            word = line.substr(b, i - 1 - b);
        }
        std::string text;
        std::size_t j = i + 1;
        for (; j < line.size(); ++j) {
            if (line[j] == '"') {
                if (j + 1 < line.size() && line[j + 1] == '"') {
                    text += '"';
                    ++j;
                    continue;
                }
                break;
            }
            if (line[j] == '\\' && j + 1 < line.size()) {
                text += line[j + 1] == 'n' ? '\n' : line[j + 1];
                ++j;
                continue;
            }
            text += line[j];
        }
        out.emplace_back(word, text);
        i = j;
    }
    return out;
}

struct SourceBox {
    std::string title;
    int width = 0, height = 0, first = 0, last = 0;
    std::vector<std::vector<int>> groups;
};

struct SourceElement {
    std::string kind;
    int subkind = 0;
};

struct SourceDialog {
    int number = 0;
    std::vector<SourceBox> boxes;
    std::vector<SourceElement> elements;
    std::set<std::string> writtenKeys; // key4 of every word its command texts can write
};

void addWords(const std::string& text, std::set<std::string>& keys) {
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        if (!word.empty() && std::isalpha(static_cast<unsigned char>(word[0])))
            keys.insert(key4(word));
        word.clear();
    }
}

// A line of a shared part as "use" places it: "@N" and "@bN" outside quotes become numbers.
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

std::vector<SourceDialog> readDialogSources() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(repoFile("resources/dialogs")))
        if (entry.path().extension() == ".dialogs")
            files.push_back(entry.path().string());
    // The shared parts first: a dialog of any source may use them.
    std::map<std::string, std::vector<std::string>> parts;
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        std::vector<std::string>* part = nullptr;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first, name;
            words >> first >> name;
            if (first == "part")
                part = &parts[name];
            else if (first == "endpart")
                part = nullptr;
            else if (part != nullptr)
                part->push_back(line);
        }
    }
    std::vector<SourceDialog> dialogs;
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        SourceDialog* current = nullptr;
        bool inTable = false;
        std::function<void(const std::string&)> take = [&](const std::string& line) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == "dialog") {
                dialogs.emplace_back();
                current = &dialogs.back();
                words >> current->number;
                inTable = false;
                return;
            }
            if (current == nullptr)
                return;
            if (first == "end") {
                current = nullptr;
            } else if (first == "use") {
                std::string name;
                int element = 0, box = 0;
                words >> name >> element >> box;
                for (const std::string& partLine : parts[name])
                    take(placedLine(partLine, element, box));
            } else if (first == "box") {
                SourceBox box;
                const auto texts = quotedTexts(line);
                box.title = texts.empty() ? "" : texts[0].second;
                std::istringstream rest(line.substr(line.rfind('"') + 1));
                rest >> box.width >> box.height >> box.first >> box.last;
                current->boxes.push_back(box);
            } else if (first == "group" && !current->boxes.empty()) {
                std::vector<int> group;
                for (int e; words >> e;)
                    group.push_back(e);
                current->boxes.back().groups.push_back(group);
            } else if (first == "element") {
                SourceElement element;
                words >> element.kind >> element.subkind;
                current->elements.push_back(element);
                inTable = element.kind == "table";
                // the time scale of a time series dialog: CALENDAR or CLOCK with their units
                if (element.kind == "special" && element.subkind == 15)
                    addWords("CALENDAR CLOCK", current->writtenKeys);
                // Labels and the static texts write nothing; every other named text may.
                static const std::set<std::string> kWriting = {"prefix", "suffix", "on", "off", "command",
                                                               "text",   "27",     "28", "8",   "9"};
                for (const auto& [word, text] : quotedTexts(line)) {
                    if (element.kind == "static" || element.kind == "button" || element.kind == "list")
                        continue;
                    const bool numbered = !word.empty() && std::isdigit(static_cast<unsigned char>(word[0]));
                    if (kWriting.count(word) || (element.kind == "popup" && numbered))
                        addWords(text, current->writtenKeys);
                }
            } else if (first == "column" && inTable) {
                // column <class> <flags> <width> "head1" "head2" "label" "command" ... keywords "k"...
                const auto texts = quotedTexts(line);
                for (std::size_t i = 3; i < texts.size(); ++i)
                    if (texts[i].first.empty() || texts[i].first.rfind("arg.", 0) != 0)
                        addWords(texts[i].second, current->writtenKeys);
            }
        };
        while (std::getline(in, line))
            take(line);
    }
    std::sort(dialogs.begin(), dialogs.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    return dialogs;
}

// The help's syntax source: each command's subcommands by the command's key.
std::map<std::string, std::vector<std::string>> syntaxSubcommands() {
    std::ifstream in(repoFile("resources/help/syntax.hlp"));
    std::map<std::string, std::vector<std::string>> out;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (line[0] != ' ') {
            current = key4(first);
            out[current];
            continue;
        }
        // A subcommand of the character graph of a command's name is out of reach of a dialog
        // that draws the professional graph; such dialogs are all of them but the character
        // graphs' own, whose commands have no professional graph.
        if (line.find("(character graphs)") != std::string::npos)
            continue;
        // "YEAR; TWODIGIT | FOURDIGIT": the subcommand is the word before its options.
        if (!first.empty() && first.back() == ';')
            first.pop_back();
        auto& list = out[current];
        if (std::find(list.begin(), list.end(), first) == list.end())
            list.push_back(first);
    }
    return out;
}

std::optional<CmDialogRecord> compiledRecord(int number) {
    const std::filesystem::path dir(host::runtimeFilesDir());
    CmDialogRecord record;
    if (mReadDialogRecordFrom((dir / "KSX13.INX").string(), (dir / "KSX13.DLG").string(), number, record) !=
        CmDialogReadResult::Ok)
        return std::nullopt;
    return record;
}

// The commands whose dialogs each choose one of the command's kinds (a distribution, a power
// study): the subcommand naming the kind is reached when one dialog of the command writes it, so
// the dialogs of such a command are checked together, their gaps listed under the first of them.
const std::set<std::string> kFamilyCommands = {"CDF", "PDF", "INVC", "RAND", "POWE"};

// The command word of each dialog, from its compiled record ("" when the dialog builds the
// command chosen in a list, as Row and Column Statistics do: those commands take no subcommands).
std::map<int, std::string> commandWords(const std::vector<SourceDialog>& dialogs) {
    std::map<int, std::string> out;
    for (const SourceDialog& dialog : dialogs) {
        const std::optional<CmDialogRecord> record = compiledRecord(dialog.number);
        out[dialog.number] = record ? key4(record->commandWord()) : "(no record)";
    }
    return out;
}

// The subcommands of the dialog's command that none of its texts writes, in the syntax order.
std::vector<std::string> gapsOf(const SourceDialog& dialog, const std::vector<SourceDialog>& dialogs,
                                const std::map<int, std::string>& words,
                                const std::map<std::string, std::vector<std::string>>& syntax) {
    const std::string word = words.at(dialog.number);
    if (word.empty())
        return {};
    std::set<std::string> written = dialog.writtenKeys;
    if (kFamilyCommands.count(word)) {
        for (const SourceDialog& other : dialogs) {
            if (words.at(other.number) != word)
                continue;
            if (other.number < dialog.number)
                return {};
            written.insert(other.writtenKeys.begin(), other.writtenKeys.end());
        }
    }
    const auto found = syntax.find(word);
    if (found == syntax.end())
        return {"(no syntax for " + word + ")"};
    std::vector<std::string> gaps;
    for (const std::string& sub : found->second)
        if (!written.count(key4(sub)))
            gaps.push_back(sub);
    return gaps;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TEST(DialogReach, GapsOnlyShrink) {
    const auto syntax = syntaxSubcommands();
    const auto dialogs = readDialogSources();
    ASSERT_GT(dialogs.size(), 150u);
    const auto words = commandWords(dialogs);
    std::size_t total = 0;
    std::ostringstream table;
    for (const SourceDialog& dialog : dialogs) {
        SCOPED_TRACE("dialog " + std::to_string(dialog.number));
        const std::vector<std::string> gaps = gapsOf(dialog, dialogs, words, syntax);
        total += gaps.size();
        if (!gaps.empty())
            table << "    {" << dialog.number << ", \"" << joined(gaps) << "\"},\n";
        const auto known = kKnownGaps.find(dialog.number);
        const std::vector<std::string> listed =
            known == kKnownGaps.end() ? std::vector<std::string>{} : split(known->second);
        for (const std::string& gap : gaps)
            EXPECT_NE(std::find(listed.begin(), listed.end(), gap), listed.end())
                << "the dialog no longer offers " << gap;
        for (const std::string& gap : listed)
            EXPECT_NE(std::find(gaps.begin(), gaps.end(), gap), gaps.end())
                << gap << " is offered now: take it off the list of gaps";
    }
    std::size_t listedTotal = 0;
    for (const auto& [number, words] : kKnownGaps)
        listedTotal += split(words).size();
    EXPECT_EQ(total, listedTotal) << "the gaps now:\n" << table.str();
    RecordProperty("gaps", static_cast<int>(total));
}

// Every box fits a 1280 by 800 screen with its frame and caption.
TEST(DialogReach, EveryBoxFitsTheScreen) {
    for (const SourceDialog& dialog : readDialogSources())
        for (const SourceBox& box : dialog.boxes) {
            EXPECT_LE(box.width, 1260) << dialog.number << " " << box.title;
            EXPECT_LE(box.height, 760) << dialog.number << " " << box.title;
        }
}

// A dialog opens with the focus in its first variable field (the first text box, in the order of
// the main box's groups, that takes columns or matrices), so the variable list shows its columns
// at once; a dialog without one focuses its first text box.
TEST(DialogReach, FocusStartsInTheFirstVariableField) {
    for (const SourceDialog& dialog : readDialogSources()) {
        if (dialog.boxes.empty() || dialog.boxes[0].groups.empty())
            continue;
        const SourceBox& box = dialog.boxes[0];
        auto kindOf = [&dialog](int e) {
            return e >= 0 && e < static_cast<int>(dialog.elements.size()) ? dialog.elements[e]
                                                                          : SourceElement{};
        };
        auto isVariableField = [&kindOf](int e) {
            const SourceElement k = kindOf(e);
            return k.kind == "text" && (k.subkind & 0xFF) >= 1 && (k.subkind & 0xFF) <= 3;
        };
        int wanted = -1;
        for (const auto& group : box.groups)
            for (int e : group)
                if (wanted < 0 && isVariableField(e))
                    wanted = e;
        for (const auto& group : box.groups)
            for (int e : group)
                if (wanted < 0 && kindOf(e).kind == "text")
                    wanted = e;
        if (wanted < 0)
            continue;
        // The focus goes to the first group's first element, or its second after a static text.
        const auto& first = box.groups[0];
        int focused = first[0];
        if (kindOf(focused).kind == "static" && first.size() > 1)
            focused = first[1];
        EXPECT_EQ(focused, wanted) << "dialog " << dialog.number;
    }
}

} // namespace

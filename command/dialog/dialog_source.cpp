#include "command/dialog/dialog_source.h"

#include "command/dialog/dialog_record.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <sstream>

namespace {

struct Value {
    bool isText = false;
    long number = 0;
    std::string text;
};

// A column of a table element: definition words, its keyword lists and the box numbers that
// follow a display column's keywords.
struct Column {
    std::map<int, Value> words;
    std::vector<std::string> keywords; // words 10/11 (keyword class) or 40/41
    std::vector<std::string> chooser;  // words 43/44
    std::vector<long> boxes;
};

struct Element {
    int kind = 0;
    std::map<int, Value> words; // from word 1 on
    std::vector<Column> columns;
    std::vector<std::vector<long>> rowChecks;
    std::vector<long> cells; // triples row, column, keyword
    std::vector<long> factors;
    std::vector<long> order;
    bool hasOrder = false;
};

struct Box {
    std::string title;
    long width = 0, height = 0, first = 0, last = -1, help = 0, flags = 0;
    std::vector<std::vector<long>> groups;
};

struct Dialog {
    int number = -1;
    long flags = 0, chooser = 0, entry = 0;
    std::vector<Element> elements;
    std::vector<Box> boxes;
    std::map<long, Value> defaults;
    std::vector<long> templ;
    std::vector<std::vector<long>> relations; // kind first
    std::vector<std::string> relationLabels;  // kind 7: the rule's label
};

const std::map<std::string, int>& kindNames() {
    static const std::map<std::string, int> names = {{"check", kElemCheckBox},    {"radio", kElemRadioButton},
                                                     {"text", kElemTextBox},      {"list", kElemListBox},
                                                     {"button", kElemPushButton}, {"popup", kElemPopup},
                                                     {"static", kElemStaticText}, {"special", kElemSpecial},
                                                     {"menu", kElemMenuButton},   {"table", kElemTable}};
    return names;
}

// The text words each kind reads, and the shortest record it has.
std::vector<int> textWords(const Element& e) {
    const auto word = [&](int at) { return e.words.count(at) ? e.words.at(at).number : 0; };
    const long sub = word(1);
    switch (e.kind) {
    case kElemCheckBox:
        if (sub == 4) {
            const long m = std::clamp(word(7), 0L, 500L);
            return {8 + static_cast<int>(m), 9 + static_cast<int>(m)};
        }
        return {7, 8, 9};
    case kElemRadioButton:
        return sub == 1 ? std::vector<int>{} : std::vector<int>{8, 9};
    case kElemTextBox:
        return {27, 28, 29};
    case kElemPushButton:
        return {8};
    case kElemPopup: {
        std::vector<int> out{8};
        const long items = std::clamp(word(7), 0L, 1000L);
        for (long i = 0; i < 2 * items + 2; ++i)
            out.push_back(9 + static_cast<int>(i));
        return out;
    }
    case kElemStaticText:
        return {10};
    case kElemSpecial:
        if (sub == 2 || sub == 13 || sub == 14)
            return {7};
        if (sub == 4)
            return {9, 10};
        return {};
    case kElemMenuButton:
        return {7};
    case kElemTable:
        return {8};
    default:
        return {};
    }
}

// The names an element word may be given instead of its number, by element kind.
std::optional<long> namedWord(int kind, long subkind, const std::string& name) {
    static const std::map<std::string, long> textBox = {
        {"min_items", 7},       {"max_items", 8},   {"input", 9},        {"numbers", 10},
        {"reals", 11},          {"lower_kind", 14}, {"upper_kind", 17},  {"missing", 18},
        {"lengths_differ", 19}, {"text_data", 20},  {"max_length", 21},  {"keep_blanks", 22},
        {"duplicates", 24},     {"high_flags", 25}, {"string_mode", 26}, {"prefix", 27},
        {"suffix", 28},         {"label", 29}};
    static const std::map<std::string, long> checkBox = {{"label", 7}, {"on", 8}, {"off", 9}};
    static const std::map<std::string, long> storingCheckBox = {{"label", 7}, {"prefix", 8}, {"stem", 9}};
    static const std::map<std::string, long> pushButton = {{"box", 7}, {"label", 8}};
    static const std::map<std::string, long> radioButton = {{"label", 8}, {"command", 9}};
    static const std::map<std::string, long> popup = {{"items", 7}, {"label", 8}};
    static const std::map<std::string, long> staticText = {{"text", 10}};
    static const std::map<std::string, long> special = {{"text", 7}, {"element", 7}};
    static const std::map<std::string, long> table = {{"label", 8}};
    const std::map<std::string, long>* names = nullptr;
    switch (kind) {
    case kElemTextBox:
        names = &textBox;
        break;
    case kElemCheckBox:
        names = subkind >= 1 && subkind <= 3 ? &storingCheckBox : &checkBox;
        break;
    case kElemPushButton:
        names = &pushButton;
        break;
    case kElemRadioButton:
        names = &radioButton;
        break;
    case kElemPopup:
        names = &popup;
        break;
    case kElemStaticText:
        names = &staticText;
        break;
    case kElemSpecial:
        names = &special;
        break;
    case kElemTable:
        names = &table;
        break;
    default:
        return std::nullopt;
    }
    const auto found = names->find(name);
    if (found == names->end())
        return std::nullopt;
    return found->second;
}

int minimumWords(int kind) {
    switch (kind) {
    case kElemCheckBox:
        return 8;
    case kElemRadioButton:
        return 11;
    case kElemTextBox:
        return 30;
    case kElemPushButton:
    case kElemPopup:
    case kElemTable:
        return 9;
    case kElemStaticText:
    case kElemMenuButton:
        return 11;
    default:
        return kElementCommonWords;
    }
}

// Splits a line into words; quoted texts keep their blanks, "" inside a quote is one quote, and
// \n and \\ in a quote are a line feed and a backslash.
bool splitLine(const std::string& line, std::vector<std::string>& out, std::vector<bool>& quoted) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        bool q = false;
        // A word may be name=... with the value quoted.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] == '"') {
                q = true;
                ++i;
                for (;;) {
                    if (i >= line.size())
                        return false;
                    if (line[i] == '"') {
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            word += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (line[i] == '\\' && i + 1 < line.size() &&
                        (line[i + 1] == 'n' || line[i + 1] == '\\')) {
                        word += line[i + 1] == 'n' ? '\n' : '\\';
                        i += 2;
                        continue;
                    }
                    word += line[i++];
                }
                continue;
            }
            word += line[i++];
        }
        out.push_back(word);
        quoted.push_back(q);
    }
    return true;
}

std::optional<long> number(const std::string& word) {
    if (word.empty())
        return std::nullopt;
    std::size_t used = 0;
    try {
        const long value = std::stol(word, &used, 0);
        if (used != word.size() || value < -32768 || value > 65535)
            return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

class Pool {
public:
    Pool() { bytes_.push_back(0); }
    int add(const std::string& text) {
        if (text.empty())
            return 0;
        auto found = offsets_.find(text);
        if (found != offsets_.end())
            return found->second;
        const int at = static_cast<int>(bytes_.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        offsets_[text] = at;
        return at;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::map<std::string, int> offsets_;
};

void appendBytes(std::vector<uint16_t>& words, const std::vector<uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back(static_cast<uint16_t>(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
}

// The lists of a table element after its own words: the column definitions (45 words each, then
// their keyword lists), the row checks, the default cells, the graph factors and the write order.
void layOutTable(const Element& e, std::vector<uint16_t>& rec, Pool& pool) {
    const bool display = e.words.count(9) && (e.words.at(9).number & 0x04) != 0;
    const std::size_t n = e.columns.size();
    // A data-display table lists one more column than its count (the hidden handles column).
    const std::size_t listed = n + (e.hasOrder ? 1 : 0);
    rec.resize(std::max<std::size_t>(rec.size(), 22 + listed), 0);
    for (int word : {10, 11, 12})
        if (!e.words.count(word))
            rec[static_cast<std::size_t>(word)] = static_cast<uint16_t>(-1);
    rec[21] = static_cast<uint16_t>(n - (display && n > 0 ? 1 : 0));
    auto put = [&](long v) { rec.push_back(static_cast<uint16_t>(v)); };
    for (std::size_t i = 0; i < n; ++i) {
        const Column& c = e.columns[i];
        const std::size_t at = rec.size();
        rec[22 + i] = static_cast<uint16_t>(at - 21);
        rec.resize(at + 45, 0);
        rec[at + 7] = static_cast<uint16_t>(-1);
        for (const auto& [word, value] : c.words)
            rec[at + static_cast<std::size_t>(word)] =
                static_cast<uint16_t>(value.isText ? pool.add(value.text) : value.number);
        const bool keywordClass = rec[at] == 0;
        if (!c.keywords.empty()) {
            rec[at + (keywordClass ? 10 : 40)] = static_cast<uint16_t>(c.keywords.size());
            rec[at + (keywordClass ? 11 : 41)] = static_cast<uint16_t>(rec.size() - at);
            for (const std::string& k : c.keywords)
                put(pool.add(k));
            for (long b : c.boxes)
                put(b);
        }
        if (!c.chooser.empty()) {
            rec[at + 43] = static_cast<uint16_t>(c.chooser.size());
            rec[at + 44] = static_cast<uint16_t>(rec.size() - at);
            for (const std::string& k : c.chooser)
                put(pool.add(k));
        }
    }
    if (e.hasOrder) {
        rec[22 + n] = static_cast<uint16_t>(rec.size() - 21);
        rec[20] = static_cast<uint16_t>(n - (display && n > 0 ? 1 : 0) + (display ? 1 : 0));
        for (long c : e.order)
            put(c);
    } else {
        rec[20] = static_cast<uint16_t>(-1);
    }
    if (!e.rowChecks.empty()) {
        rec[14] = static_cast<uint16_t>(e.rowChecks.size());
        rec[15] = static_cast<uint16_t>(rec.size());
        const std::size_t offsets = rec.size();
        rec.resize(offsets + e.rowChecks.size(), 0);
        const std::size_t base = rec.size();
        for (std::size_t i = 0; i < e.rowChecks.size(); ++i) {
            rec[offsets + i] = static_cast<uint16_t>(rec.size() - base);
            put(e.rowChecks[i][0]);
            put(static_cast<long>(e.rowChecks[i].size() - 1));
            for (std::size_t k = 1; k < e.rowChecks[i].size(); ++k)
                put(e.rowChecks[i][k]);
        }
    }
    if (!e.cells.empty()) {
        rec[16] = static_cast<uint16_t>(e.cells.size() / 3);
        rec[17] = static_cast<uint16_t>(rec.size());
        for (long v : e.cells)
            put(v);
    }
    if (!e.factors.empty()) {
        rec[18] = static_cast<uint16_t>(e.factors.size());
        rec[19] = static_cast<uint16_t>(rec.size());
        for (long v : e.factors)
            put(v);
    }
}

// Lays a dialog out as a record; empty with `error` when it does not fit.
std::vector<uint16_t> layOut(const Dialog& d, std::string& error) {
    if (d.elements.size() > static_cast<std::size_t>(kMaxDialogElements) ||
        d.boxes.size() > static_cast<std::size_t>(kMaxDialogBoxes) || d.boxes.empty()) {
        error = "needs 1 to 50 boxes and at most 500 elements";
        return {};
    }
    Pool pool;
    std::vector<uint16_t> w(kHdrWords, 0);
    auto put = [&](long v) { w.push_back(static_cast<uint16_t>(v)); };
    w[kHdrElements] = static_cast<uint16_t>(w.size());
    put(static_cast<long>(d.elements.size()));
    const std::size_t table = w.size();
    w.resize(w.size() + d.elements.size());
    for (std::size_t i = 0; i < d.elements.size(); ++i) {
        const Element& e = d.elements[i];
        w[table + i] = static_cast<uint16_t>(w.size());
        int length = minimumWords(e.kind);
        if (!e.words.empty())
            length = std::max(length, e.words.rbegin()->first + 1);
        std::vector<uint16_t> rec(static_cast<std::size_t>(length), 0);
        rec[0] = static_cast<uint16_t>(e.kind);
        rec[6] = static_cast<uint16_t>(-1);
        for (const auto& [at, value] : e.words)
            rec[static_cast<std::size_t>(at)] =
                static_cast<uint16_t>(value.isText ? pool.add(value.text) : value.number);
        if (e.kind == kElemTable)
            layOutTable(e, rec, pool);
        w.insert(w.end(), rec.begin(), rec.end());
    }
    w[kHdrBoxes] = static_cast<uint16_t>(w.size());
    w[kHdrBoxCount] = static_cast<uint16_t>(d.boxes.size());
    const std::size_t boxTable = w.size();
    w.resize(w.size() + d.boxes.size());
    for (std::size_t b = 0; b < d.boxes.size(); ++b) {
        const Box& box = d.boxes[b];
        w[boxTable + b] = static_cast<uint16_t>(w.size());
        const std::size_t at = w.size();
        w.resize(w.size() + kBoxWords, 0);
        w[at + 2] = static_cast<uint16_t>(box.width);
        w[at + 3] = static_cast<uint16_t>(box.height);
        w[at + 4] = static_cast<uint16_t>(box.first);
        w[at + 5] = static_cast<uint16_t>(box.last);
        w[at + 9] = static_cast<uint16_t>(pool.add(box.title));
        w[at + 10] = static_cast<uint16_t>(w.size());
        w[at + 11] = static_cast<uint16_t>(box.groups.size());
        w[at + 12] = static_cast<uint16_t>(box.flags);
        w[at + 13] = static_cast<uint16_t>(box.help);
        for (const auto& group : box.groups) {
            put(static_cast<long>(group.size()));
            for (long index : group)
                put(index);
        }
    }
    w[kHdrTemplate] = static_cast<uint16_t>(w.size());
    put(static_cast<long>(d.templ.size()));
    for (long index : d.templ)
        put(index);
    w[kHdrRelations] = static_cast<uint16_t>(w.size());
    w[kHdrRelationCount] = static_cast<uint16_t>(d.relations.size());
    for (const auto& relation : d.relations) {
        put(relation[0]);
        put(static_cast<long>(relation.size() - 1));
        for (std::size_t i = 1; i < relation.size(); ++i)
            put(relation[i]);
        if (relation[0] == 7)
            put(pool.add(d.relationLabels[static_cast<std::size_t>(&relation - d.relations.data())]));
    }
    // The default entry: a value word per element, then the texts of the text boxes.
    std::vector<uint8_t> entry(2 + 2 * d.elements.size(), 0);
    std::vector<uint8_t> area{0};
    for (std::size_t i = 0; i < d.elements.size(); ++i) {
        long value = 0;
        auto found = d.defaults.find(static_cast<long>(i));
        if (d.elements[i].kind == kElemTextBox) {
            if (found != d.defaults.end() && !found->second.text.empty()) {
                value = static_cast<long>(area.size());
                area.insert(area.end(), found->second.text.begin(), found->second.text.end());
                area.push_back(0);
            }
        } else if (found != d.defaults.end()) {
            value = found->second.number;
        }
        entry[2 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
        entry[3 + 2 * i] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    entry.insert(entry.end(), area.begin(), area.end());
    if (entry.size() % 2 != 0)
        entry.push_back(0);
    entry[0] = static_cast<uint8_t>(entry.size() & 0xFF);
    entry[1] = static_cast<uint8_t>(entry.size() >> 8);
    w[kHdrDefaults] = static_cast<uint16_t>(w.size());
    appendBytes(w, entry);
    w[kHdrTextPool] = static_cast<uint16_t>(w.size());
    w[kHdrTextPoolLength] = static_cast<uint16_t>(pool.bytes().size());
    appendBytes(w, pool.bytes());
    w[kHdrFlags] = static_cast<uint16_t>(d.flags);
    w[kHdrChooserBox] = static_cast<uint16_t>(d.chooser);
    w[kHdrEntryBox] = static_cast<uint16_t>(d.entry);
    if (w.size() * 2 > 65535) {
        error = "record larger than 65,535 bytes";
        return {};
    }
    w[kHdrSize] = static_cast<uint16_t>(w.size() * 2);
    if (std::string why = mCheckDialogRecord(w); !why.empty()) {
        error = why;
        return {};
    }
    return w;
}

// A line of a shared part placed at `firstElement` and `firstBox`: outside quotes "@N" becomes
// element firstElement + N and "@bN" box firstBox + N.
std::string placedLine(const std::string& line, long firstElement, long firstBox) {
    std::string out;
    bool inQuote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            inQuote = !inQuote;
        if (inQuote || c != '@') {
            out += c;
            continue;
        }
        const bool box = i + 1 < line.size() && line[i + 1] == 'b';
        std::size_t j = i + (box ? 2 : 1);
        long n = 0;
        const std::size_t digits = j;
        for (; j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])); ++j)
            n = n * 10 + (line[j] - '0');
        if (j == digits) {
            out += c; // no number follows: left for the line's reader to refuse
            continue;
        }
        out += std::to_string((box ? firstBox : firstElement) + n);
        i = j - 1;
    }
    return out;
}

// The numbers of a line's words from `first` on; false when one of them is quoted or no number.
bool lineNumbers(const std::vector<std::string>& words, const std::vector<bool>& quoted, std::size_t first,
                 std::vector<long>& numbers) {
    numbers.clear();
    for (std::size_t i = first; i < words.size(); ++i) {
        auto n = quoted[i] ? std::nullopt : number(words[i]);
        if (!n)
            return false;
        numbers.push_back(*n);
    }
    return true;
}

// A "box" line read into a new box of the dialog; answers why it is refused, or nothing.
std::string readBoxLine(const std::vector<std::string>& words, const std::vector<bool>& quoted,
                        Dialog& current) {
    if (words.size() < 6 || !quoted[1])
        return "box \"title\" width height first last";
    Box box;
    box.title = words[1];
    std::vector<std::string> rest(words.begin() + 2, words.end());
    std::vector<long> v;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "help" || rest[i] == "flags") {
            auto n = i + 1 < rest.size() ? number(rest[i + 1]) : std::nullopt;
            if (!n)
                return rest[i] + " needs a number";
            (rest[i] == "help" ? box.help : box.flags) = *n;
            ++i;
            continue;
        }
        auto n = number(rest[i]);
        if (!n)
            return "not a number: " + rest[i];
        v.push_back(*n);
    }
    if (v.size() != 4)
        return "box \"title\" width height first last";
    box.width = v[0], box.height = v[1], box.first = v[2], box.last = v[3];
    current.boxes.push_back(box);
    return {};
}

// An "element" line read into a new element of the dialog; answers why it is refused, or nothing.
std::string readElementLine(const std::vector<std::string>& words, const std::vector<bool>& quoted,
                            Dialog& current) {
    if (words.size() < 8)
        return "element kind subkind x y width height controller";
    auto kind = kindNames().find(words[1]);
    if (kind == kindNames().end())
        return "unknown element kind " + words[1];
    Element e;
    e.kind = kind->second;
    for (int i = 2; i < 8; ++i) {
        auto n =
            quoted[static_cast<std::size_t>(i)] ? std::nullopt : number(words[static_cast<std::size_t>(i)]);
        if (!n)
            return "not a number: " + words[static_cast<std::size_t>(i)];
        e.words[i - 1].number = *n;
    }
    for (std::size_t i = 8; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        auto at = eq == std::string::npos ? std::nullopt : number(words[i].substr(0, eq));
        if (!at && eq != std::string::npos)
            at = namedWord(e.kind, e.words[1].number, words[i].substr(0, eq));
        if (!at || *at < kElementCommonWords || *at > 2000)
            return "element word: " + words[i];
        Value value;
        const std::string rest = words[i].substr(eq + 1);
        if (quoted[i]) {
            value.isText = true;
            value.text = rest;
        } else if (auto n = number(rest)) {
            value.number = *n;
        } else {
            return "element word value: " + words[i];
        }
        e.words[static_cast<int>(*at)] = value;
    }
    for (int at : textWords(e))
        if (!e.words.count(at))
            e.words[at] = Value{true, 0, ""};
    current.elements.push_back(e);
    return {};
}

// A table's "column" line read into a new column of the table; answers why it is refused, or
// nothing.
//   column <class> <flags> <width> "head1" "head2" "label" "command" <move> <default>
//          [keywords "k"...] [boxes n...] [chooser "k"...] [word=value]... [arg.N=value]...
std::string readColumnLine(const std::vector<std::string>& words, const std::vector<bool>& quoted,
                           Element& table) {
    if (words.size() < 10)
        return "column class flags width \"head1\" \"head2\" \"label\" \"command\" move default";
    Column c;
    for (std::size_t i = 1; i < 10; ++i) {
        const int at = static_cast<int>(i) - 1;
        if (quoted[i]) {
            c.words[at] = Value{true, 0, words[i]};
            continue;
        }
        auto n = number(words[i]);
        if (!n)
            return "column word: " + words[i];
        c.words[at] = Value{false, *n, ""};
    }
    std::string mode;
    for (std::size_t i = 10; i < words.size(); ++i) {
        if (!quoted[i] && (words[i] == "keywords" || words[i] == "boxes" || words[i] == "chooser")) {
            mode = words[i];
            continue;
        }
        if (quoted[i] && (mode == "keywords" || mode == "chooser")) {
            (mode == "keywords" ? c.keywords : c.chooser).push_back(words[i]);
            continue;
        }
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos) {
            auto n = quoted[i] ? std::nullopt : number(words[i]);
            if (mode != "boxes" || !n)
                return "column entry: " + words[i];
            c.boxes.push_back(*n);
            continue;
        }
        std::string name = words[i].substr(0, eq);
        int shift = 0;
        if (name.rfind("arg.", 0) == 0) {
            shift = 10;
            name = name.substr(4);
        }
        auto at = number(name);
        if (!at || *at + shift < 0 || *at + shift >= 45)
            return "column word: " + words[i];
        const std::string rest = words[i].substr(eq + 1);
        Value value;
        if (quoted[i]) {
            value = Value{true, 0, rest};
        } else if (auto n = number(rest)) {
            value.number = *n;
        } else {
            return "column word value: " + words[i];
        }
        c.words[static_cast<int>(*at) + shift] = value;
    }
    table.columns.push_back(c);
    return {};
}

// A line of the table element just read (column, cells, rowcheck, factors, order); answers why
// it is refused, or nothing.
std::string readTableLine(const std::string& key, const std::vector<std::string>& words,
                          const std::vector<bool>& quoted, Dialog& current) {
    if (current.elements.empty() || current.elements.back().kind != kElemTable)
        return key + " must follow a table element";
    Element& table = current.elements.back();
    if (key == "column")
        return readColumnLine(words, quoted, table);
    std::vector<long> numbers;
    if (!lineNumbers(words, quoted, 1, numbers) || (key == "cells" && numbers.size() % 3 != 0) ||
        (key == "rowcheck" && numbers.empty()))
        return key + " takes numbers";
    if (key == "cells")
        table.cells.insert(table.cells.end(), numbers.begin(), numbers.end());
    else if (key == "rowcheck")
        table.rowChecks.push_back(numbers);
    else if (key == "factors")
        table.factors = numbers;
    else {
        table.order = numbers;
        table.hasOrder = true;
    }
    return {};
}

// A line inside a dialog but its "end" read into the dialog; answers why it is refused, or nothing.
std::string readDialogLine(std::vector<std::string>& words, std::vector<bool>& quoted, Dialog& current) {
    const std::string key = words[0];
    std::vector<long> numbers;
    auto numbersFrom = [&](std::size_t first) { return lineNumbers(words, quoted, first, numbers); };
    if (key == "flags" || key == "chooser" || key == "entry") {
        if (words.size() != 2 || !numbersFrom(1))
            return key + " needs one number";
        (key == "flags" ? current.flags : key == "chooser" ? current.chooser : current.entry) = numbers[0];
    } else if (key == "box") {
        return readBoxLine(words, quoted, current);
    } else if (key == "group") {
        if (current.boxes.empty() || !numbersFrom(1))
            return "group needs a box and element numbers";
        current.boxes.back().groups.push_back(numbers);
    } else if (key == "template") {
        if (!numbersFrom(1))
            return "template takes element numbers";
        current.templ = numbers;
    } else if (key == "relation") {
        // A rule of kind 7 may end with its label.
        std::string label;
        if (words.size() > 2 && quoted.back()) {
            label = words.back();
            words.pop_back();
            quoted.pop_back();
        }
        if (words.size() < 2 || !numbersFrom(1))
            return "relation kind element...";
        current.relations.push_back(numbers);
        current.relationLabels.push_back(label);
    } else if (key == "default") {
        if (words.size() != 3)
            return "default element value";
        auto index = number(words[1]);
        if (!index)
            return "default needs an element number";
        Value value;
        if (quoted[2]) {
            value.isText = true;
            value.text = words[2];
        } else if (auto n = number(words[2])) {
            value.number = *n;
        } else {
            return "default value: " + words[2];
        }
        current.defaults[*index] = value;
    } else if (key == "element") {
        return readElementLine(words, quoted, current);
    } else if (key == "column" || key == "cells" || key == "rowcheck" || key == "factors" || key == "order") {
        return readTableLine(key, words, quoted, current);
    } else {
        return "unknown line " + key;
    }
    return {};
}

bool parse(const std::string& source, std::vector<Dialog>& dialogs, std::string& error) {
    std::istringstream in(source);
    std::string line;
    int lineNumber = 0;
    Dialog* current = nullptr;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    // The shared parts by name, and the part being read; the lines of a part a dialog uses wait in
    // `placed` and are read before the source's next line (errors in them name the "use" line).
    std::map<std::string, std::vector<std::string>> parts;
    std::vector<std::string>* part = nullptr;
    std::deque<std::string> placed;
    while (!placed.empty() || std::getline(in, line)) {
        const bool fromPart = !placed.empty();
        if (fromPart) {
            line = placed.front();
            placed.pop_front();
        } else {
            ++lineNumber;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!splitLine(line, words, quoted))
            return fail("unterminated quote");
        if (words.empty() || (!quoted[0] && words[0][0] == '#'))
            continue;
        const std::string& key = words[0];
        if (part) {
            if (key == "endpart" && words.size() == 1)
                part = nullptr;
            else if (key == "part" || key == "dialog" || key == "end" || key == "use" || key == "template")
                return fail(key + " inside a part");
            else
                part->push_back(line);
            continue;
        }
        if (key == "part") {
            if (current)
                return fail("part inside a dialog");
            if (words.size() != 2 || quoted[1])
                return fail("part needs a name");
            if (parts.count(words[1]))
                return fail("part " + words[1] + " given twice");
            part = &parts[words[1]];
            continue;
        }
        if (key == "use" && current && !fromPart) {
            const auto found = words.size() == 4 ? parts.find(words[1]) : parts.end();
            const auto firstGiven = words.size() == 4 ? number(words[2]) : std::nullopt;
            const auto boxGiven = words.size() == 4 ? number(words[3]) : std::nullopt;
            if (found == parts.end() || !firstGiven || !boxGiven)
                return fail("use needs a part given before and its first element and box");
            const long first = *firstGiven;
            const long box = *boxGiven;
            // The dialog names the part's elements and boxes by number elsewhere (buttons,
            // template): the numbers it gives must be where the part lands.
            if (first != static_cast<long>(current->elements.size()) ||
                box != static_cast<long>(current->boxes.size()))
                return fail("part " + words[1] + " lands at element " +
                            std::to_string(current->elements.size()) + " and box " +
                            std::to_string(current->boxes.size()));
            for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
                placed.push_front(placedLine(*it, first, box));
            continue;
        }
        if (key == "dialog") {
            std::vector<long> numbers;
            if (current)
                return fail("dialog inside a dialog");
            if (words.size() != 2 || !lineNumbers(words, quoted, 1, numbers) || numbers[0] < 1)
                return fail("dialog needs a number from 1");
            if (!dialogs.empty() && numbers[0] <= dialogs.back().number)
                return fail("dialog numbers must rise");
            dialogs.emplace_back();
            current = &dialogs.back();
            current->number = static_cast<int>(numbers[0]);
            continue;
        }
        if (!current)
            return fail("outside a dialog");
        if (key == "end") {
            std::string why;
            if (layOut(*current, why).empty())
                return fail("dialog " + std::to_string(current->number) + ": " + why);
            current = nullptr;
        } else if (std::string why = readDialogLine(words, quoted, *current); !why.empty()) {
            return fail(why);
        }
    }
    if (current)
        return fail("dialog " + std::to_string(current->number) + " has no end");
    if (part)
        return fail("a part has no endpart");
    return true;
}

void appendLe32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

bool mAssembleDialogSource(const std::string& source, CmDialogFiles& files, std::string& error) {
    std::vector<Dialog> dialogs;
    if (!parse(source, dialogs, error))
        return false;
    files = {};
    const uint32_t count = dialogs.empty() ? 1 : static_cast<uint32_t>(dialogs.back().number) + 1;
    std::vector<uint32_t> offsets(count, 0xFFFFFFFFu);
    for (const Dialog& d : dialogs) {
        std::string why;
        const std::vector<uint16_t> words = layOut(d, why);
        offsets[static_cast<std::size_t>(d.number)] = static_cast<uint32_t>(files.definitions.size());
        for (uint16_t word : words) {
            files.definitions += static_cast<char>(word & 0xFF);
            files.definitions += static_cast<char>(word >> 8);
        }
    }
    appendLe32(files.index, count);
    for (uint32_t offset : offsets)
        appendLe32(files.index, offset);
    return true;
}

std::vector<uint16_t> mAssembleDialogRecord(const std::string& source, int number, std::string& error) {
    std::vector<Dialog> dialogs;
    if (!parse(source, dialogs, error))
        return {};
    for (const Dialog& d : dialogs)
        if (d.number == number)
            return layOut(d, error);
    error = "no dialog " + std::to_string(number);
    return {};
}

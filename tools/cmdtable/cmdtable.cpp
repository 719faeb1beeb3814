// Compiles the command table (resources/commands/commands.table) into the named command numbers
// and the routines that register every command's reader and executor with the dispatcher.
//
//   ksx_cmdtable TABLE --ids IDS_HEADER --header REGISTRATION_HEADER --source REGISTRATION_SOURCE
//                [--dictionary-header SIZES_HEADER --dictionary DICTIONARY_SOURCE
//                 --help-keys HELP_KEYS_HEADER --help-index HELP_INDEX]
//
// With the last four it also writes the command dictionary's word tables (namespace dictionary,
// declared in command/command_dictionary_tables.h), their sizes, the help topics' keys in the
// order of their context numbers, and the help index (one line per dictionary word).
//
// Table syntax, one statement a line; '#' starts a comment; fields are separated by blanks, so a
// field holds no blank.
//
//   section NAME       the rows below are registered by the routine NAME (void NAME()); "-" for
//                      the rows that the dispatcher runs itself, which register nothing
//   call EXPR HEADER   the section's routine also runs EXPR (exports, macros: no command)
//   export NAME FUNCTION HEADER
//                      the section's routine publishes FUNCTION under NAME for lookup by name
//   WORD GROUP NUMBER ID READER EXECUTOR HELP HEADERS ATTRIBUTE TITLE KIND PLACE
//                      one command: its dictionary word (up to 4 characters; "*" for an
//                      operation class of group 1), its group and number in the dictionary, the
//                      name of its number in the code, its routines, its help topic ("-": none),
//                      the headers (comma separated, "-": none) that declare the routines, and
//                      its dictionary entry (below; "- - - -" for an operation class)
//   word WORD GROUP NUMBER ATTRIBUTE TITLE KIND PLACE
//                      a dictionary entry that no row runs (a session word of attribute -1, a
//                      column statistic that stands in the special table)
//   arith WORD ATTRIBUTE TITLE CLASS OPERATION
//                      an arithmetic word (group 1): its operation class and the operation
//                      within it; the table keeps these lines' order
//   topics KEY...      help topics' keys (up to 4 characters, also '%' and '_'), in the order of
//                      their context numbers; a row's help topic that no topics line names is
//                      added after them, in the order of the rows
//   index WORD TEXT    the help index's description of a dictionary word: the rest of the line
//                      (every dictionary word has one; the index lists them in the order of the
//                      word tables, each word once)
//
// A dictionary entry: ATTRIBUTE, the attribute code (-1: the word is not a command of its group);
// TITLE, the output title's number (string 29000 + n, 0 for none); KIND, the section kind of the
// output; PLACE, "-" in groups 2 to 5, where the word's place in its group's table is its NUMBER,
// else Sn or Dn, its place n (from 1) in the special or the design word table, followed by P or C
// when the word is looked up only while professional or character graphs are on. Groups 2, 4
// and 5 are in word order, so the compiler refuses a number that is not the word's place there.
// The tables are checked (no place missing or given twice) only when they are written.
//
// READER and EXECUTOR: "-" (no executor: the reader does both), a routine's name (a
// CommandRoutine, void(INT4& result)), "nothing" (an executor that does nothing), or a call
// expression such as mExecDescribe(g_CellStore), run by the generated routine; the expression
// may use g_CellStore, g_StatementState and result. READER "dispatcher" (section "-" only): the
// dispatcher runs the command itself. READER "defined" (group 7 only): the command-definition
// layer runs the command, and EXECUTOR names the executor that its definition looks up, as
// NAME=FUNCTION, or NAME alone when the function has that name, or NAME=- when nothing provides it.
//
// Every output is rewritten only when its contents change, so that editing a comment of the
// table recompiles nothing.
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

enum class Kind { Registered, Dispatcher, Defined };

struct Row {
    std::string word;
    int group = 0;
    int number = 0;
    std::string id;
    std::string reader;
    std::string executor;
    std::string help;
    std::vector<std::string> headers;
    Kind kind = Kind::Registered;
    std::string exportName;     // defined rows: the name the definition looks up
    std::string exportFunction; // defined rows: the function published under it ("" for none)
    std::string section;
    int line = 0;
};

enum class Mode { Any, Professional, Character };

// One entry of a dictionary word table.
struct Entry {
    std::string word;
    int group = 0;
    int number = 0;
    int attribute = 0;
    int title = 0;
    int kind = 0;
    char table = '-'; // '-': the group's own table; 'S': special; 'D': design
    int place = 0;    // in the special or design table, from 1
    Mode mode = Mode::Any;
    int line = 0;
};

struct ArithmeticEntry {
    std::string word;
    int attribute = 0;
    int title = 0;
    int operationClass = 0;
    int operation = 0;
};

struct Extra {
    bool isExport = false;
    std::string text; // the call, or the export's name
    std::string function;
};

struct Section {
    std::string name;
    std::vector<int> rows; // indexes into the rows
    std::vector<Extra> extras;
};

struct Table {
    std::vector<Row> rows;
    std::vector<Section> sections;
    std::vector<std::string> headers; // every header the routines need, in order of first use
    std::vector<Entry> entries;       // the dictionary's entries of groups 2 to 8
    std::vector<ArithmeticEntry> arithmetic;
    std::vector<std::string> topics;                  // the topics lines' keys, in order
    std::vector<std::pair<std::string, int>> indexed; // index lines' words, with their line
    std::map<std::string, std::string> descriptions;  // index lines: word -> description
};

std::string g_file;
int g_errors = 0;

void fail(int line, const std::string& message) {
    std::cerr << g_file << ":" << line << ": " << message << "\n";
    ++g_errors;
}

bool isIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

bool isNumber(const std::string& s) {
    if (s.empty() || s.size() > 6)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool isInteger(const std::string& s) {
    return s.size() > 1 && s[0] == '-' ? isNumber(s.substr(1)) : isNumber(s);
}

// ATTRIBUTE TITLE KIND PLACE of a dictionary entry, into `e`.
bool readEntry(const std::string* f, Entry& e, int line) {
    if (!isInteger(f[0]) || !isNumber(f[1]) || !isNumber(f[2])) {
        fail(line, "the attribute code, the title and the section kind are whole numbers");
        return false;
    }
    e.attribute = std::stoi(f[0]);
    e.title = std::stoi(f[1]);
    e.kind = std::stoi(f[2]);
    e.line = line;
    const std::string& place = f[3];
    if (place == "-") {
        if (e.group < 2 || e.group > 5) {
            fail(line, "a word of group " + std::to_string(e.group) +
                           " has its place in the special (Sn) or the design (Dn) table");
            return false;
        }
        return true;
    }
    std::string digits = place.size() > 1 ? place.substr(1) : "";
    if (!digits.empty() && (digits.back() == 'P' || digits.back() == 'C')) {
        e.mode = digits.back() == 'P' ? Mode::Professional : Mode::Character;
        digits.pop_back();
    }
    if ((place[0] != 'S' && place[0] != 'D') || !isNumber(digits) || std::stoi(digits) == 0 ||
        (e.group >= 2 && e.group <= 5)) {
        if (e.group >= 2 && e.group <= 5)
            fail(line, "a word of groups 2 to 5 has the place \"-\" (its number is its place)");
        else
            fail(line, "the place '" + place + "' is not Sn or Dn, with P or C after it for a graphics mode");
        return false;
    }
    e.table = place[0];
    e.place = std::stoi(digits);
    return true;
}

bool isWord(const std::string& s) {
    if (s.empty() || s.size() > 4)
        return false;
    for (char c : s)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '%'))
            return false;
    return true;
}

// A call expression: a name, then parentheses that close at the end.
bool isCall(const std::string& s) {
    const auto open = s.find('(');
    if (open == std::string::npos || open == 0 || s.back() != ')')
        return false;
    const std::string name = s.substr(0, open);
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'))
            return false;
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        depth += s[i] == '(' ? 1 : s[i] == ')' ? -1 : 0;
        if (depth < 0 || (depth == 0 && i + 1 < s.size()))
            return false;
    }
    return depth == 0;
}

bool isRoutine(const std::string& s) {
    return s == "nothing" || isIdentifier(s) || isCall(s);
}

bool parseHeaders(const std::string& field, std::vector<std::string>& out) {
    if (field == "-")
        return true;
    std::stringstream in(field);
    std::string header;
    while (std::getline(in, header, ',')) {
        if (header.size() < 3 || header.compare(header.size() - 2, 2, ".h") != 0 ||
            header.find("..") != std::string::npos || header[0] == '/')
            return false;
        out.push_back(header);
    }
    return !out.empty();
}

std::vector<std::string> fields(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string f;
    while (in >> f)
        out.push_back(f);
    return out;
}

void useHeaders(Table& table, const std::vector<std::string>& headers) {
    for (const std::string& h : headers) {
        bool known = false;
        for (const std::string& k : table.headers)
            known = known || k == h;
        if (!known)
            table.headers.push_back(h);
    }
}

void readRow(Table& table, const std::vector<std::string>& f, int line) {
    if (f.size() != 12) {
        fail(line, "a command has 12 fields: WORD GROUP NUMBER ID READER EXECUTOR HELP HEADERS ATTRIBUTE "
                   "TITLE KIND PLACE");
        return;
    }
    if (table.sections.empty()) {
        fail(line, "a command before the first section");
        return;
    }
    Row row;
    row.line = line;
    row.word = f[0];
    row.id = f[3];
    row.reader = f[4];
    row.executor = f[5];
    row.help = f[6];
    row.section = table.sections.back().name;
    if (!isNumber(f[1]) || !isNumber(f[2])) {
        fail(line, "the group and the number are whole numbers");
        return;
    }
    row.group = std::stoi(f[1]);
    row.number = std::stoi(f[2]);
    static const std::set<int> kGroups = {1, 2, 3, 4, 5, 7, 8};
    if (!kGroups.count(row.group))
        fail(line, "group " + f[1] + " is not a command group (1, 2, 3, 4, 5, 7 or 8)");
    if (row.group == 1 ? row.word != "*" : !isWord(row.word))
        fail(line, "the word '" + row.word +
                       "' must be up to 4 upper-case letters, digits or '%' (\"*\" in group 1, only there)");
    if (row.group == 1 && (row.number < 1 || row.number > 4))
        fail(line, "group 1 is registered by operation class, 1 to 4");
    if (!isIdentifier(row.id) || row.id.compare(0, 4, "CMD_") != 0)
        fail(line, "the id '" + row.id + "' must be a name starting with CMD_");
    if (row.help != "-" && !isWord(row.help))
        fail(line, "the help topic '" + row.help + "' must be a dictionary word or \"-\"");
    if (!parseHeaders(f[7], row.headers))
        fail(line,
             "the headers are \"-\" or paths below the source folder ending in .h, separated by commas");
    const bool dispatcherSection = row.section == "-";
    if (row.reader == "dispatcher") {
        row.kind = Kind::Dispatcher;
        if (!dispatcherSection)
            fail(line, "a command that the dispatcher runs belongs to section \"-\"");
        if (row.executor != "-")
            fail(line, "a command that the dispatcher runs has no executor");
    } else if (dispatcherSection) {
        fail(line, "section \"-\" holds only the commands that the dispatcher runs");
    } else if (row.reader == "defined") {
        row.kind = Kind::Defined;
        if (row.group != 7)
            fail(line, "a command of the command-definition layer is in group 7");
        const auto eq = row.executor.find('=');
        row.exportName = row.executor.substr(0, eq);
        row.exportFunction = eq == std::string::npos ? row.exportName : row.executor.substr(eq + 1);
        if (row.exportFunction == "-")
            row.exportFunction.clear();
        if (!isIdentifier(row.exportName) ||
            (!row.exportFunction.empty() && !isIdentifier(row.exportFunction)))
            fail(line, "the executor of a defined command is NAME, NAME=FUNCTION or NAME=-");
    } else {
        if (row.reader == "-" || row.reader == "nothing" || !isRoutine(row.reader))
            fail(line, "the reader '" + row.reader + "' is not a routine's name or a call");
        if (row.executor != "-" && !isRoutine(row.executor))
            fail(line,
                 "the executor '" + row.executor + "' is not \"-\", \"nothing\", a routine's name or a call");
    }
    for (const Row& other : table.rows) {
        if (other.id == row.id)
            fail(line,
                 "the id " + row.id + " is given twice (first on line " + std::to_string(other.line) + ")");
        if (other.group == row.group && other.number == row.number &&
            (other.kind != row.kind || other.reader != row.reader ||
             (row.kind == Kind::Registered && other.executor != row.executor)))
            fail(line, "group " + std::to_string(row.group) + " number " + std::to_string(row.number) +
                           " has other routines on line " + std::to_string(other.line));
    }
    if (row.kind == Kind::Defined)
        for (const Row& other : table.rows) {
            if (other.kind == Kind::Defined && other.exportName == row.exportName &&
                other.exportFunction != row.exportFunction)
                fail(line, "the executor name " + row.exportName + " stands for another function on line " +
                               std::to_string(other.line));
            if (other.kind == Kind::Defined && other.word == row.word)
                fail(line, "the defined command " + row.word + " is given twice (first on line " +
                               std::to_string(other.line) + ")");
        }
    if (row.group == 1) {
        if (f[8] != "-" || f[9] != "-" || f[10] != "-" || f[11] != "-")
            fail(line, "an operation class has no dictionary entry of its own (\"- - - -\"; its words are "
                       "arith lines)");
    } else {
        Entry e;
        e.word = row.word;
        e.group = row.group;
        e.number = row.number;
        if (readEntry(&f[8], e, line))
            table.entries.push_back(e);
    }
    useHeaders(table, row.headers);
    table.sections.back().rows.push_back(static_cast<int>(table.rows.size()));
    table.rows.push_back(row);
}

bool readTable(const std::string& path, Table& table) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const std::vector<std::string> f = fields(text);
        if (f.empty())
            continue;
        if (f[0] == "section") {
            if (f.size() != 2 || (f[1] != "-" && !isIdentifier(f[1]))) {
                fail(line, "section takes one routine name, or \"-\"");
                continue;
            }
            for (const Section& s : table.sections)
                if (s.name == f[1])
                    fail(line, "section " + f[1] + " is given twice");
            table.sections.push_back(Section{f[1], {}, {}});
        } else if (f[0] == "call" || f[0] == "export") {
            const bool isExport = f[0] == "export";
            std::vector<std::string> headers;
            if (table.sections.empty() || table.sections.back().name == "-") {
                fail(line, f[0] + " belongs to a section with a routine");
            } else if (f.size() != (isExport ? 4u : 3u) || !parseHeaders(f.back(), headers) ||
                       (isExport ? !isIdentifier(f[1]) || !isIdentifier(f[2]) : !isCall(f[1]))) {
                fail(line, isExport ? "export NAME FUNCTION HEADER" : "call EXPRESSION HEADER");
            } else {
                table.sections.back().extras.push_back(Extra{isExport, f[1], isExport ? f[2] : ""});
                useHeaders(table, headers);
            }
        } else if (f[0] == "word") {
            Entry e;
            if (f.size() != 8 || !isWord(f[1]) || !isNumber(f[2]) || !isNumber(f[3])) {
                fail(line, "word WORD GROUP NUMBER ATTRIBUTE TITLE KIND PLACE");
                continue;
            }
            e.word = f[1];
            e.group = std::stoi(f[2]);
            e.number = std::stoi(f[3]);
            if (e.group < 1 || e.group > 8 || e.group == 6)
                fail(line, "group " + f[2] + " is not a command group (1, 2, 3, 4, 5, 7 or 8)");
            else if (readEntry(&f[4], e, line))
                table.entries.push_back(e);
        } else if (f[0] == "topics") {
            for (size_t i = 1; i < f.size(); ++i) {
                bool ok = !f[i].empty() && f[i].size() <= 4;
                for (char c : f[i])
                    ok = ok && (std::isupper(static_cast<unsigned char>(c)) ||
                                std::isdigit(static_cast<unsigned char>(c)) || c == '%' || c == '_');
                if (!ok)
                    fail(line, "the topic key '" + f[i] +
                                   "' must be up to 4 upper-case letters, digits, '%' or '_'");
                table.topics.push_back(f[i]);
            }
        } else if (f[0] == "index") {
            // The description is the rest of the raw line: it may hold blanks and '#'.
            const auto wordAt = text.find_first_not_of(" \t", text.find("index") + 5);
            const auto wordEnd = text.find_first_of(" \t", wordAt);
            const auto textAt =
                wordEnd == std::string::npos ? std::string::npos : text.find_first_not_of(" \t", wordEnd);
            std::string description = textAt == std::string::npos ? "" : text.substr(textAt);
            while (!description.empty() && (description.back() == ' ' || description.back() == '\r'))
                description.pop_back();
            if (f.size() < 3 || !isWord(f[1]) || description.empty()) {
                fail(line, "index WORD DESCRIPTION");
                continue;
            }
            if (table.descriptions.count(f[1]))
                fail(line, "the word " + f[1] + " has two index lines");
            table.descriptions[f[1]] = description;
            table.indexed.push_back({f[1], line});
        } else if (f[0] == "arith") {
            if (f.size() != 6 || !isWord(f[1]) || !isNumber(f[2]) || !isNumber(f[3]) || !isNumber(f[4]) ||
                !isNumber(f[5]) || std::stoi(f[4]) < 1 || std::stoi(f[4]) > 4) {
                fail(line, "arith WORD ATTRIBUTE TITLE CLASS OPERATION (class 1 to 4)");
                continue;
            }
            table.arithmetic.push_back(
                ArithmeticEntry{f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])});
        } else {
            readRow(table, f, line);
        }
    }
    return true;
}

std::string padded(const std::string& word) {
    std::string out = word;
    out.resize(4, ' ');
    return out;
}

// The entries of one word table, in its order: groups 2 to 5 by number, the special ('S') and
// design ('D') tables by place. Refuses gaps, places given twice and, in groups 2, 4 and 5, a
// number that is not the word's place in word order.
std::vector<const Entry*> wordTable(const Table& table, char which, int group) {
    std::vector<const Entry*> out;
    for (const Entry& e : table.entries)
        if (which == '-' ? e.table == '-' && e.group == group : e.table == which)
            out.push_back(&e);
    auto position = [which](const Entry* e) { return which == '-' ? e->number : e->place; };
    std::stable_sort(out.begin(), out.end(),
                     [&](const Entry* a, const Entry* b) { return position(a) < position(b); });
    const std::string name = which == 'S'   ? "the special table"
                             : which == 'D' ? "the design table"
                                            : "group " + std::to_string(group);
    for (size_t i = 0; i < out.size(); ++i) {
        const int expected = static_cast<int>(i) + 1;
        if (position(out[i]) != expected) {
            const bool twice = i > 0 && position(out[i - 1]) == position(out[i]);
            fail(out[i]->line, "place " + std::to_string(twice ? position(out[i]) : expected) + " of " +
                                   name + (twice ? " is given twice" : " is missing"));
            break;
        }
    }
    if (which == '-' && group != 3) {
        // The words in order, their numbers counted from 1: what each number must be.
        std::vector<const Entry*> sorted = out;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Entry* a, const Entry* b) { return padded(a->word) < padded(b->word); });
        for (size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i]->number != static_cast<int>(i) + 1) {
                fail(sorted[i]->line, "in group " + std::to_string(group) +
                                          ", whose table is in word order, " + sorted[i]->word +
                                          " has the number " + std::to_string(i + 1) +
                                          " (the words after it move up one)");
                break;
            }
    }
    return out;
}

// Writes the file unless it holds these contents already.
bool writeIfChanged(const std::string& path, const std::string& contents) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == contents)
                return true;
        }
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
        if (!out.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

const char* groupName(int group) {
    switch (group) {
    case 1:
        return "GROUP_ARITHMETIC";
    case 2:
        return "GROUP_SESSION";
    case 3:
        return "GROUP_DIRECTORY";
    case 4:
        return "GROUP_PRO_GRAPH";
    case 5:
        return "GROUP_CHAR_GRAPH";
    case 7:
        return "GROUP_SPECIAL";
    default:
        return "GROUP_DESIGN";
    }
}

const char* kGeneratedNote = "Written by tools/cmdtable from resources/commands/commands.table; do not edit.";

std::string idsHeader(const Table& table) {
    std::ostringstream out;
    out << "// The command numbers by name: each command's number in its group of the command dictionary.\n"
        << "// " << kGeneratedNote << "\n"
        << "#pragma once\n#include \"base/types.h\"\n\n"
        << "enum : INT4 {\n";
    for (const Row& row : table.rows)
        out << "    " << row.id << " = " << row.number << ", // " << row.word << ", group " << row.group
            << "\n";
    out << "};\n\n"
        << "// The table's rows, for the test that checks them against the dictionary and the registry.\n"
        << "namespace command_table {\n\n"
        << "enum class RowKind { Registered, Dispatcher, Defined };\n\n"
        << "struct Row {\n"
        << "    const char* word; // \"*\" for an operation class of group 1\n"
        << "    INT4 group;\n"
        << "    INT4 number;\n"
        << "    const char* id;\n"
        << "    RowKind kind;\n"
        << "    bool hasExecutor; // registered rows: a second routine\n"
        << "    const char* help; // \"-\": none\n"
        << "    const char* executorName; // defined rows: the name their definition looks up\n"
        << "    bool executorProvided; // defined rows: a function is published under that name\n"
        << "    const char* section; // the routine that registers the row, \"-\" for none\n"
        << "};\n\n"
        << "inline constexpr Row kRows[] = {\n";
    for (const Row& row : table.rows) {
        const char* kind = row.kind == Kind::Registered   ? "RowKind::Registered"
                           : row.kind == Kind::Dispatcher ? "RowKind::Dispatcher"
                                                          : "RowKind::Defined";
        out << "    {" << quoted(row.word) << ", " << row.group << ", " << row.number << ", "
            << quoted(row.id) << ", " << kind << ", "
            << (row.kind == Kind::Registered && row.executor != "-" ? "true" : "false") << ", "
            << quoted(row.help) << ", " << quoted(row.exportName) << ", "
            << (row.exportFunction.empty() ? "false" : "true") << ", " << quoted(row.section) << "},\n";
    }
    out << "};\n\n";
    // The command-definition layer's lookup: key (four letters and NUL bytes) and executor name,
    // one per defined command, sorted by key for a binary search.
    std::map<std::string, std::string> defined;
    for (const Row& row : table.rows)
        if (row.kind == Kind::Defined)
            defined[row.word] = row.exportName;
    out << "// The commands that the command-definition layer runs: each command's key (four letters and\n"
        << "// NUL bytes) and the name under which its executor is published, sorted by key.\n"
        << "struct DefinedCommand {\n"
        << "    char key[8];\n"
        << "    const char* executor;\n"
        << "};\n\n"
        << "inline constexpr DefinedCommand kDefinedCommands[] = {\n";
    for (const auto& [word, name] : defined)
        out << "    {" << quoted(word) << ", " << quoted(name) << "},\n";
    out << "};\n\n} // namespace command_table\n";
    return out.str();
}

std::string registrationHeader(const Table& table) {
    std::ostringstream out;
    out << "// The routines that register the commands with the dispatcher, one per section of the command\n"
        << "// table, and the one that registers them all at start-up.\n"
        << "// " << kGeneratedNote << "\n"
        << "#pragma once\n\n"
        << "// The command-definition layer's routine for every group-7 number that a defined command has.\n"
        << "void mRegisterCDLCommandRoutines();\n";
    for (const Section& s : table.sections)
        if (s.name != "-")
            out << "void " << s.name << "();\n";
    out << "// All of the above, in the table's order.\nvoid mRegisterAllCommands();\n";
    return out.str();
}

std::string routine(const std::string& r) {
    if (r == "-")
        return "nullptr";
    if (r == "nothing")
        return "[](INT4&) {}";
    if (isIdentifier(r))
        return r;
    return "[]([[maybe_unused]] INT4& result) { " + r + "; }";
}

std::string registrationSource(const Table& table, const std::string& headerInclude,
                               const std::string& idsInclude) {
    std::ostringstream out;
    out << "// " << kGeneratedNote << "\n"
        << "#include \"" << headerInclude << "\"\n\n"
        << "#include \"command/cdl/cdl_command_control.h\"\n"
        << "#include \"command/command_dictionary.h\"\n"
        << "#include \"command/dispatcher.h\"\n"
        << "#include \"" << idsInclude << "\"\n"
        << "#include \"host/exports/exports.h\"\n"
        << "#include \"services/statement_state.h\"\n"
        << "#include \"worksheet/cell_store.h\"\n";
    for (const std::string& h : std::set<std::string>(table.headers.begin(), table.headers.end()))
        out << "#include \"" << h << "\"\n";
    out << "\nnamespace {\n\n"
        << "template <typename F> host::ExportedFunction exported(F* function) {\n"
        << "    return reinterpret_cast<host::ExportedFunction>(function);\n"
        << "}\n\n"
        << "} // namespace\n\n";
    std::set<int> definedNumbers;
    for (const Row& row : table.rows)
        if (row.kind == Kind::Defined)
            definedNumbers.insert(row.number);
    out << "void mRegisterCDLCommandRoutines() {\n";
    for (int number : definedNumbers)
        out << "    mRegisterCommand(GROUP_SPECIAL, " << number << ", {mRunDefinedCommand, nullptr});\n";
    out << "}\n";
    for (const Section& s : table.sections) {
        if (s.name == "-")
            continue;
        out << "\nvoid " << s.name << "() {\n";
        std::set<std::pair<int, int>> registered;
        std::set<std::string> published;
        for (int index : s.rows) {
            const Row& row = table.rows[static_cast<size_t>(index)];
            if (row.kind == Kind::Registered && registered.insert({row.group, row.number}).second)
                out << "    mRegisterCommand(" << groupName(row.group) << ", " << row.id << ", {"
                    << routine(row.reader) << ", " << routine(row.executor) << "});\n";
            if (row.kind == Kind::Defined && !row.exportFunction.empty() &&
                published.insert(row.exportName).second)
                out << "    host::registerExport(" << quoted(row.exportName) << ", exported(&"
                    << row.exportFunction << "));\n";
        }
        for (const Extra& e : s.extras) {
            if (e.isExport && published.insert(e.text).second)
                out << "    host::registerExport(" << quoted(e.text) << ", exported(&" << e.function
                    << "));\n";
            else if (!e.isExport)
                out << "    " << e.text << ";\n";
        }
        out << "}\n";
    }
    out << "\nvoid mRegisterAllCommands() {\n    mRegisterCDLCommandRoutines();\n";
    for (const Section& s : table.sections)
        if (s.name != "-")
            out << "    " << s.name << "();\n";
    out << "}\n";
    return out.str();
}

struct WordTables {
    std::vector<const Entry*> session, directory, proGraph, charGraph, special, design;
};

WordTables wordTables(const Table& table) {
    return WordTables{wordTable(table, '-', 2), wordTable(table, '-', 3), wordTable(table, '-', 4),
                      wordTable(table, '-', 5), wordTable(table, 'S', 0), wordTable(table, 'D', 0)};
}

std::string dictionarySizes(const Table& table, const WordTables& t) {
    std::ostringstream out;
    out << "// The sizes of the command dictionary's word tables.\n"
        << "// " << kGeneratedNote << "\n"
        << "#pragma once\n\n"
        << "namespace dictionary {\n\n"
        << "inline constexpr int kArithmeticWordCount = " << table.arithmetic.size() << ";\n"
        << "inline constexpr int kSessionWordCount = " << t.session.size() << ";\n"
        << "inline constexpr int kDirectoryWordCount = " << t.directory.size() << ";\n"
        << "inline constexpr int kProGraphWordCount = " << t.proGraph.size() << ";\n"
        << "inline constexpr int kCharGraphWordCount = " << t.charGraph.size() << ";\n"
        << "inline constexpr int kSpecialWordCount = " << t.special.size() << ";\n"
        << "inline constexpr int kDesignWordCount = " << t.design.size() << ";\n\n"
        << "} // namespace dictionary\n";
    return out.str();
}

const char* modeName(Mode mode) {
    return mode == Mode::Professional ? "GraphMode::Professional"
           : mode == Mode::Character  ? "GraphMode::Character"
                                      : "GraphMode::Any";
}

void writeWords(std::ostringstream& out, const char* type, const char* name, const char* count,
                const std::vector<const Entry*>& entries, bool special) {
    out << "\nconst " << type << " " << name << "[" << count << "] = {\n";
    for (const Entry* e : entries) {
        out << "    {" << quoted(padded(e->word)) << ", ";
        if (special)
            out << e->group << ", " << e->number << ", ";
        out << e->attribute << ", " << e->title << ", " << e->kind;
        if (special)
            out << ", " << modeName(e->mode);
        out << "}, // " << (special ? "group " + std::to_string(e->group) + " " : "") << "number "
            << e->number << "\n";
    }
    out << "};\n";
}

std::string dictionarySource(const Table& table, const WordTables& t) {
    std::ostringstream out;
    out << "// The built-in word tables of the command dictionary.\n"
        << "// " << kGeneratedNote << "\n"
        << "#include \"command/command_dictionary_tables.h\"\n\n"
        << "namespace dictionary {\n\n"
        << "const ArithmeticWord kArithmeticWords[kArithmeticWordCount] = {\n";
    for (const ArithmeticEntry& a : table.arithmetic)
        out << "    {" << quoted(padded(a.word)) << ", " << a.attribute << ", " << a.title << ", "
            << a.operationClass << ", " << a.operation << "},\n";
    out << "};\n";
    writeWords(out, "DictionaryWord", "kSessionWords", "kSessionWordCount", t.session, false);
    writeWords(out, "DictionaryWord", "kDirectoryWords", "kDirectoryWordCount", t.directory, false);
    writeWords(out, "DictionaryWord", "kProGraphWords", "kProGraphWordCount", t.proGraph, false);
    writeWords(out, "DictionaryWord", "kCharGraphWords", "kCharGraphWordCount", t.charGraph, false);
    writeWords(out, "SpecialWord", "kSpecialWords", "kSpecialWordCount", t.special, true);
    writeWords(out, "SpecialWord", "kDesignWords", "kDesignWordCount", t.design, true);
    out << "\n} // namespace dictionary\n";
    return out.str();
}

// The help topics' keys: the topics lines', then the rows' topics they leave out.
std::vector<std::string> helpKeys(const Table& table) {
    std::vector<std::string> keys = table.topics;
    std::set<std::string> known(keys.begin(), keys.end());
    for (const Row& row : table.rows)
        if (row.help != "-" && known.insert(row.help).second)
            keys.push_back(row.help);
    return keys;
}

std::string helpKeysHeader(const Table& table) {
    std::ostringstream out;
    out << "// The help topics' keys, in the order of their context numbers (the first of two equal keys\n"
        << "// wins).\n// " << kGeneratedNote << "\n"
        << "#pragma once\n\nnamespace command_help {\n\ninline constexpr const char* kHelpKeys[] = {\n";
    for (const std::string& key : helpKeys(table))
        out << "    " << quoted(key) << ",\n";
    out << "};\n\n} // namespace command_help\n";
    return out.str();
}

// The help index: each word of the word tables once, in their order, with its description.
std::string helpIndex(const Table& table, const WordTables& t) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    auto add = [&](const std::string& w) {
        if (seen.insert(w).second)
            words.push_back(w);
    };
    for (const ArithmeticEntry& a : table.arithmetic)
        add(a.word);
    for (const auto* list : {&t.session, &t.directory, &t.proGraph, &t.charGraph, &t.special, &t.design})
        for (const Entry* e : *list)
            add(e->word);
    std::ostringstream out;
    out << "# Help index: one line per command word of the dictionary, the word (up to 4 letters) followed\n"
        << "# by the command's one-line description. The console's help service prints it for HELP.\n";
    for (const std::string& w : words) {
        const auto d = table.descriptions.find(w);
        if (d == table.descriptions.end()) {
            fail(0, "the dictionary word " + w + " has no index line");
            continue;
        }
        out << padded(w) << " " << d->second << "\n";
    }
    for (const auto& [w, line] : table.indexed)
        if (!seen.count(w))
            fail(line, "the index line's word " + w + " is no word of the dictionary");
    return out.str();
}

// The include path of a generated file: its path below the "generated" folder when it lies
// there, else its file name.
std::string includePath(const std::string& path) {
    const std::string marker = "/generated/";
    const auto at = path.rfind(marker);
    if (at != std::string::npos)
        return path.substr(at + marker.size());
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    std::string tablePath, idsPath, headerPath, sourcePath, sizesPath, dictionaryPath, helpKeysPath,
        helpIndexPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--ids" || arg == "--header" || arg == "--source" || arg == "--dictionary-header" ||
             arg == "--dictionary" || arg == "--help-keys" || arg == "--help-index") &&
            i + 1 < argc) {
            (arg == "--ids"                 ? idsPath
             : arg == "--header"            ? headerPath
             : arg == "--source"            ? sourcePath
             : arg == "--dictionary-header" ? sizesPath
             : arg == "--dictionary"        ? dictionaryPath
             : arg == "--help-keys"         ? helpKeysPath
                                            : helpIndexPath) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && tablePath.empty()) {
            tablePath = arg;
        } else {
            tablePath.clear();
            break;
        }
    }
    if (tablePath.empty() || idsPath.empty() || headerPath.empty() || sourcePath.empty() ||
        sizesPath.empty() != dictionaryPath.empty() || sizesPath.empty() != helpKeysPath.empty() ||
        sizesPath.empty() != helpIndexPath.empty()) {
        std::cerr << "usage: ksx_cmdtable TABLE --ids IDS_HEADER --header REGISTRATION_HEADER --source "
                     "REGISTRATION_SOURCE [--dictionary-header SIZES_HEADER --dictionary DICTIONARY_SOURCE "
                     "--help-keys HELP_KEYS_HEADER --help-index HELP_INDEX]\n";
        return 2;
    }
    g_file = tablePath;
    Table table;
    if (!readTable(tablePath, table))
        return 1;
    if (table.rows.empty())
        fail(0, "the table has no command");
    const WordTables words = dictionaryPath.empty() ? WordTables{} : wordTables(table);
    const std::string index = dictionaryPath.empty() ? std::string() : helpIndex(table, words);
    if (g_errors > 0) {
        std::cerr << g_errors << " error(s) in the command table\n";
        return 1;
    }
    const bool ok =
        writeIfChanged(idsPath, idsHeader(table)) && writeIfChanged(headerPath, registrationHeader(table)) &&
        writeIfChanged(sourcePath,
                       registrationSource(table, includePath(headerPath), includePath(idsPath))) &&
        (sizesPath.empty() ||
         (writeIfChanged(sizesPath, dictionarySizes(table, words)) &&
          writeIfChanged(dictionaryPath, dictionarySource(table, words)) &&
          writeIfChanged(helpKeysPath, helpKeysHeader(table)) && writeIfChanged(helpIndexPath, index)));
    return ok ? 0 : 1;
}

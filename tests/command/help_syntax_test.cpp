// The help's syntax source (resources/help/syntax.hlp): every command it describes is a word of
// the command dictionary, and every subcommand it lists is one that the command's reader accepts:
// the subcommands of the command-definition file for the commands defined there, the packed
// keyword table of the reader's source for the others.
#include "app/engine_reset.h"
#include "command/command_dictionary.h"
#include "services/statement_state.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string repoFile(const std::string& relative) {
    return std::string(ksxtest::testSourceDir()) + "/../" + relative;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string key4(const std::string& word) {
    std::string out = word.substr(0, 4);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.resize(4, ' ');
    return out;
}

struct Entry {
    std::string command; // the first word of the syntax line
    std::vector<std::string> subcommands;
};

std::vector<Entry> syntaxEntries() {
    std::ifstream in(repoFile("resources/help/syntax.hlp"));
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (line[0] == ' ') {
            if (!entries.empty())
                entries.back().subcommands.push_back(first);
        } else {
            entries.push_back({first, {}});
        }
    }
    return entries;
}

// The subcommands of each command of the command-definition file, by the command's key.
std::map<std::string, std::set<std::string>> definedSubcommands() {
    std::ifstream in(repoFile("resources/commands/ksx13rd.def"));
    std::map<std::string, std::set<std::string>> out;
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, name;
        words >> first >> name;
        if (line.rfind("command ", 0) == 0)
            current = key4(name);
        else if (line.rfind("  subcommand ", 0) == 0 && !current.empty())
            out[current].insert(key4(name));
        else if (line == "end")
            current.clear();
    }
    return out;
}

// The packed four-letter keywords of `kWords` in a reader's source (adjacent literals joined).
std::set<std::string> packedKeywords(const std::string& source) {
    const std::string text = readAll(repoFile(source));
    std::set<std::string> out;
    const std::size_t at = text.find("kWords[] =");
    if (at == std::string::npos)
        return out;
    std::string packed;
    std::size_t pos = at;
    const std::size_t end = text.find(';', at);
    while ((pos = text.find('"', pos)) != std::string::npos && pos < end) {
        const std::size_t close = text.find('"', pos + 1);
        packed += text.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    for (std::size_t i = 0; i + 4 <= packed.size(); i += 4)
        out.insert(packed.substr(i, 4));
    return out;
}

// The readers of the described commands that are not in the command-definition file.
const std::map<std::string, std::string> kReaders = {
    {"REGR", "stats/regression/regress.cpp"},
    {"ONEW", "stats/anova/oneway.cpp"},
    {"TWOW", "stats/anova/twoway.cpp"},
    {"DESC", "stats/basic/describe.cpp"},
    {"TWOS", "stats/basic/simple/two_sample.cpp"},
    {"MANN", "stats/nonparametric/mann_whitney.cpp"},
    {"STEP", "stats/regression/stepwise.cpp"},
    {"TABL", "stats/tables/cross_tabulation.cpp"},
};

bool isDictionaryWord(const std::string& key) {
    std::memcpy(g_StatementState.szCommandWord, key.data(), 4);
    INT4 attribute = 0;
    mLookupCommandWord(attribute);
    return attribute != 0;
}

} // namespace

TEST(HelpSyntax, EveryCommandIsInTheDictionaryAndEverySubcommandIsAccepted) {
    mResetEngineState();
    const std::vector<Entry> entries = syntaxEntries();
    ASSERT_GE(entries.size(), 6u);
    const auto defined = definedSubcommands();
    for (const Entry& entry : entries) {
        const std::string key = key4(entry.command);
        EXPECT_TRUE(isDictionaryWord(key)) << entry.command;
        std::set<std::string> accepted;
        if (const auto it = defined.find(key); it != defined.end())
            accepted = it->second;
        else if (const auto reader = kReaders.find(key); reader != kReaders.end())
            accepted = packedKeywords(reader->second);
        else
            ADD_FAILURE() << entry.command << ": no reader to check its subcommands against";
        EXPECT_FALSE(accepted.empty()) << entry.command;
        for (const std::string& sub : entry.subcommands)
            EXPECT_TRUE(accepted.count(key4(sub))) << entry.command << " " << sub;
    }
    mResetEngineState();
}

TEST(HelpSyntax, TheCheckRefusesWhatAReaderDoesNotAccept) {
    mResetEngineState();
    EXPECT_FALSE(isDictionaryWord(key4("QQQQ")));
    EXPECT_FALSE(packedKeywords("stats/regression/regress.cpp").count("TUKE"));
    EXPECT_TRUE(packedKeywords("stats/regression/regress.cpp").count("PSDF"));
    EXPECT_FALSE(definedSubcommands()["TTES"].count("NOPV"));
    EXPECT_TRUE(definedSubcommands()["CORR"].count("NOPV"));
    mResetEngineState();
}

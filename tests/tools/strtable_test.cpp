// The string-table compiler's message names: the generated header, the compiled table and the
// .str sources agree, and the compiler refuses sources that give a name twice.
#include "host/resource/strings.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "messages/string_table_sources.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NamedText {
    uint32_t id;
    std::string text; // UTF-8, escapes decoded
};

// The named entries of the sources, read independently of the compiler: `<id> NAME "<text>"`.
std::map<std::string, std::vector<NamedText>> namedTexts() {
    std::map<std::string, std::vector<NamedText>> named;
    const std::regex entry(R"re(^\s*(\d+)\s+([A-Z][A-Z0-9_]*)\s+"(.*)"\s*$)re");
    for (const char* source : ksx_build::kStringSources) {
        std::istringstream in(readFile(source));
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_match(line, m, entry))
                continue;
            std::string raw = m[3], text;
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] != '\\' || i + 1 == raw.size()) {
                    text += raw[i];
                    continue;
                }
                const char e = raw[++i];
                if (e == 'x') {
                    text += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                }
            }
            named[m[2]].push_back({static_cast<uint32_t>(std::stoul(m[1].str())), text});
        }
    }
    return named;
}

// name -> id as the generated header defines them.
std::map<std::string, uint32_t> headerNames(const std::string& header) {
    std::map<std::string, uint32_t> names;
    const std::regex entry(R"(^inline constexpr int ([A-Z][A-Z0-9_]*) = (\d+);)");
    std::istringstream in(header);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, entry))
            names[m[1]] = static_cast<uint32_t>(std::stoul(m[2].str()));
    return names;
}

TEST(MessageNamesTest, HeaderTableAndSourcesAgree) {
    const auto named = namedTexts();
    const auto header = headerNames(readFile(ksx_build::kMessageIdsHeader));
    ASSERT_FALSE(named.empty());
    ASSERT_TRUE(host::openStringTable(ksx_build::kStringTable));
    for (const auto& [name, texts] : named) {
        ASSERT_EQ(texts.size(), 1u) << name << " is given to more than one text";
        const auto it = header.find(name);
        ASSERT_NE(it, header.end()) << name << " is missing from the header";
        EXPECT_EQ(it->second, texts[0].id) << name;
        std::string table;
        ASSERT_TRUE(host::loadString(texts[0].id, table)) << name << " has no text in the table";
        EXPECT_EQ(table, host::utf8ToCp1252(texts[0].text, 0).value_or("?")) << name;
    }
    EXPECT_EQ(header.size(), named.size()) << "the header names texts the sources do not";
    // The code compiles against the header that was checked.
    EXPECT_EQ(header.at("MSG_NO_DATA"), static_cast<uint32_t>(MSG_NO_DATA));
    EXPECT_EQ(header.at("STR_RELEASE"), static_cast<uint32_t>(STR_RELEASE));
}

class StringTableCompilerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& path : written)
            std::remove(path.c_str());
    }
    std::string file(const std::string& name, const std::string& contents = "") {
        // Tests run in parallel processes, also of other builds on the machine: each has files of
        // its own.
        const std::string path = ::testing::TempDir() + "/strtable_test_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
        std::remove(path.c_str());
        if (!contents.empty())
            std::ofstream(path, std::ios::binary) << contents;
        written.push_back(path);
        return path;
    }
    // Runs the compiler; its exit status, and what it wrote to standard error in `errors`.
    int compile(const std::vector<std::string>& sources) {
        std::string command = std::string("'") + ksx_build::kStringTableCompiler + "' -o '" + table +
                              "' --header '" + header + "'";
        for (const auto& source : sources)
            command += " '" + source + "'";
        command += " 2> '" + errorFile + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        return status;
    }
    std::vector<std::string> written;
    std::string table = file("table.str");
    std::string header = file("names.h");
    std::string errorFile = file("errors.txt");
    std::string errors;
};

TEST_F(StringTableCompilerTest, RefusesANameGivenTwiceAndMalformedNames) {
    struct Case {
        const char* first;
        const char* second;
        const char* error;
    };
    const Case cases[] = {
        {"1 MSG_A \"One.\"\n2 MSG_A \"Two.\"\n", "", "a.str:2: name MSG_A already given to string 1 at "},
        {"1 MSG_A \"One.\"\n", "7 MSG_A \"Seven.\"\n", "b.str:1: name MSG_A already given to string 1 at "},
        {"1 MSG_A \"One.\"\n", "1 MSG_B \"One again.\"\n", "b.str:1: string 1 (MSG_A) already defined at "},
        {"1 \"One.\"\n1 MSG_A \"One again.\"\n", "", "a.str:2: string 1 already defined at "},
        {"1 msg_a \"One.\"\n", "", "a.str:1: expected a name"},
        {"1 MSG_A\"One.\"\n", "", "a.str:1: expected a name"},
        {"1 MSG_A\n", "", "a.str:1: expected a quoted text"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sources = {file("a.str", c.first)};
        if (*c.second)
            sources.push_back(file("b.str", c.second));
        EXPECT_NE(compile(sources), 0) << c.first << c.second;
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_EQ(readFile(header), "") << "no header from sources with errors";
    }
}

TEST_F(StringTableCompilerTest, WritesTheNamedTextsSortedByIdAndOnlyWhenTheyChange) {
    const std::string source =
        file("a.str", "# comment\n"
                      "20 STR_LABEL \"Label:\\t\"\n"
                      "3 MSG_LONG \"Improper use of missing data or missing data not implemented in this "
                      "command and more.\"\n"
                      "5 \"Unnamed text.\"\n"
                      "4 MSG_LINES \"First\\nsecond \\\\\"\n");
    ASSERT_EQ(compile({source}), 0) << errors;
    EXPECT_NE(readFile(header).find("#pragma once\n\n"
                                    "inline constexpr int MSG_LONG = 3; // Improper use of missing data or "
                                    "missing data not implemented in this ...\n"
                                    "inline constexpr int MSG_LINES = 4; // First second ...\n"
                                    "inline constexpr int STR_LABEL = 20; // Label:\n"),
              std::string::npos)
        << readFile(header);
    ASSERT_TRUE(host::openStringTable(table));
    std::string text;
    EXPECT_TRUE(host::loadString(4, text));
    EXPECT_EQ(text, "First\nsecond \\");
    EXPECT_TRUE(host::loadString(5, text));
    ASSERT_TRUE(host::openStringTable(ksx_build::kStringTable));

    // A change to an unnamed text leaves the header file alone (nothing that includes it rebuilds).
    struct stat before {};
    struct stat after {};
    ASSERT_EQ(stat(header.c_str(), &before), 0);
    std::string changed = readFile(source);
    changed.replace(changed.find("Unnamed text."), 13, "Another text.");
    std::ofstream(source, std::ios::binary) << changed;
    ASSERT_EQ(compile({source}), 0) << errors;
    ASSERT_EQ(stat(header.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

} // namespace

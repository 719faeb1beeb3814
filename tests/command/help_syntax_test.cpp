// The help's syntax source (resources/help/syntax.hlp): every command it describes is a word of
// the command dictionary, every built command of the dictionary has a syntax line, and every
// subcommand it lists is one that the command's reader accepts: the subcommands of the
// command-definition file for the commands defined there, the keywords named in the reader's
// sources for the others (their packed `kWords` tables and the other keyword texts they compare).
#include "app/startup/engine_reset.h"
#include "command/command_dictionary.h"
#include "command/command_dictionary_tables.h"
#include "commands/command_ids.h"
#include "services/statement_state.h"
#include "support/dictionary_word.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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

// Where a source's packed keyword table starts: `char kWords[] =`, or a name of the reader's own
// such as `kRegressWords` where sources compiled together each keep theirs apart; npos without one.
std::size_t keywordTableAt(const std::string& text) {
    for (std::size_t at = text.find("Words[] ="); at != std::string::npos;
         at = text.find("Words[] =", at + 1)) {
        std::size_t first = at;
        while (first > 0 && std::isalpha(static_cast<unsigned char>(text[first - 1])))
            --first;
        if (text[first] == 'k' && first >= 5 && text.compare(first - 5, 5, "char ") == 0)
            return first;
    }
    return std::string::npos;
}

// The packed four-letter keywords of the keyword table in a reader's source (adjacent literals
// joined).
std::set<std::string> packedKeywords(const std::string& source) {
    const std::string text = readAll(repoFile(source));
    std::set<std::string> out;
    const std::size_t at = keywordTableAt(text);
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

// Every 4-letter keyword that a source names in its upper-case string literals: a packed table
// ("NOCOWEIGCOEF...", adjacent literals joined) gives a keyword every four characters, a literal
// of up to four characters ("HLIN", "MU") is one keyword. Readers that compare words one by one
// instead of using a `kWords` table are checked this way.
std::set<std::string> sourceKeywords(const std::string& source) {
    const std::string text = readAll(repoFile(source));
    // The closing quote of the literal opened at `open` (escaped quotes skipped).
    const auto closing = [&text](std::size_t open) {
        std::size_t close = text.find('"', open + 1);
        while (close != std::string::npos && text[close - 1] == '\\')
            close = text.find('"', close + 1);
        return close;
    };
    std::set<std::string> out;
    std::size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string::npos) {
        if (pos > 0 && text[pos - 1] == '\'') { // the character literal '"'
            ++pos;
            continue;
        }
        std::string literal;
        std::size_t after = pos;
        while (after < text.size() && text[after] == '"') {
            const std::size_t close = closing(after);
            if (close == std::string::npos)
                return out;
            literal += text.substr(after + 1, close - after - 1);
            after = std::min(text.size(), text.find_first_not_of(" \t\r\n", close + 1));
        }
        pos = after;
        const bool keywords =
            !literal.empty() && literal[0] != ' ' && std::all_of(literal.begin(), literal.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
            });
        if (!keywords)
            continue;
        if (literal.size() <= 4)
            out.insert(key4(literal));
        else if (literal.size() % 4 == 0)
            for (std::size_t i = 0; i < literal.size(); i += 4)
                out.insert(literal.substr(i, 4));
    }
    return out;
}

// The reader sources of the described commands that are not in the command-definition file, by
// the command's key: the command's own reader and the shared readers of its subcommands.
const std::map<std::string, std::vector<std::string>> kReaders = {
    // calculations and data
    {"CENT", {"stats/basic/center.cpp"}},
    {"SET", {"data/entry/data_entry.cpp"}},
    {"READ", {"data/entry/data_entry.cpp"}},
    {"INSE", {"data/entry/data_entry.cpp"}},
    {"WRIT", {"data/write/write_command.cpp"}},
    {"DSET", {"data/dset/dset_command.cpp"}},
    {"TSET", {"data/entry/tset_command.cpp"}},
    {"SORT", {"data/sort/sort_command.cpp"}},
    {"NTOA", {"data/typechange/type_change.cpp"}},
    {"TEXT", {"data/typechange/type_change.cpp"}},
    {"DATE", {"data/typechange/type_change.cpp"}},
    {"NUME", {"data/typechange/type_change.cpp"}},
    {"COPY", {"data/manip/copy_command.cpp"}},
    {"SAMP", {"stats/dist/random.cpp"}},
    {"CATE", {"stats/basic/cutpoint_coding.cpp"}},
    {"NEW", {"files/file_commands.cpp"}},
    {"RETR", {"files/file_commands.cpp"}},
    {"SAVE", {"files/file_commands.cpp"}},
    {"OUTF", {"files/file_commands.cpp"}},
    {"PAPE", {"files/file_commands.cpp"}},
    {"ODBC", {"files/odbc/odbc_command.cpp"}},
    // basic statistics and distributions
    {"DESC", {"stats/basic/describe.cpp"}},
    {"STAT", {"stats/basic/stats_by_groups.cpp"}},
    {"TWOS", {"stats/basic/simple/two_sample.cpp"}},
    {"TWOT", {"stats/basic/simple/two_sample.cpp"}},
    {"KSTW", {"stats/basic/ks_two_sample.cpp"}},
    {"CHIS", {"stats/basic/chi_square_table.cpp"}},
    {"TABL", {"stats/tables/cross_tabulation.cpp"}},
    {"CDF", {"stats/dist/dist_command.cpp"}},
    {"PDF", {"stats/dist/dist_command.cpp"}},
    {"INVC", {"stats/dist/dist_command.cpp"}},
    {"RAND", {"stats/dist/dist_command.cpp"}},
    // regression and analysis of variance
    {"REGR", {"stats/regression/regress.cpp"}},
    {"STEP", {"stats/regression/stepwise.cpp"}},
    {"BREG", {"stats/regression/best_subsets.cpp"}},
    {"RREG", {"stats/regression/rank_regression.cpp"}},
    {"BLOG", {"stats/regression/logistic.cpp"}},
    {"OLOG", {"stats/regression/logistic.cpp"}},
    {"NLOG", {"stats/regression/logistic.cpp"}},
    {"PROB", {"stats/reliability/probit_run.cpp"}},
    {"LREG", {"stats/reliability/life_regression.cpp"}},
    {"LTES", {"stats/reliability/dist_analysis_reader.cpp"}},
    {"LTAB", {"stats/reliability/dist_analysis_reader.cpp"}},
    {"ONEW", {"stats/anova/oneway.cpp"}},
    {"TWOW", {"stats/anova/twoway.cpp"}},
    {"ANOV", {"stats/anova/balanced_anova.cpp"}},
    {"ANCO", {"stats/anova/balanced_anova.cpp"}},
    {"GLM", {"stats/glm/glm_reader.cpp"}},
    // nonparametrics
    {"MANN", {"stats/nonparametric/mann_whitney.cpp"}},
    {"STES", {"stats/nonparametric/nonparametric_support.cpp"}},
    {"WTES", {"stats/nonparametric/nonparametric_support.cpp"}},
    {"FRIE", {"stats/nonparametric/friedman.cpp"}},
    {"MOOD", {"stats/nonparametric/mood.cpp"}},
    // multivariate analysis and time series
    {"PCA", {"stats/multivariate/pca.cpp"}},
    {"FACT", {"stats/multivariate/factor_command.cpp"}},
    {"NAST", {"stats/multivariate/factor_command.cpp"}},
    {"DISC", {"stats/multivariate/discriminant_command.cpp"}},
    {"CLUO", {"stats/cluster/cluster_observations.cpp"}},
    {"CLUV", {"stats/cluster/cluster_variables.cpp"}},
    {"KMEA", {"stats/cluster/kmeans.cpp"}},
    {"CA", {"stats/correspondence/ca_command.cpp"}},
    {"MCA", {"stats/correspondence/mca_command.cpp"}},
    {"ARIM", {"stats/timeseries/arima_command.cpp"}},
    // exploratory data analysis and character graphs
    {"STEM", {"stats/eda/stem_and_leaf.cpp"}},
    {"MPOL", {"stats/eda/median_polish.cpp"}},
    {"CTAB", {"stats/eda/coded_table.cpp"}},
    {"RLIN", {"stats/eda/resistant_line.cpp"}},
    {"RSMO", {"stats/eda/resistant_smooth.cpp"}},
    {"ROOT", {"stats/eda/rootogram.cpp"}},
    {"CPLO", {"stats/eda/condensed_plot.cpp"}},
    {"DOTP", {"stats/eda/char_dotplot.cpp"}},
    {"LPLO", {"stats/eda/char_scatter.cpp"}},
    {"MPLO", {"stats/eda/char_scatter.cpp"}},
    {"TPLO", {"stats/eda/char_scatter.cpp"}},
    {"MTSP", {"stats/eda/char_tsplot.cpp"}},
    // graphs: the graph's own keywords, then the graph-level keywords every graph shares
    {"PLOT",
     {"graph/elements/plot_elements.cpp", "graph/requests/graph_keywords.cpp", "stats/eda/char_scatter.cpp"}},
    {"HIST",
     {"graph/types/histogram.cpp", "graph/requests/graph_keywords.cpp", "stats/eda/char_histogram.cpp"}},
    {"BOXP", {"graph/requests/graph_keywords.cpp", "stats/eda/char_boxplot.cpp"}},
    {"CHAR", {"graph/types/chart.cpp", "graph/requests/graph_keywords.cpp"}},
    {"TSPL",
     {"graph/requests/time_scale_readers.cpp", "graph/elements/plot_elements.cpp",
      "graph/requests/graph_keywords.cpp", "stats/eda/char_tsplot.cpp"}},
    {"MATR", {"graph/types/matrix_plot.cpp", "graph/requests/graph_keywords.cpp"}},
    {"CONT",
     {"graph/surfaces/contour_keywords.cpp", "graph/requests/graph_keywords.cpp",
      "stats/eda/char_contour.cpp"}},
    {"RSCO",
     {"graph/surfaces/design_model_plot.cpp", "graph/surfaces/contour_keywords.cpp",
      "graph/requests/graph_keywords.cpp"}},
    {"RSSU", {"graph/surfaces/design_model_plot.cpp", "graph/requests/graph_keywords.cpp"}},
    {"SIMP", {"graph/surfaces/simplex_design_plot.cpp", "graph/requests/graph_keywords.cpp"}},
    {"MIXC",
     {"graph/surfaces/mixture_contour_plot.cpp", "graph/surfaces/contour_keywords.cpp",
      "graph/requests/graph_keywords.cpp"}},
    {"MIXS",
     {"graph/surfaces/mixture_contour_plot.cpp", "graph/surfaces/three_d_plots.cpp",
      "graph/requests/graph_keywords.cpp"}},
    {"TRAC", {"graph/surfaces/mixture_contour_plot.cpp", "graph/requests/graph_keywords.cpp"}},
    {"PLTX", {"graph/surfaces/three_d_plots.cpp", "graph/requests/graph_keywords.cpp"}},
    {"SURF", {"graph/surfaces/three_d_plots.cpp", "graph/requests/graph_keywords.cpp"}},
    {"GSCA", {"graph/regions/scale_command.cpp"}},
    {"GSAV", {"graph/files/graph_file_commands.cpp"}},
    {"LAYO", {"graph/regions/graph_regions.cpp"}},
    // control charts
    {"XBAR", {"stats/control_charts/chart_commands.cpp"}},
    {"RCHA", {"stats/control_charts/chart_commands.cpp"}},
    {"SCHA", {"stats/control_charts/chart_commands.cpp"}},
    {"ICHA", {"stats/control_charts/chart_commands.cpp"}},
    {"MRCH", {"stats/control_charts/chart_commands.cpp"}},
    {"MACH", {"stats/control_charts/chart_commands.cpp"}},
    {"EWMA", {"stats/control_charts/chart_commands.cpp"}},
    {"PCHA", {"stats/control_charts/chart_commands.cpp"}},
    {"NPCH", {"stats/control_charts/chart_commands.cpp"}},
    {"CCHA", {"stats/control_charts/chart_commands.cpp"}},
    {"UCHA", {"stats/control_charts/chart_commands.cpp"}},
    // designed experiments
    {"FFDE", {"doe/factorial/ffdesign.cpp"}},
    {"FFAC", {"doe/factorial/ffactorial.cpp"}},
    {"SCDE", {"doe/mixture/mixture_design.cpp"}},
    {"SLDE", {"doe/mixture/mixture_design.cpp"}},
    {"EVDE", {"doe/mixture/mixture_design.cpp"}},
    {"PBDE", {"doe/factorial/pbdesign.cpp"}},
    {"FDES", {"doe/factorial/fdesign.cpp"}},
    {"BBDE", {"doe/surface/bbdesign.cpp"}},
    {"CCDE", {"doe/surface/ccdesign.cpp"}},
    // dynamic data exchange
    {"XDGE", {"dde/dde_commands.cpp"}},
    {"XDAD", {"dde/dde_commands.cpp"}},
};

// Sources with a `kWords` table that are not a command's reader named above: keyword lists of a
// subcommand's own options, and tests of the readers.
const std::set<std::string> kSubcommandOptionReaders = {
    "graph/files/graph_file_commands.cpp",      // GSAVE's options (file formats, REPLACE)
    "stats/cluster/dendrogram_subcommands.cpp", // DENDROGRAM's options of the cluster commands
    "fuzz/reader/reader_fuzz.cpp",              // the reader fuzz target's own table
};

// The words of the command dictionary that have no syntax line, and why.
const std::string kNoExecutor =
    "its definition is checked, then it answers \"not available\": no executor yet";
const std::map<std::string, std::string> kNoSyntax = {
    {"FINI", "not a command: answers as an unknown command"},
    {"ZZZZ", "not a command: answers as an unknown command"},
};

// The commands of the command-definition layer with the name of their executor, from the
// command table's defined commands ({"CORR", "mExecCorrelation"}, ...).
std::map<std::string, std::string> definitionExecutors() {
    std::map<std::string, std::string> out;
    for (const command_table::DefinedCommand& entry : command_table::kDefinedCommands)
        out[entry.key] = entry.executor;
    return out;
}

// The program's source folders (the tests and tools excluded).
const char* const kSourceFolders[] = {"app",      "base",    "command",  "data",        "dde",      "doe",
                                      "files",    "graph",   "graphdoc", "host",        "io",       "numeric",
                                      "services", "session", "stats",    "tablewidget", "worksheet"};

// Every name the program's sources register as an export (`registerExport("name", ...)`), and
// every executor name that the command table publishes: the command-definition layer finds a
// command's executor among them.
std::set<std::string> registeredExports() {
    namespace fs = std::filesystem;
    std::set<std::string> out;
    for (const command_table::Row& row : command_table::kRows)
        if (row.kind == command_table::RowKind::Defined && row.executorProvided)
            out.insert(row.executorName);
    for (const char* folder : kSourceFolders) {
        if (!fs::exists(repoFile(folder)))
            continue;
        for (const auto& item : fs::recursive_directory_iterator(repoFile(folder))) {
            if (item.path().extension() != ".cpp")
                continue;
            const std::string text = readAll(item.path().string());
            const std::string marker = "registerExport(\"";
            for (std::size_t pos = text.find(marker); pos != std::string::npos;
                 pos = text.find(marker, pos)) {
                pos += marker.size();
                out.insert(text.substr(pos, text.find('"', pos) - pos));
            }
        }
    }
    return out;
}

// Every word of the dictionary's tables (trimmed).
std::set<std::string> dictionaryWords() {
    using namespace dictionary;
    std::set<std::string> words;
    for (const ArithmeticWord& w : kArithmeticWords)
        words.insert(trimmed(w.word));
    for (int i = 0; i < kSessionWordCount; ++i)
        words.insert(trimmed(kSessionWords[i].word));
    for (int i = 0; i < kDirectoryWordCount; ++i)
        words.insert(trimmed(kDirectoryWords[i].word));
    for (int i = 0; i < kProGraphWordCount; ++i)
        words.insert(trimmed(kProGraphWords[i].word));
    for (int i = 0; i < kCharGraphWordCount; ++i)
        words.insert(trimmed(kCharGraphWords[i].word));
    for (const SpecialWord& w : kSpecialWords)
        words.insert(trimmed(w.word));
    for (const SpecialWord& w : kDesignWords)
        words.insert(trimmed(w.word));
    return words;
}

// The key under which HELP finds a syntax line: the first four letters of its first word.
std::string helpKey(const std::string& command) {
    std::string key = key4(command);
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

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
    ASSERT_GE(entries.size(), 280u);
    const auto defined = definedSubcommands();
    for (const Entry& entry : entries) {
        const std::string key = key4(entry.command);
        EXPECT_TRUE(isDictionaryWord(key)) << entry.command;
        std::set<std::string> accepted;
        if (entry.subcommands.empty())
            continue; // nothing to check against a reader
        if (const auto it = defined.find(key); it != defined.end()) {
            accepted = it->second;
        } else if (const auto reader = kReaders.find(helpKey(entry.command)); reader != kReaders.end()) {
            for (const std::string& source : reader->second) {
                const std::set<std::string> words = sourceKeywords(source);
                accepted.insert(words.begin(), words.end());
            }
        } else {
            ADD_FAILURE() << entry.command << ": no reader to check its subcommands against";
        }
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

TEST(HelpSyntax, EveryBuiltCommandOfTheDictionaryHasASyntaxLine) {
    std::set<std::string> described;
    for (const Entry& entry : syntaxEntries()) {
        const std::string key = helpKey(entry.command);
        EXPECT_TRUE(described.insert(key).second) << entry.command << ": a second syntax line for " << key;
    }
    const std::set<std::string> words = dictionaryWords();
    ASSERT_GT(words.size(), 300u);
    for (const std::string& word : words)
        EXPECT_TRUE(described.count(word) || kNoSyntax.count(word)) << word << " has no syntax line";
    for (const auto& [word, reason] : kNoSyntax) {
        EXPECT_TRUE(words.count(word)) << word;
        EXPECT_FALSE(described.count(word)) << word << " has a syntax line now: take it off the list";
    }
}

TEST(HelpSyntax, EveryReaderWithAKeywordTableIsNamed) {
    // The readers named for the syntax check, and the option lists that are not commands' readers,
    // cover every source that holds a packed keyword table.
    namespace fs = std::filesystem;
    std::set<std::string> named(kSubcommandOptionReaders);
    for (const auto& [key, sources] : kReaders)
        named.insert(sources.begin(), sources.end());
    for (const std::string& source : named)
        EXPECT_TRUE(fs::exists(repoFile(source))) << source;
    const fs::path root = repoFile("");
    int tables = 0;
    std::vector<std::string> folders(std::begin(kSourceFolders), std::end(kSourceFolders));
    folders.push_back("fuzz");
    for (const std::string& folder : folders) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& item : fs::recursive_directory_iterator(root / folder)) {
            if (item.path().extension() != ".cpp" ||
                keywordTableAt(readAll(item.path().string())) == std::string::npos)
                continue;
            ++tables;
            const std::string relative = fs::relative(item.path(), root).generic_string();
            EXPECT_TRUE(named.count(relative))
                << relative << " has a keyword table but names no command here";
        }
    }
    EXPECT_GT(tables, 50);
}

TEST(HelpSyntax, SourceKeywordsAreTheUpperCaseKeywordLiterals) {
    // A reader comparing its words one by one: its literals are its keywords.
    const std::set<std::string> chart = sourceKeywords("stats/control_charts/chart_commands.cpp");
    EXPECT_TRUE(chart.count("HLIN"));
    EXPECT_TRUE(chart.count("MU  "));
    EXPECT_FALSE(chart.count("TUKE"));
    // A packed table continued over several literals.
    const std::set<std::string> regress = sourceKeywords("stats/regression/regress.cpp");
    EXPECT_TRUE(regress.count("NOCO"));
    EXPECT_TRUE(regress.count("PRED"));
    EXPECT_TRUE(regress.count("PSDF"));
    EXPECT_FALSE(regress.count("TUKE"));
    // Message texts are not keywords.
    EXPECT_FALSE(chart.count("ALL "));
}

TEST(HelpSyntax, DefinedCommandsWithoutAnExecutorAreTheOnesWithoutASyntaxLine) {
    // A command of the command-definition layer whose executor no source registers answers "not
    // available" once its definition's checks pass: it has no syntax line, and one that gets its
    // executor must get its line (and leave the list).
    const std::set<std::string> exports = registeredExports();
    ASSERT_TRUE(exports.count("mExecCorrelation"));
    const auto executors = definitionExecutors();
    ASSERT_GT(executors.size(), 30u);
    for (const auto& [key, executor] : executors) {
        std::string word = key;
        while (!word.empty() && word.back() == ' ')
            word.pop_back();
        const auto listed = kNoSyntax.find(word);
        const bool listedAsWithoutExecutor = listed != kNoSyntax.end() && listed->second == kNoExecutor;
        EXPECT_EQ(listedAsWithoutExecutor, exports.count(executor) == 0) << word << " " << executor;
    }
    for (const auto& [word, reason] : kNoSyntax) {
        if (reason == kNoExecutor) {
            EXPECT_TRUE(executors.count(word)) << word;
        }
    }
}

// Every command page whose subcommands draw a graph (a subcommand line names GSAVE or one of the
// graph subcommands of the statistics commands) says how the graph is saved as a picture: a name
// ending in .png (HELP GSAVE), or, for a macro's pages, that they are saved as PNG.
TEST(HelpSyntax, EveryPageThatDrawsAGraphSaysHowToSaveAPicture) {
    const std::regex draws(
        R"(^- .*\b(GSAVE|GFITS|GNORMAL|GSERIES|GACF|GPACF|GSCREE|GSCORES|DENDROGRAM|PPLOT|)"
        R"(SPLOT|HPLOT|GHIST|GHISTOGRAM|GNHIST|GBOXPLOT|GDOTPLOT|GORDER|GVARIABLES?|)"
        R"(GLOADINGS|GEFFECTS|GPARETO)\b)");
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(repoFile("resources/help/commands"))) {
        const std::string text = readAll(entry.path().string());
        std::istringstream lines(text);
        bool graph = false;
        for (std::string line; std::getline(lines, line);)
            graph = graph || std::regex_search(line, draws);
        if (!graph)
            continue;
        ++pages;
        EXPECT_TRUE(text.find(".png") != std::string::npos || text.find("PNG") != std::string::npos)
            << entry.path().filename();
    }
    EXPECT_GT(pages, 40);
}

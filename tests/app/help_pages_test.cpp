// The help book answers every question the program asks it: every command of the syntax source,
// every subcommand of a written page, every generated dialog's Help button, every help topic
// number the program opens and every entry of the Help menu leads to a page. (The examples of the
// pages are run by tests/sessions/run_help_example.sh.)
#include "app/windows/help_book_access.h"
#include "app/windows/menu_source.h"
#include "command/command_dictionary_tables.h"
#include "command/dialog/dialog_record.h"
#include "host/help/help_book.h"
#include "host/help/help_service.h"
#include "support/box_recorder.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The commands that have no page yet, by their 4-letter key. The list may only shrink: a command
// given a page must leave it (the test fails while it is still here).
const std::set<std::string> kCommandsWithoutPage = {
#include "help_pages_missing.inc"
};

// The macros the program supplies (resources/macros/NAME.MAC, called as %NAME) that have no page
// yet; the same rule.
const std::set<std::string> kMacrosWithoutPage = {};

// The help topic numbers the program opens (a window's Help button or F1) that no page answers
// yet; the same rule.
const std::set<uint32_t> kTopicsWithoutPage = {
#include "help_topics_missing.inc"
};

// The dialogs the program builds itself (not from resources/dialogs/), each with the topic numbers
// of the main help that its boxes open (its Help button and F1): every box of a dialog opens the
// dialog's own page, which no other dialog shares.
struct DialogTopics {
    const char* dialog;
    std::vector<uint32_t> topics;
};
const DialogTopics kDialogs[] = {
    // Designed experiments.
    {"Create Factorial Design",
     {1610, 1611, 1612, 1613, 1614, 1615, 1616, 1617, 1618, 1619, 1620, 1621, 1622, 1643}},
    {"Define Custom Factorial Design", {1630, 1632, 1633, 1634}},
    {"Analyze Factorial Design", {1660, 1661, 1662, 1663, 1664, 1665, 1666, 1667, 1668, 1669}},
    {"Factorial Plots", {1680, 1681, 1682, 1683, 1684, 1685}},
    {"Contour/Surface Plots", {1690, 1691, 1692, 1693, 1694, 1695, 1760, 1761, 1762, 1763, 1764, 1765}},
    {"Overlaid Contour Plot",
     {1780, 1781, 1782, 1783, 1784, 1785, 1786, 1787, 1696, 1766, 1788, 1789, 1790, 1791}},
    {"Response Optimizer", {1770, 1771, 1772, 1773, 1774, 1775, 1776, 1777, 1778}},
    {"Create Response Surface Design", {1710, 1711, 1712, 1713, 1714, 1715, 1716}},
    {"Define Custom Response Surface Design", {1720, 1721, 1722}},
    {"Analyze Response Surface Design", {1750, 1751, 1752, 1753, 1754}},
    {"Select Optimal Design", {1850, 1851, 1852, 1853, 1854, 1861, 1862}},
    {"Create Mixture Design", {1510, 1511, 1512, 1513, 1514, 1515, 1517, 1518, 1519, 1523}},
    {"Define Custom Mixture Design", {1520, 1521, 1522, 1524}},
    {"Analyze Mixture Design", {1550, 1552, 1553, 1554}},
    {"Mixture Contour/Surface Plots", {1560, 1561, 1562, 1563, 1564, 1566}},
    {"Simplex Design Plot", {1567, 1570, 1571, 1572}},
    {"Response Trace Plot", {1565, 1580, 1581, 1582, 1583}},
    {"Create Taguchi Design", {1950, 1951, 1952, 1953, 1954, 1676, 1677}},
    {"Define Custom Taguchi Design", {1966}},
    {"Analyze Taguchi Design", {1955, 1956, 1957, 1958, 1959, 1960, 1967, 1968, 1969, 1670}},
    {"Predict Taguchi Results", {1961, 1671, 1962, 1963}},
    {"Modify Design",
     {1640, 1641, 1642, 1644, 1645, 1646, 1647, 1730, 1731, 1732, 1530, 1531, 1532, 1533, 1965, 1672, 1673,
      1674, 1675}},
    {"Display Design", {1650, 1651, 1540, 1964}},
    // Files, printing and projects.
    {"Open File", {13900}},
    {"Open Worksheet", {13901}},
    {"Open Project", {13902}},
    {"Save Worksheet As", {13903}},
    {"Save Project As", {13904}},
    {"Earlier Release Warning", {13905}},
    {"Add File to Project", {13906}},
    {"Worksheet Description", {13910, 13912}},
    {"Project Description", {13911, 13913}},
    {"Import Text", {9102}},
    {"Export Data", {9201}},
    {"Run an Exec", {9401}},
    {"Print Setup", {13955}},
    {"Print Window", {13950}},
    {"Save Session Window As", {13940}},
    {"Worksheet Font Selection", {2330}},
    {"Open Graph", {14000}},
    {"Save Graph As", {13944}},
    {"Project Options", {13927}},
    {"Related Documents", {1003, 1004, 1005}},
    {"Save Report As", {13945}},
    {"Report to Word Processor", {1010}},
    {"Font Selection", {55399}},
    {"Window Layout Preferences", {55390}},
    // Calculators.
    {"Calculator", {9550}},
    {"Query Database (ODBC)", {13935}},
    {"Query Database Use Rows", {13936}},
    // Graph windows and the graph editor.
    {"Graphics Preferences", {55387}},
    {"Set ID Variables", {55419}},
    {"Create Indicator Variable", {4280}},
    {"Manage Graphs", {55426}},
    {"Rename Graph", {55427}},
    {"Too Many Graphs", {55428}},
    {"Graphics Editing Preferences", {55404}},
    {"Rotate", {55409, 55410}},
    {"Align", {55411}},
    {"Font", {55422}},
    {"Size", {55423, 55424, 55425}},
    {"Graph Text", {55480}},
    {"Optimization Plot Level", {1779}},
};

// The dialogs above that still share a page with others (a page of the family they belong to);
// the list may only shrink: a dialog given a page of its own must leave it.
const std::set<std::string> kDialogsSharingAPage = {
#include "help_dialogs_sharing.inc"
};

// The other topic numbers the program opens: the Help menu's How Do I.
constexpr uint32_t kOtherTopics[] = {49168};

// The command keys of the syntax source (resources/help/syntax.hlp), each with the first words
// of its subcommand lines.
std::vector<std::pair<std::string, std::vector<std::string>>> syntaxCommands() {
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/../resources/help/syntax.hlp");
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == ' ') {
            const std::size_t first = line.find_first_not_of(' ');
            const std::string word = line.substr(first, line.find_first_of(" ;", first) - first);
            if (!out.empty() && !word.empty())
                out.back().second.push_back(word);
            continue;
        }
        out.push_back({line.substr(0, std::min<std::size_t>(4, line.find(' '))), {}});
    }
    return out;
}

bool bodyHolds(const host::HelpPage& page, const std::string& word) {
    for (const std::string& line : page.body) {
        std::size_t at = line.find(word);
        while (at != std::string::npos) {
            const bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(line[at - 1]));
            const std::size_t end = at + word.size();
            const bool endsWord = end >= line.size() || !std::isalnum(static_cast<unsigned char>(line[end]));
            if (startsWord && endsWord)
                return true;
            at = line.find(word, at + 1);
        }
    }
    return false;
}

TEST(HelpPages, EveryCommandHasAFullPageOrIsListedAsMissing) {
    const auto commands = syntaxCommands();
    ASSERT_GT(commands.size(), 250u);
    int full = 0;
    std::set<std::string> keys;
    for (const auto& [key, subcommands] : commands) {
        if (!keys.insert(key).second)
            continue;
        const host::HelpPage* page = host::findHelpPageForKey(key);
        if (page == nullptr) {
            EXPECT_TRUE(kCommandsWithoutPage.count(key)) << key << " has no help page";
            continue;
        }
        EXPECT_FALSE(kCommandsWithoutPage.count(key))
            << key << " has a page now: take it off help_pages_missing.inc";
        ++full;
        // A full page: words, an example, and every subcommand explained.
        EXPECT_FALSE(page->example().empty()) << page->id << " has no example";
        EXPECT_GE(page->body.size(), 6u) << page->id << " says too little";
        for (const std::string& sub : subcommands)
            EXPECT_TRUE(bodyHolds(*page, sub)) << page->id << " does not explain its subcommand " << sub;
    }
    for (const std::string& key : kCommandsWithoutPage)
        EXPECT_TRUE(keys.count(key)) << key << " is listed as missing but is no command";
    std::cout << "[ help ] " << full << " of " << keys.size() << " commands have a full page\n";
}

TEST(HelpPages, EverySuppliedMacroHasAPageOrIsListedAsMissing) {
    const std::filesystem::path folder =
        std::filesystem::path(ksxtest::testSourceDir()) / ".." / "resources" / "macros";
    std::set<std::string> macros;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".MAC")
            macros.insert("%" + entry.path().stem().string());
    ASSERT_FALSE(macros.empty());
    for (const std::string& macro : macros) {
        const host::HelpPage* page = host::findHelpPage(macro);
        if (page == nullptr)
            EXPECT_TRUE(kMacrosWithoutPage.count(macro)) << macro << " has no help page";
        else
            EXPECT_FALSE(kMacrosWithoutPage.count(macro)) << macro << " has a page now: take it off the list";
    }
    for (const std::string& macro : kMacrosWithoutPage)
        EXPECT_TRUE(macros.count(macro)) << macro << " is listed but not supplied";
}

TEST(HelpPages, ConsoleHelpPrintsThePage) {
    host::HelpRequest request;
    request.command = host::HELP_CONTEXT;
    request.key = "DESC";
    const std::vector<std::string> lines = host::helpLines(request);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "DESCRIBE: Descriptive statistics");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Example"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    DESCRIBE C...C"), lines.end());
    // A graphics variant opens its command's page.
    request.key = "_PLO";
    request.word = "PLOT";
    EXPECT_EQ(host::helpLines(request).front(), "PLOT: Scatter plot");
}

// A page written in UTF-8 (RESTART's example shows the session's header rule) is the program's
// own text once read: the console converts it for the terminal once, so it is not garbled.
TEST(HelpPages, APagesCharactersAreReadAsTheProgramsText) {
    const host::HelpPage* restart = host::findHelpPage("RESTART");
    ASSERT_NE(restart, nullptr);
    const std::vector<std::string> example = restart->example();
    const auto rule = std::find_if(example.begin(), example.end(), [](const std::string& line) {
        return line.find(" PM   ") != std::string::npos;
    });
    ASSERT_NE(rule, example.end());
    EXPECT_EQ(rule->substr(0, 3), "\x97\x97\x97");
}

// ABORT, typed on a subcommand line to drop the command, is no command of the dictionary, but the
// topic table knows it: HELP ABORT opens the page that tells it, not a bare "Help topic".
TEST(HelpPages, HelpOfAbortOpensTheSessionCommandsPage) {
    const host::HelpPage* page = host::findHelpPageForKey("ABOR");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->id, "Session Commands");
    EXPECT_TRUE(bodyHolds(*page, "ABORT"));
}

// HELP alone lists the commands by subject, the supplied macros among them (under Macros).
TEST(HelpPages, TheListOfCommandsHoldsTheSuppliedMacros) {
    const host::HelpPage* commands = host::findHelpPage("Session Commands");
    ASSERT_NE(commands, nullptr);
    std::set<std::string> listed;
    for (const auto& [subject, ids] : host::helpPageList(*commands))
        if (subject == "Macros")
            listed.insert(ids.begin(), ids.end());
    for (const char* id : {"MC", "DEBUG", "%FFMain", "%ContAmnt", "%SimProc", "%OverCont"})
        EXPECT_TRUE(listed.count(id)) << id;
}

TEST(HelpPages, EveryGeneratedDialogOpensItsPage) {
    ksxtest::BoxRecorder boxes; // the numbers without a dialog say so in a box
    int dialogs = 0, withCommandPage = 0;
    for (INT4 number = 1; number < 1000; ++number) {
        const std::optional<CmDialogRecord> record = mLoadDialogRecord(number);
        if (!record)
            continue;
        ++dialogs;
        const std::string id = "Dialog " + std::to_string(number);
        const host::HelpPage* page = host::findHelpPage(id);
        ASSERT_NE(page, nullptr) << id;
        for (int box = 0; box < record->boxCount(); ++box) {
            // What the dialog's Help button and F1 ask for.
            host::HelpRequest request;
            request.file = "KSX13.HLP";
            request.command = host::HELP_CONTEXT;
            request.context =
                static_cast<uint32_t>(number) * 100u + static_cast<uint16_t>(record->boxWord(box, 13));
            request.word = record->commandWord();
            request.key = request.word.substr(0, 4);
            request.title = record->poolText(record->boxWord(0, 9));
            EXPECT_EQ(host::resolveHelp(request).page, id) << id << " box " << box;
        }
        if (!page->command.empty() && host::findHelpPageForKey(page->command) != nullptr)
            ++withCommandPage;
    }
    EXPECT_GT(dialogs, 150);
    std::cout << "[ help ] " << dialogs << " dialogs have a page; " << withCommandPage
              << " of them are followed by their command's full page\n";
}

// The section kind a command gives its output is the topic of the output guide that Shift+F1 (the
// session's Lucidora) opens on that output: each opens the page of a command that gives it (some
// commands share a kind: TWOSAMPLE and TWOT, the simplex designs).
TEST(HelpPages, EveryOutputSectionKindOpensItsCommandsPageInTheGuide) {
    std::map<INT4, std::set<std::string>> kinds; // kind -> the pages of its commands
    auto add = [&kinds](const char* word, INT4 kind) {
        if (kind <= 0)
            return;
        const host::HelpPage* page = host::findHelpPageForKey(std::string(word, 4));
        ASSERT_NE(page, nullptr) << word;
        kinds[kind].insert(page->id);
    };
    for (const auto& w : dictionary::kSessionWords)
        add(w.word, w.sectionKind);
    for (const auto& w : dictionary::kProGraphWords)
        add(w.word, w.sectionKind);
    for (const auto& w : dictionary::kCharGraphWords)
        add(w.word, w.sectionKind);
    for (const auto& w : dictionary::kSpecialWords)
        add(w.word, w.sectionKind);
    for (const auto& w : dictionary::kDesignWords)
        add(w.word, w.sectionKind);
    ASSERT_GT(kinds.size(), 20u);
    for (const auto& [kind, pages] : kinds) {
        host::HelpRequest request;
        request.file = "KSX13LU.HLP";
        request.command = host::HELP_CONTEXT;
        request.context = static_cast<uint32_t>(kind);
        const std::string page = host::resolveHelp(request).page;
        EXPECT_TRUE(pages.count(page))
            << "topic " << kind << " opens \"" << page << "\", not " << *pages.begin();
    }
}

// A graph's topic in the output guide is its command's section kind plus a small number (the kinds
// lie 50 apart): one without a page of its own opens its command's page; a topic no command
// answers opens the guide's contents, not an empty window.
TEST(HelpPages, AGuideTopicWithoutAPageOfItsOwnOpensItsCommandsPage) {
    const struct {
        uint32_t topic;
        const char* page;
    } cases[] = {
        {19053, "RSREGRESS"}, // residuals against fits of a response surface fit
        {12101, "XBARCHART"},    {15101, "LTES"},    {15352, "LTAB"},
        {16004, "LREG"},         {17005, "PROBIT"},  {9250, "POWER"},
        {21051, "MROPTIMIZE"},   {1001, "DESCRIBE"}, // a topic of its own
        {99999, "Output Guide"},                     // no command's
    };
    for (const auto& c : cases) {
        host::HelpRequest request;
        request.file = "KSX13LU.HLP";
        request.command = host::HELP_CONTEXT;
        request.context = c.topic;
        EXPECT_EQ(host::resolveHelp(request).page, c.page) << c.topic;
    }
}

// The menu bar's items by command, each with its path as the user sees it ("Stat > EDA > Resistant
// Line": no access keys, no shortcut, no "...").
void menuPaths(const host::MenuTemplate& menu, const std::string& above,
               std::multimap<uint32_t, std::string>& out) {
    for (const host::MenuTemplate& item : menu.items) {
        std::string text = item.text.substr(0, item.text.find('\t'));
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        while (!text.empty() && text.back() == '.')
            text.pop_back();
        const std::string path = above.empty() ? text : above + " > " + text;
        if (item.id != 0)
            out.emplace(item.id, path);
        menuPaths(item, path, out);
    }
}

// A generated dialog's page says where the dialog is in the menus: the path of its menu item (of
// one of them, when several open it).
TEST(HelpPages, EveryGeneratedDialogPageNamesItsMenuItem) {
    host::MenuTemplate bar;
    std::string error;
    ASSERT_TRUE(mReadMenuSource(
        mMainMenuSource(),
        [](const std::string& name) -> std::optional<host::MenuTemplate> {
            return host::MenuTemplate{name, 0, {{"Design...", 40102}}};
        },
        bar, error))
        << error;
    std::multimap<uint32_t, std::string> paths;
    menuPaths(bar, "", paths);
    int checked = 0;
    for (INT4 number = 1; number < 1000; ++number) {
        const auto [first, last] = paths.equal_range(40000u + static_cast<uint32_t>(number));
        const host::HelpPage* page = host::findHelpPage("Dialog " + std::to_string(number));
        if (first == last || page == nullptr || !mLoadDialogRecord(number))
            continue;
        const auto opened = std::find_if(page->body.begin(), page->body.end(), [](const std::string& line) {
            return line.rfind("Opened by ", 0) == 0;
        });
        ASSERT_NE(opened, page->body.end()) << page->id;
        std::set<std::string> expected;
        for (auto it = first; it != last; ++it)
            expected.insert("Opened by " + it->second + ".");
        EXPECT_TRUE(expected.count(*opened))
            << page->id << ": " << *opened << " (the menus: " << first->second << ")";
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

// The page a topic number of the main help opens for a window titled `title`; empty when none.
std::string topicPage(uint32_t topic, const std::string& title = std::string()) {
    host::HelpRequest request;
    request.file = "KSX13.HLP";
    request.command = host::HELP_CONTEXT;
    request.context = topic;
    request.title = title;
    return host::resolveHelp(request).page;
}

TEST(HelpPages, EveryTopicNumberOpensAPageOrIsListedAsMissing) {
    int answered = 0, total = 0;
    auto check = [&](uint32_t topic, const std::string& title) {
        ++total;
        const std::string page = topicPage(topic, title);
        if (page.empty()) {
            EXPECT_TRUE(kTopicsWithoutPage.count(topic))
                << "topic " << topic << " (" << title << ") has no page";
            return;
        }
        EXPECT_FALSE(kTopicsWithoutPage.count(topic))
            << "topic " << topic << " has a page now: take it off help_topics_missing.inc";
        EXPECT_NE(host::findHelpPage(page), nullptr) << topic;
        ++answered;
    };
    for (const DialogTopics& dialog : kDialogs)
        for (const uint32_t topic : dialog.topics)
            check(topic, dialog.dialog);
    for (const uint32_t topic : kOtherTopics)
        check(topic, std::string());
    std::cout << "[ help ] " << answered << " of " << total << " topic numbers have a page\n";
}

// Each dialog's boxes open one page, the dialog's own: titled with the dialog's name and opened by
// no other dialog (but for the dialogs listed as still sharing their family's page).
TEST(HelpPages, EveryDialogOfTheProgramOpensAPageOfItsOwn) {
    std::map<std::string, std::vector<std::string>> dialogsOfPage;
    int own = 0;
    for (const DialogTopics& dialog : kDialogs) {
        const std::string first = topicPage(dialog.topics.front(), dialog.dialog);
        for (const uint32_t topic : dialog.topics)
            EXPECT_EQ(topicPage(topic, dialog.dialog), first)
                << dialog.dialog << ": topic " << topic << " opens another page than its first";
        if (first.empty())
            continue;
        dialogsOfPage[first].push_back(dialog.dialog);
        const host::HelpPage* page = host::findHelpPage(first);
        ASSERT_NE(page, nullptr) << first;
        const bool sharing = kDialogsSharingAPage.count(dialog.dialog) > 0;
        const bool named = page->id == dialog.dialog;
        EXPECT_EQ(named, !sharing) << dialog.dialog << " opens the page \"" << page->id << "\""
                                   << (sharing ? ": take it off help_dialogs_sharing.inc" : "");
        own += named ? 1 : 0;
    }
    for (const auto& [page, dialogs] : dialogsOfPage) {
        if (dialogs.size() < 2)
            continue;
        for (const std::string& dialog : dialogs) {
            EXPECT_TRUE(kDialogsSharingAPage.count(dialog)) << dialog << " shares the page " << page;
        }
    }
    for (const std::string& dialog : kDialogsSharingAPage)
        EXPECT_TRUE(std::any_of(std::begin(kDialogs), std::end(kDialogs),
                                [&](const DialogTopics& d) { return dialog == d.dialog; }))
            << dialog << " is listed as sharing but is no dialog of the table";
    std::cout << "[ help ] " << own << " of " << std::size(kDialogs) << " dialogs have a page of their own\n";
}

TEST(HelpPages, TheHelpMenuOpensItsPages) {
    struct Entry {
        const char* file;
        unsigned command;
        const char* page;
        host::HelpTarget::Pane pane;
    };
    const Entry entries[] = {
        {"KSX13.HLP", host::HELP_CONTENTS, "Contents", host::HelpTarget::Contents},
        {"KSX13.HLP", host::HELP_PARTIALKEY, "Contents", host::HelpTarget::Search},
        {"KSX13.HLP", host::HELP_HELPONHELP, "Using Help", host::HelpTarget::Page},
        {"KSX13SC.HLP", host::HELP_CONTENTS, "Session Commands", host::HelpTarget::Contents},
        {"KSX13SC.HLP", host::HELP_PARTIALKEY, "Session Commands", host::HelpTarget::Index},
        {"KSX13LU.HLP", host::HELP_CONTENTS, "Output Guide", host::HelpTarget::Contents},
        {"KSX13LU.HLP", host::HELP_PARTIALKEY, "Output Guide", host::HelpTarget::Search},
        {"KSX13US.HLP", host::HELP_CONTENTS, "Using the Output Guide", host::HelpTarget::Contents},
        {"KSX13TUT.HLP", host::HELP_CONTENTS, "Tutorials", host::HelpTarget::Contents},
    };
    for (const Entry& entry : entries) {
        host::HelpRequest request;
        request.file = entry.file;
        request.command = entry.command;
        const host::HelpTarget target = host::resolveHelp(request);
        EXPECT_EQ(target.page, entry.page) << entry.file << " " << entry.command;
        EXPECT_EQ(target.pane, entry.pane) << entry.file << " " << entry.command;
        EXPECT_NE(host::findHelpPage(target.page), nullptr) << entry.page;
    }
    // The output guide's topics: a command's output opens its page.
    host::HelpRequest guide;
    guide.file = "KSX13LU.HLP";
    guide.command = host::HELP_CONTEXT;
    guide.context = 1001; // the histogram of DESCRIBE
    EXPECT_EQ(host::resolveHelp(guide).page, "DESCRIBE");
}

TEST(HelpPages, ContentsIndexAndSearchLeadToPages) {
    const auto contents = mHelpContents();
    ASSERT_GE(contents.size(), 4u);
    EXPECT_EQ(contents.front().page, "Contents");
    // The menus with their dialogs, then the commands by subject.
    const auto menus = std::find_if(contents.begin(), contents.end(),
                                    [](const auto& e) { return e.text == "Menus and their dialogs"; });
    ASSERT_NE(menus, contents.end());
    EXPECT_FALSE(menus->items.empty());
    // The menus lead to the pages of the dialogs the program builds itself too.
    std::set<std::string> menuPages;
    const std::function<void(const std::vector<host::front::HelpBookAccess::ContentsEntry>&)> collect =
        [&](const auto& entries) {
            for (const auto& entry : entries) {
                if (!entry.page.empty())
                    menuPages.insert(entry.page);
                collect(entry.items);
            }
        };
    collect(menus->items);
    for (const char* page :
         {"Dialog 7", "Open Worksheet", "Save Project As", "Define Custom Factorial Design",
          "Define Custom Mixture Design", "Modify Design", "Display Design", "Predict Taguchi Results",
          "Response Optimizer", "Overlaid Contour Plot"})
        EXPECT_TRUE(menuPages.count(page)) << page << " is not in the contents of the menus";
    const auto index = host::helpIndex();
    const auto has = [&](const std::string& word, const std::string& page) {
        return std::any_of(index.begin(), index.end(),
                           [&](const host::HelpIndexEntry& e) { return e.word == word && e.page == page; });
    };
    EXPECT_TRUE(has("REGRESS", "REGRESS"));
    EXPECT_TRUE(has("GHISTOGRAM (REGRESS)", "REGRESS"));
    EXPECT_TRUE(has("1-Sample t (dialog)", "Dialog 7"));
    for (const host::HelpIndexEntry& entry : index)
        EXPECT_NE(host::findHelpPage(entry.page), nullptr) << entry.word;
    // No two entries read the same (whatever their case): a word of several pages names the page
    // of each entry, and a word of one page is listed once.
    std::map<std::string, std::string> shown;
    for (const host::HelpIndexEntry& entry : index) {
        std::string word = entry.word;
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        const auto [at, added] = shown.emplace(word, entry.page);
        EXPECT_TRUE(added) << entry.word << " leads to " << entry.page << " and to " << at->second;
    }
    EXPECT_TRUE(has("arithmetic (ADD)", "ADD"));
    EXPECT_TRUE(has("arithmetic (SUBTRACT)", "SUBTRACT"));
    EXPECT_TRUE(has("TRANSPOSE", "TRANSPOSE"));
    const std::vector<std::string> found = host::searchHelp("trimmed mean");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(std::count(found.begin(), found.end(), "DESCRIBE"), 1);
    EXPECT_TRUE(host::searchHelp("zzqqxx nothing").empty());
    // Every link of every page leads to a page.
    for (const host::HelpPage& page : host::helpPages()) {
        const std::string html = host::helpPageHtml(page);
        for (std::size_t at = html.find("href=\"page:"); at != std::string::npos;
             at = html.find("href=\"page:", at + 1)) {
            const std::size_t from = at + 11;
            const std::string target = html.substr(from, html.find('"', from) - from);
            EXPECT_NE(host::findHelpPage(target), nullptr) << page.id << " links to " << target;
        }
    }
}

// HELP at the console prints a page's lines as they are written (the help window joins them into
// paragraphs): a written line past 100 characters would run over the session's width. The
// example blocks and syntax lines, indented by four blanks, are the program's own lines and are
// left out, as are the header fields.
TEST(HelpPages, WrittenLinesFitTheConsole) {
    const std::filesystem::path help =
        std::filesystem::path(ksxtest::testSourceDir()) / ".." / "resources" / "help";
    int pages = 0;
    for (const char* folder : {"commands", "topics"}) {
        for (const auto& entry : std::filesystem::directory_iterator(help / folder)) {
            if (entry.path().extension() != ".page")
                continue;
            ++pages;
            std::ifstream in(entry.path());
            std::string line;
            bool body = false;
            for (int number = 1; std::getline(in, line); ++number) {
                body = body || line.empty();
                if (body && line.rfind("    ", 0) != 0) {
                    EXPECT_LE(line.size(), 100u) << entry.path().filename().string() << ":" << number;
                }
            }
        }
    }
    EXPECT_GT(pages, 300);
}

// A generated dialog's page is headed by the dialog's name, says what the dialog is for and how to
// do its task in numbered steps, and describes each control in words; its lines fit the console
// too. The dialogs of the Stat, Graph, Manip and Calc menus say what they are for in words of their
// own or of their kind (the probability distributions), not only in their command's first sentence.
TEST(HelpPages, AGeneratedDialogsPageSaysWhatItIsForAndHowToDoItsTask) {
    int pages = 0, ownWords = 0, commandWords = 0;
    std::vector<std::string> commandWordsOnly;
    for (INT4 number = 1; number < 1000; ++number) {
        const host::HelpPage* page = host::findHelpPage("Dialog " + std::to_string(number));
        if (page == nullptr)
            continue;
        ++pages;
        const std::string id = page->id;
        const std::vector<std::string> text = host::helpPageText(*page);
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_EQ(text.front(), page->title) << id;
        EXPECT_EQ(host::helpPageHtml(*page).rfind("<h2>" + page->title + "</h2>", 0), 0u) << id;
        ASSERT_FALSE(page->body.empty()) << id;
        const std::string& purpose = page->body.front();
        EXPECT_NE(purpose.rfind("Opened by ", 0), 0u) << id << ": no text says what the dialog is for";
        const auto has = [&](const std::string& line) {
            return std::find(page->body.begin(), page->body.end(), line) != page->body.end();
        };
        EXPECT_TRUE(has("## How to use it")) << id;
        EXPECT_TRUE(has("## The controls")) << id;
        bool firstStep = false, okStep = false;
        for (const std::string& line : page->body) {
            firstStep = firstStep || line.rfind("1. ", 0) == 0;
            okStep = okStep || line.find(". Press OK.") != std::string::npos;
            EXPECT_EQ(line.find("(option button)"), std::string::npos) << id << ": " << line;
            EXPECT_TRUE(line.rfind("- field ", 0) != 0 && line.rfind("- : ", 0) != 0) << id << ": " << line;
            if (line.rfind("    ", 0) != 0) {
                EXPECT_LE(line.size(), 100u) << id << ": " << line;
            }
        }
        EXPECT_TRUE(firstStep && okStep) << id << ": the steps of its task";
        const bool command = purpose.rfind("This dialog runs ", 0) == 0;
        EXPECT_NE(purpose.rfind("This dialog writes the command ", 0), 0u) << id << ": " << purpose;
        (command ? commandWords : ownWords) += 1;
        for (const char* menu : {"Stat", "Graph", "Manip", "Calc"})
            if (command && page->subject.rfind(menu, 0) == 0)
                commandWordsOnly.push_back(id + " (" + page->title + ")");
    }
    EXPECT_GT(pages, 150);
    EXPECT_TRUE(commandWordsOnly.empty()) << commandWordsOnly.size() << " pages, the first "
                                          << (commandWordsOnly.empty() ? "" : commandWordsOnly.front());
    std::cout << "[ help ] " << pages << " dialog pages: " << ownWords
              << " say what the dialog is for in words"
              << " of their own or of their kind, " << commandWords << " in their command's first sentence\n";
}

// The steps of a dialog's task are a numbered list in the help window.
TEST(HelpPages, ADialogsStepsAreANumberedList) {
    const host::HelpPage* page = host::findHelpPage("Dialog 72");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title, "Stack");
    const std::string html = host::helpPageHtml(*page);
    EXPECT_NE(html.find("<h3>How to use it</h3>\n<ol><li>In "), std::string::npos) << html;
    EXPECT_NE(html.find("</li><li>Press OK."), std::string::npos);
}

} // namespace

// Command help: the key of a request, the graphics-mode check, the topic table, the lines the
// console's help service prints, and the BRIEF subcommand.
#include "command/command_help.h"
#include "host/help/help_book.h"
#include "host/help/help_service.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "support/box_recorder.h"
#include "support/scan_fixture.h"

#include <cstring>

using namespace ksxtest;

namespace {

class HelpTest : public ScanTest {
protected:
    void TearDown() override {
        host::setHelpViewer({});
        ScanTest::TearDown();
    }
    // Runs the help request on `text` with professional graphics on or off; the key shown.
    std::string help(const std::string& text, bool professional, INT4 n = 0) {
        g_SessionControl.bProfessionalGraphics = professional ? 1 : 0;
        line(text);
        std::string shown = "<none>";
        host::setHelpViewer([&shown](const host::HelpRequest& request) {
            shown = request.command == host::HELP_CONTEXT ? request.key : "<contents>";
            return true;
        });
        mShowCommandHelp(n);
        return shown;
    }
};

TEST_F(HelpTest, KeyIsTheFirstTwoWordsAfterHelpOrQuestionMark) {
    line("  HELP regress  subc");
    EXPECT_EQ(mBuildHelpKey(), "REGRSUBC");
    line("?plot");
    EXPECT_EQ(mBuildHelpKey(), "PLOT    ");
    line("HELP + PLOT");
    EXPECT_EQ(mBuildHelpKey(), "        ");
    line("HELP %ANOVA-X");
    EXPECT_EQ(mBuildHelpKey(), "%ANO    ");
}

TEST_F(HelpTest, GraphicsModeChoosesTheTopicOrWritesAHint) {
    EXPECT_EQ(help("HELP PLOT", true), "_PLO");
    EXPECT_EQ(help("HELP PLOT", false), "PLOT");
    EXPECT_EQ(help("HELP HIST", false), "HIST");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(help("HELP LPLO", true), "LPLO");
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines()[0], "Use the GSTD command to switch to Standard Graphics before ");
    EXPECT_EQ(lines()[1], "using this command or subcommand.");
    mClearPendingOutput();
    EXPECT_EQ(help("HELP BOXP", false), "BOXP"); // in both modes
    EXPECT_EQ(help("HELP ENDL", false), "ENDL"); // professional only
    EXPECT_EQ(lines()[0], "Use the GPRO command to switch to Professional Graphics before ");
    mClearPendingOutput();
    EXPECT_EQ(help("HELP GPRO", false), "GPRO");
    EXPECT_EQ(help("HELP CONT", false), "CONT");
    EXPECT_TRUE(lines().empty());
    // The check leaves the statement as it was.
    EXPECT_EQ(std::string(g_StatementState.szCommandWord, 4), "    ");
    EXPECT_EQ(g_SessionControl.bProfessionalGraphics, 0);
}

TEST_F(HelpTest, SubcommandWithoutWordOpensTheTopicOfHelp) {
    EXPECT_EQ(help("HELP", false, 2), "HELP");
    EXPECT_EQ(mFindHelpTopic("HELPINSU"), kHelpTopicOfHelp);
    EXPECT_EQ(help("HELP", false, 0), "<contents>");
    EXPECT_NE(mFindHelpTopic("GRID"), 0);
    EXPECT_EQ(mFindHelpTopic("QQQQ"), 0);
}

TEST_F(HelpTest, ConsoleServicePrintsTheTopicAndItsDescription) {
    ASSERT_TRUE(host::openHelpIndex(
        std::string(std::getenv("KSX13_RESOURCES") ? std::getenv("KSX13_RESOURCES") : ".") +
        "/KSX13HLP.IDX"));
    host::HelpRequest request;
    request.command = host::HELP_CONTEXT;
    // A command with a page of the help book: its page.
    request.key = "REGR";
    const std::vector<std::string> regress = host::openHelp(request);
    ASSERT_GE(regress.size(), 5u);
    EXPECT_EQ(regress.front(), "REGRESS: Regression analysis");
    EXPECT_NE(std::find(regress.begin(), regress.end(), "    REGRESS C on K predictors C...C"),
              regress.end());
    EXPECT_NE(std::find(regress.begin(), regress.end(), "      NOCONSTANT"), regress.end());
    // Without a page (here: without the help book): the topic, its syntax line and description.
    const std::string resources = std::getenv("KSX13_RESOURCES") ? std::getenv("KSX13_RESOURCES") : ".";
    host::openHelpBook(resources + "/no such book");
    request.key = "BACK";
    EXPECT_EQ(host::openHelp(request),
              (std::vector<std::string>{"Help topic: BACK", "  BACK E...E",
                                        "  Hands its arguments to the loaded add-in libraries."}));
    ASSERT_TRUE(host::openHelpBook(resources + "/" + std::string(host::kHelpBookFile)));
    EXPECT_EQ(host::openHelp(request).front(), "BACK: Hand a command to an add-in library");
    request.key = "ZZZZ"; // no syntax line: the topic and its description
    EXPECT_EQ(host::openHelp(request),
              (std::vector<std::string>{"Help topic: ZZZZ", "  Not used in this version."}));
    request.key = "_PLO";
    request.word = "PLOT";
    EXPECT_EQ(host::openHelp(request).front(), "PLOT: Scatter plot");
    // The contents of the command help: the commands by subject.
    request.command = host::HELP_CONTENTS;
    request.file = kCommandHelpFile;
    request.key.clear();
    request.word.clear();
    EXPECT_EQ(host::openHelp(request).front(), "Session Commands: Session command help");
}

// A word the topic table does not hold asks for the contents, but the help opens the page that
// answers the word: a short form the dictionary takes (ABS, STD, SUB) or a LET function.
TEST_F(HelpTest, ShortFormsAndFunctionNamesOpenTheirPages) {
    const struct {
        const char* line;
        const char* page;
    } cases[] = {
        {"HELP ABS", "ABSOLUTE"},
        {"HELP std", "STDEV"},
        {"? SUB", "SUBTRACT"},
        {"HELP STANDARD", "STDEV"},
        {"HELP LOG", "LOGE"},
        {"HELP GAMMA", "LET"},
        {"HELP IGAMMA", "LET"},
        {"HELP mod", "LET"},
        {"HELP CEILING", "LET"},
        {"HELP PI", "LET"},
        {"HELP ABSOLUTE", "ABSOLUTE"},
        // A supplied macro by its whole name, though several share their first four letters.
        {"HELP %FFMain", "%FFMain"},
        {"? %ffcube", "%FFCube"},
        {"HELP %ContAmnt", "%ContAmnt"},
        {"HELP %CONTPROC", "%ContProc"},
        {"HELP %SimFour", "%SimFour"},
        {"HELP %MixOver", "%MixOver"},
        {"HELP %NOSUCH", "Session Commands"},
        {"HELP %FFM", "%FFMain"}, // the topic table's key of the macro
        {"HELP %ove", "%OverCont"},
        // Graph subcommands and the macro language's statements open the page that tells them.
        {"HELP AXIS", "PLOT"},
        {"HELP footnote", "PLOT"},
        {"HELP BAR", "CHART"},
        {"HELP VPOSITION", "PLTX"},
        {"HELP LIGHT", "SURFACE"},
        {"HELP IF", "MC"},
        {"HELP WHILE", "MC"},
        {"HELP MCOLUMN", "MC"},
        // A word that is not a command's key, or not that command's name, opens the page whose
        // id, title or index holds it; the command a key names stays the answer otherwise.
        {"HELP LOGISTIC", "BLOGISTIC"}, // an index entry "logistic regression"
        {"HELP KAPLAN", "LTES"},        // "Kaplan-Meier"
        {"HELP kaplan-meier", "LTES"},
        {"HELP CSV", "WOPEN"},
        {"HELP PNG", "GSAVE"},          // a command's page before the Save Graph As topic
        {"HELP T-TEST", "TTEST"},       // the id without its dash
        {"HELP Contents", "Contents"},  // not CONTOUR, whose first four letters these are
        {"HELP MISSING", "NMISS"},      // not LET (MISS is one of its functions)
        {"HELP REGRESSION", "REGRESS"}, // the key's own page holds the word
        {"HELP DESCRIPTIVE", "DESCRIBE"},
        {"HELP DESCRIB", "DESCRIBE"},
        {"HELP CONTOUR", "CONTOUR"},
        {"HELP GAMMA", "LET"}, // a dialog's title alone does not outweigh the key
        // A phrase, as one word and as its words; a command's first word keeps its key.
        {"HELP t test", "TTEST"},
        {"? T TEST", "TTEST"},
        {"HELP Using Help", "Using Help"},
        {"HELP using   help", "Using Help"},
        {"HELP one-sample t", "ONET"}, // its title
        {"HELP help using", "Using Help"},
        {"HELP REGRESS C1 C2 C3", "REGRESS"},
        {"HELP DESCRIBE C1", "DESCRIBE"},
        // A subcommand's word opens its command's page.
        {"HELP XPXINV", "REGRESS"},
        {"HELP residuals", "REGRESS"},
    };
    for (const auto& c : cases) {
        g_SessionControl.bProfessionalGraphics = 0;
        line(c.line);
        host::HelpRequest seen;
        host::setHelpViewer([&seen](const host::HelpRequest& request) {
            seen = request;
            return true;
        });
        mShowCommandHelp(0);
        const host::HelpTarget target = host::resolveHelp(seen);
        EXPECT_EQ(target.page, c.page) << c.line;
        EXPECT_EQ(target.pane == host::HelpTarget::Contents, std::string(c.page) == "Session Commands")
            << c.line;
    }
    mClearPendingOutput();
}

// On a subcommand line, a subcommand's word that several commands take opens the page of the
// command being given.
TEST_F(HelpTest, ASubcommandsWordOnItsCommandsLineOpensThatCommandsPage) {
    const struct {
        const char* word;
        const char* page;
    } cases[] = {{"GLM ", "GLM"}, {"REGR", "REGRESS"}, {"RSRE", "RSREGRESS"}};
    for (const auto& c : cases) {
        std::memcpy(g_FreeReadState.lastCommandWord, c.word, 4);
        line("HELP COOKD");
        host::HelpRequest seen;
        host::setHelpViewer([&seen](const host::HelpRequest& request) {
            seen = request;
            return true;
        });
        mShowCommandHelp(2);
        EXPECT_EQ(host::resolveHelp(seen).page, c.page) << c.word;
    }
    std::memcpy(g_FreeReadState.lastCommandWord, "    ", 4);
    mClearPendingOutput();
}

// A word that no page holds and no command key names lists the pages closest in spelling.
TEST_F(HelpTest, AnUnknownWordListsTheClosestPages) {
    const auto shown = [&](const std::string& text) {
        mClearPendingOutput();
        line(text);
        bool opened = false;
        host::setHelpViewer([&opened](const host::HelpRequest&) { return opened = true; });
        mShowCommandHelp(0);
        std::string all;
        for (const OutputLine& l : mGetPendingOutput())
            all += l.text + "\n";
        EXPECT_FALSE(opened) << text;
        return all;
    };
    const std::string frob = shown("HELP FROBNICATE");
    EXPECT_NE(frob.find("No help page answers FROBNICATE."), std::string::npos) << frob;
    const std::string typo = shown("HELP REGERSS");
    EXPECT_NE(typo.find("Closest pages: "), std::string::npos) << typo;
    EXPECT_NE(typo.find("REGRESS"), std::string::npos) << typo;
    // A subcommand of several commands names them all.
    const std::string cookd = shown("HELP COOKD");
    EXPECT_NE(cookd.find("COOKD is a subcommand of "), std::string::npos) << cookd;
    for (const char* command : {"GLM", "REGRESS", "RSREGRESS"})
        EXPECT_NE(cookd.find(command), std::string::npos) << cookd;
    const std::string phrase = shown("HELP frobnicate widgets");
    EXPECT_NE(phrase.find("No help page answers FROBNICATE WIDGETS."), std::string::npos) << phrase;
    mClearPendingOutput();
}

TEST_F(HelpTest, EveryDictionaryWordHasALineInTheHelpIndex) {
    ASSERT_TRUE(host::openHelpIndex(
        std::string(std::getenv("KSX13_RESOURCES") ? std::getenv("KSX13_RESOURCES") : ".") +
        "/KSX13HLP.IDX"));
    for (const char* word : {"ABS", "REGR", "HELP", "BASE", "XTA", "RSRE", "ZZZZ", "CCDE", "TSPL", "N"})
        EXPECT_TRUE(host::helpIndexDescription(word).has_value()) << word;
}

TEST_F(HelpTest, BriefSubcommandSetsTheLevelForTheCommand) {
    g_OutputState.iDetailLevel = 2;
    CmBriefSubcommand brief;
    EXPECT_TRUE(brief.mProcess({{"TITLE", 9}, {"BRIEF", 4}}));
    EXPECT_EQ(g_OutputState.iDetailLevel, 4);

    BoxRecorder boxes;
    CmBriefSubcommand bad;
    EXPECT_FALSE(bad.mProcess({{"BRIEF", 5}, {"BRIEF", 1}}));
    EXPECT_EQ(bad.mGetLevel(), 4); // kept, and the scan stopped
    EXPECT_EQ(g_OutputState.iDetailLevel, 4);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

} // namespace

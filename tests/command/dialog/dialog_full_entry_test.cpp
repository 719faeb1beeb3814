// Dialogs filled in every field, their sub-dialogs' too: the command text OK queues is the one a
// user would type for the same choices, and it runs at the session prompt without an error.
#include "command/dialog/dialog_run.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "commands/command_registration.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/window.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// What is entered in one box: texts typed, check boxes clicked, drop-down items chosen.
struct Entry {
    std::map<uint32_t, std::string> fills = {};
    std::vector<uint32_t> clicks = {};
    std::map<uint32_t, int> picks = {};
};

struct SubEntry {
    uint32_t button; // the main box's button that opens the sub-dialog
    Entry entry;
};

struct FullCase {
    INT4 dialog;
    Entry main;
    std::vector<SubEntry> subs;
    const char* command;
};

void enter(host::WindowId dialog, const Entry& entry) {
    for (const auto& [id, text] : entry.fills)
        host::setWindowText(host::childById(dialog, id), text);
    for (uint32_t id : entry.clicks)
        host::clickButton(dialog, id);
    for (const auto& [id, item] : entry.picks) {
        host::listSetSelection(dialog, id, item);
        host::sendMessage(dialog, host::WM_COMMAND, id, 0);
    }
}

const FullCase kCases[] = {
    {63,
     {{{6, "C1 C3"}, {11, "0:10/2"}}, {8, 14, 15}, {{7, 1}, {9, 2}}},
     {{18,
       {{{23, "Heights"},
         {25, "Two samples"},
         {27, "0.5 0.9 \"note\""},
         {29, "0.1 0.1 0.2 0.2"},
         {31, "0 0 0.1 0 0.1 0.1"},
         {33, "0.5 0.5"},
         {35, "Histograms"}}}},
      {19,
       {{{39, "1"},
         {41, "1 0 5 10"},
         {43, "2"},
         {45, "2 1 2"},
         {47, "1 0"},
         {49, "1 10"},
         {51, "0 1 0 1"},
         {53, "0.1 0.9 0.1 0.9"},
         {60, "kfull.gph"}},
        {58},
        {{54, 1}, {55, 2}, {56, 3}}}}},
     "HISTOGRAM C1 C3;\n  TRANSPOSE;\n  PERCENT;\n  CUMULATIVE;\n  CUTPOINTS 0:10/2;\n  SYMBOL;\n"
     "  CONNECT;\n  TITLE \"Heights\";\n  FOOTNOTE \"Two samples\";\n  TEXT 0.5 0.9 \"note\";\n"
     "  LINE 0.1 0.1 0.2 0.2;\n  POLYGON 0 0 0.1 0 0.1 0.1;\n  MARKER 0.5 0.5;\n  WTITLE \"Histograms\";\n"
     "  AXIS 1;\n  TICK 1 0 5 10;\n  GRID 2;\n  REFERENCE 2 1 2;\n  MINIMUM 1 0;\n  MAXIMUM 1 10;\n"
     "  FIGURE 0 1 0 1;\n  DATA 0.1 0.9 0.1 0.9;\n  FRAME;\n  NOLEGEND;\n  NOOVERLAY;\n  SAME;\n"
     "  GSAVE \"kfull.gph\".\n"},
    // The defaults write nothing: the scale stays Frequency, the intervals automatic.
    {63, {{{6, "C1"}}, {13}, {}}, {}, "HISTOGRAM C1;\n  BAR.\n"},
    {63,
     {{{6, "C1"}, {11, "4"}}, {17}, {{7, 2}, {9, 3}}},
     {},
     "HISTOGRAM C1;\n  DENSITY;\n  NINTERVAL 4;\n  AREA.\n"},
    {63, {{{6, "C1"}, {11, "2:8"}}, {16}, {{9, 1}}}, {}, "HISTOGRAM C1;\n  MIDPOINTS 2:8;\n  PROJECT.\n"},
    {64,
     {{{6, "C1 C3"}, {8, "C2"}}, {}, {}},
     {{9, {{{14, "By group"}}, {}, {}}}, {10, {{}, {}, {{46, 2}, {47, 3}}}}},
     "BOXPLOT C1 C3*C2;\n  TITLE \"By group\";\n  NOLEGEND;\n  NOOVERLAY;\n  SAME.\n"},
    {64, {{{6, "C1"}}, {}, {}}, {{10, {{}, {49}, {}}}}, "BOXPLOT C1;\n  TRANSPOSE.\n"},
    {71,
     {{{6, "C1 C3"}, {8, "C10 C11"}, {10, "C2 C1"}, {12, "C2"}}, {13, 14}, {}},
     {},
     "SORT C1 C3 C10 C11;\n  BY C2 C1;\n  DESCENDING C2;\n  NOCASE;\n  ASCII.\n"},
    {23,
     {{{6, "C1"}, {8, "C2"}, {11, "C3"}, {13, "C2"}}, {}, {}},
     {{9, {{}, {15, 16, 17, 18, 19, 20, 21}, {}}}},
     "GLM C1 = C2;\n  COVARIATES C3;\n  RANDOM C2;\n  RESIDUALS 'RESI1';\n  FITS 'FITS1';\n"
     "  SRESIDUALS 'SRES1';\n  TRESIDUALS 'TRES1';\n  COOKD 'COOK1';\n  DFITS 'DFIT1';\n  HI 'HI1'.\n"},
    // Distribution Analysis: censoring columns and value, actuarial intervals, every option.
    {74,
     {{{6, "C1"}, {8, "C2"}, {14, "10 2"}}, {}, {{11, 1}, {12, 1}}},
     {{15, {{{27, "C4"}, {29, "2"}}, {24}, {}}},
      {16, {{{39, "30"}, {41, "C5"}, {43, "90"}, {45, "5 8"}}, {}, {{46, 3}}}},
      {17, {{}, {49, 50, 51}, {}}},
      {18, {{}, {54, 55}, {}}}},
     "LTEST C1;\n  FREQUENCY C2;\n  NORMAL;\n  CENSOR C4;\n  CVALUE 2;\n  ITERATIONS 30;\n  STARTING C5;\n"
     "  CONFIDENCE 90;\n  BRIEF 2;\n  PARAMETERS 'PARA1';\n  LOGLIKELIHOOD 'LOGL1';\n  NMETHOD 2 10 2;\n"
     "  TIME 5 8;\n  SPLOT;\n  HPLOT;\n  PPLOT.\n"},
    // Least squares takes no iterations: the box is off and writes nothing.
    {74,
     {{{6, "C1"}, {10, "C4"}}, {}, {{11, 4}}},
     {{15, {{{30, "9"}}, {25}, {}}}, {16, {{{39, "30"}}, {37}, {}}}},
     "LTEST C1;\n  BY C4;\n  EXPONENTIAL;\n  UPTIME 9;\n  LSXY.\n"},
    {74,
     {{{6, "C1 C3"}}, {}, {{11, 2}}},
     {{15, {{{31, "10"}}, {26}, {}}}},
     "LTEST C1 C3;\n  LOGISTIC;\n  UPFAIL 10.\n"},
    {314,
     {{{6, "C3"}, {8, "C1"}}, {}, {{14, 3}}},
     {{15, {{{29, "99"}, {31, "5"}}, {}, {}}}, {16, {{}, {35}, {}}}, {17, {{}, {40}, {}}}},
     // The first case stored PARA1 already.
     "LTAB C3 C1;\n  LLOGISTIC;\n  CONFIDENCE 99;\n  PARAMETERS 'PARA2';\n  TIME 5;\n  PPLOT.\n"},
    // Individuals chart: historical parameters (so no Box-Cox), stages from a column and the
    // values that begin them, omitted subgroups, sigma limits, the display.
    {43,
     {{{6, "C1"}, {13, "6"}, {15, "1.5"}, {20, "3"}}, {10, 18}, {}},
     {{21, {{{28, "2 3"}, {30, "1 2 3"}}, {}, {{26, 2}}}},
      {22, {{{34, "Individuals"}, {36, "Plant A"}, {38, "C2"}, {43, "kchart.gph"}}, {39, 40}, {}}},
      {23, {{{47, "1 2"}, {49, "2 9"}, {51, "C2"}, {53, "2"}}, {}, {}}}},
     "ICHART C1;\n  MU 6;\n  SIGMA 1.5;\n  MMR;\n  RSPAN 3;\n  TEST 1 2;\n  DEFTESTS 2 9;\n  HPROCESS C2;\n"
     "  VALUES 2;\n  OMIT 2 3;\n  SLIMITS 1 2 3;\n  STAMP C2;\n  SYMBOL;\n  CONNECT;\n  TITLE "
     "\"Individuals\";\n"
     "  FOOTNOTE \"Plant A\";\n  GSAVE \"kchart.gph\".\n"},
    // Box-Cox turns the historical boxes off: what they hold is not written.
    {43, {{{6, "C1"}, {13, "6"}, {17, "0.5"}}, {11}, {}}, {}, "ICHART C1;\n  BOXCOX 0.5.\n"},
    // Values of stages need their column: without it their box is off.
    {44, {{{6, "C1"}}, {}, {}}, {{9, {{{33, "2"}, {39, "2"}}, {}, {}}}}, "MRCHART C1;\n  TEST 2.\n"},
    {40,
     {{{6, "C1"}, {8, "4"}}, {}, {}},
     {{10, {{}, {29}, {}}}, {11, {{{35, "1"}}, {}, {}}}},
     "XBAR C1 4;\n  TEST 1;\n  NOCHART.\n"},
    {47,
     {{{6, "C2"}, {8, "5"}}, {}, {}},
     {{9, {{{16, "1 2 3 4 5 6 7 8"}}, {}, {{14, 1}}}}},
     "PCHART C2 5;\n  ESTIMATE 1 2 3 4 5 6 7 8.\n"},
    {45, {{{6, "C1"}, {8, "2"}}, {}, {}}, {{10, {{}, {26, 27}, {}}}}, "EWMA C1 2;\n  SYMBOL;\n  CONNECT.\n"},
    {345, {{{6, "C6"}, {8, "C7"}}, {}, {}}, {}, "ATON C6 C7.\n"},
};

class DialogFullEntryTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        mRegisterAllCommands();
        // C1, C3 measurements (C3 below C1 in each row), C2 a three-level factor, C4 a two-level one.
        const double c1[] = {3.1, 4.0, 5.2, 6.9, 7.1, 9.4, 5.5, 6.1, 4.8, 7.7, 8.2, 6.6};
        const double c3[] = {2.0, 1.0, 4.5, 3.0, 6.5, 5.0, 3.3, 4.1, 2.2, 6.0, 5.1, 4.4};
        for (int row = 1; row <= 12; ++row) {
            mSetNumericCell(1, row, c1[row - 1]);
            mSetNumericCell(2, row, (row - 1) / 4 + 1);
            mSetNumericCell(3, row, c3[row - 1]);
            mSetNumericCell(4, row, (row - 1) % 2 + 1);
        }
        // C6 numbers written as text.
        mAllocateAlphaColumn(6, 3, 8);
        for (INT4 row = 1; row <= 3; ++row)
            mSetAlphaCell(6, row, std::to_string(row * 2).c_str());
        // C5 starting values of a two-parameter fit.
        mSetNumericCell(5, 1, 6.0);
        mSetNumericCell(5, 2, 1.8);
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetDialogMemory();
        SessionFixture::TearDown();
        mDeleteWorkBook();
        std::error_code ignored;
        // Several graphs go to numbered files named after the file's first five letters.
        for (const char* name : {"kfull.gph", "kfull001.gph", "kfull002.gph", "kchart.gph"})
            std::filesystem::remove(name, ignored);
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(DialogFullEntryTest, EveryFieldWritesWhatAUserWouldType) {
    for (const FullCase& c : kCases) {
        SCOPED_TRACE(c.command);
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        mResetDialogMemory();
        int shown = 0;
        std::size_t sub = 0;
        host::setDialogResponder([&](host::WindowId dialog) {
            // A refused entry opens its box again: give up rather than confirm it for ever.
            if (shown > 1 + static_cast<int>(c.subs.size()) + 2) {
                ++shown;
                host::clickButton(dialog, 2);
                return;
            }
            if (shown++ == 0) {
                enter(dialog, c.main);
                // Each sub-dialog opens over the main box, is filled and confirmed.
                for (const SubEntry& s : c.subs)
                    host::clickButton(dialog, s.button);
            } else if (sub < c.subs.size()) {
                enter(dialog, c.subs[sub++].entry);
            }
            host::clickButton(dialog, 1);
        });
        ASSERT_EQ(mRunDialogCommand(c.dialog), 1);
        EXPECT_EQ(shown, 1 + static_cast<int>(c.subs.size()));
        const std::string command = mPendingCommandSlot(2).value_or("");
        EXPECT_EQ(command, c.command);
        mSessionView().mClearAll();
        mBusyFlag(1);
        INT4 done = 0;
        for (int round = 0; round < 40 && mBusyFlag(2) != 0; ++round)
            if (!mRunSessionRound(done))
                break;
        mFlushMessages();
        const std::string session = sessionText();
        EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << session;
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes.front().text);
        boxes.boxes.clear();
    }
}

} // namespace

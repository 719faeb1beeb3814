// Create Taguchi Design and its pages: every line of the designs list is an array of the
// catalogue that holds the requested factors; the interactions offered and refused by array;
// the main dialog's kind and count, its OK checks and the pages they open; the Factors page's
// checks; the Interactions and Options pages and the command text they lead to, run as typed
// commands would be.
#include "app/hooks/hook_groups.h"
#include "command/cdl/cdl_command_control.h"
#include "command/cdl/cdl_registry.h"
#include "commands/command_registration.h"
#include "doe/menu/doe_menu.h"
#include "doe/oadesign/oa_catalogue.h"
#include "doe/taguchi/taguchi_analyze_dialog.h"
#include "doe/taguchi/taguchi_command_text.h"
#include "doe/taguchi/taguchi_design_dialog.h"
#include "doe/taguchi/taguchi_objects.h"
#include "doe/taguchi/taguchi_predict_dialog.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::vector<oacat::CatalogueArray> catalogue() {
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/../resources/designs/taguchi.des");
    std::ostringstream s;
    s << in.rdbuf();
    std::vector<oacat::CatalogueArray> arrays;
    std::string error;
    EXPECT_TRUE(oacat::mReadCatalogue(s.str(), arrays, error)) << error;
    return arrays;
}

TEST(TaguchiDesignRows, EveryLineIsAnArrayOfTheCatalogueThatHoldsTheFactors) {
    const std::vector<oacat::CatalogueArray> arrays = catalogue();
    ASSERT_FALSE(arrays.empty());
    for (INT4 kind = 0; kind <= 4; ++kind)
        for (INT4 n = 2; n <= mTaguchiMaxFactors(kind); ++n) {
            const std::vector<TaguchiDesignRow> rows = mTaguchiDesignRows(kind, n);
            ASSERT_FALSE(rows.empty()) << kind << " " << n;
            for (const TaguchiDesignRow& r : rows) {
                SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(n) + ":" +
                             mFormatTaguchiDesignRow(r));
                EXPECT_EQ(r.factors1 + (r.mixed ? r.factors2 : 0), n);
                const INT4 type = mTaguchiRowDesignType(r);
                INT4 c1 = 0, c2 = 0;
                ASSERT_TRUE(mTaguchiArrayColumns(type, r.mixed, c1, c2));
                EXPECT_LE(r.factors1, c1);
                EXPECT_LE(r.mixed ? r.factors2 : 0, c2);
                // the OADesign command finds an array of that type for the request
                const oacat::OARequest request{r.runs, r.levels1, r.factors1, r.mixed ? r.levels2 : 0,
                                               r.mixed ? r.factors2 : 0};
                bool found = false;
                for (const oacat::CatalogueArray& a : arrays) {
                    oacat::CmOAArrayHeader h = a.header;
                    INT4 t = 0;
                    found = found || (oacat::mMatchHeader(request, h, t) && t == type);
                }
                EXPECT_TRUE(found);
            }
        }
    // the page's examples
    EXPECT_EQ(mTaguchiDesignRows(0, 3).size(), 5u);
    EXPECT_EQ(mFormatTaguchiDesignRow(mTaguchiDesignRows(0, 3).front()), " L4          2 **  3");
    EXPECT_EQ(mFormatTaguchiDesignRow(mTaguchiDesignRows(4, 3).front()),
              " L8          4 **  1               2 **  2");
    const std::vector<TaguchiDesignRow> two = mTaguchiDesignRows(4, 2);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0].runs, 8);
    EXPECT_EQ(two[0].factors2, 1);
    const std::vector<TaguchiDesignRow> most = mTaguchiDesignRows(4, 26);
    ASSERT_EQ(most.size(), 1u);
    EXPECT_EQ(mFormatTaguchiDesignRow(most[0]), " L54         2 **  1               3 ** 25");
    INT4 twice12 = 0, twice11 = 0;
    for (const TaguchiDesignRow& r : mTaguchiDesignRows(4, 14)) {
        twice12 += r.runs == 36 && r.factors1 == 2 && r.factors2 == 12;
        twice11 += r.runs == 36 && r.factors1 == 3 && r.factors2 == 11;
    }
    EXPECT_EQ(twice12, 2);
    EXPECT_EQ(twice11, 2);
    INT4 c1 = 0, c2 = 0;
    EXPECT_TRUE(mTaguchiArrayColumns(mTaguchiRowDesignType({16, 4, 1, 2, 4, true}), true, c1, c2));
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(c2, 12);
    EXPECT_TRUE(mTaguchiDesignRows(1, 14).empty());
    EXPECT_EQ(mTaguchiDesignRows(1, 5).size(), 1u);
}

// A design as the Designs page leaves it for row `row` of the kind's list for n factors.
CmTaguchiDesign designOf(INT4 kind, INT4 n, std::size_t row) {
    CmTaguchiDesign d;
    d.m_eLevelType = kind;
    d.m_i4FactorCount = n;
    const TaguchiDesignRow r = mTaguchiDesignRows(kind, n).at(row);
    d.m_eOADesignType = mTaguchiRowDesignType(r);
    mTaguchiArrayColumns(d.m_eOADesignType, r.mixed, d.m_i4Columns1, d.m_i4Columns2);
    d.m_i4Runs = r.runs;
    d.m_i4Levels1 = r.levels1;
    d.m_i4Factors1 = r.factors1;
    d.m_i4Levels2 = r.mixed ? r.levels2 : 0;
    d.m_i4Factors2 = r.mixed ? r.factors2 : 0;
    d.m_bDesignSpecified = true;
    d.mResizeFactors();
    d.mSetDefaultFactorNames();
    return d;
}

std::vector<CmTaguchiTermRec> terms(const CmTaguchiDesign& d, const std::vector<std::string>& labels) {
    std::vector<CmTaguchiTermRec> out;
    for (const CmTaguchiTermRec& t : mTaguchiOfferedTerms(d))
        if (std::find(labels.begin(), labels.end(), t.m_strTerm) != labels.end())
            out.push_back(t);
    EXPECT_EQ(out.size(), labels.size());
    return out;
}

TEST(TaguchiInteractions, OfferedAndRefusedByArray) {
    struct Case {
        const char* what;
        CmTaguchiDesign design;
        std::size_t offered;
        std::vector<std::string> selected;
        UINT4 message;
        INT4 argument;
    };
    const CmTaguchiDesign l36 = designOf(4, 16, 8); // (36, 2, 3, 3, 13)
    ASSERT_EQ(l36.m_eOADesignType, 19);
    ASSERT_EQ(l36.m_i4Factors1, 3);
    const CmTaguchiDesign l54 = designOf(4, 26, 0);
    const std::vector<Case> cases = {
        {"L8 5 factors", designOf(0, 5, 0), 10, {"AB", "AC", "AD"}, MSG_TG_AT_MOST_INTERACTIONS, 2},
        {"L8 5 factors, two", designOf(0, 5, 0), 10, {"AB", "AC"}, 0, 0},
        {"L8 6 factors", designOf(0, 6, 0), 15, {"AB", "AC"}, MSG_TG_AT_MOST_INTERACTION, 1},
        {"L18 4 factors", designOf(4, 4, 5), 3, {"AB", "AC"}, MSG_TG_ONE_INTERACTION, 0},
        {"L36 3 and 13", l36, 39, {"AD", "BE"}, MSG_TG_ONE_THREE_LEVEL, 0},
        {"L36 one three-level factor", l36, 39, {"AD", "BD", "CD"}, 0, 0},
        {"L54 25", l54, 25, {"AB", "AC"}, MSG_TG_L54_TWO_LEVEL, 1},
        {"L54 25, one", l54, 25, {"AB"}, 0, 0},
        {"L27 5 factors",
         designOf(1, 5, 0),
         10,
         {"AB", "AC", "AD", "AE", "BC"},
         MSG_TG_TOO_MANY_INTERACTIONS,
         4},
        {"L27 5 factors, four", designOf(1, 5, 0), 10, {"AB", "AC", "AD", "AE"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mTaguchiInteractionsRefused(c.design), 0u);
        EXPECT_EQ(mTaguchiOfferedTerms(c.design).size(), c.offered);
        INT4 argument = -1;
        EXPECT_EQ(mTaguchiCheckInteractions(c.design, terms(c.design, c.selected), argument), c.message);
        if (c.message != 0) {
            EXPECT_EQ(argument, c.argument);
        }
    }
    EXPECT_EQ(terms(designOf(4, 4, 5), {"AB", "AC", "AD"}).size(), 3u); // the first factor with each other
    // L54 with eight three-level factors: interactions among them must share a factor
    const CmTaguchiDesign l54small = designOf(4, 9, 13);
    ASSERT_EQ(l54small.m_eOADesignType, 21);
    INT4 argument = 0;
    EXPECT_EQ(mTaguchiCheckInteractions(l54small, terms(l54small, {"BC", "DE"}), argument),
              MSG_TG_L54_COMMON);
    EXPECT_EQ(mTaguchiCheckInteractions(l54small, terms(l54small, {"BC"}), argument), MSG_TG_L54_SET);
    EXPECT_EQ(mTaguchiCheckInteractions(l54small, terms(l54small, {"AB", "BC", "BD"}), argument), 0u);
    // arrays and shapes that allow none
    EXPECT_EQ(mTaguchiInteractionsRefused(designOf(0, 3, 0)), MSG_TG_NO_INTERACTIONS_SHAPE); // L4, 3 factors
    EXPECT_EQ(mTaguchiInteractionsRefused(designOf(0, 2, 0)), 0u);
    EXPECT_EQ(mTaguchiInteractionsRefused(designOf(0, 3, 2)), MSG_TG_NO_INTERACTIONS_ARRAY); // L12
    EXPECT_EQ(mTaguchiInteractionsRefused(designOf(1, 3, 0)), MSG_TG_NO_INTERACTIONS_SHAPE); // L9, 3 factors
}

using Step = std::function<void(host::WindowId)>;

class TaguchiDesignDialogTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        host::WindowSpec spec;
        main = host::createWindow(spec);
        host::setMainWindow(main);
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::setMainWindow(0);
        host::destroyWindow(main);
        CommandSessionTest::TearDown();
        CDLCmndDef::mReset();
    }
    // Each dialog that opens (the pages too, in the order they open) gets the next step.
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        captions.clear();
        host::setDialogResponder([this](host::WindowId d) {
            captions.push_back(host::windowTitle(d));
            if (next < steps.size())
                steps[next++](d);
            else
                host::clickButton(d, host::IDCANCEL);
        });
    }
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    static void kind(host::WindowId d, INT4 k) {
        host::clickButton(d, kTGTwoLevel + static_cast<uint32_t>(k));
    }
    static void count(host::WindowId d, INT4 n) {
        host::listSetSelection(d, kTGFactorCount, n - 2);
        host::sendMessage(d, host::WM_COMMAND, kTGFactorCount | (1u << 16), 0);
    }
    static Step pickRow(int row, Step more = {}) {
        return [row, more](host::WindowId d) {
            host::listSetSelection(d, kTGDesignList, row);
            if (more)
                more(d);
            host::clickButton(d, host::IDOK);
        };
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes)
            out.push_back(b.text);
        return out;
    }
    static CmTaguchiDesign stored() {
        CmTaguchiDesign d;
        EXPECT_TRUE(mTaguchiFromBytes(mGetCurrentWorksheet()->mGetDesign().taguchiDesign, d));
        return d;
    }

    host::WindowId main = 0;
    std::vector<Step> steps;
    std::size_t next = 0;
    std::vector<std::string> captions;
    ksxtest::BoxRecorder boxes;
};

TEST_F(TaguchiDesignDialogTest, TheKindAndNumberOfFactorsStartTheDesignAfresh) {
    std::vector<std::string> items;
    std::vector<int> selections;
    bool factorsEnabled = true, optionsEnabled = true, afterDesigns = false;
    script({[&](host::WindowId d) {
                EXPECT_TRUE(host::isChecked(d, kTGTwoLevel));
                selections.push_back(host::listSelection(d, kTGFactorCount));
                factorsEnabled = host::isWindowEnabled(host::childById(d, kTGFactors));
                optionsEnabled = host::isWindowEnabled(host::childById(d, kTGOptions));
                count(d, 20);
                kind(d, 1); // 20 is not in the 2-to-13 list
                selections.push_back(host::listSelection(d, kTGFactorCount));
                items = host::listItems(d, kTGFactorCount);
                kind(d, 0);
                count(d, 10);
                kind(d, 1); // 10 is
                selections.push_back(host::listSelection(d, kTGFactorCount));
                host::clickButton(d, kTGDesigns);
                afterDesigns = host::isWindowEnabled(host::childById(d, kTGFactors));
                count(d, 9); // the array chosen is forgotten
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            pickRow(0), [](host::WindowId d) { host::clickButton(d, host::IDCANCEL); }});
    mDoTaguchiDesign();
    EXPECT_FALSE(factorsEnabled);
    EXPECT_FALSE(optionsEnabled);
    EXPECT_TRUE(afterDesigns);
    EXPECT_EQ(selections, (std::vector<int>{0, 0, 8}));
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items.back(), "13");
    EXPECT_EQ(messages(), std::vector<std::string>{"Please specify a design."});
    EXPECT_EQ(captions, (std::vector<std::string>{"Taguchi Design", "Taguchi Design - Design",
                                                  "Taguchi Design - Design"}));
    EXPECT_FALSE(mGetCurrentWorksheet()->mGetDesign().mHasTaguchiDesign());
}

TEST_F(TaguchiDesignDialogTest, TheFactorsPageChecksNamesLevelsColumnsAndTheSignal) {
    // L8 with 3 factors and a signal factor: OK without signal levels opens the Factors page.
    struct Attempt {
        std::vector<std::string> names, levels, columns;
        std::string signalName, signalLevels;
        const char* message;
    };
    const std::vector<Attempt> attempts = {
        {{"A", "B", "C"},
         {"1 2", "1 2", "1 2"},
         {"1", "2", "2"},
         "S",
         "1 2",
         "Column values must be unique."},
        {{"A", "B", "C"},
         {"1 2", "1 2", "1 2"},
         {"1", "2", "8"},
         "S",
         "1 2",
         "Column values must be within range of requested factors."},
        {{"A", "", "C"},
         {"1 2", "1 2", "1 2"},
         {"1", "2", "3"},
         "S",
         "1 2",
         "Factor names must not be empty."},
        {{"A", "B", "A"}, {"1 2", "1 2", "1 2"}, {"1", "2", "3"}, "S", "1 2", "Factor names must be unique."},
        {{"A", "B", "C"},
         {"1 2", "", "1 2"},
         {"1", "2", "3"},
         "S",
         "1 2",
         "Factor Level Values must not be empty."},
        {{"A", "B", "C"},
         {"1 2", "1 2 3", "1 2"},
         {"1", "2", "3"},
         "S",
         "1 2",
         "Number of Factor Level Values must match number of Factor Levels."},
        {{"A", "B", "C"},
         {"1 2", "5 5", "1 2"},
         {"1", "2", "3"},
         "S",
         "1 2",
         "At least two of the Factor Levels must be unique."},
        {{"Temp", "B", "C"},
         {"1 2", "1 2", "1 2"},
         {"1", "2", "3"},
         "TEMP",
         "1 2",
         "Signal name is already in use."},
        {{"A", "B", "C"},
         {"1 2", "1 2", "1 2"},
         {"1", "2", "3"},
         "S",
         "4",
         "Number of signal levels must be at least 2."},
        {{"A", "B", "C"}, {"1 2", "lo hi", "1 2"}, {"7", "2", "3"}, "S", "1:3", nullptr},
    };
    std::vector<Step> list;
    list.push_back([](host::WindowId d) {
        count(d, 3);
        host::clickButton(d, kTGDesigns);
        host::clickButton(d, host::IDOK); // the signal has no levels yet
        host::clickButton(d, host::IDOK);
    });
    list.push_back(pickRow(1, [](host::WindowId d) { host::clickButton(d, kTGSignal); }));
    std::vector<std::string> shownLevels;
    list.push_back([&attempts, &shownLevels](host::WindowId d) {
        shownLevels.push_back(ksxtest::tableCell(d, kTGFactorTable, kTGLevelValuesColumn, 0));
        for (const Attempt& a : attempts) {
            for (int32_t i = 0; i < 3; ++i) {
                const auto k = static_cast<std::size_t>(i);
                ksxtest::typeTableCell(d, kTGFactorTable, kTGNameColumn, i, a.names[k]);
                ksxtest::typeTableCell(d, kTGFactorTable, kTGLevelValuesColumn, i, a.levels[k]);
                ksxtest::typeTableCell(d, kTGFactorTable, kTGArrayColumn, i, a.columns[k]);
            }
            ksxtest::typeTableCell(d, kTGSignalTable, kTGSignalNameColumn, 0, a.signalName);
            ksxtest::typeTableCell(d, kTGSignalTable, kTGSignalLevelsColumn, 0, a.signalLevels);
            host::clickButton(d, host::IDOK);
        }
    });
    script(list);
    mDoTaguchiDesign();
    std::vector<std::string> expected = {"Please specify a signal column and levels."};
    for (const Attempt& a : attempts)
        if (a.message != nullptr)
            expected.push_back(a.message);
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(shownLevels, std::vector<std::string>{"1 2"});
    const CmTaguchiDesign d = stored();
    EXPECT_EQ(d.m_i4Runs, 8);
    EXPECT_EQ(d.m_eOADesignType, 2);
    EXPECT_TRUE(d.m_bDynamic);
    EXPECT_TRUE(d.m_bSignalSpecified);
    EXPECT_EQ(d.m_cmSignal.m_strLevelValues, "1 2 3");
    EXPECT_EQ(d.m_cmSignal.m_i4Column, 4);
    EXPECT_EQ(d.m_vcmFactors[1].m_strLevelValues, "\"lo\" \"hi\"");
    EXPECT_EQ(d.m_vcmFactors[0].m_strArrayColumn, "7");
    EXPECT_EQ(d.m_strFactorColumns, "C1-C3");
    // the queued command makes the design as typed text would
    const std::string joined = ksxtest::CommandSessionTest::joined(run({"NOTE"}));
    EXPECT_NE(joined.find("Signal:  S"), std::string::npos) << joined;
    EXPECT_EQ(column(1).size(), 24u);
}

TEST_F(TaguchiDesignDialogTest, InteractionsChooseTheColumnsAndCancelChangesNothing) {
    std::vector<std::string> available, selectedAfterAll;
    script({[](host::WindowId d) {
                count(d, 3);
                host::clickButton(d, kTGDesigns);
                host::clickButton(d, kTGFactors); // cancelled below: nothing changes
                host::clickButton(d, kTGFactors);
                host::clickButton(d, kTGOptions);
                host::clickButton(d, host::IDOK);
            },
            pickRow(1),
            [](host::WindowId d) {
                ksxtest::typeTableCell(d, kTGFactorTable, kTGNameColumn, 0, "Changed");
                host::clickButton(d, kTGToInteractions);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                EXPECT_EQ(ksxtest::tableCell(d, kTGFactorTable, kTGNameColumn, 0), "A");
                EXPECT_TRUE(host::isChecked(d, kTGToColumns));
                host::clickButton(d, kTGToInteractions);
                EXPECT_TRUE(host::isWindowEnabled(host::childById(d, kTGInteractions)));
                host::clickButton(d, host::IDOK); // asks to select interactions: OK opens the page
                host::clickButton(d, host::IDOK);
            },
            [&](host::WindowId d) {
                available = host::listItems(d, kTGAvailable);
                host::clickButton(d, host::IDOK); // nothing selected
                host::clickButton(d, kTGAddAll);
                selectedAfterAll = host::listItems(d, kTGSelected);
                host::clickButton(d, kResetDefaultsId);
                host::listSelectItemRange(d, kTGAvailable, 0, 0, true);
                host::clickButton(d, kTGAdd);
                host::doubleClickListItem(d, kTGAvailable, 0); // AC
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kTGStore);
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::isChecked(d, kTGStore));
                host::clickButton(d, host::IDOK);
            }});
    boxes.answers.push_back(host::IDOK);
    mDoTaguchiDesign();
    EXPECT_EQ(available, (std::vector<std::string>{"AB", "AC", "BC"}));
    EXPECT_EQ(selectedAfterAll, available);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"You must select interactions.", "You must select interactions."}));
    const CmTaguchiDesign d = stored();
    EXPECT_TRUE(d.m_bByInteractions);
    ASSERT_EQ(d.m_vipSelectedInteractions.size(), 2u);
    EXPECT_EQ(d.m_vipSelectedInteractions[1].m_strTerm, "AC");
    const std::string text = mBuildOADesignCommandText(d);
    EXPECT_NE(text.find("Interactions C1 C2 C1 C3"), std::string::npos) << text;
    EXPECT_EQ(text.find("Columns"), std::string::npos) << text;
    const std::string joined = ksxtest::CommandSessionTest::joined(run({"NOTE"}));
    EXPECT_EQ(joined.find("Error"), std::string::npos) << joined;
    EXPECT_EQ(column(3).size(), 8u);

    // an array that allows none: the Interactions button says so and opens nothing
    script({[](host::WindowId d) {
                count(d, 3);
                host::clickButton(d, kTGDesigns);
                host::clickButton(d, kTGFactors);
                host::clickButton(d, host::IDCANCEL);
            },
            pickRow(0),
            [](host::WindowId d) {
                host::clickButton(d, kTGToInteractions);
                host::clickButton(d, kTGInteractions);
                host::clickButton(d, host::IDCANCEL);
            }});
    boxes.boxes.clear();
    mDoTaguchiDesign();
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "No interactions can be estimated with the selected array and number of factors."});
    EXPECT_EQ(captions.size(), 3u);
}

TEST_F(TaguchiDesignDialogTest, WithoutStoringOnlyTheDesignCommandIsQueued) {
    script({[](host::WindowId d) {
                kind(d, 4);
                count(d, 2);
                host::clickButton(d, kTGDesigns);
                host::clickButton(d, kTGOptions);
                host::clickButton(d, host::IDOK);
            },
            pickRow(0),
            [](host::WindowId d) {
                host::clickButton(d, kTGStore);
                host::clickButton(d, host::IDOK);
            }});
    mDoTaguchiDesign();
    EXPECT_FALSE(mGetCurrentWorksheet()->mGetDesign().mHasTaguchiDesign());
    const std::string joined = ksxtest::CommandSessionTest::joined(run({"NOTE"}));
    EXPECT_NE(joined.find("L8(4**1 2**1)"), std::string::npos) << joined;
    EXPECT_NE(joined.find("Levels 1 2 3 4 1 2"), std::string::npos) << joined;
    EXPECT_EQ(joined.find("Name"), std::string::npos) << joined;
}

} // namespace

namespace {

// Analyze Taguchi Design on an L9 design of three factors (with a signal factor of levels 1 2
// when `dynamic`), responses in C5 and C6 (C4 too for a dynamic design holds the signal).
class TaguchiAnalyzeDialogTest : public TaguchiDesignDialogTest {
protected:
    void makeDesign(bool dynamic) {
        std::vector<Step> list = {[dynamic](host::WindowId d) {
                                      kind(d, 1);
                                      count(d, 3);
                                      host::clickButton(d, kTGDesigns);
                                      if (dynamic)
                                          host::clickButton(d, kTGFactors);
                                      host::clickButton(d, host::IDOK);
                                  },
                                  pickRow(0, [dynamic](host::WindowId d) {
                                      if (dynamic)
                                          host::clickButton(d, kTGSignal);
                                  })};
        if (dynamic)
            list.push_back([](host::WindowId d) {
                ksxtest::typeTableCell(d, kTGSignalTable, kTGSignalLevelsColumn, 0, "1 2");
                host::clickButton(d, host::IDOK);
            });
        script(list);
        mDoTaguchiDesign();
        run({"NOTE"});
        const std::size_t rows = dynamic ? 18 : 9;
        std::string y1, y2;
        for (std::size_t r = 0; r < rows; ++r) {
            y1 += " " + std::to_string(10 + (r * 7) % 5);
            y2 += " " + std::to_string(12 + (r * 3) % 4);
        }
        run({"SET C5", y1, "END", "SET C6", y2, "END"});
    }
    static CmTaguchiAnalysis analysis() {
        CmTaguchiAnalysis a;
        EXPECT_TRUE(mTaguchiFromBytes(mGetCurrentWorksheet()->mGetDesign().taguchiAnalysis, a));
        return a;
    }
    // The main dialog gets `main`; each page that opens is handled by `pages` by its caption.
    void analyze(const std::function<void(host::WindowId)>& main,
                 const std::function<void(const std::string&, host::WindowId)>& pages) {
        host::setDialogResponder([main, pages](host::WindowId d) {
            const std::string caption = host::windowTitle(d);
            if (caption == "Analyze Taguchi Design")
                main(d);
            else
                pages(caption, d);
        });
        mDoTaguchiAnalyze();
    }
};

TEST_F(TaguchiAnalyzeDialogTest, PagesChooseWhatTheRobustCallDoes) {
    makeDesign(false);
    analyze(
        [](host::WindowId d) {
            text(d, kTARResponses, "C5 C6");
            host::clickButton(d, kTAGraphs);
            host::clickButton(d, kTAStorage);
            host::clickButton(d, kTAOptions);
            host::clickButton(d, host::IDOK);
        },
        [](const std::string& caption, host::WindowId d) {
            if (caption == "Analyze Taguchi Design - Graphs") {
                host::clickButton(d, kTAGraphSN);
                host::clickButton(d, kTAGraphMeans);
                EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kTAInteractions)));
                host::clickButton(d, kTAGraphMeans);
                EXPECT_TRUE(host::isWindowEnabled(host::childById(d, kTAInteractions)));
                host::clickButton(d, kTAInteractions);
            } else if (caption == "Analyze Taguchi Design - Interactions") {
                EXPECT_EQ(host::listCount(d, kTATermsAvailable), 6);
                host::listSelectItemRange(d, kTATermsAvailable, 0, 0, true); // AB
                host::clickButton(d, kTATermsAdd);
                host::doubleClickListItem(d, kTATermsAvailable, 1); // BA
                host::clickButton(d, kTASeparateLayout);
            } else if (caption == "Analyze Taguchi Design - Storage") {
                host::clickButton(d, kTAStoreSN);
            } else if (caption == "Analyze Taguchi Design - Options") {
                host::clickButton(d, kTALarger);
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::isChecked(d, kTANominal2));
                host::clickButton(d, kTASmaller);
            }
            host::clickButton(d, host::IDOK);
        });
    const CmTaguchiAnalysis a = analysis();
    EXPECT_FALSE(a.m_bGraphSN);
    EXPECT_TRUE(a.m_bGraphMeans);
    EXPECT_TRUE(a.m_bStoreSN);
    EXPECT_EQ(a.m_i4SNKind, 3);
    EXPECT_EQ(a.m_i4StoreCount, 1);
    EXPECT_EQ(a.m_i4InteractionLayout, 1);
    ASSERT_EQ(a.m_vcmTerms.size(), 2u);
    EXPECT_EQ(a.m_vcmTerms[1].m_strTerm, "BA");
    EXPECT_EQ(stored().m_vipSelectedInteractions, a.m_vcmTerms); // the design's own, at once
    const std::string joined = ksxtest::CommandSessionTest::joined(run({"NOTE"}));
    for (const char* part :
         {"Response C5 C6", "Lower", "Snratio 'SNRA1'", "Gmeans", "Intsep C1 C2 C2 C1", "TSN", "Tmeans"})
        EXPECT_NE(joined.find(part), std::string::npos) << part << "\n" << joined;
    EXPECT_EQ(column(7).size(), 9u);
    const CmVariable* stored7 = mGetCurrentWorksheet()->mFindVariable(7, COLUMN_VARIABLE);
    ASSERT_NE(stored7, nullptr);
    EXPECT_EQ(stored7->mGetName(false).str(), "SNRA1");
}

TEST_F(TaguchiAnalyzeDialogTest, OkAndTheOptionsPageCheckWhatWasTyped) {
    makeDesign(false);
    boxes.boxes.clear();
    // one response is enough for larger-is-better, not once standard deviations are tabled
    analyze(
        [](host::WindowId d) {
            host::clickButton(d, host::IDOK); // no response
            text(d, kTARResponses, "C5");
            host::clickButton(d, host::IDOK); // nominal is best needs two
            host::clickButton(d, kTAOptions);
            host::clickButton(d, kTATables);
            host::clickButton(d, host::IDOK); // now standard deviations need two
            host::clickButton(d, kTATables);
            host::clickButton(d, host::IDOK);
        },
        [](const std::string& caption, host::WindowId d) {
            if (caption == "Analyze Taguchi Design - Options")
                host::clickButton(d, kTALarger);
            else if (caption == "Analyze Taguchi Design - Tables")
                host::clickButton(d, kTATableStdevs);
            host::clickButton(d, host::IDOK);
        });
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Select at least one response column.",
                              "You must select at least 2 responses for the selected analysis options.",
                              "You must select at least 2 responses for the selected analysis options."}));
    EXPECT_EQ(analysis().m_i4ResponseCount, 1);
    EXPECT_EQ(analysis().m_i4SNKind, 0);
    EXPECT_FALSE(analysis().m_bTableStdevs);
}

TEST_F(TaguchiAnalyzeDialogTest, TheReferencePointOfADynamicDesign) {
    makeDesign(true);
    ASSERT_TRUE(stored().m_bDynamic);
    boxes.boxes.clear();
    analyze(
        [](host::WindowId d) {
            text(d, kTARResponses, "C5 C6");
            host::clickButton(d, kTAOptions);
            host::clickButton(d, host::IDOK);
        },
        [](const std::string& caption, host::WindowId d) {
            ASSERT_EQ(caption, "Analyze Taguchi Design - Options");
            EXPECT_TRUE(host::isChecked(d, kTAUseReference));
            for (const auto& [y, s] : std::initializer_list<std::pair<const char*, const char*>>{
                     {"", "0"}, {"0", ""}, {"x", "0"}, {"0", "1e"}, {"1.5", "2"}}) {
                text(d, kTAYRef, y);
                text(d, kTASRef, s);
                host::clickButton(d, host::IDOK);
            }
        });
    EXPECT_EQ(messages(), (std::vector<std::string>{"Response reference value cannot be blank.",
                                                    "Signal reference value cannot be blank.",
                                                    "Response reference value must be numeric.",
                                                    "Signal reference value must be numeric."}));
    EXPECT_EQ(analysis().m_strYRef, "1.5");
    const std::string joined = ksxtest::CommandSessionTest::joined(run({"NOTE"}));
    EXPECT_NE(joined.find("Yref 1.5"), std::string::npos) << joined;
    EXPECT_NE(joined.find("Sref 2"), std::string::npos) << joined;

    // no fixed reference point: the fields are not checked
    analyze(
        [](host::WindowId d) {
            host::clickButton(d, kTAOptions);
            host::clickButton(d, host::IDOK);
        },
        [](const std::string&, host::WindowId d) {
            host::clickButton(d, kTANoReference);
            EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kTAYRef)));
            text(d, kTAYRef, "");
            host::clickButton(d, host::IDOK);
        });
    EXPECT_FALSE(analysis().m_bUseReference);
    EXPECT_EQ(analysis().m_strYRef, "1.5");
}

} // namespace

namespace {

class TaguchiPredictDialogTest : public TaguchiAnalyzeDialogTest {
protected:
    // An analysed L9 design: responses C5 C6 (or C5 alone, larger is better).
    void analysed(bool oneResponse) {
        makeDesign(false);
        analyze(
            [oneResponse](host::WindowId d) {
                text(d, kTARResponses, oneResponse ? "C5" : "C5 C6");
                if (oneResponse)
                    host::clickButton(d, kTAOptions);
                host::clickButton(d, host::IDOK);
            },
            [](const std::string&, host::WindowId d) {
                host::clickButton(d, kTALarger);
                host::clickButton(d, host::IDOK);
            });
        run({"NOTE"});
        boxes.boxes.clear();
    }
    void predict(const std::function<void(const std::string&, host::WindowId)>& act) {
        host::setDialogResponder([act](host::WindowId d) { act(host::windowTitle(d), d); });
        mDoTaguchiPredict();
    }
    static CmTaguchiPredict settings() {
        CmTaguchiPredict p;
        EXPECT_TRUE(mTaguchiFromBytes(mGetCurrentWorksheet()->mGetDesign().taguchiPredict, p));
        return p;
    }
};

TEST_F(TaguchiPredictDialogTest, TermsNeedTheirMainEffectsAndOkNeedsLevels) {
    analysed(false);
    std::vector<std::string> offered;
    int levelsOpened = 0;
    predict([&offered, &levelsOpened](const std::string& caption, host::WindowId d) {
        if (caption == "Predict Taguchi Results") {
            host::clickButton(d, kTPTerms);
            host::clickButton(d, host::IDOK); // no levels yet: the Levels page opens
            host::clickButton(d, host::IDCANCEL);
        } else if (caption == "Predict Taguchi Results - Terms") {
            host::clickButton(d, kTPRemoveAll);
            offered = host::listItems(d, kTPAvailable);
            host::clickButton(d, host::IDOK);              // nothing selected
            host::doubleClickListItem(d, kTPAvailable, 0); // A:A
            host::doubleClickListItem(d, kTPAvailable, 2); // AB
            host::clickButton(d, host::IDOK);
            host::doubleClickListItem(d, kTPAvailable, 0); // B:B
            host::clickButton(d, host::IDOK);
        } else {
            ++levelsOpened;
            EXPECT_EQ(host::listCount(d, kTPAvailable), -1);
            EXPECT_EQ(ksxtest::tableCell(d, kTPLevelTable, kTPLevelsColumn, 1), "");
            host::clickButton(d, host::IDCANCEL);
        }
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"A:A", "B:B", "C:C", "AB", "AC", "BC"}));
    EXPECT_EQ(levelsOpened, 1);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"No terms selected.",
                                        "To include the interaction \"AB\", term \"B\" must also be "
                                        "selected.",
                                        "No levels selected."}));
    EXPECT_TRUE(mGetCurrentWorksheet()->mGetDesign().taguchiPredict.empty());
}

TEST_F(TaguchiPredictDialogTest, LevelsChosenFromListsInCodedUnits) {
    analysed(false);
    predict([](const std::string& caption, host::WindowId d) {
        if (caption == "Predict Taguchi Results") {
            host::clickButton(d, kTPLevels);
            host::clickButton(d, kTPStore);
            host::clickButton(d, host::IDOK);
            return;
        }
        host::clickButton(d, kTPList);
        host::clickButton(d, kTPCoded);
        EXPECT_EQ(ksxtest::tableCell(d, kTPLevelTable, kTPLevelsColumn, 0), "1");
        ksxtest::typeTableCell(d, kTPLevelTable, kTPLevelsColumn, 1, "4");
        host::clickButton(d, host::IDOK); // not a level
        ksxtest::typeTableCell(d, kTPLevelTable, kTPLevelsColumn, 1, "3");
        ksxtest::typeTableCell(d, kTPLevelTable, kTPLevelsColumn, 2, "2");
        host::clickButton(d, host::IDOK);
    });
    EXPECT_EQ(messages(), std::vector<std::string>{"Levels don't match."});
    const CmTaguchiPredict p = settings();
    EXPECT_FALSE(p.m_bUseVariables);
    EXPECT_TRUE(p.m_bCodedLevels);
    EXPECT_FALSE(p.m_bStorePredictions);
    ASSERT_EQ(p.m_vcmListLevels.size(), 3u);
    EXPECT_EQ(p.m_vcmListLevels[1].m_strArrayColumn, "3");
    const std::string joined = ksxtest::CommandSessionTest::joined(run({"NOTE"}));
    for (const char* part : {"Levels 1 3 2", "Units 1 0", "NLevels 3 3 3", "Predicted values"})
        EXPECT_NE(joined.find(part), std::string::npos) << part << "\n" << joined;
}

// The Levels page's variable list: the columns of the design's length (a dynamic design's rows
// count every signal level) and the stored constants; Select writes the entry into the current
// row and moves on; in the list method the list is off.
TEST_F(TaguchiPredictDialogTest, LevelsPageOffersColumnsAndConstants) {
    makeDesign(true);
    analyze(
        [](host::WindowId d) {
            text(d, kTARResponses, "C5 C6");
            host::clickButton(d, host::IDOK);
        },
        [](const std::string&, host::WindowId d) { host::clickButton(d, host::IDOK); });
    run({"SET C7", "9(1)", "END", "SET C8", "18(2)", "END", "LET K1 = 2", "NAME K1 'Low'", "LET K2 = 3",
         "NOTE"});
    boxes.boxes.clear();
    std::vector<std::string> offered, cells;
    bool listOffInListMethod = false;
    predict([&](const std::string& caption, host::WindowId d) {
        if (caption == "Predict Taguchi Results") {
            host::clickButton(d, kTPLevels);
            host::clickButton(d, host::IDCANCEL);
            return;
        }
        offered = host::listItems(d, kVarListId);
        mTableControlSetFocus(host::childById(d, kTPLevelTable), kTPLevelsColumn, 1);
        host::listSetSelection(d, kVarListId, static_cast<int>(offered.size()) - 2);
        host::clickButton(d, kVarSelectId);
        host::doubleClickListItem(d, kVarListId, static_cast<int>(offered.size()) - 1);
        for (int32_t i = 0; i < 3; ++i)
            cells.push_back(ksxtest::tableCell(d, kTPLevelTable, kTPLevelsColumn, i));
        host::clickButton(d, kTPList);
        listOffInListMethod = !host::isWindowEnabled(host::childById(d, kVarListId));
        host::clickButton(d, host::IDCANCEL);
    });
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "C7     "), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "C8     "), 1);
    EXPECT_EQ(offered[offered.size() - 2], "K1     Low");
    EXPECT_EQ(offered.back(), "K2     ");
    EXPECT_EQ(cells, (std::vector<std::string>{"", "Low", "K2"}));
    EXPECT_TRUE(listOffInListMethod);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TaguchiPredictDialogTest, LevelColumnOfMissingValuesIsRefused) {
    analysed(false);
    run({"LET C7 = C5 * '*'", "NOTE"});
    predict([](const std::string& caption, host::WindowId d) {
        if (caption == "Predict Taguchi Results") {
            host::clickButton(d, kTPLevels);
            host::clickButton(d, host::IDCANCEL);
            return;
        }
        for (int32_t i = 0; i < 3; ++i)
            ksxtest::typeTableCell(d, kTPLevelTable, kTPLevelsColumn, i, "C7");
        host::clickButton(d, host::IDOK);
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_EQ(messages(), std::vector<std::string>{"The column \"C7\" contains all missing values."});
}

TEST(TaguchiPredictLevelsTest, ListFlagsFollowTheNamedVariable) {
    EXPECT_EQ(CmTaguchiPredictLevelsDlg::mListFlags(false, 0), 127);
    EXPECT_EQ(CmTaguchiPredictLevelsDlg::mListFlags(true, 0), 127);
    EXPECT_EQ(CmTaguchiPredictLevelsDlg::mListFlags(false, 2), 82);
    EXPECT_EQ(CmTaguchiPredictLevelsDlg::mListFlags(false, 1), 109);
    // coded units: level numbers, in columns or numeric constants
    EXPECT_EQ(CmTaguchiPredictLevelsDlg::mListFlags(true, 2), 207);
}

TEST_F(TaguchiPredictDialogTest, OneResponseLeavesNoStandardDeviationsToPredict) {
    analysed(true);
    bool stdevEnabled = true, stdevChecked = true;
    predict([&](const std::string& caption, host::WindowId d) {
        if (caption != "Predict Taguchi Results") {
            for (int32_t i = 0; i < 3; ++i)
                ksxtest::typeTableCell(d, kTPLevelTable, kTPLevelsColumn, i, "C1");
            host::clickButton(d, host::IDOK);
            return;
        }
        stdevEnabled = host::isWindowEnabled(host::childById(d, kTPStdev));
        stdevChecked = host::isChecked(d, kTPStdev);
        host::clickButton(d, kTPSN);
        host::clickButton(d, kTPMean);
        host::clickButton(d, kTPLevels);
        host::clickButton(d, host::IDOK); // nothing left to predict
        host::clickButton(d, kTPSN);
        host::clickButton(d, host::IDOK);
    });
    EXPECT_FALSE(stdevEnabled);
    EXPECT_FALSE(stdevChecked);
    EXPECT_EQ(messages(), std::vector<std::string>{"Select at least one characteristic to predict."});
    const CmTaguchiPredict p = settings();
    EXPECT_TRUE(p.m_bPredictSN);
    EXPECT_FALSE(p.m_bPredictMean);
    EXPECT_EQ(p.m_i4RunCount, 1);
    ASSERT_EQ(p.m_vcmVariableLevels.size(), 3u);
    EXPECT_EQ(p.m_vcmVariableLevels[2].m_strArrayColumn, "C1");
}

} // namespace

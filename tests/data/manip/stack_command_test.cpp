// STACK and UNSTACK: what the destinations take from their sources besides the values (display
// formats and value orders), which no typed command can set up or show.
#include "support/data_session_fixture.h"

#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "data/manip/stack_command.h"
#include "host/resource/strings.h"
#include "services/ksx_message.h"

#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class StackCommandTest : public DataSessionTest {
protected:
    void SetUp() override {
        // the message texts: the table built beside the program
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        DataSessionTest::SetUp();
    }
    using Groups = std::vector<std::vector<INT4>>;
    // Runs STACK or UNSTACK on a command object as the command-definition layer hands it over:
    // column groups, and the subcommands NEW or SUBSCRIPTS (with its column).
    static bool execute(bool stack, const Groups& sources, const Groups& destinations,
                        const char* subcommand = nullptr, INT4 subscripts = 0) {
        CDLStackUnstack command;
        command.mSetNames(stack ? "STACK" : "UNSTACK", "");
        for (const auto& [from, to] :
             {std::pair{&sources, &command.m_vpSrcGroups}, std::pair{&destinations, &command.m_vpDstGroups}})
            for (const std::vector<INT4>& numbers : *from) {
                auto group = std::make_unique<CDLParenGroup>();
                for (const INT4 n : numbers)
                    group->m_vParenArgs.emplace_back(CDL_ARG_COLUMN, column(n), false);
                to->push_back(std::move(group));
            }
        if (subcommand != nullptr) {
            auto sub = std::make_shared<CDLKSXCommand>();
            sub->mSetNames(subcommand, "");
            if (subscripts > 0)
                sub->m_vInputArgs.emplace_back(CDL_ARG_COLUMN, column(subscripts), false);
            EXPECT_TRUE(command.mAddSubcommand(sub, command.mGetName(), false));
        }
        const bool done = stack ? mExecStack(&command) : mExecUnstack(&command);
        mFlushMessages();
        return done;
    }
    static CmVariable* column(INT4 number) { return mGetCurrentWorksheet()->mGetVariable(number, 3); }
    static void setTexts(INT4 number, const std::vector<std::string>& texts) {
        ASSERT_TRUE(mAllocateAlphaColumn(number, static_cast<INT4>(texts.size()), 8));
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(mSetAlphaCell(number, static_cast<INT4>(i + 1), texts[i].c_str()));
    }
    static void setOrder(INT4 number, std::vector<const char*> order) {
        column(number)->cmVarData.mSetTextOrderFromChars(order.data(), static_cast<INT4>(order.size()),
                                                         false);
        column(number)->cmVarData.mSetValueOrder(ORDER_USER);
    }
    static std::vector<std::string> order(INT4 number) {
        std::vector<CmString> texts;
        INT4 count = 0;
        INT4 width = 0;
        column(number)->cmVarData.mGetTextOrder(texts, count, width);
        std::vector<std::string> out;
        for (const CmString& t : texts)
            out.push_back(t.str());
        return out;
    }
};

// The value order of text sources: kept when all groups agree, dropped with a note naming the
// destination when they differ, whether the destination is named or made in a new worksheet.
TEST_F(StackCommandTest, TextDestinationKeepsOnlyAnAgreedValueOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> secondOrder; // empty: the second source keeps the default order
        bool newWorksheet;
        INT4 destination;
        bool agreed;
    };
    // Each case has its own columns: sources C(10i+1) and C(10i+2), destination C(10i+5); the
    // case with a new worksheet comes last.
    const std::vector<Case> cases = {
        {"same orders", {"Low", "Mid", "High"}, false, 5, true},
        {"different orders", {"High", "Mid", "Low"}, false, 15, false},
        {"one without an order", {}, false, 25, false},
        {"new worksheet", {"High", "Mid", "Low"}, true, 2, false},
    };
    INT4 base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTexts(base + 1, {"Low", "High"});
        setTexts(base + 2, {"Mid", "Low", "High"});
        setOrder(base + 1, {"Low", "Mid", "High"});
        if (!c.secondOrder.empty())
            setOrder(base + 2, c.secondOrder);
        if (c.newWorksheet)
            EXPECT_TRUE(execute(true, {{base + 1}, {base + 2}}, {}, "NEW"));
        else
            EXPECT_TRUE(execute(true, {{base + 1}, {base + 2}}, {{base + 5}}));
        base += 10;
        const std::string shown = "C" + std::to_string(c.destination);
        EXPECT_EQ(mGetRCRowCt(3, c.destination), 5);
        EXPECT_EQ(shows("destination column " + shown + "."), !c.agreed) << sessionText();
        if (c.agreed) {
            EXPECT_EQ(column(c.destination)->cmVarData.mGetValueOrder(), ORDER_USER);
            EXPECT_EQ(order(c.destination), (std::vector<std::string>{"Low", "Mid", "High"}));
        } else {
            EXPECT_EQ(column(c.destination)->cmVarData.mGetValueOrder(), ORDER_ALPHABETICAL);
            EXPECT_TRUE(order(c.destination).empty());
        }
    }
}

// Each text destination whose sources disagree gets a note of its own.
TEST_F(StackCommandTest, EveryDestinationWithoutAnAgreedOrderIsNamed) {
    for (const INT4 c : {1, 2, 3, 4}) {
        setTexts(c, {"Low", "High"});
        setOrder(c,
                 c <= 2 ? std::vector<const char*>{"Low", "High"} : std::vector<const char*>{"High", "Low"});
    }
    EXPECT_TRUE(execute(true, {{1, 2}, {3, 4}}, {{5, 6}}));
    EXPECT_TRUE(shows("destination column C5.")) << sessionText();
    EXPECT_TRUE(shows("destination column C6.")) << sessionText();
}

// Destinations named on the command line take their sources' display formats, as columns made
// in a new worksheet do.
TEST_F(StackCommandTest, NamedDestinationsTakeTheSourcesDisplayFormat) {
    setNumbers(1, {1.5, 2.25});
    setNumbers(2, {3, 4});
    setNumbers(3, {1, 2});
    column(1)->mSetFormatKind(CLASS_DATETIME);
    // A destination with a format of its own loses it.
    setNumbers(5, {9});
    column(5)->mSetFormatKind(CLASS_EXPONENTIAL);

    ASSERT_TRUE(execute(true, {{1}, {2}}, {{5}}));
    EXPECT_EQ(numbers(5), (std::vector<double>{1.5, 2.25, 3, 4}));
    EXPECT_EQ(column(5)->mGetFormat()->mGetKind(), FORMAT_TIME);

    ASSERT_TRUE(execute(false, {{1}}, {{21}, {22}}, "SUBSCRIPTS", 3));
    EXPECT_EQ(numbers(21), (std::vector<double>{1.5}));
    EXPECT_EQ(column(21)->mGetFormat()->mGetKind(), FORMAT_TIME);
    EXPECT_EQ(column(22)->mGetFormat()->mGetKind(), FORMAT_TIME);
}

} // namespace

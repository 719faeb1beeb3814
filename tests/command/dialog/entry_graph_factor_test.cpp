// A graph-factor text box tells the graph table its item count and the length of its first
// column once its text passes the check; other boxes leave the counts alone.
#include "command/dialog/dialog_source.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_book.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

namespace {

// Element 1 is a graph-factor box of columns (flags 0x4002), element 2 an ordinary one.
const char* const kGraphFactorSource = R"(dialog 2
box "Main" 200 100 0 2
group 1 2 0
element button 0 10 60 40 14 -1 8="OK"
element text 16386 10 10 100 12 -1 7=0 8=-1 9=1 10=1 14=-1 17=-1 21=-1 24=1 29="Categories"
element text 2 10 30 100 12 -1 7=0 8=-1 9=1 10=1 14=-1 17=-1 21=-1 24=1 29="Variables"
end
)";

class EntryGraphFactorTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= (column == 3 ? 6 : 4); ++row)
                mSetNumericCell(column, row, row);
        std::string error;
        record = CmDialogRecord(mAssembleDialogRecord(kGraphFactorSource, 2, error));
        ASSERT_EQ(error, "");
        mBeginTableBook(&record);
        CmTableBookState& s = mTableBookState();
        s.factorElements = {1, 9};
        s.factorCounts = {0, 2};
    }
    void TearDown() override {
        mBeginTableBook(nullptr);
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    CmDialogRecord record;
    ksxtest::BoxRecorder boxes;
};

TEST_F(EntryGraphFactorTest, PassedBoxSetsTheGraphAndPointCounts) {
    const struct {
        int element;
        const char* text;
        int code, graphs, points, pairCount;
    } cases[] = {
        {1, "C1-C2", 0, 4, 4, 2},                         // two items; the first column has 4 rows
        {1, "C3", 0, 2, 6, 1},      {1, "", 0, 0, -1, 0}, // no items
        {2, "C1 C2", 0, 0, -1, 0},                        // not a graph-factor box: the counts stay
        {1, "C1 C3", 33, 0, -1, 0},                       // refused (unequal lengths): the counts stay
    };
    for (const auto& c : cases) {
        int start = 0, length = 0;
        const int code = mCheckElementText(record, c.element, c.text, start, length);
        EXPECT_EQ(code != 0, c.code != 0) << c.text << " " << code;
        const CmTableBookState& s = mTableBookState();
        EXPECT_EQ(s.graphCt, c.graphs) << c.text;
        EXPECT_EQ(s.pointCt, c.points) << c.text;
        EXPECT_EQ(s.factorCounts[0], c.pairCount) << c.text;
    }
}

} // namespace

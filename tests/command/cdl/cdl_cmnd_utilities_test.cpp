// Row utilities of the definition commands' executors: complete rows, variables of one length
// and copies of chosen rows.
#include "base/missing_value.h"
#include "command/cdl/cdl_cmnd_utilities.h"
#include "support/box_recorder.h"
#include "support/scan_fixture.h"

using namespace ksxtest;

namespace {

class CdlCmndUtilitiesTest : public ScanTest {
protected:
    CmVariable* column(INT4 n) { return sheet().mGetVariable(n, COLUMN_VARIABLE); }
    std::vector<double> values(INT4 n) {
        std::vector<double> out;
        for (INT4 r = 1; r <= column(n)->cmVarData.mGetRowCt(); ++r)
            out.push_back(column(n)->cmVarData.mGetNumeric(r, 1));
        return out;
    }
    BoxRecorder boxes;
};

TEST_F(CdlCmndUtilitiesTest, CompleteRowsOfColumnsOfOneLength) {
    setColumn(1, {1, kMissingValue, 3, 4});
    setColumn(2, {5, 6, kMissingValue, 8});
    setColumn(3, {1, 2});
    std::vector<INT4> rows{99};
    CDLCmndUtilities::mCheckColumnsSameLength({column(1), column(2)}, rows);
    EXPECT_EQ(rows, (std::vector<INT4>{1, 4}));
    CDLCmndUtilities::mCheckColumnSameLength(column(1), rows);
    EXPECT_EQ(rows, (std::vector<INT4>{1, 3, 4}));
    // Columns of different lengths, or none, are a caller's fault: nothing is done.
    for (const std::vector<CmVariable*>& bad :
         {std::vector<CmVariable*>{column(1), column(3)}, std::vector<CmVariable*>{}}) {
        rows = {99};
        CDLCmndUtilities::mCheckColumnsSameLength(bad, rows);
        EXPECT_EQ(rows, (std::vector<INT4>{99}));
    }
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(CdlCmndUtilitiesTest, VariablesOfOneLengthAreSelected) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {1, 2});
    setColumn(3, {4, 5, 6});
    std::vector<CmVariable*> selected;
    INT4 others = -1;
    CDLCmndUtilities::mSelectVariablesOfLength(3, {column(1), column(2), column(3)}, selected, others);
    EXPECT_EQ(selected, (std::vector<CmVariable*>{column(1), column(3)}));
    EXPECT_EQ(others, 1);
}

TEST_F(CdlCmndUtilitiesTest, ChosenRowsAndWholeColumnsAreCopied) {
    setColumn(1, {10, 20, 30, 40});
    setColumn(2, {0});
    CDLCmndUtilities::mCopyColumnValues(*column(1), *column(2));
    EXPECT_EQ(values(2), (std::vector<double>{10, 20, 30, 40}));
    CDLCmndUtilities::mCopyColumnRows({column(1)}, sheet(), {2, 4});
    EXPECT_EQ(values(1), (std::vector<double>{20, 40}));
    EXPECT_TRUE(CDLCmndUtilities::mHaveSameFormatKind(*column(1), *column(2)));
    // A listed row past the column's end gives the missing value.
    CDLCmndUtilities::mCopyColumnRows({column(2)}, sheet(), {4, 5, 1});
    EXPECT_EQ(values(2), (std::vector<double>{40, kMissingValue, 10}));
}

} // namespace

#include "worksheet/truetype_fonts.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TrueTypeTableTest : public ::testing::Test {
protected:
    void TearDown() override { mBuildTrueTypeTable(); }
};

TEST_F(TrueTypeTableTest, FacesAreSortedAndFoundInAnyCase) {
    mBuildTrueTypeTable({"Verdana", "Arial", "", "Tahoma", "Arial"});
    EXPECT_STREQ(mGetTrueTypeName(0), "Arial");
    EXPECT_STREQ(mGetTrueTypeName(1), "Tahoma");
    EXPECT_STREQ(mGetTrueTypeName(2), "Verdana");
    EXPECT_EQ(mGetTrueTypeName(3), nullptr);
    EXPECT_EQ(mGetTrueTypeName(-1), nullptr);
    EXPECT_EQ(mGetTrueTypePosition("VERDANA"), 2);
    EXPECT_EQ(mGetTrueTypePosition("verdana "), -1);
    EXPECT_EQ(mGetTrueTypePosition(""), -1);
    EXPECT_EQ(mGetTrueTypePosition("Symbol"), -1);
}

TEST_F(TrueTypeTableTest, TheBuiltInListStandsForTheDisplaysFaces) {
    mBuildTrueTypeTable();
    EXPECT_EQ(mGetTrueTypePosition("times new roman"), 3);
    EXPECT_STREQ(mGetTrueTypeName(0), "Arial");
}

TEST_F(TrueTypeTableTest, AFaceNameTooLongForAnEntryStopsTheTable) {
    ksxtest::BoxRecorder boxes;
    mBuildTrueTypeTable({"Verdana", std::string(64, 'X'), "Arial"});
    EXPECT_EQ(boxes.assertions(),
              (std::vector<std::string>{"mStrLen( (char*)lplf->elfFullName ) < sizeof ( TTNAME )"}));
    EXPECT_STREQ(mGetTrueTypeName(0), "Verdana");
    EXPECT_EQ(mGetTrueTypeName(1), nullptr);
    mBuildTrueTypeTable({std::string(63, 'Y')});
    EXPECT_EQ(mGetTrueTypePosition(std::string(63, 'y')), 0);
}

TEST_F(TrueTypeTableTest, EngineFormsUseBlankPaddedFields) {
    mBuildTrueTypeTable({"Arial", "Verdana"});
    char field[10];
    INT4 length = 10;
    mGetTrueTypeNameE(1, field, length);
    EXPECT_EQ(std::string(field, 10), "Verdana   ");
    EXPECT_EQ(length, 7);
    length = 4;
    mGetTrueTypeNameE(1, field, length);
    EXPECT_EQ(std::string(field, 4), "Verd");
    EXPECT_EQ(length, 4);
    length = 10;
    mGetTrueTypeNameE(2, field, length);
    EXPECT_EQ(std::string(field, 10), std::string(10, ' '));
    EXPECT_EQ(length, 0);

    INT4 position = 0;
    mGetTrueTypePositionE("verdana   ", 10, position);
    EXPECT_EQ(position, 1);
    mGetTrueTypePositionE("Tahoma", 6, position);
    EXPECT_EQ(position, -1);

    // Without TrueType faces every lookup fails.
    mFreeTrueTypeTable();
    mGetTrueTypePositionE("Arial", 5, position);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(mGetTrueTypePosition("Arial"), -1);
    EXPECT_EQ(mGetTrueTypeName(0), nullptr);
    length = 10;
    mGetTrueTypeNameE(0, field, length);
    EXPECT_EQ(length, 0);
}

} // namespace

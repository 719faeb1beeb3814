// Define Custom Factorial Design on the worksheet: the custom record's fields survive encoding, a
// general full factorial takes its levels from the data, the Designs page refuses a centre-point
// column of other values than 0 and 1 and a blocks column of more than 64 blocks, a coded design
// refuses a text factor, and Cancel leaves the worksheet's design as it was.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_state.h"
#include "doe/dialogs/custom_design_dialog.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "worksheet/worksheet.h"

#include <functional>

namespace {

TEST(CustomDesignRecord, FieldsSurviveEncodingAndOtherBytesAreKept) {
    CmCustomDesign c;
    c.kind = 1;
    c.factorColumns = {3, 1, 7};
    c.blocksColumn = 9;
    c.stdOrderColumn = 10;
    c.runOrderColumn = 11;
    c.factorsText = "C3 C1 'Time'";
    c.blocksText = "Day";
    c.stdOrderText = "StdOrder";
    c.runOrderText = "RunOrder";
    c.twoLevel = true;
    c.uncoded = true;
    CmDOEBlock base(static_cast<std::size_t>(CmDOEObj::kCustomBlockSize), 0);
    base[3430] = 7; // a byte the record keeps verbatim
    const CmDOEBlock b = mEncodeCustomBlock(c, base);
    ASSERT_EQ(b.size(), static_cast<std::size_t>(CmDOEObj::kCustomBlockSize));
    EXPECT_EQ(b[3430], 7);
    EXPECT_EQ(b[8], 3);
    EXPECT_EQ(b[216], 10);
    const CmCustomDesign d = mDecodeCustomBlock(b);
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.factorColumns, c.factorColumns);
    EXPECT_EQ(d.blocksColumn, 9);
    EXPECT_EQ(d.pointTypeColumn, 0);
    EXPECT_EQ(d.factorsText, c.factorsText);
    EXPECT_EQ(d.blocksText, "Day");
    EXPECT_EQ(d.runOrderText, "RunOrder");
    EXPECT_TRUE(d.twoLevel);
    EXPECT_TRUE(d.uncoded);
}

TEST(CustomDesignLevels, NumericLevelsSortedAscending) {
    EXPECT_EQ(mNumericLevelText({3, 1, 2.5}), "1 2.5 3");
}

class CustomDesignTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mForgetLastDesigns();
    }
    void TearDown() override {
        host::setDialogResponder({});
        CommandSessionTest::TearDown();
    }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& box : boxes.boxes)
            out.push_back(box.text);
        return out;
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(CustomDesignTest, GeneralFullFactorialTakesItsLevelsFromTheData) {
    setColumn(1, {1, 2, 3, 1, 2, 3});
    setColumn(2, {10, 10, 10, 20, 20, 20});
    script({[](host::WindowId d) {
        host::setWindowText(host::childById(d, kCusFactors), "C1 C2");
        host::clickButton(d, kCusGeneral);
        host::clickButton(d, host::IDOK);
    }});
    ASSERT_TRUE(mDoDefineCustomDesign(0));
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    const CmDOEObj& doe = mGetCurrentWorksheet()->mGetDesign();
    ASSERT_TRUE(doe.mHasCustomDesign());
    const CmDesignBlock design = mDecodeDesignBlock(doe.designBlock);
    EXPECT_EQ(design.type, DESIGN_GENERAL_FULL);
    EXPECT_EQ(design.runs, 6);
    ASSERT_EQ(design.factors.size(), 2u);
    EXPECT_EQ(design.factors[0].levelCount, 3);
    EXPECT_EQ(design.factors[0].levelText, "1 2 3");
    EXPECT_EQ(design.factors[1].levelText, "10 20");
    const CmCustomDesign custom = mDecodeCustomBlock(doe.customBlock);
    EXPECT_EQ(custom.factorColumns, (std::vector<INT4>{1, 2}));
    // StdOrder, RunOrder and Blocks were made; a general full factorial has no centre points.
    EXPECT_EQ(custom.stdOrderColumn, 3);
    EXPECT_EQ(custom.runOrderColumn, 4);
    EXPECT_EQ(custom.blocksColumn, 5);
    EXPECT_EQ(custom.pointTypeColumn, 0);
    EXPECT_EQ(column(4), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(CustomDesignTest, DesignsPageChecksCentrePointsAndBlocks) {
    setColumn(1, {-1, 1, -1, 1});
    setColumn(2, {-1, -1, 1, 1});
    setColumn(3, {0, 1, 2, 1});
    setColumn(4, {0, 1, 0, 1});
    script({[](host::WindowId d) {
                host::setWindowText(host::childById(d, kCusFactors), "C1 C2");
                host::clickButton(d, kCusDesigns);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCusCenterColumn);
                host::setWindowText(host::childById(d, kCusCenterField), "C3");
                host::clickButton(d, host::IDOK);
                host::setWindowText(host::childById(d, kCusCenterField), "C4");
                host::clickButton(d, kCusRunColumn);
                host::setWindowText(host::childById(d, kCusRunField), "C4");
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(0));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"The center point column in not valid.",
                                                    "Design columns must be unique."}));
    EXPECT_FALSE(mGetCurrentWorksheet()->mGetDesign().mHasCustomDesign());
}

TEST_F(CustomDesignTest, BlocksColumnOfMoreThan64BlocksIsRefused) {
    std::vector<double> a, b, blocks;
    for (INT4 r = 0; r < 65; ++r) {
        a.push_back(r % 2 == 0 ? -1 : 1);
        b.push_back(r % 4 < 2 ? -1 : 1);
        blocks.push_back(r + 1);
    }
    setColumn(1, a);
    setColumn(2, b);
    setColumn(3, blocks);
    script({[](host::WindowId d) {
                host::setWindowText(host::childById(d, kCusFactors), "C1 C2");
                host::clickButton(d, kCusDesigns);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCusBlocksColumn);
                host::setWindowText(host::childById(d, kCusBlocksField), "C3");
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(0));
    bool shown = false;
    for (const std::string& text : boxTexts())
        shown = shown || text.find("The maximum number of blocks is 64.") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST_F(CustomDesignTest, CodedDesignRefusesATextFactor) {
    setColumn(1, {-1, 1, -1, 1});
    run({"READ C2;", "FORMAT (A2).", "lo", "hi", "lo", "hi", "END"});
    script({[](host::WindowId d) {
                host::setWindowText(host::childById(d, kCusFactors), "C1 C2");
                host::clickButton(d, kCusLowHigh);
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCusCoded);
                host::setCheck(d, kCusUncoded, false);
                host::clickButton(d, host::IDOK);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(0));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "In a coded design, text columns cannot be selected (Column C2, Factor B).");
}

} // namespace

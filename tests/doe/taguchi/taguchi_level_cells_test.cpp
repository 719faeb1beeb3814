// The Levels page of Predict Taguchi Results, variables method: each refusal of a cell's column or
// constant has its own message, and text levels of a text factor are taken in uncoded units.
#include "command/cdl/cdl_registry.h"
#include "commands/command_registration.h"
#include "doe/taguchi/taguchi_level_cells.h"
#include "messages/message_ids.h"
#include "support/command_session.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

class TaguchiLevelCellsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void TearDown() override {
        CommandSessionTest::TearDown();
        CDLCmndDef::mReset();
    }
};

CmTaguchiFactorRec factor(INT4 column, const std::string& values) {
    CmTaguchiFactorRec f;
    f.m_i4Column = column;
    f.m_strLevels = values;
    f.m_strLevelValues = values;
    f.m_strLevelCount = "3";
    return f;
}

TEST_F(TaguchiLevelCellsTest, EachRefusalHasItsOwnMessage) {
    // C1 a text factor (lo, mid, hi), C2 a numeric one (10, 20, 30); level columns and constants.
    run({"OADESIGN 9 3 2;",
         "LEVELS \"lo\" \"mid\" \"hi\" 10 20 30;",
         "XMATRIX C1 C2.",
         "SET C5",
         "1 2",
         "END",
         "SET C6",
         "10 30",
         "END",
         "SET C7",
         "10 30 20",
         "END",
         "SET C8",
         "* *",
         "END",
         "LET C9(1) = \"lo\"",
         "LET C9(2) = \"hi\"",
         "LET C10(1) = \"x\"",
         "LET C10(2) = \"y\"",
         "DSET C11;",
         "DSTART '1/1/2020';",
         "DEND '2/1/2020';",
         "MONT 1.",
         "LET K1 = 2",
         "LET K2 = 20",
         "LET K3 = C8(1)",
         "LET K4 = \"mid\"",
         "NAME C6 'Lvl' K2 'KLvl'",
         "LET C12(1) = 1",
         "COPY C12 M1",
         "NAME M1 'Mat'"});
    CmWorksheet* w = mGetCurrentWorksheet();
    ASSERT_NE(w, nullptr);
    const std::vector<CmTaguchiFactorRec> factors{factor(1, "\"lo\" \"mid\" \"hi\""), factor(2, "10 20 30")};
    struct Case {
        const char* what;
        std::vector<std::string> cells;
        bool coded;
        UINT4 message;
        INT4 number, row;
    };
    const Case cases[] = {
        {"text levels of the text factor, values of the numeric one", {"C9", "Lvl"}, false, 0, 0, 0},
        {"level numbers in coded units", {"C5", "C5"}, true, 0, 0, 0},
        {"constants", {"K4", "KLvl"}, false, 0, 0, 0},
        {"blank", {"C9", ""}, false, MSG_TG_LEVELS_BLANK, 0, 1},
        {"a name in use by neither", {"Nothing", "C6"}, false, MSG_TG_NO_SUCH_VARIABLE, 0, 0},
        {"a matrix", {"C9", "Mat"}, false, MSG_TG_COLUMN_OR_CONSTANT, 0, 1},
        {"column number out of range", {"C4001", "C6"}, false, MSG_TG_INVALID_COLUMN_NAME, 0, 0},
        {"constant number out of range", {"K4", "K1001"}, false, MSG_TG_INVALID_CONSTANT_NAME, 0, 1},
        {"a constant after a column", {"C9", "K2"}, false, MSG_TG_COLUMN_NAME, 0, 1},
        {"a column after a constant", {"K4", "C6"}, false, MSG_TG_CONSTANT_NAME, 0, 1},
        {"numbers for a text factor", {"C5", "C6"}, false, MSG_TG_LEVEL_COLUMN_KIND, 5, 0},
        {"texts in coded units", {"C9", "C5"}, true, MSG_TG_LEVEL_COLUMN_KIND, 9, 0},
        {"another length", {"C9", "C7"}, false, MSG_TG_LEVEL_COLUMN_LENGTH, 7, 1},
        {"all missing", {"C5", "C8"}, true, MSG_TG_LEVEL_COLUMN_MISSING, 8, 1},
        {"a column not in use", {"C9", "C30"}, false, MSG_TG_LEVEL_COLUMN_EMPTY, 30, 1},
        {"a text constant for a numeric factor", {"K4", "K4"}, false, MSG_TG_LEVEL_CONSTANT_KIND, 4, 1},
        {"a missing constant", {"K1", "K3"}, true, MSG_TG_LEVEL_CONSTANT_MISSING, 3, 1},
        {"a constant not in use", {"K4", "K30"}, false, MSG_TG_LEVEL_CONSTANT_EMPTY, 30, 1},
        {"a date/time column", {"C11", "C11"}, true, MSG_TG_LEVEL_COLUMN_DATA, 11, 0},
        {"texts that are no levels", {"C10", "C6"}, false, MSG_TG_LEVELS_DONT_MATCH, 0, 0},
        {"a level number beyond the count", {"K1", "K2"}, true, MSG_TG_LEVELS_DONT_MATCH, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaguchiLevelRefusal r = mCheckTaguchiLevelCells(*w, factors, c.cells, c.coded);
        EXPECT_EQ(r.message, c.message);
        if (c.message != 0) {
            EXPECT_EQ(r.number, c.number);
            EXPECT_EQ(r.row, c.row);
        }
    }
}

} // namespace

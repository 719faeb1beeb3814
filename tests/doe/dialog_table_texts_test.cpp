// The cell texts of a design dialog's table column, read back trimmed.
#include "base/system_fonts.h"
#include "doe/core/dialog_table_texts.h"
#include "host/win/window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DialogTableTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::resetWindowModel();
        mResetTableControlClass();
        mCreateDialogFont();
        mTableControlRegister(&instance);
    }
    void TearDown() override {
        host::resetWindowModel();
        mResetTableControlClass();
    }
    int instance = 0;
};

TEST_F(DialogTableTextsTest, EachRowsTextTrimmed) {
    const host::WindowId parent = host::createWindow({});
    const host::WindowId table = mCreateTableControl(parent, 5, {0, 0, 304, 104});
    ASSERT_NE(table, 0u);
    TABLELAYOUT layout{36, 3, 4, 4, 3, 0, 0, 0, 0};
    mTableControlInit(table, &layout);
    struct Case {
        INT4 row;
        const char* typed;
        std::string read;
    };
    const Case cases[] = {{0, "  0.1 ", "0.1"}, {1, "Temp", "Temp"}, {2, "   ", ""}, {3, "\tA B\t", "A B"}};
    for (const Case& c : cases)
        mTableControlSetColumnString(table, 2, c.row, c.typed);
    // Texts left from an earlier read go.
    std::vector<CmString> texts{CmString("old")};
    mReadTableColumnStrings(table, 2, 4, texts);
    ASSERT_EQ(texts.size(), 4u);
    for (const Case& c : cases)
        EXPECT_EQ(texts[static_cast<std::size_t>(c.row)].str(), c.read) << c.row;
    // Another column's cells are empty.
    mReadTableColumnStrings(table, 1, 2, texts);
    EXPECT_EQ(texts, (std::vector<CmString>{CmString(""), CmString("")}));
}

} // namespace

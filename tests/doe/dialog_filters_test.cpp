// The dialog filters of the design dialogs and typed variable lists.
#include "doe/core/dialog_filters.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogFiltersTest, VariableLists) {
    const auto names = [](const std::string& name) { return name == "Fill rate" ? 9 : 0; };
    EXPECT_EQ(mParseVarList("C1 C3-C5 'Fill rate'", names), (std::vector<INT4>{1, 3, 4, 5, 9}));
    EXPECT_EQ(mParseVarList("C6-C3", names), (std::vector<INT4>{3, 4, 5, 6}));
    EXPECT_EQ(mParseVarList("C6 - C3 C10", names), (std::vector<INT4>{3, 4, 5, 6, 10}));
    EXPECT_TRUE(mParseVarList("", names).empty());
    // A range's last item begins the range after it: nothing before it is lost.
    EXPECT_EQ(mParseVarList("C1-C3-C5", names), (std::vector<INT4>{1, 2, 3, 4, 5}));
    EXPECT_EQ(mParseVarList("C8 C1-C2-C3", names), (std::vector<INT4>{8, 1, 2, 3}));
}

TEST(DialogFiltersTest, MisplacedDashesOfTypedLists) {
    struct Case {
        const char* text;
        INT4 fault;
        const char* item;
    };
    const Case cases[] = {
        {"C1-C4", DASH_WELL_PLACED, ""},          {"C4 - C1 C7-C9", DASH_WELL_PLACED, ""},
        {"'Yield - 2' C3", DASH_WELL_PLACED, ""}, {"", DASH_WELL_PLACED, ""},
        {"C1-C3-C5", DASH_AFTER_RANGE, "C3"},     {"C1 - 'Fill rate' - C9", DASH_AFTER_RANGE, "Fill rate"},
        {"C1-", DASH_WITHOUT_ITEM, "C1-"},        {"- C3", DASH_WITHOUT_ITEM, "-C3"},
        {"C1--C3", DASH_WITHOUT_ITEM, "C1-"},     {"-", DASH_WITHOUT_ITEM, "-"},
    };
    for (const Case& c : cases) {
        std::string item = "unset";
        EXPECT_EQ(mVarListDashFault(c.text, item), c.fault) << c.text;
        EXPECT_EQ(item, c.item) << c.text;
    }
}

TEST(DialogFiltersTest, VariableListsNameEachColumnAsTyped) {
    const auto names = [](const std::string& name) {
        return name == "Fill rate" ? 9 : name == "Temperature of the oven" ? 2 : 0;
    };
    std::vector<std::string> shown;
    EXPECT_EQ(mParseVarList("c1 'Fill rate' 'Temperature of the oven' C6-C4", names, shown),
              (std::vector<INT4>{1, 9, 2, 4, 5, 6}));
    EXPECT_EQ(shown, (std::vector<std::string>{"c1", "Fill rate", "Temperature ...", "C4", "C5", "C6"}));
    EXPECT_EQ(mParseVarList("'Fill rate' - C7", names, shown), (std::vector<INT4>{7, 8, 9}));
    EXPECT_EQ(shown, (std::vector<std::string>{"C7", "C8", "C9"}));
}

TEST(DialogFiltersTest, ColumnsAndConstants) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.factorCount = 3;
    d.version = "DOE_VERSION_3";
    CmDesignAnalysis a;
    a.responseColumns = {9};
    DialogDesignContext context;
    context.design = &d;
    context.analysis = &a;
    DialogVariableFacts numeric;
    numeric.rows = 8;
    DialogVariableFacts text = numeric;
    text.kind = 2;
    EXPECT_EQ(mCheckColumnForDialog(8, numeric, FILTER_NUMERIC_COLUMNS, 0, 1, nullptr, context), 0);
    EXPECT_EQ(mCheckColumnForDialog(8, text, FILTER_NUMERIC_COLUMNS, 0, 1, nullptr, context),
              REFUSE_COLUMN_KIND);
    EXPECT_EQ(mCheckColumnForDialog(8, numeric, FILTER_NUMERIC_COLUMNS, 10, 1, nullptr, context),
              REFUSE_ROWS);
    EXPECT_EQ(mCheckColumnForDialog(6, numeric, FILTER_NUMERIC_COLUMNS | FILTER_NOT_FACTORS, 0, 1, nullptr,
                                    context),
              REFUSE_DESIGN_COLUMN);
    EXPECT_EQ(mCheckColumnForDialog(9, numeric, FILTER_NUMERIC_COLUMNS | FILTER_NOT_RESPONSES, 0, 1, nullptr,
                                    context),
              REFUSE_RESPONSE);
    EXPECT_EQ(mCheckColumnForDialog(2, numeric, FILTER_NUMERIC_COLUMNS, 0, 3, nullptr, context),
              REFUSE_EXCLUDED);
    // Hidden: a design column passes, another column does not unless all columns are shown.
    DialogVariableFacts hidden = numeric;
    hidden.hidden = true;
    EXPECT_EQ(mCheckColumnForDialog(5, hidden, FILTER_NUMERIC_COLUMNS, 0, 1, nullptr, context), 0);
    EXPECT_EQ(mCheckColumnForDialog(12, hidden, FILTER_NUMERIC_COLUMNS, 0, 1, nullptr, context),
              REFUSE_HIDDEN);
    context.showAllColumns = true;
    EXPECT_EQ(mCheckColumnForDialog(12, hidden, FILTER_NUMERIC_COLUMNS, 0, 1, nullptr, context), 0);
    DialogVariableFacts unused;
    unused.inUse = false;
    EXPECT_EQ(mCheckColumnForDialog(12, unused, FILTER_NUMERIC_COLUMNS, 0, 1, nullptr, context),
              REFUSE_NOT_IN_USE);
    CmDOEFittedModels models;
    models.entries.push_back(CmDOEFittedModel{});
    models.entries.back().key = 9;
    context.factorialModels = &models;
    EXPECT_EQ(mCheckColumnForDialog(9, numeric, FILTER_NUMERIC_COLUMNS | FILTER_ONLY_FITTED_RESPONSES, 0, 1,
                                    nullptr, context),
              0);
    EXPECT_EQ(mCheckColumnForDialog(10, numeric, FILTER_NUMERIC_COLUMNS | FILTER_ONLY_FITTED_RESPONSES, 0, 1,
                                    nullptr, context),
              REFUSE_NOT_FITTED);
    DialogVariableFacts constant;
    EXPECT_EQ(mCheckConstantForDialog(constant, FILTER_NUMERIC_CONSTANTS), 0);
    EXPECT_EQ(mCheckConstantForDialog(constant, FILTER_TEXT_CONSTANTS), REFUSE_CONSTANT_KIND);
    constant.allMissing = true;
    EXPECT_EQ(mCheckConstantForDialog(constant, FILTER_NUMERIC_CONSTANTS | FILTER_NOT_ALL_MISSING),
              REFUSE_CONSTANT_MISSING);
    EXPECT_TRUE(mIsDesignColumn(d, 3));
    EXPECT_TRUE(mIsDesignColumn(d, 7));
    EXPECT_FALSE(mIsDesignColumn(d, 8));
}

} // namespace

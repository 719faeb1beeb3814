// Test fixture helper: a plot dialog with a graph table (Y and X variables), a data-display
// table (item, target, grouping variables, attribute tables) and an attributes box whose table
// cycles Type and Fill over its targets (the box shows its table, a Jitter check box, OK and
// Cancel when it runs); a worksheet of a few columns; a table book on the dialog's record;
// message boxes recorded.
#pragma once
#include "command/dialog/dialog_checks.h"
#include "command/dialog/dialog_source.h"
#include "command/dialog/table_book.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <string>

namespace ksxtest {

// Variable columns take one column; the groups column up to `maxGroups` (-1: no limit).
inline std::string variableArgs(int maxItems) {
    return " arg.1=2 arg.7=1 arg.8=" + std::to_string(maxItems) +
           " arg.9=1 arg.10=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1";
}

inline std::string plotDialogSource() {
    const std::string var = variableArgs(1);
    return "dialog 1\n"
           "box \"Plot\" 400 300 0 4\n"
           "box \"Symbols\" 300 200 5 10\n"
           "group 8\ngroup 10\ngroup 6 7\n"
           "element button 0 300 250 50 14 -1 8=\"OK\"\n"
           "element special 2 0 0 0 0 -1 7=\"PLOT\"\n"
           "element table 0 10 10 300 100 -1 7=4 8=\"Graph variables\" 9=2\n"
           "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n"
           "column 3 0 60 \"Y\" \"\" \"Y variable\" \"\" -1 -2" +
           var +
           " arg.29=\"Y variable\"\n"
           "column 3 0 60 \"X\" \"\" \"X variable\" \"\" -1 -2" +
           var +
           " arg.29=\"X variable\"\n"
           "rowcheck 2 1 2\n"
           "element table 0 10 120 300 100 -1 7=4 8=\"Data display\" 9=4\n"
           "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n"
           "column 0 0x0A0 80 \"Display\" \"\" \"Display item\" \";\\n  \" -1 -2 keywords \"Symbol\" "
           "\"Connect\" \"Mean Symbol\" \"Mean Connect\" \"Area\" boxes 1 1 1 1 1\n"
           "column 0 0x060 60 \"For each\" \"\" \"Target\" \"\" -1 -2 keywords \"Graph\" \"Group\" "
           "\"Point\"\n"
           "column 3 0 80 \"Groups\" \"\" \"Grouping variables\" \"\" -1 -2" +
           variableArgs(-1) +
           " arg.29=\"Groups\"\n"
           "column 6 0 0 \"\" \"\" \"\" \"\" -1 -2\n"
           "cells 0 1 0 0 2 0\n"
           "element button 1 240 250 50 14 -1 8=\"Cancel\"\n"
           "element static 0 10 10 100 10 -1 10=\"Attributes\"\n"
           "element button 0 150 180 50 14 -1 8=\"OK\"\n"
           "element button 1 210 180 50 14 -1 8=\"Cancel\"\n"
           "element table 0 10 30 200 100 -1 7=8 8=\"Attributes\" 9=8\n"
           "column 5 0 60 \"\" \"\" \"\" \"\" -1 -2\n"
           "column 1 0x400 60 \"Type\" \"\" \"Type\" \";\\n    Type\" -1 -1 keywords \"Auto\" \"A\" \"B\" "
           "\"C\""
           " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1\n"
           "column 4 0 60 \"Size\" \"\" \"Size\" \" Size\" -1 -1"
           " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1\n"
           "column 1 0 60 \"Fill\" \"\" \"Fill\" \" Fill\" -1 -1 keywords \"Auto\" \"White\" \"Black\""
           " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1\n"
           "order 1 2 3\n"
           "element static 0 10 140 100 10 -1 10=\"Note\"\n"
           "element check 0 10 160 100 10 -1 7=\"&Jitter\" 8=\" JITTER\" 9=\"\"\n"
           "template 1 2 3\n"
           "end\n";
}

enum : int { kGraphElement = 2, kDisplayElement = 3, kAttributeElement = 8, kAttributeBox = 1 };

class TableFixture : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        // C1, C2: 10 rows; C3: 12 rows; C4: groups a, b (text); C5: x, y, z; C6: 4 rows.
        for (int row = 1; row <= 10; ++row) {
            mSetNumericCell(1, row, row);
            mSetNumericCell(2, row, 2 * row);
        }
        for (int row = 1; row <= 12; ++row)
            mSetNumericCell(3, row, row);
        for (int row = 1; row <= 10; ++row) {
            mSetNumericCell(4, row, row % 2 == 0 ? 2 : 1);
            mSetNumericCell(5, row, 10 + row % 3);
        }
        for (int row = 1; row <= 4; ++row)
            mSetNumericCell(6, row, 100 + row);
        std::string error;
        record = CmDialogRecord(mAssembleDialogRecord(plotDialogSource(), 1, error));
        ASSERT_EQ(error, "");
        mBeginGeneratorSession(0);
        mBeginTableBook(&record);
    }
    void TearDown() override {
        mFreeTableBook();
        mBeginTableBook(nullptr);
        mEndGeneratorSession(0, false);
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    CmDialogRecord record;
    BoxRecorder boxes;
};

} // namespace ksxtest

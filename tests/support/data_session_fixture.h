// A session with one current worksheet and the data commands registered: lines are run as typed
// commands and the session's text is read back.
#pragma once
#include "commands/command_registration.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <string>
#include <vector>

class DataSessionTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        mRegisterDataCommands();
    }
    void TearDown() override {
        mClearCommandRegistry();
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }

    static std::vector<double> numbers(INT4 column) {
        std::vector<double> values;
        for (INT4 r = 1; r <= mGetRCRowCt(3, column); ++r)
            values.push_back(mGetNumericCell(column, r));
        return values;
    }
    static void setNumbers(INT4 column, const std::vector<double>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            mSetNumericCell(column, static_cast<INT4>(i + 1), values[i]);
    }
    static bool shows(const std::string& text) { return sessionText().find(text) != std::string::npos; }
};

// Fixture of the basic statistics tests: a clean engine with one open worksheet, the basic
// statistics and data commands registered, and a session run in process: typed lines go in,
// the session window's lines come out.
#pragma once
#include "app/startup/engine_reset.h"
#include "command/dispatcher.h"
#include "commands/command_registration.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include "support/dist_session.h"

#include <initializer_list>

namespace ksxtest {

class BasicSessionTest : public DistSessionTest {
protected:
    void SetUp() override {
        DistSessionTest::SetUp();
        mRegisterDataCommands();
        mRegisterBasicStatisticsCommands();
    }
    // Leaves out rows (from 1) of the current worksheet's row set.
    static void excludeRows(INT4 rowCount, std::initializer_list<INT4> rows) {
        CmRowSet& set = g_pCurrentWorksheet->mGetRowSet();
        set = CmRowSet(rowCount, false);
        for (const INT4 r : rows)
            set.mSetRow(r, false);
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace ksxtest

// Fixture of the definition-command tests: the program's own definition file, a worksheet whose
// columns the tests fill, executors that the tests register in place of the commands' own, and
// helpers that type a command and read what reached the session.
#pragma once
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_command_control.h"
#include "command/cdl/cdl_registry.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "command/subcommand_reader.h"
#include "host/exports/exports.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "support/box_recorder.h"
#include "support/scan_fixture.h"
#include "worksheet/display_format.h"
#include "worksheet/output_variables.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ksxtest {

class CdlCommandTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        mResetSubcommandReader();
        mSessionView().mEnableCommands(1);
        const char* resources = std::getenv("KSX13_RESOURCES");
        ASSERT_NE(resources, nullptr);
        CDLCmndDef::mReset(std::string(resources) + "/KSX13RD.CMD");
        mRegisterCDLCallbacks();
        boxes = std::make_unique<BoxRecorder>();
    }
    void TearDown() override {
        mDiscardAllOutputs();
        boxes.reset();
        CDLCmndDef::mReset();
        ScanTest::TearDown();
    }

    // Registers `executor` under each of the names.
    static void useExecutor(std::initializer_list<const char*> names, CDLExecutor executor) {
        for (const char* name : names)
            host::registerExport(name, reinterpret_cast<host::ExportedFunction>(executor));
    }

    // Types `text` and runs it as a definition command, then writes the queued messages as the
    // session does before the next statement. The session lines of the run are joined by "|".
    static std::string run(const std::string& text) {
        mClearMessages();
        mClearPendingOutput();
        mQueueCommandText(2, text);
        mBusyFlag(1);
        g_StatementState.iReaderMode = READ_COMMAND;
        mReadStatement();
        INT4 found = 0;
        mDoCDLCommand(g_StatementState.szCommandWord, 4, found);
        EXPECT_EQ(found, 1) << text;
        mFlushMessages();
        // Wrapped message lines are joined again.
        std::string all;
        for (const std::string& l : lines()) {
            const size_t star = l.find_first_not_of(' ');
            const bool continuation = star != std::string::npos && star > 0 && l.compare(star, 2, "* ") == 0;
            all += continuation ? ' ' : '|';
            all.append(l, continuation ? star + 2 : 0, std::string::npos);
        }
        return all + "|";
    }

    static void setText(INT4 number, const std::vector<std::string>& values) {
        std::vector<CmString> cells(values.begin(), values.end());
        size_t width = 1;
        for (const std::string& v : values)
            width = std::max(width, v.size());
        CmVariable* column = sheet().mGetVariable(number, COLUMN_VARIABLE);
        g_VariableStoreCalls.mAllocateAlphaColumn = [](INT4 col, INT4 rows, INT4 w) {
            CmVariableData& data = currentData(col, COLUMN_VARIABLE);
            const INT4 offset = takeCells(rows * ((w + 7) / 8));
            if (offset == 0)
                return false;
            data.mSetTextWidth(w);
            data.mSetOffset(offset);
            data.mSetColCt(1);
            data.mSetCellCt(rows);
            data.mSetMissingCt(-1);
            return true;
        };
        column->cmVarData.mSetTextValues(static_cast<INT4>(cells.size()), 1, cells.data(),
                                         static_cast<INT4>(width), false);
        column->mSetFormatKind(CLASS_TEXT);
    }
    static void setDates(INT4 number, const std::vector<double>& values) {
        setColumn(number, values);
        sheet().mGetVariable(number, COLUMN_VARIABLE)->mSetFormatKind(CLASS_DATETIME);
    }
    std::unique_ptr<BoxRecorder> boxes;

    static std::vector<double> values(INT4 number) {
        std::vector<double> out;
        const CmVariable* column = sheet().mGetVariable(number, COLUMN_VARIABLE);
        for (INT4 r = 1; r <= column->cmVarData.mGetRowCt(); ++r)
            out.push_back(column->cmVarData.mGetNumeric(r, 1));
        return out;
    }
};

} // namespace ksxtest

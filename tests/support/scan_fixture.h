// Fixture of the scanner tests: a clean engine with one open worksheet whose columns and
// constants can be named and filled, and helpers that put a line into the reader and read the
// queued messages and the session lines back.
#pragma once
#include "app/startup/engine_reset.h"
#include "base/engine_text.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "support/variable_fixture.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ksxtest {

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        mResetEngineState();
        mResetNumberPunctuation();
        mResetTokenScanner();
        // Columns of the current worksheet get their cells on top of the cell store.
        g_VariableStoreCalls = VariableStoreCalls{};
        g_VariableStoreCalls.mAllocateColumn = fakeAllocateColumn;
        g_VariableStoreCalls.mAllocateMatrix = fakeAllocateMatrix;
        g_VariableStoreCalls.mSetNumericCell = fakeSetNumericCell;
        mAddWorksheet(1);
    }
    void TearDown() override {
        mDeleteWorkBook();
        g_VariableStoreCalls = VariableStoreCalls{};
        mResetNumberPunctuation();
        mResetTokenScanner();
    }

    // The worksheet the scanners read; its variables keep their cells in their own buffers.
    static CmWorksheet& sheet() { return *mGetCurrentWorksheet(); }

    static void nameColumn(INT4 number, const char* name) {
        sheet().mGetVariable(number, COLUMN_VARIABLE)->mSetLabel(name, false, false, false, false);
    }
    static void setConstant(INT4 number, double value) {
        CmVariableData& data = sheet().mGetVariable(number, CONSTANT_VARIABLE)->cmVarData;
        data.mFreeBuffers();
        data.mSetNumericValues(1, 1, &value, false);
    }
    static void setColumn(INT4 number, const std::vector<double>& values) {
        for (std::size_t r = 0; r < values.size(); ++r)
            fakeSetNumericCell(number, static_cast<INT4>(r + 1), values[r]);
    }

    // Puts `text` into the reader's line in `mode`; the scan starts at position 1.
    static void line(const std::string& text, INT4 mode = READ_COMMAND) {
        g_StatementState.iReaderMode = mode;
        g_StatementState.iArgCount = 0;
        mSetScanText(text.data(), static_cast<INT4>(text.size()));
    }

    // The same for a line longer than the 260 characters that mSetScanText takes.
    static void longLine(const std::string& text, INT4 mode = READ_COMMAND) {
        g_StatementState.iReaderMode = mode;
        g_StatementState.iArgCount = 0;
        FreeReadState& r = g_FreeReadState;
        r.lineLength = 512;
        std::string padded = text.substr(0, 512);
        padded.resize(sizeof r.lineBuffer, ' ');
        padded.copy(r.lineBuffer, sizeof r.lineBuffer);
        r.lastNonBlank = static_cast<INT4>(text.find_last_not_of(' ') + 1);
        r.scanPosition = 1;
    }

    static bool queued(INT4 id) { return g_MessageCollector.find(static_cast<UINT4>(id)) != nullptr; }
    static INT4 errors() { return mGetErrorCount(); }

    // The session lines written so far.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const OutputLine& l : mGetPendingOutput())
            out.push_back(l.text);
        return out;
    }

    static std::vector<INT4> ids() {
        std::vector<INT4> out;
        for (INT4 n = 1; n <= g_StatementState.iArgCount; ++n)
            out.push_back(mGetArgId(n));
        return out;
    }
    static std::vector<INT4> kinds() {
        std::vector<INT4> out;
        for (INT4 n = 1; n <= g_StatementState.iArgCount; ++n)
            out.push_back(mGetArgKind(n));
        return out;
    }
    static std::vector<INT4> groups() {
        std::vector<INT4> out;
        for (INT4 n = 1; n <= g_StatementState.iArgCount; ++n)
            out.push_back(mGetArgAux(n));
        return out;
    }
};

} // namespace ksxtest

// Fixture of the cell-store tests of worksheet data: a clean engine and store, one open current
// worksheet, and helpers to read descriptors, queued messages and internal-error reports.
#pragma once
#include "app/startup/engine_reset.h"
#include "dde/dde_exchange.h"
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "worksheet/display_format.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>

namespace ksxtest {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        mDeleteWorkBook();
        mResetEngineState();
    }

    // A clean engine with a store of `storeSize` cells (0: all reserved cells) and worksheet 1
    // current.
    static void reset(CellIndex storeSize = 0) {
        mDeleteWorkBook();
        mResetEngineState(storeSize);
        mDDEClearColumnMarks();
        CmWorkFormat::mResetStandardWidths();
        mAddWorksheet(1);
    }

    static VarStorage column(INT4 c) { return mGetVarStorage(COLUMN_VARIABLE, c); }
    static VarStorage matrix(INT4 m) { return mGetVarStorage(MATRIX_VARIABLE, m); }
    static CmVariable* variable(INT4 kind, INT4 n) { return g_pCurrentWorksheet->mFindVariable(n, kind); }
    static INT4 top() { return g_CellStoreState.top; }
    static bool queued(INT4 id) { return g_MessageCollector.find(static_cast<UINT4>(id)) != nullptr; }
    // The internal error of module "BOOK    " with `label` was reported.
    static bool reported(const char* label) {
        const std::string text = std::string("* ASSERTION FAILED IN MODULE BOOK     AT LINE ").append(label);
        for (const OutputLine& line : mGetPendingOutput())
            if (line.text == text)
                return true;
        return false;
    }
    // Numeric column c with the given values in a new block.
    static void numericColumn(INT4 c, std::initializer_list<double> values) {
        mAllocColumnStorage(static_cast<INT4>(values.size()), c, 0, 1, g_CellStore);
        INT4 r = 1;
        for (double v : values)
            g_CellStore.setReal(column(c).offset + r++, v);
    }
};

} // namespace ksxtest

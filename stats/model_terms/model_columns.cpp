#include "stats/model_terms/model_columns.h"

#include "base/engine_text.h"
#include "base/resource_text.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

// A list of columns, with ranges written C1-C3 (at most 50).
bool mReadColumnList(std::vector<INT4>& columns, bool covariates) {
    columns.clear();
    INT4 list = 0, n = 0;
    mAllocWorkArea(kMaxListColumns, WORK_INTEGER, list);
    if (list == 0) {
        g_ModelText.i4Error = 1;
        return false;
    }
    g_ModelText.bCovariateList = covariates ? 1 : 0;
    mReadModelResponses(kMaxListColumns, list, n, g_CellStore);
    g_ModelText.bCovariateList = 0;
    if (mGlmReadingFailed())
        return false;
    columns = mLoadIntegerList(list, n);
    return true;
}

bool mRefuseTextColumns(const std::vector<INT4>& columns) {
    for (INT4 c : columns)
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, c) > 0) {
            mQueueMessage(MSG_TEXT_DATA_NOT_ACCEPTED, ERROR_MSG);
            mFlushMessagesKeepState();
            g_ModelText.i4Error = 1;
            return true;
        }
    return false;
}

// Storage columns: one per response.
void mReadStorageColumns(INT4& listAt, INT4* flag) {
    mGatherSubcommandText();
    std::vector<INT4> columns;
    if (mGlmReadingFailed() || !mReadColumnList(columns, false))
        return;
    if (static_cast<INT4>(columns.size()) != g_ModelTerms.responseCount) {
        mGlmErrorLine("Number of columns must equal number of");
        const std::string more = "          response variables.";
        mLinePutString(static_cast<INT4>(more.size()), more);
        mLineEndAsError();
        return;
    }
    const INT4 at = mStoreIntegerList(columns);
    if (at == 0)
        return;
    listAt = at;
    if (flag != nullptr)
        *flag = 1;
}

// One column (WEIG, HI).
void mReadOneColumn(INT4& column, const char* message, bool refuseText) {
    mGatherSubcommandText();
    if (mGlmReadingFailed())
        return;
    ModelTerms& m = g_ModelTerms;
    g_ModelText.oneColumnMessage = message;
    mScanModelToken(g_CellStore);
    g_ModelText.oneColumnMessage.clear();
    if (m.parseError != 0)
        return;
    const INT4 c = m.scan.isVariable != 0 ? m.scan.value : 0;
    if (c == 0) {
        mGlmErrorLine(message);
        return;
    }
    mScanModelToken(g_CellStore);
    if (m.parseError != 0)
        return;
    if (m.scan.atEnd == 0) {
        mGlmErrorLine(message);
        return;
    }
    if (refuseText && mRefuseTextColumns({c}))
        return;
    column = c;
}

// The model statement read again once COVA has named the covariates.
bool mReadCovariateList(std::vector<INT4>& columns) {
    mGatherSubcommandText();
    if (mGlmReadingFailed() || !mReadColumnList(columns, true) || mRefuseTextColumns(columns))
        return false;
    if (columns.empty()) {
        mGlmErrorLine(mStringText(MSG_A_COLUMN_OR_LIST_OF_COLUMNS_EXPECTED));
        return false;
    }
    return true;
}

bool mStoreCovariates(const std::vector<INT4>& columns) {
    const INT4 at = mStoreIntegerList(columns);
    if (at == 0)
        return false;
    g_ModelTerms.covariateCount = static_cast<INT4>(columns.size());
    g_ModelTerms.covariateTable = at;
    return true;
}

void mRereadModel(const ModelText& saved) {
    ModelTerms& m = g_ModelTerms;
    const INT4 responses = m.responseCount, responseTable = m.responseTable;
    const INT4 ncov = m.covariateCount, covTable = m.covariateTable;
    g_ModelText = saved;
    g_ModelText.bReread = 1;
    g_ModelText.bMainModel = 1;
    g_ModelText.i4Error = 0;
    g_ModelText.bUnknownColumnPending = 0;
    g_ModelText.bRepeatedColumnPending = 0;
    g_ModelText.bTooManyFactors = 0;
    g_ModelText.markers.assign(g_ModelText.text.size() + 1, ' ');
    mLoadModelTextForScan();
    // Pass over the responses and "="; a response named as covariate is marked.
    for (;;) {
        mScanModelToken(g_CellStore);
        if (m.parseError != 0 || m.scan.atEnd != 0)
            return;
        if (m.scan.isVariable == 0 && m.scan.value == '=')
            break;
        for (INT4 i = 1; m.scan.isVariable != 0 && i <= ncov; ++i)
            if (mModelInteger(covTable, i) == m.scan.value) {
                mSetModelMarker(g_ModelText.i4TokenPosition, 'Z');
                mEchoModelStatement(g_CellStore);
                g_ModelText.i4Error = 1;
                g_ModelText.bReread = 0;
                return;
            }
    }
    m.responseCount = responses;
    m.responseTable = responseTable;
    m.covariateCount = ncov;
    m.covariateTable = covTable;
    mBuildModelTerms(g_CellStore);
    if (g_ModelText.i4Error == 0 &&
        (g_ModelText.bUnknownColumnPending != 0 || g_ModelText.bRepeatedColumnPending != 0))
        mGlmErrorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
    // The notes of a model built completely the first time were shown then.
    const bool heldBack =
        saved.bRepeatedColumnPending != 0 || saved.bUnknownColumnPending != 0 || saved.bTooManyFactors != 0;
    if (g_ModelText.i4Error == 0 && g_ModelText.bEchoPending != 0) {
        if (heldBack) {
            mEchoModelStatement(g_CellStore);
        } else {
            g_ModelText.bEchoPending = 0;
            g_ModelText.markers.assign(g_ModelText.markers.size(), ' ');
        }
    }
    g_ModelText.bReread = 0;
}

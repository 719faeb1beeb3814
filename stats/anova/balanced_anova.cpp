#include "stats/anova/balanced_anova.h"

#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/levels.h"
#include "command/command_help.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/balanced_output.h"
#include "stats/anova/balanced_sums.h"
#include "stats/anova/expected_mean_squares.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_columns.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "stats/model_terms/random_factors.h"
#include "stats/model_terms/term_list_subcommands.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

AnovaState g_AnovaState;

namespace {

constexpr INT4 kMaxLines = 5000;

constexpr const char* kWords[] = {"ABOR", "HELP", "END ", "RAND", "RESI", "FITS", "EMS ", "REST",
                                  "COVA", "MEAN", "TEST", "CONT", "MODE", "MANO", "SSCP", "EIGE",
                                  "PART", "NOUN", "GHIS", "GNOR", "GFIT", "GORD", "GVAR"};
enum : INT4 {
    W_ABOR = 1,
    W_HELP,
    W_END,
    W_RAND,
    W_RESI,
    W_FITS,
    W_EMS,
    W_REST,
    W_COVA,
    W_MEAN,
    W_TEST,
    W_CONT,
    W_MODE,
    W_MANO,
    W_SSCP,
    W_EIGE,
    W_PART,
    W_NOUN,
    W_GHIS,
    W_GNOR,
    W_GFIT,
    W_GORD,
    W_GVAR,
    W_UNKNOWN
};

// The reading met COVA, RESI or FITS (performed or passed over): a failure then leaves the
// severity level alone.
bool g_StorageSeen = false;
// GVAR named a column of another length: the reading goes on, but the command does not run.
bool g_GraphColumnsRefused = false;

bool isStorageWord(INT4 n) {
    return n == W_COVA || n == W_RESI || n == W_FITS;
}

// The severity level of a reading that failed.
void failedReading() {
    if (!g_StorageSeen)
        mSetSeverityLevel(3);
}

INT4 wordNumber() {
    const std::string word(g_StatementState.szCommandWord, 4);
    for (INT4 i = 0; i < W_UNKNOWN - 1; ++i)
        if (word == kWords[i])
            return i + 1;
    return W_UNKNOWN;
}

// The model line: responses, "=", terms, after the command word.
void readModelLine() {
    mReadTermsAfterWord(true);
    if (mGlmReadingFailed())
        return;
    g_ModelText.bMainModel = 1;
    INT4 list = 0, nresp = 0;
    mAllocWorkArea(kMaxListColumns, WORK_INTEGER, list);
    if (list == 0) {
        g_ModelText.i4Error = 1;
        return;
    }
    mReadModelResponses(kMaxListColumns, list, nresp, g_CellStore);
    if (mGlmReadingFailed())
        return;
    if (g_ModelTerms.scan.atEnd != 0) {
        mGlmErrorLine(nresp < 2 ? "= and arguments needed." : "Missing = .");
        return;
    }
    if (!mFinishModelStatement(list, nresp))
        return;
    if (!mGlmReadingFailed() &&
        (g_ModelText.bUnknownColumnPending != 0 || g_ModelText.bRepeatedColumnPending != 0))
        mGlmErrorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
}

// The storage order: the kind asked for last is made second.
void takeOrder(bool residuals) {
    AnovaState& a = g_AnovaState;
    INT4& mine = residuals ? a.i4ResidOrder : a.i4FitsOrder;
    INT4& other = residuals ? a.i4FitsOrder : a.i4ResidOrder;
    if (other == 0) {
        mine = 1;
    } else if (other == 1) {
        mine = 2;
    } else {
        other = 1;
        mine = 2;
    }
}

void freeColumns(INT4 listAt) {
    for (INT4 i = 1; listAt != 0 && i <= g_ModelTerms.responseCount; ++i)
        mFreeTempColumn(mModelInteger(listAt, i));
}

// A residual graph needs residuals (and the graph versus fits the fits): one temporary column
// per response when none were named. False when the worksheet has no room.
bool needColumns(bool residuals) {
    GlmState& s = g_GlmState;
    AnovaState& a = g_AnovaState;
    if ((residuals ? a.i4ResidOrder : a.i4FitsOrder) != 0)
        return true;
    std::vector<INT4> columns;
    for (INT4 i = 0; i < g_ModelTerms.responseCount; ++i) {
        INT4 c = 0;
        mAllocTempColumn(c);
        if (c <= 0) {
            for (INT4 k : columns)
                mFreeTempColumn(k);
            mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
            g_ModelText.i4Error = 1;
            return false;
        }
        columns.push_back(c);
    }
    const INT4 at = mStoreIntegerList(columns);
    if (at == 0) {
        for (INT4 k : columns)
            mFreeTempColumn(k);
        return false;
    }
    (residuals ? s.i4ResidColsAt : s.i4FitsColsAt) = at;
    (residuals ? a.bResidTemporary : a.bFitsTemporary) = 1;
    takeOrder(residuals);
    return true;
}

// GVAR: every column as long as the first response.
void readGraphVariables() {
    GlmState& s = g_GlmState;
    mGatherSubcommandText();
    std::vector<INT4> columns;
    if (mGlmReadingFailed() || !mReadColumnList(columns, false) || mRefuseTextColumns(columns))
        return;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, mModelInteger(g_ModelTerms.responseTable, 1));
    for (INT4 c : columns)
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) != rows) {
            // The reading goes on; the counted error keeps the command from running.
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            mFlushMessagesKeepState();
            g_GraphColumnsRefused = true;
            return;
        }
    const INT4 at = mStoreIntegerList(columns);
    if (at == 0 || !needColumns(true))
        return;
    s.i4GraphVarsAt = at;
    s.i4GraphVarCt = static_cast<INT4>(columns.size());
    s.bGraphVars = 1;
}

// RESI and FITS: one column per response; the kind asked for last is stored second.
void readStorage(bool residuals) {
    GlmState& s = g_GlmState;
    AnovaState& a = g_AnovaState;
    mGatherSubcommandText();
    std::vector<INT4> columns;
    if (mGlmReadingFailed() || !mReadColumnList(columns, false))
        return;
    if (static_cast<INT4>(columns.size()) != g_ModelTerms.responseCount) {
        mGlmErrorLine(mStringText(MSG_THE_NUMBER_OF_COLUMNS_MUST_EQUAL_THE));
        return;
    }
    const INT4 at = mStoreIntegerList(columns);
    if (at == 0)
        return;
    // Columns named now replace the temporary ones a graph subcommand made.
    INT4& temporary = residuals ? a.bResidTemporary : a.bFitsTemporary;
    INT4& listAt = residuals ? s.i4ResidColsAt : s.i4FitsColsAt;
    if (temporary != 0) {
        freeColumns(listAt);
        temporary = 0;
    }
    listAt = at;
    takeOrder(residuals);
}

// COVA: the covariates, none of them a response or a factor of the model.
void readCovariates() {
    std::vector<INT4> columns;
    if (!mReadCovariateList(columns))
        return;
    const std::vector<INT4> responses =
        mLoadIntegerList(g_ModelTerms.responseTable, g_ModelTerms.responseCount);
    const std::vector<INT4> factors = mLoadIntegerList(g_ModelTerms.factorTable, g_ModelTerms.factorCount);
    for (INT4 c : columns)
        if (std::find(responses.begin(), responses.end(), c) != responses.end() ||
            std::find(factors.begin(), factors.end(), c) != factors.end()) {
            mGlmErrorLine(mStringText(MSG_COLUMNS_MUST_NOT_BE_IN_MODEL));
            return;
        }
    mStoreCovariates(columns);
}

// Whether the command allows subcommand n.
bool allowed(INT4 n, bool ancova) {
    if (!ancova)
        return n != W_COVA;
    switch (n) {
    case W_RAND:
    case W_EMS:
    case W_REST:
    case W_CONT:
    case W_MODE:
    case W_MANO:
    case W_SSCP:
    case W_EIGE:
    case W_PART:
    case W_NOUN:
        return false;
    default:
        return true;
    }
}

// Runs subcommand n; false ends the reading.
bool runSubcommand(INT4 n) {
    GlmState& s = g_GlmState;
    switch (n) {
    case W_ABOR:
        g_AnovaState.bCommandAbort = 1;
        return false;
    case W_HELP:
        mShowCommandHelp(1);
        return true;
    case W_END:
        return false;
    case W_RAND:
        mReadRandomFactors();
        return true;
    case W_RESI:
        readStorage(true);
        return true;
    case W_FITS:
        readStorage(false);
        return true;
    case W_EMS:
        s.bEms = 1;
        return true;
    case W_REST:
        g_AnovaState.bRestricted = 1;
        return true;
    case W_COVA:
        readCovariates();
        return true;
    case W_MEAN:
        mReadMeansTerms();
        return true;
    case W_MANO:
        mReadTestTerms(true);
        return true;
    case W_SSCP:
        s.bSscp = 1;
        return true;
    case W_EIGE:
        s.bEigen = 1;
        return true;
    case W_PART:
        s.bPartial = 1;
        return true;
    case W_NOUN:
        s.bNoUnivariate = 1;
        return true;
    case W_TEST:
        mReadTestTerms(false);
        return true;
    case W_GHIS:
        if (needColumns(true))
            s.bGraphHist = 1;
        return true;
    case W_GNOR:
        if (needColumns(true))
            s.bGraphNormal = 1;
        return true;
    case W_GFIT:
        if (needColumns(true) && needColumns(false))
            s.bGraphFits = 1;
        return true;
    case W_GORD:
        if (needColumns(true))
            s.bGraphOrder = 1;
        return true;
    case W_GVAR:
        readGraphVariables();
        return true;
    default:
        // CONT and MODE.
        mGlmErrorLine(mStringText(MSG_SUBCOMMAND_NOT_IMPLEMENTED_IN_THIS));
        return true;
    }
}

// The rest of the command's lines after a failed one from a file or macro.
void bypassLines() {
    mBypassSubcommandLines({.maxLines = kMaxLines, .blankLineEnds = true, .onLine = [] {
                                if (isStorageWord(wordNumber()))
                                    g_StorageSeen = true;
                            }});
    g_AnovaState.bCommandAbort = 1;
}

// Takes one subcommand line after the model line: a subcommand, ";" alone (passed over), "."
// alone (the end) or a blank line (the command is abandoned).
SubcommandStep takeLine(bool ancova, bool interactive) {
    const std::string text = mSubcommandLineText();
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        g_AnovaState.bCommandAbort = 1;
        return SubcommandStep::Stop;
    }
    INT4 n = wordNumber();
    if (!allowed(n, ancova))
        n = W_UNKNOWN;
    INT4 ending = -1;
    if (n == W_UNKNOWN) {
        if (text[first] == ';')
            return SubcommandStep::Next;
        if (text[first] == '.')
            return SubcommandStep::Finish;
        mGlmErrorLine(mStringText(MSG_ILLEGAL_SUBCOMMAND_NAME));
    } else {
        g_ModelText.bMainModel = 0;
        g_ModelText.lines.clear();
        if (isStorageWord(n))
            g_StorageSeen = true;
        const INT4 errorsBefore = mGetErrorCount();
        const bool goOn = runSubcommand(n);
        // A refused GVAR column list is counted but does not fail the line.
        if (n == W_GVAR && g_GraphColumnsRefused && g_ModelText.i4Error == 0)
            mSetErrorCount(errorsBefore);
        if (g_ModelTerms.parseError != 0)
            g_ModelText.i4Error = 1;
        if (!goOn)
            return SubcommandStep::Finish;
        const bool termList = n == W_RAND || n == W_COVA || n == W_RESI || n == W_FITS || n == W_MEAN ||
                              n == W_TEST || n == W_MANO || n == W_GVAR;
        ending =
            termList && !g_ModelText.lines.empty() ? g_ModelText.i4StatementEnd : mSubcommandLineEnding();
        if (n == W_HELP)
            ending = 0;
        if (g_ModelText.bEchoPending != 0)
            mEchoModelStatement(g_CellStore);
        if (ending == -1 && g_ModelText.i4Error == 0) {
            const std::string note = "* NOTE * Subcommand does not end in . or ;";
            mLinePutString(static_cast<INT4>(note.size()), note);
            mLineEndAsError();
            mLineEnd();
        }
    }
    if (g_ModelText.i4Error != 0 || mGetErrorCount() > 0) {
        if (interactive) {
            g_ModelText.i4Error = 0;
            g_ModelTerms.parseError = 0;
            mClearMessages();
            mSetErrorCount(0);
            return SubcommandStep::Next;
        }
        // a term list read over several lines ends where its statement ended
        if ((ending != -1 ? ending : mSubcommandLineEnding()) != 1)
            bypassLines();
        g_AnovaState.bCommandAbort = 1;
        failedReading();
        return SubcommandStep::Stop;
    }
    return ending == 1 ? SubcommandStep::Finish : SubcommandStep::Next;
}

void readSubcommands(bool ancova);

void readAnova(bool ancova) {
    g_StorageSeen = false;
    g_GraphColumnsRefused = false;
    readSubcommands(ancova);
    if (g_GraphColumnsRefused)
        mSetErrorCount(std::max<INT4>(mGetErrorCount(), 1));
}

void readSubcommands(bool ancova) {
    g_AnovaState = AnovaState{};
    g_AnovaState.bAncova = ancova ? 1 : 0;
    mSetErrorCount(0);
    mResetGlmState();
    mResetModelParseState();
    g_ModelText = ModelText{};
    g_ModelText.i4ModelKind = ancova ? MODEL_KIND_ANCOVA : MODEL_KIND_ANOVA;
    readModelLine();
    const INT4 end = g_ModelText.i4StatementEnd;
    const bool failed = mGlmReadingFailed() || mGetErrorCount() > 0;
    const bool interactive = mInputAtInteractiveTerminal();
    if (end != 0) {
        // a model line refused after its messages were shown (a text response) leaves no error
        // counted: the command must not run on the model it did not finish
        if (failed) {
            failedReading();
            g_AnovaState.bCommandAbort = 1;
        }
        return;
    }
    if (failed) {
        if (!interactive)
            bypassLines();
        else
            g_AnovaState.bCommandAbort = 1;
        failedReading();
        return;
    }
    const SubcommandEnd loopEnd = mRunSubcommandLoop({
        .maxLines = kMaxLines,
        .beforeLine =
            [] {
                g_ModelText.i4StatementEnd = -1;
                g_ModelText.bEchoPending = 0;
                g_ModelText.i4Error = 0;
            },
        .onLine = [&] { return takeLine(ancova, interactive); },
    });
    if (loopEnd == SubcommandEnd::Aborted)
        g_AnovaState.bCommandAbort = 1;
    else if (loopEnd == SubcommandEnd::OutOfLines)
        failedReading();
}

} // namespace

void mFreeAnovaTemporaryColumns() {
    AnovaState& a = g_AnovaState;
    GlmState& s = g_GlmState;
    const INT4 errors = mGetErrorCount(), severe = mGetSevereErrorCount();
    mSetErrorCount(0);
    mSetSevereErrorCount(0);
    if (a.bResidTemporary != 0)
        freeColumns(s.i4ResidColsAt);
    if (a.bFitsTemporary != 0)
        freeColumns(s.i4FitsColsAt);
    a.bResidTemporary = a.bFitsTemporary = 0;
    mSetErrorCount(errors);
    mSetSevereErrorCount(severe);
}

void mReadAnovaCommand(INT4&) {
    // The subcommand lines replace the statement's word; the executor's messages name the command.
    const StatementState statement = g_StatementState;
    readAnova(std::string(statement.szCommandWord, 4) == "ANCO");
    std::memcpy(g_StatementState.szCommandWord, statement.szCommandWord, 4);
    g_StatementState.iCommandGroup = statement.iCommandGroup;
    g_StatementState.iCommandNumber = statement.iCommandNumber;
    g_StatementState.iReaderMode = READ_COMMAND;
    // A command that does not run leaves no temporary column behind.
    if (g_AnovaState.bCommandAbort != 0 || mGetErrorCount() > 0)
        mFreeAnovaTemporaryColumns();
}

void mReadAncovaCommand(INT4& result) {
    mReadAnovaCommand(result);
}

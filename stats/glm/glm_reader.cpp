#include "stats/glm/glm_reader.h"

#include "stats/glm/glm_exec.h"

#include "base/engine_text.h"
#include "base/resource_text.h"
#include "columns/levels.h"
#include "command/command_help.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/token_scanner.h"
#include "graph/kit/range_error.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/glm/comparison_requests.h"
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
#include "worksheet/store_bridge.h"
#include "worksheet/temp_columns.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr INT4 kMaxLines = 32000;

// The subcommand words, numbered by position from 1.
constexpr const char* kWords[] = {"ABOR", "HELP", "END ", "COVA", "FITS", "RESI", "MEAN", "TEST", "XMAT",
                                  "LINC", "GLH ", "WEIG", "COEF", "TOLE", "XPXI", "PRED", "MANO", "RAND",
                                  "EMS ", "TRES", "SRES", "COOK", "HI  ", "BRIE", "DFIT", "SSCP", "EIGE",
                                  "PART", "NOUN", "GHIS", "GNOR", "GFIT", "GORD", "GVAR", "RTYP", "SSQU",
                                  "PAIR", "CONT", "SMEA", "SSTD", "INTE"};
enum : INT4 {
    W_ABOR = 1,
    W_HELP,
    W_END,
    W_COVA,
    W_FITS,
    W_RESI,
    W_MEAN,
    W_TEST,
    W_XMAT,
    W_LINC,
    W_GLH,
    W_WEIG,
    W_COEF,
    W_TOLE,
    W_XPXI,
    W_PRED,
    W_MANO,
    W_RAND,
    W_EMS,
    W_TRES,
    W_SRES,
    W_COOK,
    W_HI,
    W_BRIE,
    W_DFIT,
    W_SSCP,
    W_EIGE,
    W_PART,
    W_NOUN,
    W_GHIS,
    W_GNOR,
    W_GFIT,
    W_GORD,
    W_GVAR,
    W_RTYP,
    W_SSQU,
    W_PAIR,
    W_CONT,
    W_SMEA,
    W_SSTD,
    W_INTE
};
// The options of PAIR (TUKE besides these) and CONT (these and the control-only ones).
constexpr const char* kSharedOptions[] = {"BONF", "SIDA", "NOTE", "NOCI", "CONF"};
constexpr const char* kControlOptions[] = {"DUNN", "ALTE", "LEVE"};

INT4 g_bAborted = 0;

struct Reading {
    ModelText model; // the model statement, kept to be read again after COVA
    bool rereadFailed = false;
    bool firstSubcommand = true;
    bool storageSeen = false;
    INT4 options = 0; // option lines that may follow: 1 PAIR, 2 CONT
};

std::string wordOfLine() {
    return std::string(g_StatementState.szCommandWord, 4);
}

INT4 lookUp(const std::string& word, const char* const* table, INT4 n) {
    for (INT4 i = 0; i < n; ++i)
        if (word == table[i])
            return i + 1;
    return 0;
}

// The temporary residual columns of the residual graphs, one per response (0 until the first
// graph subcommand makes them).
INT4 g_TempResidAt = 0;

INT4 responseCount() {
    return g_ModelTerms.responseCount;
}

// A list of one new temporary column per response; 0 when the worksheet has no room.
INT4 temporaryColumns() {
    std::vector<INT4> columns;
    for (INT4 i = 0; i < responseCount(); ++i) {
        INT4 c = 0;
        mAllocTempColumn(c);
        if (c <= 0) {
            for (INT4 k : columns)
                mFreeTempColumn(k);
            g_ModelText.i4Error = 1;
            return 0;
        }
        columns.push_back(c);
    }
    return mStoreIntegerList(columns);
}

void freeColumns(INT4& listAt) {
    for (INT4 i = 1; listAt != 0 && i <= responseCount(); ++i)
        mFreeTempColumn(mModelInteger(listAt, i));
    listAt = 0;
}

// The residual graphs need residuals: the temporary columns are made by the first of them. The
// flags record which of the residual and fits sets was set up last (2) or before (1).
bool needResiduals() {
    GlmState& s = g_GlmState;
    if (g_TempResidAt != 0)
        return true;
    g_TempResidAt = temporaryColumns();
    if (g_TempResidAt == 0)
        return false;
    if (s.bFitsTemporary == 2) {
        s.bFitsTemporary = 1;
        s.bResidTemporary = 2;
    } else {
        s.bResidTemporary = s.bFitsTemporary == 0 ? 1 : 2;
    }
    return true;
}

// GFIT without a FITS list: temporary fits columns.
bool needFits() {
    GlmState& s = g_GlmState;
    if (s.i4FitsColsAt != 0)
        return true;
    const INT4 at = temporaryColumns();
    if (at == 0)
        return false;
    s.i4FitsColsAt = at;
    if (s.bResidTemporary == 2) {
        s.bResidTemporary = 1;
        s.bFitsTemporary = 2;
    } else {
        s.bFitsTemporary = s.bResidTemporary == 0 ? 1 : 2;
    }
    return true;
}

// At the end of the reading the temporary residuals become the storage of the residual type
// asked for, unless the user named columns for it; then they are erased.
void assignTemporaryResiduals() {
    GlmState& s = g_GlmState;
    if (g_TempResidAt == 0)
        return;
    INT4* list = nullptr;
    if (s.i4ResidType == 1)
        list = &s.i4ResidColsAt;
    else if (s.i4ResidType == 2)
        list = &s.i4SresColsAt;
    else
        list = &s.i4TresColsAt;
    if (*list == 0) {
        *list = g_TempResidAt;
        if (s.i4ResidType == 1)
            s.i4ResidColCt = responseCount();
        else if (s.i4ResidType == 2)
            s.i4ResidColCt = 0;
        g_TempResidAt = 0;
        return;
    }
    freeColumns(g_TempResidAt);
    if (s.bResidTemporary != 0)
        s.bResidTemporary = 0;
}

// Erases every temporary column the reading made (the command does not run).
void freeTemporaryColumns() {
    GlmState& s = g_GlmState;
    freeColumns(g_TempResidAt);
    if (s.bResidTemporary != 0) {
        const INT4 type = s.i4ResidType;
        freeColumns(type == 2 ? s.i4SresColsAt : type == 3 ? s.i4TresColsAt : s.i4ResidColsAt);
        s.bResidTemporary = 0;
    }
    if (s.bFitsTemporary != 0) {
        freeColumns(s.i4FitsColsAt);
        s.bFitsTemporary = 0;
    }
}

void readCovariates(Reading& reading) {
    if (!reading.firstSubcommand) {
        mGlmErrorLine(mStringText(MSG_USE_THE_SUBCOMMAND_RIGHT_AFTER_THE));
        return;
    }
    std::vector<INT4> columns;
    if (!mReadCovariateList(columns))
        return;
    if (g_ModelText.bEchoPending != 0)
        mEchoModelStatement(g_CellStore);
    if (!mStoreCovariates(columns))
        return;
    mRereadModel(reading.model);
    reading.rereadFailed = mGlmReadingFailed();
}

void readTolerances() {
    GlmState& s = g_GlmState;
    std::vector<double> v;
    if (!mReadConstantArguments(v))
        return;
    if (v.size() > 2) {
        mGlmErrorLine(mStringText(MSG_ONE_OR_TWO_CONSTANTS_EXPECTED));
        return;
    }
    for (double x : v)
        if (!(x > 0.0 && x < 1.0)) {
            mGlmErrorLine(mStringText(MSG_VALUE_S_MUST_BE_BETWEEN_0_AND_1));
            return;
        }
    s.dTolerance1 = v[0];
    if (v.size() == 2)
        s.dTolerance2 = v[1];
}

void readBrief() {
    std::vector<double> v;
    if (!mReadConstantArguments(v))
        return;
    if (v.size() > 1) {
        mGlmErrorLine(mStringText(MSG_ONLY_ONE_CONSTANT_EXPECTED));
        return;
    }
    const double x = v[0];
    if (x != 0.0 && x != 1.0 && x != 2.0 && x != 3.0 && x != 7.0) {
        mGlmErrorLine(mStringText(MSG_BRIEF_ACCEPTS_ONLY_INTEGERS_0_1_2_AND_3));
        return;
    }
    INT4 level = static_cast<INT4>(x);
    mSetBriefLevel(level);
    g_GlmState.i4Brief = level;
}

void readSsType() {
    std::vector<double> v;
    if (!mReadConstantArguments(v))
        return;
    if (v.size() > 1) {
        mGlmErrorLine(mStringText(MSG_ONLY_ONE_CONSTANT_EXPECTED));
        return;
    }
    if (v[0] != 1.0 && v[0] != 3.0) {
        mGlmErrorLine(mStringText(MSG_SS_ACCEPTS_ONLY_INTEGERS_1_AND_3));
        return;
    }
    g_GlmState.i4SsType = static_cast<INT4>(v[0]);
}

void readResidType() {
    std::vector<double> v;
    if (!mReadConstantArguments(v))
        return;
    const double x = std::trunc(v[0]);
    g_GlmState.i4ResidType = x >= 1.0 && x <= 3.0 ? static_cast<INT4>(x) : 1;
    if (!(x >= 1.0 && x <= 3.0)) {
        // Not a failed line: the reading goes on, but the counted error keeps the command from
        // running.
        mQueueMessage(MSG_RESIDUAL_TYPE, ERROR_MSG);
        mFlushMessagesKeepState();
        mSetErrorCount(std::max<INT4>(mGetErrorCount(), 1));
    }
}

// XMAT: one matrix, Mn (or Kn) or its name; nothing may follow it.
void readMatrix() {
    const std::string line = mSubcommandArgumentText();
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token.push_back(mToUpper(line[i]));
        }
    }
    if (tokens.empty()) {
        mGlmErrorLine(mStringText(MSG_TOO_FEW_ARGUMENTS_OR_SPACE_MISSING));
        return;
    }
    if (tokens.size() > 1) {
        mGlmErrorLine(mStringText(MSG_ILLEGAL_SYMBOL_OR_MORE_THAN_ONE_MATRIX));
        return;
    }
    const std::string& t = tokens[0];
    INT4 number = 0;
    if ((t[0] == 'M' || t[0] == 'K') && t.size() > 1 &&
        t.find_first_not_of("0123456789", 1) == std::string::npos) {
        number = t.size() > 4 ? 0 : std::atoi(t.c_str() + 1);
        if (number < 1 || number > kMaxMatrixNumber) {
            mGlmErrorLine(mStringText(MSG_ILLEGAL_MATRIX_NUMBER));
            return;
        }
    } else {
        std::string name = t;
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
            name = name.substr(1, name.size() - 2);
        if (mScanFindVariableName(name, number) != MATRIX_VARIABLE) {
            mGlmErrorLine(mStringText(MSG_IMPROPER_USE_OF_MATRIX));
            return;
        }
    }
    g_GlmState.i4XmatMatrix = number;
}

INT4 rowsOf(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}

void readGraphOrder() {
    GlmState& s = g_GlmState;
    mGatherSubcommandText();
    std::vector<INT4> columns;
    if (mGlmReadingFailed() || !mReadColumnList(columns, false))
        return;
    if (columns.size() >= 2) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_TOO_MANY_ARGUMENTS, MSG_TO_SESSION, ERROR_MSG,
                                {int64_t{0}, int64_t{static_cast<INT4>(columns.size())}});
        mFlushMessagesKeepState();
        g_ModelText.i4Error = 1;
        return;
    }
    if (columns.size() == 1) {
        const INT4 c = columns[0];
        if (rowsOf(c) != rowsOf(mModelInteger(g_ModelTerms.responseTable, 1))) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            mFlushMessagesKeepState();
            g_ModelText.i4Error = 1;
            return;
        }
        if (mRefuseTextColumns(columns))
            return;
        s.i4GraphOrderColumn = c;
    }
    if (needResiduals())
        s.bGraphOrder = 1;
}

void readGraphVars() {
    GlmState& s = g_GlmState;
    mGatherSubcommandText();
    std::vector<INT4> columns;
    if (mGlmReadingFailed() || !mReadColumnList(columns, false) || mRefuseTextColumns(columns))
        return;
    const INT4 rows = rowsOf(mModelInteger(g_ModelTerms.responseTable, 1));
    for (INT4 c : columns)
        if (rowsOf(c) != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            mFlushMessagesKeepState();
            g_ModelText.i4Error = 1;
            return;
        }
    const INT4 at = mStoreIntegerList(columns);
    if (at == 0 || !needResiduals())
        return;
    s.i4GraphVarsAt = at;
    s.i4GraphVarCt = static_cast<INT4>(columns.size());
    s.bGraphVars = 1;
}

// An option that PAIR and CONT both know, setting the fields of the one being read; false when
// the word is none of them.
bool takeSharedOption(const std::string& word, INT4& bonferroni, INT4& sidak, INT4& tests, INT4& intervals,
                      double& alpha) {
    switch (lookUp(word, kSharedOptions, 5)) {
    case 1:
        bonferroni = 1;
        return true;
    case 2:
        sidak = 1;
        return true;
    case 3:
        tests = 0;
        return true;
    case 4:
        intervals = 0;
        return true;
    case 5:
        mReadConfidenceLevel(alpha);
        return true;
    default:
        return false;
    }
}

// An option line of PAIR or CONT; false when the word is not an option (the line is then a
// subcommand of the command).
bool takeOption(Reading& reading, const std::string& word) {
    GlmComparisonRequests& c = g_GlmState.comparisons;
    if (reading.options == 1) {
        if (word == "TUKE") {
            c.bPairTukey = 1;
            return true;
        }
        return takeSharedOption(word, c.bPairBonferroni, c.bPairSidak, c.bPairTests, c.bPairIntervals,
                                c.dPairAlpha);
    }
    if (takeSharedOption(word, c.bCtrlBonferroni, c.bCtrlSidak, c.bCtrlTests, c.bCtrlIntervals, c.dCtrlAlpha))
        return true;
    switch (lookUp(word, kControlOptions, 3)) {
    case 1:
        c.bCtrlDunnett = 1;
        return true;
    case 2: {
        std::vector<double> v;
        if (!mReadConstantArguments(v))
            return true;
        const double a = v[0];
        if (a != -1.0 && a != 0.0 && a != 1.0) {
            mGlmErrorLine(mStringText(MSG_THE_ALTERNATIVE_MUST_BE_1_0_OR_1));
            c.i4CtrlAlternative = 0;
            return true;
        }
        c.i4CtrlAlternative = static_cast<INT4>(a);
        return true;
    }
    case 3:
        mReadControlLevels();
        return true;
    default:
        return false;
    }
}

bool isStorageWord(INT4 n) {
    switch (n) {
    case W_FITS:
    case W_RESI:
    case W_XMAT:
    case W_WEIG:
    case W_COEF:
    case W_TRES:
    case W_SRES:
    case W_COOK:
    case W_HI:
    case W_DFIT:
    case W_SMEA:
    case W_SSTD:
        return true;
    default:
        return false;
    }
}

// Runs subcommand n on the line in the reader's buffer; false ends the reading.
bool runSubcommand(Reading& reading, INT4 n) {
    GlmState& s = g_GlmState;
    switch (n) {
    case W_ABOR:
        g_bAborted = 1;
        return false;
    case W_HELP:
        mShowCommandHelp(1);
        return true;
    case W_END:
        return false;
    case W_COVA:
        readCovariates(reading);
        return true;
    case W_FITS:
        // Columns named for the fits replace the temporary ones of an earlier GFIT.
        if (s.bFitsTemporary != 0) {
            freeColumns(s.i4FitsColsAt);
            s.bFitsTemporary = 0;
        }
        mReadStorageColumns(s.i4FitsColsAt, &s.i4FitsColCt);
        return true;
    case W_RESI:
        mReadStorageColumns(s.i4ResidColsAt, &s.i4ResidColCt);
        return true;
    case W_COEF:
        mReadStorageColumns(s.i4CoefColsAt, &s.i4CoefColCt);
        return true;
    case W_TRES:
        mReadStorageColumns(s.i4TresColsAt, &s.i4TresColCt);
        return true;
    case W_SRES:
        mReadStorageColumns(s.i4SresColsAt, &s.i4SresColCt);
        return true;
    case W_COOK:
        mReadStorageColumns(s.i4CookColsAt, &s.i4CookColCt);
        return true;
    case W_DFIT:
        mReadStorageColumns(s.i4DfitColsAt, &s.i4DfitColCt);
        return true;
    case W_SMEA:
        mReadStorageColumns(s.i4SmeansColsAt, nullptr);
        return true;
    case W_SSTD:
        mReadStorageColumns(s.i4SstdColsAt, nullptr);
        return true;
    case W_MEAN:
        mReadMeansTerms();
        return true;
    case W_TEST:
        mReadTestTerms(false);
        return true;
    case W_MANO:
        mReadTestTerms(true);
        return true;
    case W_XMAT:
        readMatrix();
        return true;
    case W_LINC:
    case W_GLH:
    case W_XPXI:
    case W_PRED:
        mGlmErrorLine(mStringText(MSG_SUBCOMMAND_NOT_IMPLEMENTED_IN_THIS));
        return true;
    case W_WEIG:
        mReadOneColumn(s.i4WeightColumn, "One weight column expected.", true);
        return true;
    case W_HI:
        mReadOneColumn(s.i4HiColumn, "One column expected.", false);
        return true;
    case W_TOLE:
        readTolerances();
        return true;
    case W_RAND:
        mReadRandomFactors();
        return true;
    case W_EMS:
        s.bEms = 1;
        return true;
    case W_BRIE:
        readBrief();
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
    case W_GHIS:
        if (needResiduals())
            s.bGraphHist = 1;
        return true;
    case W_GNOR:
        if (needResiduals())
            s.bGraphNormal = 1;
        return true;
    case W_GFIT:
        if (needResiduals() && needFits())
            s.bGraphFits = 1;
        return true;
    case W_GORD:
        readGraphOrder();
        return true;
    case W_GVAR:
        readGraphVars();
        return true;
    case W_RTYP:
        readResidType();
        return true;
    case W_SSQU:
        readSsType();
        return true;
    case W_PAIR:
    case W_CONT:
        if (mReadComparisonTerms(n == W_CONT))
            reading.options = n == W_CONT ? 2 : 1;
        return true;
    case W_INTE:
        mReadInteractTerms();
        return true;
    default:
        return true;
    }
}

// The model statement: responses, "=", terms.
void readModelLine(Reading& reading) {
    ModelTerms& m = g_ModelTerms;
    mReadModelTerms(4, g_CellStore);
    if (mGlmReadingFailed())
        return;
    INT4 list = 0, nresp = 0;
    mAllocWorkArea(kMaxListColumns, WORK_INTEGER, list);
    if (list == 0)
        return;
    mReadModelResponses(kMaxListColumns, list, nresp, g_CellStore);
    if (mGlmReadingFailed())
        return;
    bool restBlank = true;
    for (INT4 p = g_FreeReadState.scanPosition; p <= g_FreeReadState.lastNonBlank; ++p)
        restBlank = restBlank && g_FreeReadState.lineBuffer[p - 1] == ' ';
    if (m.scan.atEnd != 0 || restBlank) {
        std::string scan = g_ModelText.text;
        while (!scan.empty() && scan.back() == ' ')
            scan.pop_back();
        if (!scan.empty() && scan.back() == '=')
            mGlmErrorLine(mStringText(MSG_ARGUMENTS_NEEDED_AFTER));
        else if (nresp < 2)
            mGlmErrorLine(mStringText(MSG_AND_ARGUMENTS_NEEDED));
        else
            mGlmErrorLine(mStringText(MSG_MISSING));
        return;
    }
    if (!mFinishModelStatement(list, nresp))
        return;
    reading.model = g_ModelText;
    const bool held = g_ModelText.bUnknownColumnPending != 0 || g_ModelText.bRepeatedColumnPending != 0;
    if (!mGlmReadingFailed() && held && g_ModelText.i4StatementEnd != 0)
        mGlmErrorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
}

// After a failed line from a file or macro: the rest of the subcommands are passed over.
void bypassLines(Reading& reading) {
    mBypassSubcommandLines({.maxLines = kMaxLines,
                            .onLine =
                                [&] {
                                    if (isStorageWord(lookUp(wordOfLine(), kWords, 41)))
                                        reading.storageSeen = true;
                                },
                            .period = true});
    g_bAborted = 1;
}

// Takes one subcommand line after the model line: a comparison option, a subcommand, ";" alone
// (passed over) or "." alone (the end). `errorEnd` is set when a failed line ends the reading.
SubcommandStep takeLine(Reading& reading, bool interactive, bool& errorEnd) {
    const std::string word = wordOfLine();
    INT4 end = mSubcommandLineEnding();
    const bool pending = g_ModelText.bUnknownColumnPending != 0 || g_ModelText.bRepeatedColumnPending != 0;
    if (reading.options != 0) {
        if (takeOption(reading, word)) {
            if (g_ModelText.i4Error == 0 && end == 1)
                return SubcommandStep::Finish;
            if (g_ModelText.i4Error == 0)
                return SubcommandStep::Next;
        } else {
            reading.options = 0;
        }
    }
    if (g_ModelText.i4Error == 0) {
        const INT4 n = lookUp(word, kWords, 41);
        if (n == 0) {
            const std::string text = mSubcommandLineText();
            const std::size_t first = text.find_first_not_of(' ');
            const char c = first == std::string::npos ? ' ' : text[first];
            if (c == ';')
                return SubcommandStep::Next;
            if (c == '.') {
                if (pending)
                    mGlmErrorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
                else if (g_ModelText.bTooManyFactors != 0)
                    mGlmErrorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_FACTORS_31));
                else
                    return SubcommandStep::Finish;
            } else {
                mGlmErrorLine(mStringText(MSG_ILLEGAL_SUBCOMMAND_NAME));
            }
        } else {
            if (isStorageWord(n))
                reading.storageSeen = true;
            if (n > W_COVA && pending) {
                mGlmErrorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
            } else if (g_ModelText.bTooManyFactors != 0 && (n > W_COVA || (n == W_HELP && end == 1))) {
                mGlmErrorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_FACTORS_31));
            } else {
                if (n != W_HELP)
                    g_ModelText.bTooManyFactors = 0;
                g_ModelText.bMainModel = 0;
                g_ModelText.lines.clear();
                const bool goOn = runSubcommand(reading, n);
                // A term list continued over further lines ends on its last line.
                if (g_ModelText.lines.size() > 1)
                    end = g_ModelText.i4StatementEnd;
                if (g_ModelTerms.parseError != 0)
                    g_ModelText.i4Error = 1;
                if (n != W_HELP && g_ModelText.i4Error == 0)
                    reading.firstSubcommand = false;
                if (g_ModelText.bEchoPending != 0)
                    mEchoModelStatement(g_CellStore);
                if (!goOn)
                    return SubcommandStep::Finish;
                if (reading.rereadFailed) {
                    errorEnd = true;
                    return SubcommandStep::Stop;
                }
            }
        }
    }
    // Problems held back from the model line concern the first subcommand only.
    g_ModelText.bUnknownColumnPending = 0;
    g_ModelText.bRepeatedColumnPending = 0;
    if (end == -1) {
        const std::string note = "* NOTE  * Subcommand does not end in . or ;";
        mLinePutString(static_cast<INT4>(note.size()), note);
        mLineEndAsError();
        if (g_ModelText.i4Error == 0)
            mLineEnd();
    }
    if (g_ModelText.i4Error != 0) {
        if (interactive && g_ModelText.bTooManyFactors != 0) {
            errorEnd = true;
            return SubcommandStep::Stop;
        }
        if (interactive) {
            // The line is forgotten: it may be typed again.
            mClearMessages();
            mSetErrorCount(0);
            g_ModelText.i4Error = 0;
            g_ModelTerms.parseError = 0;
            return SubcommandStep::Next;
        }
        if (end != 1)
            bypassLines(reading);
        else
            g_bAborted = 1;
        errorEnd = true;
        return SubcommandStep::Stop;
    }
    return end == 1 ? SubcommandStep::Finish : SubcommandStep::Next;
}

void readGlm();

} // namespace

INT4 mGlmCommandAborted() {
    return g_bAborted;
}

void mReadGlmCommand(INT4&) {
    // The subcommand lines replace the statement's word; the executor's messages name GLM.
    const StatementState statement = g_StatementState;
    readGlm();
    std::memcpy(g_StatementState.szCommandWord, statement.szCommandWord, 4);
    g_StatementState.iCommandGroup = statement.iCommandGroup;
    g_StatementState.iCommandNumber = statement.iCommandNumber;
    g_StatementState.iReaderMode = READ_COMMAND;
}

namespace {

void readGlm() {
    g_bAborted = 0;
    g_TempResidAt = 0;
    mSetErrorCount(0);
    mResetGlmState();
    mResetModelParseState();
    g_ModelText = ModelText{};
    g_ModelText.i4ModelKind = MODEL_KIND_GLM;
    g_ModelText.bMainModel = 1;
    g_ModelText.bCheckHierarchy = 1;
    Reading reading;
    readModelLine(reading);
    if (mGetErrorCount() > 0)
        g_ModelText.i4Error = 1;
    const bool interactive = mInputAtInteractiveTerminal();
    bool errorEnd = false;
    if (reading.model.i4StatementEnd == 0 && g_ModelText.i4Error != 0 && !interactive) {
        bypassLines(reading);
        errorEnd = true;
    } else if (reading.model.i4StatementEnd == 0 && g_ModelText.i4Error == 0) {
        const SubcommandEnd end = mRunSubcommandLoop({
            .maxLines = kMaxLines,
            .beforeLine = [] { g_ModelText.bEchoPending = 0; },
            .onLine = [&] { return takeLine(reading, interactive, errorEnd); },
        });
        if (end == SubcommandEnd::Aborted)
            g_bAborted = 1;
    } else if (g_ModelText.i4Error != 0) {
        errorEnd = true;
    }
    if (errorEnd && !reading.storageSeen)
        mSetSeverityLevel(3);
    if (g_ModelText.i4Error != 0 && mGetErrorCount() == 0)
        mSetErrorCount(1);
    assignTemporaryResiduals();
    // A command that does not run leaves no temporary column behind.
    if (g_bAborted != 0 || mGetErrorCount() > 0)
        freeTemporaryColumns();
}

} // namespace

void mExecGlm(INT4&) {
    // The temporary fits and residuals served the residual graphs only: they go however the
    // command ends, a break included.
    struct FreeTemporaryColumns {
        ~FreeTemporaryColumns() { freeTemporaryColumns(); }
    } freeTemporary;
    if (g_bAborted == 0)
        mRunGlm();
}

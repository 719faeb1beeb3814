#include "stats/glm/glm_reader.h"

#include "base/engine_text.h"
#include "command/command_help.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "graph/range_error.h"
#include "messages/message_ids.h"
#include "numeric/levels.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/glm/glm_state.h"
#include "stats/glm/model_reader.h"
#include "stats/glm/model_storage.h"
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
constexpr INT4 kMaxListColumns = 50;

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
constexpr const char* kPairOptions[] = {"TUKE", "BONF", "SIDA", "NOTE", "NOCI", "CONF"};
constexpr const char* kControlOptions[] = {"BONF", "SIDA", "NOTE", "NOCI", "CONF", "DUNN", "ALTE", "LEVE"};

INT4 g_bAborted = 0;

struct Reading {
    ModelText model; // the model statement, kept to be read again after COVA
    bool rereadFailed = false;
    bool firstSubcommand = true;
    bool storageSeen = false;
    INT4 options = 0; // option lines that may follow: 1 PAIR, 2 CONT
};

void errorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    g_ModelText.i4Error = 1;
}

// A reader of this command or of the model text failed.
bool failed() {
    return g_ModelText.i4Error != 0 || g_ModelTerms.parseError != 0;
}

std::string wordOfLine() {
    return std::string(g_StatementState.szCommandWord, 4);
}

INT4 lookUp(const std::string& word, const char* const* table, INT4 n) {
    for (INT4 i = 0; i < n; ++i)
        if (word == table[i])
            return i + 1;
    return 0;
}

INT4 lineEnding() {
    const char c = mLastNonBlankCharacter();
    return c == '.' ? 1 : c == ';' ? 0 : -1;
}

std::vector<INT4> readIntegers(INT4 index, INT4 n) {
    std::vector<INT4> v;
    for (INT4 i = 1; i <= n; ++i)
        v.push_back(mModelInteger(index, i));
    return v;
}

INT4 storeList(const std::vector<INT4>& values) {
    INT4 index = 0;
    mAllocWorkArea(std::max<INT4>(static_cast<INT4>(values.size()), 1), WORK_INTEGER, index);
    if (index == 0) {
        g_ModelText.i4Error = 1;
        return 0;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        g_CellStore.setInteger(index + static_cast<INT4>(i), values[i]);
    return index;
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
    return storeList(columns);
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

// The text after the subcommand word, gathered for the scanner.
void gatherArguments() {
    // The text starts after the whole subcommand word.
    FreeReadState& r = g_FreeReadState;
    INT4 p = 1;
    while (p <= r.lastNonBlank && r.lineBuffer[p - 1] == ' ')
        ++p;
    while (p <= r.lastNonBlank && mIsCharAlpha(r.lineBuffer[p - 1]))
        ++p;
    r.scanPosition = p;
    g_ModelText.bMainModel = 0;
    g_ModelText.bReread = 0;
    mReadModelTerms(5, g_CellStore);
}

// A list of columns, with ranges written C1-C3 (at most 50).
bool readColumns(std::vector<INT4>& columns, bool covariates) {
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
    if (failed())
        return false;
    columns = readIntegers(list, n);
    return true;
}

bool refuseTextColumns(const std::vector<INT4>& columns) {
    for (INT4 c : columns)
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, c) > 0) {
            mQueueMessage(MSG_TEXT_DATA_REFUSED, ERROR_MSG);
            mFlushMessagesKeepState();
            g_ModelText.i4Error = 1;
            return true;
        }
    return false;
}

// Storage columns: one per response.
void readStorage(INT4& listAt, INT4* flag) {
    gatherArguments();
    std::vector<INT4> columns;
    if (failed() || !readColumns(columns, false))
        return;
    if (static_cast<INT4>(columns.size()) != g_ModelTerms.responseCount) {
        errorLine("Number of columns must equal number of");
        const std::string more = "          response variables.";
        mLinePutString(static_cast<INT4>(more.size()), more);
        mLineEndAsError();
        return;
    }
    const INT4 at = storeList(columns);
    if (at == 0)
        return;
    listAt = at;
    if (flag != nullptr)
        *flag = 1;
}

// One column (WEIG, HI).
void readOneColumn(INT4& column, const char* message, bool refuseText) {
    gatherArguments();
    if (failed())
        return;
    ModelTerms& m = g_ModelTerms;
    g_ModelText.oneColumnMessage = message;
    mScanModelToken(g_CellStore);
    g_ModelText.oneColumnMessage.clear();
    if (m.parseError != 0)
        return;
    const INT4 c = m.scan.isVariable != 0 ? m.scan.value : 0;
    if (c == 0) {
        errorLine(message);
        return;
    }
    mScanModelToken(g_CellStore);
    if (m.parseError != 0)
        return;
    if (m.scan.atEnd == 0) {
        errorLine(message);
        return;
    }
    if (refuseText && refuseTextColumns({c}))
        return;
    column = c;
}

// A number written with the session's input decimal character; false for anything else.
bool parseNumber(std::string token, double& value) {
    const char decimal = mGetInputDecimal();
    if (decimal != '.') {
        if (token.find('.') != std::string::npos)
            return false;
        for (char& c : token)
            if (c == decimal)
                c = '.';
    }
    if (token.empty() || token.find_first_not_of("+-0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0' && std::isfinite(value);
}

// The numbers after the word: numbers or stored constants, separated by blanks or the list
// separator. False (with "Constant expected.") when anything else stands there.
bool readConstants(std::vector<double>& values) {
    values.clear();
    const std::string text(g_FreeReadState.lineBuffer,
                           static_cast<std::size_t>(std::max<INT4>(g_FreeReadState.lastNonBlank, 0)));
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ')
        ++p;
    while (p < text.size() && mIsCharAlpha(text[p]))
        ++p;
    std::string rest = text.substr(p);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '.' || rest.back() == ';'))
        rest.pop_back();
    const char sep = mGetInputListSeparator();
    std::size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == ' ' || rest[i] == sep) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < rest.size() && rest[j] != ' ' && rest[j] != sep)
            ++j;
        std::string token = rest.substr(i, j - i);
        i = j;
        double value = 0.0;
        if ((token[0] == 'K' || token[0] == 'k') && token.size() > 1 &&
            token.find_first_not_of("0123456789", 1) == std::string::npos) {
            const INT4 n = token.size() > 5 ? 0 : std::atoi(token.c_str() + 1);
            if (n < 1 || n > kMaxConstantNumber) {
                errorLine("Illegal stored constant.");
                return false;
            }
            value = mScanConstantValue(n);
            if (value == kEmptyMarker) {
                errorLine("Undefined stored constant.");
                return false;
            }
            if (value == kMissingValue) {
                errorLine("Constant contains missing value.");
                return false;
            }
        } else if (!parseNumber(token, value)) {
            errorLine("Constant expected.");
            return false;
        }
        values.push_back(value);
    }
    if (values.empty()) {
        errorLine("Constant expected.");
        return false;
    }
    return true;
}

// A list of model terms; their model term numbers.
bool readModelTermList(std::vector<INT4>& terms, bool noCovariates) {
    gatherArguments();
    if (failed())
        return false;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore))
        return false;
    if (rows.empty()) {
        errorLine("A column or list of columns expected.");
        return false;
    }
    terms.clear();
    for (const ModelTermRow& r : rows) {
        if (noCovariates && g_ModelTerms.covariateCount > 0) {
            bool cov = false;
            for (INT4 p : r.powers)
                cov = cov || p != 0;
            if (cov) {
                errorLine("All terms may not contain covariates.");
                return false;
            }
        }
        const INT4 t = mFindModelTerm(r);
        if (t == 0) {
            errorLine("All terms must be in model.");
            return false;
        }
        terms.push_back(t);
    }
    return true;
}

// The model statement read again once COVA has named the covariates.
void rereadModel(Reading& reading) {
    ModelTerms& m = g_ModelTerms;
    const INT4 responses = m.responseCount, responseTable = m.responseTable;
    const INT4 ncov = m.covariateCount, covTable = m.covariateTable;
    g_ModelText = reading.model;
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
        errorLine("Illegal term in model.");
    // The notes of a model built completely the first time were shown then.
    const bool heldBack = reading.model.bRepeatedColumnPending != 0 ||
                          reading.model.bUnknownColumnPending != 0 || reading.model.bTooManyFactors != 0;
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

void readCovariates(Reading& reading) {
    if (!reading.firstSubcommand) {
        errorLine("Use the subcommand right after the command.");
        return;
    }
    gatherArguments();
    std::vector<INT4> columns;
    if (failed() || !readColumns(columns, true) || refuseTextColumns(columns))
        return;
    if (columns.empty()) {
        errorLine("A column or list of columns expected.");
        return;
    }
    if (g_ModelText.bEchoPending != 0)
        mEchoModelStatement(g_CellStore);
    const INT4 at = storeList(columns);
    if (at == 0)
        return;
    g_ModelTerms.covariateCount = static_cast<INT4>(columns.size());
    g_ModelTerms.covariateTable = at;
    rereadModel(reading);
    reading.rereadFailed = failed();
}

void readTolerances() {
    GlmState& s = g_GlmState;
    std::vector<double> v;
    if (!readConstants(v))
        return;
    if (v.size() > 2) {
        errorLine("One or two constants expected.");
        return;
    }
    for (double x : v)
        if (!(x > 0.0 && x < 1.0)) {
            errorLine("Value(s) must be between 0 and 1.");
            return;
        }
    s.dTolerance1 = v[0];
    if (v.size() == 2)
        s.dTolerance2 = v[1];
}

void readBrief() {
    std::vector<double> v;
    if (!readConstants(v))
        return;
    if (v.size() > 1) {
        errorLine("Only one constant expected.");
        return;
    }
    const double x = v[0];
    if (x != 0.0 && x != 1.0 && x != 2.0 && x != 3.0 && x != 7.0) {
        errorLine("BRIEF accepts only integers 0, 1, 2 and 3.");
        return;
    }
    INT4 level = static_cast<INT4>(x);
    mSetBriefLevel(level);
    g_GlmState.i4Brief = level;
}

void readSsType() {
    std::vector<double> v;
    if (!readConstants(v))
        return;
    if (v.size() > 1) {
        errorLine("Only one constant expected.");
        return;
    }
    if (v[0] != 1.0 && v[0] != 3.0) {
        errorLine("SS accepts only integers  1 and 3.");
        return;
    }
    g_GlmState.i4SsType = static_cast<INT4>(v[0]);
}

void readResidType() {
    std::vector<double> v;
    if (!readConstants(v))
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
    const FreeReadState& r = g_FreeReadState;
    std::string line(r.lineBuffer, static_cast<std::size_t>(std::max<INT4>(r.lastNonBlank, 0)));
    std::size_t p = line.find_first_not_of(' ');
    while (p < line.size() && mIsCharAlpha(line[p]))
        ++p;
    while (!line.empty() && (line.back() == ' ' || line.back() == '.' || line.back() == ';'))
        line.pop_back();
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = p; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token.push_back(mToUpper(line[i]));
        }
    }
    if (tokens.empty()) {
        errorLine("Too few arguments or space missing.");
        return;
    }
    if (tokens.size() > 1) {
        errorLine("Illegal symbol or more than one matrix.");
        return;
    }
    const std::string& t = tokens[0];
    INT4 number = 0;
    if ((t[0] == 'M' || t[0] == 'K') && t.size() > 1 &&
        t.find_first_not_of("0123456789", 1) == std::string::npos) {
        number = t.size() > 4 ? 0 : std::atoi(t.c_str() + 1);
        if (number < 1 || number > kMaxMatrixNumber) {
            errorLine("Illegal matrix number.");
            return;
        }
    } else {
        std::string name = t;
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
            name = name.substr(1, name.size() - 2);
        if (mScanFindVariableName(name, number) != MATRIX_VARIABLE) {
            errorLine("Improper use of matrix.");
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
    gatherArguments();
    std::vector<INT4> columns;
    if (failed() || !readColumns(columns, false))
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
        if (refuseTextColumns(columns))
            return;
        s.i4GraphOrderColumn = c;
    }
    if (needResiduals())
        s.bGraphOrder = 1;
}

void readGraphVars() {
    GlmState& s = g_GlmState;
    gatherArguments();
    std::vector<INT4> columns;
    if (failed() || !readColumns(columns, false) || refuseTextColumns(columns))
        return;
    const INT4 rows = rowsOf(mModelInteger(g_ModelTerms.responseTable, 1));
    for (INT4 c : columns)
        if (rowsOf(c) != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            mFlushMessagesKeepState();
            g_ModelText.i4Error = 1;
            return;
        }
    const INT4 at = storeList(columns);
    if (at == 0 || !needResiduals())
        return;
    s.i4GraphVarsAt = at;
    s.i4GraphVarCt = static_cast<INT4>(columns.size());
    s.bGraphVars = 1;
}

// RAND: factors of the model, as main effects.
void readRandom() {
    gatherArguments();
    if (failed())
        return;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore))
        return;
    std::vector<INT4> terms;
    for (const ModelTermRow& r : rows)
        if (std::popcount(static_cast<UINT4>(r.crossed)) != 1) {
            errorLine("Main effects expected.");
            return;
        }
    for (const ModelTermRow& r : rows) {
        const INT4 t = mFindModelTerm(r);
        if (t == 0) {
            errorLine("All terms must be in model.");
            return;
        }
        terms.push_back(t);
    }
    const INT4 at = storeList(terms);
    if (at == 0)
        return;
    g_ModelTerms.randomCount = static_cast<INT4>(terms.size());
    g_ModelTerms.randomList = at;
}

// The terms of `text` (a part of a TEST or MANO line) as model term numbers; false after an error.
bool termsOf(const std::string& text, std::vector<INT4>& terms,
             std::vector<ModelTermRow>* rowsOut = nullptr) {
    g_ModelText.text = text;
    mLoadModelTextForScan();
    if (failed())
        return false;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore, rowsOut == nullptr))
        return false;
    terms.clear();
    for (const ModelTermRow& r : rows) {
        const INT4 t = mFindModelTerm(r);
        if (t == 0) {
            errorLine("All terms must be in model.");
            return false;
        }
        terms.push_back(t);
    }
    if (rowsOut != nullptr)
        *rowsOut = rows;
    return true;
}

void manovaSingleTermError() {
    errorLine("The error term on MANOVA must be a single");
    const std::string more = "          term from the model.";
    mLinePutString(static_cast<INT4>(more.size()), more);
    mLineEndAsError();
}

// The error part of TEST or MANO: components joined by "+" or "-", each a term with an optional
// coefficient written "2*B" or "K1*B", or the word ERROR for the model's error mean square.
// Components naming one term are merged, their coefficients added.
bool readErrorPart(const std::string& text, bool manova, std::vector<INT4>& terms, std::vector<double>& coefs,
                   bool& withError) {
    terms.clear();
    coefs.clear();
    withError = false;
    std::vector<std::pair<double, std::string>> parts;
    std::string current;
    double sign = 1.0;
    bool signed_ = false; // a sign stands before the component being read
    INT4 depth = 0;
    // Ends the component read so far at a sign or at the end; a sign needs a component before it
    // (or stands first) and one after it.
    auto flush = [&](bool atSign) -> bool {
        const std::size_t first = current.find_first_not_of(' ');
        if (first == std::string::npos) {
            if (!parts.empty() || signed_ || !atSign) {
                errorLine("Improper use of + or -.");
                return false;
            }
            return true;
        }
        parts.emplace_back(sign, current.substr(first));
        current.clear();
        return true;
    };
    for (char c : text) {
        if ((c == '+' || c == '-') && depth == 0) {
            if (!flush(true))
                return false;
            current.clear();
            sign = c == '-' ? -1.0 : 1.0;
            signed_ = true;
            continue;
        }
        if (c != ' ')
            signed_ = false;
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        current.push_back(c);
    }
    if (!flush(false))
        return false;
    const char* missing = "Missing + or -.";
    for (const auto& [partSign, body] : parts) {
        std::string upper = body;
        for (char& c : upper)
            c = mToUpper(c);
        while (!upper.empty() && upper.back() == ' ')
            upper.pop_back();
        if (upper == "ERROR") {
            withError = true;
            continue;
        }
        double coef = partSign;
        std::string term = body;
        // A leading number or stored constant is a coefficient and must be followed by "*".
        std::size_t p = 0;
        const bool constant = (upper[0] == 'K' && upper.size() > 1 && mIsCharDigit(upper[1]));
        if (mIsCharDigit(upper[0]) || upper[0] == '.' || constant) {
            p = constant ? 1 : 0;
            while (p < upper.size() && (mIsCharDigit(upper[p]) || (!constant && upper[p] == '.')))
                ++p;
            double value = 0.0;
            if (constant) {
                const INT4 k = std::atoi(upper.c_str() + 1);
                value = k >= 1 && k <= kMaxConstantNumber ? mScanConstantValue(k) : kEmptyMarker;
                if (value == kEmptyMarker) {
                    errorLine("Undefined stored constant.");
                    return false;
                }
                if (value == kMissingValue) {
                    errorLine("Constant contains missing value.");
                    return false;
                }
            } else {
                value = std::strtod(upper.substr(0, p).c_str(), nullptr);
            }
            while (p < upper.size() && upper[p] == ' ')
                ++p;
            if (p >= upper.size() || upper[p] != '*') {
                manova ? manovaSingleTermError() : errorLine("Term from model expected after constant.");
                return false;
            }
            ++p;
            if (upper.find_first_not_of(' ', p) == std::string::npos) {
                errorLine("Term from model expected after *.");
                return false;
            }
            coef *= value;
            term = body.substr(p);
        }
        std::vector<INT4> found;
        if (!termsOf(term, found, nullptr))
            return false;
        if (found.size() != 1) {
            manova ? manovaSingleTermError() : errorLine(missing);
            return false;
        }
        bool merged = false;
        for (std::size_t i = 0; i < terms.size(); ++i)
            if (terms[i] == found[0]) {
                coefs[i] += coef;
                merged = true;
            }
        if (!merged) {
            terms.push_back(found[0]);
            coefs.push_back(coef);
        }
    }
    if (manova && !((terms.size() == 1 && !withError) || (withError && terms.size() <= 1))) {
        manovaSingleTermError();
        return false;
    }
    return true;
}

std::vector<INT4> listOf(INT4 at, INT4 n) {
    return readIntegers(at, n);
}

bool sameErrorPart(const GlmTermTest& kept, const GlmTermTest& request) {
    if (kept.bWithError != request.bWithError || kept.i4ErrorCt != request.i4ErrorCt)
        return false;
    for (INT4 i = 0; i < kept.i4ErrorCt; ++i)
        if (mModelInteger(kept.i4ErrorAt, i + 1) != mModelInteger(request.i4ErrorAt, i + 1) ||
            g_CellStore.real(kept.i4CoefAt + i) != g_CellStore.real(request.i4CoefAt + i))
            return false;
    return true;
}

void writeNote(const std::string& text) {
    mLinePutString(static_cast<INT4>(text.size()), text);
    mLineEnd();
}

// A MANOVA request is kept unless an earlier one with the same error covers it; earlier ones it
// covers are dropped with a note.
void keepManova(const GlmTermTest& request) {
    GlmState& s = g_GlmState;
    const std::vector<INT4> terms = listOf(request.i4TermsAt, request.i4TermCt);
    auto contains = [](const std::vector<INT4>& a, const std::vector<INT4>& b) {
        for (INT4 x : b)
            if (std::find(a.begin(), a.end(), x) == a.end())
                return false;
        return true;
    };
    std::vector<INT4> dropped;
    for (INT4 k = 0; k < s.i4ManovaCt; ++k) {
        const GlmTermTest& kept = s.manovas[static_cast<std::size_t>(k)];
        if (!sameErrorPart(kept, request))
            continue;
        const std::vector<INT4> keptTerms = listOf(kept.i4TermsAt, kept.i4TermCt);
        const bool keptAll = kept.i4TermCt == 0;
        const bool newAll = request.i4TermCt == 0;
        if (keptAll || (!newAll && kept.i4TermCt >= request.i4TermCt && contains(keptTerms, terms))) {
            writeNote("* NOTE  * Repeated subcommand. Ignored.");
            mLineEnd();
            return;
        }
        if (newAll || (kept.i4TermCt < request.i4TermCt && contains(terms, keptTerms)))
            dropped.push_back(k);
    }
    if (!dropped.empty()) {
        for (INT4 k : dropped)
            writeNote("* NOTE  * " + std::to_string(s.i4ManovaIgnoredCt + k + 1) +
                      "th manova subcommand ignored.");
        mLineEnd();
        s.i4ManovaIgnoredCt += static_cast<INT4>(dropped.size());
        INT4 to = 0;
        for (INT4 k = 0; k < s.i4ManovaCt; ++k)
            if (std::find(dropped.begin(), dropped.end(), k) == dropped.end())
                s.manovas[static_cast<std::size_t>(to++)] = s.manovas[static_cast<std::size_t>(k)];
        for (INT4 k = to; k < s.i4ManovaCt; ++k)
            s.manovas[static_cast<std::size_t>(k)] = GlmTermTest{};
        s.i4ManovaCt = to;
    }
    s.manovas[static_cast<std::size_t>(s.i4ManovaCt++)] = request;
}

// TEST and MANO: the tested terms, then after "/" the error part.
void readTest(bool manova) {
    GlmState& s = g_GlmState;
    const INT4 limit = manova ? kGlmManovaSlots : kGlmTestSlots;
    if ((manova ? s.i4ManovaCt : s.i4TestCt) >= limit) {
        errorLine(manova ? "The subcommand can only be repeated 10 times."
                         : "The subcommand can only be repeated 5 times.");
        return;
    }
    gatherArguments();
    if (failed())
        return;
    std::string body = g_ModelText.text;
    while (!body.empty() && (body.back() == ' ' || body.back() == '.' || body.back() == ';'))
        body.pop_back();
    const std::size_t slash = body.find('/');
    const bool nothing = body.find_first_not_of(' ') == std::string::npos;
    GlmTermTest request;
    if (manova && nothing) {
        keepManova(request);
        return;
    }
    if (slash != std::string::npos && body.substr(0, slash).find_first_not_of(' ') == std::string::npos) {
        errorLine(manova ? "Argument(s) expected before /." : "Arguments needed before / .");
        return;
    }
    if (!manova && slash == std::string::npos) {
        errorLine(" / expected.");
        return;
    }
    std::vector<INT4> tested, errors;
    std::vector<double> coefs;
    bool withError = false;
    // The slash is kept as a blank so that the positions of the marker line stay those of the line.
    if (!termsOf(slash == std::string::npos ? body : body.substr(0, slash), tested))
        return;
    if (slash != std::string::npos) {
        const std::string after = body.substr(slash + 1);
        if (after.find_first_not_of(' ') == std::string::npos) {
            errorLine("Argument(s) expected after /.");
            return;
        }
        if (!readErrorPart(std::string(slash + 1, ' ') + after, manova, errors, coefs, withError))
            return;
        for (INT4 e : errors)
            if (std::find(tested.begin(), tested.end(), e) != tested.end()) {
                writeNote("* NOTE  * Same term appears on both sides of /.");
                mLineEnd();
                break;
            }
    }
    request.i4TermCt = static_cast<INT4>(tested.size());
    request.i4TermsAt = storeList(tested);
    request.i4ErrorCt = static_cast<INT4>(errors.size());
    request.i4ErrorAt = errors.empty() ? 0 : storeList(errors);
    request.bWithError = withError ? 1 : 0;
    if (!coefs.empty()) {
        INT4 at = 0;
        mAllocWorkArea(static_cast<INT4>(coefs.size()), WORK_REAL, at);
        if (at == 0) {
            g_ModelText.i4Error = 1;
            return;
        }
        for (std::size_t i = 0; i < coefs.size(); ++i)
            g_CellStore.setReal(at + static_cast<INT4>(i), coefs[i]);
        request.i4CoefAt = at;
    }
    if (failed())
        return;
    if (manova)
        keepManova(request);
    else
        s.tests[static_cast<std::size_t>(s.i4TestCt++)] = request;
}

void readMeans() {
    std::vector<INT4> terms;
    if (!readModelTermList(terms, true))
        return;
    const INT4 at = storeList(terms);
    if (at == 0)
        return;
    g_GlmState.i4MeansTermCt = static_cast<INT4>(terms.size());
    g_GlmState.i4MeansTermsAt = at;
}

void readInteract() {
    GlmState& s = g_GlmState;
    std::vector<INT4> terms;
    s.i4InteractFactorCt = 0;
    s.i4InteractTermsAt = 0;
    gatherArguments();
    if (failed())
        return;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore, false))
        return;
    std::vector<INT4> factors;
    for (const ModelTermRow& r : rows) {
        const INT4 t = mFindModelTerm(r);
        if (std::popcount(static_cast<UINT4>(r.crossed)) != 1 || t == 0) {
            errorLine("Wrong number of arguments on INTERACT");
            return;
        }
        if (std::find(factors.begin(), factors.end(), t) != factors.end()) {
            errorLine("Repeated factor on INTERACT");
            return;
        }
        factors.push_back(t);
    }
    if (factors.empty() || static_cast<INT4>(factors.size()) > g_ModelTerms.factorCount) {
        errorLine("Wrong number of arguments on INTERACT");
        return;
    }
    const INT4 at = storeList(factors);
    if (at == 0)
        return;
    s.i4InteractFactorCt = static_cast<INT4>(factors.size());
    s.i4InteractTermsAt = at;
}

// PAIR and CONT: the terms whose levels are compared.
void readComparison(Reading& reading, bool control) {
    GlmComparisonRequests& c = g_GlmState.comparisons;
    if (control) {
        c.bVsControl = 1;
        c.bCtrlBonferroni = c.bCtrlSidak = c.bCtrlDunnett = 0;
        c.bCtrlTests = c.bCtrlIntervals = 1;
        c.dCtrlAlpha = 0.05;
        c.i4CtrlAlternative = 0;
        c.i4CtrlLevelsAt = c.i4CtrlFactorCt = c.i4CtrlLevelsGiven = 0;
    } else {
        c.bPairwise = 1;
        c.bPairTukey = c.bPairBonferroni = c.bPairSidak = 0;
        c.bPairTests = c.bPairIntervals = 1;
        c.dPairAlpha = 0.05;
    }
    gatherArguments();
    if (failed())
        return;
    if (control && (g_ModelText.text.find('|') != std::string::npos ||
                    g_ModelText.text.find('!') != std::string::npos)) {
        errorLine("| syntax not allowed for control group comparisons.");
        return;
    }
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore))
        return;
    std::vector<INT4> terms, masks, nests;
    for (const ModelTermRow& r : rows) {
        const INT4 t = mFindModelTerm(r);
        if (t == 0) {
            errorLine("All terms must be in model.");
            return;
        }
        terms.push_back(t);
        masks.push_back(r.crossed);
        nests.push_back(r.full);
    }
    if (control) {
        c.i4CtrlTermCt = static_cast<INT4>(terms.size());
        c.i4CtrlTermListAt = storeList(terms);
        c.i4CtrlMaskAt = storeList(masks);
        c.i4CtrlNestMaskAt = storeList(nests);
        // The factors of each term, in factor order, one entry each; the first level of each is
        // its control until LEVE names others.
        std::vector<INT4> columns, perTerm;
        for (INT4 m : nests) {
            INT4 n = 0;
            for (INT4 f = 1; f <= g_ModelTerms.factorCount; ++f)
                if ((static_cast<UINT4>(m) >> (f - 1)) & 1u) {
                    columns.push_back(mModelInteger(g_ModelTerms.factorTable, f));
                    ++n;
                }
            perTerm.push_back(n);
        }
        c.i4CtrlFactorCt = static_cast<INT4>(columns.size());
        c.i4CtrlFactorColumnAt = storeList(columns);
        c.i4CtrlTermFactorCtAt = storeList(perTerm);
        c.i4CtrlLevelsAt = storeList(std::vector<INT4>(columns.size(), 1));
    } else {
        c.i4PairTermCt = static_cast<INT4>(terms.size());
        c.i4PairTermListAt = storeList(terms);
        c.i4PairMaskAt = storeList(masks);
        c.i4PairNestMaskAt = storeList(nests);
    }
    if (!failed())
        reading.options = control ? 2 : 1;
}

// Confidence level: 1 or more is a percentage; the family error rate is 1 - level.
void readConfidence(double& alpha) {
    std::vector<double> v;
    if (!readConstants(v))
        return;
    const double level = v[0] >= 1.0 ? v[0] / 100.0 : v[0];
    if (!(level >= 0.001 && level < 1.0)) {
        mReportRangeError(1, 0.001, 100.0, 0);
        g_ModelText.i4Error = 1;
        return;
    }
    alpha = 1.0 - level;
}

// The arguments of an option line: numbers, stored constants and quoted texts. False (with
// "Constant is expected") for anything else.
struct LevelArgument {
    bool text = false;
    double number = 0.0;
    std::string value;
};

bool readLevelArguments(std::vector<LevelArgument>& args) {
    const FreeReadState& r = g_FreeReadState;
    std::string line(r.lineBuffer, static_cast<std::size_t>(std::max<INT4>(r.lastNonBlank, 0)));
    std::size_t p = line.find_first_not_of(' ');
    while (p < line.size() && mIsCharAlpha(line[p]))
        ++p;
    while (!line.empty() && (line.back() == ' ' || line.back() == '.' || line.back() == ';'))
        line.pop_back();
    const char sep = mGetInputListSeparator();
    while (p < line.size()) {
        if (line[p] == ' ' || line[p] == sep) {
            ++p;
            continue;
        }
        LevelArgument a;
        if (line[p] == '"' || line[p] == '\'') {
            const std::size_t close = line.find(line[p], p + 1);
            if (close == std::string::npos) {
                errorLine("Constant is expected");
                return false;
            }
            a.text = true;
            a.value = line.substr(p + 1, close - p - 1);
            p = close + 1;
        } else {
            std::size_t q = p;
            while (q < line.size() && line[q] != ' ' && line[q] != sep)
                ++q;
            std::string token = line.substr(p, q - p);
            p = q;
            if ((token[0] == 'K' || token[0] == 'k') && token.size() > 1 &&
                token.find_first_not_of("0123456789", 1) == std::string::npos) {
                const INT4 n = std::atoi(token.c_str() + 1);
                a.number = n >= 1 && n <= kMaxConstantNumber ? mScanConstantValue(n) : kEmptyMarker;
                if (a.number == kEmptyMarker) {
                    errorLine("Constant is expected");
                    return false;
                }
            } else if (!parseNumber(token, a.number)) {
                errorLine("Constant is expected");
                return false;
            }
        }
        args.push_back(a);
    }
    return true;
}

// The level code (from 1, in the order of the factor's sorted levels) of a value of a factor
// column; 0 when the value is not a level.
INT4 levelCode(INT4 column, const LevelArgument& a) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows <= 0)
        return 0;
    std::vector<INT4> codes(static_cast<std::size_t>(rows), 1);
    INT4 k = 0, table = 0;
    const INT4 zero = 0, one = 1;
    mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, column), rows, column, zero, nullptr, one, one,
               codes.data(), k, table, g_CellStore);
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 row = 1; row <= rows; ++row) {
        bool equal = false;
        if (a.text) {
            std::string cell(static_cast<std::size_t>(std::max<INT4>(width, 1)), ' ');
            mGetTextCell(row, column, width, cell.data(), g_CellStore);
            while (!cell.empty() && cell.back() == ' ')
                cell.pop_back();
            equal = cell == a.value;
        } else {
            equal = g_CellStore.real(offset + row) == a.number;
        }
        if (equal)
            return codes[static_cast<std::size_t>(row - 1)];
    }
    return 0;
}

// LEVE: one control level per recorded factor of the CONT terms.
void readControlLevels() {
    GlmComparisonRequests& c = g_GlmState.comparisons;
    auto resetLevels = [&c] {
        for (INT4 i = 0; i < c.i4CtrlFactorCt; ++i)
            g_CellStore.setInteger(c.i4CtrlLevelsAt + i, 1);
    };
    std::vector<LevelArgument> args;
    if (!readLevelArguments(args)) {
        resetLevels();
        return;
    }
    c.i4CtrlLevelsGiven = static_cast<INT4>(args.size());
    if (c.i4CtrlLevelsGiven != c.i4CtrlFactorCt) {
        errorLine("Wrong number of LEVELS.");
        resetLevels();
        return;
    }
    for (INT4 i = 0; i < c.i4CtrlFactorCt; ++i) {
        const INT4 column = mModelInteger(c.i4CtrlFactorColumnAt, i + 1);
        const LevelArgument& a = args[static_cast<std::size_t>(i)];
        const bool textColumn = mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
        if (a.text != textColumn) {
            errorLine("Wrong level type for column.");
            resetLevels();
            return;
        }
        const INT4 code = levelCode(column, a);
        if (code <= 0) {
            errorLine("Invalid level.");
            resetLevels();
            return;
        }
        g_CellStore.setInteger(c.i4CtrlLevelsAt + i, code);
    }
}

// An option line of PAIR or CONT; false when the word is not an option (the line is then a
// subcommand of the command).
bool takeOption(Reading& reading, const std::string& word) {
    GlmComparisonRequests& c = g_GlmState.comparisons;
    if (reading.options == 1) {
        switch (lookUp(word, kPairOptions, 6)) {
        case 1:
            c.bPairTukey = 1;
            return true;
        case 2:
            c.bPairBonferroni = 1;
            return true;
        case 3:
            c.bPairSidak = 1;
            return true;
        case 4:
            c.bPairTests = 0;
            return true;
        case 5:
            c.bPairIntervals = 0;
            return true;
        case 6:
            readConfidence(c.dPairAlpha);
            return true;
        default:
            return false;
        }
    }
    switch (lookUp(word, kControlOptions, 8)) {
    case 1:
        c.bCtrlBonferroni = 1;
        return true;
    case 2:
        c.bCtrlSidak = 1;
        return true;
    case 3:
        c.bCtrlTests = 0;
        return true;
    case 4:
        c.bCtrlIntervals = 0;
        return true;
    case 5:
        readConfidence(c.dCtrlAlpha);
        return true;
    case 6:
        c.bCtrlDunnett = 1;
        return true;
    case 7: {
        std::vector<double> v;
        if (!readConstants(v))
            return true;
        const double a = v[0];
        if (a != -1.0 && a != 0.0 && a != 1.0) {
            errorLine("The alternative must be -1, 0, or 1.");
            c.i4CtrlAlternative = 0;
            return true;
        }
        c.i4CtrlAlternative = static_cast<INT4>(a);
        return true;
    }
    case 8:
        readControlLevels();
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
        readStorage(s.i4FitsColsAt, &s.i4FitsColCt);
        return true;
    case W_RESI:
        readStorage(s.i4ResidColsAt, &s.i4ResidColCt);
        return true;
    case W_COEF:
        readStorage(s.i4CoefColsAt, &s.i4CoefColCt);
        return true;
    case W_TRES:
        readStorage(s.i4TresColsAt, &s.i4TresColCt);
        return true;
    case W_SRES:
        readStorage(s.i4SresColsAt, &s.i4SresColCt);
        return true;
    case W_COOK:
        readStorage(s.i4CookColsAt, &s.i4CookColCt);
        return true;
    case W_DFIT:
        readStorage(s.i4DfitColsAt, &s.i4DfitColCt);
        return true;
    case W_SMEA:
        readStorage(s.i4SmeansColsAt, nullptr);
        return true;
    case W_SSTD:
        readStorage(s.i4SstdColsAt, nullptr);
        return true;
    case W_MEAN:
        readMeans();
        return true;
    case W_TEST:
        readTest(false);
        return true;
    case W_MANO:
        readTest(true);
        return true;
    case W_XMAT:
        readMatrix();
        return true;
    case W_LINC:
    case W_GLH:
    case W_XPXI:
    case W_PRED:
        errorLine("Subcommand not implemented in this version.");
        return true;
    case W_WEIG:
        readOneColumn(s.i4WeightColumn, "One weight column expected.", true);
        return true;
    case W_HI:
        readOneColumn(s.i4HiColumn, "One column expected.", false);
        return true;
    case W_TOLE:
        readTolerances();
        return true;
    case W_RAND:
        readRandom();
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
        readComparison(reading, false);
        return true;
    case W_CONT:
        readComparison(reading, true);
        return true;
    case W_INTE:
        readInteract();
        return true;
    default:
        return true;
    }
}

// The model statement: responses, "=", terms.
void readModelLine(Reading& reading) {
    ModelTerms& m = g_ModelTerms;
    mReadModelTerms(4, g_CellStore);
    if (failed())
        return;
    INT4 list = 0, nresp = 0;
    mAllocWorkArea(kMaxListColumns, WORK_INTEGER, list);
    if (list == 0)
        return;
    mReadModelResponses(kMaxListColumns, list, nresp, g_CellStore);
    if (failed())
        return;
    bool restBlank = true;
    for (INT4 p = g_FreeReadState.scanPosition; p <= g_FreeReadState.lastNonBlank; ++p)
        restBlank = restBlank && g_FreeReadState.lineBuffer[p - 1] == ' ';
    if (m.scan.atEnd != 0 || restBlank) {
        std::string scan = g_ModelText.text;
        while (!scan.empty() && scan.back() == ' ')
            scan.pop_back();
        if (!scan.empty() && scan.back() == '=')
            errorLine("Arguments needed after = .");
        else if (nresp < 2)
            errorLine("= and arguments needed.");
        else
            errorLine("Missing = .");
        return;
    }
    if (nresp == 0) {
        errorLine("Missing responses.");
        return;
    }
    if (refuseTextColumns(readIntegers(list, nresp)))
        return;
    mBuildModelTerms(g_CellStore);
    if (g_ModelText.bEchoPending != 0)
        mEchoModelStatement(g_CellStore);
    reading.model = g_ModelText;
    const bool held = g_ModelText.bUnknownColumnPending != 0 || g_ModelText.bRepeatedColumnPending != 0;
    if (!failed() && held && g_ModelText.i4StatementEnd != 0)
        errorLine("Illegal term in model.");
}

// After a failed line from a file or macro: the rest of the subcommands are passed over.
void bypassLines(Reading& reading) {
    INT4 skipped = 0;
    while (skipped < kMaxLines) {
        g_StatementState.iReaderMode = READ_SUBCOMMAND;
        mReadStatement();
        if (g_StatementState.bEndOfInput > 0)
            break;
        ++skipped;
        if (isStorageWord(lookUp(wordOfLine(), kWords, 41)))
            reading.storageSeen = true;
        if (lineEnding() == 1)
            break;
    }
    g_StatementState.iReaderMode = READ_COMMAND;
    g_bAborted = 1;
    if (skipped > 0) {
        mLinePutString(2, "* ");
        mLinePutInteger(skipped, 0);
        const std::string tail = " lines bypassed.";
        mLinePutString(static_cast<INT4>(tail.size()), tail);
        mLineEndAsError();
    }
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
        bool handBack = false; // an option line was a subcommand of the command
        for (INT4 lines = 0; lines < kMaxLines; ++lines) {
            if (!handBack) {
                g_StatementState.iReaderMode = READ_SUBCOMMAND;
                g_ModelText.bEchoPending = 0;
                mReadStatement();
                g_StatementState.iReaderMode = READ_COMMAND;
                if (g_StatementState.bEndOfInput > 0) {
                    g_bAborted = 1;
                    break;
                }
            }
            handBack = false;
            const std::string word = wordOfLine();
            INT4 end = lineEnding();
            const bool pending =
                g_ModelText.bUnknownColumnPending != 0 || g_ModelText.bRepeatedColumnPending != 0;
            if (reading.options != 0) {
                if (takeOption(reading, word)) {
                    if (g_ModelText.i4Error == 0 && end == 1)
                        break;
                    if (g_ModelText.i4Error == 0)
                        continue;
                } else {
                    reading.options = 0;
                }
            }
            if (g_ModelText.i4Error == 0) {
                const INT4 n = lookUp(word, kWords, 41);
                if (n == 0) {
                    const std::string text(
                        g_FreeReadState.lineBuffer,
                        static_cast<std::size_t>(std::max<INT4>(g_FreeReadState.lastNonBlank, 0)));
                    const std::size_t first = text.find_first_not_of(' ');
                    const char c = first == std::string::npos ? ' ' : text[first];
                    if (c == ';')
                        continue;
                    if (c == '.') {
                        if (pending)
                            errorLine("Illegal term in model.");
                        else if (g_ModelText.bTooManyFactors != 0)
                            errorLine("Maximum number of factors = 31.");
                        else
                            break;
                    } else {
                        errorLine("Illegal subcommand name.");
                    }
                } else {
                    if (isStorageWord(n))
                        reading.storageSeen = true;
                    if (n > W_COVA && pending) {
                        errorLine("Illegal term in model.");
                    } else if (g_ModelText.bTooManyFactors != 0 &&
                               (n > W_COVA || (n == W_HELP && end == 1))) {
                        errorLine("Maximum number of factors = 31.");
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
                            break;
                        if (reading.rereadFailed) {
                            errorEnd = true;
                            break;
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
                    break;
                }
                if (interactive) {
                    // The line is forgotten: it may be typed again.
                    mClearMessages();
                    mSetErrorCount(0);
                    g_ModelText.i4Error = 0;
                    g_ModelTerms.parseError = 0;
                    continue;
                }
                if (end != 1)
                    bypassLines(reading);
                else
                    g_bAborted = 1;
                errorEnd = true;
                break;
            }
            if (end == 1)
                break;
        }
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
    freeTemporaryColumns();
    if (g_bAborted != 0)
        return;
    // The fit of the general linear model is not part of this version yet.
    mQueueMessage(MSG_NOT_AVAILABLE, ERROR_MSG);
}

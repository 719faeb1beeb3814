// The reader of REGRESS: the main line (response, K, predictors, optional standardized-residual
// and fit columns) and its subcommands into the regression settings.
#include "stats/regression/regress.h"

#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/linear_model.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "stats/regression/regress_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"

#include <cmath>
#include <cstring>

RegressSettings g_RegressSettings;
RegressFit g_RegressFit;

void mResetRegressState() {
    g_RegressSettings = RegressSettings{};
    g_RegressFit = RegressFit{};
}

namespace {

constexpr INT4 kRegressMaxSubcommandLines = 5000;

// The 31 keywords, then the five options of a PREDICT subcommand.
constexpr char kWords[] = "NOCOWEIGCOEFSECOMSE STDEXPXIRMATRESIHI  TRESCOOKDFFIDFITXLOFPURE"
                          "PREDTOLEVIF DW  FITSSRESCONSRTYPGHISGNORGFITGORDGVARBRIEPRES"
                          "CONFCLIMPLIMPFITPSDF";
constexpr INT4 kCodes[] = {0,     101120, 11120, 111120, 11117, 111117, 111130, 111130, 11120,
                           11120, 11120,  11120, 111120, 11120, 100000, 100000, 1958,   101213,
                           0,     0,      11120, 11120,  0,     1116,   0,      0,      0,
                           0,     1920,   1115,  0,      1113,  12220,  12220,  11120,  11120};
constexpr INT4 kWordCount = 36;
static_assert(sizeof kWords - 1 == 4 * kWordCount);
static_assert(sizeof kCodes / sizeof kCodes[0] == kWordCount);

enum Keyword : INT4 {
    KW_NOCO = 1,
    KW_WEIG,
    KW_COEF,
    KW_SECO,
    KW_MSE,
    KW_STDE,
    KW_XPXI,
    KW_RMAT,
    KW_RESI,
    KW_HI,
    KW_TRES,
    KW_COOK,
    KW_DFFI,
    KW_DFIT,
    KW_XLOF,
    KW_PURE,
    KW_PRED,
    KW_TOLE,
    KW_VIF,
    KW_DW,
    KW_FITS,
    KW_SRES,
    KW_CONS,
    KW_RTYP,
    KW_GHIS,
    KW_GNOR,
    KW_GFIT,
    KW_GORD,
    KW_GVAR,
    KW_BRIE,
    KW_PRES,
    KW_CONF,
    KW_CLIM,
    KW_PLIM,
    KW_PFIT,
    KW_PSDF
};

RegressSettings& St = g_RegressSettings;

void fail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
}

void resetSettings() {
    St = RegressSettings{};
    St.constant = g_SessionControl.bFitConstant != 0;
    St.brief = mGetBriefLevel();
    double dependent = 0, correlated = 0, constant = 0, nearly = 0;
    mGetMachineTolerances(dependent, correlated, constant, nearly);
    St.tolerances = {dependent, correlated, constant, nearly};
}

// The main line; false after a message that fails the command.
bool readMainLine() {
    const INT4 count = g_StatementState.iArgCount;
    if (count < 3) {
        fail(MSG_TOO_FEW_ARGUMENTS);
        return false;
    }
    if (mGetArgKind(1) != ARG_COLUMN) {
        fail(MSG_COLUMN_EXPECTED);
        return false;
    }
    if (mGetArgKind(2) >= ARG_COLUMN) {
        fail(MSG_PREDICTOR_COUNT_REQUIRED);
        return false;
    }
    const INT4 before = mGetErrorCount();
    const INT4 k = mGetArgInteger(2);
    if (mGetErrorCount() > before)
        return false;
    if (k < 1) {
        fail(MSG_ILLEGAL_ARGUMENT);
        return false;
    }
    if (count < k + 2 || count > k + 4) {
        fail(MSG_ARGUMENT_CONFLICT);
        return false;
    }
    St.response = mGetArgId(1);
    St.K = k;
    for (INT4 i = 3; i <= k + 2; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            fail(MSG_COLUMN_EXPECTED);
            return false;
        }
        St.predictors.push_back(mGetArgId(i));
    }
    if (count >= k + 3) {
        mSetSeverityLevel(4);
        if (mGetArgKind(k + 3) != ARG_COLUMN) {
            fail(MSG_COLUMN_EXPECTED);
            return false;
        }
        St.sres = mGetArgId(k + 3);
        if (count == k + 4) {
            if (mGetArgKind(k + 4) != ARG_COLUMN) {
                fail(MSG_COLUMN_EXPECTED);
                return false;
            }
            St.fits = mGetArgId(k + 4);
        }
    }
    return true;
}

// The values of a PREDICT line; false when the line is dropped.
bool readPredictValues() {
    if (static_cast<INT4>(St.predicts.size()) >= kMaxPredicts) {
        mLinePutText("Only 10 PREDICT subcommands allowed.");
        mLineEndAsError();
        fail(MSG_COMPUTATION_IMPOSSIBLE);
        return false;
    }
    PredictEntry entry;
    INT4 rows = 0;
    for (INT4 j = 1; j <= St.K; ++j) {
        const INT4 kind = mGetArgKind(j);
        if (kind == ARG_COLUMN) {
            const INT4 column = mGetArgId(j);
            const INT4 length = mGetRCRowCtByRef(ARG_COLUMN, column);
            if (length == 0) {
                fail(MSG_NO_DATA);
                return false;
            }
            if (rows != 0 && length != rows) {
                fail(MSG_UNEQUAL_LENGTHS);
                return false;
            }
            rows = length;
            entry.values.push_back(kMissingValue);
            entry.offsets.push_back(mGetVarOffsetByRef(ARG_COLUMN, column));
        } else {
            const INT4 before = mGetErrorCount();
            const double value = mGetArgReal(j);
            if (mGetErrorCount() > before)
                return false;
            entry.values.push_back(value);
            entry.offsets.push_back(0);
        }
    }
    entry.count = rows > 0 ? rows : 1;
    St.predicts.push_back(std::move(entry));
    return true;
}

// A PREDICT option for the last entry.
void readPredictOption(INT4 keyword, INT4& ended, INT4& last) {
    if (St.predicts.empty()) {
        mIgnoreSubcommand(102, ended, last);
        return;
    }
    PredictEntry& e = St.predicts.back();
    switch (keyword) {
    case KW_CONF: {
        const double level = mGetArgNumber(1);
        if (level >= 100.0) {
            mIgnoreSubcommand(MSG_CONFIDENCE_LEVEL, ended, last);
            return;
        }
        e.level = level;
        break;
    }
    case KW_CLIM:
        e.climLower = mGetArgId(1);
        e.climUpper = mGetArgId(2);
        break;
    case KW_PLIM:
        e.plimLower = mGetArgId(1);
        e.plimUpper = mGetArgId(2);
        break;
    case KW_PFIT:
        e.pfit = mGetArgId(1);
        break;
    default:
        e.psdf = mGetArgId(1);
        break;
    }
}

// One keyword line; false when the command fails.
bool applyKeyword(INT4 keyword, INT4& ended, INT4& last) {
    switch (keyword) {
    case KW_NOCO:
        St.constant = false;
        break;
    case KW_CONS:
        St.constant = true;
        break;
    case KW_WEIG:
        St.weight = mGetArgId(1);
        break;
    case KW_COEF:
        St.coef = mGetArgId(1);
        break;
    case KW_SECO:
        St.seco = mGetArgId(1);
        break;
    case KW_MSE:
        St.mse = mGetArgId(1);
        break;
    case KW_STDE:
        St.stde = mGetArgId(1);
        break;
    case KW_XPXI:
        St.xpxi = mGetArgId(1);
        break;
    case KW_RMAT:
        St.rmat = mGetArgId(1);
        break;
    case KW_RESI:
        St.resi = mGetArgId(1);
        break;
    case KW_HI:
        St.hi = mGetArgId(1);
        break;
    case KW_TRES:
        St.tres = mGetArgId(1);
        break;
    case KW_COOK:
        St.cook = mGetArgId(1);
        break;
    case KW_DFFI:
    case KW_DFIT:
        St.dfits = mGetArgId(1);
        break;
    case KW_XLOF:
        St.xlof = true;
        break;
    case KW_PURE:
        St.pure = true;
        break;
    case KW_VIF:
        St.vif = true;
        break;
    case KW_DW:
        St.dw = true;
        break;
    case KW_PRES:
        St.press = true;
        break;
    case KW_FITS:
        if (St.tempFits) {
            mFreeTempColumn(St.fits);
            St.tempFits = false;
        }
        St.fits = mGetArgId(1);
        break;
    case KW_SRES:
        St.sres = mGetArgId(1);
        break;
    case KW_TOLE:
        St.tolerances[0] = mGetArgNumber(1);
        if (g_StatementState.iArgCount >= 2)
            St.tolerances[2] = mGetArgNumber(2);
        break;
    case KW_RTYP: {
        const INT4 type = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (type > 3) {
            St.rtype = 1;
            fail(MSG_RESIDUAL_TYPE);
            mFlushMessages();
            mQueueMessage(0, ERROR_MSG);
            return false;
        }
        St.rtype = type;
        break;
    }
    case KW_GHIS:
        St.ghis = true;
        break;
    case KW_GNOR:
        St.gnor = true;
        break;
    case KW_GFIT:
        St.gfit = true;
        if (St.fits == 0) {
            mAllocTempColumn(St.fits);
            St.tempFits = St.fits > 0;
            if (St.fits < 0)
                St.fits = 0;
        }
        break;
    case KW_GORD:
        St.gord = true;
        break;
    case KW_GVAR: {
        St.gvar = true;
        St.gvarColumns.clear();
        const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, St.response);
        for (INT4 j = 1; j <= g_StatementState.iArgCount; ++j) {
            const INT4 column = mGetArgId(j);
            if (mGetRCRowCtByRef(ARG_COLUMN, column) != rows) {
                fail(MSG_UNEQUAL_LENGTHS);
                return false;
            }
            St.gvarColumns.push_back(column);
        }
        break;
    }
    case KW_BRIE: {
        INT4 level = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        mSetBriefLevel(level);
        St.brief = level;
        break;
    }
    case KW_PRED:
        if (g_StatementState.iArgCount != St.K) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ended, last);
            break;
        }
        if (static_cast<INT4>(St.predicts.size()) >= kMaxPredicts) {
            readPredictValues();
            return false;
        }
        if (!readPredictValues()) {
            mFlushMessagesKeepState(); // the reason, before the subcommand is ignored
            mIgnoreSubcommand(0, ended, last);
        }
        break;
    default:
        readPredictOption(keyword, ended, last);
        break;
    }
    return true;
}

void readSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = kWordCount,
        .maxLines = kRegressMaxSubcommandLines,
        .endBeforeRefused = true,
        .ignoredIsRefused = true,
        .helpEndsAtListEnd = true,
        .refused = RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop,
        .onKeyword =
            [](SubcommandLine& line) {
                if (!applyKeyword(line.entry(), line.ended, line.last))
                    return SubcommandStep::Stop;
                if (line.ended != 0 && !mInputAtInteractiveTerminal())
                    return SubcommandStep::Stop;
                if (line.last != 0 && line.ended == 0)
                    return SubcommandStep::Finish;
                return SubcommandStep::ReadOn;
            },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused)
        St.abort = true;
}

// A residual graph needs the residuals of the chosen kind in some column.
void takeResidualColumn() {
    if (!(St.ghis || St.gnor || St.gfit || St.gord || St.gvar))
        return;
    INT4* target = St.rtype == 2 ? &St.sres : St.rtype == 3 ? &St.tres : &St.resi;
    bool* mark = St.rtype == 2 ? &St.tempSres : St.rtype == 3 ? &St.tempTres : &St.tempResi;
    if (*target != 0)
        return;
    INT4 column = 0;
    mAllocTempColumn(column);
    if (column > 0) {
        *target = column;
        *mark = true;
    }
}

} // namespace

void mReadRegressCommand(INT4&) {
    mSetSeverityLevel(3);
    resetSettings();
    if (readMainLine() && mAreSubcommands() != 0)
        readSubcommands();
    takeResidualColumn();
}

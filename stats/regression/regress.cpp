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
constexpr char kRegressWords[] = "NOCOWEIGCOEFSECOMSE STDEXPXIRMATRESIHI  TRESCOOKDFFIDFITXLOFPURE"
                                 "PREDTOLEVIF DW  FITSSRESCONSRTYPGHISGNORGFITGORDGVARBRIEPRES"
                                 "CONFCLIMPLIMPFITPSDF";
constexpr INT4 kRegressCodes[] = {0,     101120, 11120, 111120, 11117, 111117, 111130, 111130, 11120,
                                  11120, 11120,  11120, 111120, 11120, 100000, 100000, 1958,   101213,
                                  0,     0,      11120, 11120,  0,     1116,   0,      0,      0,
                                  0,     1920,   1115,  0,      1113,  12220,  12220,  11120,  11120};
constexpr INT4 kRegressWordCount = 36;
static_assert(sizeof kRegressWords - 1 == 4 * kRegressWordCount);
static_assert(sizeof kRegressCodes / sizeof kRegressCodes[0] == kRegressWordCount);

enum RegressKeyword : INT4 {
    REGR_NOCO = 1,
    REGR_WEIG,
    REGR_COEF,
    REGR_SECO,
    REGR_MSE,
    REGR_STDE,
    REGR_XPXI,
    REGR_RMAT,
    REGR_RESI,
    REGR_HI,
    REGR_TRES,
    REGR_COOK,
    REGR_DFFI,
    REGR_DFIT,
    REGR_XLOF,
    REGR_PURE,
    REGR_PRED,
    REGR_TOLE,
    REGR_VIF,
    REGR_DW,
    REGR_FITS,
    REGR_SRES,
    REGR_CONS,
    REGR_RTYP,
    REGR_GHIS,
    REGR_GNOR,
    REGR_GFIT,
    REGR_GORD,
    REGR_GVAR,
    REGR_BRIE,
    REGR_PRES,
    REGR_CONF,
    REGR_CLIM,
    REGR_PLIM,
    REGR_PFIT,
    REGR_PSDF
};

void fail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
}

void resetSettings() {
    g_RegressSettings = RegressSettings{};
    g_RegressSettings.constant = g_SessionControl.bFitConstant != 0;
    g_RegressSettings.brief = mGetBriefLevel();
    double dependent = 0, correlated = 0, constant = 0, nearly = 0;
    mGetMachineTolerances(dependent, correlated, constant, nearly);
    g_RegressSettings.tolerances = {dependent, correlated, constant, nearly};
}

// The main line; false after a message that fails the command.
bool regressReadMainLine() {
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
    g_RegressSettings.response = mGetArgId(1);
    g_RegressSettings.K = k;
    for (INT4 i = 3; i <= k + 2; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            fail(MSG_COLUMN_EXPECTED);
            return false;
        }
        g_RegressSettings.predictors.push_back(mGetArgId(i));
    }
    if (count >= k + 3) {
        mSetSeverityLevel(4);
        if (mGetArgKind(k + 3) != ARG_COLUMN) {
            fail(MSG_COLUMN_EXPECTED);
            return false;
        }
        g_RegressSettings.sres = mGetArgId(k + 3);
        if (count == k + 4) {
            if (mGetArgKind(k + 4) != ARG_COLUMN) {
                fail(MSG_COLUMN_EXPECTED);
                return false;
            }
            g_RegressSettings.fits = mGetArgId(k + 4);
        }
    }
    return true;
}

// The values of a PREDICT line; false when the line is dropped.
bool readPredictValues() {
    if (static_cast<INT4>(g_RegressSettings.predicts.size()) >= kMaxPredicts) {
        mLinePutText("Only 10 PREDICT subcommands allowed.");
        mLineEndAsError();
        fail(MSG_COMPUTATION_IMPOSSIBLE);
        return false;
    }
    PredictEntry entry;
    INT4 rows = 0;
    for (INT4 j = 1; j <= g_RegressSettings.K; ++j) {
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
    g_RegressSettings.predicts.push_back(std::move(entry));
    return true;
}

// A PREDICT option for the last entry.
void readPredictOption(INT4 keyword, INT4& ended, INT4& last) {
    if (g_RegressSettings.predicts.empty()) {
        mIgnoreSubcommand(102, ended, last);
        return;
    }
    PredictEntry& e = g_RegressSettings.predicts.back();
    switch (keyword) {
    case REGR_CONF: {
        const double level = mGetArgNumber(1);
        if (level >= 100.0) {
            mIgnoreSubcommand(MSG_CONFIDENCE_LEVEL, ended, last);
            return;
        }
        e.level = level;
        break;
    }
    case REGR_CLIM:
        e.climLower = mGetArgId(1);
        e.climUpper = mGetArgId(2);
        break;
    case REGR_PLIM:
        e.plimLower = mGetArgId(1);
        e.plimUpper = mGetArgId(2);
        break;
    case REGR_PFIT:
        e.pfit = mGetArgId(1);
        break;
    default:
        e.psdf = mGetArgId(1);
        break;
    }
}

// One keyword line; false when the command fails.
bool regressApplyKeyword(INT4 keyword, INT4& ended, INT4& last) {
    switch (keyword) {
    case REGR_NOCO:
        g_RegressSettings.constant = false;
        break;
    case REGR_CONS:
        g_RegressSettings.constant = true;
        break;
    case REGR_WEIG:
        g_RegressSettings.weight = mGetArgId(1);
        break;
    case REGR_COEF:
        g_RegressSettings.coef = mGetArgId(1);
        break;
    case REGR_SECO:
        g_RegressSettings.seco = mGetArgId(1);
        break;
    case REGR_MSE:
        g_RegressSettings.mse = mGetArgId(1);
        break;
    case REGR_STDE:
        g_RegressSettings.stde = mGetArgId(1);
        break;
    case REGR_XPXI:
        g_RegressSettings.xpxi = mGetArgId(1);
        break;
    case REGR_RMAT:
        g_RegressSettings.rmat = mGetArgId(1);
        break;
    case REGR_RESI:
        g_RegressSettings.resi = mGetArgId(1);
        break;
    case REGR_HI:
        g_RegressSettings.hi = mGetArgId(1);
        break;
    case REGR_TRES:
        g_RegressSettings.tres = mGetArgId(1);
        break;
    case REGR_COOK:
        g_RegressSettings.cook = mGetArgId(1);
        break;
    case REGR_DFFI:
    case REGR_DFIT:
        g_RegressSettings.dfits = mGetArgId(1);
        break;
    case REGR_XLOF:
        g_RegressSettings.xlof = true;
        break;
    case REGR_PURE:
        g_RegressSettings.pure = true;
        break;
    case REGR_VIF:
        g_RegressSettings.vif = true;
        break;
    case REGR_DW:
        g_RegressSettings.dw = true;
        break;
    case REGR_PRES:
        g_RegressSettings.press = true;
        break;
    case REGR_FITS:
        if (g_RegressSettings.tempFits) {
            mFreeTempColumn(g_RegressSettings.fits);
            g_RegressSettings.tempFits = false;
        }
        g_RegressSettings.fits = mGetArgId(1);
        break;
    case REGR_SRES:
        g_RegressSettings.sres = mGetArgId(1);
        break;
    case REGR_TOLE:
        g_RegressSettings.tolerances[0] = mGetArgNumber(1);
        if (g_StatementState.iArgCount >= 2)
            g_RegressSettings.tolerances[2] = mGetArgNumber(2);
        break;
    case REGR_RTYP: {
        const INT4 type = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (type > 3) {
            g_RegressSettings.rtype = 1;
            fail(MSG_RESIDUAL_TYPE);
            mFlushMessages();
            mQueueMessage(0, ERROR_MSG);
            return false;
        }
        g_RegressSettings.rtype = type;
        break;
    }
    case REGR_GHIS:
        g_RegressSettings.ghis = true;
        break;
    case REGR_GNOR:
        g_RegressSettings.gnor = true;
        break;
    case REGR_GFIT:
        g_RegressSettings.gfit = true;
        if (g_RegressSettings.fits == 0) {
            mAllocTempColumn(g_RegressSettings.fits);
            g_RegressSettings.tempFits = g_RegressSettings.fits > 0;
            if (g_RegressSettings.fits < 0)
                g_RegressSettings.fits = 0;
        }
        break;
    case REGR_GORD:
        g_RegressSettings.gord = true;
        break;
    case REGR_GVAR: {
        g_RegressSettings.gvar = true;
        g_RegressSettings.gvarColumns.clear();
        const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, g_RegressSettings.response);
        for (INT4 j = 1; j <= g_StatementState.iArgCount; ++j) {
            const INT4 column = mGetArgId(j);
            if (mGetRCRowCtByRef(ARG_COLUMN, column) != rows) {
                fail(MSG_UNEQUAL_LENGTHS);
                return false;
            }
            g_RegressSettings.gvarColumns.push_back(column);
        }
        break;
    }
    case REGR_BRIE: {
        INT4 level = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        mSetBriefLevel(level);
        g_RegressSettings.brief = level;
        break;
    }
    case REGR_PRED:
        if (g_StatementState.iArgCount != g_RegressSettings.K) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ended, last);
            break;
        }
        if (static_cast<INT4>(g_RegressSettings.predicts.size()) >= kMaxPredicts) {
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

void regressReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kRegressWords,
        .codes = kRegressCodes,
        .count = kRegressWordCount,
        .maxLines = kRegressMaxSubcommandLines,
        .endBeforeRefused = true,
        .ignoredIsRefused = true,
        .helpEndsAtListEnd = true,
        .refused = RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop,
        .onKeyword =
            [](SubcommandLine& line) {
                if (!regressApplyKeyword(line.entry(), line.ended, line.last))
                    return SubcommandStep::Stop;
                if (line.ended != 0 && !mInputAtInteractiveTerminal())
                    return SubcommandStep::Stop;
                if (line.last != 0 && line.ended == 0)
                    return SubcommandStep::Finish;
                return SubcommandStep::ReadOn;
            },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused)
        g_RegressSettings.abort = true;
}

// A residual graph needs the residuals of the chosen kind in some column.
void takeResidualColumn() {
    if (!(g_RegressSettings.ghis || g_RegressSettings.gnor || g_RegressSettings.gfit ||
          g_RegressSettings.gord || g_RegressSettings.gvar))
        return;
    INT4* target = g_RegressSettings.rtype == 2   ? &g_RegressSettings.sres
                   : g_RegressSettings.rtype == 3 ? &g_RegressSettings.tres
                                                  : &g_RegressSettings.resi;
    bool* mark = g_RegressSettings.rtype == 2   ? &g_RegressSettings.tempSres
                 : g_RegressSettings.rtype == 3 ? &g_RegressSettings.tempTres
                                                : &g_RegressSettings.tempResi;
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
    if (regressReadMainLine() && mAreSubcommands() != 0)
        regressReadSubcommands();
    takeResidualColumn();
}

// The readers of LTES and LTAB: the argument columns, then the subcommands into
// g_DistAnalysisSettings. Only argument forms and single values are checked here; everything
// that needs several settings or the data is checked by the driver before it computes.
//
// The nested lists (the storage list after KM, INTB, INTE, TURN, ACTU and NMET; the storage
// list after TIME; the plot-position list after PPLO) are read from the same lines: a keyword
// of the list opened last is taken by that list, any other keyword closes it.
#include "stats/reliability/dist_analysis.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/command_help.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "stats/reliability/life_arguments.h"
#include "stats/reliability/life_problem_set.h"
#include "stats/reliability/life_utilities.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>

DistAnalysisSettings g_DistAnalysisSettings;

namespace {

DistAnalysisSettings& S = g_DistAnalysisSettings;

constexpr INT4 kMaxLines = 30000;

// The 59 shared keywords, then the right-censored command's 12 (LTAB has its own 4), then the
// words of the nested lists.
constexpr char kShared[] = "FREQSTEPITERSTARCTOLBRIEPARASEPACLPAVCPALOGLNORMLGNELGNTLOGILLOGWEIBEXTV"
                           "EXPOTIMEPTILPERCSEPECLPECONFCI  NOPAPPERSPLOHPLOBY  SETSMLE LSXYPMETPCOO"
                           "SPCOHPCONOPLDISTFMETPRTGMTTFGOODTWOCLOWCUPCITVSSTVSLTESSTESLCOMSXMINXMAX"
                           "XLABSNCOHNCOSMINSMAX";
constexpr INT4 kSharedCodes[] = {
    1920, 0,    1115, 1920, 2211, 1115,  11920, 11920, 11920, 11930, 11917, 0,     0,     0,     0,
    0,    0,    0,    0,    1961, 1963,  11920, 11920, 11920, 1113,  0,     0,     11120, 0,     0,
    -4,   1913, 0,    0,    1115, 12920, 12920, 12920, 0,     1116,  1116,  0,     11920, 11920, 0,
    0,    0,    1113, 1111, 0,    0,     0,     1111,  1111,  11119, 12920, 12920, 1115,  1115};
constexpr INT4 kSharedCount = 59;
constexpr char kRightWords[] = "INTBINTECENSUPTIUPFAKM  CVALPPLOSHOWSCVANRDKNMET";
constexpr INT4 kRightCodes[] = {2213, 1962, 11920, 1111, 1116, 0, 11118, 0, 1116, 1115, 1111, 1313};
constexpr char kArbitraryWords[] = "TURNACTUPPLONMET";
constexpr INT4 kArbitraryCodes[] = {0, 0, 0, 1116};
// storage list (SURV STIM SESU CLSU HAZA HTIM) and plot-position list (MKM HJ ALLP AVEP MAXP;
// TURN, ACTU and KM are words of the main tables too)
constexpr char kNestedWords[] = "SURVSTIMSESUCLSUHAZAHTIMMKM HJ  ALLPAVEPMAXP";
constexpr INT4 kNestedCodes[] = {11920, 11920, 11920, 11920, 11920, 11920, 0, 0, 0, 0, 0};
constexpr INT4 kNestedCount = 11;
static_assert(sizeof kShared - 1 == 4 * kSharedCount);

enum : INT4 {
    KW_FREQ = 1,
    KW_STEP,
    KW_ITER,
    KW_STAR,
    KW_CTOL,
    KW_BRIE,
    KW_PARA,
    KW_SEPA,
    KW_CLPA,
    KW_VCPA,
    KW_LOGL,
    KW_NORM,
    KW_EXPO = KW_NORM + 7,
    KW_TIME,
    KW_PTIL,
    KW_PERC,
    KW_SEPE,
    KW_CLPE,
    KW_CONF,
    KW_CI,
    KW_NOPA,
    KW_PPER,
    KW_SPLO,
    KW_HPLO,
    KW_BY,
    KW_SETS,
    KW_MLE,
    KW_LSXY,
    KW_PMET,
    KW_PCOO,
    KW_SPCO,
    KW_HPCO,
    KW_NOPL,
    KW_DIST,
    KW_FMET,
    KW_PRTG,
    KW_MTTF,
    KW_GOOD,
    KW_TWOC,
    KW_LOWC,
    KW_UPCI,
    KW_TVSS,
    KW_TVSL,
    KW_TESS,
    KW_TESL,
    KW_COMS,
    KW_XMIN,
    KW_XMAX,
    KW_XLAB,
    KW_SNCO,
    KW_HNCO,
    KW_SMIN,
    KW_SMAX,
    // right-censored
    KW_INTB = 60,
    KW_INTE,
    KW_CENS,
    KW_UPTI,
    KW_UPFA,
    KW_KM,
    KW_CVAL,
    KW_PPLO,
    KW_SHOW,
    KW_SCVA,
    KW_NRDK,
    KW_NMET,
    // arbitrarily censored, mapped after the right-censored words
    KW_TURN = 80,
    KW_ACTU,
    KW_APPLO,
    KW_ANMET,
    // nested lists
    KW_SURV = 90,
    KW_STIM,
    KW_SESU,
    KW_CLSU,
    KW_HAZA,
    KW_HTIM,
    KW_MKM,
    KW_HJ,
    KW_ALLP,
    KW_AVEP,
    KW_MAXP,
};

enum class Nested { None, Storage, Time, RightPlot, ArbitraryPlot };
Nested g_nested = Nested::None;

std::string g_words;
std::vector<INT4> g_codes;
INT4 g_ownCount = 0; // words of the command's own table, before the nested words

std::vector<INT4> columnArgs() {
    std::vector<INT4> columns;
    for (INT4 n = 1; n <= mGetArgCount(); ++n)
        columns.push_back(mGetArgId(n));
    return columns;
}

bool readColumns(std::vector<INT4>& out) {
    std::vector<INT4> columns;
    if (!mReadColumnIds(columns))
        return false;
    out = columns;
    return true;
}

void chooseNonparametric(bool km, bool actuarial, bool turnbull) {
    S.kaplanMeier = km;
    S.actuarial = actuarial;
    S.turnbull = turnbull;
    S.surv.clear();
    S.stim.clear();
    S.sesu.clear();
    S.clsu.clear();
    S.haza.clear();
    S.htim.clear();
    g_nested = Nested::Storage;
}

// Endpoints 0, w, 2w, ... up to and including the first that is not below e.
void actuarialWidth(double e, double w) {
    S.endpoints.clear();
    const INT4 places = static_cast<INT4>(e / w) + 3;
    double x = 0.0;
    for (INT4 i = 0; i < places; ++i) {
        S.endpoints.push_back(x);
        if (!(x < e))
            break;
        x += w;
    }
    chooseNonparametric(false, true, false);
}

bool takeNested(INT4 keyword) {
    switch (keyword) {
    case KW_SURV:
    case KW_CLSU:
        if (g_nested == Nested::Time)
            return readColumns(keyword == KW_SURV ? S.timeSurv : S.timeClsu);
        if (g_nested == Nested::Storage)
            return readColumns(keyword == KW_SURV ? S.surv : S.clsu);
        break;
    case KW_STIM:
        if (g_nested == Nested::Time) {
            S.timeStim = mGetArgId(1);
            return true;
        }
        if (g_nested == Nested::Storage)
            return readColumns(S.stim);
        break;
    case KW_SESU:
        if (g_nested == Nested::Storage)
            return readColumns(S.sesu);
        break;
    case KW_HAZA:
    case KW_HTIM:
        if (g_nested == Nested::Storage) {
            if (S.turnbull) {
                mPutErrorLine("Hazard estimates are not available for this method.");
                return false;
            }
            return readColumns(keyword == KW_HAZA ? S.haza : S.htim);
        }
        break;
    case KW_MKM:
    case KW_HJ:
        if (g_nested == Nested::RightPlot) {
            S.plotPositions = keyword == KW_MKM ? 1 : 3;
            return true;
        }
        break;
    case KW_ALLP:
    case KW_AVEP:
    case KW_MAXP:
        if (g_nested == Nested::RightPlot) {
            S.tiedPoints = keyword - KW_ALLP + 1;
            return true;
        }
        break;
    default:
        break;
    }
    mPutErrorLine("Subcommand not valid here.");
    return false;
}

bool takeKeyword(INT4 keyword) {
    // a word of the list opened last belongs to it
    if (g_nested == Nested::RightPlot && keyword == KW_KM) {
        S.plotPositions = 2;
        return true;
    }
    if (g_nested == Nested::ArbitraryPlot && (keyword == KW_TURN || keyword == KW_ACTU)) {
        S.plotPositions = keyword == KW_TURN ? 1 : 2;
        return true;
    }
    if (keyword >= KW_SURV)
        return takeNested(keyword);
    g_nested = Nested::None;
    switch (keyword) {
    case KW_FREQ:
        return readColumns(S.frequencies);
    case KW_STEP:
        S.step = true;
        return true;
    case KW_ITER:
        if (!S.methodGiven || S.method == 1) {
            S.maxIterations = static_cast<INT4>(std::lround(mGetArgNumber(1)));
            S.iterGiven = true;
        }
        return true;
    case KW_STAR: {
        std::vector<INT4> columns;
        if (!mReadColumnIds(columns))
            return false;
        for (INT4 c : columns)
            for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, c); ++r)
                if (mIsLifeMissing(mGetNumericCell(c, r))) {
                    mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                    return false;
                }
        S.starts = columns;
        return true;
    }
    case KW_CTOL: {
        const double a = mGetArgReal(1), b = mGetArgReal(2);
        if (!(a > 0.0) || !(b > 0.0)) {
            mPutErrorLine("Specify tolerances > 0.");
            return false;
        }
        S.tolerance1 = a;
        S.tolerance2 = b;
        return true;
    }
    case KW_BRIE: {
        const INT4 level = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (level > 3) {
            mPutErrorLine("Specify a BRIEF level <= 3.");
            return false;
        }
        S.detail = level;
        return true;
    }
    case KW_PARA:
        return readColumns(S.para);
    case KW_SEPA:
        return readColumns(S.sepa);
    case KW_CLPA:
        return readColumns(S.clpa);
    case KW_VCPA:
        S.vcpa = columnArgs();
        return true;
    case KW_LOGL:
        S.logl = columnArgs();
        return true;
    case KW_NORM:
    case KW_NORM + 1:
    case KW_NORM + 2:
    case KW_NORM + 3:
    case KW_NORM + 4:
    case KW_NORM + 5:
    case KW_NORM + 6:
    case KW_EXPO:
        S.distribution = keyword - KW_NORM + 1;
        return true;
    case KW_TIME:
        if (!mReadColumnOrConstants(S.times))
            return false;
        S.timeSurv.clear();
        S.timeClsu.clear();
        S.timeStim = 0;
        g_nested = Nested::Time;
        return true;
    case KW_PTIL:
        return mReadPercents(S.percents);
    case KW_PERC:
        return readColumns(S.perc);
    case KW_SEPE:
        return readColumns(S.sepe);
    case KW_CLPE:
        return readColumns(S.clpe);
    case KW_CONF:
        return mReadConfidenceLevel(S.confidence, S.z);
    case KW_CI:
        S.ci = true;
        return true;
    case KW_NOPA:
        S.noParametric = true;
        return true;
    case KW_PPER:
        S.pper = mGetArgId(1);
        return true;
    case KW_SPLO:
        S.survivalPlot = true;
        return true;
    case KW_HPLO:
        S.hazardPlot = true;
        return true;
    case KW_BY:
        if (mGetArgCount() != 1) {
            mPutErrorLine("Specify one column.");
            return false;
        }
        if (mGetRCRowCt(COLUMN_VARIABLE, mGetArgId(1)) == 0) {
            mPutErrorLine("No data in column.");
            return false;
        }
        S.by = mGetArgId(1);
        return true;
    case KW_SETS:
        S.setValues = mReadConstantList();
        S.setParameter = true;
        return true;
    case KW_MLE:
    case KW_LSXY:
        S.method = keyword == KW_MLE ? 1 : 2;
        return true;
    case KW_PMET:
        S.plotPositions = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_PCOO:
        S.pcoo = columnArgs();
        S.probabilityPlot = true;
        return true;
    case KW_SPCO:
        S.spco = columnArgs();
        S.survivalPlot = true;
        return true;
    case KW_HPCO:
        S.hpco = columnArgs();
        S.hazardPlot = true;
        return true;
    case KW_NOPL:
        S.noPlots = true;
        return true;
    case KW_DIST:
        S.distribution = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_FMET:
        S.method = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        S.methodGiven = true;
        return true;
    case KW_PRTG:
        S.printFit = true;
        return true;
    case KW_MTTF:
        S.mttf = columnArgs();
        return true;
    case KW_GOOD:
        S.good = columnArgs();
        return true;
    case KW_TWOC:
    case KW_LOWC:
    case KW_UPCI:
        S.side = keyword - KW_TWOC + 1;
        return true;
    case KW_TVSS:
        S.tvssGiven = true;
        S.tvss = mGetArgReal(1);
        return true;
    case KW_TVSL:
        S.tvslGiven = true;
        S.tvsl = mGetArgReal(1);
        return true;
    case KW_TESS:
        S.tess = true;
        return true;
    case KW_TESL:
        S.tesl = true;
        return true;
    case KW_COMS:
        S.common = true;
        return true;
    case KW_XMIN:
        if (S.smin == 1) {
            S.xminGiven = true;
            S.xmin = mGetArgReal(1);
        }
        return true;
    case KW_XMAX:
        if (S.smax == 1) {
            S.xmaxGiven = true;
            S.xmax = mGetArgReal(1);
        }
        return true;
    case KW_XLAB:
        S.xLabel = mReadTextOrNumber().value.substr(0, 80);
        return true;
    case KW_SNCO:
        S.snco = columnArgs();
        return true;
    case KW_HNCO:
        S.hnco = columnArgs();
        return true;
    case KW_SMIN:
        S.smin = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_SMAX:
        S.smax = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_INTB:
        actuarialWidth(mGetArgReal(1), mGetArgReal(2));
        return true;
    case KW_INTE: {
        std::vector<double> values;
        if (!mReadColumnOrConstants(values))
            return false;
        const double tolerance = mArrayTolerance(values);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] < 0.0) {
                mPutErrorLine("All Endpoints must be >= 0");
                return false;
            }
            for (std::size_t j = 0; j < i; ++j)
                if (std::fabs(values[i] - values[j]) <= 1e-12 * std::fabs(values[i]) + tolerance) {
                    mPutErrorLine("Duplicated endpoint.");
                    return false;
                }
        }
        S.endpoints = values;
        chooseNonparametric(false, true, false);
        return true;
    }
    case KW_CENS: {
        std::vector<INT4> columns;
        if (!mReadColumnIds(columns))
            return false;
        S.censors = columns;
        S.timeCensored = S.failureCensored = false;
        return true;
    }
    case KW_UPTI:
        S.censorTime = mGetArgReal(1);
        S.timeCensored = true;
        S.failureCensored = false;
        S.censors.clear();
        return true;
    case KW_UPFA:
        S.censorFailures = std::round(mGetArgReal(1));
        S.failureCensored = true;
        S.timeCensored = false;
        S.censors.clear();
        return true;
    case KW_KM:
        chooseNonparametric(true, false, false);
        return true;
    case KW_CVAL:
        if (S.scva == 1) {
            const LifeTextOrNumber v = mReadTextOrNumber();
            S.censorValueGiven = true;
            S.censorValueText = v.text;
            S.censorText = v.value;
            S.censorNumber = v.number;
        }
        return true;
    case KW_PPLO:
        S.probabilityPlot = true;
        S.plotPositions = 0;
        S.tiedPoints = 1;
        g_nested = Nested::RightPlot;
        return true;
    case KW_SHOW:
        S.tiedPoints = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_SCVA:
        S.scva = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_NRDK:
        return true; // replaced by each problem's proportion of censored units
    case KW_NMET: {
        const INT4 m = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (m == 1) {
            chooseNonparametric(true, false, false);
        } else if (m == 2 && mGetArgCount() >= 3) {
            actuarialWidth(mGetArgReal(2), mGetArgReal(3));
        } else {
            mPutInternalError("LTEST   ", "027600");
        }
        return true;
    }
    case KW_TURN:
        chooseNonparametric(false, false, true);
        return true;
    case KW_ACTU:
        chooseNonparametric(false, true, false);
        return true;
    case KW_APPLO:
        S.probabilityPlot = true;
        S.plotPositions = 1;
        g_nested = Nested::ArbitraryPlot;
        return true;
    case KW_ANMET: {
        const INT4 m = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (m == 1 || m == 2)
            chooseNonparametric(false, m == 2, m == 1);
        else
            mPutInternalError("LTEST   ", "063996");
        return true;
    }
    default:
        mPutInternalError("LTEST   ", S.startEnd ? "062150" : "016650");
        S.abort = true;
        return false;
    }
}

void buildTable(bool startEnd) {
    g_words.assign(kShared);
    g_codes.assign(kSharedCodes, kSharedCodes + kSharedCount);
    if (startEnd) {
        g_words += kArbitraryWords;
        g_codes.insert(g_codes.end(), std::begin(kArbitraryCodes), std::end(kArbitraryCodes));
    } else {
        g_words += kRightWords;
        g_codes.insert(g_codes.end(), std::begin(kRightCodes), std::end(kRightCodes));
    }
    g_ownCount = static_cast<INT4>(g_codes.size());
    g_words += kNestedWords;
    g_codes.insert(g_codes.end(), kNestedCodes, kNestedCodes + kNestedCount);
}

// The keyword number of an entry of the table.
INT4 keywordOf(INT4 entry, bool startEnd) {
    if (entry <= kSharedCount)
        return entry;
    if (entry <= g_ownCount)
        return startEnd ? KW_TURN + entry - kSharedCount - 1 : entry;
    return KW_SURV + entry - g_ownCount - 1;
}

void readCommand(bool startEnd) {
    mSetSeverityLevel(3);
    if (mGetErrorCount() > 0)
        return;
    mSetDistAnalysisDefaults();
    S.startEnd = startEnd;
    // the argument columns, read as a model of variables only (the statement's end tells
    // whether subcommands follow)
    mResetModelParseState();
    mReadModelTerms(5, g_CellStore);
    ModelTerms& m = g_ModelTerms;
    for (;;) {
        mScanModelToken(g_CellStore);
        if (m.parseError != 0)
            return;
        if (m.scan.atEnd != 0)
            break;
        if (m.scan.isVariable == 0) {
            mPutErrorLine("Illegal term in model.");
            return;
        }
        const INT4 column = m.scan.value;
        if (mGetRCCharCt(COLUMN_VARIABLE, column) > 0) {
            mPutErrorLine("Variable(s) cannot be a text column.");
            return;
        }
        S.variables.push_back(column);
    }
    if (S.variables.empty()) {
        mPutErrorLine("Illegal term in model.");
        return;
    }
    if (g_ModelText.i4StatementEnd != 0)
        return;
    buildTable(startEnd);
    g_nested = Nested::None;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = g_words.c_str(),
        .codes = g_codes.data(),
        .count = static_cast<INT4>(g_codes.size()),
        .maxLines = kMaxLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [startEnd](SubcommandLine& line) {
                if (!takeKeyword(keywordOf(line.entry(), startEnd))) {
                    // an error line of a handler counts as an error of the command, also
                    // after the line's messages were shown
                    S.refused = true;
                    if (mInputAtInteractiveTerminal()) {
                        mFlushMessages();
                        mClearMessages();
                    }
                }
                return S.abort ? SubcommandStep::Stop : SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        S.abort = true;
}

} // namespace

void mSetDistAnalysisDefaults() {
    S = DistAnalysisSettings{};
    S.detail = std::clamp<INT4>(g_OutputState.iDetailLevel, 0, 3);
}

void mReadRightCensoredAnalysis(INT4&) {
    readCommand(false);
}

void mReadArbitraryCensoredAnalysis(INT4&) {
    readCommand(true);
}

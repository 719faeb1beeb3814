// The readers of LTES and LTAB: the argument columns, then the subcommands into
// g_DistAnalysisSettings. Only argument forms and single values are checked here; everything
// that needs several settings or the data is checked by the driver before it computes.
//
// The nested lists (the storage list after KM, INTB, INTE, TURN, ACTU and NMET; the storage
// list after TIME; the plot-position list after PPLO) are read from the same lines: a keyword
// of the list opened last is taken by that list, any other keyword closes it.
#include "stats/reliability/dist_analysis.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/command_help.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/kit/range_error.h"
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
#include <optional>

DistAnalysisSettings g_DistAnalysisSettings;

namespace {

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
    DIST_FREQ = 1,
    DIST_STEP,
    DIST_ITER,
    DIST_STAR,
    DIST_CTOL,
    DIST_BRIE,
    DIST_PARA,
    DIST_SEPA,
    DIST_CLPA,
    DIST_VCPA,
    DIST_LOGL,
    DIST_NORM,
    DIST_EXPO = DIST_NORM + 7,
    DIST_TIME,
    DIST_PTIL,
    DIST_PERC,
    DIST_SEPE,
    DIST_CLPE,
    DIST_CONF,
    DIST_CI,
    DIST_NOPA,
    DIST_PPER,
    DIST_SPLO,
    DIST_HPLO,
    DIST_BY,
    DIST_SETS,
    DIST_MLE,
    DIST_LSXY,
    DIST_PMET,
    DIST_PCOO,
    DIST_SPCO,
    DIST_HPCO,
    DIST_NOPL,
    DIST_DIST,
    DIST_FMET,
    DIST_PRTG,
    DIST_MTTF,
    DIST_GOOD,
    DIST_TWOC,
    DIST_LOWC,
    DIST_UPCI,
    DIST_TVSS,
    DIST_TVSL,
    DIST_TESS,
    DIST_TESL,
    DIST_COMS,
    DIST_XMIN,
    DIST_XMAX,
    DIST_XLAB,
    DIST_SNCO,
    DIST_HNCO,
    DIST_SMIN,
    DIST_SMAX,
    // right-censored
    DIST_INTB = 60,
    DIST_INTE,
    DIST_CENS,
    DIST_UPTI,
    DIST_UPFA,
    DIST_KM,
    DIST_CVAL,
    DIST_PPLO,
    DIST_SHOW,
    DIST_SCVA,
    DIST_NRDK,
    DIST_NMET,
    // arbitrarily censored, mapped after the right-censored words
    DIST_TURN = 80,
    DIST_ACTU,
    DIST_APPLO,
    DIST_ANMET,
    // nested lists
    DIST_SURV = 90,
    DIST_STIM,
    DIST_SESU,
    DIST_CLSU,
    DIST_HAZA,
    DIST_HTIM,
    DIST_MKM,
    DIST_HJ,
    DIST_ALLP,
    DIST_AVEP,
    DIST_MAXP,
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

bool distAnalysisReaderReadColumns(std::vector<INT4>& out) {
    std::vector<INT4> columns;
    if (!mReadColumnIds(columns))
        return false;
    out = columns;
    return true;
}

void chooseNonparametric(bool km, bool actuarial, bool turnbull) {
    g_DistAnalysisSettings.kaplanMeier = km;
    g_DistAnalysisSettings.actuarial = actuarial;
    g_DistAnalysisSettings.turnbull = turnbull;
    g_DistAnalysisSettings.surv.clear();
    g_DistAnalysisSettings.stim.clear();
    g_DistAnalysisSettings.sesu.clear();
    g_DistAnalysisSettings.clsu.clear();
    g_DistAnalysisSettings.haza.clear();
    g_DistAnalysisSettings.htim.clear();
    g_nested = Nested::Storage;
}

// Endpoints 0, w, 2w, ... up to and including the first that is not below e.
void actuarialWidth(double e, double w) {
    g_DistAnalysisSettings.endpoints.clear();
    const INT4 places = static_cast<INT4>(e / w) + 3;
    double x = 0.0;
    for (INT4 i = 0; i < places; ++i) {
        g_DistAnalysisSettings.endpoints.push_back(x);
        if (!(x < e))
            break;
        x += w;
    }
    chooseNonparametric(false, true, false);
}

bool takeNested(INT4 keyword) {
    switch (keyword) {
    case DIST_SURV:
    case DIST_CLSU:
        if (g_nested == Nested::Time)
            return distAnalysisReaderReadColumns(keyword == DIST_SURV ? g_DistAnalysisSettings.timeSurv
                                                                      : g_DistAnalysisSettings.timeClsu);
        if (g_nested == Nested::Storage)
            return distAnalysisReaderReadColumns(keyword == DIST_SURV ? g_DistAnalysisSettings.surv
                                                                      : g_DistAnalysisSettings.clsu);
        break;
    case DIST_STIM:
        if (g_nested == Nested::Time) {
            g_DistAnalysisSettings.timeStim = mGetArgId(1);
            return true;
        }
        if (g_nested == Nested::Storage)
            return distAnalysisReaderReadColumns(g_DistAnalysisSettings.stim);
        break;
    case DIST_SESU:
        if (g_nested == Nested::Storage)
            return distAnalysisReaderReadColumns(g_DistAnalysisSettings.sesu);
        break;
    case DIST_HAZA:
    case DIST_HTIM:
        if (g_nested == Nested::Storage) {
            if (g_DistAnalysisSettings.turnbull) {
                mPutErrorLine(mStringText(MSG_HAZARD_ESTIMATES_ARE_NOT_AVAILABLE_FOR));
                return false;
            }
            return distAnalysisReaderReadColumns(keyword == DIST_HAZA ? g_DistAnalysisSettings.haza
                                                                      : g_DistAnalysisSettings.htim);
        }
        break;
    case DIST_MKM:
    case DIST_HJ:
        if (g_nested == Nested::RightPlot) {
            g_DistAnalysisSettings.plotPositions = keyword == DIST_MKM ? 1 : 3;
            return true;
        }
        break;
    case DIST_ALLP:
    case DIST_AVEP:
    case DIST_MAXP:
        if (g_nested == Nested::RightPlot) {
            g_DistAnalysisSettings.tiedPoints = keyword - DIST_ALLP + 1;
            return true;
        }
        break;
    default:
        break;
    }
    mPutErrorLine(mStringText(MSG_SUBCOMMAND_NOT_VALID_HERE));
    return false;
}

// The fit's subcommands: frequencies, method, distribution, starting values, iterations,
// tolerances, set parameters, detail. std::nullopt for a keyword of another group.
std::optional<bool> takeFitKeyword(INT4 keyword) {
    switch (keyword) {
    case DIST_FREQ:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.frequencies);
    case DIST_STEP:
        g_DistAnalysisSettings.step = true;
        return true;
    case DIST_ITER:
        if (!g_DistAnalysisSettings.methodGiven || g_DistAnalysisSettings.method == 1) {
            g_DistAnalysisSettings.maxIterations = static_cast<INT4>(std::lround(mGetArgNumber(1)));
            g_DistAnalysisSettings.iterGiven = true;
        }
        return true;
    case DIST_STAR: {
        std::vector<INT4> columns;
        if (!mReadColumnIds(columns))
            return false;
        for (INT4 c : columns)
            for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, c); ++r)
                if (mIsLifeMissing(mGetNumericCell(c, r))) {
                    mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                    return false;
                }
        g_DistAnalysisSettings.starts = columns;
        return true;
    }
    case DIST_CTOL: {
        const double a = mGetArgReal(1), b = mGetArgReal(2);
        if (!(a > 0.0) || !(b > 0.0)) {
            mPutErrorLine(mStringText(MSG_SPECIFY_TOLERANCES_0));
            return false;
        }
        g_DistAnalysisSettings.tolerance1 = a;
        g_DistAnalysisSettings.tolerance2 = b;
        return true;
    }
    case DIST_BRIE: {
        const INT4 level = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (level > 3) {
            mPutErrorLine(mStringText(MSG_SPECIFY_A_BRIEF_LEVEL_3));
            return false;
        }
        g_DistAnalysisSettings.detail = level;
        return true;
    }
    case DIST_NORM:
    case DIST_NORM + 1:
    case DIST_NORM + 2:
    case DIST_NORM + 3:
    case DIST_NORM + 4:
    case DIST_NORM + 5:
    case DIST_NORM + 6:
    case DIST_EXPO:
        g_DistAnalysisSettings.distribution = keyword - DIST_NORM + 1;
        return true;
    case DIST_SETS:
        g_DistAnalysisSettings.setValues = mReadConstantList();
        g_DistAnalysisSettings.setParameter = true;
        return true;
    case DIST_MLE:
    case DIST_LSXY:
        g_DistAnalysisSettings.method = keyword == DIST_MLE ? 1 : 2;
        return true;
    case DIST_DIST:
        g_DistAnalysisSettings.distribution = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case DIST_FMET:
        g_DistAnalysisSettings.method = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        g_DistAnalysisSettings.methodGiven = true;
        return true;
    case DIST_PRTG:
        g_DistAnalysisSettings.printFit = true;
        return true;
    default:
        return std::nullopt;
    }
}

// The subcommands that store results in columns and constants. std::nullopt for a keyword of another group.
std::optional<bool> takeStorageKeyword(INT4 keyword) {
    switch (keyword) {
    case DIST_PARA:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.para);
    case DIST_SEPA:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.sepa);
    case DIST_CLPA:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.clpa);
    case DIST_VCPA:
        g_DistAnalysisSettings.vcpa = columnArgs();
        return true;
    case DIST_LOGL:
        g_DistAnalysisSettings.logl = columnArgs();
        return true;
    case DIST_PERC:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.perc);
    case DIST_SEPE:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.sepe);
    case DIST_CLPE:
        return distAnalysisReaderReadColumns(g_DistAnalysisSettings.clpe);
    case DIST_PCOO:
        g_DistAnalysisSettings.pcoo = columnArgs();
        g_DistAnalysisSettings.probabilityPlot = true;
        return true;
    case DIST_SPCO:
        g_DistAnalysisSettings.spco = columnArgs();
        g_DistAnalysisSettings.survivalPlot = true;
        return true;
    case DIST_HPCO:
        g_DistAnalysisSettings.hpco = columnArgs();
        g_DistAnalysisSettings.hazardPlot = true;
        return true;
    case DIST_MTTF:
        g_DistAnalysisSettings.mttf = columnArgs();
        return true;
    case DIST_GOOD:
        g_DistAnalysisSettings.good = columnArgs();
        return true;
    case DIST_SNCO:
        g_DistAnalysisSettings.snco = columnArgs();
        return true;
    case DIST_HNCO:
        g_DistAnalysisSettings.hnco = columnArgs();
        return true;
    default:
        return std::nullopt;
    }
}

// The estimates' subcommands: percentiles, survival at times, confidence, sides, tests against
// values, BY. std::nullopt for a keyword of another group.
std::optional<bool> takeEstimateKeyword(INT4 keyword) {
    switch (keyword) {
    case DIST_TIME:
        if (!mReadColumnOrConstants(g_DistAnalysisSettings.times))
            return false;
        g_DistAnalysisSettings.timeSurv.clear();
        g_DistAnalysisSettings.timeClsu.clear();
        g_DistAnalysisSettings.timeStim = 0;
        g_nested = Nested::Time;
        return true;
    case DIST_PTIL:
        return mReadPercents(g_DistAnalysisSettings.percents);
    case DIST_CONF:
        return mReadConfidenceLevel(g_DistAnalysisSettings.confidence, g_DistAnalysisSettings.z);
    case DIST_CI:
        g_DistAnalysisSettings.ci = true;
        return true;
    case DIST_PPER:
        g_DistAnalysisSettings.pper = mGetArgId(1);
        return true;
    case DIST_BY:
        if (mGetArgCount() != 1) {
            mPutErrorLine(mStringText(MSG_SPECIFY_ONE_COLUMN));
            return false;
        }
        if (mGetRCRowCt(COLUMN_VARIABLE, mGetArgId(1)) == 0) {
            mPutErrorLine(mStringText(MSG_NO_DATA_IN_COLUMN));
            return false;
        }
        g_DistAnalysisSettings.by = mGetArgId(1);
        return true;
    case DIST_TWOC:
    case DIST_LOWC:
    case DIST_UPCI:
        g_DistAnalysisSettings.side = keyword - DIST_TWOC + 1;
        return true;
    case DIST_TVSS:
        g_DistAnalysisSettings.tvssGiven = true;
        g_DistAnalysisSettings.tvss = mGetArgReal(1);
        return true;
    case DIST_TVSL:
        g_DistAnalysisSettings.tvslGiven = true;
        g_DistAnalysisSettings.tvsl = mGetArgReal(1);
        return true;
    case DIST_TESS:
        g_DistAnalysisSettings.tess = true;
        return true;
    case DIST_TESL:
        g_DistAnalysisSettings.tesl = true;
        return true;
    case DIST_COMS:
        g_DistAnalysisSettings.common = true;
        return true;
    default:
        return std::nullopt;
    }
}

// The censoring subcommands: censoring columns and values, censoring at a time or a number of
// failures. std::nullopt for a keyword of another group.
std::optional<bool> takeCensoringKeyword(INT4 keyword) {
    switch (keyword) {
    case DIST_CENS: {
        std::vector<INT4> columns;
        if (!mReadColumnIds(columns))
            return false;
        g_DistAnalysisSettings.censors = columns;
        g_DistAnalysisSettings.timeCensored = g_DistAnalysisSettings.failureCensored = false;
        return true;
    }
    case DIST_UPTI:
        g_DistAnalysisSettings.censorTime = mGetArgReal(1);
        g_DistAnalysisSettings.timeCensored = true;
        g_DistAnalysisSettings.failureCensored = false;
        g_DistAnalysisSettings.censors.clear();
        return true;
    case DIST_UPFA:
        g_DistAnalysisSettings.censorFailures = std::round(mGetArgReal(1));
        g_DistAnalysisSettings.failureCensored = true;
        g_DistAnalysisSettings.timeCensored = false;
        g_DistAnalysisSettings.censors.clear();
        return true;
    case DIST_CVAL:
        if (g_DistAnalysisSettings.scva == 1) {
            const LifeTextOrNumber v = mReadTextOrNumber();
            g_DistAnalysisSettings.censorValueGiven = true;
            g_DistAnalysisSettings.censorValueText = v.text;
            g_DistAnalysisSettings.censorText = v.value;
            g_DistAnalysisSettings.censorNumber = v.number;
        }
        return true;
    case DIST_SCVA:
        g_DistAnalysisSettings.scva = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case DIST_NRDK:
        return true; // replaced by each problem's proportion of censored units
    default:
        return std::nullopt;
    }
}

// The nonparametric estimates' subcommands: Kaplan-Meier, actuarial intervals, Turnbull. std::nullopt for a
// keyword of another group.
std::optional<bool> takeNonparametricKeyword(INT4 keyword) {
    switch (keyword) {
    case DIST_NOPA:
        g_DistAnalysisSettings.noParametric = true;
        return true;
    case DIST_INTB:
        actuarialWidth(mGetArgReal(1), mGetArgReal(2));
        return true;
    case DIST_INTE: {
        std::vector<double> values;
        if (!mReadColumnOrConstants(values))
            return false;
        const double tolerance = mArrayTolerance(values);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] < 0.0) {
                mPutErrorLine(mStringText(MSG_ALL_ENDPOINTS_MUST_BE_0));
                return false;
            }
            for (std::size_t j = 0; j < i; ++j)
                if (std::fabs(values[i] - values[j]) <= 1e-12 * std::fabs(values[i]) + tolerance) {
                    mPutErrorLine(mStringText(MSG_DUPLICATED_ENDPOINT));
                    return false;
                }
        }
        g_DistAnalysisSettings.endpoints = values;
        chooseNonparametric(false, true, false);
        return true;
    }
    case DIST_KM:
        chooseNonparametric(true, false, false);
        return true;
    case DIST_NMET: {
        const INT4 m = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (m == 1) {
            chooseNonparametric(true, false, false);
        } else if (m == 2 && mGetArgCount() >= 3) {
            actuarialWidth(mGetArgReal(2), mGetArgReal(3));
        } else if (m == 2) {
            // The actuarial method needs the end of its last interval and the intervals' width,
            // as INTB does: a short list is the user's to correct, not a fault of the program.
            mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
            return false;
        } else {
            // only the two methods exist: another number is the user's to correct, not a fault
            // of the program
            mReportRangeError(2, 1, 2, 1);
            return false;
        }
        return true;
    }
    case DIST_TURN:
        chooseNonparametric(false, false, true);
        return true;
    case DIST_ACTU:
        chooseNonparametric(false, true, false);
        return true;
    case DIST_ANMET: {
        const INT4 m = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (m != 1 && m != 2) {
            mReportRangeError(2, 1, 2, 1);
            return false;
        }
        chooseNonparametric(false, m == 2, m == 1);
        return true;
    }
    default:
        return std::nullopt;
    }
}

// The plots' subcommands: which plots, their positions, scales and labels. std::nullopt for a keyword of
// another group.
std::optional<bool> takePlotKeyword(INT4 keyword) {
    switch (keyword) {
    case DIST_SPLO:
        g_DistAnalysisSettings.survivalPlot = true;
        return true;
    case DIST_HPLO:
        g_DistAnalysisSettings.hazardPlot = true;
        return true;
    case DIST_PMET:
        g_DistAnalysisSettings.plotPositions = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case DIST_NOPL:
        g_DistAnalysisSettings.noPlots = true;
        return true;
    case DIST_XMIN:
        if (g_DistAnalysisSettings.smin == 1) {
            g_DistAnalysisSettings.xminGiven = true;
            g_DistAnalysisSettings.xmin = mGetArgReal(1);
        }
        return true;
    case DIST_XMAX:
        if (g_DistAnalysisSettings.smax == 1) {
            g_DistAnalysisSettings.xmaxGiven = true;
            g_DistAnalysisSettings.xmax = mGetArgReal(1);
        }
        return true;
    case DIST_XLAB:
        g_DistAnalysisSettings.xLabel = mReadTextOrNumber().value.substr(0, 80);
        return true;
    case DIST_SMIN:
        g_DistAnalysisSettings.smin = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case DIST_SMAX:
        g_DistAnalysisSettings.smax = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case DIST_PPLO:
        g_DistAnalysisSettings.probabilityPlot = true;
        g_DistAnalysisSettings.plotPositions = 0;
        g_DistAnalysisSettings.tiedPoints = 1;
        g_nested = Nested::RightPlot;
        return true;
    case DIST_SHOW:
        g_DistAnalysisSettings.tiedPoints = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case DIST_APPLO:
        g_DistAnalysisSettings.probabilityPlot = true;
        g_DistAnalysisSettings.plotPositions = 1;
        g_nested = Nested::ArbitraryPlot;
        return true;
    default:
        return std::nullopt;
    }
}

bool takeKeyword(INT4 keyword) {
    // a word of the list opened last belongs to it
    if (g_nested == Nested::RightPlot && keyword == DIST_KM) {
        g_DistAnalysisSettings.plotPositions = 2;
        return true;
    }
    if (g_nested == Nested::ArbitraryPlot && (keyword == DIST_TURN || keyword == DIST_ACTU)) {
        g_DistAnalysisSettings.plotPositions = keyword == DIST_TURN ? 1 : 2;
        return true;
    }
    if (keyword >= DIST_SURV)
        return takeNested(keyword);
    g_nested = Nested::None;
    for (const auto take : {takeFitKeyword, takeStorageKeyword, takeEstimateKeyword, takeCensoringKeyword,
                            takeNonparametricKeyword, takePlotKeyword})
        if (const std::optional<bool> taken = take(keyword))
            return *taken;
    mPutInternalError("LTEST   ", g_DistAnalysisSettings.startEnd ? "062150" : "016650");
    g_DistAnalysisSettings.abort = true;
    return false;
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
        return startEnd ? DIST_TURN + entry - kSharedCount - 1 : entry;
    return DIST_SURV + entry - g_ownCount - 1;
}

void readCommand(bool startEnd) {
    mSetSeverityLevel(3);
    if (mGetErrorCount() > 0)
        return;
    mSetDistAnalysisDefaults();
    g_DistAnalysisSettings.startEnd = startEnd;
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
            // The columns are listed one by one: a range (C1-C3) is not a list of terms here.
            mPutErrorLine(m.scan.value == '-' ? "Improper use of -." : "Illegal term in model.");
            return;
        }
        const INT4 column = m.scan.value;
        if (mGetRCCharCt(COLUMN_VARIABLE, column) > 0) {
            mPutErrorLine(mStringText(MSG_VARIABLE_S_CANNOT_BE_A_TEXT_COLUMN));
            return;
        }
        g_DistAnalysisSettings.variables.push_back(column);
    }
    if (g_DistAnalysisSettings.variables.empty()) {
        mPutErrorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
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
                    g_DistAnalysisSettings.refused = true;
                    if (mInputAtInteractiveTerminal()) {
                        mFlushMessages();
                        mClearMessages();
                    }
                }
                return g_DistAnalysisSettings.abort ? SubcommandStep::Stop : SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        g_DistAnalysisSettings.abort = true;
}

} // namespace

void mSetDistAnalysisDefaults() {
    g_DistAnalysisSettings = DistAnalysisSettings{};
    g_DistAnalysisSettings.detail = std::clamp<INT4>(g_OutputState.iDetailLevel, 0, 3);
}

void mReadRightCensoredAnalysis(INT4&) {
    readCommand(false);
}

void mReadArbitraryCensoredAnalysis(INT4&) {
    readCommand(true);
}

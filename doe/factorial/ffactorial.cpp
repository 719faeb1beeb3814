#include "doe/factorial/ffactorial.h"

#include "doe/core/coefficient_field.h"
#include "doe/core/design_matrix.h"
#include "doe/factorial/ffactorial_fit.h"
#include "doe/factorial/ffactorial_means.h"
#include "doe/factorial/ffactorial_model.h"
#include "doe/factorial/ffactorial_plots.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/token_scanner.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

FFactorialRequest g_FFactorialRequest;

namespace {

FFactorialRequest& Q = g_FFactorialRequest;
FactorialModel g_model; // the model statement, for the term lists of MEANS and CUBE
FFactorialMissingPatternWarning g_missingPatternWarning = nullptr;
constexpr INT4 kFfactorialMaxSubcommandLines = 5000;

// ---- names ----

std::string columnName(INT4 column) {
    std::string s = mFormatVarNameText(COLUMN_VARIABLE, column, 0);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A name as the tables show it: its first 8 characters without trailing blanks.
std::string shortName(INT4 column) {
    std::string s = columnName(column).substr(0, 8);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The short names of the model's factors, made once in each run of the command (the tables ask
// for them for every term); run() empties them.
std::vector<std::string> g_factorNames;

const std::string& factorShortName(INT4 f) {
    if (g_factorNames.size() != Q.factors.size()) {
        g_factorNames.clear();
        for (INT4 column : Q.factors)
            g_factorNames.push_back(shortName(column));
    }
    return g_factorNames[static_cast<std::size_t>(f)];
}

std::string termName(const std::vector<INT4>& term) {
    std::string s;
    for (INT4 f : term) {
        if (!s.empty())
            s += '*';
        s += factorShortName(f);
    }
    return s;
}

// ---- subcommands ----

constexpr char kWords[] =
    "BLOCCOVAALIAEFFECOEFFITSRESISRESHI  TRESCOOKDFITXMATMEANTOLEEPLOCUBEGEFFGPARGHISGNORGFITGORDGVARRTYP"
    "INUNLEVECTPTBRIEFITCSMEASSTDFACT";
constexpr INT4 kCodes[] = {11120,
                           1920,
                           116,
                           1920,
                           1920,
                           1920,
                           1920,
                           1920,
                           1120,
                           1920,
                           1920,
                           1920,
                           1130,
                           PATTERN_OWN_SCAN,
                           1213,
                           0,
                           PATTERN_OWN_SCAN,
                           113,
                           113,
                           0,
                           0,
                           0,
                           120,
                           1920,
                           1111,
                           1111,
                           11958,
                           1120,
                           1115,
                           0,
                           1920,
                           1920,
                           1920};
enum : INT4 {
    K_BLOC = 1,
    K_COVA,
    K_ALIA,
    K_EFFE,
    K_COEF,
    K_FITS,
    K_RESI,
    K_SRES,
    K_HI,
    K_TRES,
    K_COOK,
    K_DFIT,
    K_XMAT,
    K_MEAN,
    K_TOLE,
    K_EPLO,
    K_CUBE,
    K_GEFF,
    K_GPAR,
    K_GHIS,
    K_GNOR,
    K_GFIT,
    K_GORD,
    K_GVAR,
    K_RTYP,
    K_INUN,
    K_LEVE,
    K_CTPT,
    K_BRIE,
    K_FITC,
    K_SMEA,
    K_SSTD,
    K_FACT
};

std::vector<INT4> argumentColumns() {
    std::vector<INT4> out;
    for (INT4 i = 1; i <= g_StatementState.iArgCount; ++i)
        if (mGetArgKind(i) == ARG_COLUMN && std::find(out.begin(), out.end(), mGetArgId(i)) == out.end())
            out.push_back(mGetArgId(i));
    return out;
}

bool storageList(std::vector<INT4>& into) {
    std::vector<INT4> cols;
    for (INT4 i = 1; i <= g_StatementState.iArgCount; ++i)
        cols.push_back(mGetArgId(i));
    if (cols.size() != Q.responses.size()) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_COLUMNS_SPECIFIED));
        return false;
    }
    into = cols;
    return true;
}

bool alphaValue(double& alpha) {
    if (g_StatementState.iArgCount == 0) {
        alpha = 0.1;
        return true;
    }
    double v = mGetArgReal(1);
    if (v >= 100.0) {
        mPutErrorLine(mStringText(MSG_THE_ALPHA_VALUE_MUST_BE_LESS_THAN_100));
        return false;
    }
    if (v > 1.0)
        v /= 100.0;
    alpha = v;
    return true;
}

// After a failed subcommand outside the keyboard the rest of the subcommands are read and
// dropped up to the one that ends them; their number is reported.
bool g_bypassing = false;
INT4 g_bypassed = 0;

// Reads LEVELS: a low and a high level for each factor, both numbers or both texts; false after
// the error line.
bool readFactorLevels() {
    bool ok = true;
    Q.levels.clear();
    Q.levelTexts.clear();
    std::vector<DesignLevel> values;
    ok = mReadDesignLevelValues(values);
    if (ok && values.size() != 2 * Q.factors.size()) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVELS_2));
        ok = false;
    }
    for (std::size_t i = 0; ok && i < values.size(); ++i)
        if (!values[i].text && std::fabs(values[i].number) > 1.001e18) {
            mPutErrorLine(mStringText(MSG_TOO_SMALL_OR_TOO_BIG_LEVEL_VALUE));
            ok = false;
        }
    for (std::size_t i = 0; ok && i + 1 < values.size(); i += 2) {
        if (values[i].text != values[i + 1].text) {
            mPutErrorLine(mStringText(MSG_BOTH_LEVELS_MUST_BE_OF_SAME_TYPE));
            ok = false;
        } else if (!values[i].text && values[i].number == values[i + 1].number) {
            mPutErrorLine(mStringText(MSG_EQUAL_HIGH_AND_LOW_LEVEL_VALUES));
            ok = false;
        }
    }
    if (ok)
        for (const DesignLevel& v : values) {
            Q.levels.push_back(v.text ? kMissingValue : v.number);
            Q.levelTexts.push_back(v.text ? v.word : std::string());
        }
    return ok;
}

// Reads COVARIATES: at most 50 numeric columns; false after the error.
bool readCovariates() {
    bool ok = true;
    for (INT4 c : argumentColumns())
        if (mIsRCVarAlpha(COLUMN_VARIABLE, c) != 0) {
            mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
            ok = false;
        }
    if (ok)
        Q.covariates = argumentColumns();
    if (Q.covariates.size() > 50) {
        mPutErrorLine(mStringText(MSG_TOO_MANY_COVARIATES));
        ok = false;
    }
    return ok;
}

// Reads one subcommand into the settings; false when it failed. A subcommand that decides the
// loop's next step itself gives it in `step` (MEANS and CUBE by their line's end, GEFFECTS and
// GPARETO when their alpha is refused).
bool readFfactorialSubcommand(SubcommandLine& line, INT4 errors, std::optional<SubcommandStep>& step) {
    bool ok = true;
    switch (line.entry()) {
    case K_BLOC: {
        const auto c = argumentColumns();
        Q.block = c.empty() ? 0 : c[0];
        break;
    }
    case K_COVA:
        ok = readCovariates();
        break;
    case K_ALIA:
        Q.alias = g_StatementState.iArgCount == 0 ? -1 : static_cast<INT4>(std::lround(mGetArgReal(1)));
        break;
    case K_EFFE:
        ok = storageList(Q.effects);
        break;
    case K_COEF:
        ok = storageList(Q.coefficients);
        break;
    case K_FITS:
        ok = storageList(Q.fits);
        break;
    case K_RESI:
        ok = storageList(Q.residuals);
        break;
    case K_SRES:
        ok = storageList(Q.sresiduals);
        break;
    case K_TRES:
        ok = storageList(Q.tresiduals);
        break;
    case K_COOK:
        ok = storageList(Q.cook);
        break;
    case K_DFIT:
        ok = storageList(Q.dfits);
        break;
    case K_FACT:
        ok = storageList(Q.factorial);
        break;
    case K_HI:
        Q.hi = mGetArgId(1);
        break;
    case K_XMAT:
        Q.xmatrix = mGetArgId(1);
        break;
    case K_MEAN:
    case K_CUBE: {
        std::vector<INT4> list;
        const bool cube = line.entry() == K_CUBE;
        ok = mReadFactorialTermList(g_model, cube, list);
        if (ok) {
            (cube ? Q.cube : Q.means) = list;
            Q.meansGiven = Q.meansGiven || !cube;
        }
        if (ok && mGetErrorCount() == errors) {
            const char last = mLastNonBlankCharacter();
            if (last != '.' && last != ';') {
                mLinePutText("* NOTE  * Subcommand does not end in . or ;");
                mLineEnd();
                mLineEnd();
            }
            step = last == '.' ? SubcommandStep::Finish : SubcommandStep::ReadOn;
            return true;
        }
        break;
    }
    case K_EPLO:
        Q.effectsPlot = true;
        break;
    case K_SMEA:
    case K_SSTD:
        if (!Q.meansGiven) {
            mPutErrorLine(mStringText(MSG_MEANS_SUBCOMMAND_NOT_ISSUED_IGNORED));
            ok = false;
            break;
        }
        ok = storageList(line.entry() == K_SMEA ? Q.storeMeans : Q.storeMeanErrors);
        break;
    case K_TOLE:
        if (g_StatementState.iArgCount >= 1)
            Q.dependence = mGetArgReal(1);
        if (g_StatementState.iArgCount >= 2)
            Q.constant = mGetArgReal(2);
        break;
    case K_GEFF:
        Q.geffects = alphaValue(Q.geffectsAlpha);
        if (!Q.geffects) {
            step = SubcommandStep::Stop;
            return true;
        }
        break;
    case K_GPAR:
        Q.gpareto = alphaValue(Q.gparetoAlpha);
        if (!Q.gpareto) {
            step = SubcommandStep::Stop;
            return true;
        }
        break;
    case K_GHIS:
        Q.ghistogram = true;
        break;
    case K_GNOR:
        Q.gnormal = true;
        break;
    case K_GFIT:
        Q.gfits = true;
        break;
    case K_GORD:
        Q.gorder = true;
        Q.orderColumn = g_StatementState.iArgCount > 0 ? mGetArgId(1) : 0;
        break;
    case K_GVAR:
        Q.gvar = true;
        Q.variables = argumentColumns();
        break;
    case K_RTYP: {
        const INT4 k = static_cast<INT4>(std::lround(mGetArgReal(1)));
        if (k < 1 || k > 3) {
            Q.residualType = 1;
            mQueueMessage(MSG_RESIDUAL_TYPE, ERROR_MSG);
            ok = false;
        } else {
            Q.residualType = k;
        }
        break;
    }
    case K_INUN: {
        const double v = mGetArgReal(1);
        if (v != 0.0 && v != 1.0) {
            mPutErrorLine("Argument on INUNIT must be 0 or 1.");
            mLinePutText("          (0 for coded data and 1 for uncoded data).");
            mLineEndAsError();
            Q.inUnit = -1;
            ok = false;
        } else {
            Q.inUnit = static_cast<INT4>(v);
        }
        break;
    }
    case K_LEVE:
        ok = readFactorLevels();
        break;
    case K_CTPT:
        Q.centreColumn = mGetArgId(1);
        break;
    case K_BRIE:
        Q.brief = std::min<INT4>(static_cast<INT4>(std::lround(mGetArgReal(1))), 3);
        break;
    case K_FITC:
        Q.fitCentre = true;
        break;
    default:
        break;
    }
    return ok;
}

// The loop's next step after a subcommand: after one that failed (`ok` false, or errors beyond
// `errors`) at the keyboard the subcommand is dropped, elsewhere the rest are read and dropped.
SubcommandStep stepAfterSubcommand(const SubcommandLine& line, bool ok, INT4 errors) {
    if (!ok || mGetErrorCount() > errors) {
        if (mInputAtInteractiveTerminal() && line.last == 0 && mLastNonBlankCharacter() != '.') {
            // typed at the keyboard: the subcommand is dropped and the user may go on
            mClearMessages();
            mSetErrorCount(errors);
            return SubcommandStep::ReadOn;
        }
        if (line.last == 0 && mLastNonBlankCharacter() != '.') {
            // the messages are written now, so that the reader goes on to the lines to drop
            mFlushMessagesKeepState();
            mSetErrorCount(0);
            g_bypassing = true;
            g_bypassed = 0;
            return SubcommandStep::ReadOn;
        }
        return SubcommandStep::Stop;
    }
    return SubcommandStep::Next;
}

SubcommandStep takeFfactorialKeyword(SubcommandLine& line) {
    if (g_bypassing) {
        ++g_bypassed;
        const bool end = line.last != 0 || mLastNonBlankCharacter() == '.';
        return end ? SubcommandStep::Stop : SubcommandStep::ReadOn;
    }
    const INT4 errors = mGetErrorCount();
    std::optional<SubcommandStep> step;
    const bool ok = readFfactorialSubcommand(line, errors, step);
    if (step)
        return *step;
    return stepAfterSubcommand(line, ok, errors);
}

// ---- data checks ----

struct Checked {
    FactorialData data;
    std::vector<INT4> rowOf; // worksheet row (from 1) of each row in the fit
    INT4 worksheetRows = 0;
    bool botched = false;
    bool unitsDiffer = false;    // the data do not sit at the levels the command gives
    bool patternsDiffer = false; // the responses are not missing in the same rows
    bool centreDiffers = false;  // rows flagged as centre points that are not at the centre
    std::vector<std::pair<double, double>> coding;
    std::vector<char> text;
    std::vector<std::pair<std::string, std::string>> textLevels;
};

double cell(INT4 column, INT4 row) {
    return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row);
}

std::string textCell(INT4 column, INT4 row) {
    char buffer[96] = {};
    mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
    return buffer;
}

bool failCheck(std::string_view text) {
    mPutErrorLine(text);
    return false;
}

// What the data checks find of the factors on their way: whether each is a text column, and
// the block column, their values in the rows of the fit, the lowest and highest value of each,
// and whether the data mark centre points by a middle level.
struct FactorScan {
    std::vector<bool> text;
    bool textBlocks = false;
    std::vector<std::vector<double>> raw;
    std::vector<std::pair<double, double>> dataLevels;
    bool centreMark = false;
};

// Checks that the columns have data of one length and finds the rows in the fit: every response,
// covariate, factor and the block present (the responses' missing rows compared).
bool readRowsInFit(Checked& c, FactorScan& w) {
    // equal lengths
    std::vector<INT4> all = Q.responses;
    all.insert(all.end(), Q.factors.begin(), Q.factors.end());
    all.insert(all.end(), Q.covariates.begin(), Q.covariates.end());
    if (Q.block > 0)
        all.push_back(Q.block);
    if (Q.centreColumn > 0)
        all.push_back(Q.centreColumn);
    INT4 rows = -1;
    for (INT4 col : all) {
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, col);
        if (n <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (rows >= 0 && n != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
        rows = n;
    }
    c.worksheetRows = rows;
    w.textBlocks = Q.block > 0 && mIsRCVarAlpha(COLUMN_VARIABLE, Q.block) != 0;
    const bool textBlocks = w.textBlocks;
    const std::size_t F = Q.factors.size();
    std::vector<bool>& text = w.text;
    text.assign(F, false);
    c.text.assign(F, 0);
    c.textLevels.assign(F, {});
    for (std::size_t f = 0; f < F; ++f) {
        text[f] = mIsRCVarAlpha(COLUMN_VARIABLE, Q.factors[f]) != 0;
        c.text[f] = text[f] ? 1 : 0;
    }
    // rows in the fit
    for (INT4 i = 1; i <= rows; ++i) {
        INT4 missing = 0;
        for (INT4 r : Q.responses)
            missing += cell(r, i) == kMissingValue ? 1 : 0;
        if (missing > 0 && missing < static_cast<INT4>(Q.responses.size()))
            c.patternsDiffer = true;
        bool use = true;
        for (INT4 r : Q.responses)
            use = use && cell(r, i) != kMissingValue;
        for (INT4 k : Q.covariates)
            use = use && cell(k, i) != kMissingValue;
        for (std::size_t f = 0; f < F && use; ++f)
            use = text[f] ? !textCell(Q.factors[f], i).empty() : cell(Q.factors[f], i) != kMissingValue;
        if (Q.block > 0)
            use = use && (textBlocks ? !textCell(Q.block, i).empty() : cell(Q.block, i) != kMissingValue);
        if (use)
            c.rowOf.push_back(i);
    }
    if (c.rowOf.size() < 2)
        return failCheck(mStringText(MSG_FEWER_THAN_TWO_OBSERVATIONS));
    return true;
}

// Reads the responses and the covariates in the rows of the fit; a constant covariate is refused.
bool readResponsesAndCovariates(Checked& c) {
    const INT4 n = static_cast<INT4>(c.rowOf.size());
    FactorialData& d = c.data;
    d.rows = n;
    for (INT4 r : Q.responses) {
        std::vector<double> y;
        for (INT4 i : c.rowOf)
            y.push_back(cell(r, i));
        d.responses.push_back(y);
    }
    for (INT4 k : Q.covariates) {
        std::vector<double> v;
        double m = 0.0;
        for (INT4 i : c.rowOf) {
            v.push_back(cell(k, i));
            m += v.back();
        }
        m /= n;
        double ss = 0.0;
        for (double x : v)
            ss += (x - m) * (x - m);
        if (std::sqrt(ss / (n - 1)) <= 1e-12)
            return failCheck(mStringText(MSG_CONSTANT_COVARIATE_COLUMN));
        d.covariates.push_back(v);
    }
    return true;
}

// Reads the factors' values and levels: a text factor's two levels (matched against LEVELS in
// uncoded units), a numeric factor's values; a factor of other than two levels (and a centre) is
// botched.
bool readFactorColumns(Checked& c, FactorScan& w) {
    const std::size_t F = Q.factors.size();
    const std::vector<bool>& text = w.text;
    // factor levels
    std::vector<std::vector<double>>& raw = w.raw;
    raw.assign(F, {});
    bool& centreMark = w.centreMark;
    bool firstNumeric = true;
    std::vector<std::pair<double, double>>& dataLevels = w.dataLevels;
    dataLevels.assign(F, {});
    for (std::size_t f = 0; f < F; ++f) {
        if (text[f]) {
            std::set<std::string> levels;
            for (INT4 i : c.rowOf)
                levels.insert(textCell(Q.factors[f], i));
            if (levels.size() != 2)
                return failCheck(mStringText(MSG_WRONG_NUMBER_OF_TEXT_LEVELS_IN_A_FACTOR));
            std::string low = *levels.begin(), high = *levels.rbegin();
            if (Q.inUnit == 1 && !Q.levels.empty()) {
                const std::string& givenLow = Q.levelTexts[2 * f];
                const std::string& givenHigh = Q.levelTexts[2 * f + 1];
                if (Q.levels[2 * f] != kMissingValue)
                    return failCheck(mStringText(MSG_NUMERICAL_LEVEL_FOR_TEXT_COLUMN));
                if (!((low == givenLow && high == givenHigh) || (low == givenHigh && high == givenLow))) {
                    mPutErrorLine("When a design is in uncoded form, a text factor column in the");
                    mLinePutText("          worksheet must match the levels specified for the design.");
                    mLineEndAsError();
                    return false;
                }
                low = givenLow;
                high = givenHigh;
            }
            c.textLevels[f] = {low, high};
            for (INT4 i : c.rowOf)
                raw[f].push_back(textCell(Q.factors[f], i) == high ? 1.0 : -1.0);
            dataLevels[f] = {-1.0, 1.0};
            continue;
        }
        if (Q.inUnit == 1 && !Q.levels.empty() && Q.levels[2 * f] == kMissingValue) {
            mPutErrorLine("When a design is in uncoded form, a factor column in the worksheet");
            mLinePutText("          whose uncoded levels are text must be a text column");
            mLineEndAsError();
            mLinePutText("          (and must match the levels specified for the design).");
            mLineEndAsError();
            return false;
        }
        std::set<double> levels;
        for (INT4 i : c.rowOf) {
            raw[f].push_back(cell(Q.factors[f], i));
            levels.insert(raw[f].back());
        }
        if (levels.size() == 1) {
            mLineEnd();
            mLinePutText("* ERROR * All values in factor " + shortName(Q.factors[f]) + " are the same.");
            mLineEndAsError();
            mLinePutText("          No calculations were done.");
            mLineEndAsError();
            mQueueMessage(0, ERROR_MSG);
            mSetErrorCount(1);
            return false;
        }
        const double lo = *levels.begin(), hi = *levels.rbegin();
        dataLevels[f] = {lo, hi};
        if (firstNumeric) {
            firstNumeric = false;
            centreMark = levels.size() == 3;
        }
        if (levels.size() == 3) {
            const double mid = *std::next(levels.begin());
            if (std::fabs(mid - 0.5 * (lo + hi)) > 1e-12 || !centreMark) {
                c.botched = true;
                centreMark = false;
            }
        } else if (levels.size() != 2) {
            c.botched = true;
            centreMark = false;
        } else if (centreMark) {
            c.botched = true;
            centreMark = false;
        }
    }
    return true;
}

// Reads the blocks: the levels in sorted order (numbers, or the texts of a text column).
bool readBlocks(Checked& c, const FactorScan& w) {
    FactorialData& d = c.data;
    const bool textBlocks = w.textBlocks;
    // blocks: the levels in sorted order (numbers, or the texts of a text column)
    if (Q.block > 0) {
        std::vector<INT4> level;
        INT4 count = 0;
        if (textBlocks) {
            std::set<std::string> levels;
            for (INT4 i : c.rowOf)
                levels.insert(textCell(Q.block, i));
            const std::vector<std::string> sorted(levels.begin(), levels.end());
            for (INT4 i : c.rowOf)
                level.push_back(
                    static_cast<INT4>(std::lower_bound(sorted.begin(), sorted.end(), textCell(Q.block, i)) -
                                      sorted.begin()) +
                    1);
            count = static_cast<INT4>(levels.size());
        } else {
            std::set<double> levels;
            for (INT4 i : c.rowOf)
                levels.insert(cell(Q.block, i));
            const std::vector<double> sorted(levels.begin(), levels.end());
            for (INT4 i : c.rowOf)
                level.push_back(
                    static_cast<INT4>(std::lower_bound(sorted.begin(), sorted.end(), cell(Q.block, i)) -
                                      sorted.begin()) +
                    1);
            count = static_cast<INT4>(levels.size());
        }
        if (count > 64)
            return failCheck(mStringText(MSG_NUMBER_OF_BLOCKS_MUST_NOT_EXCEED_64));
        if (count > 1) {
            d.blocks = count;
            d.block = level;
        }
    }
    return true;
}

// Computes each factor's coding (the units of its low and high level) and its coded values.
bool codeFactors(Checked& c, const FactorScan& w) {
    FactorialData& d = c.data;
    const std::size_t F = Q.factors.size();
    const std::vector<bool>& text = w.text;
    const std::vector<std::vector<double>>& raw = w.raw;
    const std::vector<std::pair<double, double>>& dataLevels = w.dataLevels;
    // coding
    c.coding.assign(F, {-1.0, 1.0});
    bool allUnit = true;
    for (std::size_t f = 0; f < F; ++f)
        allUnit = allUnit && dataLevels[f].first == -1.0 && dataLevels[f].second == 1.0;
    if (c.botched && Q.inUnit < 0)
        return failCheck(mStringText(MSG_BOTCHED_DATA_CASE_MUST_HAVE_INUNIT));
    if (Q.inUnit == 1 && !Q.levels.empty()) {
        for (std::size_t f = 0; f < F; ++f) {
            if (text[f])
                continue;
            c.coding[f] = {Q.levels[2 * f], Q.levels[2 * f + 1]};
            if ((std::fabs(dataLevels[f].first - std::min(c.coding[f].first, c.coding[f].second)) > 1e-12 ||
                 std::fabs(dataLevels[f].second - std::max(c.coding[f].first, c.coding[f].second)) > 1e-12))
                c.unitsDiffer = true;
        }
        d.uncoded = true;
    } else if (Q.inUnit == 0) {
        for (std::size_t f = 0; f < F; ++f)
            if (!text[f] && (dataLevels[f].first != -1.0 || dataLevels[f].second != 1.0))
                c.unitsDiffer = true;
    } else if (Q.inUnit < 0 && !allUnit) {
        // Data in their own units: the low and high values found code each factor.
        c.coding = dataLevels;
        d.uncoded = true;
    }
    for (std::size_t f = 0; f < F; ++f)
        if (text[f])
            c.coding[f] = {-1.0, 1.0};
    d.units = c.coding;
    for (std::size_t f = 0; f < F; ++f) {
        const auto [lo, hi] = c.coding[f];
        std::vector<double> v;
        for (double x : raw[f])
            v.push_back(text[f] ? x : (x - 0.5 * (lo + hi)) * 2.0 / (hi - lo));
        d.coded.push_back(v);
    }
    return true;
}

// Finds the centre points (flagged by the centre-point column, or by the middle level) and checks
// them against the design; then the fit's settings and terms.
bool findCentrePoints(Checked& c, const FactorScan& w) {
    FactorialData& d = c.data;
    const INT4 n = static_cast<INT4>(c.rowOf.size());
    const std::size_t F = Q.factors.size();
    const std::vector<bool>& text = w.text;
    const bool centreMark = w.centreMark;
    // centre points
    d.centre.assign(static_cast<std::size_t>(n), 0);
    INT4 centres = 0;
    if (Q.centreColumn > 0) {
        for (INT4 k = 0; k < n; ++k) {
            const double v = cell(Q.centreColumn, c.rowOf[static_cast<std::size_t>(k)]);
            if (v != 0.0 && v != 1.0)
                return failCheck(mStringText(MSG_CENTERPOINT_FLAG_MUST_BE_0_OR_1));
            bool atCentre = true;
            for (std::size_t f = 0; f < F; ++f)
                if (!text[f] && std::fabs(d.coded[f][static_cast<std::size_t>(k)]) > 1e-9)
                    atCentre = false;
            if (v == 0.0) {
                d.centre[static_cast<std::size_t>(k)] = 1;
                ++centres;
                c.centreDiffers = c.centreDiffers || !atCentre;
            } else if (atCentre) {
                c.botched = true;
            }
        }
    } else if (centreMark) {
        for (INT4 k = 0; k < n; ++k) {
            INT4 middle = 0, numeric = 0;
            for (std::size_t f = 0; f < F; ++f) {
                if (text[f])
                    continue;
                ++numeric;
                if (std::fabs(d.coded[f][static_cast<std::size_t>(k)]) < 1e-9)
                    ++middle;
            }
            if (middle > 0 && middle != numeric)
                return failCheck(mStringText(MSG_CENTER_POINTS_DO_NOT_MATCH));
            if (middle > 0) {
                d.centre[static_cast<std::size_t>(k)] = 1;
                ++centres;
            }
        }
    }
    if (n - centres < 2)
        return failCheck(mStringText(MSG_TOO_MANY_CENTERPOINTS));
    if (Q.fitCentre && centres == 0)
        return failCheck(mStringText(MSG_NO_CENTERPOINT_ROWS_TO_FIT));
    d.fitc = Q.fitCentre ? 1 : centres > 0 ? -1 : 0;
    if (Q.dependence > 0.0)
        d.dependence = Q.dependence;
    if (Q.constant > 0.0)
        d.constant = Q.constant;
    if (d.blocks >= 2 && centres > 0) {
        std::vector<char> hasRun(static_cast<std::size_t>(d.blocks) + 1, 0);
        for (INT4 k = 0; k < n; ++k)
            if (d.centre[static_cast<std::size_t>(k)] == 0)
                hasRun[static_cast<std::size_t>(d.block[static_cast<std::size_t>(k)])] = 1;
        for (INT4 b = 1; b <= d.blocks; ++b)
            if (hasRun[static_cast<std::size_t>(b)] == 0)
                return failCheck(mStringText(MSG_A_BLOCK_CONTAINS_ONLY_CENTER_POINTS));
    }
    d.terms = Q.terms;
    return true;
}

bool checkData(Checked& c) {
    FactorScan w;
    return readRowsInFit(c, w) && readResponsesAndCovariates(c) && readFactorColumns(c, w) &&
           readBlocks(c, w) && codeFactors(c, w) && findCentrePoints(c, w);
}

// ---- printing ----

INT4 decimalsAt(double x, INT4 s) {
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(x, s, digits, decimals);
    return std::max<INT4>(decimals, 0);
}

// The decimals of a column of numbers: the smallest of the cap, the decimals of the largest value
// at 6 significant digits and of the smallest at 4.
INT4 columnDecimals(const std::vector<double>& values, INT4 cap, bool positiveOnly) {
    double largest = -1.0e20, smallest = 1.0e20;
    for (double v : values) {
        if (v == kMissingValue || (positiveOnly && !(v > 0.0)))
            continue;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    if (largest < smallest)
        return std::min<INT4>(cap, 3);
    return std::min({cap, decimalsAt(smallest, 4), decimalsAt(largest, 6)});
}

void blankLine() {
    mLineEnd();
}

struct ModelView {
    const FactorialData& d;
    const FactorialFit& fit;
};

void putStatistics(double coef, double se, INT4 dfe, INT4 dS) {
    if (dfe <= 0)
        return;
    mLineSkip(1);
    mLinePutFixed(se, 11, dS);
    mLineSkip(1);
    if (se > 1e-12) {
        const double t = coef / se;
        mPutDesignStatistic(t, 7, 2);
        mLineSkip(1);
        mLinePutFixed(mFUpperTail(1, dfe, t * t), 6, 3);
    } else {
        mLinePutText("      *      *");
    }
}

void printEffectsTable(const ModelView& m, INT4 r, INT4 mode) {
    const FactorialFit& fit = m.fit;
    const FactorialResponseFit& rf = fit.response[static_cast<std::size_t>(r)];
    INT4 W = 8;
    for (INT4 k : Q.covariates)
        W = std::max<INT4>(W, static_cast<INT4>(shortName(k).size()));
    for (std::size_t t = 0; t < Q.terms.size(); ++t)
        if (fit.termRemoved[t] == 0)
            W = std::max<INT4>(W, static_cast<INT4>(termName(Q.terms[t]).size()));
    W = std::min<INT4>(W, 26);
    const INT4 p = static_cast<INT4>(fit.kept.size());
    const INT4 dfe = fit.dfError;
    mLinePageControl(p + 4);
    const std::string name = shortName(Q.responses[static_cast<std::size_t>(r)]);
    mLinePutText(mode == 0 ? "Estimated Effects and Coefficients for " + name + " (coded units)"
                           : "Estimated Coefficients for " + name + " using data in uncoded units");
    mLineEnd();
    blankLine();
    mLinePutText("Term   ");
    mLineSkip(W - 7);
    if (mode == 0) {
        mLinePutText("     Effect      Coef");
        if (dfe > 0)
            mLinePutText("     SE Coef       T      P");
    } else {
        mLinePutText("         Coef");
    }
    mLineEnd();
    const std::vector<double>& coef = mode == 0 ? rf.coef : rf.coefUncoded;
    const INT4 dC = columnDecimals(coef, 6, false);
    double scale = 0.0;
    for (double v : coef)
        if (v != kMissingValue)
            scale = std::max(scale, std::fabs(v));
    const INT4 dS = columnDecimals(rf.se, 6, true);
    auto uncodedValue = [&](INT4 k) {
        const double c = coef[static_cast<std::size_t>(k)];
        const double e = std::max(std::fabs(c), rf.se[static_cast<std::size_t>(k)]);
        mLinePutFixed(c, 12, std::min<INT4>(decimalsAt(e, 6), 9));
    };
    INT4 blockRow = 0;
    for (INT4 k = 0; k < p; ++k) {
        const FactorialColumn& col =
            fit.columns[static_cast<std::size_t>(fit.kept[static_cast<std::size_t>(k)])];
        const double c = coef[static_cast<std::size_t>(k)];
        const double se = dfe > 0 ? rf.se[static_cast<std::size_t>(k)] : kMissingValue;
        switch (col.kind) {
        case FactorialColumnKind::Constant:
            mLinePutText("Constant ");
            mLineSkip(W - 8);
            if (mode == 0) {
                mLineSkip(10);
                mPutDesignCoefficient(c, se, scale, 10, dC);
            } else {
                uncodedValue(k);
            }
            break;
        case FactorialColumnKind::Covariate:
        case FactorialColumnKind::Block:
        case FactorialColumnKind::Centre: {
            std::string label;
            if (col.kind == FactorialColumnKind::Covariate) {
                label = shortName(Q.covariates[static_cast<std::size_t>(col.index)]);
            } else if (col.kind == FactorialColumnKind::Centre) {
                label = "Ct Pt";
            } else {
                ++blockRow;
                label = m.d.blocks == 2 ? "Block" : blockRow == 1 ? "Block  1" : "";
                if (label.empty()) {
                    const std::string num = std::to_string(blockRow);
                    label = std::string(8 - num.size(), ' ') + num;
                }
            }
            mLinePutText(label);
            mLineSkip(W - static_cast<INT4>(label.size()));
            if (mode == 0) {
                mLineSkip(11);
                mPutDesignCoefficient(c, se, scale, 10, dC);
            } else {
                mLineSkip(1);
                uncodedValue(k);
            }
            break;
        }
        case FactorialColumnKind::Term: {
            const auto& term = Q.terms[static_cast<std::size_t>(col.index)];
            INT4 free = W;
            bool first = true;
            for (INT4 f : term) {
                const std::string& nm = factorShortName(f);
                if (!first) {
                    if (free <= 0) {
                        mLineEnd();
                        free = W;
                    }
                    mLinePutText("*");
                    --free;
                }
                if (static_cast<INT4>(nm.size()) > free) {
                    mLineEnd();
                    free = W;
                }
                mLinePutText(nm);
                free -= static_cast<INT4>(nm.size());
                first = false;
            }
            mLineSkip(std::max<INT4>(free, 0));
            if (mode == 0) {
                mPutDesignCoefficient(2.0 * c, 2.0 * se, scale, 11, dC);
                mLineSkip(1);
                mPutDesignCoefficient(c, se, scale, 9, dC);
            } else {
                mLineSkip(1);
                uncodedValue(k);
            }
            break;
        }
        }
        if (mode == 0)
            putStatistics(c, rf.se[static_cast<std::size_t>(k)], dfe, dS);
        mLineEnd();
    }
    blankLine();
}

void printAnova(const ModelView& m, INT4 r) {
    const FactorialFit& fit = m.fit;
    const FactorialResponseFit& rf = fit.response[static_cast<std::size_t>(r)];
    const std::size_t S = fit.sources.size();
    mLinePageControl(static_cast<INT4>(S) + 9);
    mLinePutText("Analysis of Variance for " + shortName(Q.responses[static_cast<std::size_t>(r)]) +
                 " (coded units)");
    mLineEnd();
    blankLine();
    mLinePutText("Source                DF      Seq SS     Adj SS     Adj MS      F      P");
    mLineEnd();
    const INT4 dSeq = columnDecimals(rf.seqSS, 8, true);
    const INT4 dAdj = columnDecimals(std::vector<double>(rf.adjSS.begin(), rf.adjSS.end() - 1), 8, true);
    const INT4 dMS = columnDecimals(std::vector<double>(rf.adjMS.begin(), rf.adjMS.end() - 1), 8, true);
    auto numbers = [&](std::size_t k) {
        mLinePutCount(fit.df[k], 5);
        mLineSkip(1);
        mLinePutNonzero(rf.seqSS[k], 11, dSeq);
        mLineSkip(1);
        mLinePutNonzero(rf.adjSS[k], 10, dAdj);
        mLineSkip(1);
        mLinePutNonzero(rf.adjMS[k], 10, dMS);
    };
    const double residualMS = rf.adjMS[S];
    const INT4 dfe = fit.df[S];
    for (std::size_t k = 0; k < S; ++k) {
        if (fit.df[k] == 0)
            continue;
        const FactorialSource& s = fit.sources[k];
        std::string label;
        switch (s.kind) {
        case FactorialSource::Covariates:
            label = "Covariates";
            break;
        case FactorialSource::Blocks:
            label = "Blocks";
            break;
        case FactorialSource::Curvature:
            label = "Curvature";
            break;
        case FactorialSource::Order:
            label = s.order == 1 ? "Main Effects" : std::to_string(s.order) + "-Way Interactions";
            break;
        }
        label.resize(19, ' ');
        mLinePutText(label);
        numbers(k);
        mLineSkip(1);
        if (rf.adjMS[k] > 1e-12 && residualMS > 1e-12) {
            const double F = rf.adjMS[k] / residualMS;
            mPutDesignStatistic(F, 6, 2);
            mLineSkip(1);
            if (dfe < 1)
                mLinePutText("     *");
            else
                mLinePutFixed(mFUpperTail(fit.df[k], dfe, F), 6, 3);
        } else {
            mLinePutText("     *      *");
        }
        mLineEnd();
    }
    mLinePutText("Residual Error     ");
    numbers(S);
    mLineEnd();
    if (fit.df[S + 1] > 0) {
        mLinePutText("  Curvature        ");
        numbers(S + 1);
        mLineSkip(1);
        const INT4 N = fit.df[S + 2] + fit.df[S + 3];
        const double denom = N > 0 ? (rf.seqSS[S + 2] + rf.seqSS[S + 3]) / N : 0.0;
        if (N > 0 && denom > 1e-12) {
            const double F = rf.seqSS[S + 1] / denom;
            mPutDesignStatistic(F, 6, 2);
            mLineSkip(1);
            mLinePutFixed(mFUpperTail(fit.df[S + 1], N, F), 6, 3);
        }
        mLineEnd();
    }
    if (fit.df[S + 2] != 0 && fit.df[S + 2] != fit.df[S]) {
        mLinePutText("  Lack of Fit      ");
        numbers(S + 2);
        mLineSkip(1);
        if (fit.df[S + 3] != 0 && rf.seqSS[S + 3] > 1e-12) {
            const double F = (rf.seqSS[S + 2] / fit.df[S + 2]) / (rf.seqSS[S + 3] / fit.df[S + 3]);
            mPutDesignStatistic(F, 6, 2);
            mLineSkip(1);
            mLinePutFixed(mFUpperTail(fit.df[S + 2], fit.df[S + 3], F), 6, 3);
        }
        mLineEnd();
    }
    if (fit.df[S + 3] != 0) {
        mLinePutText("  Pure Error       ");
        numbers(S + 3);
        mLineEnd();
    }
    mLinePutText("Total              ");
    mLinePutCount(fit.df[S + 4], 5);
    mLineSkip(1);
    mLinePutNonzero(rf.seqSS[S + 4], 11, dSeq);
    mLineEnd();
    blankLine();
}

// The diagnostics of each row; stores what was asked for; prints the unusual observations.
struct RowDiagnostics {
    std::vector<double> fit, residual, sresidual, tresidual, cook, dfits, leverage;
};

RowDiagnostics diagnostics(const FactorialFit& fit, INT4 r) {
    const FactorialResponseFit& rf = fit.response[static_cast<std::size_t>(r)];
    const std::size_t S = fit.sources.size();
    const INT4 n = static_cast<INT4>(rf.fits.size());
    const INT4 p = static_cast<INT4>(fit.kept.size());
    const double s = fit.df[S] > 0 ? std::sqrt(rf.seqSS[S] / fit.df[S]) : 0.0;
    RowDiagnostics g;
    for (INT4 i = 0; i < n; ++i) {
        mBreakPoint(8);
        const std::size_t k = static_cast<std::size_t>(i);
        const double e = rf.residuals[k];
        double h = std::max(rf.leverage[k], 0.0);
        const double seFit = std::sqrt(h) * s;
        double diff = s * s - seFit * seFit;
        if (diff <= 1e-12 * s * s)
            diff = 0.0;
        const double seRes = std::sqrt(diff);
        const double sr = seRes < 1e-12 ? kMissingValue : e / seRes;
        double tr = kMissingValue, cook = kMissingValue, dfit = kMissingValue;
        if (sr != kMissingValue) {
            const double df = n - p;
            if (h >= 0.999 || sr * sr >= df * (1.0 - 1e-10)) {
                tr = dfit = e >= 0.0 ? 10000.0 : -10000.0;
                cook = h >= 0.999 ? 10000.0 : h / (1.0 - h) / p * sr * sr;
            } else {
                tr = sr * std::sqrt((df - 1.0) / (df - sr * sr));
                cook = h / (1.0 - h) / p * sr * sr;
                dfit = tr * std::sqrt(h / (1.0 - h));
            }
        }
        g.fit.push_back(rf.fits[k]);
        g.residual.push_back(e);
        g.sresidual.push_back(sr);
        g.tresidual.push_back(tr);
        g.cook.push_back(cook);
        g.dfits.push_back(dfit);
        g.leverage.push_back(s <= 1e-12 ? kMissingValue : h);
    }
    return g;
}

void printUnusual(const Checked& c, const FactorialFit& fit, const RowDiagnostics& g, INT4 r) {
    const FactorialResponseFit& rf = fit.response[static_cast<std::size_t>(r)];
    const INT4 n = c.data.rows;
    const INT4 p = static_cast<INT4>(fit.kept.size());
    const std::size_t S = fit.sources.size();
    const double s = fit.df[S] > 0 ? std::sqrt(rf.seqSS[S] / fit.df[S]) : 0.0;
    const double threshold = p < n ? std::min(3.0 * p / n, 0.99) : 0.0;
    double big = 0.0;
    for (double y : c.data.responses[static_cast<std::size_t>(r)])
        big = std::max(big, std::fabs(y));
    const INT4 d = std::min<INT4>(decimalsAt(big, 6), 6);
    const INT4 width = std::max<INT4>(3, static_cast<INT4>(std::to_string(c.worksheetRows).size()));
    bool any = false, anyR = false, anyX = false;
    const std::string name = columnName(Q.responses[static_cast<std::size_t>(r)]).substr(0, 8);
    for (INT4 i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const bool R = g.sresidual[k] != kMissingValue && std::fabs(g.sresidual[k]) > 2.0;
        const bool X = g.leverage[k] != kMissingValue && g.leverage[k] > threshold;
        anyR = anyR || R;
        anyX = anyX || X;
        if (!(Q.brief > 2 || (Q.brief == 2 && (R || X))))
            continue;
        if (!any) {
            mLinePageControl(5);
            mLinePutText((Q.brief > 2 ? "Observations for " : "Unusual Observations for ") + name);
            mLineEnd();
            blankLine();
            mLineSkip(width - 3);
            mLinePutText("Obs   ");
            mLinePutText(std::string(8 - std::min<std::size_t>(name.size(), 8), ' ') + name);
            mLinePutText("        Fit     SE Fit   Residual   St Resid");
            mLineEnd();
            any = true;
        }
        mLinePutInteger(c.rowOf[k], width);
        mLinePutFixed(c.data.responses[static_cast<std::size_t>(r)][k], 11, d);
        mLinePutFixed(g.fit[k], 11, d);
        mLinePutFixed(std::sqrt(std::max(rf.leverage[k], 0.0)) * s, 11, d);
        mLinePutFixed(g.residual[k], 11, d);
        mLinePutFixed(g.sresidual[k], 11, 2);
        mLinePutText(R ? "R" : " ");
        mLinePutText(X ? "X" : " ");
        mLineEnd();
    }
    if (any)
        blankLine();
    if (Q.brief > 1 && any) {
        if (anyR) {
            mLinePutText("R denotes an observation with a large standardized residual");
            mLineEnd();
            blankLine();
        }
        if (anyX) {
            mLinePutText("X denotes an observation whose X value gives it large influence.");
            mLineEnd();
            blankLine();
        }
    }
}

void storeRows(INT4 column, const Checked& c, const std::vector<double>& values) {
    std::vector<double> all(static_cast<std::size_t>(c.worksheetRows), kMissingValue);
    for (std::size_t k = 0; k < c.rowOf.size(); ++k)
        all[static_cast<std::size_t>(c.rowOf[k] - 1)] = values[k];
    mStoreDesignColumn(column, all);
}

void printAliasInformation(const FactorialFit& fit) {
    bool header = false;
    auto head = [&header] {
        if (header)
            return;
        header = true;
        blankLine();
        mLinePutText("Alias Information for Terms in the Model.");
        mLineEnd();
        mLinePutText("Totally confounded terms were removed from the analysis.");
        mLineEnd();
        blankLine();
    };
    auto list = [](std::string line, const std::vector<INT4>& terms) {
        for (INT4 t : terms) {
            const std::string nm = termName(Q.terms[static_cast<std::size_t>(t)]);
            line += " + ";
            if (static_cast<INT4>(line.size() + nm.size()) > 79) {
                mLinePutText(line);
                mLineEnd();
                line.clear();
            }
            line += nm;
        }
        mLinePutText(line);
        mLineEnd();
    };
    if (!fit.aliasConstant.empty()) {
        head();
        list("I", fit.aliasConstant);
    }
    if (!fit.aliasBlocks.empty()) {
        head();
        list("Blocks", fit.aliasBlocks);
    }
    std::vector<INT4> leaders;
    for (const auto& pr : fit.aliasPairs)
        if (std::find(leaders.begin(), leaders.end(), pr.first) == leaders.end())
            leaders.push_back(pr.first);
    std::sort(leaders.begin(), leaders.end());
    for (INT4 l : leaders) {
        head();
        std::vector<INT4> mates;
        for (const auto& pr : fit.aliasPairs)
            if (pr.first == l)
                mates.push_back(pr.second);
        list(termName(Q.terms[static_cast<std::size_t>(l)]), mates);
    }
    if (header)
        blankLine();
}

void printAliasStructure(const AliasStructure& a, INT4 order, INT4 factors) {
    if (a.partial) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_THERE_IS_PARTIAL_CONFOUNDING_NO_ALIAS));
        mLineEnd();
        blankLine();
        return;
    }
    mLinePageControl(static_cast<INT4>(a.terms.size()) + 6);
    mLinePutText(order >= factors ? std::string("Alias Structure")
                                  : "Alias Structure (up to order " + std::to_string(order) + ")");
    mLineEnd();
    blankLine();
    auto entryName = [](const AliasEntry& e) {
        std::vector<INT4> t(e.factors.begin(), e.factors.end());
        return termName(t);
    };
    auto line = [&](std::string text, const std::vector<AliasEntry>& entries, bool leadWritten) {
        bool first = !leadWritten;
        for (const AliasEntry& e : entries) {
            std::string piece = first ? (e.negative ? "-" : "") : (e.negative ? " - " : " + ");
            first = false;
            const std::string nm = entryName(e);
            text += piece;
            if (static_cast<INT4>(text.size()) + 9 > 79 && static_cast<INT4>(text.size() + nm.size()) > 79) {
                mLinePutText(text);
                mLineEnd();
                text.clear();
            }
            text += nm;
        }
        mLinePutText(text);
        mLineEnd();
    };
    line("I", a.constant, true);
    if (!a.blocks.empty())
        line("Blocks = ", a.blocks, false);
    for (std::size_t t = 0; t < a.terms.size(); ++t) {
        if (a.terms[t].empty())
            line(termName(Q.terms[static_cast<std::size_t>(a.termIds[t])]), {}, true);
        else
            line("", a.terms[t], false);
    }
    blankLine();
}

// ---- storing the model ----

void storeModel(const Checked& c, const FactorialFit& fit) {
    const FactorialData& d = c.data;
    const INT4 F = static_cast<INT4>(Q.factors.size());
    INT4 h = 0;
    for (const auto& t : Q.terms)
        h = std::max<INT4>(h, static_cast<INT4>(t.size()));
    for (std::size_t r = 0; r < Q.responses.size(); ++r) {
        const FactorialResponseFit& rf = fit.response[r];
        if (!Q.coefficients.empty())
            mStoreDesignColumn(Q.coefficients[r], rf.coefUncoded);
        std::vector<double> effects;
        std::map<std::vector<INT4>, double> termCoef;
        double centreCoef = 0.0;
        std::vector<double> covCoef, blockCoef;
        double constant = 0.0;
        for (std::size_t k = 0; k < fit.kept.size(); ++k) {
            const FactorialColumn& col = fit.columns[static_cast<std::size_t>(fit.kept[k])];
            switch (col.kind) {
            case FactorialColumnKind::Term:
                effects.push_back(2.0 * rf.coef[k]);
                termCoef[Q.terms[static_cast<std::size_t>(col.index)]] = rf.coefUncoded[k];
                break;
            case FactorialColumnKind::Constant:
                constant = rf.coefUncoded[k];
                break;
            case FactorialColumnKind::Covariate:
                covCoef.push_back(rf.coefUncoded[k]);
                break;
            case FactorialColumnKind::Block:
                blockCoef.push_back(rf.coefUncoded[k]);
                break;
            case FactorialColumnKind::Centre:
                centreCoef = rf.coefUncoded[k];
                break;
            }
        }
        if (!Q.effects.empty())
            mStoreDesignColumn(Q.effects[r], effects);
        if (Q.factorial.empty())
            continue;
        std::vector<double> m{static_cast<double>(F), static_cast<double>(h),
                              static_cast<double>(Q.covariates.size())};
        if (Q.covariates.empty())
            m.push_back(0.0);
        for (INT4 k : Q.covariates)
            m.push_back(k);
        m.push_back(d.blocks >= 2 ? d.blocks : 0);
        m.push_back(d.blocks >= 2 ? Q.block : 0);
        m.push_back(d.fitc == 1 ? Q.centreColumn : 0);
        for (INT4 f : Q.factors)
            m.push_back(f);
        m.push_back(constant);
        for (double v : covCoef)
            m.push_back(v);
        for (double v : blockCoef)
            m.push_back(v);
        for (INT4 o = 1; o <= h; ++o) {
            std::vector<INT4> idx(static_cast<std::size_t>(o));
            for (INT4 i = 0; i < o; ++i)
                idx[static_cast<std::size_t>(i)] = i;
            for (;;) {
                const auto it = termCoef.find(idx);
                m.push_back(it == termCoef.end() ? 0.0 : it->second);
                INT4 k = o - 1;
                while (k >= 0 && idx[static_cast<std::size_t>(k)] == F - o + k)
                    --k;
                if (k < 0)
                    break;
                ++idx[static_cast<std::size_t>(k)];
                for (INT4 j = k + 1; j < o; ++j)
                    idx[static_cast<std::size_t>(j)] = idx[static_cast<std::size_t>(j - 1)] + 1;
            }
        }
        if (d.fitc == 1)
            m.push_back(centreCoef);
        mStoreDesignColumn(Q.factorial[r], m);
    }
}

void storeDesignMatrix(const Checked& c, const FactorialFit& fit) {
    const INT4 n = c.worksheetRows;
    const INT4 cols = static_cast<INT4>(fit.design.size());
    const INT4 severe = mGetSevereErrorCount();
    mAllocMatrixStorage(n, cols, Q.xmatrix, 0, 1, g_CellStore);
    if (mGetSevereErrorCount() != severe)
        return;
    const INT4 offset = mGetVarOffsetByRef(MATRIX_VARIABLE, Q.xmatrix);
    for (INT4 j = 1; j <= cols; ++j) {
        for (INT4 i = 1; i <= n; ++i)
            g_CellStore.setReal(mElementIndex(offset, n, i, j), kMissingValue);
        for (std::size_t k = 0; k < c.rowOf.size(); ++k)
            g_CellStore.setReal(mElementIndex(offset, n, c.rowOf[k], j),
                                fit.design[static_cast<std::size_t>(j - 1)][k]);
    }
}

std::string termLetters(const std::vector<INT4>& term) {
    static const char kLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghjklmnopqrstuvwxyz0123456789";
    std::string s;
    for (INT4 f : term)
        s += f < 60 ? kLetters[f] : '?';
    return s;
}

void freeTemporary() {
    for (INT4 c : Q.temporary)
        mFreeTempColumn(c);
    Q.temporary.clear();
}

// The order of the highest term.
INT4 highestTermOrder() {
    INT4 highest = 0;
    for (const auto& t : Q.terms)
        highest = std::max<INT4>(highest, static_cast<INT4>(t.size()));
    return highest;
}

// Checks the subcommands against each other: the terms' orders, INUNIT with LEVELS and CTPT,
// columns used twice; false after the error line.
bool checkRequest(INT4 highest) {
    if (highest >= 16) {
        mPutErrorLine(mStringText(MSG_HIGHER_THAN_15_WAY_INTERACTION_NOT));
        return false;
    }
    if (Q.alias >= 16) {
        mPutErrorLine(mStringText(MSG_HIGHER_THAN_15_WAY_INTERACTION_REQUEST));
        return false;
    }
    if (!Q.levels.empty() && Q.inUnit < 0) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_INUNIT_WITH_LEVELS));
        return false;
    }
    if (Q.inUnit == 1 && Q.levels.empty()) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_LEVELS_WITH_INUNIT));
        return false;
    }
    if (Q.centreColumn > 0 && Q.inUnit < 0) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_INUNIT_WITH_CTPT));
        return false;
    }
    if (Q.block > 0 && (std::find(Q.factors.begin(), Q.factors.end(), Q.block) != Q.factors.end() ||
                        std::find(Q.responses.begin(), Q.responses.end(), Q.block) != Q.responses.end() ||
                        std::find(Q.covariates.begin(), Q.covariates.end(), Q.block) != Q.covariates.end())) {
        mPutErrorLine(mStringText(MSG_BLOCKING_COLUMN_IS_ALREADY_USED));
        return false;
    }
    for (INT4 k : Q.covariates)
        if (std::find(Q.factors.begin(), Q.factors.end(), k) != Q.factors.end() ||
            std::find(Q.responses.begin(), Q.responses.end(), k) != Q.responses.end()) {
            mPutErrorLine(
                mFormatMessagePlaceholders(mStringText(MSG_COLUMN_IS_ALREADY_USED), {columnName(k)}));
            return false;
        }
    return true;
}

// The title of response r's output (r < 0: of them all).
void setFactorialTitle(INT4 r) {
    const INT4 nr = static_cast<INT4>(Q.responses.size());
    if (nr == 1 || r >= 0)
        mSetTitleOneVersusList(29016, Q.responses[static_cast<std::size_t>(std::max(r, 0))], Q.factors.data(),
                               static_cast<INT4>(Q.factors.size()));
    else
        mSetTitleTwoLists(29016, Q.responses.data(), nr, Q.factors.data(),
                          static_cast<INT4>(Q.factors.size()));
}

// Prints the fit's error, when it has one (false then).
bool printFitError(const FactorialFit& fit) {
    if (!fit.error.empty()) {
        mLineEnd();
        mLinePutText("* ERROR * " + fit.error[0]);
        mLineEndAsError();
        for (std::size_t k = 1; k < fit.error.size(); ++k) {
            mLinePutText(" " + fit.error[k]);
            mLineEndAsError();
        }
        mQueueMessage(0, ERROR_MSG);
        mSetErrorCount(1);
        return false;
    }
    return true;
}

// Prints the notes on the data and the design (missing-value patterns, centre points, units,
// botched runs), the alias information and the terms that could not be estimated.
void printDesignNotes(const Checked& c, const FactorialFit& fit) {
    if (!(Q.brief > 0))
        return;
    if (c.patternsDiffer && g_missingPatternWarning != nullptr)
        g_missingPatternWarning();
    if (c.centreDiffers) {
        mLinePutText("* NOTE * Data in the worksheet do not appear to match");
        mLineEnd();
        mLinePutText("         the center point column.");
        mLineEnd();
        blankLine();
    }
    if (c.unitsDiffer) {
        mLinePutText("* NOTE * Data in the worksheet do not appear to match");
        mLineEnd();
        mLinePutText("         the units and/or levels given for the design.");
        mLineEnd();
        blankLine();
    }
    if (c.botched) {
        mLinePutText("* NOTE * This design has some botched runs.");
        mLineEnd();
        mLinePutText("         It will be analyzed using a regression approach.");
        mLineEnd();
        blankLine();
    }
    printAliasInformation(fit);
    if (fit.nonOrthogonal) {
        blankLine();
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_THIS_DESIGN_IS_NOT_ORTHOGONAL));
        mLineEnd();
        if (!fit.notEstimable.empty()) {
            blankLine();
            mLinePutText("The following terms cannot be estimated and were removed:");
            mLineEnd();
            for (INT4 t : fit.notEstimable) {
                mLinePutText(termName(Q.terms[static_cast<std::size_t>(t)]));
                mLineEnd();
            }
        }
        blankLine();
    }
}

// The terms of a MEANS or CUBE list that the fit kept, in order; `note` is printed when it
// removed some.
std::vector<INT4> keptTermsOf(const FactorialFit& fit, const std::vector<INT4>& list, const char* note) {
    std::vector<INT4> kept;
    bool removed = false;
    for (INT4 t : list) {
        if (t < 0)
            continue;
        if (fit.termRemoved[static_cast<std::size_t>(t)] != 0) {
            removed = true;
            continue;
        }
        kept.push_back(t);
    }
    if (removed && Q.brief > 0) {
        mLinePutText(note);
        mLineEnd();
        mLineEnd();
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// Stores response r's row diagnostics in the columns the subcommands named.
void storeDiagnostics(const Checked& c, const RowDiagnostics& g, INT4 r) {
    const std::size_t rr = static_cast<std::size_t>(r);
    if (!Q.fits.empty())
        storeRows(Q.fits[rr], c, g.fit);
    if (!Q.residuals.empty())
        storeRows(Q.residuals[rr], c, g.residual);
    if (!Q.sresiduals.empty())
        storeRows(Q.sresiduals[rr], c, g.sresidual);
    if (!Q.tresiduals.empty())
        storeRows(Q.tresiduals[rr], c, g.tresidual);
    if (!Q.cook.empty())
        storeRows(Q.cook[rr], c, g.cook);
    if (!Q.dfits.empty())
        storeRows(Q.dfits[rr], c, g.dfits);
    if (Q.hi > 0 && r == 0)
        storeRows(Q.hi, c, g.leverage);
}

// Prints the character plot of response r's effects.
void printEffectsCharPlot(const FactorialFit& fit, std::size_t rr) {
    std::vector<double> effects;
    std::vector<std::string> labels;
    for (std::size_t k = 0; k < fit.kept.size(); ++k) {
        const FactorialColumn& col = fit.columns[static_cast<std::size_t>(fit.kept[k])];
        if (col.kind != FactorialColumnKind::Term)
            continue;
        effects.push_back(2.0 * fit.response[rr].coef[k]);
        labels.push_back(termLetters(Q.terms[static_cast<std::size_t>(col.index)]));
    }
    mPrintEffectsCharPlot(effects, labels, Q.factors);
    mLineEnd();
}

// Stores response r's least squares means and their standard errors, the fitted value at the
// centre last.
void storeMeans(const Checked& c, const FactorialFit& fit, INT4 r) {
    const std::size_t rr = static_cast<std::size_t>(r);
    std::vector<double> means, errors;
    for (INT4 t : Q.means) {
        const INT4 cells = t < 0 ? -t : 1 << Q.terms[static_cast<std::size_t>(t)].size();
        if (t < 0 || fit.termRemoved[static_cast<std::size_t>(t)] != 0) {
            means.insert(means.end(), static_cast<std::size_t>(cells), kMissingValue);
            errors.insert(errors.end(), static_cast<std::size_t>(cells), kMissingValue);
            continue;
        }
        std::vector<double> se;
        const std::vector<double> m =
            mTermLeastSquaresMeans(c.data, fit, Q.terms[static_cast<std::size_t>(t)], r, se);
        means.insert(means.end(), m.begin(), m.end());
        if (se.empty())
            se.assign(m.size(), kMissingValue);
        errors.insert(errors.end(), se.begin(), se.end());
    }
    // the fitted value at the centre: the constant and the covariates at their means
    const FactorialResponseFit& rf = fit.response[rr];
    double centreValue = 0.0;
    for (std::size_t k = 0; k < fit.kept.size(); ++k) {
        const FactorialColumn& col = fit.columns[static_cast<std::size_t>(fit.kept[k])];
        if (col.kind == FactorialColumnKind::Constant)
            centreValue += rf.coef[k];
        if (col.kind == FactorialColumnKind::Covariate) {
            const auto& cv = c.data.covariates[static_cast<std::size_t>(col.index)];
            double m = 0.0;
            for (double v : cv)
                m += v;
            centreValue += rf.coef[k] * m / static_cast<double>(cv.size());
        }
    }
    means.push_back(centreValue);
    if (!Q.storeMeans.empty())
        mStoreDesignColumn(Q.storeMeans[rr], means);
    if (!Q.storeMeanErrors.empty())
        mStoreDesignColumn(Q.storeMeanErrors[rr], errors);
}

// Draws response r's effects normal plot and Pareto chart.
void plotEffects(const FactorialFit& fit, std::size_t rr, INT4 highest) {
    EffectsPlotInput in;
    in.response = Q.responses[rr];
    in.factors = Q.factors;
    in.highestOrder = highest;
    in.dfError = fit.dfError;
    const FactorialResponseFit& rf = fit.response[rr];
    for (std::size_t k = 0; k < fit.kept.size(); ++k) {
        const FactorialColumn& col = fit.columns[static_cast<std::size_t>(fit.kept[k])];
        if (col.kind != FactorialColumnKind::Term)
            continue;
        const auto& term = Q.terms[static_cast<std::size_t>(col.index)];
        in.labels.push_back(termLetters(term));
        in.mainFactor.push_back(term.size() == 1 ? Q.factors[static_cast<std::size_t>(term[0])] : 0);
        if (fit.dfError >= 1 && rf.se[k] > 1e-12) {
            const double t = rf.coef[k] / rf.se[k];
            in.values.push_back(t);
            in.pValues.push_back(mFUpperTail(1, fit.dfError, t * t));
        } else {
            in.values.push_back(2.0 * rf.coef[k]);
        }
    }
    in.standardized = in.pValues.size() == in.values.size() && fit.dfError >= 1;
    if (!in.standardized)
        in.pValues.clear();
    if (Q.geffects) {
        in.alpha = Q.geffectsAlpha;
        mPlotEffectsNormal(in);
    }
    if (Q.gpareto) {
        in.alpha = Q.gparetoAlpha;
        mPlotEffectsPareto(in);
    }
}

// Prints the alias table; false after the storage message (the combinations are too many).
bool printAliasTable(const Checked& c, const FactorialFit& fit) {
    if (c.botched) {
        mLinePutText(std::string("* NOTE * ") +
                     mStringText(MSG_NOTE_SOME_FACTORS_HAVE_MORE_THAN_2_LEVELS_NO));
        mLineEnd();
        blankLine();
    } else {
        const INT4 F = static_cast<INT4>(Q.factors.size());
        INT4 order = Q.alias > 0 ? Q.alias : F <= 6 ? F : F <= 10 ? 3 : 2;
        order = std::min(order, F);
        // the combinations to compare: within the work space, and few enough to finish
        double combinations = 0.0, binomialTerm = 1.0;
        for (INT4 k = 1; k <= order; ++k) {
            binomialTerm = binomialTerm * (F - k + 1) / k;
            combinations += binomialTerm;
        }
        if (combinations * std::max(c.data.rows, 1) > 2147000000.0 || combinations > 1.0e7) {
            mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
            freeTemporary();
            return false;
        }
        printAliasStructure(mFactorialAliasStructure(c.data, fit, order), order, F);
    }
    return true;
}

// Draws the residual plots of each response.
void plotResiduals(const Checked& c, const FactorialFit& fit) {
    const INT4 nr = static_cast<INT4>(Q.responses.size());
    for (INT4 r = 0; r < nr; ++r) {
        const std::size_t rr = static_cast<std::size_t>(r);
        const RowDiagnostics g = diagnostics(fit, r);
        const std::vector<double>& values = Q.residualType == 1   ? g.residual
                                            : Q.residualType == 2 ? g.sresidual
                                                                  : g.tresidual;
        INT4 column = 0;
        mAllocTempColumn(column);
        if (column <= 0)
            break;
        Q.temporary.push_back(column);
        storeRows(column, c, values);
        const INT4 y = Q.responses[rr];
        if (Q.ghistogram)
            mPlotResidualHistogram(ARG_COLUMN, column, y, Q.residualType);
        if (Q.gnormal) {
            const std::size_t S = fit.sources.size();
            if (fit.response[rr].seqSS[S] <= 0.0) {
                mLinePutText(std::string("* NOTE * ") +
                             mStringText(MSG_NOTE_CANNOT_PERFORM_THE_NORMAL_SCORE_PLOT));
                mLineEnd();
                blankLine();
            } else {
                mPlotResidualNormal(ARG_COLUMN, column, y, Q.residualType);
            }
        }
        if (Q.gfits) {
            INT4 fits = 0;
            mAllocTempColumn(fits);
            if (fits > 0) {
                Q.temporary.push_back(fits);
                storeRows(fits, c, g.fit);
                mPlotResidualsVsFits(column, fits, y, Q.residualType);
            }
        }
        if (Q.gorder)
            mPlotResidualsVsOrder(Q.orderColumn, column, y, Q.residualType);
        if (Q.gvar && !Q.variables.empty())
            mPlotResidualsVsVariable(Q.residualType, column, y, static_cast<INT4>(Q.variables.size()),
                                     Q.variables.data());
    }
}

void run() {
    g_factorNames.clear();
    if (Q.abort || mGetErrorCount() > 0)
        return;
    const INT4 highest = highestTermOrder();
    if (!checkRequest(highest))
        return;
    if (Q.brief > 0)
        mImportantOutput();
    // The user's break may stop the analysis until it stores its first result.
    const CmBreakableWork breakable;
    Checked c;
    if (!checkData(c) || mGetErrorCount() > 0)
        return;
    std::vector<std::string> factorNames, covariateNames;
    for (INT4 f : Q.factors)
        factorNames.push_back(columnName(f).substr(0, 8));
    for (INT4 k : Q.covariates)
        covariateNames.push_back(columnName(k).substr(0, 8));
    const FactorialFit fit = mFitFactorialModel(c.data, factorNames, covariateNames);
    const INT4 nr = static_cast<INT4>(Q.responses.size());
    setFactorialTitle(nr == 1 ? 0 : -1);
    if (Q.brief > 0)
        mEchoPendingCommand();
    if (!printFitError(fit))
        return;
    printDesignNotes(c, fit);
    // MEANS and CUBE lose the terms that the fit removed
    const std::vector<INT4> meansTerms = keptTermsOf(
        fit, Q.means, "* NOTE * Some of the terms requested in MEANS were removed from the analysis.");
    const std::vector<INT4> cubeTerms = keptTermsOf(
        fit, Q.cube, "* NOTE * Some of the terms requested in CUBE were removed from the analysis.");
    FactorialMeansContext ctx;
    ctx.data = &c.data;
    ctx.fit = &fit;
    ctx.factorColumns = Q.factors;
    ctx.covariateColumns = Q.covariates;
    ctx.textFactor = c.text;
    ctx.textLevels = c.textLevels;
    for (INT4 r = 0; r < nr; ++r) {
        if (nr > 1) {
            setFactorialTitle(r);
            if (Q.brief > 0)
                mEchoPendingCommand();
        }
        if (Q.brief >= 1) {
            printEffectsTable({c.data, fit}, r, 0);
            printAnova({c.data, fit}, r);
        }
        const RowDiagnostics g = diagnostics(fit, r);
        if (Q.brief >= 2)
            printUnusual(c, fit, g, r);
        storeDiagnostics(c, g, r);
        const std::size_t rr = static_cast<std::size_t>(r);
        if (c.data.uncoded && Q.brief >= 1)
            printEffectsTable({c.data, fit}, r, 1);
        if (Q.effectsPlot && Q.brief >= 1)
            printEffectsCharPlot(fit, rr);
        if (!meansTerms.empty() && Q.brief >= 1) {
            mPrintFactorialMeans(ctx, meansTerms, r, Q.responses[rr]);
            mPrintCentrePointMean(ctx, r, true);
        }
        if (!Q.storeMeans.empty() || !Q.storeMeanErrors.empty())
            storeMeans(c, fit, r);
        if (!cubeTerms.empty() && Q.brief >= 1)
            mPrintFactorialCube(ctx, cubeTerms, r);
        if (Q.geffects || Q.gpareto)
            plotEffects(fit, rr, highest);
    }
    if ((Q.alias != 0 && Q.brief >= 1) && !printAliasTable(c, fit))
        return;
    if (!Q.factorial.empty() || !Q.coefficients.empty() || !Q.effects.empty())
        storeModel(c, fit);
    if (Q.xmatrix > 0)
        storeDesignMatrix(c, fit);
    if (Q.ghistogram || Q.gnormal || Q.gfits || Q.gorder || Q.gvar)
        plotResiduals(c, fit);
}

} // namespace

void mSetFFactorialMissingPatternWarning(FFactorialMissingPatternWarning warning) {
    g_missingPatternWarning = warning;
}

void mParseFFactorial(INT4&) {
    mSetSeverityLevel(3);
    mSetErrorCount(0);
    Q = FFactorialRequest{};
    const INT4 detail = g_OutputState.iDetailLevel;
    Q.brief = std::clamp<INT4>(detail, 0, 3);
    FactorialModel model;
    if (!mReadFactorialModelStatement(model)) {
        Q.abort = true;
        return;
    }
    if (model.factors.size() == 1 && model.terms.size() == 1) {
        INT4 block = 0;
        if (!mReadTermsColumn(model, block) || mGetErrorCount() > 0) {
            Q.abort = true;
            return;
        }
        Q.block = block;
    }
    Q.responses = model.responses;
    Q.factors = model.factors;
    Q.terms = model.terms;
    g_model = model;
    if (!model.subcommands)
        return;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 33,
        .maxLines = kFfactorialMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeFfactorialKeyword,
    });
    if (g_bypassing) {
        g_bypassing = false;
        if (g_bypassed > 0)
            mWriteLinesBypassed(g_bypassed, true);
        mSetSeverityLevel(3);
        mSetErrorCount(1);
        Q.abort = true;
    }
    if (end != SubcommandEnd::Finished)
        Q.abort = true;
}

void mExecFFactorial(INT4&) {
    // the temporary columns go however the command ends, a break included
    struct FreeTemporary {
        ~FreeTemporary() { freeTemporary(); }
    } temporary;
    run();
}

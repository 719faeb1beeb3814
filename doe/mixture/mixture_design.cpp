#include "doe/mixture/mixture_design.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "command/argument_values.h"
#include "command/dialog/dialog_design_command.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "doe/core/design_command_flags.h"
#include "doe/core/design_matrix.h"
#include "doe/core/mixture_write_back.h"
#include "doe/factorial/ffdesign.h"
#include "doe/mixture/mixture_geometry.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

enum : INT4 { KIND_SC = 1, KIND_SL = 2, KIND_EV = 3 };
enum : INT4 { UNITS_AMOUNT = 1, UNITS_PROPORTION = 2, UNITS_PSEUDO = 3 };
constexpr INT4 kMixtureDesignMaxSubcommandLines = 5000;
constexpr INT4 kMaxPoints = 3000;
constexpr double kMaxRuns = 1e7;

struct MixtureDesignCommon {
    INT4 kind = 0, q = 0, degree = 1, axial = 0, center = 0, units = UNITS_AMOUNT, allReps = 1;
    std::vector<INT4> reps;     // pairs (point type, replicate count)
    std::vector<double> totals; // empty: a total of 1
    std::vector<double> lower, upper;
    std::vector<INT4> xmatrix;
    INT4 stdOrderCol = 0, runOrderCol = 0, typeCol = 0;
    INT4 np = 0, fraction = 1, fractionNumber = 1;
    std::vector<DesignLevel> levels;
    bool levelsGiven = false;
    INT4 brief = 2;
    INT4 totalCol = 0, lowerCol = 0, upperCol = 0;
    std::vector<INT4> slinear;
    std::vector<MixtureConstraint> constraints;
    double randomBase = 0.0;
    INT4 abort = 0;
};
MixtureDesignCommon M;

bool isNumberArg(INT4 i) {
    const INT4 k = mGetArgKind(i);
    return k == ARG_NUMBER || k == ARG_CONSTANT;
}

// The values of arguments 1..count, each a number or a stored constant; false after message 16.
bool constantValues(INT4 count, std::vector<double>& values) {
    for (INT4 i = 1; i <= count; ++i) {
        if (!isNumberArg(i)) {
            mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
            return false;
        }
        values.push_back(mGetArgReal(i));
    }
    return mGetErrorCount() == 0;
}

// The values of a numeric column argument; false after its message (110, 3).
bool columnValues(INT4 column, std::vector<double>& values) {
    values.clear();
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
        mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
        return false;
    }
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows <= 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        values.push_back(g_CellStore.real(offset + r));
    return true;
}

bool readTotals() {
    const INT4 count = g_StatementState.iArgCount;
    std::vector<double> values;
    if (count == 1 && mGetArgKind(1) == ARG_COLUMN) {
        if (!columnValues(mGetArgId(1), values))
            return false;
        if (values.size() > 5) {
            mPutErrorLine(mStringText(MSG_MUST_SPECIFY_1_5_TOTAL_VALUES));
            return false;
        }
        for (double v : values)
            if (v >= kMissingValue) {
                mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                return false;
            }
        for (double v : values)
            if (v <= 0.0) {
                mPutErrorLine(mStringText(MSG_TOTAL_COLUMN_MUST_CONTAIN_POSITIVE));
                return false;
            }
    } else {
        if (!constantValues(count, values))
            return false;
    }
    if (M.np > 0 && values.size() > 1) {
        mQueueMessage(MSG_MIXTURE_TOTALS_WITH_PROCESS, ERROR_MSG);
        return false;
    }
    M.totals = values;
    return true;
}

bool readBounds(INT4 kind, std::vector<double>& out) {
    const INT4 count = g_StatementState.iArgCount;
    const INT4 q = M.q;
    std::vector<double> values;
    if (count == 1) {
        if (mGetArgKind(1) != ARG_COLUMN) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return false;
        }
        if (!columnValues(mGetArgId(1), values))
            return false;
        if (static_cast<INT4>(values.size()) != q) {
            mQueueMessage(kind == 1 ? MSG_MIXTURE_LOWER_ENTRIES : MSG_MIXTURE_UPPER_ENTRIES, ERROR_MSG);
            return false;
        }
        for (double v : values) {
            if (v >= kMissingValue) {
                mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                return false;
            }
            if (kind == 1 && v < 0.0) {
                mQueueMessage(MSG_MIXTURE_LOWER_NEGATIVE, ERROR_MSG);
                return false;
            }
            if (kind == 2 && v <= 0.0) {
                mPutErrorLine(mStringText(MSG_UPPER_BOUND_COLUMN_MUST_CONTAIN_POSITIVE));
                return false;
            }
        }
    } else {
        if (!constantValues(count, values))
            return false;
        if (count != q) {
            mPutErrorLine(mStringText(MSG_THE_NUMBER_OF_SPECIFIED_BOUNDS_MUST));
            return false;
        }
    }
    out = values;
    return true;
}

bool checkLatticeDegree(INT4 q, INT4 m) {
    struct Limit {
        INT4 upTo, most;
        const char* text;
    };
    static const Limit kLimits[] = {
        {5, 10, "For 5 or less components lattice degree must be between 1 and 10."},
        {6, 7, "For 6 components lattice degree must be between 1 and 7."},
        {7, 6, "For 7 components lattice degree must be between 1 and 6."},
        {8, 5, "For 8 components lattice degree must be between 1 and 5."},
        {11, 4, "For 9 - 11 components lattice degree must be 1, 2, 3, or 4."},
        {17, 3, "For 12 - 17 components lattice degree must be 1, 2, or 3."},
        {20, 2, "For 18 - 20 components lattice degree must be 1 or 2."},
    };
    for (const Limit& l : kLimits)
        if (q <= l.upTo) {
            if (m < 1 || m > l.most) {
                mPutErrorLine(l.text);
                return false;
            }
            return true;
        }
    return true;
}

// The second line of a two-line error, aligned under the first line's text.
void continuedErrorLine(const char* text) {
    mLinePutText(text);
    mLineEndAsError();
}

bool readProcess() {
    const INT4 count = g_StatementState.iArgCount;
    if (M.totals.size() > 1) {
        mQueueMessage(MSG_MIXTURE_TOTALS_WITH_PROCESS, ERROR_MSG);
        return false;
    }
    const INT4 n = mGetArgInteger(1);
    const INT4 f = count >= 2 ? mGetArgInteger(2) : 1;
    const INT4 k = count >= 3 ? mGetArgInteger(3) : f;
    if (mGetErrorCount() > 0)
        return false;
    auto one = [](const char* text) {
        mPutErrorLine(text);
        return false;
    };
    auto two = [](const char* first, const char* second) {
        mPutErrorLine(first);
        continuedErrorLine(second);
        return false;
    };
    if (n < 1 || n > 7)
        return one("Must specify from 1 to 7 process variables.");
    if (n <= 2 && f != 1)
        return one("With 1 or 2 process variables full factorial must be generated.");
    if ((n == 3 || n == 4) && f > 2)
        return one("With 3 or 4 process variables full or half fraction must be generated.");
    if (n == 5 && f != 1 && f != 2 && f != 4)
        return one("With 5 process variables full, half or quarter fraction must be generated.");
    if (n == 6 && f != 1 && f != 2 && f != 4 && f != 8)
        return two("With 6 process variables full, half, quarter or",
                   "          eighth fraction must be generated.");
    if (n == 7 && f != 1 && f != 2 && f != 4 && f != 8 && f != 16)
        return two("With 7 process variables full, half, quarter, eighth or",
                   "          sixteenth fraction must be generated.");
    if (k < 1 || k > f)
        return one("Wrong fraction number specified.");
    M.np = n;
    M.fraction = f;
    M.fractionNumber = k;
    return true;
}

bool readLevels() {
    const INT4 count = g_StatementState.iArgCount;
    if (count % 2 != 0) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_EVEN_NUMBER_OF_LEVELS));
        return false;
    }
    std::vector<DesignLevel> levels;
    if (!mReadDesignLevelValues(levels))
        return false;
    for (std::size_t i = 0; i + 1 < levels.size(); i += 2) {
        const DesignLevel& lo = levels[i];
        const DesignLevel& hi = levels[i + 1];
        if (lo.text != hi.text) {
            mQueueMessage(MSG_LEVELS_SAME_TYPE, ERROR_MSG);
            return false;
        }
        if (lo.text) {
            std::string a = lo.word, b = hi.word;
            const std::size_t n = std::max(a.size(), b.size());
            a.resize(n, ' ');
            b.resize(n, ' ');
            if (a == b) {
                mQueueMessage(MSG_PROCESS_LEVELS, ERROR_MSG);
                return false;
            }
        } else if (mCompareWithTolerance(lo.number, hi.number) != 2) {
            mPutErrorLine(mStringText(MSG_HIGH_LEVEL_MUST_BE_GREATER_THAN_LOW));
            return false;
        }
    }
    M.levels = levels;
    M.levelsGiven = true;
    return true;
}

bool readConstraint() {
    const INT4 q = M.q;
    if (M.constraints.size() >= 10) {
        mQueueMessage(MSG_MIXTURE_TOO_MANY_LINEAR, ERROR_MSG);
        return false;
    }
    const INT4 count = g_StatementState.iArgCount;
    std::vector<double> values;
    if (count == 1) {
        if (mGetArgKind(1) != ARG_COLUMN) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return false;
        }
        if (!columnValues(mGetArgId(1), values))
            return false;
        if (static_cast<INT4>(values.size()) != q + 2) {
            mQueueMessage(MSG_INVALID_COLUMN_LENGTH, ERROR_MSG);
            return false;
        }
    } else {
        for (INT4 i = 1; i <= count; ++i)
            if (!isNumberArg(i)) {
                mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
                return false;
            }
        if (count != q + 2) {
            mQueueMessage(MSG_MIXTURE_LINEAR_ARGUMENTS, ERROR_MSG);
            return false;
        }
        for (INT4 i = 1; i <= count; ++i) {
            if (mGetArgKind(i) == ARG_CONSTANT) {
                double v = 0.0;
                if (mGetConstantByRef(mGetArgId(i), v) == 0) {
                    mQueueMessage(MSG_UNDEFINED_CONSTANT, ERROR_MSG);
                    return false;
                }
                values.push_back(v);
            } else {
                values.push_back(mGetArgNumber(i));
            }
        }
    }
    for (INT4 i = 1; i <= q; ++i)
        if (values[mSizeIndex(i)] >= kMissingValue) {
            mQueueMessage(MSG_MIXTURE_LINEAR_MISSING, ERROR_MSG);
            return false;
        }
    MixtureConstraint c;
    c.lower = values[0] >= kMissingValue ? kMissingValue : values[0];
    c.upper = values[mSizeIndex(q + 1)] >= kMissingValue ? kMissingValue : values[mSizeIndex(q + 1)];
    c.c.assign(values.begin() + 1, values.begin() + 1 + q);
    if (c.lower >= kMissingValue && c.upper >= kMissingValue) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_LOWER_AND_OR_UPPER_BOUND_OF));
        return false;
    }
    if (c.lower < kMissingValue && c.upper < kMissingValue &&
        c.upper - c.lower <= std::fabs(c.upper) * 1e-5) {
        mPutErrorLine(mStringText(MSG_UPPER_BOUND_SMALLER_THAN_OR_PRACTICALLY));
        return false;
    }
    M.constraints.push_back(c);
    return true;
}

std::vector<INT4> columnArgs() {
    std::vector<INT4> columns;
    for (INT4 i = 1; i <= g_StatementState.iArgCount; ++i)
        columns.push_back(mGetArgId(i));
    return columns;
}

// A failed subcommand: at the keyboard the line may be typed again; elsewhere the command is
// given up and its remaining lines are read and dropped.
SubcommandStep failed(SubcommandLine& line) {
    line.ended = 1;
    if (mInputAtInteractiveTerminal()) {
        mFlushMessagesKeepState();
        mSetErrorCount(0);
        return SubcommandStep::ReadOn;
    }
    M.abort = 1;
    if (line.last != 0) {
        mClearMessages();
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    }
    return SubcommandStep::Stop;
}

const char* g_words = nullptr;

SubcommandStep takeMixtureDesignKeyword(SubcommandLine& line) {
    const std::string word(g_words + (line.entry() - 1) * 4, 4);
    const INT4 count = g_StatementState.iArgCount;
    bool ok = true;
    if (word == "AXIA") {
        M.axial = 1;
    } else if (word == "TOTA") {
        ok = readTotals();
    } else if (word == "LOWE") {
        ok = readBounds(1, M.lower);
    } else if (word == "UPPE") {
        ok = readBounds(2, M.upper);
    } else if (word == "RAND") {
        M.randomBase = count >= 1 ? mGetArgReal(1) : -1.0;
    } else if (word == "PSEU" || word == "PROP") {
        const INT4 units = word == "PSEU" ? UNITS_PSEUDO : UNITS_PROPORTION;
        if (M.units != UNITS_AMOUNT && M.units != units) {
            mQueueMessage(MSG_MIXTURE_BOTH_SCALES, ERROR_MSG);
            ok = false;
        } else {
            M.units = units;
        }
    } else if (word == "XMAT") {
        M.xmatrix = columnArgs();
    } else if (word == "BRIE") {
        const INT4 n = mGetArgInteger(1);
        if (n > 3) {
            mQueueMessage(MSG_MIXTURE_BRIEF_VALUES, ERROR_MSG);
            ok = false;
        } else {
            M.brief = n;
            if (n == 0)
                g_StatementState.iTitleId = 0;
        }
    } else if (word == "SORD") {
        M.stdOrderCol = mGetArgId(1);
        M.runOrderCol = mGetArgId(2);
    } else if (word == "PTTY") {
        M.typeCol = mGetArgId(1);
    } else if (word == "ALLR") {
        M.allReps = mGetArgInteger(1);
    } else if (word == "REPS") {
        if (count % 2 != 0) {
            mPutErrorLine(mStringText(MSG_MUST_SPECIFY_EVEN_NUMBER_OF_CONSTANTS));
            ok = false;
        } else {
            std::vector<INT4> reps;
            for (INT4 i = 1; i <= count; ++i)
                reps.push_back(mGetArgInteger(i));
            M.reps = reps;
        }
    } else if (word == "DEGR") {
        const INT4 d = mGetArgInteger(1);
        if (M.kind == KIND_SL) {
            ok = checkLatticeDegree(M.q, d);
            if (ok)
                M.degree = d;
        } else if (d > M.q) {
            mPutErrorLine("Degree must be less than or equal to the number of components.");
            continuedErrorLine("          Degree is set to default value 1.");
            M.degree = 1;
            ok = false;
        } else {
            M.degree = d;
        }
    } else if (word == "PROC") {
        ok = readProcess();
    } else if (word == "CENT") {
        M.center = 1;
    } else if (word == "LEVE") {
        ok = readLevels();
    } else if (word == "LINE") {
        ok = readConstraint();
    } else if (word == "AUGM") {
        M.axial = 1;
        if (M.kind != KIND_SC)
            M.center = 1;
    } else if (word == "STOT") {
        M.totalCol = mGetArgId(1);
    } else if (word == "SLOW") {
        M.lowerCol = mGetArgId(1);
    } else if (word == "SUPP") {
        M.upperCol = mGetArgId(1);
    } else if (word == "SLIN") {
        M.slinear = columnArgs();
    }
    if (!ok || mGetErrorCount() > 0)
        return failed(line);
    return SubcommandStep::Next;
}

void parse(INT4 kind) {
    mSetSeverityLevel(3);
    M = MixtureDesignCommon{};
    M.kind = kind;
    M.brief = g_OutputState.iDetailLevel;
    const INT4 count = g_StatementState.iArgCount;
    const bool lattice = kind == KIND_SL;
    if (count < 1 || count > (lattice ? 2 : 1)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        M.abort = 1;
        return;
    }
    if (!isNumberArg(1) || (count == 2 && !isNumberArg(2))) {
        mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
        M.abort = 1;
        return;
    }
    const double v = mGetArgReal(1);
    if (mGetErrorCount() > 0)
        return;
    M.q = static_cast<INT4>(std::lround(v));
    if (kind == KIND_SC && (M.q < 2 || M.q > 10)) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_FROM_2_TO_10_COMPONENTS_FOR));
        return;
    }
    if (kind == KIND_SL && (M.q < 2 || M.q > 20)) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_FROM_2_TO_20_COMPONENTS_FOR));
        return;
    }
    if (kind == KIND_EV && (M.q < 2 || M.q > 10)) {
        mPutErrorLine(mStringText(MSG_MUST_SPECIFY_FROM_2_TO_10_COMPONENTS_FOR_2));
        return;
    }
    M.degree = kind == KIND_SC ? M.q : 1;
    M.center = kind == KIND_SC ? 1 : 0;
    if (lattice && count == 2) {
        const INT4 m = static_cast<INT4>(std::lround(mGetArgReal(2)));
        if (!checkLatticeDegree(M.q, m))
            return;
        M.degree = m;
    }
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kScWords[] =
        "AXIATOTALOWERANDPSEUPROPXMATBRIESORDUPPEPTTYALLRREPSPROCLEVEAUGMSTOTSLOWSUPP";
    static constexpr INT4 kScCodes[] = {0,     1553, 1952, 116,  0,     0, 11920, 1115,  12220, 1953,
                                        11120, 1116, 1914, 1316, 11911, 0, 11120, 11120, 11120};
    static constexpr char kSlWords[] =
        "AXIATOTALOWERANDPSEUPROPXMATBRIESORDUPPEPTTYALLRREPSDEGRPROCCENTLEVEAUGMSTOTSLOWSUPP";
    static constexpr INT4 kSlCodes[] = {0,    1553, 1952, 116,  0, 0,     11920, 1115,  12220, 1953, 11120,
                                        1116, 1914, 1116, 1316, 0, 11911, 0,     11120, 11120, 11120};
    static constexpr char kEvWords[] =
        "AXIATOTALOWERANDPSEUPROPXMATBRIESORDUPPEPTTYALLRREPSDEGRPROCCENTLEVELINEAUGMSTOTSLOWSUPPSLIN";
    static constexpr INT4 kEvCodes[] = {0,     1553, 1952,  116,   0,     0,     11920, 1115,
                                        12220, 1953, 11120, 1116,  1914,  1116,  1316,  0,
                                        11911, 1958, 0,     11120, 11120, 11120, 11920};
    const char* words = kind == KIND_SC ? kScWords : kind == KIND_SL ? kSlWords : kEvWords;
    const INT4* codes = kind == KIND_SC ? kScCodes : kind == KIND_SL ? kSlCodes : kEvCodes;
    g_words = words;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = kind == KIND_SC   ? 19
                 : kind == KIND_SL ? 21
                                   : 23,
        .maxLines = kMixtureDesignMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeMixtureDesignKeyword,
    });
    if (end != SubcommandEnd::Finished)
        M.abort = 1;
}

INT4 totalCount() {
    return M.totals.empty() ? 1 : static_cast<INT4>(M.totals.size());
}

double firstTotal() {
    return M.totals.empty() ? 1.0 : M.totals[0];
}

// The execution-time checks of what the reader collected.
bool checkStorage() {
    const INT4 nt = totalCount();
    if (!M.xmatrix.empty()) {
        const INT4 want = M.q + M.np + (nt > 1 ? 1 : 0);
        if (static_cast<INT4>(M.xmatrix.size()) != want) {
            mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_COLUMNS_SPECIFIED_FOR));
            return false;
        }
        std::set<INT4> seen;
        for (INT4 c : M.xmatrix) {
            const bool clash = c == M.stdOrderCol || c == M.runOrderCol || c == M.typeCol ||
                               c == M.totalCol || c == M.lowerCol || c == M.upperCol;
            if (!seen.insert(c).second || clash) {
                mQueueMessage(MSG_MIXTURE_REPEATED_COLUMN, ERROR_MSG);
                return false;
            }
        }
    }
    std::set<INT4> given;
    for (INT4 c : {M.stdOrderCol, M.runOrderCol, M.typeCol, M.totalCol, M.lowerCol, M.upperCol})
        if (c != 0 && !given.insert(c).second) {
            mQueueMessage(MSG_MIXTURE_REPEATED_COLUMN, ERROR_MSG);
            return false;
        }
    if (M.levelsGiven && static_cast<INT4>(M.levels.size()) != 2 * M.np) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_PROCESS_VARIABLE_LEVELS));
        return false;
    }
    for (std::size_t i = 0; i + 1 < M.reps.size(); i += 2) {
        const INT4 t = M.reps[i], r = M.reps[i + 1];
        if (r < 1) {
            mPutErrorLine(mStringText(MSG_NUMBER_OF_REPLICATES_MUST_BE_POSITIVE));
            return false;
        }
        const bool wrong = t < -1 || (t == -1 && M.axial == 0) || t > M.q ||
                           (M.kind == KIND_SC && t > M.q - 1) || (M.kind == KIND_EV && t > M.degree) ||
                           (M.kind == KIND_EV && t == 0 && M.center == 0 && M.degree != M.q) ||
                           (M.kind == KIND_EV && t == M.q && M.degree == M.q);
        if (wrong) {
            mQueueMessage(MSG_MIXTURE_WRONG_POINT_TYPES, ERROR_MSG);
            return false;
        }
    }
    if (!M.slinear.empty()) {
        if (M.constraints.empty()) {
            mPutErrorLine(mStringText(MSG_NO_LINEAR_CONSTRAINT_TO_STORE));
            return false;
        }
        if (M.slinear.size() != M.constraints.size()) {
            mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_COLUMS_SPECIFIED_FOR));
            return false;
        }
    }
    return true;
}

// The design: rows of c columns (components, then the amount or the process variables).
struct Design {
    std::vector<std::vector<double>> rows;
    std::vector<INT4> types;
    void add(std::vector<double> row, INT4 type) {
        rows.push_back(std::move(row));
        types.push_back(type);
    }
};

INT4 classOf(INT4 type, INT4 q) {
    return type >= 1 ? type - 1 : type == 0 ? q : q + 1;
}

struct Counts {
    std::vector<INT4> C, R; // q + 2 classes: types 1..q, 0, -1
    double n0 = 0.0;        // base runs (large replicate counts must not overflow)
};

bool countPointTypes(const std::vector<INT4>& baseTypes, INT4 axialCount, Counts& counts) {
    const INT4 q = M.q;
    counts.C.assign(mSizeIndex(q + 2), 0);
    counts.R.assign(mSizeIndex(q + 2), 1);
    for (INT4 t : baseTypes) {
        if (t == 0)
            M.center = 1;
        else
            ++counts.C[mSizeIndex(classOf(t, q))];
    }
    if (M.center != 0)
        counts.C[mSizeIndex(q)] = 1;
    if (M.axial != 0)
        counts.C[mSizeIndex(q + 1)] = axialCount;
    for (std::size_t i = 0; i + 1 < M.reps.size(); i += 2) {
        const INT4 cls = classOf(M.reps[i], q);
        if (counts.C[mSizeIndex(cls)] == 0) {
            mQueueMessage(MSG_MIXTURE_WRONG_POINT_TYPES, ERROR_MSG);
            return false;
        }
        counts.R[mSizeIndex(cls)] = M.reps[i + 1];
    }
    counts.n0 = 0.0;
    for (INT4 c = 0; c < q + 2; ++c) {
        if (counts.C[mSizeIndex(c)] == 0)
            counts.R[mSizeIndex(c)] = 0;
        counts.n0 += static_cast<double>(counts.C[mSizeIndex(c)]) * counts.R[mSizeIndex(c)];
    }
    return true;
}

void replicatePointTypes(Design& d, const Counts& counts) {
    const INT4 q = M.q;
    const std::size_t n = d.rows.size();
    std::vector<INT4> classes;
    for (INT4 t = 1; t <= q; ++t)
        classes.push_back(t);
    classes.push_back(0);
    classes.push_back(-1);
    for (INT4 t : classes) {
        const INT4 r = counts.R[mSizeIndex(classOf(t, q))];
        for (std::size_t p = 0; p < n; ++p)
            if (d.types[p] == t)
                for (INT4 k = 1; k < r; ++k)
                    d.add(d.rows[p], t);
    }
}

void replicateWhole(Design& d) {
    const std::size_t n = d.rows.size();
    for (INT4 k = 1; k < M.allReps; ++k)
        for (std::size_t p = 0; p < n; ++p)
            d.add(d.rows[p], d.types[p]);
}

void expandForTotals(Design& d) {
    const std::size_t n = d.rows.size();
    for (auto& row : d.rows)
        row.push_back(M.totals[0]);
    for (std::size_t t = 1; t < M.totals.size(); ++t)
        for (std::size_t p = 0; p < n; ++p) {
            auto row = d.rows[p];
            row.back() = M.totals[t];
            d.add(row, d.types[p]);
        }
}

bool crossProcessVariables(Design& d) {
    const INT4 np = M.np, f = M.fraction;
    const INT4 P = (1 << np) / f;
    const INT4 b = f == 1 ? np : f == 2 ? np - 1 : f == 4 ? np - 2 : f == 8 ? np - 3 : np - 4;
    std::vector<UINT4> generators;
    if (f >= 2) {
        TwoLevelCatalogueLine line;
        if (!mReadTwoLevelCatalogueLine(P, np, line))
            return false;
        generators = line.generators;
    }
    const std::size_t n = d.rows.size();
    std::vector<std::vector<double>> base = d.rows;
    std::vector<INT4> baseTypes = d.types;
    d.rows.clear();
    d.types.clear();
    for (INT4 beta = 0; beta < P; ++beta) {
        std::vector<double> v(mSizeIndex(np), -1.0);
        for (INT4 i = 0; i < b; ++i)
            v[mSizeIndex(i)] = ((beta >> i) & 1) != 0 ? 1.0 : -1.0;
        for (INT4 g = b; g < np; ++g) {
            const INT4 i = g - b;
            const double sign = (((M.fractionNumber - 1) >> i) & 1) != 0 ? 1.0 : -1.0;
            double product = sign;
            if (mSizeIndex(i) < generators.size())
                for (INT4 j = 0; j < np; ++j)
                    if (j != g && ((generators[mSizeIndex(i)] >> j) & 1u) != 0)
                        product *= v[mSizeIndex(j)];
            v[mSizeIndex(g)] = product;
        }
        for (std::size_t p = 0; p < n; ++p) {
            auto row = base[p];
            row.insert(row.end(), v.begin(), v.end());
            d.add(row, baseTypes[p]);
        }
    }
    return true;
}

double rowTotal(const std::vector<double>& row) {
    return totalCount() > 1 ? row[mSizeIndex(M.q)] : firstTotal();
}

// Simplex designs: pseudocomponents into the requested units.
void convertSimplexUnits(Design& d, std::vector<double>& L, std::vector<double>& U) {
    const INT4 q = M.q;
    double sL = 0.0;
    for (double l : L)
        sL += l;
    if (M.units != UNITS_PSEUDO)
        for (auto& row : d.rows) {
            const double t = M.units == UNITS_AMOUNT && !M.totals.empty() ? rowTotal(row) : 1.0;
            for (INT4 i = 0; i < q; ++i)
                row[mSizeIndex(i)] = ((1.0 - sL) * row[mSizeIndex(i)] + L[mSizeIndex(i)]) * t;
        }
    if (!M.totals.empty())
        for (INT4 i = 0; i < q; ++i) {
            L[mSizeIndex(i)] *= firstTotal();
            U[mSizeIndex(i)] *= firstTotal();
        }
}

// Extreme-vertices designs: proportions into the requested units.
void convertEvUnits(Design& d, std::vector<double>& L, std::vector<double>& U) {
    const INT4 q = M.q;
    double sL = 0.0;
    for (double l : L)
        sL += l;
    for (auto& row : d.rows) {
        const double t = M.units == UNITS_AMOUNT && !M.totals.empty() ? rowTotal(row) : 1.0;
        for (INT4 i = 0; i < q; ++i) {
            if (M.units == UNITS_PSEUDO)
                row[mSizeIndex(i)] = (row[mSizeIndex(i)] - L[mSizeIndex(i)]) / (1.0 - sL);
            else if (M.units == UNITS_AMOUNT)
                row[mSizeIndex(i)] *= t;
        }
    }
    if (!M.totals.empty())
        for (INT4 i = 0; i < q; ++i) {
            L[mSizeIndex(i)] *= firstTotal();
            U[mSizeIndex(i)] *= firstTotal();
        }
}

char componentLetter(INT4 i) {
    // A, B, ..., the letter T left out (the 20th component is U).
    const char c = static_cast<char>('A' + i);
    return c >= 'T' ? static_cast<char>(c + 1) : c;
}

INT4 decimalsFor(double x) {
    INT4 whole = 0, decimals = 0;
    mFormatNumberEngine(x, 5, whole, decimals);
    return decimals;
}

// Prints the design's summary: its units, components, points, process variables, degree,
// fraction and totals.
void printDesignHeader(INT4 N) {
    const INT4 q = M.q;
    const INT4 nt = totalCount();
    mLineEnd();
    if (M.units == UNITS_PROPORTION) {
        mLinePutText("Design created in proportions");
        mLineEnd();
        mLineEnd();
    } else if (M.units == UNITS_PSEUDO) {
        mLinePutText("Design created in pseudocomponents");
        mLineEnd();
        mLineEnd();
    }
    mLinePutText("Components:");
    mLinePutInteger(q, 9);
    mLineSkip(5);
    mLinePutText("Design points:");
    mLinePutInteger(N, 6);
    mLineEnd();
    mLinePutText("Process variables:");
    mLinePutInteger(M.np, 2);
    mLineSkip(5);
    if (M.kind == KIND_SL) {
        mLinePutText("Lattice degree:");
        mLinePutInteger(M.degree, 5);
    } else {
        mLinePutText("Design degree:");
        mLinePutInteger(M.degree, 6);
    }
    mLineEnd();
    if (M.np > 0 && M.fraction > 1) {
        mLinePutText("Process fraction: 1/");
        if (M.fraction == 16) {
            mLinePutInteger(M.fraction, 2);
        } else {
            mLinePutInteger(M.fraction, 1);
            mLineSkip(1);
        }
        mLineSkip(3);
        mLinePutText("Fraction number:");
        mLinePutInteger(M.fractionNumber, 4);
    }
    mLineEnd();
    mLinePutText(nt == 1 ? "Mixture total: " : "Mixture totals: ");
    for (INT4 t = 0; t < nt; ++t) {
        if (t > 0) {
            mLinePutListSeparator();
            mLineSkip(1);
        }
        mLinePutFitted(M.totals.empty() ? 1.0 : M.totals[mSizeIndex(t)], 12, 5);
    }
    mLineEnd();
    mLineEnd();
}

// Prints the number of boundaries of each dimension.
void printBoundaryCounts(const std::vector<INT4>& boundaries) {
    const INT4 q = M.q;
    mLinePutText("Number of Boundaries for Each Dimension");
    mLineEnd();
    mLineEnd();
    for (INT4 first = 1; first <= q; first += 8) {
        const INT4 last = std::min(q, first + 7);
        mLinePutText("Point Type  ");
        for (INT4 i = first; i <= last; ++i)
            mLinePutInteger(i < q ? i : 0, 7);
        mLineEnd();
        mLinePutText("Dimension   ");
        for (INT4 i = first; i <= last; ++i)
            mLinePutInteger(i - 1, 7);
        mLineEnd();
        mLinePutText("Number      ");
        for (INT4 i = first; i <= last; ++i)
            mLinePutInteger(boundaries[mSizeIndex(i - 1)], 7);
        mLineEnd();
        mLineEnd();
    }
}

// Prints the number of design points of each type: distinct, replicates and in all.
void printPointCounts(const Counts& counts) {
    const INT4 q = M.q;
    const INT4 nt = totalCount();
    const INT4 P = M.np > 0 ? (1 << M.np) / M.fraction : 1;
    mLinePutText("Number of Design Points for Each Type");
    mLineEnd();
    mLineEnd();
    for (INT4 first = 0; first < q + 2; first += 8) {
        const INT4 last = std::min(q + 2, first + 8);
        mLinePutText("Point Type  ");
        for (INT4 c = first; c < last; ++c)
            mLinePutInteger(c < q ? c + 1 : c == q ? 0 : -1, 7);
        mLineEnd();
        mLinePutText("Distinct    ");
        for (INT4 c = first; c < last; ++c)
            mLinePutInteger(nt * counts.C[mSizeIndex(c)] * P, 7);
        mLineEnd();
        mLinePutText("Replicates  ");
        for (INT4 c = first; c < last; ++c)
            mLinePutInteger(counts.R[mSizeIndex(c)] * M.allReps, 7);
        mLineEnd();
        mLinePutText("Total Number");
        for (INT4 c = first; c < last; ++c)
            mLinePutInteger(counts.R[mSizeIndex(c)] * counts.C[mSizeIndex(c)] * M.allReps * nt * P, 7);
        mLineEnd();
        mLineEnd();
    }
}

// The decimals of the bounds in amounts (`da`) and in proportions (`dp`), at most 6, and the sum
// of the lower bounds.
double boundDecimals(const std::vector<double>& L, const std::vector<double>& U, INT4& da, INT4& dp) {
    const INT4 q = M.q;
    const double T = firstTotal();
    da = 0;
    dp = 0;
    double sL = 0.0;
    for (INT4 i = 0; i < q; ++i) {
        sL += L[mSizeIndex(i)];
        if (L[mSizeIndex(i)] > 1e-12) {
            da = std::max(da, decimalsFor(L[mSizeIndex(i)]));
            dp = std::max(dp, decimalsFor(L[mSizeIndex(i)] / T));
        }
        da = std::max(da, decimalsFor(U[mSizeIndex(i)]));
        dp = std::max(dp, decimalsFor(U[mSizeIndex(i)] / T));
    }
    da = std::min(da, 6);
    dp = std::min(dp, 6);
    return sL;
}

// Prints the components' bounds in amounts, proportions and pseudocomponents.
void printComponentBounds(const std::vector<double>& L, const std::vector<double>& U, double sL, INT4 da,
                          INT4 dp) {
    const INT4 q = M.q;
    const INT4 nt = totalCount();
    const double T = firstTotal();
    mLinePutText("Bounds of Mixture Components");
    if (nt > 1)
        mLinePutText(" (first amount)");
    mLineEnd();
    mLineEnd();
    mLineSkip(7);
    mLinePutText("        Amount        ");
    mLinePutText("      Proportion      ");
    mLinePutText("   Pseudocomponent    ");
    mLineEnd();
    mLinePutText("Comp");
    for (INT4 k = 0; k < 3; ++k)
        mLinePutText("      Lower      Upper");
    mLineEnd();
    for (INT4 i = 0; i < q; ++i) {
        mLineSkip(3);
        mLinePutChar(componentLetter(i));
        const double values[] = {L[mSizeIndex(i)],
                                 U[mSizeIndex(i)],
                                 L[mSizeIndex(i)] / T,
                                 U[mSizeIndex(i)] / T,
                                 0.0,
                                 (U[mSizeIndex(i)] / T - L[mSizeIndex(i)] / T) / (1.0 - sL / T)};
        for (INT4 k = 0; k < 6; ++k) {
            mLineSkip(1);
            mLinePutFixed(values[k], 10, k < 2 ? da : dp);
        }
        mLineEnd();
    }
    mLineEnd();
}

// Prints the linear constraints with the marks of those ignored.
void printLinearConstraints(INT4 dp) {
    const INT4 q = M.q;
    mLinePutText("Linear Constraints of Mixture Components");
    mLineEnd();
    mLineEnd();
    bool flags[4] = {false, false, false, false};
    const INT4 columns = q + 2;
    for (INT4 first = 0; first < columns; first += 5) {
        const INT4 last = std::min(columns, first + 5);
        mLinePutText("Constraint");
        for (INT4 c = first; c < last; ++c) {
            if (c == 0) {
                mLinePutText("       Lower");
            } else if (c == columns - 1) {
                mLinePutText("       Upper");
            } else {
                mLineSkip(11);
                mLinePutChar(componentLetter(c - 1));
            }
        }
        mLineEnd();
        for (std::size_t k = 0; k < M.constraints.size(); ++k) {
            const MixtureConstraint& con = M.constraints[k];
            mLinePutInteger(static_cast<INT4>(k + 1), 10);
            for (INT4 c = first; c < last; ++c) {
                const double v = c == 0 ? con.lower : c == columns - 1 ? con.upper : con.c[mSizeIndex(c - 1)];
                if (v >= kMissingValue) {
                    mLineSkip(12);
                } else {
                    mLineSkip(1);
                    mLinePutFixed(v, 11, dp);
                }
            }
            if (last == columns && con.flag >= 1 && con.flag <= 3) {
                mLinePutText(std::string(mSizeIndex(con.flag), '*'));
                flags[con.flag] = true;
            }
            mLineEnd();
        }
        mLineEnd();
    }
    static const char* kMarks[] = {nullptr, "* indicates inconsistent or unnecessary lower bound.",
                                   "** indicates inconsistent or unnecessary upper bound.",
                                   "*** indicates inconsistent or unnecessary constraint."};
    for (INT4 k = 1; k <= 3; ++k)
        if (flags[k]) {
            mLinePutText(kMarks[k]);
            mLineEnd();
            mLineEnd();
        }
    if (flags[1] || flags[2] || flags[3]) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_FLAGGED_CONSTRAINTS_ARE_IGNORED));
        mLineEnd();
        mLineEnd();
    }
}

// Prints the design's data matrix.
void printDataMatrix(const Design& d, INT4 da, INT4 dp) {
    const INT4 q = M.q, N = static_cast<INT4>(d.rows.size());
    mLinePutText("Data Matrix");
    if (M.randomBase != 0.0)
        mLinePutText(" (randomized)");
    mLineEnd();
    mLineEnd();
    const INT4 c = static_cast<INT4>(d.rows.empty() ? 0 : d.rows[0].size());
    const INT4 decimals = M.units == UNITS_AMOUNT ? da : dp;
    for (INT4 first = 0; first < c; first += 5) {
        const INT4 last = std::min(c, first + 5);
        mLinePutText("   Run  Type");
        for (INT4 j = first; j < last; ++j) {
            if (j < q) {
                mLineSkip(11);
                mLinePutChar(componentLetter(j));
            } else if (M.np > 0) {
                mLinePutText("          X");
                mLinePutInteger(j - q + 1, 1);
            } else {
                mLinePutText("      Amount");
            }
        }
        mLineEnd();
        for (INT4 r = 0; r < N; ++r) {
            mLinePutInteger(r + 1, 6);
            mLinePutInteger(d.types[mSizeIndex(r)], 6);
            for (INT4 j = first; j < last; ++j) {
                const double v = d.rows[mSizeIndex(r)][mSizeIndex(j)];
                if (j >= q && M.np > 0) {
                    mLinePutInteger(static_cast<INT4>(std::lround(v)), 12);
                } else {
                    mLineSkip(1);
                    mLinePutFixed(v, 11, decimals);
                }
            }
            mLineEnd();
        }
        mLineEnd();
    }
}

void printSummary(const Design& d, const std::vector<INT4>& boundaries, const Counts& counts,
                  const std::vector<double>& L, const std::vector<double>& U, INT4 adjusted) {
    printDesignHeader(static_cast<INT4>(d.rows.size()));
    if (M.brief <= 1)
        return;
    printBoundaryCounts(boundaries);
    printPointCounts(counts);
    INT4 da = 0, dp = 0;
    const double sL = boundDecimals(L, U, da, dp);
    printComponentBounds(L, U, sL, da, dp);
    if (adjusted != 0) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_BOUNDS_WERE_ADJUSTED_TO_ACCOMMODATE));
        mLineEnd();
        mLineEnd();
    }
    if (!M.constraints.empty())
        printLinearConstraints(dp);
    if (M.brief < 3)
        return;
    printDataMatrix(d, da, dp);
}

bool storeDesignColumns(const Design& d) {
    const INT4 q = M.q;
    const std::size_t N = d.rows.size();
    for (std::size_t j = 0; j < M.xmatrix.size(); ++j) {
        const INT4 column = M.xmatrix[j];
        const INT4 v = static_cast<INT4>(j) - q; // process variable index from 0
        const bool process = M.np > 0 && v >= 0;
        if (process && M.levelsGiven) {
            const DesignLevel& lo = M.levels[mSizeIndex(2 * v)];
            const DesignLevel& hi = M.levels[mSizeIndex(2 * v + 1)];
            if (lo.text) {
                std::vector<std::string> texts;
                for (std::size_t r = 0; r < N; ++r)
                    texts.push_back(d.rows[r][j] < 0.0 ? lo.word : hi.word);
                if (!mStoreDesignTextColumn(column, texts, {lo.word, hi.word}))
                    return false;
                continue;
            }
            std::vector<double> values;
            for (std::size_t r = 0; r < N; ++r)
                values.push_back(d.rows[r][j] < 0.0 ? lo.number : hi.number);
            if (!mStoreDesignColumn(column, values))
                return false;
            continue;
        }
        std::vector<double> values;
        for (std::size_t r = 0; r < N; ++r)
            values.push_back(d.rows[r][j]);
        if (!mStoreDesignColumn(column, values))
            return false;
    }
    if (M.typeCol != 0) {
        std::vector<double> types(d.types.begin(), d.types.end());
        if (!mStoreDesignColumn(M.typeCol, types))
            return false;
    }
    return true;
}

bool storeBoundsColumns(std::vector<double>& L, std::vector<double>& U) {
    const INT4 q = M.q;
    const double T = firstTotal();
    double sL = 0.0;
    for (double l : L)
        sL += l;
    std::vector<double> totals = M.totals.empty() ? std::vector<double>{1.0} : M.totals;
    if (M.units == UNITS_PROPORTION) {
        for (INT4 i = 0; i < q; ++i) {
            L[mSizeIndex(i)] /= T;
            U[mSizeIndex(i)] /= T;
        }
        for (auto& c : M.constraints) {
            c.lower = c.lower >= kMissingValue ? kMissingValue : c.lower / T;
            c.upper = c.upper >= kMissingValue ? kMissingValue : c.upper / T;
        }
        totals = {1.0};
    } else if (M.units == UNITS_PSEUDO) {
        for (auto& c : M.constraints) {
            double w = 0.0;
            for (INT4 i = 0; i < q; ++i)
                w += L[mSizeIndex(i)] / T * c.c[mSizeIndex(i)];
            for (double* b : {&c.lower, &c.upper})
                if (*b < kMissingValue)
                    *b = (*b / T - w) / (1.0 - sL / T);
        }
        for (INT4 i = 0; i < q; ++i) {
            U[mSizeIndex(i)] = (U[mSizeIndex(i)] / T - L[mSizeIndex(i)] / T) / (1.0 - sL / T);
            L[mSizeIndex(i)] = 0.0;
        }
        totals = {1.0};
    }
    if (M.totalCol != 0 &&
        !mStoreDesignColumn(M.totalCol, M.totals.empty() ? std::vector<double>{T} : totals))
        return false;
    if (M.lowerCol != 0 && !mStoreDesignColumn(M.lowerCol, L))
        return false;
    if (M.upperCol != 0 && !mStoreDesignColumn(M.upperCol, U))
        return false;
    std::size_t next = 0;
    for (const MixtureConstraint& c : M.constraints) {
        if (next >= M.slinear.size())
            break;
        if (c.flag == 3 || (c.flag == 1 && c.upper >= kMissingValue) ||
            (c.flag == 2 && c.lower >= kMissingValue))
            continue;
        std::vector<double> values;
        values.push_back(c.flag == 1 ? kMissingValue : c.lower);
        values.insert(values.end(), c.c.begin(), c.c.end());
        values.push_back(c.flag == 2 ? kMissingValue : c.upper);
        if (!mStoreDesignColumn(M.slinear[next++], values))
            return false;
    }
    return true;
}

void execute() {
    if (M.abort != 0 || mGetErrorCount() > 0)
        return;
    if (M.brief > 0)
        mImportantOutput();
    if (!checkStorage())
        return;
    const INT4 q = M.q;
    const double T = firstTotal();
    std::vector<double> L = M.lower.empty() ? std::vector<double>(mSizeIndex(q), 0.0) : M.lower;
    std::vector<double> U = M.upper.empty() ? std::vector<double>(mSizeIndex(q), T) : M.upper;
    INT4 adjusted = 0;
    if (!mCheckMixtureBounds(M.kind == KIND_EV ? 0 : 1, T, L, U, adjusted))
        return;
    ExtremeVertices region;
    INT4 vertexCount = 0;
    if (M.kind == KIND_EV) {
        region = mComputeExtremeVertices(q, M.constraints, T, L, U, adjusted, kMaxPoints);
        if (region.tooMany || mGetErrorCount() > 0)
            return;
        vertexCount = static_cast<INT4>(region.points.size());
    }
    const std::vector<INT4> boundaries = mCountMixtureBoundaries(L, U);
    Design d;
    if (M.kind == KIND_SC) {
        for (auto& p : mBuildSimplexCentroidPoints(q))
            d.add(p.x, p.type);
    } else if (M.kind == KIND_SL) {
        for (auto& p : mBuildSimplexLatticePoints(q, M.degree))
            d.add(p.x, p.type);
    } else {
        std::vector<std::vector<double>> points = region.points;
        std::vector<INT4> types(points.size(), 1);
        for (INT4 k = 2; k <= M.degree; ++k) {
            if (!mAddFaceCentroids(q, region, vertexCount, q - k, points, kMaxPoints))
                return;
            types.resize(points.size(), k == q ? 0 : k);
        }
        for (std::size_t p = 0; p < points.size(); ++p)
            d.add(points[p], types[p]);
    }
    const INT4 axialCount = M.kind == KIND_EV ? vertexCount : q;
    Counts counts;
    if (!countPointTypes(d.types, axialCount, counts))
        return;
    // A typed command has no run limit of its own, but the runs must fit in memory.
    const double runs = counts.n0 * M.allReps * totalCount() *
                        (M.np > 0 ? static_cast<double>((1 << M.np) / M.fraction) : 1.0);
    if (runs > kMaxRuns) {
        mPutErrorLine(mStringText(MSG_THE_DESIGN_WOULD_HAVE_MORE_THAN_10000000));
        mDropDesignForNewDesign();
        return;
    }
    // Augmentation: the overall centroid, then the axial points.
    if (M.center != 0 && std::find(d.types.begin(), d.types.end(), 0) == d.types.end()) {
        std::vector<double> c(mSizeIndex(q), 1.0 / q);
        if (M.kind == KIND_EV) {
            c.assign(mSizeIndex(q), 0.0);
            for (INT4 v = 0; v < vertexCount; ++v)
                for (INT4 i = 0; i < q; ++i)
                    c[mSizeIndex(i)] += d.rows[mSizeIndex(v)][mSizeIndex(i)] / vertexCount;
        }
        d.add(c, 0);
    }
    if (M.axial != 0) {
        for (INT4 j = 0; j < axialCount; ++j) {
            std::vector<double> x(mSizeIndex(q));
            if (M.kind == KIND_EV) {
                for (INT4 i = 0; i < q; ++i) {
                    double mean = 0.0;
                    for (INT4 v = 0; v < vertexCount; ++v)
                        mean += d.rows[mSizeIndex(v)][mSizeIndex(i)] / vertexCount;
                    x[mSizeIndex(i)] = (mean + d.rows[mSizeIndex(j)][mSizeIndex(i)]) / 2.0;
                }
            } else {
                for (INT4 i = 0; i < q; ++i)
                    x[mSizeIndex(i)] = i == j ? (q + 1.0) / (2.0 * q) : 1.0 / (2.0 * q);
            }
            d.add(x, -1);
        }
    }
    if (!M.reps.empty())
        replicatePointTypes(d, counts);
    if (M.allReps > 1)
        replicateWhole(d);
    if (totalCount() > 1)
        expandForTotals(d);
    if (M.np > 0 && !crossProcessVariables(d))
        return;
    if (M.kind == KIND_EV)
        convertEvUnits(d, L, U);
    else
        convertSimplexUnits(d, L, U);
    const INT4 N = static_cast<INT4>(d.rows.size());
    std::vector<INT4> standard(mSizeIndex(N) + 1, 0);
    for (INT4 r = 1; r <= N; ++r)
        standard[mSizeIndex(r)] = r;
    if (M.randomBase != 0.0) {
        const std::vector<INT4> index = mRandomRowOrder({}, N, M.randomBase > 0.0 ? M.randomBase : -1.0, 0);
        std::vector<INT4> rank(mSizeIndex(N) + 1, 0);
        for (INT4 k = 1; k <= N; ++k)
            rank[mSizeIndex(index[mSizeIndex(k)])] = k;
        Design shuffled;
        for (INT4 p = 1; p <= N; ++p) {
            shuffled.add(d.rows[mSizeIndex(rank[mSizeIndex(p)] - 1)],
                         d.types[mSizeIndex(rank[mSizeIndex(p)] - 1)]);
            standard[mSizeIndex(p)] = rank[mSizeIndex(p)];
        }
        d = std::move(shuffled);
    }
    if (mIsDialogDesignCommand() != 0 && N > 65000) {
        mDropDesignForNewDesign();
        mQueueMessage(MSG_MIXTURE_TOO_MANY_RUNS, ERROR_MSG);
        return;
    }
    mEchoPendingCommand();
    if (M.brief > 0)
        printSummary(d, boundaries, counts, L, U, adjusted);
    if ((!M.xmatrix.empty() || M.typeCol != 0) && !storeDesignColumns(d))
        return;
    if (M.stdOrderCol != 0) {
        std::vector<INT4> order(standard);
        if (!mStoreOrderColumns(M.stdOrderCol, M.runOrderCol, N, M.randomBase != 0.0, order))
            return;
    }
    if ((M.totalCol != 0 || M.lowerCol != 0 || M.upperCol != 0 || !M.slinear.empty()) &&
        !storeBoundsColumns(L, U))
        return;
    if (M.kind == KIND_EV && !M.constraints.empty()) {
        const std::size_t before = M.constraints.size();
        mDropRedundantConstraints(M.constraints);
        if (!M.slinear.empty() && M.constraints.size() < before)
            for (std::size_t k = M.constraints.size(); k < M.slinear.size(); ++k)
                mStoreDesignColumn(M.slinear[k], {});
    }
    // Under a dialog's command the dialog's design takes the bounds and constraints used.
    if (mIsDialogDesignCommand() != 0) {
        mStoreComponentLows(L);
        mStoreComponentHighs(U);
        if (M.kind == KIND_EV) {
            std::vector<double> values;
            for (const MixtureConstraint& c : M.constraints) {
                values.push_back(c.lower);
                for (INT4 i = 0; i < q; ++i)
                    values.push_back(i < static_cast<INT4>(c.c.size()) ? c.c[mSizeIndex(i)] : 0.0);
                values.push_back(c.upper);
            }
            mStoreLinearConstraints(static_cast<INT4>(M.constraints.size()), values);
        }
    }
    mStoreDefaultBlocksColumn(N);
}

void finish() {
    execute();
    mSetDialogDesignCommand(0);
}

} // namespace

void mParseSCDesign(INT4&) {
    parse(KIND_SC);
}
void mExecSCDesign(INT4&) {
    finish();
}
void mParseSLDesign(INT4&) {
    parse(KIND_SL);
}
void mExecSLDesign(INT4&) {
    finish();
}
void mParseEVDesign(INT4&) {
    parse(KIND_EV);
}
void mExecEVDesign(INT4&) {
    finish();
}

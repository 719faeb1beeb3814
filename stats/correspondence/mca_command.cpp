#include "stats/correspondence/mca_command.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/correspondence/ca_plots.h"
#include "stats/correspondence/ca_reading.h"
#include "stats/correspondence/ca_tables.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kMcaCommandMaxAxesValues = 30;
constexpr double kMcaCommandSmall = 1e-6;
constexpr char kMcaCommandWords[] = "INDICNAMITABBURTNCOMCOORCSUPAXESSUPPCPLOSCNA";
constexpr INT4 kMcaCommandCodes[] = {0, 11120, 0, 0, 1116, 1920, 11920, 2916, 0, 0, 11120};
enum : INT4 {
    MCA_INDI = SUBC_FIRST_KEYWORD,
    MCA_CNAM,
    MCA_ITAB,
    MCA_BURT,
    MCA_NCOM,
    MCA_COOR,
    MCA_CSUP,
    MCA_AXES,
    MCA_SUPP,
    MCA_CPLO,
    MCA_SCNA
};

struct MCASettings {
    bool failed = false;
    std::vector<INT4> inputs;
    bool indicator = false;
    INT4 names = 0, supplementaryNames = 0;
    bool indicatorTable = false, burt = false;
    INT4 components = 2;
    std::vector<INT4> coordinates, supplementary;
    std::vector<INT4> axes = {2, 1};
    bool supplementaryPlot = false, plot = false;
};
MCASettings g_MCASettings;

std::size_t mcaCommandAt(INT4 i, INT4 j, INT4 rows) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(i);
}

SubcommandStep takeMcaKeyword(SubcommandLine& line) {
    MCASettings& S = g_MCASettings;
    switch (line.keyword) {
    case MCA_INDI:
        S.indicator = true;
        break;
    case MCA_CNAM:
        S.names = mGetArgId(1);
        break;
    case MCA_ITAB:
        S.indicatorTable = true;
        break;
    case MCA_BURT:
        S.burt = true;
        break;
    case MCA_NCOM:
        S.components = static_cast<INT4>(std::floor(mGetArgReal(1) + 0.5));
        break;
    case MCA_COOR:
        S.coordinates = mArgumentColumns();
        break;
    case MCA_CSUP:
        S.supplementary = mArgumentColumns();
        break;
    case MCA_AXES: {
        const INT4 count = mGetArgCount();
        if (count > kMcaCommandMaxAxesValues) {
            mPutErrorText(mStringText(MSG_YOU_CAN_SPECIFY_AT_MOST_15_AXES_PAIRS));
            S.failed = true;
            return SubcommandStep::Stop;
        }
        if (count % 2 != 0) {
            mPutErrorText(mStringText(MSG_YOU_MUST_SPECIFY_THE_AXES_IN_PAIRS));
            S.failed = true;
            return SubcommandStep::Stop;
        }
        S.axes.clear();
        for (INT4 a = 1; a <= count; ++a)
            S.axes.push_back(static_cast<INT4>(std::floor(mGetArgReal(a) + 0.5)));
        break;
    }
    case MCA_SUPP:
        S.supplementaryPlot = true;
        break;
    case MCA_CPLO:
        S.plot = true;
        break;
    case MCA_SCNA:
        S.supplementaryNames = mGetArgId(1);
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

bool hasMissing(INT4 column) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0)
        return false; // a blank text is refused where its category is looked up
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        if (mColumnValue(column, r) == kMissingValue)
            return true;
    return false;
}

bool checkNamesColumn(INT4 names, INT4 count, const char* wrongCount) {
    if (names == 0)
        return true;
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, names) <= 0 && mGetRCRowCtByRef(COLUMN_VARIABLE, names) > 0) {
        mQueueMessage(MSG_CATEGORY_NAMES_NOT_TEXT, ERROR_MSG);
        return false;
    }
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, names) != count) {
        mPutErrorText(wrongCount);
        return false;
    }
    return true;
}

// Row totals (all equal and above 0) and column totals (above 0).
bool indicatorTotals(bool checkRows, INT4 N, INT4 K, const CAArray& Z, CAArray& t, CAArray& u, double& n) {
    t.assign(static_cast<std::size_t>(N), 0.0);
    u.assign(static_cast<std::size_t>(K), 0.0);
    n = 0.0;
    if (checkRows) {
        for (INT4 i = 0; i < N; ++i) {
            for (INT4 j = 0; j < K; ++j)
                t[static_cast<std::size_t>(i)] += Z[mcaCommandAt(i, j, N)];
            if (!(t[static_cast<std::size_t>(i)] > 0.0)) {
                mPutErrorText(mStringText(MSG_ROW_TOTAL_IS_ZERO));
                return false;
            }
            if (t[static_cast<std::size_t>(i)] != t[0]) {
                mPutErrorText(mStringText(MSG_ROW_TOTALS_DO_NOT_MATCH));
                return false;
            }
            n += t[static_cast<std::size_t>(i)];
        }
    }
    for (INT4 j = 0; j < K; ++j) {
        for (INT4 i = 0; i < N; ++i)
            u[static_cast<std::size_t>(j)] += Z[mcaCommandAt(i, j, N)];
        if (!(u[static_cast<std::size_t>(j)] > 0.0)) {
            mPutErrorText(mStringText(MSG_COLUMN_TOTAL_IS_ZERO));
            return false;
        }
    }
    return true;
}

void mcaCommandPutTitle(const char* title) {
    mLineEnd();
    mLinePutText(title);
    mLineEnd();
    mLineEnd();
}

// The name field of supplementary category j: its name, or "Supcol" and the number.
void putSupplementaryName(INT4 names, INT4 j) {
    if (names > 0) {
        mLinePutText(mCAName(names, j));
        return;
    }
    mLinePutText("Supcol");
    if (j <= 9) {
        mLinePutInteger(j, 1);
        mLineSkip(1);
    } else {
        mLinePutInteger(j, 0);
    }
}

void mcaCommandPutComponent(double g, double m, double I, double lambda) {
    mLinePutFixed(g, 7, 3);
    mLinePutFixed(I != 0.0 ? g * g * m / I : kMissingValue, 7, 3);
    mLinePutFixed(g * g * m / lambda, 7, 3);
}

// Coordinates of the supplementary categories on the first ncom components and their table.
void supplementaryCategories(INT4 names, INT4 N, INT4 Ks, INT4 ncom, const CAArray& Zs, const CAArray& us,
                             const MCADecomposition& d, const CAArray& r, double n, CAArray& Gs) {
    Gs.assign(static_cast<std::size_t>(Ks) * static_cast<std::size_t>(ncom), 0.0);
    CAArray mass(static_cast<std::size_t>(Ks)), inertia(static_cast<std::size_t>(Ks));
    for (INT4 j = 0; j < Ks; ++j) {
        const double total = us[static_cast<std::size_t>(j)];
        for (INT4 k = 0; k < ncom; ++k) {
            double sum = 0.0;
            for (INT4 i = 0; i < N; ++i)
                sum += Zs[mcaCommandAt(i, j, N)] * d.rowStandard[mcaCommandAt(i, k, N)];
            Gs[mcaCommandAt(j, k, Ks)] = sum / total;
        }
        const double m = total / n;
        double I = 0.0;
        for (INT4 i = 0; i < N; ++i) {
            const double e = m * r[static_cast<std::size_t>(i)];
            const double x = Zs[mcaCommandAt(i, j, N)] / n - e;
            I += x * x / e;
        }
        mass[static_cast<std::size_t>(j)] = m;
        inertia[static_cast<std::size_t>(j)] = I;
    }
    mcaCommandPutTitle("Supplementary Columns");
    mLineSkip(34);
    mLinePutText("----Component 1----");
    if (ncom >= 2) {
        mLineSkip(2);
        mLinePutText("----Component 2----");
    }
    mLineEnd();
    mLinePutText("ID Name       Qual   Mass  Inert  Coord   Corr  Contr");
    if (ncom >= 2)
        mLinePutText("  Coord   Corr  Contr");
    mLineEnd();
    for (INT4 j = 0; j < Ks; ++j) {
        const double m = mass[static_cast<std::size_t>(j)], I = inertia[static_cast<std::size_t>(j)];
        double quality = 0.0;
        for (INT4 k = 0; k < ncom; ++k)
            quality += Gs[mcaCommandAt(j, k, Ks)] * Gs[mcaCommandAt(j, k, Ks)] * m;
        mLinePutInteger(j + 1, 2);
        mLineSkip(1);
        putSupplementaryName(names, j + 1);
        mLinePutFixed(I != 0.0 ? quality / I : kMissingValue, 7, 3);
        mLinePutFixed(m, 7, 3);
        mLinePutFixed(I / d.totalInertia, 7, 3);
        for (INT4 k = 0; k < std::min(ncom, 2); ++k)
            mcaCommandPutComponent(Gs[mcaCommandAt(j, k, Ks)], m, I, d.lambda[static_cast<std::size_t>(k)]);
        mLineEnd();
    }
    for (INT4 group = 2; group < ncom; group += 3) {
        const INT4 end = std::min(group + 3, ncom);
        mLineEnd();
        mLineSkip(11);
        for (INT4 k = group; k < end; ++k) {
            mLinePutText("  ----Component");
            mLinePutInteger(k + 1, 2);
            mLinePutText("----");
        }
        mLineEnd();
        mLinePutText("ID Name    ");
        for (INT4 k = group; k < end; ++k)
            mLinePutText("  Coord   Corr  Contr");
        mLineEnd();
        for (INT4 j = 0; j < Ks; ++j) {
            mLinePutInteger(j + 1, 2);
            mLineSkip(1);
            putSupplementaryName(names, j + 1);
            for (INT4 k = group; k < end; ++k)
                mcaCommandPutComponent(Gs[mcaCommandAt(j, k, Ks)], mass[static_cast<std::size_t>(j)],
                                       inertia[static_cast<std::size_t>(j)],
                                       d.lambda[static_cast<std::size_t>(k)]);
            mLineEnd();
        }
    }
}

void mcaCommandNote(const char* text) {
    mLinePutText(text);
    mLineEnd();
    mLineEnd();
}

} // namespace

bool mBuildIndicatorTable(bool indicator, const std::vector<INT4>& columns, INT4& K, INT4& N, CAArray& Z) {
    const bool supplementary = N > 0;
    for (std::size_t a = 0; a < columns.size(); ++a) {
        const INT4 column = columns[a];
        if (hasMissing(column)) {
            mPutErrorText(mStringText(MSG_CANNOT_HAVE_MISSING_VALUES));
            return false;
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (a == 0 && !supplementary) {
            N = rows;
            if (N < 2) {
                mPutErrorText(mStringText(MSG_MUST_HAVE_AT_LEAST_2_ROWS));
                return false;
            }
        } else if (rows != N) {
            mPutErrorText(mStringText(MSG_COLUMNS_MUST_BE_OF_EQUAL_LENGTH));
            return false;
        }
    }
    if (indicator) {
        K = static_cast<INT4>(columns.size());
        if (K < 2) {
            mPutErrorText(mStringText(MSG_TOO_FEW_INDICATOR_COLUMNS));
            return false;
        }
        Z.assign(static_cast<std::size_t>(N) * static_cast<std::size_t>(K), 0.0);
        for (INT4 j = 0; j < K; ++j) {
            const INT4 column = columns[static_cast<std::size_t>(j)];
            const bool text = mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
            for (INT4 i = 0; i < N; ++i) {
                const double v = text ? -1.0 : mColumnValue(column, i + 1);
                if (v != 0.0 && v != 1.0) {
                    mPutErrorText(mStringText(MSG_INDICATORS_MUST_BE_0_OR_1));
                    return false;
                }
                Z[mcaCommandAt(i, j, N)] = v;
            }
        }
        return true;
    }
    std::vector<INT4> counts(columns.size());
    std::vector<std::vector<INT4>> levels(columns.size());
    K = 0;
    for (std::size_t a = 0; a < columns.size(); ++a) {
        if (!mCategoryLevels(columns[a], N, counts[a], levels[a]))
            return false;
        K += counts[a];
    }
    if (K < 2) {
        mPutErrorText(mStringText(MSG_TOO_FEW_CATEGORIES));
        return false;
    }
    std::vector<std::pair<INT4, INT4>> counted;
    for (std::size_t a = 0; a < columns.size(); ++a)
        counted.emplace_back(columns[a], counts[a]);
    if (!mAnalysisWithinReach(N, K, counted))
        return false;
    Z.assign(static_cast<std::size_t>(N) * static_cast<std::size_t>(K), 0.0);
    INT4 first = 0;
    for (std::size_t a = 0; a < columns.size(); ++a) {
        for (INT4 i = 0; i < N; ++i)
            Z[mcaCommandAt(i, first + levels[a][static_cast<std::size_t>(i)] - 1, N)] = 1.0;
        first += counts[a];
    }
    return true;
}

bool mMCADecompose(INT4 N, INT4 K, double n, const CAArray& Z, const CAArray& r, const CAArray& c,
                   MCADecomposition& out) {
    CAArray S, A, V;
    mStandardizedResiduals(N, K, n, Z, r, c, S, A);
    CAArray diagonal(static_cast<std::size_t>(K));
    for (INT4 j = 0; j < K; ++j)
        diagonal[static_cast<std::size_t>(j)] = A[mcaCommandAt(j, j, K)];
    if (!mSymmetricEigen(K, A, out.lambda, V))
        return false;
    out.ncomp = 0;
    out.totalInertia = 0.0;
    while (out.ncomp < K && out.lambda[static_cast<std::size_t>(out.ncomp)] >= kMcaCommandSmall)
        out.totalInertia += out.lambda[static_cast<std::size_t>(out.ncomp++)];
    const INT4 m = out.ncomp;
    out.inertiaShares.assign(static_cast<std::size_t>(K), 0.0);
    for (INT4 j = 0; j < K; ++j)
        out.inertiaShares[static_cast<std::size_t>(j)] =
            out.totalInertia > 0.0 ? diagonal[static_cast<std::size_t>(j)] / out.totalInertia : 0.0;
    out.rowStandard.assign(static_cast<std::size_t>(N) * static_cast<std::size_t>(m), 0.0);
    out.columnPrincipal.assign(static_cast<std::size_t>(K) * static_cast<std::size_t>(m), 0.0);
    for (INT4 k = 0; k < m; ++k) {
        const double root = std::sqrt(out.lambda[static_cast<std::size_t>(k)]);
        const INT4 vector = K - 1 - k;
        for (INT4 i = 0; i < N; ++i) {
            double sum = 0.0;
            for (INT4 j = 0; j < K; ++j)
                sum += S[mcaCommandAt(i, j, N)] * V[mcaCommandAt(j, vector, K)];
            out.rowStandard[mcaCommandAt(i, k, N)] = sum / root / std::sqrt(r[static_cast<std::size_t>(i)]);
        }
        for (INT4 j = 0; j < K; ++j)
            out.columnPrincipal[mcaCommandAt(j, k, K)] =
                root * V[mcaCommandAt(j, vector, K)] / std::sqrt(c[static_cast<std::size_t>(j)]);
    }
    return true;
}

void mParseMCA() {
    g_MCASettings = MCASettings{};
    MCASettings& S = g_MCASettings;
    if (!mReadCorrespondenceCommand(1, S.inputs, kMcaCommandWords, kMcaCommandCodes, 11, takeMcaKeyword))
        S.failed = true;
}

void mExecMCA() {
    MCASettings& S = g_MCASettings;
    if (S.failed || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    INT4 K = 0, N = 0, Ks = 0;
    CAArray Z, Zs;
    if (!mBuildIndicatorTable(S.indicator, S.inputs, K, N, Z))
        return;
    if (!checkNamesColumn(S.names, K, "Wrong number of category names"))
        return;
    if (!S.supplementary.empty() && !mBuildIndicatorTable(S.indicator, S.supplementary, Ks, N, Zs))
        return;
    if (!checkNamesColumn(S.supplementaryNames, Ks, "Wrong number of supplementary category names"))
        return;
    CAArray t, u, ts, us;
    double n = 0.0, unused = 0.0;
    if (!indicatorTotals(true, N, K, Z, t, u, n))
        return;
    if (Ks > 0 && !indicatorTotals(false, N, Ks, Zs, ts, us, unused))
        return;
    mSetTitleOneList(STR_TITLE_MULTIPLE_CA, S.inputs.data(), static_cast<INT4>(S.inputs.size()));
    mEchoPendingCommand();
    if (S.indicatorTable) {
        mcaCommandPutTitle("Indicator Table");
        mPrintCATable(N, K, Z, {0, S.names, false, true, false, 0, 1}, {}, u, 0.0);
        if (Ks > 0) {
            mcaCommandPutTitle("Supplementary Indicator Table");
            mPrintCATable(N, Ks, Zs, {0, S.supplementaryNames, false, true, false, 0, 1}, {}, us, 0.0);
        }
    }
    CAArray r, c;
    mDivideByMargins(2, N, 1, t, {n}, r);
    mDivideByMargins(2, K, 1, u, {n}, c);
    if (S.burt) {
        CAArray B(static_cast<std::size_t>(K) * static_cast<std::size_t>(K), 0.0);
        for (INT4 k = 0; k < K; ++k)
            for (INT4 j = 0; j < K; ++j)
                for (INT4 i = 0; i < N; ++i)
                    B[mcaCommandAt(j, k, K)] += Z[mcaCommandAt(i, j, N)] * Z[mcaCommandAt(i, k, N)];
        mcaCommandPutTitle("Burt Table");
        mPrintCATable(K, K, B, {S.names, S.names, false, false, false, 0, 0}, {}, {}, 0.0);
    }
    MCADecomposition d;
    if (!mMCADecompose(N, K, n, Z, r, c, d))
        return;
    INT4 ncom = S.components;
    if (d.ncomp < ncom) {
        ncom = d.ncomp;
        mcaCommandNote(
            (std::string("* NOTE * ") + mStringText(MSG_NOTE_FEWER_COMPONENTS_THAN_REQUESTED)).c_str());
    }
    if (ncom < static_cast<INT4>(S.coordinates.size())) {
        S.coordinates.resize(static_cast<std::size_t>(ncom));
        mcaCommandNote(
            (std::string("* NOTE * ") + mStringText(MSG_NOTE_FEWER_COORDINATES_SAVED_THAN_REQUESTED))
                .c_str());
    }
    mPrintInertiaTable(2, d.ncomp, d.totalInertia, d.lambda);
    mPrintContributions(false, K, ncom, S.names, c, d.inertiaShares, d.columnPrincipal, d.lambda,
                        d.totalInertia);
    CAArray Gs;
    if (Ks > 0)
        supplementaryCategories(S.supplementaryNames, N, Ks, ncom, Zs, us, d, r, n, Gs);
    mLineEnd();
    if (!S.coordinates.empty() &&
        !mStoreCoordinatesWithSupplementary(K, S.coordinates, d.columnPrincipal, Ks, Gs))
        return;
    if (!S.plot)
        return;
    for (INT4 axis : S.axes)
        if (axis < 1 || axis > ncom) {
            mPutErrorText(mStringText(MSG_WRONG_AXES_PAIR_SPECIFIED));
            return;
        }
    if (S.supplementaryPlot && Ks == 0) {
        mLineEnd();
        mLinePutText(
            (std::string("* NOTE * ") + mStringText(MSG_NOTE_THERE_ARE_NO_SUPPLEMENTARY_POINTS_TO)).c_str());
        mLineEnd();
        S.supplementaryPlot = false;
    }
    // the categories take the place of the columns
    CAPlotInput in;
    in.columns = K;
    in.supplementaryColumns = Ks;
    in.axes = S.axes;
    in.plotSupplementary = S.supplementaryPlot;
    in.columnNames = S.names;
    in.supplementaryColumnNames = S.supplementaryNames;
    in.columnPrincipal = &d.columnPrincipal;
    in.supplementaryColumnPrincipal = &Gs;
    mPlotCAColumns(in);
}

#include "stats/correspondence/ca_command.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/correspondence/ca_computation.h"
#include "stats/correspondence/ca_plots.h"
#include "stats/correspondence/ca_reading.h"
#include "stats/correspondence/ca_tables.h"
#include "worksheet/access.h"

#include <cmath>

namespace {

constexpr INT4 kMaxAxesValues = 30;
constexpr char kCaCommandWords[] =
    "CONTRNAMCNAMRCROCCRONCOMCTABRPROCPROEXPEDIFFCHISINERRPCORSCOCPCOCSCORSUPCSUPSRNASCNASVTB"
    "AXESSUPPRPLOCPLOSPLOARPLACPL";
constexpr INT4 kCaCommandCodes[] = {0,     11120, 11120, 0,    0,    1116, 0,    0,    0,    0,
                                    0,     0,     0,     1920, 1920, 1920, 1920, 1920, 1920, 11120,
                                    11120, 1920,  2916,  0,    0,    0,    0,    0,    0};
enum : INT4 {
    KW_CONT = SUBC_FIRST_KEYWORD,
    KW_RNAM,
    KW_CNAM,
    KW_RCRO,
    KW_CCRO,
    KW_NCOM,
    KW_CTAB, // the seven print flags follow in order
    KW_INER = KW_CTAB + 6,
    KW_RPCO, // the four storage lists follow in order
    KW_CSCO = KW_RPCO + 3,
    KW_RSUP,
    KW_CSUP,
    KW_SRNA,
    KW_SCNA,
    KW_SVTB,
    KW_AXES,
    KW_SUPP,
    KW_RPLO, // the five plot flags follow in order
    KW_ACPL = KW_RPLO + 4
};
enum : INT4 { PRINT_CTAB, PRINT_RPRO, PRINT_CPRO, PRINT_EXPE, PRINT_DIFF, PRINT_CHIS, PRINT_INER };
enum : INT4 { STORE_RPCO, STORE_RSCO, STORE_CPCO, STORE_CSCO };

struct CASettings {
    bool failed = false;
    std::vector<INT4> inputs;
    bool table = false;
    INT4 rowNames = 0, columnNames = 0;
    INT4 rowVariables = 1, columnVariables = 1;
    INT4 components = 2;
    bool print[7] = {};
    std::vector<INT4> store[4];
    std::vector<INT4> rowSupplementary, columnSupplementary;
    INT4 supplementaryRowNames = 0, supplementaryColumnNames = 0;
    std::vector<INT4> tableColumns;
    std::vector<INT4> axes = {2, 1};
    bool supplementaryPlot = false;
    bool plot[5] = {};
};
CASettings g_CASettings;

// A names column must hold text: message 194 and the reading stops.
bool takeNames(INT4& field) {
    field = mGetArgId(1);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, field) > 0)
        return true;
    mQueueMessage(MSG_TEXT_COLUMN_EXPECTED, ERROR_MSG);
    return false;
}

SubcommandStep takeCaKeyword(SubcommandLine& line) {
    CASettings& S = g_CASettings;
    const INT4 word = line.keyword;
    bool ok = true;
    if (word >= KW_CTAB && word <= KW_INER) {
        S.print[word - KW_CTAB] = true;
    } else if (word >= KW_RPCO && word <= KW_CSCO) {
        S.store[word - KW_RPCO] = mArgumentColumns();
    } else if (word >= KW_RPLO && word <= KW_ACPL) {
        S.plot[word - KW_RPLO] = true;
    } else {
        switch (word) {
        case KW_CONT:
            S.table = true;
            break;
        case KW_RNAM:
            ok = takeNames(S.rowNames);
            break;
        case KW_CNAM:
            ok = takeNames(S.columnNames);
            break;
        case KW_SRNA:
            ok = takeNames(S.supplementaryRowNames);
            break;
        case KW_SCNA:
            ok = takeNames(S.supplementaryColumnNames);
            break;
        case KW_RCRO:
            S.rowVariables = 2;
            break;
        case KW_CCRO:
            S.columnVariables = 2;
            break;
        case KW_NCOM:
            S.components = static_cast<INT4>(std::floor(mGetArgReal(1) + 0.5));
            break;
        case KW_RSUP:
            S.rowSupplementary = mArgumentColumns();
            break;
        case KW_CSUP:
            S.columnSupplementary = mArgumentColumns();
            break;
        case KW_SVTB:
            S.tableColumns = mArgumentColumns();
            break;
        case KW_SUPP:
            S.supplementaryPlot = true;
            break;
        case KW_AXES: {
            const INT4 count = mGetArgCount();
            if (count > kMaxAxesValues) {
                mPutErrorText(mStringText(MSG_YOU_CAN_SPECIFY_A_MAXIMUM_OF_15_AXES));
                ok = false;
            } else if (count % 2 != 0) {
                mPutErrorText(mStringText(MSG_YOU_MUST_SPECIFY_THE_AXES_IN_PAIRS));
                ok = false;
            } else {
                S.axes.clear();
                for (INT4 a = 1; a <= count; ++a)
                    S.axes.push_back(static_cast<INT4>(std::floor(mGetArgReal(a) + 0.5)));
            }
            break;
        }
        default:
            break;
        }
    }
    if (!ok || mGetErrorCount() > 0) {
        S.failed = true;
        return SubcommandStep::Stop;
    }
    return SubcommandStep::Next;
}

// Names columns must have as many rows as the points they name.
bool checkNames(INT4 names, INT4 count, const char* text) {
    if (names > 0 && mGetRCRowCtByRef(COLUMN_VARIABLE, names) != count) {
        mPutErrorText(text);
        return false;
    }
    return true;
}

void printTitled(const char* title, INT4 I, INT4 J, const CAArray& table, const CATableLayout& layout,
                 const CAArray& rowMargins, const CAArray& columnMargins, double grand) {
    mLineEnd();
    mLinePutText(title);
    mLineEnd();
    mLineEnd();
    mPrintCATable(I, J, table, layout, rowMargins, columnMargins, grand);
}

CATableLayout layoutOf(bool margins, bool grand, INT4 format, INT4 label) {
    const CASettings& S = g_CASettings;
    return {S.rowNames, S.columnNames, margins, margins, grand, format, label};
}

void note(const char* text) {
    mLinePutText(text);
    mLineEnd();
    mLineEnd();
}

} // namespace

void mParseCA() {
    g_CASettings = CASettings{};
    CASettings& S = g_CASettings;
    if (!mReadCorrespondenceCommand(2, S.inputs, kCaCommandWords, kCaCommandCodes, 29, takeCaKeyword))
        S.failed = true;
}

void mExecCA() {
    CASettings& S = g_CASettings;
    if (S.failed || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    INT4 I = 0, J = 0;
    CAArray P;
    if (!mBuildContingencyTable(S.inputs, S.table, S.rowVariables, S.columnVariables, I, J, P))
        return;
    if (!S.rowSupplementary.empty() && !mCheckSupplementary(1, S.rowSupplementary, J))
        return;
    if (!S.columnSupplementary.empty() && !mCheckSupplementary(2, S.columnSupplementary, I))
        return;
    if (!checkNames(S.rowNames, I, "Wrong number of row names") ||
        !checkNames(S.columnNames, J, "Wrong number of column names") ||
        !checkNames(S.supplementaryRowNames, static_cast<INT4>(S.rowSupplementary.size()),
                    "Wrong number of supplemental row names") ||
        !checkNames(S.supplementaryColumnNames, static_cast<INT4>(S.columnSupplementary.size()),
                    "Wrong number of supplemental column names"))
        return;
    mSetTitleOneList(STR_TITLE_SIMPLE_CA, S.inputs.data(), static_cast<INT4>(S.inputs.size()));
    mEchoPendingCommand();
    CAArray rowTotals, columnTotals;
    double N = 0.0;
    if (!mTableTotals(I, J, P, rowTotals, columnTotals, N, true))
        return;
    if (S.print[PRINT_CTAB]) {
        printTitled("Contingency Table", I, J, P, layoutOf(true, true, 0, 1), rowTotals, columnTotals, N);
        if (!S.rowSupplementary.empty()) {
            mLineEnd();
            mLinePutText("Supplementary Rows");
            mLineEnd();
            mLineEnd();
            mPrintSupplementaryData(1, J, S.rowSupplementary, S.supplementaryRowNames, S.columnNames);
        }
        if (!S.columnSupplementary.empty()) {
            mLineEnd();
            mLinePutText("Supplementary Columns");
            mLineEnd();
            mLineEnd();
            mPrintSupplementaryData(2, I, S.columnSupplementary, S.supplementaryColumnNames, S.rowNames);
        }
    }
    if (!S.tableColumns.empty() && !mStoreContingencyTable(S.tableColumns, I, J, P))
        return;
    CAArray rowProfiles, columnProfiles, r, c;
    if (S.print[PRINT_RPRO])
        mDivideByMargins(1, I, J, P, rowTotals, rowProfiles);
    if (S.print[PRINT_CPRO])
        mDivideByMargins(2, I, J, P, columnTotals, columnProfiles);
    const CAArray grand = {N};
    mDivideByMargins(2, I, 1, rowTotals, grand, r);
    mDivideByMargins(2, J, 1, columnTotals, grand, c);
    if (S.print[PRINT_RPRO])
        printTitled("Row Profiles", I, J, rowProfiles, layoutOf(true, false, 3, 2), r, c, 0.0);
    if (S.print[PRINT_CPRO])
        printTitled("Column Profiles", I, J, columnProfiles, layoutOf(true, false, 3, 2), r, c, 0.0);
    CAInertia inertia;
    if (!mExpectedAndInertia(I, J, P, r, c, N, inertia))
        return;
    // A row or column at the average profile has zero distances: its totals are 0, not refused.
    CAArray chiRows, chiColumns, inertiaRows, inertiaColumns;
    double chiTotal = 0.0, inertiaTotal = 0.0;
    mTableTotals(I, J, inertia.chiSquare, chiRows, chiColumns, chiTotal, false);
    mTableTotals(I, J, inertia.relative, inertiaRows, inertiaColumns, inertiaTotal, false);
    if (S.print[PRINT_EXPE])
        printTitled("Expected Frequencies", I, J, inertia.expected, layoutOf(false, false, 2, 0), {}, {},
                    0.0);
    if (S.print[PRINT_DIFF])
        printTitled("Observed - Expected Frequencies", I, J, inertia.difference, layoutOf(false, false, 2, 0),
                    {}, {}, 0.0);
    if (S.print[PRINT_CHIS])
        printTitled("Chi-Square Distances", I, J, inertia.chiSquare, layoutOf(true, true, 3, 1), chiRows,
                    chiColumns, chiTotal);
    if (S.print[PRINT_INER])
        printTitled("Relative Inertias", I, J, inertia.relative, layoutOf(true, true, 3, 1), inertiaRows,
                    inertiaColumns, 1.0);
    CADecomposition d;
    if (!mCADecompose(I, J, N, P, r, c, d))
        return;
    INT4 ncom = S.components;
    if (d.K < ncom) {
        ncom = d.K;
        note((std::string("* NOTE * ") + mStringText(MSG_NOTE_FEWER_COMPONENTS_THAN_REQUESTED)).c_str());
    }
    for (std::vector<INT4>& list : S.store)
        if (static_cast<INT4>(list.size()) > ncom) {
            list.resize(static_cast<std::size_t>(ncom));
            note((std::string("* NOTE * ") + mStringText(MSG_NOTE_FEWER_COORDINATES_SAVED_THAN_REQUESTED))
                     .c_str());
        }
    const double T = inertia.total;
    mPrintInertiaTable(1, d.K, T, d.lambda);
    mPrintContributions(true, I, ncom, S.rowNames, r, inertiaRows, d.rowPrincipal, d.lambda, T);
    CASupplementary rows, columns;
    if (!S.rowSupplementary.empty()) {
        mSupplementaryCoordinates(S.rowSupplementary, J, ncom, d.columnStandard, c, N, d.lambda, rows);
        mPrintSupplementaryContributions(true, ncom, S.supplementaryRowNames, rows, d.lambda, T);
    }
    mPrintContributions(false, J, ncom, S.columnNames, c, inertiaColumns, d.columnPrincipal, d.lambda, T);
    if (!S.columnSupplementary.empty()) {
        mSupplementaryCoordinates(S.columnSupplementary, I, ncom, d.rowStandard, r, N, d.lambda, columns);
        mPrintSupplementaryContributions(false, ncom, S.supplementaryColumnNames, columns, d.lambda, T);
    }
    mLineEnd();
    const CAArray* blocks[4] = {&d.rowPrincipal, &d.rowStandard, &d.columnPrincipal, &d.columnStandard};
    const CASupplementary* sides[4] = {&rows, &rows, &columns, &columns};
    for (INT4 s = 0; s < 4; ++s) {
        if (S.store[s].empty())
            continue;
        const CASupplementary& side = *sides[s];
        const CAArray& extra = s % 2 == 0 ? side.principal : side.standard;
        if (!mStoreCoordinatesWithSupplementary(s < 2 ? I : J, S.store[s], *blocks[s], side.count, extra))
            return;
    }
    bool anyPlot = false;
    for (bool p : S.plot)
        anyPlot = anyPlot || p;
    if (!anyPlot)
        return;
    for (INT4 axis : S.axes)
        if (axis < 1 || axis > ncom) {
            mPutErrorText(mStringText(MSG_WRONG_AXES_PAIR_SPECIFIED));
            return;
        }
    if (S.supplementaryPlot && rows.count == 0 && columns.count == 0) {
        mLineEnd();
        mLinePutText(
            (std::string("* NOTE * ") + mStringText(MSG_NOTE_THERE_ARE_NO_SUPPLEMENTARY_POINTS_TO)).c_str());
        mLineEnd();
        S.supplementaryPlot = false;
    }
    CAPlotInput in;
    in.rows = I;
    in.columns = J;
    in.supplementaryRows = rows.count;
    in.supplementaryColumns = columns.count;
    in.axes = S.axes;
    in.plotSupplementary = S.supplementaryPlot;
    in.rowNames = S.rowNames;
    in.columnNames = S.columnNames;
    in.supplementaryRowNames = S.supplementaryRowNames;
    in.supplementaryColumnNames = S.supplementaryColumnNames;
    in.rowPrincipal = &d.rowPrincipal;
    in.columnPrincipal = &d.columnPrincipal;
    in.rowStandard = &d.rowStandard;
    in.columnStandard = &d.columnStandard;
    in.supplementaryRowPrincipal = &rows.principal;
    in.supplementaryRowStandard = &rows.standard;
    in.supplementaryColumnPrincipal = &columns.principal;
    in.supplementaryColumnStandard = &columns.standard;
    void (*const plots[5])(const CAPlotInput&) = {mPlotCARows, mPlotCAColumns, mPlotCASymmetric,
                                                  mPlotCAAsymmetricRows, mPlotCAAsymmetricColumns};
    for (INT4 k = 0; k < 5; ++k)
        if (S.plot[k])
            plots[k](in);
}

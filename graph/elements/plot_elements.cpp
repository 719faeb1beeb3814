#include "graph/elements/plot_elements.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/plot_lowess.h"
#include "graph/kit/range_error.h"
#include "graph/kit/region_state.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <vector>

const char kPlotKeywordWords[kPlotKeywordCount][5] = {"SYMB", "CONN", "PROJ", "AREA", "JITT", "NOJI", "LOWE"};
// The elements take up to three grouping columns, numeric or text (more are refused by the grouping reader
// with its own message); JITTER none or two reals.
const INT4 kPlotKeywordCodes[kPlotKeywordCount] = {10920, 10920, 10920, 10920, 211, 0, 10920};

INT4 (*g_ChartLineRecordCode)() = nullptr;

double g_PlotJitter[3] = {kMissingValue, kMissingValue, kMissingValue};

namespace {

constexpr double kDefaultJitter = 0.025;
// Any number of values in the attribute lists: one per group.
constexpr INT4 kListKind = 3, kPlotElementAnyCount = -1;

// Opens the element's record with its grouping reference, reads its attribute level and closes
// it. A refused grouping writes no record.
void groupedElement(INT4 code, const std::vector<LevelTable>& tables, INT4& ignored, INT4& abort,
                    CellStore& store) {
    INT4 groups[2] = {0, 0};
    mReadGroupColumns(groups, ignored, abort, store);
    if (ignored != 0 || mGetErrorCount() > 0)
        return;
    const double body[] = {static_cast<double>(groups[0]), static_cast<double>(groups[1])};
    mOpenSubcmdRecord(code, body, 2, store);
    mReadKeywordLevel(tables);
    mCloseSubcmdRecord(store);
}

} // namespace

void mReadPlotSymbolElement(INT4& ignored, INT4& abort, CellStore& store) {
    groupedElement(GREC_SYMBOL_ELEMENT, {mSymbolAttrTable(kPlotElementAnyCount)}, ignored, abort, store);
}

// The scatter plot's SYMBOL: outside an overlay its points may carry data labels (LABEL, ROWNUMBER
// and the label's text settings; TYPE, COLOR, SIZE and FONT stay the symbols').
// LABEL (a label column, texts or numbers; none: the response values) and ROWNUMBER (the row
// numbers): item 107. The level is read inside PLOT, whose data labels take both words.
LevelTable mPlotLabelTable() {
    LevelTable t;
    t.words = "LABEROWN";
    t.codes = {10968, 0};
    t.read = [](INT4 position, INT4& ignored, INT4& abort) {
        double out[3] = {0, 0, 0};
        mReadLabelArgs(0, 1, kPlotElementAnyCount, 3, out, ignored, abort, g_CellStore);
        if (ignored != 0 || mGetErrorCount() > 0)
            return;
        g_XYLimits.rowNames = position == 2 ? 1 : 0;
        const double words[4] = {107, out[0], out[1], out[2]};
        mAddSubcmdValue(words, 4, g_CellStore);
    };
    return t;
}

static void readPlotSymbolWithLabels(INT4& ignored, INT4& abort, CellStore& store) {
    std::vector<LevelTable> tables = {mSymbolAttrTable(kPlotElementAnyCount)};
    if (g_OverlayMode == 0 && g_GraphDimension != 3) {
        tables.push_back(mPlotLabelTable());
        tables.push_back(mTextAttrTable(kPlotElementAnyCount));
    }
    groupedElement(GREC_SYMBOL_ELEMENT, tables, ignored, abort, store);
}

void mReadConnectElement(INT4& ignored, INT4& abort, CellStore& store) {
    mResetSubcmdFlags();
    const INT4 code = g_ChartLineRecordCode != nullptr ? g_ChartLineRecordCode() : GREC_CONNECT;
    groupedElement(
        code, {mLineAttrTable(kListKind, kPlotElementAnyCount), mStepOrderTable(true), mStatLineTable(false)},
        ignored, abort, store);
}

void mReadProjectElement(INT4& ignored, INT4& abort, CellStore& store) {
    groupedElement(GREC_PROJECT, {mLineAttrTable(kListKind, kPlotElementAnyCount), mDirectionBaseTable(0, 1)},
                   ignored, abort, store);
}

void mReadAreaElement(INT4& ignored, INT4& abort, CellStore& store) {
    mResetSubcmdFlags();
    groupedElement(
        GREC_AREA,
        {mFillAttrTable(kListKind, kPlotElementAnyCount), mDirectionBaseTable(0, 1), mStepOrderTable(true)},
        ignored, abort, store);
}

void mReadLowessElement(INT4& ignored, INT4& abort, CellStore& store) {
    groupedElement(kLowessRecord, {mLowessTable(), mLineAttrTable(kListKind, kPlotElementAnyCount)}, ignored,
                   abort, store);
}

void mResetPlotJitter() {
    for (double& f : g_PlotJitter)
        f = kMissingValue;
}

void mReadPlotJitter(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    const INT4 count = mGetNumberOfArgs();
    if (count == 0) {
        g_PlotJitter[0] = g_PlotJitter[1] = kDefaultJitter;
        return;
    }
    if (count != 2) {
        mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
        return;
    }
    const double x = mGetArgReal(1), y = mGetArgReal(2);
    if (!(x >= 0.0 && x <= 1.0) || !(y >= 0.0 && y <= 1.0)) {
        mReportRangeError(1, 0.0, 1.0, 1);
        mIgnoreSubcommand(0, ignored, abort);
        return;
    }
    g_PlotJitter[0] = x;
    g_PlotJitter[1] = y;
}

void mApplyPlotKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    g_GraphDraw.elementSeen = 1;
    switch (position) {
    case PKEY_SYMBOL:
        readPlotSymbolWithLabels(ignored, abort, store);
        return;
    case PKEY_CONNECT:
        mReadConnectElement(ignored, abort, store);
        return;
    case PKEY_PROJECT:
        mReadProjectElement(ignored, abort, store);
        return;
    case PKEY_AREA:
        mReadAreaElement(ignored, abort, store);
        return;
    case PKEY_JITTER:
        mReadPlotJitter(ignored, abort);
        return;
    case PKEY_NOJITTER:
        mResetPlotJitter();
        return;
    case PKEY_LOWESS:
        mReadLowessElement(ignored, abort, store);
        return;
    default:
        return;
    }
}

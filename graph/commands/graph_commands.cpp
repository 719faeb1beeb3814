#include "graph/commands/graph_commands.h"
#include "graph/kit/region_state.h"
#include "graph/surfaces/mixture_contour_plot.h"

#include "base/missing_value.h"
#include "command/command_dictionary.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/elements/legends.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/symbols.h"
#include "graph/files/graph_file_commands.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/frame_elements.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/subcommand_args.h"
#include "graph/requests/time_scale_readers.h"
#include "graph/surfaces/contour_keywords.h"
#include "graph/surfaces/contour_plot.h"
#include "graph/surfaces/design_model_plot.h"
#include "graph/surfaces/simplex_design_plot.h"
#include "graph/surfaces/three_d_plots.h"
#include "graph/types/box_plot.h"
#include "graph/types/chart.h"
#include "graph/types/histogram.h"
#include "graph/types/matrix_plot.h"
#include "graph/types/plot_drawer.h"
#include "graph/types/request_drawers.h"
#include "graph/types/ts_plot.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<GraphRecord> g_lastRecords;

// The time series, matrix and box plots read the graph-level subcommands only.
constexpr INT4 kDrawTsPlot = 101, kDrawMatrixPlot = 102, kDrawBoxplot = 103, kDrawChart = 104,
               kDrawContour = GRAPH_KEYWORDS_CONTOUR;

// Whether the command line ends with ";": the graph list's scan stands past the terminator, so
// the line's last character that is not blank decides.
bool subcommandsFollow() {
    const char* line = g_FreeReadState.lineBuffer;
    for (std::size_t i = sizeof g_FreeReadState.lineBuffer; i > 0; --i)
        if (line[i - 1] != ' ' && line[i - 1] != '\0')
            return line[i - 1] == ';';
    return false;
}

// The graph-level subcommands, read in a keyword list of their own so that the sub-subcommand
// levels of element subcommands can hand a graph-level word back; a histogram's own keywords follow
// the graph-level ones. False when ABORT or a refusal stopped the command.
bool readSubcommands(INT4 drawer) {
    std::vector<std::string> words;
    std::vector<INT4> codes;
    mGraphKeywordTable(words, codes);
    if (drawer == DRAWER_HISTOGRAM)
        for (INT4 k = 0; k < kHistogramKeywordCount; ++k) {
            words.emplace_back(kHistogramKeywordWords[k]);
            codes.push_back(kHistogramKeywordCodes[k]);
        }
    if (drawer == kDrawChart)
        for (INT4 k = 0; k < kChartKeywordCount; ++k) {
            words.emplace_back(kChartKeywordWords[k]);
            codes.push_back(kChartKeywordCodes[k]);
        }
    if (drawer == DRAWER_PLOT) {
        for (INT4 k = 0; k < kPlotKeywordCount; ++k) {
            words.emplace_back(kPlotKeywordWords[k]);
            codes.push_back(kPlotKeywordCodes[k]);
        }
        words.emplace_back("XYSA"); // XYSAME: both axes get one scale
        codes.push_back(0);
    }
    const bool designContour = drawer == GRAPH_KEYWORDS_DESIGN_CONTOUR,
               designSurface = drawer == GRAPH_KEYWORDS_DESIGN_SURFACE,
               mixtureContour = drawer == GRAPH_KEYWORDS_MIXTURE_CONTOUR,
               mixtureSurface = drawer == GRAPH_KEYWORDS_MIXTURE_SURFACE,
               mixtureTrace = drawer == GRAPH_KEYWORDS_MIXTURE_TRACE;
    if (designContour || mixtureContour)
        drawer = kDrawContour;
    if (designSurface || mixtureSurface)
        drawer = GRAPH_KEYWORDS_SURFACE;
    if (drawer == kDrawContour)
        for (INT4 k = 0; k < kContourKeywordCount; ++k) {
            words.emplace_back(kContourKeywordWords[k]);
            codes.push_back(kContourKeywordCodes[k]);
        }
    if (drawer == GRAPH_KEYWORDS_3DPLOT || drawer == GRAPH_KEYWORDS_SURFACE) {
        const bool surface = drawer == GRAPH_KEYWORDS_SURFACE;
        for (std::size_t k = 0; k < m3DPlotKeywords(surface).size(); ++k) {
            words.push_back(m3DPlotKeywords(surface)[k]);
            codes.push_back(m3DPlotKeywordCodes(surface)[k]);
        }
        // the mixture surface plot sizes its mesh with NMESH only
        if (mixtureSurface)
            for (std::size_t k = 0; k < words.size(); ++k)
                if (k >= static_cast<std::size_t>(kGraphKeywordCount) &&
                    (words[k] == "MESH" || words[k] == "REGU" || words[k] == "IRRE")) {
                    words[k] = "@@@@";
                    codes[k] = -1;
                }
    }
    // the design plot's own keywords come after the contour or surface ones
    const INT4 designStart = static_cast<INT4>(words.size());
    if (designContour || designSurface)
        for (INT4 k = 0; k < kDesignPlotKeywordCount; ++k) {
            words.emplace_back(kDesignPlotKeywordWords[k]);
            codes.push_back(kDesignPlotKeywordCodes[k]);
        }
    if (mixtureContour)
        for (INT4 k = 0; k < kMixtureKeywordCount; ++k) {
            words.emplace_back(kMixtureKeywordWords[k]);
            codes.push_back(kMixtureKeywordCodes[k]);
        }
    if (mixtureTrace)
        for (INT4 k = 0; k < kMixtureTraceKeywordCount; ++k) {
            words.emplace_back(kMixtureTraceKeywordWords[k]);
            codes.push_back(kMixtureTraceKeywordCodes[k]);
        }
    if (mixtureSurface)
        for (INT4 k = 0; k < kMixtureKeywordCount; ++k) {
            const INT4 code = kMixtureSurfaceKeywordCodes[k];
            words.emplace_back(code < 0 ? "@@@@" : kMixtureKeywordWords[k]);
            codes.push_back(code);
        }
    if (drawer == GRAPH_KEYWORDS_SIMPLEX)
        for (INT4 k = 0; k < kSimplexKeywordCount; ++k) {
            words.emplace_back(kSimplexKeywordWords[k]);
            codes.push_back(kSimplexKeywordCodes[k]);
        }
    if (drawer == kDrawMatrixPlot)
        for (INT4 k = 0; k < kMatrixKeywordCount; ++k) {
            words.emplace_back(kMatrixKeywordWords[k]);
            codes.push_back(0);
        }
    if (drawer == kDrawBoxplot) {
        words.emplace_back("SYMB");
        codes.push_back(kPlotKeywordCodes[0]);
    }
    if (drawer == kDrawTsPlot) {
        for (INT4 k = 0; k < kTimeScaleKeywordCount; ++k) {
            words.emplace_back(kTimeScaleKeywordWords[k]);
            codes.push_back(kTimeScaleKeywordCodes[k]);
        }
        // the data display: the scatter plot's SYMBOL, CONNECT, PROJECT and AREA
        for (INT4 k = PKEY_SYMBOL; k <= PKEY_AREA; ++k) {
            words.emplace_back(kPlotKeywordWords[k - 1]);
            codes.push_back(kPlotKeywordCodes[k - 1]);
        }
    }
    if (g_GraphLayoutSteps.readGsave == nullptr) { // no graph files yet
        words[static_cast<std::size_t>(GKEY_GSAVE - 1)] = "@@@@";
        codes[static_cast<std::size_t>(GKEY_GSAVE - 1)] = -1;
    }
    std::string packed;
    for (const std::string& w : words)
        packed += w;
    mBeginKeywordList(1, packed.data(), static_cast<INT4>(words.size()));
    bool stopped = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = packed.data(),
        .codes = codes.data(),
        .count = static_cast<INT4>(words.size()),
        .maxLines = 30000,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .beforeLine = [] { mResetKeywordList(); },
        .onKeyword =
            [&](SubcommandLine& line) {
                INT4 ignored = 0, abort = 0;
                mTakeLevelEnd();
                if (mixtureTrace && line.entry() > designStart)
                    mApplyMixtureTraceKeyword(line.entry() - designStart, ignored, abort);
                else if ((mixtureContour || mixtureSurface) && line.entry() > designStart)
                    mApplyMixtureKeyword(line.entry() - designStart, ignored, abort);
                else if ((designContour || designSurface) && line.entry() > designStart)
                    mApplyDesignPlotKeyword(line.entry() - designStart, ignored, abort);
                else if (drawer == GRAPH_KEYWORDS_SIMPLEX && line.entry() > designStart)
                    mApplySimplexKeyword(line.entry() - designStart, ignored, abort);
                else if (line.entry() > kGraphKeywordCount + kPlotKeywordCount && drawer == DRAWER_PLOT)
                    mReadXYSameLevel(ignored, abort);
                else if (line.entry() > kGraphKeywordCount && drawer == DRAWER_PLOT)
                    mApplyPlotKeyword(line.entry() - kGraphKeywordCount, ignored, abort, g_CellStore);
                else if (line.entry() > kGraphKeywordCount + kTimeScaleKeywordCount && drawer == kDrawTsPlot)
                    mApplyPlotKeyword(line.entry() - kGraphKeywordCount - kTimeScaleKeywordCount, ignored,
                                      abort, g_CellStore);
                else if (line.entry() > kGraphKeywordCount && drawer == kDrawTsPlot)
                    mApplyTimeScaleKeyword(line.entry() - kGraphKeywordCount, ignored, abort);
                else if (line.entry() > kGraphKeywordCount &&
                         (drawer == GRAPH_KEYWORDS_3DPLOT || drawer == GRAPH_KEYWORDS_SURFACE))
                    mApply3DKeyword(line.entry() - kGraphKeywordCount, drawer == GRAPH_KEYWORDS_SURFACE,
                                    ignored, abort);
                else if (line.entry() > kGraphKeywordCount && drawer == kDrawContour)
                    mApplyContourKeyword(line.entry() - kGraphKeywordCount, ignored, abort);
                else if (line.entry() > kGraphKeywordCount && drawer == kDrawBoxplot)
                    mReadBoxplotSymbolElement(ignored, abort, g_CellStore);
                else if (line.entry() > kGraphKeywordCount && drawer == kDrawMatrixPlot)
                    mApplyMatrixKeyword(line.entry() - kGraphKeywordCount);
                else if (line.entry() > kGraphKeywordCount && drawer == kDrawChart)
                    mApplyChartKeyword(line.entry() - kGraphKeywordCount, ignored, abort, g_CellStore);
                else if (line.entry() > kGraphKeywordCount)
                    mApplyHistogramKeyword(line.entry() - kGraphKeywordCount, ignored, abort, g_CellStore);
                else
                    mApplyGraphKeyword(line.entry(), ignored, abort, g_CellStore);
                // GSAV's own lines may have ended the subcommands.
                if (line.entry() == GKEY_GSAVE && mGsaveEndedSubcommands() >= 0)
                    line.last = mGsaveEndedSubcommands();
                return mStepAfterKeyword(abort, stopped);
            },
    });
    mEndKeywordList();
    return !stopped && end != SubcommandEnd::Aborted && end != SubcommandEnd::Refused &&
           end != SubcommandEnd::Stopped;
}

// A chart's or a boxplot's axis of categories (direction 1, TRANSPOSE turns it), which the TICK
// checks take as categorical: a chart's category column is the first data column of its first
// graph (the single column of a chart of counts), a boxplot's the column it groups by.
void markCategoryAxis(INT4 drawer) {
    if ((drawer != kDrawChart && drawer != kDrawBoxplot) || g_GraphCount < 1)
        return;
    GraphDimensionResult dims[3];
    mGetRequestGraph(1, dims, g_CellStore);
    const INT4 category = dims[0].variable > 0   ? dims[0].variable
                          : drawer == kDrawChart ? dims[1].variable
                                                 : 0;
    if (category <= 0)
        return;
    g_FrameSettings.categorical[0] = 1;
    g_FrameSettings.categoryColumn[0] = category;
}

void runGraphCommand(INT4 drawer) {
    const INT4 top = mBeginGraphCommand();
    mParseGraphList();
    if (mGetErrorCount() == 0)
        markCategoryAxis(drawer);
    if (mGetErrorCount() == 0) {
        const bool goOn = mReadGraphCommandSubcommands(drawer);
        // the axis limits of MINIMUM and MAXIMUM, for this command only
        const GraphState saved = g_GraphState;
        g_GraphState.xMinimum = g_FrameSettings.axisMinimum[0];
        g_GraphState.xMaximum = g_FrameSettings.axisMaximum[0];
        g_GraphState.yMinimum = g_FrameSettings.axisMinimum[1];
        g_GraphState.yMaximum = g_FrameSettings.axisMaximum[1];
        for (INT4 g = 1; goOn && g <= g_GraphCount; ++g) {
            g_GraphNumber = g;
            GraphDimensionResult dims[3];
            mGetRequestGraph(g, dims, g_CellStore);
            std::copy(dims, dims + 3, g_GraphRequest.dimension);
            if (g == 1 && (drawer == DRAWER_PLOT || drawer == DRAWER_HISTOGRAM))
                mCheckSameWithDateTime();
            if (drawer == DRAWER_HISTOGRAM)
                mDrawHistogram(0, dims);
            else if (drawer == kDrawTsPlot)
                mDrawTSPlot(dims);
            else if (drawer == kDrawMatrixPlot)
                mDrawMatrixPlot(dims);
            else if (drawer == kDrawBoxplot)
                mDrawBoxplot(2, dims);
            else if (drawer == kDrawChart)
                mDrawChart(dims);
            else if (drawer == kDrawContour)
                mDrawContour(1, dims);
            else
                mDrawPlot(0, dims);
        }
        if (drawer == kDrawMatrixPlot && goOn && g_GraphCount > 0)
            mFinishMatrixPlot();
        g_GraphState = saved;
    }
    mEndGraphCommand(top);
}

// The command line's graph list made into a matrix of columns before it is parsed: a plain list
// is put in parentheses; a list in parentheses needs "*".
bool rewriteMatrixList() {
    FreeReadState& r = g_FreeReadState;
    std::string text(r.lineBuffer, r.lineBuffer + std::max<INT4>(r.lastNonBlank, 0));
    // "&" or "++" asks for the next line (prompted and echoed), which takes the mark's place
    const INT4 scanPosition = r.scanPosition;
    for (std::size_t mark = mFindMatrixContinuation(text); mark != std::string::npos;
         mark = mFindMatrixContinuation(text)) {
        // the statement stays the MATRIXPLOT command while its next line is read
        if (mReadContinuationLine() > 0) {
            text.resize(mark);
            break;
        }
        mSpliceMatrixContinuation(
            text, mark, std::string(r.lineBuffer, r.lineBuffer + std::max<INT4>(r.lastNonBlank, 0)));
        if (text.size() + 2 >= sizeof r.lineBuffer) { // no room for the list and its parentheses
            mQueueMessage(MSG_LIST_TOO_LONG, ERROR_MSG);
            return false;
        }
    }
    r.scanPosition = scanPosition;
    r.continuationPending = false;
    const std::size_t joined = text.size();
    const INT4 message = mRewriteMatrixPlotList(text);
    if (message != 0) {
        mQueueMessage(message, ERROR_MSG);
        return false;
    }
    if (text.size() >= sizeof r.lineBuffer)
        return true; // no room to insert: the parser reads the list as typed
    mSetupMatrixFromList(text.size() > joined ? 1 : 2);
    // the whole command in the line, blank after it
    const std::size_t used =
        static_cast<std::size_t>(std::clamp<INT4>(r.lastNonBlank, 0, sizeof r.lineBuffer));
    if (used > text.size())
        std::fill(r.lineBuffer + text.size(), r.lineBuffer + used, ' ');
    std::copy(text.begin(), text.end(), r.lineBuffer);
    r.lastNonBlank = static_cast<INT4>(text.size());
    if (r.lineLength < r.lastNonBlank)
        r.lineLength = r.lastNonBlank;
    return true;
}

} // namespace

void mExecPlotCommand() {
    runGraphCommand(DRAWER_PLOT);
}

void mExecHistogramCommand() {
    runGraphCommand(DRAWER_HISTOGRAM);
}

void mExecBoxplotCommand() {
    runGraphCommand(kDrawBoxplot);
}

void mExecChartCommand() {
    runGraphCommand(kDrawChart);
    // the settings and columns go with the command; the bars stay for a look
    mResetChartSettings();
    g_ChartColumns = ChartColumns{0, 0, kMissingValue};
}

void mExecContourCommand() {
    mResetContourValues();
    runGraphCommand(kDrawContour);
    mResetContourValues();
}

void mExecTsPlotCommand() {
    mResetTsPlotState();
    g_TimeSeriesPlotFlag = 1; // its frame subcommands take the time scale's directions
    runGraphCommand(kDrawTsPlot);
    mResetTsPlotState();
}

void mExecMatrixPlotCommand() {
    mResetMatrixPlotState();
    g_OverlayMode = 0; // every panel is a figure of its own
    g_MatrixPlotMode = 1;
    if (!rewriteMatrixList()) {
        // cleared here: a PLOT that followed in matrix mode would never show its window
        mResetMatrixPlotState();
        return;
    }
    runGraphCommand(kDrawMatrixPlot);
    mResetMatrixPlotState();
}

INT4 mBeginGraphCommand() {
    INT4 top = 0;
    mGetCellStoreTop(top);
    g_lastRecords.clear();
    g_GraphDimension = 2;
    g_GraphNumber = 0;
    mInitGraphState();
    mResetHistogramSettings();
    mResetLegendSettings();
    mResetSymbolSettings();
    mResetPlotJitter();
    mResetChartState();
    return top;
}

bool mReadGraphCommandSubcommands(const INT4& keywords) {
    const bool subcommands = subcommandsFollow();
    mBeginSubcmdRecords(g_CellStore);
    // each subcommand line leaves its own word as the statement's word; the drawers ask for
    // the command's (a last line "LABEL." read as the command would draw as in LAYOUT)
    char commandWord[4];
    std::memcpy(commandWord, g_StatementState.szCommandWord, 4);
    const bool goOn = !subcommands || readSubcommands(keywords);
    std::memcpy(g_StatementState.szCommandWord, commandWord, 4);
    g_lastRecords = mDecodeRequestRecords(g_GraphRequest.areaStart, g_GraphRequest.recordCount, g_CellStore);
    return goOn;
}

void mEndGraphCommand(const INT4& top) {
    // the command's graph records and subcommand records go with it
    g_GraphCount = 0;
    g_GraphNumber = 0;
    g_GraphRequest = GraphRequestState{};
    mReleaseWorkStackTo(top);
}

const std::vector<GraphRecord>& mGraphCommandRecords() {
    return g_lastRecords;
}

void mInstallGraphCommandSteps() {
    g_GraphCommandSteps.begin = mBeginGraphCommand;
    g_GraphCommandSteps.readSubcommands = mReadGraphCommandSubcommands;
    g_GraphCommandSteps.end = mEndGraphCommand;
}

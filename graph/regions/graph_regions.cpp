#include "graph/regions/graph_regions.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/command_dictionary.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "graph/files/graph_file_commands.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/requests/annotation_state.h"
#include "graph/requests/attribute_defaults.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// LAYOUT's skip flag: set by its reader when the executor must not run (ABORT, a refused line).
bool g_LayoutSkip = false;
} // namespace

namespace {
INT4& layoutMode() {
    return g_EngineWords.layoutMode;
}

bool regionErrorsPending() {
    return mGetErrorCount() != 0;
}

bool regionCommandIs(const char* word, size_t letters) {
    return std::strncmp(g_StatementState.szCommandWord, word, letters) == 0;
}

bool laterOverlaid() {
    return mLaterOverlaidGraph();
}

bool mixtureContour() {
    return g_MixContourMode != 0 || g_OverlaidContourMode != 0;
}

INT4 countRecords(INT4 code) {
    return g_GraphLayoutSteps.countRecords ? g_GraphLayoutSteps.countRecords(code) : 0;
}

void loadLast(INT4 code) {
    if (g_GraphLayoutSteps.loadLastRecord)
        g_GraphLayoutSteps.loadLastRecord(code);
}

void resetFillAndLine() {
    if (g_GraphLayoutSteps.resetFillAndLine)
        g_GraphLayoutSteps.resetFillAndLine();
}

void selectFill(INT4 group) {
    if (g_GraphLayoutSteps.selectFillAttributes)
        g_GraphLayoutSteps.selectFillAttributes(group);
}

void plainLine(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

// A 5-point filled box through the corners in the order given.
void drawBox(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    double x[5] = {x1, x2, x3, x4, x1}, y[5] = {y1, y2, y3, y4, y1};
    mDrawArea(5, x, y);
}

void windowClear(const char* path) {
    mGrOpenSegment(GrText(path));
    mGrSetWindow(-1.0, 1.0, -1.0, 1.0);
    mGrSetWindowPattern(GrText("clear"));
}

void createAndFront(const char* path) {
    mGrOpenSegment(GrText(path));
    mGrCloseSegment();
    mGrBringToFront(GrText(path));
}

// Cancels the graph for a user break and raises the error state.
bool breakPending() {
    mYieldAndCheckBreak();
    if (g_bUserBreak == 0)
        return false;
    mCancelCurrentGraph();
    mQueueMessage(0, ERROR_GRADE_MSG);
    return true;
}
} // namespace

void mKeepLayoutSaveName(const INT4& mode) {
    if (mode == 1)
        g_LayoutSaveName = g_GsaveFileName.substr(0, 260);
    else if (mode == 2 && !g_LayoutSaveName.empty())
        g_GsaveFileName = g_LayoutSaveName;
}

void mSetupGraphLayout() {
    if (regionErrorsPending())
        return;
    if (g_GraphSaveMode > 0) {
        // one file per graph when the graphs are pictures of their own; a matrix plot's panels
        // are graphs of one picture, which goes to one file under the name given
        if (!regionCommandIs("LA", 2) && g_GraphCount > 1 && g_OverlayMode == 0 && g_MatrixPlotMode == 0)
            g_GraphSaveMode = 2;
        if (layoutMode() == 1)
            g_GraphSaveMode = 1;
    }
    if (layoutMode() == 0) {
        if (g_KitStarted == 0) {
            mInitGraphicsKit();
            if (regionErrorsPending())
                return;
        }
        if (g_GraphWindowOpen == 0) {
            mCreateGraphWindow();
            if (regionErrorsPending())
                return;
            mDefineDefaultAttrSets();
            mLoadAttributeLimits();
        }
    }
    if (regionErrorsPending())
        return;
    if (g_ClipRegions.region1Defined != 1) {
        INT4 n = 1;
        const double page[4] = {0, 1, 0, 1};
        mRegisterClipRegion(page, 0, n);
        g_FigureClipRegion = n;
    }
    // texts shrink with the figure's size on the page (the FIGURE record is loaded with the
    // figure segment)
    g_TextScale = mFigureTextScale();
    if (!regionCommandIs("LA", 2)) {
        mSetupFigureSegment();
        g_TextScale = mFigureTextScale();
        mDrawDataRegionBox();
        mSetupLegendPosition();
        if (g_SkipAxisScales == 0 && g_GraphLayoutSteps.axisScales)
            g_GraphLayoutSteps.axisScales();
        if (mixtureContour())
            mDrawSimplexDataRegion();
    }
    if (g_GraphDimension == 3) {
        mSetBoxFaceFlags();
        mFinishViewAspect();
        mGrOpenSegment(GrText("Object"));
        mSetIntUserOption("3D", 1);
        mGrCloseSegment();
    }
}

void mSetupOptiPlotLayout() {
    if (regionErrorsPending())
        return;
    if (g_ClipRegions.region1Defined != 1) {
        INT4 n = 1;
        const double page[4] = {0, 1, 0, 1};
        mRegisterClipRegion(page, 0, n);
        g_FigureClipRegion = n;
    }
    mSetupFigureSegment();
    g_TextScale = mFigureTextScale();
}

void mSetupFigureSegment() {
    if (regionErrorsPending() || laterOverlaid())
        return;
    mBuildLightsSegment();
    mOpenNumberedSegment(".", "Figure");
    if (g_MixContourMode != 0 || g_MixSurfaceMode != 0 || g_OverlaidContourMode != 0)
        mGrSetVisibility(GrText("cutting planes = off"));
    mGrSetWindow(-1.0, 1.0, -1.0, 1.0);
    mGrSetWindowPattern(GrText("clear"));
    mSetIntUserOption("ViewInFigureCoord", 0);
    INT4 v = g_ViewInFigure != 0 ? 1 : 0;
    windowClear("region/legend");
    mSetIntUserOption("ViewInFigureCoord", v);
    mGrCloseSegment();
    if (g_GraphDimension != 3) {
        windowClear("object/data");
        mSetIntUserOption("ViewInFigureCoord", v);
        mGrCloseSegment();
    } else {
        mGrOpenSegment(GrText("Object"));
        mSetCameraChecked();
        mSetHiddenSurfaceOptions();
        mGrOpenSegment(GrText("Data"));
        mSetLightingInterpolation();
        mGrCloseSegment();
        mGrSetTextFont(GrText("no transforms"));
        mGrSetTextFont(GrText("no rotation"));
        mGrSetTextPath(1.0, 0.0, 0.0);
        mGrCloseSegment();
    }
    INT4 records = countRecords(17);
    resetFillAndLine();
    if (records > 0)
        loadLast(17);
    mOpenDrawingSegment("Region/Figure Box");
    if (regionErrorsPending())
        return;
    if (g_ViewInFigure == 0) {
        g_FigureClipRegion = 1;
    } else {
        double rect[4] = {g_FigureRegion[0], g_FigureRegion[3], g_FigureRegion[1], g_FigureRegion[4]};
        mRegisterClipRegion(rect, 1, g_FigureClipRegion);
    }
    mApplyClipping(g_FigureClipRegion);
    // The figure box is drawn 3 colours after the kit's first line colour, whatever the last
    // drawing of an earlier figure of the page left current: counting from that colour shifted
    // each figure of a layout to another colour (blue, yellow, navy, olive, ...).
    mSetLineColorIndex(LineAttrSet{}.color + 3);
    mSetFaceColorIndex(g_GraphDraw.current.fillColor);
    if (records > 0)
        selectFill(1);
    // the panels of a matrix plot share one page: only the first draws the box, whose filled
    // face would hide the panels drawn before a later one
    if (g_MatrixPlotMode == 0 || g_MatrixPlotPhase == 0)
        drawBox(0, 0, 1, 0, 1, 1, 0, 1);
    mCloseDrawingSegment();
}

void mDrawDataRegionBox() {
    if (regionErrorsPending() || laterOverlaid())
        return;
    INT4 records = countRecords(18);
    const DataRegionFit& fit = g_FitDataRegion;
    double left = 0.0, bottom = 0.0;
    if (fit.edges && g_MatrixPlotMode == 0 && (records == 0 || fit.overRequestRegion))
        fit.edges(left, bottom);
    mOpenDrawingSegment("Region/Data Box");
    if (regionErrorsPending())
        return;
    // a matrix panel's cell leaves the room below the grid that the labels measure in this figure
    if (g_MatrixPlotMode != 0 && g_GraphLayoutSteps.fitMatrixPanel)
        g_GraphLayoutSteps.fitMatrixPanel();
    mApplyClipping(g_FigureClipRegion);
    resetFillAndLine();
    mSetLineColorIndex(g_KitState.line.color);
    mSetFaceColorIndex(g_GraphDraw.current.fillColor);
    if (records > 0) {
        loadLast(18);
        selectFill(1);
    }
    if (left > g_DataRegion[0]) {
        g_DataArea[0] += left - g_DataRegion[0];
        g_DataRegion[0] = left;
    }
    if (bottom > g_DataRegion[1] && bottom < g_DataRegion[4]) {
        g_DataArea[1] += bottom - g_DataRegion[1];
        g_DataRegion[1] = bottom;
    }
    // an automatic legend that would run past the figure's right edge takes room from the data
    // region's right, which keeps at least 60% of its width
    if (fit.legendWidth && g_MatrixPlotMode == 0 && g_LegendRegion[0] == kMissingValue && records == 0) {
        const double over = g_DataRegion[3] + kLegendGap + fit.legendWidth() - kLegendRightLimit;
        const double give = std::min(over, 0.4 * (g_DataRegion[3] - g_DataRegion[0]));
        if (give > 0) {
            g_DataRegion[3] -= give;
            g_DataArea[2] -= give;
        }
    }
    // (a simplex design plot's data region is its triangle, drawn by the plot, as in the
    // mixture contour plots)
    // (each panel of a matrix plot is boxed, as the whole region of a plain plot is)
    if (!mixtureContour() && g_Annotation.simplexDesign == 0 && g_GraphDimension != 3) {
        const double* d = g_DataRegion;
        drawBox(d[0], d[1], d[3], d[1], d[3], d[4], d[0], d[4]);
    }
    mCloseDrawingSegment();
}

void mSetupLegendPosition() {
    if (regionErrorsPending() || laterOverlaid())
        return;
    if (countRecords(19) > 0)
        loadLast(19);
    if (g_LegendRegion[0] == kMissingValue) {
        g_LegendAnchor[0] = g_DataRegion[3] + kLegendGap;
        g_LegendAnchor[1] = g_DataRegion[4];
    }
    g_LegendExtent[3] = g_LegendExtent[4] = g_LegendAnchor[0];
    g_LegendExtent[0] = g_LegendExtent[1] = g_LegendExtent[2] = g_LegendAnchor[1];
    g_GraphFigureNumber = ++g_FigureCount;
    // a new figure's legend lists no symbol groups yet
    if (g_GraphLayoutSteps.startFigureLegend)
        g_GraphLayoutSteps.startFigureLegend();
}

void mDrawLegendBox() {
    if (regionErrorsPending() || laterOverlaid() || g_GraphFigureNumber == 0)
        return;
    INT4 records = countRecords(19);
    mOpenDrawingSegment("Region/Legend Box");
    if (!mixtureContour()) {
        INT4 dim = g_GraphDimension;
        g_GraphDimension = 2;
        mApplyClipping(g_FigureClipRegion);
        g_GraphDimension = dim;
    }
    if (g_LegendBoxState == 0) {
        double left, right, top, bottom;
        const double* e = g_LegendExtent;
        if (records > 0) {
            for (INT4 i = 0; i < records; ++i) {
                resetFillAndLine();
                loadLast(19);
                mSetLineColorIndex(g_KitState.line.color);
                mSetFaceColorIndex(g_GraphDraw.current.fillColor);
                selectFill(1);
            }
            if (g_LegendRegion[0] == kMissingValue) {
                left = e[4];
                right = std::min(kLegendRightLimit, e[3] + g_LegendPad);
                top = e[1];
                bottom = e[2] - g_LegendPad;
            } else {
                left = g_LegendRegion[0];
                right = g_LegendRegion[2];
                top = g_LegendRegion[3];
                bottom = g_LegendRegion[1];
            }
        } else {
            resetFillAndLine();
            mSetLineColorIndex(g_KitState.line.color);
            mSetFaceColorIndex(g_GraphDraw.current.fillColor);
            left = g_LegendAnchor[0];
            right = std::min(kLegendRightLimit, e[3] + g_LegendPad);
            top = g_LegendAnchor[1];
            bottom = e[0] - g_LegendPad;
        }
        if (left <= 1)
            drawBox(left, top, right, top, right, bottom, left, bottom);
    }
    mCloseDrawingSegment();
}

void mCreateGraphSegments() {
    bool isEndLayout = regionCommandIs("ENDL", 4), isLayout = regionCommandIs("LAYO", 4);
    if (!regionErrorsPending()) {
        if (breakPending())
            return;
        if (!isEndLayout && !(g_MatrixPlotMode != 0 && g_MatrixPlotPhase > 0))
            mDrawLegendBox();
        bool show = true;
        if (g_OverlayMode == 1)
            show = g_GraphNumber >= g_GraphCount;
        if (g_MatrixPlotMode != 0)
            show = g_MatrixPlotPhase == 2;
        mGrOpenSegment(GrText("?Picture"));
        mGrKitCallB();
        mGrCloseSegment();
        bool build = !isEndLayout && !isLayout && !(g_MatrixPlotMode != 0 && g_MatrixPlotPhase != 2) &&
                     !(g_OverlayMode == 1 && g_GraphNumber < g_GraphCount);
        if (build) {
            for (const char* p :
                 {"Region/Figure Box", "Region/Data Box", "Region/Legend Box", "Region/Legend"})
                createAndFront(p);
            if (g_GraphDimension != 3) {
                windowClear("Object/Frame");
                for (const char* p : {"Tick", "Grid", "Reference", "Axis"})
                    createAndFront(p);
                if (g_MixContourMode != 0)
                    createAndFront("Xvert");
                mGrCloseSegment();
                mGrBringToFront(GrText("Object/Frame"));
                createAndFront("Object/Data");
            }
            mGrOpenSegment(GrText("Object"));
            if (g_GraphDimension == 3)
                mSetIntUserOption("3D", 1);
            mGrOpenSegment(GrText("Data"));
            mSetIntUserOption("IsData", 1);
            mGrCloseSegment();
            mGrCloseSegment();
            mGrBringToFront(GrText("Object"));
            for (const char* p : {"Labels", "Annotation"}) {
                windowClear(p);
                mGrCloseSegment();
                mGrBringToFront(GrText(p));
            }
            mGrCloseSegment(); // the figure segment
        }
        if (layoutMode() == 0) {
            INT4 from = g_FiguresShown + 1;
            if (g_MatrixPlotMode == 0) {
                for (INT4 n = from; n <= g_FigureCount; ++n) {
                    if (breakPending())
                        return;
                    mShowLayoutPicture(n);
                }
                for (INT4 n = 1; n <= g_FiguresShown; ++n) {
                    if (breakPending())
                        return;
                    mShowLayoutPicture(n);
                }
            } else {
                for (INT4 n = from; n <= g_FigureCount; ++n) {
                    if (breakPending())
                        return;
                    mShowLayoutPicture(n);
                }
                if (g_LegendBoxState == 0 && g_MatrixPlotPhase == 0 && g_GraphFigureNumber < g_FiguresShown)
                    mShowLayoutPicture(g_GraphFigureNumber);
                g_FiguresShown = g_FigureCount;
            }
            if (show) {
                windowClear("?Picture/Annotation");
                mGrCloseSegment();
                mGrBringToFront(GrText("?Picture/Annotation"));
                mCloseDrawingSegment();
                hmDoneCreatingGraph();
                hmShowGraphWindow();
                if (g_GraphLayoutSteps.graphPause)
                    g_GraphLayoutSteps.graphPause();
                if (g_GraphSaveMode > 0 && g_LayoutSaveRequested == 0 && g_GraphLayoutSteps.writeGraphFile)
                    g_GraphLayoutSteps.writeGraphFile();
            }
        }
        if (g_MatrixPlotMode != 0 && g_MatrixPlotPhase != 2)
            return;
    }
    if (regionErrorsPending() && g_GraphWindowOpen == 1)
        hmCancelGraph();
    if (g_OverlayMode == 1 && g_GraphNumber == g_GraphCount)
        g_OverlayMode = 0;
    if (layoutMode() == 0 && g_OverlayMode == 0) {
        mCloseAllSegments();
        g_GraphWindowOpen = 0;
        if (g_GraphFileWritten != 0 && !regionErrorsPending() && !g_GsaveFileName.empty()) {
            plainLine("Saving graphics file: " + g_GsaveFileName);
            if (g_GraphFileWritten == 2)
                plainLine("* NOTE  * Existing file replaced.");
        }
        g_GraphFileWritten = 0;
    }
}

namespace {
// Whether the command line ends with ";". LAYOUT takes no arguments, so the scanner may stand
// past the terminator: the line's last character that is not blank decides.
bool regionSubcommandsFollow() {
    if (mAreSubcommands() != 0)
        return true;
    const char* line = g_FreeReadState.lineBuffer;
    for (size_t i = sizeof g_FreeReadState.lineBuffer; i > 0; --i)
        if (line[i - 1] != ' ' && line[i - 1] != '\0')
            return line[i - 1] == ';';
    return false;
}

// LAYOUT's subcommands: GSAV (a file for the whole picture) and ASPECT (the page's aspect). True
// when the command goes on.
bool readLayoutSubcommandLines() {
    static constexpr char kWords[] = "GSAVASPE";
    static constexpr INT4 kCodes[] = {10119, 2213};
    bool abort = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 2,
        .maxLines = 30000,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .onKeyword =
            [&](SubcommandLine& line) {
                INT4 ignored = 0, stop = 0;
                if (line.entry() == 1) {
                    if (g_GraphLayoutSteps.readGsave) {
                        g_GraphLayoutSteps.readGsave(ignored, stop);
                        // GSAV's own lines may have ended the subcommands.
                        if (mGsaveEndedSubcommands() >= 0)
                            line.last = mGsaveEndedSubcommands();
                        if (ignored == 0 && stop == 0 && !regionErrorsPending())
                            g_LayoutSaveRequested = 1;
                    } else {
                        mQueueMessage(MSG_NOT_AVAILABLE, ERROR_MSG);
                    }
                } else if (line.entry() == 2) {
                    if (g_GraphLayoutSteps.readAspect)
                        g_GraphLayoutSteps.readAspect(ignored, stop);
                    else
                        mQueueMessage(MSG_NOT_AVAILABLE, ERROR_MSG);
                } else {
                    mPutInternalError("GGENSUB ", "618000");
                    stop = 1;
                }
                if (stop != 0) {
                    abort = true;
                    return SubcommandStep::Stop;
                }
                return SubcommandStep::Next;
            },
    });
    return !abort && end != SubcommandEnd::Aborted && end != SubcommandEnd::Refused &&
           end != SubcommandEnd::Stopped;
}
} // namespace

void mReadLayout() {
    if (regionErrorsPending())
        return;
    if (g_StatementState.iArgCount > 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    g_LayoutSkip = false;
    if (layoutMode() == 1) {
        mPutErrorLine(mStringText(MSG_LAYOUT_ALREADY_ACTIVE_USE_ENDLAYOUT));
        g_LayoutSkip = true;
        return;
    }
    g_GraphDimension = 2;
    g_GraphNumber = 0;
    if (g_GraphLayoutSteps.clearRequestState)
        g_GraphLayoutSteps.clearRequestState();
    if (g_GraphLayoutSteps.resetPerGraphState)
        g_GraphLayoutSteps.resetPerGraphState();
    else
        mResetGraphRegions();
    if (!regionSubcommandsFollow())
        return;
    bool goOn = g_GraphLayoutSteps.readLayoutSubcommands ? g_GraphLayoutSteps.readLayoutSubcommands() != 1
                                                         : readLayoutSubcommandLines();
    if (!goOn)
        g_LayoutSkip = true;
}

void mExecLayout() {
    if (g_LayoutSkip || layoutMode() == 1 || regionErrorsPending())
        return;
    if (g_LayoutSaveRequested)
        mKeepLayoutSaveName(1);
    mSetupGraphLayout();
    if (regionErrorsPending()) {
        mCreateGraphSegments();
        return;
    }
    if (g_GraphLayoutSteps.pageAnnotation)
        g_GraphLayoutSteps.pageAnnotation();
    layoutMode() = 1;
    g_FiguresShown = g_FigureCount;
    mCreateGraphSegments();
    if (!regionErrorsPending()) {
        plainLine("* NOTE  * Beginning LAYOUT mode. ");
        plainLine("          Type ENDLAYOUT to end mode.");
    }
}

void mExecEndLayout() {
    if (layoutMode() == 0)
        return;
    if (regionErrorsPending()) {
        mCancelCurrentGraph();
        return;
    }
    if (g_StatementState.iArgCount > 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (g_LayoutSaveRequested)
        mKeepLayoutSaveName(2);
    layoutMode() = 0;
    g_LayoutSaveRequested = 0;
    mCreateGraphSegments();
    if (!regionErrorsPending())
        plainLine("* NOTE  * Ending LAYOUT mode.");
}

void mBeginOptiPlot(const OptiPlotCounts& counts, const INT4& sessionLine) {
    if (mGetErrorCount() != 0)
        return;
    if (g_KitStarted == 0)
        mInitGraphicsKit();
    if (mGetErrorCount() != 0)
        return;
    if (g_GraphWindowOpen == 0) {
        // The plot reads no subcommands and starts from a graph's first attributes: neither the
        // records nor the fill the last graph command left behind (the blue hatch of an effects
        // plot's symbols, say) may dress its page.
        if (!g_GraphRequest.open) {
            g_GraphRequest.areaStart = 0;
            g_GraphRequest.recordCount = 0;
        }
        if (g_GraphLayoutSteps.clearRequestState)
            g_GraphLayoutSteps.clearRequestState();
        mResetGraphRegions();
        mCreateOptiPlotWindow(counts, sessionLine);
        mSetupOptiPlotLayout();
    }
}

void mEndOptiPlot() {
    mGrCloseSegment();
    hmDoneCreatingOptiplot();
    hmShowGraphWindow();
    if (g_GraphLayoutSteps.graphPause)
        g_GraphLayoutSteps.graphPause();
    g_GraphWindowOpen = 0;
    mCloseAllSegments();
}

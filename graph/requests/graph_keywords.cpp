#include "graph/requests/graph_keywords.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/kit/range_error.h"
#include "graph/kit/region_state.h"
#include "graph/requests/annotation_state.h"
#include "graph/requests/element_readers.h"
#include "graph/requests/frame_elements.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"

#include <cmath>
#include <cstring>
#include <numbers>

const char kGraphKeywordWords[kGraphKeywordCount][5] = {
    "FRAM", "NOFR", "AXIS", "TICK", "GRID", "REFE", "TEXT", "TITL", "FOOT", "MARK",
    "LINE", "POLY", "OVER", "NOOV", "SAME", "ASPE", "FIGU", "DATA", "LEGE", "NOLE",
    "MARG", "MINI", "MIN ", "MAXI", "MAX ", "GSAV", "TRAN", "WTIT", "SCAN", "SCFR"};
const INT4 kGraphKeywordCodes[kGraphKeywordCount] = {
    0,    116, 1351, 1951, 1156, 2951, 13361, 10118, 11118, 2961, 2961,  2961, 0,     0, 216,
    2213, 412, 412,  412,  0,    4412, 2218,  2218,  2218,  2218, 10119, 0,    11218, 0, 0};
const char kTextAttrWords[kTextAttrCount][5] = {"FONT", "TFON", "COLO", "TCOL", "SIZE", "TSIZ",
                                                "ANGL", "PREC", "ALIG", "OFFS", "PLAC"};
const INT4 kTextAttrCodes[kTextAttrCount] = {1114, 1114, 1114, 1114, 1111, 1111,
                                             1111, 1116, 2214, 2211, 2214};

GraphKeywordSettings g_GraphKeywordSettings;
INT4 g_TracePlotMode = 0;

namespace {

void keywordIgnore(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

// The graph command these readers serve: the word of the last command-mode statement, since
// each subcommand line leaves its own word as the statement's word.
bool keywordCommandIs(const char* word) {
    return std::memcmp(g_FreeReadState.lastCommandWord, word, 4) == 0;
}

// The keywords each context disables, checked in this order; the first that applies counts.
const std::vector<INT4>& disabledKeywords() {
    static const std::vector<INT4> none;
    static const std::vector<INT4> controlChart = {GKEY_FRAME,     GKEY_NOFRAME, GKEY_OVERLAY,
                                                   GKEY_NOOVERLAY, GKEY_SAME,    GKEY_LEGEND,
                                                   GKEY_NOLEGEND,  GKEY_MARGIN,  GKEY_TRANSPOSE};
    static const std::vector<INT4> matrix = {GKEY_OVERLAY, GKEY_NOOVERLAY, GKEY_SAME,
                                             GKEY_MINIMUM, GKEY_MIN,       GKEY_MAXIMUM,
                                             GKEY_MAX,     GKEY_TRANSPOSE, GKEY_SCAN};
    static const std::vector<INT4> mixture3d = {
        GKEY_FRAME,  GKEY_NOFRAME, GKEY_AXIS,    GKEY_TICK,      GKEY_GRID,      GKEY_REFERENCE, GKEY_TEXT,
        GKEY_MARKER, GKEY_LINE,    GKEY_POLYGON, GKEY_OVERLAY,   GKEY_NOOVERLAY, GKEY_SAME,      GKEY_MINIMUM,
        GKEY_MIN,    GKEY_MAXIMUM, GKEY_MAX,     GKEY_TRANSPOSE, GKEY_SCAN,      GKEY_SCFR};
    // (the 3-D scatter and surface plots read AXIS, TICK, GRID and REFERENCE: their frame draws
    // those records along the box's edges)
    static const std::vector<INT4> other3d = {GKEY_FRAME,     GKEY_NOFRAME, GKEY_TEXT,    GKEY_MARKER,
                                              GKEY_LINE,      GKEY_POLYGON, GKEY_OVERLAY, GKEY_SAME,
                                              GKEY_TRANSPOSE, GKEY_SCAN,    GKEY_SCFR};
    static const std::vector<INT4> mixture2d = {
        GKEY_FRAME,   GKEY_AXIS,    GKEY_TICK,      GKEY_GRID, GKEY_REFERENCE, GKEY_LINE,
        GKEY_POLYGON, GKEY_OVERLAY, GKEY_NOOVERLAY, GKEY_SAME, GKEY_MINIMUM,   GKEY_MIN,
        GKEY_MAXIMUM, GKEY_MAX,     GKEY_TRANSPOSE, GKEY_SCAN, GKEY_SCFR};
    static const std::vector<INT4> trace = {
        GKEY_FRAME,   GKEY_NOFRAME, GKEY_AXIS,      GKEY_REFERENCE, GKEY_MARKER, GKEY_LINE,
        GKEY_POLYGON, GKEY_OVERLAY, GKEY_NOOVERLAY, GKEY_SAME,      GKEY_ASPECT, GKEY_FIGURE,
        GKEY_MARGIN,  GKEY_GSAVE,   GKEY_TRANSPOSE, GKEY_WTITLE,    GKEY_SCAN,   GKEY_SCFR};
    // the simplex design plot has its own GRID, LINEAR and MINIMUM, as the mixture plots do
    const bool mixture = g_MixContourMode != 0 || g_MixSurfaceMode != 0 || g_OverlaidContourMode != 0 ||
                         g_Annotation.simplexDesign != 0;
    if (g_NoVariableDirections != 0)
        return controlChart;
    if (g_MatrixPlotMode != 0)
        return matrix;
    if (g_GraphDimension == 3)
        return mixture ? mixture3d : other3d;
    if (mixture)
        return mixture2d;
    if (g_TracePlotMode != 0)
        return trace;
    return none;
}

void same(INT4& ignored, INT4& abort) {
    const INT4 count = mGetNumberOfArgs();
    INT4 bits = 0;
    for (INT4 a = 1; a <= count; ++a) {
        const double v = mGetArgReal(a);
        if (v != 1.0 && v != 2.0) {
            mReportRangeError(2, 1, 2, 1);
            keywordIgnore(0, ignored, abort);
            return;
        }
        INT4 direction = static_cast<INT4>(v);
        if (g_FrameSettings.transposed != 0)
            direction = 3 - direction;
        bits |= direction;
    }
    g_GraphKeywordSettings.sharedAxes = bits;
    if (g_OverlayMode == 1 && bits < 3) {
        mPutErrorLine(mStringText(MSG_SAME_SAME_1_AND_SAME_2_ARE_NOT_VALID));
        keywordIgnore(0, ignored, abort);
    }
}

// The element subcommands: their readers write records with the items of their sub-subcommands.
bool readElement(INT4 position, INT4& ignored, INT4& abort, CellStore& store) {
    switch (position) {
    case GKEY_AXIS:
        mReadAxisSubcmd(ignored, abort, store);
        return true;
    case GKEY_TICK:
        mReadTickSubcmd(ignored, abort, store);
        return true;
    case GKEY_GRID:
        mReadGridSubcmd(ignored, abort, store);
        return true;
    case GKEY_REFERENCE:
        mReadReferenceSubcmd(ignored, abort, store);
        return true;
    case GKEY_TEXT:
        mReadTextElement(ignored, abort, store);
        return true;
    case GKEY_TITLE:
    case GKEY_FOOTNOTE:
        mReadTitleFootnote(position == GKEY_TITLE ? GREC_TEXT : GREC_FOOTNOTE, ignored, abort, store);
        return true;
    case GKEY_MARKER:
        mReadMarkerElement(ignored, abort, store);
        return true;
    case GKEY_LINE:
        mReadLineElement(ignored, abort, store);
        return true;
    case GKEY_POLYGON:
        mReadPolygonElement(ignored, abort, store);
        return true;
    case GKEY_FIGURE:
    case GKEY_DATA:
    case GKEY_LEGEND:
        mReadRegionElement(GREC_PAGE_REGION + (position - GKEY_FIGURE), ignored, abort, store);
        return true;
    case GKEY_GSAVE:
        if (g_GraphLayoutSteps.readGsave == nullptr)
            return false;
        g_GraphLayoutSteps.readGsave(ignored, abort);
        return true;
    default:
        return false;
    }
}

void addItem(const std::vector<double>& words, INT4 mode, CellStore& store) {
    if (mode != 3)
        mAddSubcmdValue(words.data(), static_cast<INT4>(words.size()), store);
}

} // namespace

void mGraphKeywordTable(std::vector<std::string>& words, std::vector<INT4>& codes) {
    words.assign(kGraphKeywordWords, kGraphKeywordWords + kGraphKeywordCount);
    codes.assign(kGraphKeywordCodes, kGraphKeywordCodes + kGraphKeywordCount);
    for (const INT4 k : disabledKeywords()) {
        words[static_cast<std::size_t>(k - 1)] = "@@@@";
        codes[static_cast<std::size_t>(k - 1)] = -1;
    }
}

INT4 mApplyGraphKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    GraphKeywordSettings& s = g_GraphKeywordSettings;
    if (position != GKEY_TITLE && position != GKEY_FOOTNOTE && position != GKEY_TRANSPOSE &&
        position != GKEY_WTITLE)
        g_GraphDraw.elementSeen = 1;
    switch (position) {
    case GKEY_FRAME:
        s.frameDefaultsOff = s.frameOff = 0;
        return 1;
    case GKEY_NOFRAME:
        s.frameDefaultsOff = 1;
        s.frameOff = 0;
        if (mGetNumberOfArgs() >= 1) {
            if (mGetArgReal(1) != 1.0) {
                mReportRangeError(2, 1, 1, 1);
                keywordIgnore(0, ignored, abort);
                return 1;
            }
            s.frameOff = 1;
        }
        return 1;
    case GKEY_OVERLAY:
    case GKEY_NOOVERLAY:
    case GKEY_SAME:
        if (keywordCommandIs("RSCO")) {
            keywordIgnore(MSG_UNKNOWN_SUBCOMMAND, ignored, abort);
            return 1;
        }
        if (position == GKEY_SAME) {
            same(ignored, abort);
        } else {
            if (position == GKEY_OVERLAY)
                mReadOverlayLevel(ignored, abort);
            g_OverlayMode = position == GKEY_OVERLAY ? 1 : 0;
            s.sharedAxes = position == GKEY_OVERLAY ? 3 : 0;
        }
        return 1;
    case GKEY_ASPECT:
        mReadAspectSubcmd(ignored, abort, store);
        return 1;
    case GKEY_NOLEGEND:
        g_LegendBoxState = 1;
        return 1;
    case GKEY_MARGIN:
        mReadMarginSubcmd(ignored, abort, store);
        return 1;
    case GKEY_MINIMUM:
    case GKEY_MIN:
        mReadAxisMinimum(ignored, abort, store);
        return 1;
    case GKEY_MAXIMUM:
    case GKEY_MAX:
        mReadAxisMaximum(ignored, abort, store);
        return 1;
    case GKEY_TRANSPOSE:
        if (g_GraphDraw.elementSeen != 0) {
            mPutErrorLine(mStringText(MSG_TRANSPOSE_MUST_BE_SPECIFIED_BEFORE_ALL));
            keywordIgnore(0, ignored, abort);
            return 1;
        }
        g_FrameSettings.transposed = 1;
        return 1;
    case GKEY_WTITLE:
        mReadWindowTitle(ignored, abort, store);
        return 1;
    case GKEY_GSAVE:
        if (!g_GraphLayoutSteps.readGsave)
            return 0;
        g_GraphLayoutSteps.readGsave(ignored, abort);
        return 1;
    case GKEY_SCAN:
        s.scan = 1;
        return 1;
    case GKEY_SCFR:
        s.scfr = 1;
        return 1;
    default:
        if (position < 1 || position > kGraphKeywordCount) {
            mPutInternalError("GSUBUTIL", "466800");
            s.frameDefaultsOff = s.frameOff = 0;
            return 1;
        }
        return readElement(position, ignored, abort, store) ? 1 : 0;
    }
}

void mPlacementToAlignment(INT4& h, INT4& v) {
    h = h == 1 ? -1 : h == -1 ? 1 : h;
    v = v == 1 ? -2 : v == -1 ? 2 : v;
}

void mReadTextAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                       INT4& abort, CellStore& store) {
    ignored = abort = 0;
    auto integerRange = [&](double v, INT4 low, INT4 high) {
        if (v >= low && v <= high && v == std::nearbyint(v))
            return true;
        mReportRangeError(2, low, high, 1);
        keywordIgnore(0, ignored, abort);
        return false;
    };
    switch (position) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
        const bool size = position >= 5;
        double out[3] = {0, 0, 0};
        mReadSubcmdValues(size ? SUBC_VALUES_REAL : SUBC_VALUES_INTEGER, 0.0, size ? 0 : 1, maxCount, 3, out,
                          ignored, abort, store);
        if (ignored == 0 && mGetErrorCount() == 0)
            addItem({static_cast<double>(1070 + (position - 1) / 2), out[1], out[2]}, mode, store);
        return;
    }
    case 7: {
        const double r = mGetArgReal(1) / 360.0 * 2.0 * std::numbers::pi;
        const double sn = std::sin(r), cs = std::cos(r);
        const double u = std::fabs(sn) <= 1e-12 ? (cs < 0 ? -1.0 : 1.0) : cs / std::fabs(sn);
        const double v = std::fabs(sn) <= 1e-12 ? 0.0 : sn / std::fabs(sn);
        addItem({1073, u, v}, mode, store);
        return;
    }
    case 8: {
        const double p = mGetArgReal(1);
        if (integerRange(p, 1, 3))
            addItem({1074, p}, mode, store);
        return;
    }
    case 9:
    case 11: {
        INT4 h = static_cast<INT4>(std::nearbyint(mGetArgReal(1)));
        INT4 v = static_cast<INT4>(std::nearbyint(mGetArgReal(2)));
        const INT4 vLow = position == 9 ? -2 : -1, vHigh = position == 9 ? 2 : 1;
        if (!integerRange(mGetArgReal(1), -1, 1) || !integerRange(mGetArgReal(2), vLow, vHigh))
            return;
        if (position == 11)
            mPlacementToAlignment(h, v);
        addItem({1075, static_cast<double>(h), static_cast<double>(v)}, mode, store);
        return;
    }
    case 10: {
        const double x = mGetArgReal(1), y = mGetArgReal(2);
        if (!(x >= -1 && x <= 1 && y >= -1 && y <= 1)) {
            mReportRangeError(1, -1, 1, 1);
            keywordIgnore(0, ignored, abort);
            return;
        }
        addItem({1076, x, y}, mode, store);
        return;
    }
    default:
        mPutInternalError("GSUBUTIL", "016400");
    }
}

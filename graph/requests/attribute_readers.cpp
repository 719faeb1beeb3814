#include "graph/requests/attribute_readers.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "command/token_scanner.h"
#include "graph/kit/range_error.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable_id.h"

#include <cmath>
#include <cstring>
#include <vector>

XYLimits g_XYLimits;

namespace {

void attributeIgnore(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

// The graph command these readers serve: the word of the last command-mode statement, since
// each subcommand line leaves its own word as the statement's word.
bool attributeCommandIs(const char* word) {
    return std::memcmp(g_FreeReadState.lastCommandWord, word, 4) == 0;
}

void attributeAddItem(const std::vector<double>& words, INT4 mode, CellStore& store) {
    if (mode != 3)
        mAddSubcmdValue(words.data(), static_cast<INT4>(words.size()), store);
}

// A value list of all the arguments: integers at least 0, or reals above 0; item [code, n, base].
void listItem(INT4 code, bool real, INT4 mode, INT4 maxCount, INT4& ignored, INT4& abort, CellStore& store) {
    double out[3] = {0, 0, 0};
    mReadSubcmdValues(real ? SUBC_VALUES_REAL : SUBC_VALUES_INTEGER, 0.0, real ? 0 : 1, maxCount, 3, out,
                      ignored, abort, store);
    if (ignored == 0 && mGetErrorCount() == 0)
        attributeAddItem({static_cast<double>(code), out[1], out[2]}, mode, store);
}

bool attributeIntegerIn(double v, INT4 low, INT4 high, INT4& ignored, INT4& abort) {
    if (v >= low && v <= high && v == std::nearbyint(v))
        return true;
    mReportRangeError(2, low, high, 1);
    attributeIgnore(0, ignored, abort);
    return false;
}

} // namespace

void mLineAttrCodes(const INT4& kind, INT4 codes[3]) {
    const INT4 one[3] = {1114, 1114, 1111}, two[3] = {1214, 1214, 1211}, list[3] = {1964, 1964, 1961};
    const INT4* c = kind == 1 ? one : kind == 2 ? two : list;
    for (INT4 k = 0; k < 3; ++k)
        codes[k] = c[k];
}

void mReadLineAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                       INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (position < 1 || position > 3) {
        mPutInternalError("GSUBUTIL", "075400");
        return;
    }
    listItem(102 + position, position == 3, mode, maxCount, ignored, abort, store);
}

void mReadMarkerAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                         INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (position < 1 || position > 3) {
        mPutInternalError("GSUBUTIL", "100800");
        return;
    }
    listItem(99 + position, position == 3, mode, maxCount, ignored, abort, store);
}

void mReadFillAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, const INT4& contourArea,
                       INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (position < 1 || position > 5) {
        mPutInternalError("GSUBUTIL", "154400");
        return;
    }
    if (contourArea != 0 && position >= 3) {
        attributeIgnore(MSG_EDGE_ATTRIBUTES_NOT_VALID, ignored, abort);
        return;
    }
    listItem(109 + position, position == 5, mode, maxCount, ignored, abort, store);
}

void mReadSymbolAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                         INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (position < 1 || position > 4) {
        mPutInternalError("GSUBUTIL", "190400");
        return;
    }
    if (position > 1) {
        listItem(504 + position, position == 3, mode, maxCount, ignored, abort, store);
        return;
    }
    const INT4 count = mGetNumberOfArgs();
    bool texts = false;
    if (count >= 1) {
        if (mGetArgKind(1) == ARG_COLUMN) {
            texts = mScanVariableHoldsText(COLUMN_VARIABLE, mGetArgId(1));
        } else {
            texts = mIsTextArgument(1) == 1;
            for (INT4 a = 2; a <= count; ++a)
                if ((mIsTextArgument(a) == 1) != texts) {
                    attributeIgnore(MSG_ILLEGAL_SEQUENCE, ignored, abort);
                    return;
                }
        }
    }
    if (texts && g_GraphDimension == 3) {
        attributeIgnore(MSG_NUMERIC_EXPECTED, ignored, abort);
        return;
    }
    double out[3] = {0, 0, 0};
    if (texts) {
        mReadLabelArgs(0, 1, maxCount, 3, out, ignored, abort, store);
        if (ignored == 0 && mGetErrorCount() == 0)
            attributeAddItem({505, 1, out[0], out[1], out[2]}, mode, store);
    } else {
        mReadSubcmdArgs(0, 1, SUBC_VALUES_INTEGER, 0.0, 1, maxCount, 3, out, ignored, abort, store);
        if (ignored == 0 && mGetErrorCount() == 0)
            attributeAddItem({505, 0, out[0], out[1]}, mode, store);
    }
}

void mReadLabelAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                        INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (position == 2 && !attributeCommandIs("PLOT") && !attributeCommandIs("TSPL") &&
        !attributeCommandIs("BOXP") && !attributeCommandIs("MATR")) {
        attributeIgnore(MSG_UNKNOWN_SUBCOMMAND, ignored, abort);
        return;
    }
    double out[3] = {0, 0, 0};
    mReadLabelArgs(0, 1, maxCount, 3, out, ignored, abort, store);
    if (ignored != 0 || mGetErrorCount() > 0)
        return;
    g_XYLimits.rowNames = position == 2 ? 1 : 0;
    attributeAddItem({107, out[0], out[1], out[2]}, mode, store);
}

void mReadPlacementItem(const INT4& position, const INT4& mode, CellStore& store) {
    static constexpr INT4 kCodes[] = {1080, 1081, 1082, 1083, 1084};
    if (position < 1 || position > 5) {
        mPutInternalError("GSUBUTIL", "247000");
        return;
    }
    attributeAddItem({static_cast<double>(kCodes[position - 1])}, mode, store);
}

void mReadSideItem(const INT4& mode, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    const double k = mGetArgReal(1);
    if (attributeIntegerIn(k, 1, 2, ignored, abort))
        attributeAddItem({260, k}, mode, store);
}

void mReadDirectionBaseItem(const INT4& position, const INT4& mode, const INT4& stackColumn,
                            const INT4& baseWithStack, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (position == 1) {
        INT4 direction = 0;
        mReadDirectionArg(1, direction, ignored, abort, store);
        if (ignored != 0)
            return;
        if (g_FrameSettings.transposed != 0 && (direction == 1 || direction == 2))
            direction = 3 - direction;
        attributeAddItem({550, static_cast<double>(direction)}, mode, store);
        return;
    }
    if (stackColumn > 0 && baseWithStack == 0) {
        attributeIgnore(MSG_BASE_WITH_STACK, ignored, abort);
        return;
    }
    double out[3] = {0, 0, 0};
    mReadSubcmdArgs(0, 1, SUBC_VALUES_REAL, -1.001e18, 1, -1, 3, out, ignored, abort, store);
    if (ignored == 0 && mGetErrorCount() == 0)
        attributeAddItem({551, out[0], out[1]}, mode, store);
}

void mReadStepOrderItem(const INT4& position, const INT4& mode, INT4& ignored, INT4& abort,
                        CellStore& store) {
    ignored = abort = 0;
    GraphDrawState& s = g_GraphDraw;
    const bool contour = attributeCommandIs("CONT"), rsContour = attributeCommandIs("RSCO");
    switch (position) {
    case 1: {
        if (contour || rsContour) {
            mPutErrorLine(contour ? "STEP is not a valid subcommand to CONTOUR"
                                  : "STEP is not a valid subcommand to RSContour");
            attributeIgnore(0, ignored, abort);
            return;
        }
        const double k = mGetNumberOfArgs() >= 1 ? mGetArgReal(1) : 0.0;
        if (!attributeIntegerIn(k, -1, 1, ignored, abort))
            return;
        if (k == 0.0 && s.orderSetting == 0) {
            mPutErrorLine(mStringText(MSG_STEP_0_IS_NOT_ALLOWED_WITH_ORDER_0));
            attributeIgnore(0, ignored, abort);
            return;
        }
        s.stepSetting = static_cast<INT4>(k);
        attributeAddItem({521, k}, mode, store);
        return;
    }
    case 2:
        attributeAddItem({523}, mode, store);
        return;
    case 3: {
        if (contour || rsContour) {
            mPutErrorLine(contour ? "ORDER is not a valid subcommand to CONTOUR"
                                  : "ORDER is not a valid subcommand to RSContour,");
            attributeIgnore(0, ignored, abort);
            return;
        }
        if (attributeCommandIs("TSPL")) {
            attributeIgnore(MSG_ORDER_IN_TSPLOT, ignored, abort);
            return;
        }
        INT4 k = static_cast<INT4>(std::nearbyint(mGetArgReal(1)));
        if (k > 2) {
            attributeIgnore(MSG_ARGUMENTS_TOO_LARGE, ignored, abort);
            return;
        }
        if (k == 0 && s.stepSetting == 0) {
            mPutErrorLine(mStringText(MSG_ORDER_0_IS_NOT_ALLOWED_WITH_STEP_0));
            attributeIgnore(0, ignored, abort);
            return;
        }
        if (g_FrameSettings.transposed != 0 && (k == 1 || k == 2))
            k = 3 - k;
        s.orderSetting = k;
        attributeAddItem({522, static_cast<double>(k)}, mode, store);
        return;
    }
    default:
        mPutInternalError("GSUBUTIL", "342600");
    }
}

void mReadStatLineItem(const INT4& position, const INT4& mode, CellStore& store) {
    static constexpr INT4 kCodes[] = {503, 502, 504, 500};
    if (position < 1 || position > 4) {
        mPutInternalError("GSUBUTIL", "361200");
        return;
    }
    attributeAddItem({static_cast<double>(kCodes[position - 1])}, mode, store);
}

void mReadXYLimit(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    XYLimits& l = g_XYLimits;
    const double v = mGetArgReal(1);
    if (position == 1) {
        l.minimum = v;
        if (l.maximumSet != 0 && v > l.maximum) {
            l.minimum = kMissingValue;
            l.minimumSet = 0;
            attributeIgnore(MSG_MAXIMUM_BELOW_MINIMUM, ignored, abort);
            return;
        }
        l.minimumSet = 1;
    } else {
        l.maximum = v;
        if (l.minimumSet != 0 && l.minimum > v) {
            l.maximum = kMissingValue;
            l.maximumSet = 0;
            attributeIgnore(MSG_MINIMUM_ABOVE_MAXIMUM, ignored, abort);
            return;
        }
        l.maximumSet = 1;
    }
}

#include "graph/requests/frame_subcommands.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/output_section.h"
#include "command/subcommand_reader.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/region_state.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/graph_keywords.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/engine_words.h"
#include "worksheet/text_cells.h"

#include <cmath>
#include <vector>

FrameSettings g_FrameSettings;

namespace {

void frameSubcommandIgnore(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

double arg(INT4 n) {
    return mGetArgReal(n);
}

// Direction d (1 to 3) of MINIMUM and MAXIMUM, with 1 and 2 exchanged in a transposed graph; 0
// when the direction or value is not valid.
INT4 limitDirection(double& value) {
    const double d = arg(1);
    value = arg(2);
    if (value == kMissingValue || !(d == 1.0 || d == 2.0 || d == 3.0))
        return 0;
    INT4 direction = static_cast<INT4>(d);
    if (g_FrameSettings.transposed != 0 && direction < 3)
        direction = 3 - direction;
    return direction;
}

} // namespace

void mResetFrameSettings() {
    g_FrameSettings = FrameSettings{};
    g_GraphWindowTitle = GraphWindowTitle{};
    g_GraphKeywordSettings = GraphKeywordSettings{};
    g_XYLimits = XYLimits{};
}

void mReadMarginSubcmd(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    double m[4];
    for (INT4 k = 0; k < 4; ++k) {
        m[k] = arg(k + 1);
        if (m[k] >= 1.0) {
            frameSubcommandIgnore(MSG_ARGUMENTS_TOO_LARGE, ignored, abort);
            return;
        }
        if (m[k] < 0.0) {
            frameSubcommandIgnore(MSG_ARGUMENTS_TOO_SMALL, ignored, abort);
            return;
        }
    }
    const double width = g_DataRegion[3] - g_DataRegion[0];
    const double height = g_DataRegion[4] - g_DataRegion[1];
    if (!(width > m[0] + m[1] + 1e-12) || !(height > m[2] + m[3] + 1e-12)) {
        frameSubcommandIgnore(MSG_MAXIMUM_MARGIN_EXCEEDED, ignored, abort);
        return;
    }
    // the margins are kept as left, bottom, right, top
    g_DataMargins[0] = m[0];
    g_DataMargins[2] = m[1];
    g_DataMargins[1] = m[2];
    g_DataMargins[3] = m[3];
}

void mReadAxisMinimum(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    double v = 0.0;
    const INT4 d = limitDirection(v);
    if (d == 0) {
        frameSubcommandIgnore(MSG_INVALID_DATA, ignored, abort);
        return;
    }
    const double other = g_FrameSettings.axisMaximum[d - 1];
    if (other != kMissingValue && v > other) {
        frameSubcommandIgnore(MSG_MINIMUM_ABOVE_MAXIMUM, ignored, abort);
        return;
    }
    g_FrameSettings.axisMinimum[d - 1] = v;
}

void mReadAxisMaximum(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    double v = 0.0;
    const INT4 d = limitDirection(v);
    if (d == 0) {
        frameSubcommandIgnore(MSG_INVALID_DATA, ignored, abort);
        return;
    }
    const double other = g_FrameSettings.axisMinimum[d - 1];
    if (other != kMissingValue && v < other) {
        frameSubcommandIgnore(MSG_MAXIMUM_BELOW_MINIMUM, ignored, abort);
        return;
    }
    g_FrameSettings.axisMaximum[d - 1] = v;
}

void mReadAspectSubcmd(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    if (g_EngineWords.layoutMode == 1) {
        mPutErrorLine(mStringText(MSG_CANNOT_SET_INDIVIDUAL_ASPECT_RATIOS));
        frameSubcommandIgnore(0, ignored, abort);
        return;
    }
    const double width = arg(1), height = arg(2);
    g_PageAspect[0] = width;
    g_PageAspect[1] = height == width ? height - 0.01 : height;
}

void mReadWindowTitle(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    const INT4 count = mGetNumberOfArgs();
    if (count < 1 || count > 2) {
        mPutInternalError("GFREAD  ", count < 1 ? "576000" : "576500");
        return;
    }
    if (mIsTextArgument(1) != 1) {
        frameSubcommandIgnore(MSG_TEXT_EXPECTED, ignored, abort);
        return;
    }
    if (count == 2) {
        if (mIsTextArgument(2) != 0) {
            frameSubcommandIgnore(MSG_NUMERIC_EXPECTED, ignored, abort);
            return;
        }
        mSetLucidoraGraphId(static_cast<INT4>(std::nearbyint(arg(2))));
    }
    const INT4 ref = mGetTextArgumentRef(1);
    const INT4 length = mGetTextRefLength(ref);
    if (length < 1) {
        frameSubcommandIgnore(MSG_TEXT_CONSTANT_TOO_SHORT, ignored, abort);
        return;
    }
    if (length > 80) {
        frameSubcommandIgnore(MSG_TEXT_CONSTANT_TOO_LONG, ignored, abort);
        return;
    }
    std::string title(80, ' ');
    INT4 used = 0;
    mCopyTextRef(ref, 80, title.data(), used);
    g_GraphWindowTitle.text = title;
    g_GraphWindowTitle.given = 1;
}

void mCheckAxisEnds(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    const INT4 count = mGetNumberOfArgs();
    if (count > 3) {
        mPutInternalError("GFREAD  ", "012000");
        return;
    }
    if (count <= 1)
        return;
    if (count != 3) {
        frameSubcommandIgnore(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
        return;
    }
    if (!(arg(2) < arg(3)))
        frameSubcommandIgnore(MSG_MINIMUM_NOT_BELOW_MAXIMUM, ignored, abort);
}

void mReadTickCounts(const INT4& word, const INT4& categorical, INT4& major, INT4& minor, INT4& ignored,
                     INT4& abort) {
    ignored = abort = 0;
    major = g_FrameSettings.majorTicks;
    minor = g_FrameSettings.minorTicks;
    const INT4 count = mGetNumberOfArgs();
    if (word == TICK_NMIN) {
        minor = count >= 1 ? static_cast<INT4>(std::nearbyint(arg(1))) : 0;
    } else {
        major = count >= 1 ? static_cast<INT4>(std::nearbyint(arg(1))) : 0;
        if (major < 2) {
            frameSubcommandIgnore(MSG_ARGUMENTS_TOO_SMALL, ignored, abort);
            return;
        }
        if (word == TICK_NUMB)
            minor = count >= 2 ? static_cast<INT4>(std::nearbyint(arg(2))) : 0;
    }
    if (major > 1000) {
        frameSubcommandIgnore(MSG_MAX_MAJOR_TICKS, ignored, abort);
        return;
    }
    if (minor >= 101) {
        frameSubcommandIgnore(MSG_MAX_MINOR_TICKS, ignored, abort);
        return;
    }
    if (categorical != 0) {
        frameSubcommandIgnore(MSG_CATEGORICAL_TICK_COUNT, ignored, abort);
        return;
    }
    g_FrameSettings.majorTicks = major;
    g_FrameSettings.minorTicks = minor;
}

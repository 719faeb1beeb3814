#include "graph/files/kit_graph_files.h"

#include "base/resource_text.h"
#include "graph/files/graph_export.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/kit/region_state.h"
#include "host/gfx/gfx.h"
#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

void mArchiveGraph(std::string_view name, const INT4& format) {
    if (mGetErrorCount() != 0)
        return;
    mGrOpenSegment(GrText("?Include Library/kestrix"));
    bool handle = host::gfx::segmentKey("?Picture/handle") != 0;
    bool ghost = host::gfx::segmentKey("?Picture/ghost") != 0;
    if (handle)
        mGrRenameSegment(GrText("?Picture/handle"), GrText("handle"));
    if (ghost)
        mGrRenameSegment(GrText("?Picture/ghost"), GrText("ghost"));
    INT4 lights = 0;
    mTempRenameLightSegment(true, lights);
    mGrCloseSegment();
    std::string file(name.substr(0, std::min<size_t>(name.size(), 260)));
    while (!file.empty() && file.back() == ' ')
        file.pop_back();
    // The graph file replaces an old one whole, or leaves it as it was.
    int writeError = 0;
    if (format == 1) {
        // written to the file in pieces as it is made: a graph of many points is saved without
        // its whole text in memory
        writeError = host::replaceFileWith(file, [](int fd) {
            int failure = 0;
            std::size_t written = 0;
            const bool whole = host::gfx::streamMetafile("?Picture", "overwrite, follow cross-references",
                                                         [&](std::string_view piece) {
                                                             failure = host::writeAll(fd, piece);
                                                             written += piece.size();
                                                             return failure == 0;
                                                         });
            return failure != 0 ? failure : !whole || written == 0 ? EIO : 0;
        });
    } else {
        hmSaveGraphWindow(format, file);
    }
    if (handle)
        mGrRenameSegment(GrText("?Include Library/kestrix/handle"), GrText("?Picture/handle"));
    if (ghost)
        mGrRenameSegment(GrText("?Include Library/kestrix/ghost"), GrText("?Picture/ghost"));
    if (lights == 1)
        mTempRenameLightSegment(false, lights);
    // Only a full disk is reported as one.
    if (writeError == ENOSPC || writeError == EDQUOT)
        mPutErrorLine(mStringText(MSG_THE_DISK_MAY_BE_FULL));
    else if (writeError != 0)
        mPutErrorLine(mStringText(MSG_ERROR_IN_ARCHIVING_GRAPHICS_FILE));
}

INT4 mReadOptiPlotInfo(std::string_view file, OptiPlotCounts& counts) {
    mGrReadMetafile(GrText(file), GrText("/Temp"), GrText(""));
    mGrOpenSegment(GrText("/Temp"));
    INT4 opti = 0;
    mGetIntUserOption("OptiPlot", opti);
    INT4 answer = 0;
    if (opti == 1) {
        mGetIntUserOption("OptiNumFactors", counts.factors);
        mGetIntUserOption("OptiNumResps", counts.responses);
        mGetIntUserOption("OptiVisFactors", counts.visibleFactors);
        mGetIntUserOption("OptiVisResps", counts.visibleResponses);
        answer = 1;
    }
    mGrCloseSegment();
    mGrDeleteSegment(GrText("/Temp"));
    mGrOpenSegment(GrText("/include library/kestrix/lights"));
    mGrCloseSegment();
    mGrDeleteSegment(GrText("/include library/kestrix/lights"));
    return answer;
}

void mFinishGraphFromFile(std::string_view file, const INT4& optimizer) {
    mGrPathTextOpC(GrText("?Picture"), GrText("GraphicsVersion"));
    mGrReadGraphFile(GrText(file), GrText("?Picture"), GrText(""));
    if (mGetErrorCount() == 0) {
        mRaiseAnnotationLayer();
        hmInfoFromMetafile();
        mTakeUpSavedScenes();
        if (optimizer == 1)
            hmDoneCreatingOptiplot();
        else
            hmDoneCreatingGraph();
        hmShowGraphWindow();
        return;
    }
    mLinePutText("* ERROR * " + mStringText(MSG_FILE_MAY_BE_CORRUPTED_OR_NOT_A_GRAPHICS_FILE));
    mLineEndAsError();
    hmCancelGraph();
}

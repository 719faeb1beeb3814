#include "graph/elements/layout_subcommands.h"

#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/elements/annotation.h"
#include "graph/files/graph_file_commands.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <cstring>
#include <string>

const char kAnnotationKeywordWords[kAnnotationKeywordCount][5] = {"TEXT", "TITL", "FOOT", "MARK",
                                                                  "LINE", "POLY", "WTIT"};
const INT4 kAnnotationKeywordCodes[kAnnotationKeywordCount] = {13361, 10118, 11118, 2961, 2961, 2961, 11218};

namespace {

constexpr INT4 kGraphPositions[kAnnotationKeywordCount] = {
    GKEY_TEXT, GKEY_TITLE, GKEY_FOOTNOTE, GKEY_MARKER, GKEY_LINE, GKEY_POLYGON, GKEY_WTITLE};
constexpr INT4 kGsave = kAnnotationKeywordCount + 1, kAspect = kAnnotationKeywordCount + 2;

// The work stack's top before the layout's records were started (-1: none kept).
INT4 g_recordsMark = -1;

void releaseRecords() {
    if (g_recordsMark < 0)
        return;
    g_GraphRequest = GraphRequestState{};
    mReleaseWorkStackTo(g_recordsMark);
    g_recordsMark = -1;
}

// GSAV and ASPECT of the line just read.
void readPageSubcommand(SubcommandLine& line, INT4& ignored, INT4& abort) {
    if (line.entry() == kGsave) {
        if (g_GraphLayoutSteps.readGsave == nullptr) {
            mQueueMessage(MSG_NOT_AVAILABLE, ERROR_MSG);
            return;
        }
        g_GraphLayoutSteps.readGsave(ignored, abort);
        // GSAV's own lines may have ended the subcommands.
        if (mGsaveEndedSubcommands() >= 0)
            line.last = mGsaveEndedSubcommands();
        if (ignored == 0 && abort == 0 && mGetErrorCount() == 0)
            g_LayoutSaveRequested = 1;
    } else if (line.entry() == kAspect && g_GraphLayoutSteps.readAspect != nullptr) {
        g_GraphLayoutSteps.readAspect(ignored, abort);
    } else {
        mPutInternalError("GGENSUB ", "618000");
        abort = 1;
    }
}

} // namespace

void mReadAnnotationSubcommand(const INT4& position, INT4& ignored, INT4& abort, CellStore& store) {
    INT4 k = position;
    if (k < 1 || k > kAnnotationKeywordCount) {
        mPutInternalError("GSUBUTIL", "534800");
        k = 1;
    }
    mApplyGraphKeyword(kGraphPositions[k - 1], ignored, abort, store);
}

INT4 mReadLayoutSubcommands() {
    releaseRecords();
    INT4 top = 0;
    mGetCellStoreTop(top);
    mBeginSubcmdRecords(g_CellStore);
    if (mGetErrorCount() != 0)
        return 1;
    g_recordsMark = top;
    char command[sizeof g_StatementState.szCommandWord];
    std::memcpy(command, g_StatementState.szCommandWord, sizeof command);
    std::string words;
    std::vector<INT4> codes;
    for (INT4 k = 0; k < kAnnotationKeywordCount; ++k) {
        words += kAnnotationKeywordWords[k];
        codes.push_back(kAnnotationKeywordCodes[k]);
    }
    words += "GSAVASPE";
    codes.push_back(10119);
    codes.push_back(2213);
    const INT4 count = static_cast<INT4>(codes.size());
    mBeginKeywordList(1, words.data(), count);
    bool stopped = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words.data(),
        .codes = codes.data(),
        .count = count,
        .maxLines = 30000,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .beforeLine = [] { mResetKeywordList(); },
        .onKeyword =
            [&](SubcommandLine& line) {
                INT4 ignored = 0, abort = 0;
                mTakeLevelEnd();
                if (line.entry() <= kAnnotationKeywordCount)
                    mReadAnnotationSubcommand(line.entry(), ignored, abort, g_CellStore);
                else
                    readPageSubcommand(line, ignored, abort);
                return mStepAfterKeyword(abort, stopped);
            },
    });
    mEndKeywordList();
    // the subcommand lines took the command's word; the layout set-up asks for LAYOUT's
    std::memcpy(g_StatementState.szCommandWord, command, sizeof command);
    const bool goOn = !stopped && end != SubcommandEnd::Aborted && end != SubcommandEnd::Refused &&
                      end != SubcommandEnd::Stopped;
    return goOn ? 0 : 1;
}

void mDrawLayoutAnnotation() {
    if (g_recordsMark >= 0)
        mDrawAnnotations();
    releaseRecords();
}

void mResetLayoutSubcommands() {
    g_recordsMark = -1;
}

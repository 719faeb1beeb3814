#include "stats/cluster/dendrogram_subcommands.h"

#include "base/resource_text.h"
#include "command/subcommand_loop.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/text_cells.h"

#include <algorithm>

DendrogramSettings g_DendrogramSettings;

namespace {

constexpr INT4 kMaxDendrogramLines = 30000;
constexpr INT4 kTextLimit = 260;
constexpr char kDendrogramSubcommandsWords[] = "TITLMULTONEPYDISYSIMGSAVTYPECOLOSIZE";
enum : INT4 {
    KW_TITL = SUBC_FIRST_KEYWORD,
    KW_MULT,
    KW_ONEP,
    KW_YDIS,
    KW_YSIM,
    KW_GSAV,
    KW_TYPE,
    KW_COLO,
    KW_SIZE
};

// The text of argument n (at most 260 characters).
std::string textArgument(INT4 n) {
    const INT4 ref = mGetTextArgumentRef(n);
    const INT4 length = std::clamp<INT4>(mGetTextRefLength(ref), 0, kTextLimit);
    std::string text(static_cast<std::size_t>(length) + 1, ' ');
    INT4 used = 0;
    mCopyTextRef(ref, length, text.data(), used);
    text.resize(static_cast<std::size_t>(std::clamp<INT4>(used, 0, length)));
    return text;
}

// TYPE, COLO or SIZE: the graph engine's value list of the arguments (integers at least 0, or
// sizes above 0), kept as numbers; the work space the list took is given back at once.
void readLineList(INT4 position, SubcommandLine& line) {
    INT4 top = 0;
    mGetCellStoreTop(top);
    const bool real = position == 3;
    double out[3] = {0, 0, 0};
    mReadSubcmdValues(real ? SUBC_VALUES_REAL : SUBC_VALUES_INTEGER, 0.0, real ? 0 : 1, -1, 3, out,
                      line.ended, line.last, g_CellStore);
    if (line.ended == 0 && mGetErrorCount() == 0) {
        std::vector<double>& list = position == 1   ? g_DendrogramSettings.lineTypes
                                    : position == 2 ? g_DendrogramSettings.lineColors
                                                    : g_DendrogramSettings.lineSizes;
        list.clear();
        const INT4 count = static_cast<INT4>(out[1]), base = static_cast<INT4>(out[2]);
        for (INT4 k = 1; k <= count && base > 0; ++k)
            list.push_back(g_CellStore.real(base + k));
    }
    mReleaseWorkStackTo(top);
}

SubcommandStep take(SubcommandLine& line) {
    DendrogramSettings& s = g_DendrogramSettings;
    switch (line.keyword) {
    case KW_TITL:
        if (mIsTextArgument(1) != 1) {
            mIgnoreSubcommand(MSG_TEXT_EXPECTED, line.ended, line.last);
            break;
        }
        s.title = textArgument(1);
        s.titleGiven = true;
        break;
    case KW_MULT:
        s.pageMode = 2;
        break;
    case KW_ONEP:
        s.pageMode = 1;
        break;
    case KW_YDIS:
        s.axisMode = 2;
        break;
    case KW_YSIM:
        s.axisMode = 1;
        break;
    case KW_GSAV:
        if (g_EngineWords.layoutMode == 1) {
            mLinePutText("* ERROR * " + mStringText(MSG_CANNOT_SAVE_INDIVIDUAL_GRAPHS_IN_LAYOUT_MODE));
            mLineEndAsError();
            mIgnoreSubcommand(0, line.ended, line.last);
            break;
        }
        s.save = true;
        s.saveNameGiven = mGetNumberOfArgs() >= 1 && mIsTextArgument(1) == 1;
        s.saveName = s.saveNameGiven ? textArgument(1) : std::string();
        break;
    case KW_TYPE:
    case KW_COLO:
    case KW_SIZE:
        readLineList(line.keyword - KW_TYPE + 1, line);
        break;
    default:
        mPutInternalError("CLUO", "212500");
        break;
    }
    return SubcommandStep::Next;
}

} // namespace

void mResetDendrogramSettings() {
    g_DendrogramSettings = DendrogramSettings{};
}

bool mReadDendrogramSubcommands(INT4 lastLine) {
    if (lastLine != 0)
        return true;
    INT4 codes[9] = {11118, 0, 0, 0, 0, 10119, 0, 0, 0};
    mLineAttrCodes(-1, codes + 6);
    const INT4 errors = mGetErrorCount();
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kDendrogramSubcommandsWords,
        .codes = codes,
        .count = 9,
        .maxLines = kMaxDendrogramLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .refusedMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword = take,
    });
    return end == SubcommandEnd::Finished && mGetErrorCount() == errors;
}

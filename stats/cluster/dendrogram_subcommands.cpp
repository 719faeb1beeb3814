#include "stats/cluster/dendrogram_subcommands.h"

#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

DendrogramSettings g_DendrogramSettings;

namespace {

constexpr INT4 kMaxDendrogramLines = 30000;
constexpr char kWords[] = "TITLMULTONEPYDISYSIMGSAVTYPECOLOSIZE";
constexpr INT4 kCodes[] = {11118, 0, 0, 0, 0, 10119, 1910, 1910, 1910};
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

} // namespace

void mResetDendrogramSettings() {
    g_DendrogramSettings = DendrogramSettings{};
}

bool mReadDendrogramSubcommands(INT4 lastLine) {
    if (lastLine != 0)
        return true;
    const INT4 errors = mGetErrorCount();
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 9,
        .maxLines = kMaxDendrogramLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .refusedMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](SubcommandLine& line) {
                switch (line.keyword) {
                case KW_MULT:
                    g_DendrogramSettings.pageMode = 2;
                    break;
                case KW_ONEP:
                    g_DendrogramSettings.pageMode = 1;
                    break;
                case KW_YDIS:
                    g_DendrogramSettings.axisMode = 2;
                    break;
                case KW_YSIM:
                    g_DendrogramSettings.axisMode = 1;
                    break;
                default: // title, save request and line attributes belong to the drawing
                    break;
                }
                return SubcommandStep::Next;
            },
    });
    return end == SubcommandEnd::Finished && mGetErrorCount() == errors;
}

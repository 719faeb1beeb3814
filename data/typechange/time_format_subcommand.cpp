// The FORMAT subcommand of the to-date/time command, apart from the other type-change code
// because the FORMAT item kinds and the display-format kinds share names.
#include "base/resource_text.h"
#include "command/statement_reader.h"
#include "data/format/format_statement.h"
#include "data/typechange/type_change.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr INT4 kTimeFormatSubcommandMaxRecordWidth = 2048;
constexpr INT4 kMaxFormatItems = 1000;

// Continuation lines of the FORMAT text.
bool nextInputLine(std::string& line) {
    char buffer[sizeof g_FreeReadState.lineBuffer];
    mGetInputLine(buffer, static_cast<INT4>(sizeof buffer), 0);
    if (g_StatementState.bEndOfInput > 0)
        return false;
    line.assign(buffer, sizeof buffer);
    return true;
}

} // namespace

bool mReadTimeFormatSubcommand(bool interactiveTerminal, bool& last) {
    const FreeReadState& r = g_FreeReadState;
    FormatSource source;
    source.line.assign(r.lineBuffer,
                       static_cast<std::size_t>(std::clamp<INT4>(r.lastNonBlank, 0, sizeof r.lineBuffer)));
    source.nextLine = nextInputLine;
    source.interactiveTerminal = interactiveTerminal;
    const INT4 free = std::max<INT4>(mGetFreeCellCount(), 0);
    FormatResult result;
    last = false;
    if (!mCompileFormat(source, std::min({free / 10 + 100, free / 2, kMaxFormatItems}), result))
        return false;
    last = result.terminator != 0;
    if (result.dataItems != 1) {
        mPutErrorLine(mStringText(MSG_NUMBER_OF_COLUMNS_DOES_NOT_MATCH_FORMAT));
        return false;
    }
    if (result.recordWidth > kTimeFormatSubcommandMaxRecordWidth) {
        mPutErrorLine(mFormatMessagePlaceholders(mStringText(MSG_INPUT_LINE_EXCEEDS_THE_LIMIT_OF),
                                                 {int64_t{kTimeFormatSubcommandMaxRecordWidth}}));
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    TypeChangeState& t = g_TypeChange;
    t.patternGiven = false;
    for (const FormatItem& item : result.items)
        if (item.kind == FORMAT_DATE_TIME) {
            t.patternGiven = true;
            t.pattern = {static_cast<UINT4>(item.word3), static_cast<UINT4>(item.word4),
                         static_cast<UINT4>(item.word5)};
        }
    return true;
}

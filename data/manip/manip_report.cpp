#include "data/manip/manip_report.h"

#include "base/types.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"

#include <cctype>

void mManipFailed() {
    for (const KsxMessageRecord& record : g_MessageCollector.queue)
        if (record.severity >= ERROR_GRADE_MSG)
            return;
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
}

void mManipErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    mManipFailed();
}

void mScanAfterCommandWord() {
    FreeReadState& r = g_FreeReadState;
    INT4 p = 1;
    while (p <= r.lastNonBlank && r.lineBuffer[p - 1] == ' ')
        ++p;
    while (p <= r.lastNonBlank && std::isalpha(static_cast<unsigned char>(r.lineBuffer[p - 1])) != 0)
        ++p;
    r.scanPosition = p;
}

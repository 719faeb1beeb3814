#include "stats/tables/table_error.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"

namespace {

bool isDeviceLineTooShort(std::string_view code, INT4 label) {
    return (code == "PR1" && label == 130) || (code == "PR2" && label == 40) ||
           (code == "PR3" && label == 10);
}

} // namespace

void mReportTableError(std::string_view code, const INT4& label) {
    const INT4 id = isDeviceLineTooShort(code, label) ? 0 : MSG_SYSTEM_ERROR;
    mQueueMessage(id, ERROR_MSG);
}

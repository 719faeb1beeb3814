#include "stats/tables/table_error.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"

#include <string>

namespace {

bool isDeviceLineTooShort(std::string_view code, INT4 label) {
    return (code == "PR1" && label == 130) || (code == "PR2" && label == 40) ||
           (code == "PR3" && label == 10);
}

} // namespace

void mReportTableError(std::string_view code, const INT4& label) {
    mLinePutText(" *** System error in tab");
    mLinePutText(code);
    mLinePutText(" statement. ");
    mLinePutInteger(label, 3);
    mLineEnd();
    if (isDeviceLineTooShort(code, label)) {
        static constexpr std::string_view kTooShort = "Device line too short for this layout";
        mPutErrorLine(static_cast<INT4>(kTooShort.size()), kTooShort);
        return;
    }
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
}

#include "stats/regression/predictor_count.h"

#include "command/argument_values.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"

namespace regargs {

bool countGiven() {
    return mGetArgKind(2) == ARG_NUMBER || mGetArgKind(2) == ARG_CONSTANT;
}

bool statedCountAgrees(INT4 k, INT4 grade) {
    if (!countGiven())
        return true;
    const INT4 before = mGetErrorCount();
    const INT4 stated = mGetArgInteger(2);
    if (mGetErrorCount() > before)
        return false;
    if (stated != k) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, grade);
        return false;
    }
    return true;
}

} // namespace regargs

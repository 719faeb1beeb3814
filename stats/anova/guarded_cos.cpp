#include "stats/anova/guarded_cos.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cmath>

double mGuardedCos(const double& x) {
    // beyond this the argument reduction leaves too few correct digits
    constexpr double kLargestArgument = 823549.0;
    if (!(std::fabs(x) <= kLargestArgument)) {
        mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
        return kMissingValue;
    }
    return std::cos(x);
}

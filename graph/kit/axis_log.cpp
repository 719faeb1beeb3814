#include "graph/kit/axis_log.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/output_line.h"

#include <cmath>

double mCheckedLog10(const double& value) {
    if (!(value > 0.0) || value >= kMissingValue) {
        mPutErrorLine(mStringText(MSG_INVALID_COORDINATE_VALUE_WITH_LOGSCALE));
        return kMissingValue;
    }
    return std::log10(value);
}

#include "services/reported_errors.h"

#include <limits>

namespace {
INT4 g_reportedErrors = 0;
} // namespace

INT4 mReportedErrorCount() {
    return g_reportedErrors;
}

void mClearReportedErrorCount() {
    g_reportedErrors = 0;
}

void mCountReportedError() {
    if (g_reportedErrors < std::numeric_limits<INT4>::max())
        ++g_reportedErrors;
}

void mWithdrawReportedErrorsAbove(INT4 count) {
    if (count >= 0 && count < g_reportedErrors)
        g_reportedErrors = count;
}

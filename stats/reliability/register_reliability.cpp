// Registration of the reliability commands with the dispatcher.
#include "command/dispatcher.h"
#include "stats/reliability/dist_analysis.h"

namespace {
constexpr INT4 kSpecialGroup = 7;
enum : INT4 { SPC_LTES = 67, SPC_LTAB = 68 };
} // namespace

void mRegisterReliabilityCommands() {
    mRegisterCommand(kSpecialGroup, SPC_LTES, {mReadRightCensoredAnalysis, mRunDistributionAnalysis});
    mRegisterCommand(kSpecialGroup, SPC_LTAB, {mReadArbitraryCensoredAnalysis, mRunDistributionAnalysis});
}

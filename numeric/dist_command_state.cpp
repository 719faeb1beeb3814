#include "numeric/dist_command_state.h"

DistCommandState g_DistCommandState;
DistOnceValues g_DistOnceValues;
DistParameters g_DistParameters;

void mResetDistCommandState() {
    g_DistCommandState = DistCommandState();
    g_DistOnceValues = DistOnceValues();
    g_DistParameters = DistParameters();
}

#include "services/test_defaults.h"

double g_DefaultTestParameters[8] = {3, 9, 6, 14, 2, 4, 15, 8};

void mInitTestDefaults() {
    static constexpr double kDefaults[8] = {3, 9, 6, 14, 2, 4, 15, 8};
    for (int i = 0; i < 8; ++i)
        g_DefaultTestParameters[i] = kDefaults[i];
}

// The default parameters K1 to K8 of the eight tests for special causes, kept for the session;
// every control chart command starts from them.
#pragma once

extern double g_DefaultTestParameters[8];

// Sets the defaults 3, 9, 6, 14, 2, 4, 15, 8.
void mInitTestDefaults();

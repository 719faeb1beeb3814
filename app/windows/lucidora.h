// The Lucidora launcher: opens the guide to interpreting output ("KSX13LU.HLP", served from the
// help book) at a topic, or its contents for topic 0; it remembers the topic asked for.
#pragma once
#include "base/types.h"

void mShowLucidoraTopic(INT4 topic);
// The topic asked for last (0 none), for tests.
INT4 mLastLucidoraTopic();
void mResetLucidora();

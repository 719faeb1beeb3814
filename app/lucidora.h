// The Lucidora launcher: opens the guide to interpreting output at a topic. The guide itself is
// not part of this program yet; the launcher remembers the topic asked for.
#pragma once
#include "base/types.h"

void mShowLucidoraTopic(INT4 topic);
// The topic asked for last (0 none); for the guide once it exists, and for tests.
INT4 mLastLucidoraTopic();
void mResetLucidora();

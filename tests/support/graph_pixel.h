// A client pixel of a graph window, as the mouse tests click it.
#pragma once
#include "base/types.h"

namespace ksxtest {

struct Pixel {
    INT4 x = 0, y = 0;
};

} // namespace ksxtest

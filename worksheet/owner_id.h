// The key by which worksheets are found everywhere: an integer id given to each worksheet's owner
// (its window) when the owner is created. It is never a pointer or a window handle. 0: none.
#pragma once
#include <cstdint>

using OwnerId = uint64_t;

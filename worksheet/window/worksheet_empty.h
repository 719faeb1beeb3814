// Whether the current worksheet holds data, as the worksheet window and add-in libraries ask.
#pragma once
#include "base/types.h"

// 1 when the current worksheet (or no worksheet) holds no data in any column, constant or
// matrix; else 0. A non-zero flag also asks for no active cell cursor, which no window has yet.
INT4 mIsWSEmpty(INT4 flag);

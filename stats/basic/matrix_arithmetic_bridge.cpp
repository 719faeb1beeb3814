#include "stats/basic/matrix_arithmetic_bridge.h"

#include "session/output_line.h"

#include <string_view>

void mRunMatrixArithmetic(INT4, CellStore&) {
    constexpr std::string_view text = "Arithmetic on matrices is not available in this version";
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

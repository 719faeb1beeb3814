// Fixed bounds of the engine's arithmetic: the exponent above which a guarded e^x has no value,
// the largest argument a guarded sine or cosine accepts, the largest value a cell count or index
// may take, and the relative tolerance under which two values count as equal. They never change
// while the program runs; the worksheet's constants table starts from them.
#pragma once

inline constexpr double kGuardedExpLimit = 86.0;
inline constexpr double kSineBound = 823549.0;
inline constexpr double kCellValueLimit = 2147000000.0;
inline constexpr double kEngineTolerance = 1E-12;

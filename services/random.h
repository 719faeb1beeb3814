// The system's one random number generator: three 16-bit multiplicative congruential streams
// x := 157x mod 32363, y := 146y mod 31727, z := 142z mod 31657, combined as the fractional
// part of x/32363 + y/31727 + z/31657. Every random routine draws from this one state, so
// generated data are reproducible for a given base.
#pragma once
#include "base/types.h"

struct RandomState {
    INT4 x = 1; // 1..32362
    INT4 y = 1; // 1..31726
    INT4 z = 1; // 1..31656
};

extern RandomState g_RandomState;

// The next uniform number in (0, 1); the argument is not used.
double mRandomUniform(INT4& unused);
// Seeds the streams from a base (its absolute value modulo 32362 x 31726 x 31656).
void mSetRandomBase(const double& base);
// The base that reproduces the current state.
void mGetRandomBase(double& base);

// DO lists: the values that a DO statement runs its loop variable through. Elements are single
// values, ranges a:b and ranges with a step a:b/s, separated by blanks or the list separator; a
// value is a number, a stored constant or '*', optionally combined with a second one by +, - or
// *. A line ending in "&" or "++" continues the list on the statement's next line.
#pragma once
#include "base/types.h"

#include <cmath>
#include <string>
#include <vector>

// Where a DO list is read and the element in use: current value, end and step.
struct MacroDoState {
    std::size_t line = 0; // the statement line being read
    INT4 position = 1;    // scan position in it
    double current = -1.0, end = -1.0, step = -1.0;
    INT4 variable = -1; // the stored constant that runs through the list
};

// Reads the loop variable and the first element of the DO statement whose lines are given.
// False when the list is empty or an error was reported (macro errors 14, 24, 42, 43, 44).
bool mMacroStartDo(const std::vector<std::string>& lines, MacroDoState& state);
// Moves to the next value: the next step of a range (an end passed by at most |end| x 1E-12 still
// counts), else the next element. False when the list is used up or an error was reported; a
// step too small to change the current value (1E17:1E19) is macro error 24.
bool mMacroAdvanceDo(const std::vector<std::string>& lines, MacroDoState& state);
// True with the value after `from` in `next` when mMacroAdvanceDo, at `from`, steps on within the
// range of the current element (and so reads nothing); `next` equal to `from` is its error 24.
inline bool mMacroDoStepsOn(const MacroDoState& s, double from, double& next) {
    next = from + s.step;
    const double tolerance = std::fabs(s.end) * 1e-12;
    const bool single = from == s.end && s.step == s.end;
    return !single &&
           ((s.step > 0 && next <= s.end + tolerance) || (s.step < 0 && next >= s.end - tolerance));
}

// The shortest text of a 4-byte real that reads back to the same value: exactly the characters
// std::to_chars(first, last, v) writes (fixed or scientific, whichever is shorter, fixed on a tie;
// of the shortest digits the ones nearest the value). The graph files hold their coordinates so,
// millions of them for a graph of many points: the common values (reals of 2^-20, about 1e-6, up
// to 2^23) are worked out here with integer arithmetic, the others handed to the library.
#pragma once
#include <cstddef>

namespace host {

// The room the writing needs: any float's text ("-1.17549435e-38" is the longest) and what the
// writing may put past the text's end while it works.
constexpr std::size_t kShortestFloatRoom = 32;

// Writes the text of `v` at `out`, which has kShortestFloatRoom characters of room; the text's end
// (characters after it may have been changed).
char* writeShortestFloat(char* out, float v);

} // namespace host

// The program's name and release as shown to the user.
#pragma once

namespace ksx {
inline constexpr const char* kProgramName = "Kestrix";
inline constexpr const char* kRelease = "13.20";
} // namespace ksx

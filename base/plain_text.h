// Small edits of std::string texts: trimming the blank characters (spaces unless named) from the
// ends, and upper case of the ASCII letters.
#pragma once
#include <string>
#include <string_view>

// The text without the characters of `blanks` at either end; empty when it holds nothing else.
std::string mTrimmed(std::string_view text, std::string_view blanks = " ");
// The text without the characters of `blanks` at its end.
std::string mTrimmedRight(std::string_view text, std::string_view blanks = " ");
// The text with its ASCII letters in upper case (std::toupper of the C locale); other bytes as
// they are.
std::string mUpperAscii(std::string_view text);

// Passwords typed into command lines (the PWD= and PASSWORD= attributes of an ODBC connection
// string) are masked wherever a line is shown or kept: the session, its listing, the journal and
// the project's session part; a line that held one is kept out of the history list. Only the
// command that reads the line sees the password.
#pragma once
#include <string>
#include <string_view>

// The mask that stands for a password.
inline constexpr std::string_view kPasswordMask = "********";

// The line with the value of every PWD or PASSWORD attribute (the key in any letter case, at the
// start of a word, blanks allowed before the "=") replaced by the mask. A value ends at ";", at a
// double quote that is not doubled (the end of the command's quoted text) or at the end of the
// line; a value in braces ends at its closing brace ("}}" stands for "}"). Empty values stay.
std::string mMaskPasswords(std::string_view line);

// Whether the line holds a password that mMaskPasswords would hide.
bool mHoldsPassword(std::string_view line);

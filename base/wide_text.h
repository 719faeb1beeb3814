// Conversion between the system's text (Windows-1252 bytes) and wide text (UTF-16 code units),
// the form of storage and stream names and of some platform texts. A wide character without a
// Windows-1252 byte becomes "?".
#pragma once
#include "base/types.h"

// Zero-fills `size` bytes of `buffer` and converts the wide text with its terminator, cut so
// that the buffer stays terminated. Returns the buffer.
char* mWCharToChar(const char16_t* wide, char* buffer, LONG32 size);
// Zero-fills `size` wide characters of `wide` and converts at most `size` characters of the text
// (without terminator): the result is terminated when the text is shorter than the buffer.
char16_t* mCharToWChar(const char* text, char16_t* wide, LONG32 size);
// Convert with the terminator; the caller sizes the buffer (one unit per character and one more).
void ConvertStringToW(const char* text, char16_t* wide);
void ConvertStringToA(const char16_t* wide, char* text);

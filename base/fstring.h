// Fixed-length text fields of the numeric engine: blank-padded, no terminator, passed as the
// address of the first character and the length. Conversions to and from zero-terminated text,
// and the text buffers engine wrappers borrow while they call class code.
#pragma once
#include "base/types.h"

// The engine's text field. The address is pointer-sized (the 32-bit original kept it in a
// 32-bit word). The get and set functions take the field length as a separate argument and use
// that, not `length`.
struct FSTRING {
    char* text = nullptr;
    LONG32 length = 0;
};

// A new blank field of `length` bytes (at least 1) holding the start of `text` (none when null).
// On failure the address is null and the length 0. Free it with mFStringFree.
FSTRING mFStringAlloc(const char* text, LONG32 length);
void mFStringFree(FSTRING field);

// Zero-fills `dest` (`size` bytes), copies min(fieldLength, size - 1) bytes of the field and,
// when `trim` is true, removes trailing white space. Null when `dest` is null or `size` < 1.
char* mFStringGet(FSTRING field, LONG32 fieldLength, char* dest, LONG32 size, bool trim);
// Zero-fills `count` bytes of `dest` and copies `count` raw bytes of the field.
char* mFStringGetBytes(FSTRING field, LONG32 ignored, char* dest, LONG32 count);
// Fills the field with blanks and copies the text, cut to the field. With `check`, a text longer
// than the field is reported by an assertion first.
void mFStringSet(FSTRING field, LONG32 fieldLength, const char* text, bool check);
void mFStringSet(FSTRING field, LONG32 fieldLength, const char* text);
// Fills the field with blanks and copies `count` raw bytes (never more than the field holds).
void mFStringSetBytes(FSTRING field, LONG32 fieldLength, const void* source, LONG32 count);

// A text buffer of `size` bytes (contents undefined) and its release.
char* mStringPoolAlloc(LONG32 size);
void mStringPoolFree(char* buffer);

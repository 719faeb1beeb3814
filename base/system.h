// Small system services of the base library: temporary file names, the release number, the
// host's version, library loading with an explained failure, network-path services, bit fields,
// small integer sets, the floating-point reset and the local date/time hooks.
#pragma once
#include "base/types.h"

#include <cstddef>

// Kinds of host version.
enum WVER : INT4 {
    WVER_NONE = 0,
    WVER_WIN3X = 1,
    WVER_WFW = 2,
    WVER_WIN32C = 3,
    WVER_WINNT = 4,
    WVER_WINNTAS = 5
};

// Creates a new empty temporary file and puts its name in `buffer` ("<folder>/TMxxxxxx.TMP", the
// number in six hex digits): the folder named by TEMP, else TMP, numbers 0 to 499; then "/tmp"
// from 0 upward. The file is created exclusively, so no other process can take the name between
// choosing and using it. An empty buffer when no file could be made. Returns the buffer.
char* mMakeTempName(char* buffer, size_t size = 260);
// Removes every trailing path separator ("/" or "\") in place.
void StripTrailingBackslash(char* text);

// The release text (string 20056) read as a number, or 0 when the string is missing.
double mGetKsxVersionNumber();
// Copies the release text cut to size - 1 characters; false when the string is missing.
bool mGetKsxVersionText(char* buffer, LONG32 size);
// The same, padded with blanks to size - 1 characters.
bool mGetKsxVersionTextPadded(char* buffer, LONG32 size);
// True when the user's language is English (United States): LC_ALL, LC_MESSAGES or LANG (the
// first that is set) names en_US, or the plain "C"/"POSIX" language, or none is set.
bool mIsUSEnglish();
// Hooks for translating date/time texts to and from the local form; they leave the text as it is.
void mTranslateToLocalDateTime(char* text);
void mTranslateFromLocalDateTime(char* text);
// The host kind and its packed version (major << 16 | minor), determined once; `name` receives
// the kind's name (at least 8 bytes).
WVER mGetWindowsVersion(ULONG32* packedVersion, char* name);

// Loads a shared library; on failure explains why in a box (caption "KESTRIX") with `extra`
// appended, and gives null.
void* mLoadLibrary(const char* name, const char* extra);
bool mFreeLibrary(void* module);
// The address a loaded library exports under `name`, or null.
void* mGetProcAddress(void* module, const char* name);

// Network paths: this host has no network drive mappings. mIsWNetImplemented gives 0 with the
// "not implemented" message in the buffer; mUniversalPathToLocal finds no local name and gives 0.
int mIsWNetImplemented(char* message, int size);
int mUniversalPathToLocal(char* networkPath, char* buffer, int size);

// The field of `width` bits whose highest bit is at `highestBit`.
ULONG32 mGetBits(ULONG32 value, LONG32 highestBit, LONG32 width);
// Stores the low `width` bits of `value` in the field starting at `lowestBit`.
void mSetBits(ULONG32* word, LONG32 lowestBit, LONG32 width, ULONG32 value);
// 1 when `item` is in the zero-terminated list, else 0.
INT2 mInSetOfIntegers(INT2 item, const INT2* list);
// Clears pending floating-point exceptions. Traps stay masked: guarded functions give the
// missing value instead of trapping.
void mResetFPU();

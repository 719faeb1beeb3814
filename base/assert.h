// Assertions and message boxes. Class code tests a condition and calls mAssert only when it
// fails; mAssert always returns false, so the caller takes its fallback path. Only callers that
// pass `fatal` end the program. The library's own checked functions use mLIBAssert.
#pragma once
#include "base/types.h"

#include <string>

bool mAssert(const char* expression, const char* file, unsigned line, bool fatal = false,
             bool unused = false);
bool mLIBAssert(const char* expression, const char* callerFile, LONG32 callerLine, const char* libFile,
                LONG32 libLine);

int mMessageBox(const char* text, const char* caption, unsigned type);
int mMessageBox(int stringId, const char* caption, unsigned type);
class CmString;
int mMessageBox(const CmString& text, const CmString& caption, unsigned type);
bool mIsMessageBoxPending();
void mMessageBeep(UINT4 type);

// The library assertion's formatted text (cut at 1024 characters), for inspection.
const char* mLIBAssertText();

// Checks a condition in class code: true when it holds, else reports it and gives false.
#define KSX_CHECK(expr) ((expr) ? true : mAssert(#expr, __FILE__, __LINE__, false, false))

// Loaders of numbered message texts into caller buffers.
#pragma once
#include "base/types.h"

#include <string>

// The next of 32 rotating 256-byte buffers, holding the string's text cut to 255 characters
// (empty when the string is missing). A result stays valid for 32 further calls.
char* mGetStringPointer(int stringId);
// Copies the string's text, cut to the buffer; false (buffer untouched) when it is missing.
bool mGetString(int stringId, char* buffer, LONG32 size);
// The whole text of the numbered string, as CmString(stringId) loads it (empty when it is missing).
std::string mStringText(int stringId);

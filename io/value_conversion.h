// Value conversion and file-type utilities shared by the readers and the program: a value record
// converted to the kind a column needs or formatted as text, numeric text recognised, value kinds
// and file types named, file names and filter texts mapped to file types.
#pragma once
#include "io/io_types.h"

extern "C" {

// Converts the record in place to kind 4, 5, 8 or 9: 1 when it now holds that kind, else 0.
INT2 CastToType(IoDateTime* time, TYPE target, _DATATYPE* cell, const char* numberFormat);
bool IsNumericString(const char* text);
bool ConvertDataToString(IoDateTime* time, const _DATATYPE* cell, TYPE columnKind, char* result, INT2 size,
                         const char* numberFormat);
bool GetNameOfDataType(const _DATATYPE* cell, char* result, INT2 size);
TYPE GetTypeFromTypeName(const char* name);
// The type a file name suggests, from its last extension.
FILETYPES FileTypeFromName(const char* path);
bool GetFileTypeNameFromFileType(FILETYPES type, CmString* name);
bool AlienFileType(FILETYPES type);
// Upper-cases `filterText` in place; fills `extension` (at least 5 characters) and `type`.
char* FileExtFromFilterText(char* filterText, char* extension, FILETYPES* type);
void SwapBytes(UINT2* value);
void SwapWords(UINT4* value);
void SwapDouble(double* value);
}

// True when the text is a number: a sign, digits with at most one `decimal` character, an exponent
// (D or E, its sign and digits; a bare exponent letter with or without a sign passes), then only
// blanks. `exponent` is set when the exponent letter is there.
bool mNumericTextSyntax(const char* text, char decimal, bool& exponent);

using CastToTypeFn = decltype(&CastToType);
using ConvertDataToStringFn = decltype(&ConvertDataToString);
using GetTypeFromTypeNameFn = decltype(&GetTypeFromTypeName);
using FileTypeFromNameFn = decltype(&FileTypeFromName);
using FileExtFromFilterTextFn = decltype(&FileExtFromFilterText);
using AlienFileTypeFn = decltype(&AlienFileType);

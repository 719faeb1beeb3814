// Files of a form no reader of the library takes, told by their content (never by their name):
// workbooks and documents of newer office programs, compressed files and archives, the system
// files of other statistics programs, UTF-16 text, pictures, programs and other binary files.
// Such a file is refused with its form named and what to do, instead of being read as text.
#pragma once
#include <cstddef>
#include <string>

// The message id of the refusal (its text takes the file's name for %s), or 0 when the bytes
// are of no known foreign form (they may be text). `head` is the start of the file, `tail` its
// last bytes (the directory of a zip archive lies at its end).
int mForeignFormatMessage(const std::string& head, const std::string& tail);

// Reads the start and the end of the file and gives mForeignFormatMessage of them (0 when the
// file cannot be read).
int mForeignFileMessage(const char* path);

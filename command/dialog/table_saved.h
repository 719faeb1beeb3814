// Saved table books: a dialog's tables are flattened into an array of 32-bit integers and a pool
// of texts, written to a temporary file per dialog when the dialog ends with OK, and read back
// when the dialog opens again in the same run. Restart and exit delete the files. A file is
// checked whole before any table is rebuilt from it: a damaged file restores no tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxTableDialogs = 500;

struct CmSavedBook {
    std::vector<int32_t> ints; // ints[0] = N, ints[1] = T
    std::string texts;
};

// Flattens the current book; false when it has no tables (`book` is then empty).
bool mSaveTableBook(CmSavedBook& book);
// Rebuilds the book from `book`; false when the data is damaged (no table is then restored) or
// a table cannot be made.
bool mRestoreTableBook(const CmSavedBook& book);
// The bytes of a saved book as its file holds them, and back (false when the bytes are damaged).
std::string mSavedBookBytes(const CmSavedBook& book);
bool mParseSavedBook(const std::string& bytes, CmSavedBook& book);

// The generator session's side: writes dialog `dialog`'s file (or deletes it when the book has
// no tables); reads it back when the dialog opens (a missing or damaged file is reported and the
// dialog opens without restored tables).
bool mWriteSavedTables(int dialog);
bool mReadSavedTables(int dialog);
// The file of a dialog ("" when none).
std::string mSavedTableFile(int dialog);
// Deletes every saved table file (session restart, program end).
void mDeleteSavedTableFiles();

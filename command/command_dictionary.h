// The command dictionary: turns the four-letter command word of a statement into the command's
// group and number, its attribute code, its output-section title and its section kind.
#pragma once
#include "base/types.h"

// Command groups.
enum : INT4 {
    GROUP_ARITHMETIC = 1,
    GROUP_SESSION = 2,
    GROUP_DIRECTORY = 3,
    GROUP_PRO_GRAPH = 4,
    GROUP_CHAR_GRAPH = 5,
    GROUP_SPECIAL = 7,
    GROUP_DESIGN = 8
};

// Looks up g_StatementState.szCommandWord in the tables in search order and leaves group,
// number, status, title and section kind in the statement state and the decoded attributes in
// g_CommandAttributes. `attribute` receives the attribute code (0 when not found).
void mLookupCommandWord(INT4& attribute);

// Binary search of a 4-character word in a sorted table of `count` entries of `stride` bytes
// (each starting with its word); index from 1, 0 when absent.
void mFindWordInTable(const char* table, const INT4& stride, const INT4& count, const char* word,
                      INT4& index);

// One lookup per table: each sets the results for its group when it finds the word, and
// returns true then.
bool mLookupArithmeticWord(INT4& attribute);
bool mLookupSessionWord(INT4& attribute);
bool mLookupDirectoryWord(INT4& attribute);
bool mLookupProGraphWord(INT4& attribute);
bool mLookupCharGraphWord(INT4& attribute);
bool mLookupSpecialWord(INT4& attribute);
bool mLookupDesignWord(INT4& attribute);

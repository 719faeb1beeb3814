// The subcommand reader. A command whose line ends in ";" is followed by subcommand lines, each
// a keyword with arguments, ending in ";" when more follow and "." after the last. The reader
// prompts "SUBC> ", reads the line, recognises ABORT, HELP, END and a lone period, matches the
// keyword against the command reader's table, scans and checks the keyword's arguments against
// its pattern code, handles the terminator and reports unknown subcommands. A small stack of
// keyword lists lets a reader of sub-subcommands recognise a keyword of the enclosing list.
// Command readers read their lines through the loop of command/subcommand_loop.h.
//
// Pattern codes (ATMXKV, leading digits may be absent): A 1 text arguments allowed; M the least
// and X the most arguments (9 unlimited); K the kind rule (1 constants, 2 columns, 3 matrices,
// 4 constants then columns, 5 any, 6 columns only or constants only); V the value rule (0, 1
// defined and not missing, 2 >= 0, 3 > 0, 4 integer, 5 integer >= 0, 6 integer >= 1, each of
// these also defined and not missing; 7 a stored constant that the command stores into, which
// need not exist yet; 8 no check; 9 a quoted text). -1: the calling reader scans the arguments
// itself; -2: no arguments, and the answers Y, N, YES and NO need no terminator; -4: 11920
// without the BY treatment.
#pragma once
#include "base/types.h"

#include <vector>

// Keyword results: 0 the line was ignored (read again), 1 ABORT (or the input ended), 2 HELP,
// 3 the end of the subcommands, n + 3 the n-th keyword of the table.
enum : INT4 { SUBC_IGNORED = 0, SUBC_ABORT = 1, SUBC_HELP = 2, SUBC_END = 3, SUBC_FIRST_KEYWORD = 4 };
enum : INT4 { PATTERN_OWN_SCAN = -1, PATTERN_ANSWER = -2, PATTERN_COLUMNS_NO_BY = -4 };

// Reads the next subcommand. `words` holds `count` keywords of 4 characters (upper case, blank
// padded), `codes` their pattern codes (null: a matched keyword's arguments are left to the
// caller's own scanner). `ended` is 1 when subcommand processing is over for this command;
// `last` is 1 when no further subcommand follows. iReaderVerdict is 0 after a subcommand line
// and 1 after ABORT.
void mReadSubcommand(const char* words, const INT4* codes, const INT4& count, INT4& keyword, INT4& ended,
                     INT4& last);
// Reads one statement in `mode` for the command-definition scanners; on errors shows and
// clears the queued messages, reports the subcommand as ignored when asked, and sets `ended`.
void mReadDefinitionStatement(const INT4& mode, INT4& ended, INT4& last, bool reportIgnored);
// Scans the arguments of the line already read and checks them against one pattern code; after
// a failure outside interactive use, drops the following subcommand lines up to the first that
// does not end in ";".
void mReadLineArguments(const INT4& code, INT4& ended, INT4& last);
// The pattern check and terminator handling of a keyword's scanned arguments.
void mCheckSubcommandArguments(const INT4& code, const INT4& errorsBefore, INT4& ended, INT4& last,
                               INT4& retry);
// Reports an ignored subcommand: at the keyboard "* Subcommand ignored." and the user may go
// on; elsewhere "* Remaining subcommands ignored." and the command fails.
void mIgnoreSubcommand(const INT4& message, INT4& ended, INT4& last);
// 1 when the current line ends in ".", the input ended or an error is queued.
INT4 mIsSubcommandListEnded();

// ---- BY groups ----

struct ByGroups {
    std::vector<INT4> columns;    // the BY columns in the order given
    std::vector<INT4> rowOrder;   // rows (from 1) sorted by the BY columns, the last as the main key
    std::vector<INT4> groupSizes; // size of each group in sorted order
    INT4 largestGroup = 0;
};
extern ByGroups g_ByGroups;
// Forms the groups of the statement's BY columns (1 to 5 columns; not for SORT).
void mSetupByGroups();

// ---- keyword lists ----

void mInitKeywordLists();
// Begins a list of `entries` subcommands (at most 2 levels; only level 1 is kept) with the
// first entry's group of `groupSize` alternative words.
void mBeginKeywordList(const INT4& entries, const char* words, const INT4& groupSize);
// Adds the next entry's group of alternative words.
void mAddKeywordGroup(const char* words, const INT4& groupSize);
void mResetKeywordList();
// Ends the innermost list.
void mEndKeywordList();
// With two levels, finds the statement's word in the kept outer list; on a match the current
// level becomes that list's and the keyword (entry + 3) is kept for its reader.
void mFindKeywordInOuterLists(INT4& found);
// The keyword handed from an inner level to the enclosing one (0 when none).
INT4 mPendingKeyword();
INT4 mKeywordListDepth();

// Subcommand reader state back to its start (session start; tests).
void mResetSubcommandReader();

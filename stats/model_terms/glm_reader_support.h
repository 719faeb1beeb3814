// Small routines shared by the readers of the GLM command's subcommands: error lines, the failure
// test, integer lists in work areas, the text after a subcommand word and its constants.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

struct ModelTermRow;

// The most columns of a column list.
inline constexpr INT4 kMaxListColumns = 50;

// "* ERROR * " and the text as an error line; the reading has failed.
void mGlmErrorLine(std::string_view text);
// A reader of the command or of the model text failed.
bool mGlmReadingFailed();
// The model term (from 1) that a subcommand's term row names; 0 after the error line "All terms
// must be in model." when the model has no such term.
INT4 mSubcommandModelTerm(const ModelTermRow& row);
// The n integers of the integer work area at `index`.
std::vector<INT4> mLoadIntegerList(INT4 index, INT4 n);
// The end of reading a model statement, once its responses are read into the integer work area
// `list`: refuses a statement without responses or with a text response, builds the model's
// terms and echoes the statement with its markers. False when the statement is refused.
bool mFinishModelStatement(INT4 list, INT4 nresp);
// The values in a new integer work area (at least one slot); 0 (and the reading failed) when the
// store refuses it.
INT4 mStoreIntegerList(const std::vector<INT4>& values);
// Gathers the text after the subcommand word of the line in the reader's buffer for the model
// scanner (a subcommand's list, not the model statement).
void mGatherSubcommandText();
// Reads the terms after the first word (the command or subcommand word) of the line in the
// reader's buffer; `mainModel` marks them as the command's model statement.
void mReadTermsAfterWord(bool mainModel);
// The text after the subcommand word of the line in the reader's buffer, without the blanks, "."
// and ";" that end it.
std::string mSubcommandArgumentText();
// A number written with the session's input decimal character; false for anything else.
bool mParseInputNumber(std::string token, double& value);
// The value of stored constant Kn; false after the error line "Undefined stored constant." (n out
// of range or not defined) or "Constant contains missing value.".
bool mStoredConstantValue(INT4 n, double& value);
// The numbers after the subcommand word: numbers or stored constants, separated by blanks or the
// input list separator. False (with its error line) when anything else stands there.
bool mReadConstantArguments(std::vector<double>& values);
// A note line as it is written (no error).
void mWriteNoteLine(const std::string& text);
// The subcommand line in the reader's buffer, up to its last non-blank character.
std::string mSubcommandLineText();
// How that line ends: 1 with ".", 0 with ";", -1 with neither.
INT4 mSubcommandLineEnding();

// The model reader shared by the model commands: the model text buffer, the token scanner, the
// response reader, the term builder with its checks, and the statement echo with marker letters.
//
// Term language: terms are separated by blanks or "+"; a term is a column, or columns joined
// with "*" (crossed), optionally followed by columns in "(" ... ")" (the factors it is nested
// in); columns joined by "|" or "!" stand for all their crossings; "-" before a term removes an
// equal term written elsewhere. A statement may go on over further lines after a final "&".
//
// Two rule sets share the reader. The general linear model (kind MODEL_KIND_GLM): the factors
// are the names written as terms of their own, in order of first appearance, then the names
// followed by a parenthesis; a covariate may be crossed, X*X being its square; repeated terms
// are kept once with a note; the model must be hierarchical. The likelihood models (kind
// MODEL_KIND_LIKELIHOOD, the default after mResetModelParseState): every column that is not a
// covariate is a factor, numbered in order of first appearance; a covariate stands alone.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

enum : INT4 { MODEL_KIND_ANOVA = 0, MODEL_KIND_ANCOVA = 1, MODEL_KIND_GLM = 2, MODEL_KIND_LIKELIHOOD = 3 };

// The text of the model statement (or of a subcommand's term list) while it is read.
struct ModelText {
    std::string text;               // the gathered text; a continuation mark "&" is a blank
    std::vector<std::string> lines; // the statement's lines as typed
    std::vector<INT4> lineEnd;      // text characters up to and including the end of each line
    INT4 i4FirstColumn = 1;         // column (from 1) of the text's first character in lines[0]
    INT4 i4StatementEnd = -1;       // 1 ended by ".", 0 by ";", -1 by neither
    INT4 i4TokenPosition = 0;       // text position (from 0) of the current token's first character
    std::string markers;            // one marker code or blank per text position
    INT4 bEchoPending = 0;          // a marker waits for the echo
    INT4 bMainModel = 1;            // 1 the model statement, 0 a subcommand's list
    INT4 bReread = 0;               // the model statement is read again from its saved text
    INT4 i4ModelKind = MODEL_KIND_LIKELIHOOD;
    INT4 i4Error = 0;                // above 0 when reading failed
    INT4 bUnknownColumnPending = 0;  // a term names a column that is no factor (COVA may mend it)
    INT4 bRepeatedColumnPending = 0; // a term repeats a column, as A*A (COVA may mend it)
    INT4 bTooManyFactors = 0;        // more than 31 factors on a line ending in ";" (held back)
    INT4 bCheckHierarchy = 0;        // the term builder checks the model's hierarchy
    INT4 bCovariateList = 0;         // the column list read is the covariate list
    std::string oneColumnMessage;    // refusal of a token that is not a column, when one column is read
};

extern ModelText g_ModelText;

// Gathers the model text of the statement in the reader's line buffer, with its continuation
// lines. With `mode` below 5 the text starts after the line's leading blanks plus `mode` columns;
// with 5 or more after the word at the scan position. The scanner then reads the gathered text.
void mReadModelTerms(const INT4& mode, CellStore& store);
// Makes the scanner read the text of g_ModelText from its start (a model read again).
void mLoadModelTextForScan();
// Reads the next token of the model text into the scanner state of the model storage. A
// reference that is not a column or a character that is not an operator is an error.
void mScanModelToken(CellStore& store);
// Reads the response columns up to "=" or the end of the text into the integer work area
// `list` (room for `count`); nresp receives their number. A column named twice sets the
// repeated-column flag and is listed once. Under the general linear model's rules the same
// reader reads a subcommand's column list (bMainModel 0), which leaves the responses alone.
void mReadModelResponses(const INT4& count, const INT4& list, INT4& nresp, CellStore& store);
// Reads the terms that follow into the term, factor and covariate tables of the model storage.
void mBuildModelTerms(CellStore& store);
// Prints the statement again with marker letters under the marked names, then one message per
// kind of marker.
void mEchoModelStatement(CellStore& store);

// One term of a list while it is checked: masks over the model's factors, covariate powers
// (one per covariate of the model storage), the text position of its marker and its degree.
struct ModelTermRow {
    INT4 crossed = 0;
    INT4 full = 0;
    std::vector<INT4> powers;
    INT4 marker = 0;
    INT4 degree = 0;
    INT4 minus = 0;
    bool operator==(const ModelTermRow& o) const { return crossed == o.crossed && powers == o.powers; }
};

// Reads the rest of the model text as a subcommand's term list over the factors and covariates
// of the current model (general linear model rules). The terms become rows; repeated terms are
// kept once with a note unless `merge` is false. Returns false after an error (g_ModelText.i4Error
// set).
bool mReadTermList(std::vector<ModelTermRow>& rows, CellStore& store, bool merge = true);
// The model term (from 1) equal to `row` (crossed mask and covariate powers), 0 when none.
INT4 mFindModelTerm(const ModelTermRow& row);
// The term row of model term `term` (from 1).
ModelTermRow mModelTermRow(INT4 term);
// Sets marker `code` under text position `position` and asks for the echo.
void mSetModelMarker(INT4 position, char code);

// Number formatting of the session output: fixed-point fields with a given number of decimals,
// exponent fields with a given number of significant digits, and the choices built on them.
// Widths are counted exactly, rounding is half up on the magnitude scaled to the last digit,
// the missing value prints as "*" in the last column, a number that does not fit its
// fixed-point field falls back to the exponent form, and one that does not fit at all prints as
// asterisks. The decimal character is the output decimal of the session's settings; nothing
// here goes through the C library's locale-dependent formatting.
//
// The field writers fill exactly `width` characters of the caller's field (nothing when the
// width is 0 or less); the put routines write at the current position of the output line and
// advance it by the width.
#pragma once
#include "base/types.h"

// Integer digits (at least 1) and decimals that show x with s significant digits.
void mFormatNumberEngine(const double& x, const INT4& s, INT4& integerDigits, INT4& decimals);
// Fixed-point form of x with d decimals, right-justified in the w-character field; status 0,
// or -1 when it does not fit. A negative value whose printed digits are all 0 has no sign.
void mFixedField(const double& x, const INT4& w, const INT4& d, char* field, INT4& status);
// Exponent form of x with s significant digits, right-justified in the w-character field.
void mExponentField(const double& x, const INT4& w, const INT4& s, char* field);
// Fixed-point form, or the exponent form with w digits when it does not fit; in a field where
// that form keeps fewer than 3 significant digits, fewer decimals first when they fit and keep
// more (1671460 in 7 columns with 2 decimals prints as 1671460, not 1.7E+06).
void mLinePutFormatted(const double& x, const INT4& w, const INT4& d, char* field);
// The significant form of a table's values (sums of squares, mean squares, means, standard
// deviations, estimates): a value that the table's d decimals would show with fewer than 2
// significant digits (as 0, or as 1 for 1.4) while it has digits past them reads as another
// number, so it takes as many decimals as 3 significant digits need.
// mSignificantDecimals gives those decimals, or d when the value keeps its digits (2 or more
// shown, or none past the d-th decimal), zero, missing and infinite values among them.
inline constexpr INT4 kOwnValueDigits = 3;
INT4 mSignificantDecimals(const double& x, const INT4& d);
// As mLinePutFormatted, with the decimals of mSignificantDecimals where the table's decimals
// fit the field; when those do not fit, the exponent form with 3 significant digits.
void mNonzeroField(const double& x, const INT4& w, const INT4& d, char* field);
// The narrowest fixed-point form that shows x with s significant digits, at most `maxWidth`
// wide; its width goes to `width`. The field must hold `maxWidth` characters.
void mFittedField(const double& x, const INT4& maxWidth, const INT4& s, char* field, INT4& width);
// One width and one number of decimals for n values whose largest magnitude is `largest`.
void mArrayFormat(const double* values, const INT4& n, const double& largest, const INT4& s,
                  const INT4& maxDecimals, const INT4& maxWidth, INT4& width, INT4& decimals);
// mArrayFormat over the n values that start `offset` places into `values`.
void mArrayFormatFrom(const INT4& offset, const double* values, const INT4& n, const double& largest,
                      const INT4& s, const INT4& maxDecimals, const INT4& maxWidth, INT4& width,
                      INT4& decimals);

// Whether x, a nonzero number, shows every digit as 0 with d decimals (it would read as 0).
bool mReadsAsZero(const double& x, const INT4& d);
// The width of x in the exponent form with s significant digits (a third exponent digit below
// 1E-99 counted).
INT4 mExponentWidth(const double& x, const INT4& s);

// The fixed-point field of the session's tables: mLinePutFormatted, but a nonzero value that the
// d decimals would show as 0 takes the exponent form with up to 3 digits, no wider than "0.000"
// or than the field less one blank (asterisks where not even one digit fits).
void mShownFixedField(const double& x, const INT4& w, const INT4& d, char* field);

// Fixed-point put; w 0 chooses the width (at most 12). A nonzero value that the d decimals would
// show as 0 takes the exponent form instead, in w columns when it fits there with one digit
// (w 0: with 3), else in the columns it needs.
void mLinePutFixed(const double& x, const INT4& w, const INT4& d);
// Fixed-point put of mNonzeroField: a value never prints with fewer digits than make it that
// number (w 0: the width it needs).
void mLinePutNonzero(const double& x, const INT4& w, const INT4& d);
// General put: as many decimals as s significant digits need (s below 1: the width, at most 7).
void mLinePutGeneral(const double& x, const INT4& w, const INT4& s);
// Whole numbers without decimals, others in the general form.
void mLinePutGeneralOrInteger(const double& x, const INT4& w, const INT4& s);
// Exponent put (s below 1: the width, at most 7).
void mLinePutExponent(const double& x, const INT4& w, const INT4& s);
// Integer put; w 0 chooses the width. An integer wider than w prints whole, widening its field.
void mLinePutInteger(const INT4& n, const INT4& w);
// A count right-justified in w columns; one wider than that prints whole, widening its field.
void mLinePutCount(const INT4& n, const INT4& w);
// The narrowest form, at most `maxWidth` wide (0 or less: the rest of the line).
void mLinePutFitted(const double& x, const INT4& maxWidth, const INT4& s);

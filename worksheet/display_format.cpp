#include "worksheet/display_format.h"

#include "base/assert.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/pref_column_width.h"
#include "worksheet/time_value.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>

namespace {

const CmVariableId s_emptyId;

void markCurrentChanged() {
    if (CmWorksheet* worksheet = mGetCurrentWorksheet())
        worksheet->mSetChanged(true);
}

// The natural width of a column's data: its text width, the numeric format's natural width, the
// pattern's width, or 0 without a format.
INT4 naturalWidthOf(const CmVariable& column) {
    const CmWorkFormat* format = column.mGetFormat();
    if (format == nullptr)
        return 0;
    switch (format->mGetKind()) {
    case FORMAT_TEXT:
        return column.cmVarData.mGetTextWidth();
    case FORMAT_NUMERIC:
        return format->mGetNaturalWidth();
    case FORMAT_TIME:
        return static_cast<const CmWorkTimeFormat*>(format)->mGetPatternWidth();
    default:
        return 0;
    }
}

} // namespace

CmWorkFormat::CmWorkFormat()
    : pcmVarId(&s_emptyId), dWidth(mGetStandardRealWidth()), i2Width(static_cast<INT2>(mGetStandardWidth())) {
}

INT4 CmWorkFormat::notThisKind(unsigned line) {
    mAssert("false", __FILE__, line);
    return 0;
}

INT4 CmWorkFormat::mGetWidth() const {
    if (!bAutoFormat)
        return i2Width;
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    const CmVariable* column =
        worksheet != nullptr ? worksheet->mFindVariable(pcmVarId->mGetNumber(), COLUMN_VARIABLE) : nullptr;
    if (column == nullptr) {
        const CmWorkFormat* defaultFormat = mGetDefaultVariable().mGetFormat();
        return defaultFormat != nullptr ? defaultFormat->i2Width : mGetStandardWidth();
    }
    return naturalWidthOf(*column);
}

void CmWorkFormat::mClone(CmWorkFormat** target) const {
    delete *target;
    *target = new CmWorkFormat;
    (*target)->mCopySettings(*this);
}

INT4 CmWorkFormat::mGetStyle() const {
    return notThisKind(__LINE__);
}
INT4 CmWorkFormat::mGetDecimals() const {
    return notThisKind(__LINE__);
}
INT4 CmWorkFormat::mGetDigits() const {
    return notThisKind(__LINE__);
}
INT4 CmWorkFormat::mGetNaturalWidth() const {
    return notThisKind(__LINE__);
}
void CmWorkFormat::mSetStyle(INT4) {
    notThisKind(__LINE__);
}
void CmWorkFormat::mSetDecimals(INT4) {
    notThisKind(__LINE__);
}
void CmWorkFormat::mSetDigits(INT4) {
    notThisKind(__LINE__);
}
void CmWorkFormat::mGetPattern(UINT4[3]) const {
    notThisKind(__LINE__);
}
void CmWorkFormat::mSetPattern(const UINT4[3]) {
    notThisKind(__LINE__);
}

void CmWorkFormat::mSetKind(INT4 kind) {
    eFormatKind = kind;
    markCurrentChanged();
}

void CmWorkFormat::mSetRealWidth(double width) {
    i2Width = static_cast<INT2>(std::trunc(width));
    dWidth = width;
}

bool CmWorkFormat::mSetHidden(bool hidden) {
    const bool old = bHidden;
    bHidden = hidden;
    if (old != hidden)
        markCurrentChanged();
    return old;
}

void CmWorkFormat::mCopySettings(const CmWorkFormat& other) {
    i2Width = other.i2Width;
    dWidth = other.dWidth;
    bFlagA = other.bFlagA;
    bAutoWidth = other.bAutoWidth;
    bFlagB = other.bFlagB;
    bAutoFormat = other.bAutoFormat;
    bHidden = other.bHidden;
    markCurrentChanged();
}

void CmWorkFormat::mSetVarId(const CmVariableId* id) {
    pcmVarId = id != nullptr ? id : &s_emptyId;
}

double CmWorkFormat::mGetStandardRealWidth() {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    const double width =
        worksheet != nullptr ? worksheet->mGetWindowSettings().dStandardWidth : mGetPrefColumnWidth();
    return std::isfinite(width) ? std::max(width, 0.25) : 0.25;
}

INT4 CmWorkFormat::mGetStandardWidth() {
    return static_cast<INT4>(std::trunc(mGetStandardRealWidth()));
}

void CmWorkFormat::mSetStandardWidth(INT4 width) {
    mSetStandardRealWidth(width);
}

void CmWorkFormat::mSetStandardRealWidth(double width) {
    if (CmWorksheet* worksheet = mGetCurrentWorksheet())
        worksheet->mGetWindowSettings().dStandardWidth = width;
}

void CmWorkFormat::mResetStandardWidths() {
    mSetStandardRealWidth(mGetPrefColumnWidth());
}

CmWorkNumericFormat::CmWorkNumericFormat() {
    mSetKind(FORMAT_NUMERIC);
}

void CmWorkNumericFormat::mClone(CmWorkFormat** target) const {
    delete *target;
    auto* clone = new CmWorkNumericFormat;
    clone->mCopySettings(*this);
    clone->i4Style = i4Style;
    clone->i2Decimals = i2Decimals;
    clone->i2Digits = i2Digits;
    *target = clone;
}

INT4 CmWorkNumericFormat::mGetNaturalWidth() const {
    switch (i4Style) {
    case STYLE_FIXED:
        return i2Digits + i2Decimals + 2;
    case STYLE_EXPONENTIAL:
        return 12;
    case STYLE_INTEGER:
        return i2Digits + 1;
    default:
        return 1;
    }
}

CmWorkTimeFormat::CmWorkTimeFormat() {
    mSetKind(FORMAT_TIME);
}

INT4 CmWorkTimeFormat::mGetWidth() const {
    return std::min<INT4>(mGetPatternWidth(), mGetCharWidth());
}

void CmWorkTimeFormat::mClone(CmWorkFormat** target) const {
    delete *target;
    auto* clone = new CmWorkTimeFormat;
    clone->mCopySettings(*this);
    clone->mSetPattern(au4Pattern);
    *target = clone;
}

void CmWorkTimeFormat::mGetPattern(UINT4 pattern[3]) const {
    for (int i = 0; i < 3; ++i)
        pattern[i] = au4Pattern[i];
}

void CmWorkTimeFormat::mSetPattern(const UINT4 pattern[3]) {
    for (int i = 0; i < 3; ++i)
        au4Pattern[i] = pattern[i];
}

INT4 CmWorkTimeFormat::mGetPatternWidth() const {
    // Measured on a copy, so that the shared date/time object keeps its current pattern.
    mTimeCls measure = g_TimeCls;
    if (!measure.mUnpackFormat(au4Pattern))
        return 0;
    std::string text;
    LONG32 width = 0;
    bool hasDate = false;
    bool hasTime = false;
    measure.mGetPatternWidth(text, width, hasDate, hasTime);
    return width;
}

CmWorkTextFormat::CmWorkTextFormat() {
    mSetKind(FORMAT_TEXT);
}

void CmWorkTextFormat::mClone(CmWorkFormat** target) const {
    delete *target;
    auto* clone = new CmWorkTextFormat;
    clone->mCopySettings(*this);
    *target = clone;
}

namespace {

bool sameClassGroup(INT4 a, INT4 b) {
    const auto numeric = [](INT4 c) {
        return c == CLASS_FIXED || c == CLASS_EXPONENTIAL || c == CLASS_INTEGER;
    };
    return a == b || (numeric(a) && numeric(b));
}

} // namespace

bool mVariablesHaveType(const CmWorksheet& worksheet, INT4 kind, const INT4* numbers, INT4 count,
                        INT4 displayClass, bool showMessage) {
    for (INT4 i = 0; i < count && numbers != nullptr; ++i) {
        const CmVariable* variable = worksheet.mFindVariable(numbers[i], kind);
        const CmVariable& shown = variable != nullptr ? *variable : mGetDefaultVariable();
        if (shown.cmVarData.mIsEmpty() || shown.mGetFormat() == nullptr)
            continue;
        if (!sameClassGroup(shown.mGetFormatClass(), displayClass)) {
            if (showMessage)
                mMessageBox(MSG_FORMAT_NOT_APPLICABLE, nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

CmString mFormatDialogTitleOf(INT4 count, const CmVariable& variable, int singleId, int severalId) {
    if (count != 1)
        return CmString(severalId);
    CmString title(singleId);
    CmString kindAndNumber;
    variable.mFormatName(31, kindAndNumber, 4, 0);
    title += kindAndNumber;
    const CmString name = variable.mGetName(false);
    if (!name.IsEmpty())
        title += " (" + name + ")";
    return title;
}

CmString mFormatDialogTitle(INT4 count, const CmVariable& variable) {
    return mFormatDialogTitleOf(count, variable, STR_FORMAT_FOR, STR_FORMAT_FOR_SELECTED);
}

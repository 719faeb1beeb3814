#include "worksheet/variable.h"

#include "services/number_format.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/string_manip.h"
#include "services/macro_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/change_notices.h"
#include "worksheet/name_manager.h"
#include "worksheet/time_value.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

CmString trimmed(const CmString& text) {
    CmString name = text;
    name.mTrimLeadingAndTrailingBlanks();
    return name;
}

CmWorkFormat* newFormatOfKind(INT4 kind) {
    switch (kind) {
    case FORMAT_NUMERIC:
        return new CmWorkNumericFormat;
    case FORMAT_TIME:
        return new CmWorkTimeFormat;
    case FORMAT_TEXT:
        return new CmWorkTextFormat;
    default:
        return new CmWorkFormat;
    }
}

// Rounds the digit string `digits` (no sign, no point) to its first `keep` digits, halves
// rounding up in magnitude; returns true when the carry added a digit in front.
bool roundDigits(std::string& digits, size_t keep) {
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(std::min(keep, digits.size()), '0');
    digits.resize(keep, '0');
    if (!up)
        return false;
    for (size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// `value` in fixed form with `decimals` decimals, or in scientific form with `decimals` digits
// after the first, rounded half up from its exact binary value; the output decimal character
// and the exponent as E+dd.
std::string numberText(double value, bool scientific, INT4 decimals) {
    decimals = std::max(decimals, 0);
    const bool negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);
    char buffer[2400];
    const auto format = scientific ? std::chars_format::scientific : std::chars_format::fixed;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, format, 1100);
    if (result.ec != std::errc() || !std::isfinite(value))
        return "*";
    std::string exact(buffer, result.ptr);
    std::string digits;
    std::string text = negative ? "-" : "";
    if (scientific) {
        const size_t e = exact.find('e');
        INT4 exponent = std::atoi(exact.c_str() + e + 1);
        for (size_t i = 0; i < e; ++i)
            if (exact[i] != '.')
                digits += exact[i];
        if (roundDigits(digits, static_cast<size_t>(decimals) + 1)) {
            digits.pop_back();
            ++exponent;
        }
        if (magnitude == 0.0)
            exponent = 0;
        text += digits[0];
        if (decimals > 0) {
            text += mGetOutputDecimal();
            text.append(digits, 1, std::string::npos);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        const std::string exponentDigits = std::to_string(std::abs(exponent));
        if (exponentDigits.size() < 2)
            text += '0';
        text += exponentDigits;
        return text;
    }
    const size_t point = exact.find('.');
    const size_t integerDigits = point == std::string::npos ? exact.size() : point;
    for (char c : exact)
        if (c != '.')
            digits += c;
    const size_t whole =
        integerDigits + (roundDigits(digits, integerDigits + static_cast<size_t>(decimals)) ? 1 : 0);
    text.append(digits, 0, whole);
    if (decimals > 0) {
        text += mGetOutputDecimal();
        text.append(digits, whole, std::string::npos);
    }
    // a negative value whose shown digits are all 0 is shown as 0, without a sign
    if (negative && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Digits before the point and decimals that show `m` (>= 0) with six significant digits.
// Digits before the point and decimals that show m with 6 significant digits, as the output
// line engine lays numbers out (1 and 0 when m is 0 or missing).
void sixDigitLayout(double m, INT4& digits, INT4& decimals) {
    digits = 1;
    decimals = 0;
    if (!(m > 0.0) || m == kMissingValue)
        return;
    const INT4 significant = 6;
    mFormatNumberEngine(m, significant, digits, decimals);
}

CmWorksheetView* viewOf(const CmVariable& variable) {
    const CmWorksheet* worksheet = variable.mGetWorksheet();
    return worksheet != nullptr ? worksheet->mGetView() : nullptr;
}

double measuredWidth(const CmVariable& variable, const std::string& text) {
    const CmWorksheetView* view = viewOf(variable);
    return view != nullptr ? view->mMeasureText(text, &variable, false) : static_cast<double>(text.size());
}

} // namespace

// ---- construction ----

CmVariable::CmVariable() {
    cmVarData.mSetVarId(&cmVarId);
    mResetAttributes();
}

CmVariable::~CmVariable() {
    mErase(false);
    // mErase leaves a variable numbered -1 as it is, and such a variable exists (a model term's
    // inverse of C1): its display format is released here all the same.
    delete pcmFormat;
}

void CmVariable::mInitKind(INT4 number, OwnerId owner, INT4 kind) {
    cmVarId.mSet(owner, number, kind, true);
    if (kind == CONSTANT_VARIABLE) {
        cmVarData.mSetEmptyConstant();
        mSetFormatKind(CLASS_FIXED);
    }
}

CmColumnVariable::CmColumnVariable() {
    mInitKind(0, 0, COLUMN_VARIABLE);
}
CmColumnVariable::CmColumnVariable(INT4 number, OwnerId owner) {
    mInitKind(number, owner, COLUMN_VARIABLE);
}
CmConstantVariable::CmConstantVariable() {
    mInitKind(0, 0, CONSTANT_VARIABLE);
}
CmConstantVariable::CmConstantVariable(INT4 number, OwnerId owner) {
    mInitKind(number, owner, CONSTANT_VARIABLE);
}
CmMatrixVariable::CmMatrixVariable() {
    mInitKind(0, 0, MATRIX_VARIABLE);
}
CmMatrixVariable::CmMatrixVariable(INT4 number, OwnerId owner) {
    mInitKind(number, owner, MATRIX_VARIABLE);
}

void CmVariable::mResetAttributes() {
    delete pcmFormat;
    pcmFormat = new CmWorkFormat;
    pcmFormat->mSetVarId(&cmVarId);
    cmVarData.mSetVarId(&cmVarId);
    if (cmVarId.mGeteVariable() == CONSTANT_VARIABLE)
        cmVarData.mSetEmptyConstant();
    bAvailable = true;
    bCopyStarted = bChanged = bMacroName = bEngineFlag = bEngineInUse = false;
}

const CmVariable& mGetDefaultVariable() {
    return mGetDefaultVariableForUpdate();
}

CmVariable& mGetDefaultVariableForUpdate() {
    static CmVariable defaultVariable;
    return defaultVariable;
}

CmWorksheet* CmVariable::mGetWorksheet() const {
    return cmVarId.mIsValid() ? mFindWorksheet(cmVarId.mGetOwner()) : nullptr;
}

// ---- names ----

void CmVariable::unregisterName() {
    if (sName.IsEmpty())
        return;
    if (CmWorksheet* worksheet = mGetWorksheet())
        worksheet->mGetLabelMgr().mRemoveName(sName, cmVarId);
}

bool CmVariable::mSetLabel(const CmString& text, bool, bool makeUnique, bool normalize, bool showMessages) {
    bMacroName = false;
    CmWorksheet* worksheet = mGetWorksheet();
    CmString name = trimmed(text);
    if (normalize && worksheet != nullptr)
        CmWorkLabelMgr::mNormalizeName(name);
    if (makeUnique && worksheet != nullptr)
        worksheet->mGetLabelMgr().mMakeUnique(name, cmVarId);
    if (1 + name.GetLength() > MAX_LABEL_LENGTH)
        mAssert("1 + sWrkLabel.GetLength() <= MAX_LABEL_LENGTH", __FILE__, __LINE__);
    bool accepted = false;
    if (worksheet == nullptr) {
        accepted = mCheckVarNameSyntax(name.c_str()) != 0;
        if (accepted)
            sName = name;
    } else {
        accepted = worksheet->mGetLabelMgr().mCheckName(name, cmVarId, showMessages);
        if (accepted) {
            unregisterName();
            sName.Empty();
            if (!name.IsEmpty()) {
                sName = name;
                worksheet->mGetLabelMgr().mAddName(sName, cmVarId);
            }
        }
    }
    mSetWorksheetChanged(true);
    mSetChanged(true);
    return accepted;
}

bool CmVariable::mSetNameUnchecked(const CmString& text) {
    unregisterName();
    CmString name = text;
    name.mTrimLeadingBlanks();
    if (1 + name.GetLength() > MAX_LABEL_LENGTH) {
        mAssert("1 + sWrkLabel.GetLength() <= MAX_LABEL_LENGTH", __FILE__, __LINE__);
        name.mTruncate(MAX_LABEL_LENGTH - 1); // names never exceed the limit
    }
    sName = name;
    if (!sName.IsEmpty()) {
        if (CmWorksheet* worksheet = mGetWorksheet())
            worksheet->mGetLabelMgr().mAddName(sName, cmVarId);
    }
    mSetWorksheetChanged(true);
    mSetChanged(true);
    return true;
}

bool CmVariable::mIsNameAcceptable(const CmString& text, bool makeUnique, bool showMessages) const {
    CmString name = trimmed(text);
    const CmWorksheet* worksheet =
        cmVarId.mIsValid() ? mFindWorksheet(cmVarId.mGetOwner()) : mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    if (makeUnique)
        worksheet->mGetLabelMgr().mMakeUnique(name, cmVarId);
    return worksheet->mGetLabelMgr().mCheckName(name, cmVarId, showMessages);
}

void CmVariable::mSetDescription(const CmString& text) {
    sDescription = text;
    mSetWorksheetChanged(true);
    mSendChangeNotice({.kind = CmChangeKind::Folders,
                       .worksheet = mFindWorksheet(cmVarId.mGetOwner()),
                       .variableKind = cmVarId.mGeteVariable(),
                       .number = cmVarId.mGetNumber()});
}

INT4 CmVariable::mFormatName(INT4 width, CmString& name, INT4 flags, INT4 justification) const {
    name.Empty();
    if (!sName.IsEmpty()) {
        if ((bTemporary || bMacroName) && (flags & NAME_HIDE_TEMP))
            name.Empty();
        else if (flags & NAME_QUOTE)
            name = "'" + sName + "'";
        else
            name = sName;
    }
    // A variable named only through the macro tables has no name here until the macro layer
    // gives local names.
    if ((name.IsEmpty() && !(flags & NAME_NO_AUTO)) || (flags & NAME_KIND_NUMBER)) {
        char letter = mGetColumnAbbr();
        if (cmVarId.mGeteVariable() == CONSTANT_VARIABLE)
            letter = mGetKonstantAbbr();
        else if (cmVarId.mGeteVariable() == MATRIX_VARIABLE)
            letter = mGetMatrixAbbr();
        name = CmString(letter, 1) + std::to_string(std::abs(cmVarId.mGetNumber())).c_str();
    }
    if (!name.IsEmpty()) {
        name.mFormat(std::max(width, 0), justification, false);
        name.mTruncate(std::max(width, 0));
    }
    return name.GetLength();
}

INT4 CmVariable::mGetNameText(INT4 width, char* buffer, INT4 flags, INT4 justification) const {
    CmString name;
    const INT4 length = mFormatName(width, name, flags, justification);
    if (buffer != nullptr)
        std::copy_n(name.c_str(), length + 1, buffer);
    return length;
}

// ---- formats ----

INT4 CmVariable::mGetFormatClass() const {
    if (pcmFormat == nullptr)
        return mAssert("pcmFormat != 0", __FILE__, __LINE__), CLASS_NONE;
    switch (pcmFormat->mGetKind()) {
    case FORMAT_NONE:
        return CLASS_NONE;
    case FORMAT_TIME:
        return CLASS_DATETIME;
    case FORMAT_TEXT:
        return CLASS_TEXT;
    case FORMAT_NUMERIC:
        switch (pcmFormat->mGetStyle()) {
        case STYLE_FIXED:
            return CLASS_FIXED;
        case STYLE_EXPONENTIAL:
            return CLASS_EXPONENTIAL;
        case STYLE_INTEGER:
            return CLASS_INTEGER;
        default:
            break;
        }
        break;
    default:
        break;
    }
    mAssert("false", __FILE__, __LINE__);
    return CLASS_NONE;
}

INT4 CmVariable::mGetColumnType() const {
    switch (mGetFormatClass()) {
    case CLASS_NONE:
        return COLTYPE_NONE;
    case CLASS_TEXT:
        return COLTYPE_TEXT;
    case CLASS_DATETIME:
        return COLTYPE_DATETIME;
    case CLASS_FIXED:
    case CLASS_EXPONENTIAL:
    case CLASS_INTEGER:
        return COLTYPE_NUMERIC;
    default:
        mAssert("false", __FILE__, __LINE__);
        return COLTYPE_NONE;
    }
}

void CmVariable::replaceFormat(CmWorkFormat* format) {
    if (pcmFormat != nullptr) {
        format->mCopySettings(*pcmFormat);
        delete pcmFormat;
    }
    pcmFormat = format;
    pcmFormat->mSetVarId(&cmVarId);
}

void CmVariable::mSetFormatKind(INT4 displayClass) {
    if (displayClass < CLASS_TEXT || displayClass > CLASS_INTEGER) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    if (!bTemporary && cmVarId.mGetAttached() && cmVarId.mGeteVariable() == COLUMN_VARIABLE &&
        displayClass != CLASS_NONE) {
        if (CmWorksheet* worksheet = mGetWorksheet())
            worksheet->mRaiseLastFormattedColumn(cmVarId.mGetNumber());
    }
    const INT4 kind = displayClass == CLASS_TEXT       ? FORMAT_TEXT
                      : displayClass == CLASS_DATETIME ? FORMAT_TIME
                      : displayClass == CLASS_NONE     ? FORMAT_NONE
                                                       : FORMAT_NUMERIC;
    if (pcmFormat == nullptr || pcmFormat->mGetKind() != kind)
        replaceFormat(newFormatOfKind(kind));
    if (kind == FORMAT_NUMERIC) {
        pcmFormat->mSetStyle(displayClass == CLASS_FIXED         ? STYLE_FIXED
                             : displayClass == CLASS_EXPONENTIAL ? STYLE_EXPONENTIAL
                                                                 : STYLE_INTEGER);
    }
}

void CmVariable::mEnsureFormat(INT4 kind) {
    if (kind != FORMAT_NUMERIC && kind != FORMAT_TIME && kind != FORMAT_TEXT) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    if (pcmFormat == nullptr) {
        pcmFormat = new CmWorkFormat;
        pcmFormat->mSetVarId(&cmVarId);
    }
    if (pcmFormat->mGetKind() != kind)
        replaceFormat(newFormatOfKind(kind));
    mSetWorksheetChanged(true);
}

bool CmVariable::mIsHidden() const {
    return pcmFormat != nullptr && pcmFormat->mGetHidden();
}

bool CmVariable::mSetHidden(bool hidden) {
    if (pcmFormat == nullptr)
        return false;
    pcmFormat->mSetHidden(hidden);
    return true;
}

// ---- state ----

void CmVariable::mSetChanged(bool changed) {
    bChanged = changed;
    if (changed && pcmObserver != nullptr)
        pcmObserver->mVariableChanged(cmVarId);
}

void CmVariable::mSetAvailable(bool available) {
    if (available == bAvailable)
        return;
    mSetChanged(true);
    bAvailable = available;
}

bool CmVariable::mSetWorksheetChanged(bool changed) const {
    if (changed) {
        if (CmWorksheet* worksheet = mFindWorksheet(cmVarId.mGetOwner()))
            worksheet->mSetChanged(true);
    }
    return changed;
}

bool CmVariable::mIsInUse() const {
    if (!sName.IsEmpty() || !sDescription.IsEmpty() || !bAvailable || bEngineInUse ||
        cmVarData.mGetValueOrder() != ORDER_ALPHABETICAL || bTemporary)
        return true;
    return !cmVarData.mIsEmpty();
}

void CmVariable::mErase(bool keepFormat) {
    if (cmVarId.mGetNumber() == -1)
        return;
    unregisterName();
    sName.Empty();
    sDescription.Empty();
    delete pcmFormat;
    pcmFormat = nullptr;
    cmVarData.mFreeBuffers();
    // An erased variable keeps no value lists either: they would keep it in use.
    cmVarData.mClearLegalValues(false);
    cmVarData.mClearOrders(false);
    mResetAttributes();
    if (!keepFormat) {
        delete pcmFormat;
        pcmFormat = nullptr;
    }
}

void CmVariable::mClearData(bool keepFormat) {
    if (cmVarId.mGetNumber() == -1)
        return;
    sDescription.Empty();
    delete pcmFormat;
    pcmFormat = nullptr;
    cmVarData.mFreeBuffers();
    cmVarData.mClearLegalValues(false);
    cmVarData.mClearOrders(false);
    if (keepFormat) {
        pcmFormat = new CmWorkFormat;
        pcmFormat->mSetVarId(&cmVarId);
    }
    if (cmVarId.mGeteVariable() == CONSTANT_VARIABLE)
        cmVarData.mSetEmptyConstant();
    bAvailable = true;
    bCopyStarted = bChanged = bEngineFlag = false;
}

// ---- copying ----

void CmVariable::mCopyTo(CmVariable& target, bool dataOnly) {
    if (&target == this)
        return;
    if (!target.bCopyStarted) {
        target.mErase(true);
        target.bCopyStarted = true;
        if (pcmFormat != nullptr) {
            pcmFormat->mClone(&target.pcmFormat);
            target.pcmFormat->mSetVarId(&target.cmVarId);
        }
        const OwnerId owner =
            target.cmVarId.mGetOwner() != 0 ? target.cmVarId.mGetOwner() : cmVarId.mGetOwner();
        target.cmVarId.mSet(owner, cmVarId.mGetNumber(), cmVarId.mGeteVariable(), true);
        target.mSetLabel(bMacroName ? CmString() : sName, false, true, false, true);
        target.sDescription = sDescription;
        target.bChanged = bChanged;
        target.bMacroName = bMacroName;
        target.bAvailable = bAvailable;
        target.bEngineInUse = bEngineInUse;
    }
    target.mSetWorksheetChanged(true);
    cmVarData.mCopyTo(target.cmVarData, target.cmVarId, dataOnly);
}

void CmColumnVariable::mCopyTo(CmVariable& target, bool dataOnly) {
    if (&target != this && target.cmVarId.mGetAttached() && mGetFormat() != nullptr) {
        if (CmWorksheetView* view = viewOf(target))
            view->mSetColumnWidth(target.cmVarId.mGetNumber(), mGetFormat()->mGetRealWidth());
        target.mSetHidden(mIsHidden());
    }
    CmVariable::mCopyTo(target, dataOnly);
}

bool CmColumnVariable::mSetHidden(bool hidden) {
    const bool done = CmVariable::mSetHidden(hidden);
    if (CmWorksheetView* view = viewOf(*this))
        view->mShowColumns(cmVarId.mGetNumber(), cmVarId.mGetNumber(), hidden);
    return done;
}

bool CmColumnVariable::mSetLabel(const CmString& text, bool recordUndo, bool makeUnique, bool normalize,
                                 bool showMessages) {
    const bool accepted = CmVariable::mSetLabel(text, recordUndo, makeUnique, normalize, showMessages);
    if (accepted)
        mFitName(mGetName(true));
    return accepted;
}

bool CmColumnVariable::mIsInUse() const {
    if (CmVariable::mIsInUse())
        return true;
    return cmVarData.mGetValueOrder() == ORDER_ALPHABETICAL && mGetFormat() != nullptr &&
           mGetFormat()->mGetKind() != FORMAT_NONE;
}

// ---- kind-specific ----

bool CmVariable::mHasValue() const {
    const INT4 type = cmVarData.mGeteDataType();
    return type == TEXT_DATA || (type == NUMERIC_DATA && cmVarData.mGetNumeric(1, 1) != kEmptyMarker);
}

bool CmVariable::mSetSize(INT4 rows, INT4 cols) {
    mErase(false);
    mSetFormatKind(CLASS_FIXED);
    return cmVarData.mAllocate(NUMERIC_DATA, rows, cols, 0, true);
}

std::string CmVariable::mFormatValue(double value) const {
    const INT4 displayClass = pcmFormat != nullptr ? mGetFormatClass() : CLASS_FIXED;
    const bool numeric = pcmFormat != nullptr && pcmFormat->mGetKind() == FORMAT_NUMERIC;
    const INT4 decimals = numeric ? std::max(pcmFormat->mGetDecimals(), 0) : 0;
    if (displayClass == CLASS_DATETIME) {
        UINT4 pattern[3] = {0, 0, 0};
        pcmFormat->mGetPattern(pattern);
        std::string text;
        g_TimeCls.mUnpackFormat(pattern);
        g_TimeCls.mFormatValue(value, false, text);
        return text;
    }
    return numberText(value, displayClass == CLASS_EXPONENTIAL, decimals);
}

namespace {

// The decimals (fixed form) or digits after the first (scientific form) of the shortest text that
// reads back as `magnitude`.
INT4 roundTripDecimals(double magnitude, bool scientific) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      scientific ? std::chars_format::scientific : std::chars_format::fixed);
    if (result.ec != std::errc())
        return 0;
    const std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return 0;
    const size_t end = scientific ? text.find('e') : text.size();
    return static_cast<INT4>(end - point - 1);
}

// The significant digits a number text shows: from its first nonzero digit to the end of the
// digits before any exponent.
INT4 shownDigits(const std::string& text) {
    const std::string mantissa = text.substr(0, text.find_first_of("Ee"));
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return 0;
    INT4 digits = 0;
    for (size_t i = first; i < mantissa.size(); ++i)
        digits += mantissa[i] >= '0' && mantissa[i] <= '9' ? 1 : 0;
    return digits;
}

} // namespace

std::string CmVariable::mFormatValueToShow(double value, double width) const {
    const INT4 displayClass = pcmFormat != nullptr ? mGetFormatClass() : CLASS_FIXED;
    const bool automatic = pcmFormat == nullptr || pcmFormat->mGetAutoFormat();
    if (!automatic || (displayClass != CLASS_FIXED && displayClass != CLASS_EXPONENTIAL) ||
        !std::isfinite(value))
        return mFormatValue(value);
    const bool scientific = displayClass == CLASS_EXPONENTIAL;
    const bool numeric = pcmFormat != nullptr && pcmFormat->mGetKind() == FORMAT_NUMERIC;
    const INT4 least = numeric ? std::max(pcmFormat->mGetDecimals(), 0) : 0;
    const size_t room = width > 0 ? static_cast<size_t>(width) : 0;
    // From the digits the value needs down to the format's own, the first text that fits; a value
    // that needs fewer digits than the format shows no trailing zeros.
    const INT4 needed = roundTripDecimals(std::fabs(value), scientific);
    const INT4 floor = std::min(needed, least);
    // A fixed text that keeps fewer significant digits than the exponential form would in the
    // width (0.0000001 for 1.23456789E-7, where 1.235E-07 fits) reads as another number: the
    // exponential form takes its place.
    const auto keepingDigits = [&](std::string fixed) {
        if (scientific || value == 0)
            return fixed;
        for (INT4 decimals = roundTripDecimals(std::fabs(value), true); decimals >= 0; --decimals) {
            std::string exponential = numberText(value, true, decimals);
            if (exponential.size() <= room)
                return shownDigits(exponential) > shownDigits(fixed) ? exponential : fixed;
        }
        return fixed;
    };
    for (INT4 decimals = needed; decimals > floor; --decimals) {
        std::string text = numberText(value, scientific, decimals);
        if (text.size() <= room)
            return decimals < needed ? keepingDigits(std::move(text)) : text;
    }
    std::string text = numberText(value, scientific, floor);
    // A value too small for any digit of the fixed form to show (1E-10 among tenths) would read
    // as zero: it is written in the exponential form instead, with the digits that fit.
    if (!scientific && value != 0 && text.find_first_of("123456789") == std::string::npos) {
        const INT4 digits = roundTripDecimals(std::fabs(value), true);
        for (INT4 decimals = digits; decimals > 0; --decimals) {
            std::string exponential = numberText(value, true, decimals);
            if (exponential.size() <= room)
                return exponential;
        }
        return numberText(value, true, 0);
    }
    // A value that the format's own digits make too long for the width shows fewer (rounded), and
    // one whose fixed form does not fit at all shows in the exponential form: a text wider than
    // the cell would be cut, and the part left could read as another number.
    const auto readsAsZero = [value](const std::string& shown) {
        return value != 0 && shown.find_first_of("123456789") == std::string::npos;
    };
    for (INT4 decimals = floor - 1; text.size() > room && decimals >= 0; --decimals) {
        std::string fewer = numberText(value, scientific, decimals);
        if (readsAsZero(fewer))
            break;
        text = std::move(fewer);
    }
    if (text.size() <= room)
        return keepingDigits(std::move(text));
    if (text.size() > room && !scientific) {
        for (INT4 decimals = roundTripDecimals(std::fabs(value), true); decimals >= 0; --decimals) {
            text = numberText(value, true, decimals);
            if (text.size() <= room)
                break;
        }
    }
    return text;
}

std::string CmVariable::mCellText(INT4 row, double width) const {
    if (cmVarData.mGeteDataType() == TEXT_DATA) {
        CmString cell;
        cmVarData.mGetTextString(row, 1, cell);
        return cell.str();
    }
    if (cmVarData.mIsMissing(row, 1))
        return "*";
    const double value = cmVarData.mGetNumeric(row, 1);
    return width < 0 ? mFormatValue(value) : mFormatValueToShow(value, width);
}

INT4 CmVariable::mGetDisplayText(INT4 row, std::string& text) {
    if (bTemporary) {
        mRefreshData();
        mDeriveAutoFormat();
    }
    const INT4 width = pcmFormat != nullptr ? pcmFormat->mGetWidth() : CmWorkFormat::mGetStandardWidth();
    text.clear();
    bool right = true;
    if (row >= 1 && row <= cmVarData.mGetRowCt()) {
        text = mCellText(row);
        right = cmVarData.mGeteDataType() != TEXT_DATA;
    }
    if (static_cast<INT4>(text.size()) < width)
        text.insert(right ? text.begin() : text.end(), static_cast<size_t>(width) - text.size(), ' ');
    return width;
}

void CmVariable::mRefreshData() {
    if (cmVarData.mGetRowCt() > 0) {
        cmVarData.mSetHasData(true);
        return;
    }
    cmVarData.mSetHasData(false);
    if (!bAvailable)
        return;
    if (pcmFormat == nullptr) {
        pcmFormat = new CmWorkFormat;
        pcmFormat->mSetVarId(&cmVarId);
    }
    pcmFormat->mSetAutoFormat(true);
    mSetFormatKind(CLASS_NONE);
    cmVarData.mSetTextWidth(0);
    if (sName.IsEmpty() || bMacroName) {
        if (CmWorksheetView* view = viewOf(*this))
            view->mResetColumn(cmVarId.mGetNumber());
        pcmFormat->mSetFlagA(false);
        pcmFormat->mSetAutoWidth(true);
    }
}

bool CmVariable::mDeriveAutoFormat() {
    if (!bAvailable) {
        if (pcmFormat != nullptr) {
            pcmFormat->mSetAutoFormat(true);
            pcmFormat->mSetFlagA(false);
        }
        return false;
    }
    if (cmVarId.mGeteVariable() != COLUMN_VARIABLE || cmVarData.mGetRowCt() == 0 || pcmFormat == nullptr ||
        !pcmFormat->mGetAutoFormat() || !cmVarData.mHasData())
        return false;
    const INT4 oldClass = mGetFormatClass();
    const INT4 oldDecimals = pcmFormat->mGetKind() == FORMAT_NUMERIC ? pcmFormat->mGetDecimals() : -1;
    CmString name;
    mFormatName(31, name, 0, 0);
    const double nameWidth = measuredWidth(*this, name.str());
    if (cmVarData.mGeteDataType() == TEXT_DATA) {
        mSetFormatKind(CLASS_TEXT);
        if (pcmFormat->mGetAutoWidth()) {
            const CmWorksheetView* view = viewOf(*this);
            const double width = view != nullptr && !bTemporary
                                     ? view->mGetContentWidth(cmVarId.mGetNumber())
                                     : std::max(static_cast<double>(cmVarData.mGetTextWidth()), nameWidth);
            pcmFormat->mSetRealWidth(width);
        }
    } else if (oldClass == CLASS_DATETIME) {
        if (pcmFormat->mGetAutoWidth()) {
            const auto* timeFormat = static_cast<const CmWorkTimeFormat*>(pcmFormat);
            pcmFormat->mSetRealWidth(
                std::max(static_cast<double>(timeFormat->mGetPatternWidth()), nameWidth));
        }
    } else {
        double min = 0.0;
        double max = 0.0;
        INT4 precision = 0;
        cmVarData.mGetMinMaxPrecision(1, min, max, precision, true);
        const double largest = min == kMissingValue ? 0.0 : std::max(std::fabs(min), std::fabs(max));
        INT4 digits = 1;
        INT4 decimals = 0;
        sixDigitLayout(largest, digits, decimals);
        std::string sample = min < 0.0 && min != kMissingValue ? "-" : "";
        if (digits > 10) {
            mSetFormatKind(CLASS_EXPONENTIAL);
            pcmFormat->mSetDecimals(5);
            pcmFormat->mSetDigits(1);
            sample += "9.99999E+99";
        } else {
            const INT4 shown = std::clamp(-precision, 0, std::min(decimals, 7));
            mSetFormatKind(CLASS_FIXED);
            pcmFormat->mSetDecimals(shown);
            pcmFormat->mSetDigits(shown > 0 ? std::min(digits, 7) : digits);
            sample += std::string(static_cast<size_t>(pcmFormat->mGetDigits()), '9');
            if (shown > 0) {
                sample += '.';
                sample.append(static_cast<size_t>(shown), '9');
            }
        }
        if (pcmFormat->mGetAutoWidth())
            pcmFormat->mSetRealWidth(std::max(nameWidth, measuredWidth(*this, sample)));
    }
    // The data window shows the column's name whole (a read file's long names), as the project
    // saved with the derived width shows it when opened again; values widen it only when typed.
    if (pcmFormat->mGetAutoWidth() && !bTemporary)
        if (CmWorksheetView* view = viewOf(*this);
            view != nullptr && nameWidth > view->mGetColumnWidth(cmVarId.mGetNumber()))
            view->mSetColumnWidth(cmVarId.mGetNumber(), nameWidth);
    const INT4 newDecimals = pcmFormat->mGetKind() == FORMAT_NUMERIC ? pcmFormat->mGetDecimals() : -1;
    return mGetFormatClass() != oldClass || newDecimals != oldDecimals;
}

void CmVariable::mResetFormat() {
    mSetFormatKind(CLASS_FIXED);
    pcmFormat->mSetRealWidth(std::trunc(CmWorkFormat::mGetStandardRealWidth()));
    pcmFormat->mSetWidth(CmWorkFormat::mGetStandardWidth());
    pcmFormat->mSetDecimals(0);
    pcmFormat->mSetDigits(1);
    pcmFormat->mSetFlagA(false);
    pcmFormat->mSetFlagB(false);
    pcmFormat->mSetAutoFormat(true);
    pcmFormat->mSetAutoWidth(true);
    cmVarData.mSetHasData(false);
    bAvailable = true;
    bChanged = false;
}

void CmVariable::mReset() {
    mResetFormat();
    if (CmWorksheetView* view = viewOf(*this))
        view->mSetColumnWidth(cmVarId.mGetNumber(), CmWorkFormat::mGetStandardRealWidth());
    cmVarData.mSetTextWidth(0);
    mSendChangeNotice({.kind = CmChangeKind::ColumnData,
                       .worksheet = mGetCurrentWorksheet(),
                       .variableKind = COLUMN_VARIABLE,
                       .number = cmVarId.mGetNumber()});
    mSetWorksheetChanged(true);
}

void CmVariable::mSetRealWidth(double width) {
    if (pcmFormat == nullptr || width == pcmFormat->mGetRealWidth())
        return;
    const double newWidth =
        width > pcmFormat->mGetRealWidth() ? width : std::max(width, CmWorkFormat::mGetStandardRealWidth());
    pcmFormat->mSetRealWidth(newWidth);
    if (CmWorksheetView* view = viewOf(*this))
        view->mSetColumnWidth(cmVarId.mGetNumber(), newWidth);
}

void CmVariable::mFitName(const CmString& name) {
    if (!cmVarId.mGetAttached() || pcmFormat == nullptr || !pcmFormat->mGetAutoWidth())
        return;
    CmWorksheetView* view = viewOf(*this);
    if (view == nullptr)
        return;
    const double width = view->mMeasureText(name.str(), this, false);
    if (width > view->mGetColumnWidth(cmVarId.mGetNumber())) {
        pcmFormat->mSetRealWidth(width);
        view->mSetColumnWidth(cmVarId.mGetNumber(), width);
    }
}

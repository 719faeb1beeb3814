// Display formats of variables: how a variable's values are shown. CmWorkFormat is "no format";
// the numeric (fixed, exponential, integer), date/time (packed pattern) and text formats add
// their own settings. Kind-specific operations asked of a format of another kind are reported
// and answer 0.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

class CmVariableId;

// Format kinds.
enum : INT4 { FORMAT_NONE = 0, FORMAT_NUMERIC = 1, FORMAT_TIME = 2, FORMAT_TEXT = 3 };
// Display classes, derived from the format by the variable.
enum : INT4 {
    CLASS_TEXT = 0,
    CLASS_FIXED = 1,
    CLASS_EXPONENTIAL = 2,
    CLASS_DATETIME = 3,
    CLASS_NONE = 4,
    CLASS_INTEGER = 5,
};
// Numeric styles.
enum : INT4 { STYLE_FIXED = 0, STYLE_EXPONENTIAL = 1, STYLE_INTEGER = 2 };

class CmWorkFormat {
public:
    CmWorkFormat();
    virtual ~CmWorkFormat() = default;
    CmWorkFormat(const CmWorkFormat&) = delete;
    CmWorkFormat& operator=(const CmWorkFormat&) = delete;

    virtual INT4 mGetWidth() const;
    // Replaces the format `*target` points to by a copy of this one (common and kind settings);
    // the copy's identifier is the empty one until the caller sets it.
    virtual void mClone(CmWorkFormat** target) const;
    virtual INT4 mGetStyle() const;
    virtual INT4 mGetDecimals() const;
    virtual INT4 mGetDigits() const;
    virtual INT4 mGetNaturalWidth() const;
    virtual void mSetStyle(INT4 style);
    virtual void mSetDecimals(INT4 decimals);
    virtual void mSetDigits(INT4 digits);
    virtual void mGetPattern(UINT4 pattern[3]) const;
    virtual void mSetPattern(const UINT4 pattern[3]);

    INT4 mGetKind() const { return eFormatKind; }
    void mSetKind(INT4 kind);
    INT4 mGetCharWidth() const { return i2Width; }
    double mGetRealWidth() const { return dWidth; }
    bool mGetFlagA() const { return bFlagA; }
    bool mGetAutoWidth() const { return bAutoWidth; }
    bool mGetFlagB() const { return bFlagB; }
    bool mGetAutoFormat() const { return bAutoFormat; }
    bool mGetHidden() const { return bHidden; }
    void mSetWidth(INT4 width) { i2Width = static_cast<INT2>(width); }
    void mSetRealWidth(double width);
    void mSetFlagA(bool flag) { bFlagA = flag; }
    void mSetAutoWidth(bool flag) { bAutoWidth = flag; }
    void mSetFlagB(bool flag) { bFlagB = flag; }
    void mSetAutoFormat(bool flag) { bAutoFormat = flag; }
    // Sets the hidden flag (a change marks the current worksheet changed); returns the old value.
    bool mSetHidden(bool hidden);
    // Copies widths, the four flags and the hidden flag of another format.
    void mCopySettings(const CmWorkFormat& other);

    const CmVariableId* mGetVarId() const { return pcmVarId; }
    void mSetVarId(const CmVariableId* id);

    // The standard column width of the current worksheet (its data window settings; the
    // preference while no worksheet is current), at least 0.25; the integer form is its whole part.
    static INT4 mGetStandardWidth();
    static double mGetStandardRealWidth();
    // Replace the current worksheet's standard width.
    static void mSetStandardWidth(INT4 width);
    static void mSetStandardRealWidth(double width);
    // Gives the current worksheet the preference's width again (tests).
    static void mResetStandardWidths();

protected:
    // Reports a kind-specific operation asked of a format of another kind.
    static INT4 notThisKind(unsigned line);

private:
    const CmVariableId* pcmVarId;
    INT4 eFormatKind = FORMAT_NONE;
    double dWidth;
    INT2 i2Width;
    bool bFlagA = false;
    bool bAutoWidth = true;
    bool bFlagB = false;
    bool bAutoFormat = true;
    bool bHidden = false;
};

class CmWorkNumericFormat : public CmWorkFormat {
public:
    CmWorkNumericFormat();
    void mClone(CmWorkFormat** target) const override;
    INT4 mGetStyle() const override { return i4Style; }
    INT4 mGetDecimals() const override { return i2Decimals; }
    INT4 mGetDigits() const override { return i2Digits; }
    INT4 mGetNaturalWidth() const override;
    void mSetStyle(INT4 style) override { i4Style = style; }
    void mSetDecimals(INT4 decimals) override { i2Decimals = static_cast<INT2>(decimals); }
    void mSetDigits(INT4 digits) override { i2Digits = static_cast<INT2>(digits); }

private:
    INT4 i4Style = STYLE_FIXED;
    INT2 i2Decimals = 0;
    INT2 i2Digits = 0;
};

class CmWorkTimeFormat : public CmWorkFormat {
public:
    CmWorkTimeFormat();
    INT4 mGetWidth() const override;
    void mClone(CmWorkFormat** target) const override;
    void mGetPattern(UINT4 pattern[3]) const override;
    void mSetPattern(const UINT4 pattern[3]) override;
    // Characters the packed pattern shows.
    INT4 mGetPatternWidth() const;

private:
    UINT4 au4Pattern[3] = {0, 0, 0};
};

class CmWorkTextFormat : public CmWorkFormat {
public:
    CmWorkTextFormat();
    void mClone(CmWorkFormat** target) const override;
};

class CmWorksheet;
class CmVariable;

// True when every listed variable that is not empty has display class `displayClass` (the three
// numeric classes counting as one); a number beyond the worksheet's columns stands for the
// default variable. On false with `showMessage`, a warning box shows message 418.
bool mVariablesHaveType(const CmWorksheet& worksheet, INT4 kind, const INT4* numbers, INT4 count,
                        INT4 displayClass, bool showMessage);
// The title of a format dialog: message 1090 and the column's name for one column, message
// 1089 for several.
CmString mFormatDialogTitle(INT4 count, const CmVariable& variable);
CmString mFormatDialogTitleOf(INT4 count, const CmVariable& variable, int singleId, int severalId);

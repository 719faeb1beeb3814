// Worksheet variables: columns (C1 to C4000), stored constants (K1 to K1000) and matrices
// (M1 to M100). A variable object holds its identity, cells, display format, name and
// description and the flags that the worksheet, the data window and the engine read. Every name
// change goes through this class, which keeps the worksheet's name manager up to date.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/display_format.h"
#include "worksheet/variable_data.h"
#include "worksheet/variable_id.h"

#include <iosfwd>
#include <string>

class CmIStream;
class CmWorksheet;

// Told when a variable is marked changed.
class CmVariableObserver {
public:
    virtual ~CmVariableObserver() = default;
    virtual void mVariableChanged(const CmVariableId& id) = 0;
};

// Flags of mFormatName.
enum : INT4 { NAME_NO_AUTO = 0x2, NAME_KIND_NUMBER = 0x4, NAME_HIDE_TEMP = 0x20, NAME_QUOTE = 0x40 };
// Column type codes of mGetColumnType.
enum : INT4 { COLTYPE_NONE = 0, COLTYPE_NUMERIC = 1, COLTYPE_TEXT = 2, COLTYPE_DATETIME = 3 };

class CmVariable {
public:
    CmVariable();
    virtual ~CmVariable();
    CmVariable(const CmVariable&) = delete;
    CmVariable& operator=(const CmVariable&) = delete;

    virtual void mCopyTo(CmVariable& target, bool dataOnly);
    virtual bool mIsHidden() const;
    virtual bool mSetHidden(bool hidden);
    virtual bool mSetLabel(const CmString& text, bool recordUndo, bool makeUnique, bool normalize,
                           bool showMessages);
    virtual bool mIsInUse() const;
    virtual bool mPermits(INT4) const { return true; }
    virtual bool mPermits2(INT4) const { return true; }

    // ---- names and description ----
    // The name; empty while the variable is named through the macro tables, unless forced.
    CmString mGetName(bool force) const { return bMacroName && !force ? CmString() : sName; }
    bool mSetNameUnchecked(const CmString& text);
    bool mIsNameAcceptable(const CmString& text, bool makeUnique, bool showMessages) const;
    void mSetMacroName(bool flag) { bMacroName = flag; }
    bool mIsMacroName() const { return bMacroName; }
    const CmString& mGetDescription() const { return sDescription; }
    void mSetDescription(const CmString& text);
    // The display name in `width` characters (NAME_ flags, FMT_ justification); returns its length.
    INT4 mFormatName(INT4 width, CmString& name, INT4 flags, INT4 justification) const;
    INT4 mGetNameText(INT4 width, char* buffer, INT4 flags, INT4 justification) const;

    // ---- formats ----
    CmWorkFormat* mGetFormat() const { return pcmFormat; }
    INT4 mGetFormatClass() const;
    INT4 mGetColumnType() const;
    void mSetFormatKind(INT4 displayClass);
    void mEnsureFormat(INT4 kind);

    // ---- state ----
    bool mIsChanged() const { return bChanged; }
    void mSetChanged(bool changed);
    bool mGetAvailable() const { return bAvailable; }
    void mSetAvailable(bool available);
    bool mSetWorksheetChanged(bool changed) const;
    bool mGetEngineFlag() const { return bEngineFlag; }
    void mSetEngineFlag(bool flag) { bEngineFlag = flag; }
    bool mGetEngineInUse() const { return bEngineInUse; }
    void mSetEngineInUse(bool flag) { bEngineInUse = flag; }
    bool mIsTemporary() const { return bTemporary; }
    void mSetTemporary(bool flag) { bTemporary = flag; }
    void mSetObserver(CmVariableObserver* observer) { pcmObserver = observer; }
    void mErase(bool keepFormat);
    void mClearData(bool keepFormat);
    INT4 mGetStorageBytes() const { return cmVarData.mGetStorageBytes(); }

    // ---- kind-specific ----
    bool mHasValue() const;
    bool mSetSize(INT4 rows, INT4 cols);
    // The cell as the data window shows it, padded to the format width; returns that width.
    INT4 mGetDisplayText(INT4 row, std::string& text);
    // One number formatted by the variable's format.
    std::string mFormatValue(double value) const;
    // One number as the data window shows it in `width` characters: by the format when the user
    // set one; under the automatic numeric format with the digits that read back as the stored
    // value, fewer (not below the format's decimals) when those do not fit.
    std::string mFormatValueToShow(double value, double width) const;
    // The text of a cell in use: a text as stored, a missing number "*", a number by the format,
    // or, for `width` >= 0, as mFormatValueToShow shows it in that many characters.
    std::string mCellText(INT4 row, double width = -1) const;
    void mRefreshData();
    bool mDeriveAutoFormat();
    void mResetFormat();
    void mReset();
    void mSetRealWidth(double width);
    void mFitName(const CmString& name);
    CmWorksheet* mGetWorksheet() const;

    // ---- stored records (variable_records.cpp) ----
    // Writes the record of the variable's kind (constant, column, matrix) to a worksheet stream;
    // 0 done, else the record's failure code.
    INT4 mWriteRecord(CmIStream* stream, INT4 argument);
    // Reads a record of the variable's kind at the stream position into this variable; 0 done,
    // 1 a damaged record, or the data model's refusal.
    INT4 mReadRecord(CmIStream* stream);
    // Writes the variable's record of the portable worksheet form; a constant writes the record
    // type asked for (2 short number, 5 long number or text). 0 done.
    INT4 mWritePortable(std::ostream& out, INT4 recordType);

    CmVariableId cmVarId;
    CmVariableData cmVarData;

protected:
    // Sets the identity and, for a constant, the empty marker and the fixed display class.
    void mInitKind(INT4 number, OwnerId owner, INT4 kind);

private:
    void mResetAttributes();
    void replaceFormat(CmWorkFormat* format);
    void unregisterName();

    CmWorkFormat* pcmFormat = nullptr;
    bool bMacroName = false;
    CmString sName;
    CmString sDescription;
    bool bChanged = false;
    bool bAvailable = true;
    bool bCopyStarted = false;
    bool bEngineFlag = false;
    bool bEngineInUse = false;
    bool bTemporary = false;
    CmVariableObserver* pcmObserver = nullptr;
};

class CmColumnVariable : public CmVariable {
public:
    CmColumnVariable();
    CmColumnVariable(INT4 number, OwnerId owner);
    void mCopyTo(CmVariable& target, bool dataOnly) override;
    bool mSetHidden(bool hidden) override;
    bool mSetLabel(const CmString& text, bool recordUndo, bool makeUnique, bool normalize,
                   bool showMessages) override;
    bool mIsInUse() const override;
};

class CmConstantVariable : public CmVariable {
public:
    CmConstantVariable();
    CmConstantVariable(INT4 number, OwnerId owner);
};

class CmMatrixVariable : public CmVariable {
public:
    CmMatrixVariable();
    CmMatrixVariable(INT4 number, OwnerId owner);
};

// The variable that answers for variables without an object: a column of no worksheet with the
// settings of a new variable. Created on first use.
const CmVariable& mGetDefaultVariable();
CmVariable& mGetDefaultVariableForUpdate();

// Scanners of the command-definition layer. A definition command is read one line at a time:
// the command line, then, when it ends with ";", one subcommand line after another. The scanner
// manager gives each line a scanner of the kind its definition names: the plain scanner takes
// the arguments the engine's argument reader stores for the line, the group scanner reads the
// line field by field and numbers its arguments by parenthesised group, and the model-term
// scanner reads model terms. A scanner turns the line into user arguments, which the argument
// checks later bind to worksheet variables.
#pragma once
#include "base/cmstring.h"
#include "base/missing_value.h"
#include "base/types.h"
#include "services/variable_kind.h"

#include <memory>
#include <string>
#include <vector>

class CmVariable;
class CDLCommandDef;

// Kinds of a user argument: a number typed in the statement, or a worksheet variable's kind.
enum : INT4 {
    STATED_CONST_ARG = 1,
    STORED_CONST_ARG = CONSTANT_VARIABLE,
    COLUMN_ARG = COLUMN_VARIABLE,
    MATRIX_ARG = MATRIX_VARIABLE
};
// Scanner kinds (the class kinds of the definitions).
enum : INT4 { CDL_SCAN_PLAIN = 0, CDL_SCAN_MODEL_RS = 1, CDL_SCAN_MODEL_MIX = 2, CDL_SCAN_GROUPS = 5 };

// One scanned argument that names a worksheet variable.
class CDLUserArgument {
public:
    CDLUserArgument() = default;
    CDLUserArgument(INT4 type, INT4 number) : m_eArgType(type), i4VarNum(number) {}
    virtual ~CDLUserArgument() = default;

    // The variable the command uses for this argument, from the current worksheet: the variable
    // itself (read without private copy), a copy of it (a staged output when writing, else a
    // temporary copy), or a new empty one (temporary when reading, else a staged output). Null
    // without a current worksheet or for an impossible kind.
    virtual CmVariable* mGetWorksheetVariable(bool read, bool privateCopy, bool keepNoName, bool write,
                                              bool& isNumeric, bool& isNew, bool& isDefined,
                                              bool& existedAsStaged);
    INT4 mGetVariableNumber() const;

    INT4 m_eArgType = STATED_CONST_ARG;
    INT4 i4VarNum = 0;
};

// A number, text or missing value typed in the line.
class CDLStatedConstArg : public CDLUserArgument {
public:
    CDLStatedConstArg() = default;
    explicit CDLStatedConstArg(double value) : bIsNumber(true), dValue(value) {}
    explicit CDLStatedConstArg(const CmString& text) : bIsNumber(false), sText(text) {}
    // A new stored constant of no worksheet slot (number 0) holding the value; owned by the caller.
    CmVariable* mGetWorksheetVariable(bool read, bool privateCopy, bool keepNoName, bool write,
                                      bool& isNumeric, bool& isNew, bool& isDefined,
                                      bool& existedAsStaged) override;

    bool bIsNumber = true;
    double dValue = kMissingValue;
    CmString sText;
};

class CDLScanner {
public:
    CDLScanner(const CmString& commandName, const CmString& lineName, INT4 kind);
    virtual ~CDLScanner() = default;
    CDLScanner(const CDLScanner&) = delete;
    CDLScanner& operator=(const CDLScanner&) = delete;

    // Scans the current line; `endOfCommand` when it ends with "." or input stopped,
    // `moreSubcommands` when it ends with ";". True when no error occurred.
    virtual bool mScan(bool subcommandLine, bool& endOfCommand, bool& moreSubcommands);

    INT4 mGetKind() const { return i4Kind; }
    const CmString& mGetCommandName() const { return sCommandName; }
    const CmString& mGetLineName() const { return sLineName; }
    const CmString& mGetStatementText() const { return sStatementText; }
    INT4 mGetNumArgs() const { return static_cast<INT4>(m_vpcmArgs.size()); }
    // The argument at 0-based `n`; null (after an assertion) when out of range.
    CDLUserArgument* mGetArg(INT4 n) const;
    void mAddVariableArg(INT4 number, INT4 kind);
    void mAddStatedConstArg(double value);
    void mAddTextArg(const CmString& text);
    // Prints "^" under the current (or previous) field unless quiet.
    void mShowErrorCaret(bool previous) const;
    void mSetQuiet(bool quiet) { i4Quiet = quiet ? 1 : 0; }
    // True when the line scanned last ended with ";": subcommand lines follow.
    bool mIsFollowedBySubcommands() const { return bMoreSubcommands; }

protected:
    void mRefreshStatementText();
    void mClearArgs();
    // Ranges inside a local macro. The macro's variables are not numbered like the worksheet's,
    // so a range is not a run of global numbers: the scanners note the name written at the left
    // end of a possible range (every variable that does not follow a "-") and the one at its
    // right end, with the position where it starts, and the range service looks the names up in
    // the macro's name table and maps every local number after the left end up to (or down to)
    // the right end to its global number. False, after an assertion or the macro layer's report,
    // when an end was not noted, is unknown or not of `kind`, or a variable has no global number.
    void mNoteBaseName(bool right, const std::string& name, INT4 position);
    bool mGetMacroRange(INT4 kind, std::vector<INT4>& globals) const;
    // The line's terminator: ";" more subcommands, "." (or stopped input) end of command.
    void mReadTerminator(bool& endOfCommand, bool& moreSubcommands);

    CmString sCommandName;
    CmString sLineName;
    CmString sStatementText;
    INT4 i4Kind = CDL_SCAN_PLAIN;
    INT4 i4FieldPos = 0;
    INT4 i4PrevFieldPos = 0;
    INT4 i4Quiet = 0;
    bool bMoreSubcommands = false;
    INT4 m_fiPtrToLeftBaseName[2] = {-1, -1}; // start position and length of the name
    INT4 m_fiPtrToRightBaseName[2] = {-1, -1};
    std::string sLeftBaseName, sRightBaseName;
    std::vector<std::unique_ptr<CDLUserArgument>> m_vpcmArgs;
};

// Lines such as (C1 C2) (C3 C4) or C1 C2 C3: every argument gets a group number.
class CDLParenGroupScanner : public CDLScanner {
public:
    CDLParenGroupScanner(const CmString& commandName, const CmString& lineName);
    bool mScan(bool subcommandLine, bool& endOfCommand, bool& moreSubcommands) override;

    // Group number (from 1) of the argument at 0-based `n`; 0 when out of range.
    INT4 mGetGroupNum(INT4 n) const;
    INT4 mGetGroupCount() const { return i4GroupNum; }

    std::vector<INT4> m_vi4GroupNums;

private:
    enum class Field { more, end, error };
    Field handleField(INT4 tokenClass, INT4 tokenType, char character);
    bool fail(UINT4 id, bool previous = false, char character = 0);
    bool groupingCheck() const;
    void append(std::unique_ptr<CDLUserArgument> arg);
    bool appendVariable(INT4 kind, INT4 number);
    // The text of the field scanned last, without its blanks.
    std::string fieldText() const;
    void reset();

    bool bParensAllowed = true;
    bool bInParens = false;
    INT4 i4GroupNum = 0;
    bool bFirstField = true;
    bool bRangePending = false;
};

// The scanner manager of one command: its subcommands' keywords, names and scanner kinds.
class CDLCmndScannerMgr {
public:
    // Prepares the manager for a command and makes the scanner of its main line (null for kinds
    // without a scanner). False for an impossible kind.
    bool mStartCommand(const CDLCommandDef& definition, INT4 kind, const std::vector<CmString>& names,
                       const std::vector<INT4>& kinds, std::unique_ptr<CDLScanner>& scanner, bool takeText);
    // Makes the scanner of the subcommand line just read, whose word is the keyword `keyword` of
    // the subcommand reader (SUBC_FIRST_KEYWORD for the first of mGetKeywords()). False for a
    // keyword outside the list or a kind without a subcommand scanner.
    bool mSubcommandScanner(const CDLCommandDef& definition, INT4 keyword,
                            std::unique_ptr<CDLScanner>& scanner);
    // The scanner of a subcommand by name, for dialogs that check one subcommand text.
    bool mCreateScanner(const CDLCommandDef& definition, const CmString& name,
                        std::unique_ptr<CDLScanner>& scanner);
    void mClear();

    const std::string& mGetKeywords() const { return sKeywords; }
    INT4 mGetKeywordCount() const { return i4KeywordCt; }

private:
    bool makeScanner(const CmString& commandName, const CmString& lineName, INT4 kind, bool subcommand,
                     std::unique_ptr<CDLScanner>& scanner) const;

    std::string sKeywords; // 4 characters per subcommand, blank padded
    INT4 i4KeywordCt = 0;
    std::vector<INT4> vi4Kinds;
    std::vector<CmString> vsNames;
};

// Command definitions of the command-definition layer: what the definition file says of every
// command and subcommand (its name, flags, class kind, callback names, argument patterns and
// subcommands) and of every argument (counts, accepted variable kinds, data and cell checks).
// All classes have value semantics: copying a definition copies every part.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Record kinds of the definition file.
enum CDLRecordKind : UINT4 {
    CDL_HEADER = 0,
    CDL_KSX_CMND = 1,
    CDL_KSX_SUBCMND = 2,
    CDL_ARG_PATTERN = 3,
    CDL_INPUT_ARG_DEF = 4,
    CDL_OUTPUT_ARG_DEF = 5,
    CDL_CON_ARG = 6,
    CDL_COL_ARG = 7,
    CDL_MAT_ARG = 8,
    CDL_CELL_ARG = 11,
};

// Class kinds: the command object that runs a command or subcommand (and the scanner of its line).
enum : INT4 { CDL_CLASS_STANDARD = 0, CDL_CLASS_RS_MODEL = 1, CDL_CLASS_MIX_MODEL = 2, CDL_CLASS_STACK = 5 };

// Cell types of a cell check.
enum : INT4 {
    CDL_CELL_REAL = 1,
    CDL_CELL_INTEGER = 2,
    CDL_CELL_TEXT = 3,
    CDL_CELL_DATETIME = 4,
    CDL_CELL_VARNAME = 5,
    CDL_CELL_EXISTING_FILE = 6,
    CDL_CELL_FILE_NAME = 7,
    CDL_CELL_WORKSHEET = 8,
};

// Data types of a column part's type list (0 allows every type).
enum : INT4 { CDL_DATA_ANY = 0, CDL_DATA_NUMERIC = 1, CDL_DATA_DATETIME = 2, CDL_DATA_TEXT = 3 };

// Default kinds of an argument definition.
enum : INT4 { CDL_DEFAULT_NONE = 0, CDL_DEFAULT_NUMBER = 1, CDL_DEFAULT_TEXT = 2 };

// The file's header text; only its first 27 characters are compared.
inline constexpr char kCDLHeaderText[] = "Kestrix Commands Version: 1";
inline constexpr UINT4 kCDLHeaderCompareLength = 27;
inline constexpr UINT4 kCDLHeaderMaxLength = 80;

// Settings of the model-term scanner and the model callbacks (24 bytes in the file).
struct CDLModelChecks {
    INT4 i4MaxTermOrder = 2147483647;  // crossed columns in one term
    uint8_t bBarAllowed = 1;           // "|" allowed
    INT4 i4MaxResponses = 2147483647;  // responses before "="
    uint8_t bField4 = 0;               // kept, not used by the scanner
    uint8_t bRepeatsAllowed = 0;       // a column may repeat in a term
    uint8_t bNestingAllowed = 1;       // parentheses after a term nest it
    INT4 i4MaxFactors = 2147483647;    // message 329
    uint8_t bFactorsFixed = 1;         // scanned factors become fixed factors
    uint8_t bGroupsAllowed = 1;        // (A B C)N groups
    INT4 i4MaxCovariates = 2147483647; // message 330
    uint8_t bMixtureSyntax = 0;        // %A, A*B(-), A*B(-)2
    uint8_t bSkipChecks = 0;           // no column checks, no final model checks
    bool operator==(const CDLModelChecks&) const = default;
};

class CmVariable;
class CDLCommandArg;
class CDLUserArgument;
class CDLScanner;
class CDLCmndScannerMgr;
class CDLCommandBase;
class KsxMessage;
struct CDLArgCheck;

// Cell part: checks of the values of an input.
struct CDLCellArg {
    INT4 i4CellType = CDL_CELL_REAL;
    double dMin = 0; // the missing value: no minimum
    uint8_t bMinExcluded = 0;
    double dMax = 0; // the missing value: no maximum
    uint8_t bMaxExcluded = 0;
    std::vector<double> vdAllowed;
    std::vector<CmString> vsAllowed; // compared with the upper-cased cell text
    bool operator==(const CDLCellArg&) const = default;

    // Checks every cell of an input's variable (a failure queues or writes its message).
    bool mCheck(CDLArgCheck& check) const;
    bool mCheckValue(CDLArgCheck& check, double value) const;
};

// Column part: which columns an argument definition accepts.
struct CDLColArg {
    INT4 i4SameType = 0; // 1: all columns of the definition of the first one's data type
    std::vector<INT4> vi4Types;
    uint8_t bEqualLength = 0;
    uint8_t bEqualLengthOrEmpty = 0;
    uint8_t bEmptyAllowed = 0;
    uint8_t bAllMissingAllowed = 0;
    bool operator==(const CDLColArg&) const = default;

    bool mCheck(CDLArgCheck& check) const;
};

// Constant and matrix parts carry no data; their presence is what counts.
struct CDLConArg {
    bool operator==(const CDLConArg&) const = default;
    bool mCheck(CDLArgCheck& check) const;
};
struct CDLMatArg {
    bool operator==(const CDLMatArg&) const = default;
    bool mCheck(CDLArgCheck& check) const;
};

// One argument definition of a pattern.
struct CDLArgDef {
    UINT4 u4FirstWord = 0; // kept; no check reads it
    UINT2 u2MinCount = 1;
    UINT2 u2MaxCount = 1;
    uint8_t bFlag = 0; // kept; no check reads it
    uint8_t bMissingAllowed = 1;
    INT4 i4SameKindRule = 0; // 2: all arguments of one variable kind
    INT4 i4DefaultKind = CDL_DEFAULT_NONE;
    double dDefault = 0;
    CmString sDefault;
    uint8_t bPrivateCopy = 0;
    uint8_t bKeepNoName = 0;
    uint8_t bRepeatsAllowed = 1;
    uint8_t bWrite = 0;
    uint8_t bCollect = 0;
    std::optional<CDLCellArg> cellPart;
    std::optional<CDLColArg> colPart;
    std::optional<CDLConArg> conPart;
    std::optional<CDLMatArg> matPart;
    bool operator==(const CDLArgDef&) const = default;

    // Checks one user argument against this definition and, when it passes, binds it to a
    // worksheet variable appended to `bound` (the arguments bound so far in this phase). With
    // `report` 1 a failure is written at once (the most recent waiting message, else its own);
    // otherwise it is queued. `full`: no room for a further argument after this one;
    // `kindAccepted`: the definition has a part for the argument's kind; `variableMade`: the
    // variable came into being for this command.
    bool mCheckArgument(INT4 report, INT4& taken, CDLUserArgument& argument,
                        std::vector<CDLCommandArg>& bound, bool& full, bool input, KsxMessage& collector,
                        bool& kindAccepted, bool& variableMade) const;
    // True when `n` arguments satisfy the definition's count; `tooFew` tells which bound failed,
    // `countedValues` that a collecting definition counted a column's values.
    bool mCheckCount(INT4 n, const std::vector<CDLCommandArg>& bound, bool& tooFew,
                     bool& countedValues) const;
    bool mCheckSameKind(CDLArgCheck& check, INT4 kind) const;
};

// One argument pattern: input definitions, then output definitions.
struct CDLArgPat {
    CmString sName;
    std::vector<CDLArgDef> vInputs;
    std::vector<CDLArgDef> vOutputs;
    bool operator==(const CDLArgPat&) const = default;
};

// What commands and subcommands share. Maps are ordered by byte comparison of the names, so
// that the order of patterns and subcommands never depends on the user's locale.
class CDLCmnd {
public:
    CDLCmnd() = default;
    CDLCmnd(const CDLCmnd&) = default;
    CDLCmnd& operator=(const CDLCmnd&) = default;
    virtual ~CDLCmnd() = default;

    const CmString& mGetName() const { return sName; }
    INT4 mGetClassKind() const { return i4ClassKind; }
    const CDLModelChecks* mGetModelChecks() const { return modelChecks ? &*modelChecks : nullptr; }
    // The pattern of that name, or null.
    const CDLArgPat* mFindPattern(const std::string& name) const;
    // The definition at 1-based `position` of a phase (1 inputs, 0 outputs) of a pattern, or null.
    const CDLArgDef* mGetArgDef(const std::string& pattern, bool inputPhase, INT4 position) const;
    // Moves to the next definition: the next position, or after the last input the first output.
    bool mNextArgDef(const std::string& pattern, bool& inputPhase, INT4& position) const;
    // Matches the scanner's arguments against every pattern at once; the winner's bound
    // arguments are appended to `inputs` and `outputs`. Only the decisive failure is reported.
    bool mMatchPatterns(CDLScanner& scanner, std::vector<CDLCommandArg>& inputs,
                        std::vector<CDLCommandArg>& outputs, CmString& patternName,
                        KsxMessage& collector) const;
    // Validates a scanned line: the validation callback when one is named, else the pattern
    // matching into the object's arguments (a command object of the standard class).
    bool mValidate(CDLScanner& scanner, CDLCommandBase* subcommand, CDLCommandBase& command,
                   CmString& patternName, KsxMessage& collector) const;
    // The command object of a class kind; null (after an assertion) for kinds without one. The
    // nested analysis of variance (command key "NEST") carries the nested-analysis model, which
    // builds no design matrix, in place of the response-surface model of its class kind.
    static std::unique_ptr<CDLCommandBase> mCreateCommandObject(INT4 classKind, const std::string& key = {});
    // Writes that one of the one-of subcommands must be given.
    void mReportOneOf() const;

    CmString sName;
    uint8_t bSubcommandRequired = 0;
    uint8_t bReserved = 0;
    uint8_t bAllowedInLocalMacro = 1;
    INT4 i4ClassKind = CDL_CLASS_STANDARD;
    std::optional<CDLModelChecks> modelChecks; // present for class kinds 1 and 2
    CmString sPreProcess;
    CmString sPostProcess;
    CmString sFinish;
    CmString sValidation;
    std::vector<CmString> vsOneOf;
    std::map<std::string, CDLArgPat> patterns;

    // Working fields, not in the file.
    bool bOneOfSeen = false;
};

class CDLSubcommandDef : public CDLCmnd {
public:
    CDLSubcommandDef() = default;
    CDLSubcommandDef(const CDLSubcommandDef& other);
    CDLSubcommandDef& operator=(const CDLSubcommandDef& other);
    CDLSubcommandDef(CDLSubcommandDef&&) = default;
    CDLSubcommandDef& operator=(CDLSubcommandDef&&) = default;

    // The nested subcommand of exactly that name, or null.
    const CDLSubcommandDef* mFindNested(const std::string& name) const;

    std::vector<CmString> vsExclusions;
    uint8_t bRequired = 0;
    uint8_t bRepeatable = 0;
    std::map<std::string, std::unique_ptr<CDLSubcommandDef>> nested;
};

class CDLCommandDef : public CDLCmnd {
public:
    // The top-level subcommand of exactly that name, or null.
    const CDLSubcommandDef* mFindTopSubcommand(const std::string& name) const;
    // Follows one to three names (empty names end the path); null when a step is not found.
    const CDLSubcommandDef* mFindSubcommandPath(const std::string& first, const std::string& second = {},
                                                const std::string& third = {}) const;

    std::map<std::string, CDLSubcommandDef> subcommands;

    // Processes the command line and its subcommand lines on `command`; true when all were
    // accepted. `abort` is set when the user typed ABORT.
    bool mProcess(CDLCommandBase& command, bool& abort) const;
    // Prepares the scanner manager for this command and gives the main line's scanner.
    bool mScanArguments(CDLCmndScannerMgr& manager, std::unique_ptr<CDLScanner>& scanner,
                        bool takeText) const;

    // For dialogs that check the command text they build. The shared message collector sends
    // its messages to `mode` meanwhile and is cleared afterwards.
    // Checks a scanned main line: pre-process, validation, post-process (the command object also
    // standing for the subcommand object); the object then takes the definition's name.
    bool mCheckMainText(CDLCommandBase& command, CDLScanner& scanner, INT4 mode) const;
    // Checks one scanned subcommand line found by a path of up to three names; when `attach` is
    // set and it passed, its object is attached below its parent in the command object.
    bool mCheckCommandText(CDLCommandBase& command, CDLScanner& scanner, const std::string& first,
                           const std::string& second, const std::string& third, INT4 mode, bool attach) const;
};

// The registry key of a command name: its first four characters, blank-padded when shorter.
std::string mCDLCommandKey(const std::string& name);

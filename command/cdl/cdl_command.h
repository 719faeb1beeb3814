// Command objects: what a command of the command-definition layer carries from its checks to its
// executor. One object for the main line and one per accepted subcommand line, attached below its
// parent; each holds the full name of the definition that accepted its line, the matched pattern
// name and, for the standard class, the worksheet variables bound to its inputs and outputs.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <memory>
#include <vector>

class CmVariable;

// One bound argument: its kind (0 constant, 1 column, 2 matrix), the worksheet variable the command
// uses and whether that variable was made for this command. A text typed in the line also keeps
// its whole text: the constant made for it holds one text cell (80 characters).
class CDLCommandArg {
public:
    CDLCommandArg() = default;
    CDLCommandArg(INT4 kind, CmVariable* variable, bool owned)
        : i4Kind(kind), m_pcmWorksheetVar(variable), bOwned(owned) {}
    virtual ~CDLCommandArg() = default;
    CDLCommandArg(const CDLCommandArg&) = default;
    CDLCommandArg& operator=(const CDLCommandArg&) = default;

    INT4 mGetKind() const { return i4Kind; }
    bool mIsOwned() const { return bOwned; }
    // The variable; a null pointer is reported as an assertion.
    CmVariable* mGetVariable() const;

    INT4 i4Kind = 1;
    CmVariable* m_pcmWorksheetVar = nullptr;
    bool bOwned = false;
    bool bTyped = false;
    CmString sTypedText;
};

enum : INT4 { CDL_ARG_CONSTANT = 0, CDL_ARG_COLUMN = 1, CDL_ARG_MATRIX = 2 };

class CDLCommandBase {
public:
    CDLCommandBase() = default;
    // Copies share the subcommand objects, which live while some object lists them.
    CDLCommandBase(const CDLCommandBase&) = default;
    CDLCommandBase& operator=(const CDLCommandBase&) = default;
    virtual ~CDLCommandBase() = default;
    // Releases the arguments and the subcommand objects.
    virtual void mReleaseArguments() = 0;

    void mGetCommandName(CmString& name) const { name = sName; }
    const CmString& mGetName() const { return sName; }
    const CmString& mGetPatternName() const { return sPatternName; }
    void mSetNames(const CmString& name, const CmString& pattern) {
        sName = name;
        sPatternName = pattern;
    }

    // Attaches `subcommand` below the object named `parentName` in this tree; unless repeatable, an
    // object of the same name already attached there is released and removed first. Takes
    // ownership of `subcommand` (it is deleted when no parent is found); false then.
    bool mAddSubcommand(std::shared_ptr<CDLCommandBase> subcommand, const CmString& parentName,
                        bool repeatable);
    // This object when its name is `name`, else the first match among its subcommand objects,
    // depth first from the last attached; null when none matches.
    CDLCommandBase* mFindObject(const char* name);
    // Releases every subcommand object and empties the list.
    void mReleaseSubcommands();

    const std::vector<std::shared_ptr<CDLCommandBase>>& mGetSubcommands() const { return vpSubcommands; }
    INT4 mGetSubcommandCount() const { return i4SubcommandCt; }

protected:
    std::vector<std::shared_ptr<CDLCommandBase>> vpSubcommands;
    INT4 i4SubcommandCt = 0;
    CmString sName;
    CmString sPatternName;
};

// The standard command object (class kind 0), also the object of a standard subcommand.
class CDLKSXCommand : public CDLCommandBase {
public:
    CDLKSXCommand() = default;
    CDLKSXCommand(const CDLKSXCommand&) = default;
    CDLKSXCommand& operator=(const CDLKSXCommand&) = default;
    ~CDLKSXCommand() override;

    void mReleaseArguments() override;

    // Accessors by 0-based position. An out-of-range position is an assertion and gives null, 0 or
    // an empty text; a kind other than the accessor's is an assertion and still gives the variable.
    CmVariable* mGetInputVariable(INT4 position) const;
    CmVariable* mGetOutputVariable(INT4 position) const;
    double mGetInputArgValue(INT4 position) const;
    INT4 mGetInputArgInt(INT4 position) const;
    INT4 mGetInputArgText(INT4 position, CmString& text) const;
    // The text as typed in the line when the argument was a typed text, so that a condition or a
    // worksheet title past one text cell reaches the command whole; otherwise as mGetInputArgText.
    INT4 mGetInputArgWholeText(INT4 position, CmString& text) const;
    CmVariable* mGetInputConstant(INT4 position) const;
    CmVariable* mGetInputColumn(INT4 position) const;
    CmVariable* mGetOutputColumn(INT4 position) const;
    CmVariable* mGetInputMatrix(INT4 position) const;
    CmVariable* mGetOutputMatrix(INT4 position) const;
    INT4 mGetInputArgIntsFrom(INT4 position, std::vector<INT4>& values) const;
    INT4 mGetInputArgValuesFrom(INT4 position, std::vector<double>& values) const;
    INT4 mGetInputColumnsFrom(INT4 position, std::vector<CmVariable*>& columns) const;
    INT4 mGetOutputColumnsFrom(INT4 position, std::vector<CmVariable*>& columns) const;
    INT4 mGetInputMatricesFrom(INT4 position, std::vector<CmVariable*>& matrices) const;

    std::vector<CDLCommandArg> m_vInputArgs;
    std::vector<CDLCommandArg> m_vOutputArgs;
};

// Rounds half away from zero to a 32-bit integer (values beyond its range are clamped).
INT4 mCDLRoundToInt(double value);

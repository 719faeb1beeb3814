// The command object of STACK and UNSTACK (and of the CARRY subcommand of OPTDES): the arguments
// are kept as parenthesised groups, source groups and destination groups, instead of input and
// output lists. The loaders sort a group scanner's arguments into the groups and check them; the
// finish loaders repeat that once the subcommands are known.
#pragma once
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_command.h"

#include <memory>
#include <vector>

class CDLUserArgument;

// One parenthesised group: its arguments in the order added, each bound to a worksheet variable.
class CDLParenGroup {
public:
    CDLParenGroup() = default;
    CDLParenGroup(const CDLParenGroup&) = delete;
    CDLParenGroup& operator=(const CDLParenGroup&) = delete;
    ~CDLParenGroup();

    INT4 mGetSize() const { return static_cast<INT4>(m_vParenArgs.size()); }
    // The variable of the entry at 0-based `position`; null (after an assertion) when out of range.
    CmVariable* mGetVariable(INT4 position) const;
    // Gives back every bound variable and empties the group.
    void mRelease();

    std::vector<CDLCommandArg> m_vParenArgs;
};

class CDLStackUnstack : public CDLCommandBase {
public:
    CDLStackUnstack() = default;
    CDLStackUnstack(const CDLStackUnstack&) = delete;
    CDLStackUnstack& operator=(const CDLStackUnstack&) = delete;
    ~CDLStackUnstack() override;

    // Empties the source groups, then the destination groups, then releases the subcommands.
    void mReleaseArguments() override;

    // Binds the argument and adds it to group `groupNum` (from 1) of the source or destination
    // side; a group number one above the side's count opens a new group. False, after a
    // message, when the argument is refused.
    bool mAddToGroup(CDLUserArgument& argument, INT4 groupNum, bool source, bool columnRequired);

    INT4 mGetSrcGroupCt() const { return static_cast<INT4>(m_vpSrcGroups.size()); }
    INT4 mGetDstGroupCt() const { return static_cast<INT4>(m_vpDstGroups.size()); }

    std::vector<std::unique_ptr<CDLParenGroup>> m_vpSrcGroups;
    std::vector<std::unique_ptr<CDLParenGroup>> m_vpDstGroups;

private:
    bool addSource(CDLUserArgument& argument, INT4 groupNum);
    bool addDestination(CDLUserArgument& argument, INT4 groupNum);
};

bool mLoadStacking(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                   CDLCommandBase* command, CmString& patternName);
bool mLoadUnstacking(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                     CDLCommandBase* command, CmString& patternName);
bool mFinishLoadStacking(CDLCommandBase* command);
bool mFinishLoadUnstacking(CDLCommandBase* command);
bool mIsStackSubsColValid(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mIsUnstackSubsColValid(CDLCommandBase* subcommand, CDLCommandBase* command);

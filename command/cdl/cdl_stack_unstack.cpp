#include "command/cdl/cdl_stack_unstack.h"

#include "base/assert.h"
#include "command/cdl/cdl_arg_checks.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"

namespace {

bool stackFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

bool hasData(const CmVariable* variable) {
    return variable && variable->cmVarData.mGetSize() > 0;
}

INT4 rowCount(const CmVariable* variable) {
    return variable ? variable->cmVarData.mGetRowCt() : 0;
}

bool isStoredConstant(const CmVariable* variable) {
    return variable && variable->cmVarId.mGeteVariable() == CONSTANT_VARIABLE &&
           variable->cmVarId.mGetNumber() > 0;
}

// The message for stacking data of types a and b together, or 0 when they may be stacked.
UINT4 typeClash(INT4 a, INT4 b) {
    if (a == b)
        return 0;
    const auto pair = [a, b](INT4 x, INT4 y) { return (a == x && b == y) || (a == y && b == x); };
    if (pair(CDL_DATA_NUMERIC, CDL_DATA_TEXT))
        return MSG_STACK_TEXT_AND_NUMERIC;
    if (pair(CDL_DATA_NUMERIC, CDL_DATA_DATETIME))
        return MSG_STACK_DATETIME_AND_NUMERIC;
    return MSG_STACK_TEXT_AND_DATETIME;
}

CDLStackUnstack* stackObject(CDLCommandBase* command) {
    auto* object = dynamic_cast<CDLStackUnstack*>(command);
    if (!object)
        mAssert("false", "CDLStackUnstack", 0);
    return object;
}

bool hasSubcommand(CDLCommandBase* command, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (command->mFindObject(name))
            return true;
    return false;
}

// The argument that names a variable again: a column or stored constant by its number, a
// constant made from the line by its value.
std::unique_ptr<CDLUserArgument> userArgumentOf(const CmVariable& variable) {
    const INT4 kind = variable.cmVarId.mGeteVariable();
    const INT4 number = variable.cmVarId.mGetNumber();
    if (number > 0 && (kind == COLUMN_VARIABLE || kind == CONSTANT_VARIABLE))
        return std::make_unique<CDLUserArgument>(kind, number);
    if (variable.cmVarData.mGeteDataType() == TEXT_DATA) {
        CmString text;
        variable.cmVarData.mGetTextString(1, 1, text);
        return std::make_unique<CDLStatedConstArg>(text);
    }
    return std::make_unique<CDLStatedConstArg>(variable.cmVarData.mGetNumeric(1, 1));
}

bool checkNoStoredConstantDestination(const CDLStackUnstack& object) {
    if (object.m_vpDstGroups.empty())
        return true;
    for (const CDLCommandArg& arg : object.m_vpDstGroups.front()->m_vParenArgs)
        if (isStoredConstant(arg.m_pcmWorksheetVar))
            return stackFail(MSG_COLUMN_EXPECTED);
    return true;
}

// What holds whenever the stacking groups are loaded: groups of one size, and some data.
bool checkLoadedStackGroups(const CDLStackUnstack& object) {
    const INT4 size = object.m_vpSrcGroups.empty() ? 0 : object.m_vpSrcGroups.front()->mGetSize();
    for (const auto& group : object.m_vpSrcGroups)
        if (group->mGetSize() != size)
            return stackFail(MSG_UNEQUAL_GROUPS);
    if (!object.m_vpDstGroups.empty() && object.m_vpDstGroups.front()->mGetSize() != size)
        return stackFail(MSG_UNEQUAL_GROUPS);
    for (const auto& group : object.m_vpSrcGroups)
        if (!group->m_vParenArgs.empty() && hasData(group->m_vParenArgs.front().m_pcmWorksheetVar))
            return true;
    return stackFail(MSG_NO_DATA_TO_STACK);
}

INT4 sourceRows(const CDLStackUnstack& object) {
    if (object.m_vpSrcGroups.empty() || object.m_vpSrcGroups.front()->m_vParenArgs.empty())
        return 0;
    return rowCount(object.m_vpSrcGroups.front()->m_vParenArgs.front().m_pcmWorksheetVar);
}

bool firstStackLoad(CDLStackUnstack& object, CDLParenGroupScanner& scanner) {
    const bool more = scanner.mIsFollowedBySubcommands();
    const INT4 groups = scanner.mGetGroupCount();
    if (groups < (more ? 2 : 3))
        return stackFail(MSG_TOO_FEW_SOURCE_GROUPS);
    for (INT4 n = 0; n < scanner.mGetNumArgs(); ++n) {
        CDLUserArgument* argument = scanner.mGetArg(n);
        const INT4 group = scanner.mGetGroupNum(n);
        const bool destination = group == groups;
        if (!argument || !object.mAddToGroup(*argument, destination ? 1 : group, !destination, false))
            return false;
    }
    if (!more && !checkNoStoredConstantDestination(object))
        return false;
    return checkLoadedStackGroups(object);
}

bool repeatedStackLoad(CDLStackUnstack& object) {
    if (!hasSubcommand(&object, {"NEW", "NAME"})) {
        if (object.mGetSrcGroupCt() <= 1)
            return stackFail(MSG_TOO_FEW_SOURCE_GROUPS);
        return checkNoStoredConstantDestination(object);
    }
    // The stacked data go to a new worksheet or a named column: what stood as the destination
    // is stacked as one more source.
    std::vector<std::unique_ptr<CDLUserArgument>> arguments;
    if (!object.m_vpDstGroups.empty())
        for (const CDLCommandArg& arg : object.m_vpDstGroups.front()->m_vParenArgs)
            if (arg.m_pcmWorksheetVar)
                arguments.push_back(userArgumentOf(*arg.m_pcmWorksheetVar));
    for (const auto& group : object.m_vpDstGroups)
        group->mRelease();
    object.m_vpDstGroups.clear();
    const INT4 group = object.mGetSrcGroupCt() + 1;
    for (const auto& argument : arguments)
        if (!object.mAddToGroup(*argument, group, true, false))
            return false;
    return checkLoadedStackGroups(object);
}

bool firstUnstackLoad(CDLStackUnstack& object, CDLParenGroupScanner* scanner) {
    const INT4 args = scanner ? scanner->mGetNumArgs() : 0;
    if (args == 0)
        return stackFail(MSG_TOO_FEW_ARGUMENTS, {int64_t{0}, int64_t{0}});
    bool sourceChecked = false;
    const auto checkSource = [&object, &sourceChecked] {
        sourceChecked = true;
        const auto& source = object.m_vpSrcGroups;
        return !source.empty() && !source.front()->m_vParenArgs.empty() &&
               hasData(source.front()->m_vParenArgs.front().m_pcmWorksheetVar);
    };
    for (INT4 n = 0; n < args; ++n) {
        CDLUserArgument* argument = scanner->mGetArg(n);
        const INT4 group = scanner->mGetGroupNum(n);
        if (group > 1 && !sourceChecked && !checkSource())
            return stackFail(MSG_NO_DATA_TO_UNSTACK);
        const bool source = group == 1;
        if (!argument || !object.mAddToGroup(*argument, source ? 1 : group - 1, source, false))
            return false;
    }
    if (!sourceChecked && !checkSource())
        return stackFail(MSG_NO_DATA_TO_UNSTACK);
    if (!scanner->mIsFollowedBySubcommands()) {
        if (object.mGetDstGroupCt() != sourceRows(object))
            return stackFail(MSG_DESTINATION_COUNT);
    } else if (scanner->mGetGroupCount() < 1) {
        return stackFail(MSG_ONE_SOURCE_GROUP);
    }
    return true;
}

bool repeatedUnstackLoad(CDLStackUnstack& object) {
    if (hasSubcommand(&object, {"NEW", "NAME", "AFTER"})) {
        if (object.mGetDstGroupCt() != 0)
            return stackFail(MSG_NO_DESTINATION_ALLOWED);
        return true;
    }
    const INT4 groups = object.mGetDstGroupCt();
    if (groups == 0 || (!hasSubcommand(&object, {"SUBSCRIPTS"}) && groups != sourceRows(object)))
        return stackFail(MSG_DESTINATION_COUNT);
    return true;
}
} // namespace

// ---- groups ----

CDLParenGroup::~CDLParenGroup() {
    mRelease();
}

CmVariable* CDLParenGroup::mGetVariable(INT4 position) const {
    if (position < 0 || position >= mGetSize()) {
        mAssert("false", "CDLParenGroup", 0);
        return nullptr;
    }
    return m_vParenArgs[static_cast<size_t>(position)].mGetVariable();
}

void CDLParenGroup::mRelease() {
    for (CDLCommandArg& arg : m_vParenArgs)
        mCDLReleaseVariable(arg.m_pcmWorksheetVar, arg.bOwned);
    m_vParenArgs.clear();
}

// ---- the command object ----

CDLStackUnstack::~CDLStackUnstack() {
    CDLStackUnstack::mReleaseArguments();
}

void CDLStackUnstack::mReleaseArguments() {
    m_vpSrcGroups.clear();
    m_vpDstGroups.clear();
    mReleaseSubcommands();
}

bool CDLStackUnstack::mAddToGroup(CDLUserArgument& argument, INT4 groupNum, bool source,
                                  bool columnRequired) {
    if (groupNum < 1)
        return mAssert("i4GroupNum>=1", "CDLStackUnstack", 0);
    const INT4 count = source ? mGetSrcGroupCt() : mGetDstGroupCt();
    if (groupNum > count + 1)
        return mAssert("false", "CDLStackUnstack", 0);
    if (columnRequired && argument.m_eArgType != COLUMN_ARG)
        return stackFail(MSG_COLUMN_EXPECTED);
    return source ? addSource(argument, groupNum) : addDestination(argument, groupNum);
}

bool CDLStackUnstack::addSource(CDLUserArgument& argument, INT4 groupNum) {
    bool isNumeric = true, isNew = false, isDefined = false, staged = false;
    CmVariable* variable =
        argument.mGetWorksheetVariable(true, false, false, false, isNumeric, isNew, isDefined, staged);
    if (!variable)
        return mAssert("false", "CDLStackUnstack", 0);
    CDLCommandArg entry(argument.m_eArgType == COLUMN_ARG ? CDL_ARG_COLUMN : CDL_ARG_CONSTANT, variable,
                        isNew);
    if (argument.m_eArgType == STORED_CONST_ARG && !isDefined) {
        mCDLReleaseVariable(variable, isNew);
        return stackFail(MSG_UNDEFINED_CONSTANT);
    }
    if (!hasData(variable)) {
        CmString name;
        variable->mFormatName(32, name, 0, 0);
        mQueueMessageArgsUnique(g_MessageCollector, MSG_NO_DATA_IN_NAMED_COLUMN, MSG_TO_SESSION, NOTE_MSG,
                                {name.str()});
    }
    INT4 position = 1;
    if (groupNum > mGetSrcGroupCt()) {
        m_vpSrcGroups.push_back(std::make_unique<CDLParenGroup>());
        m_vpSrcGroups.back()->m_vParenArgs.push_back(entry);
    } else {
        CDLParenGroup& group = *m_vpSrcGroups[static_cast<size_t>(groupNum - 1)];
        if (rowCount(variable) != rowCount(group.m_vParenArgs.front().m_pcmWorksheetVar)) {
            mCDLReleaseVariable(variable, isNew);
            return stackFail(MSG_UNEQUAL_LENGTHS);
        }
        group.m_vParenArgs.push_back(entry);
        position = group.mGetSize();
    }
    for (const auto& group : m_vpSrcGroups) {
        if (group->mGetSize() < position)
            return stackFail(MSG_UNEQUAL_GROUPS);
        const CmVariable* other = group->m_vParenArgs[static_cast<size_t>(position - 1)].m_pcmWorksheetVar;
        if (!hasData(variable) || !hasData(other))
            continue;
        if (UINT4 clash = typeClash(mCDLDataType(*variable), mCDLDataType(*other)))
            return stackFail(clash);
    }
    return true;
}

bool CDLStackUnstack::addDestination(CDLUserArgument& argument, INT4 groupNum) {
    bool isNumeric = true, isNew = false, isDefined = false, staged = false;
    CmVariable* variable =
        argument.mGetWorksheetVariable(false, false, false, true, isNumeric, isNew, isDefined, staged);
    if (!variable)
        return mAssert("false", "CDLStackUnstack", 0);
    CDLCommandArg entry(argument.m_eArgType == COLUMN_ARG ? CDL_ARG_COLUMN : CDL_ARG_CONSTANT, variable,
                        isNew);
    if (groupNum > mGetDstGroupCt())
        m_vpDstGroups.push_back(std::make_unique<CDLParenGroup>());
    CDLParenGroup& group = *m_vpDstGroups[static_cast<size_t>(groupNum - 1)];
    group.m_vParenArgs.push_back(entry);
    if (m_vpSrcGroups.empty() || m_vpSrcGroups.front()->mGetSize() < group.mGetSize())
        return stackFail(MSG_UNEQUAL_GROUPS);
    return true;
}

// ---- the callbacks ----

bool mLoadStacking(CDLScanner* scanner, const CDLCmnd&, CDLCommandBase*, CDLCommandBase* command, CmString&) {
    CDLStackUnstack* object = stackObject(command);
    if (!object)
        return false;
    if (object->mGetSrcGroupCt() > 0)
        return repeatedStackLoad(*object);
    auto* groups = dynamic_cast<CDLParenGroupScanner*>(scanner);
    if (!groups)
        return stackFail(MSG_TOO_FEW_SOURCE_GROUPS);
    return firstStackLoad(*object, *groups);
}

bool mLoadUnstacking(CDLScanner* scanner, const CDLCmnd&, CDLCommandBase*, CDLCommandBase* command,
                     CmString&) {
    CDLStackUnstack* object = stackObject(command);
    if (!object)
        return false;
    if (object->mGetSrcGroupCt() > 0)
        return repeatedUnstackLoad(*object);
    return firstUnstackLoad(*object, dynamic_cast<CDLParenGroupScanner*>(scanner));
}

bool mFinishLoadStacking(CDLCommandBase* command) {
    CDLStackUnstack* object = stackObject(command);
    return object &&
           (object->mGetSrcGroupCt() > 0 ? repeatedStackLoad(*object) : stackFail(MSG_TOO_FEW_SOURCE_GROUPS));
}

bool mFinishLoadUnstacking(CDLCommandBase* command) {
    CDLStackUnstack* object = stackObject(command);
    return object &&
           (object->mGetSrcGroupCt() > 0 ? repeatedUnstackLoad(*object) : stackFail(MSG_NO_DATA_TO_UNSTACK));
}

bool mIsStackSubsColValid(CDLCommandBase* subcommand, CDLCommandBase* command) {
    if (subcommand->mGetName().Compare("SUBSCRIPTS") != 0)
        mAssert("false", "CDLStackUnstack", 0);
    CDLStackUnstack* object = stackObject(command);
    auto* sub = dynamic_cast<CDLKSXCommand*>(subcommand);
    if (!object || !sub || sub->m_vOutputArgs.empty() || object->m_vpDstGroups.empty())
        return true;
    const CmVariable* subscripts = sub->m_vOutputArgs.front().m_pcmWorksheetVar;
    for (const CDLCommandArg& arg : object->m_vpDstGroups.front()->m_vParenArgs) {
        const CmVariable* column = arg.m_pcmWorksheetVar;
        if (subscripts && column && column->cmVarId.mGeteVariable() == subscripts->cmVarId.mGeteVariable() &&
            column->cmVarId.mGetNumber() == subscripts->cmVarId.mGetNumber())
            return stackFail(MSG_SAME_AS_OUTPUT, {"SUBSCRIPTS"});
    }
    return true;
}

bool mIsUnstackSubsColValid(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CDLStackUnstack* object = stackObject(command);
    auto* sub = dynamic_cast<CDLKSXCommand*>(subcommand);
    if (!object || !sub || sub->m_vInputArgs.empty())
        return true;
    if (rowCount(sub->m_vInputArgs.front().m_pcmWorksheetVar) != sourceRows(*object))
        return stackFail(MSG_SUBSCRIPTS_LENGTH);
    return true;
}

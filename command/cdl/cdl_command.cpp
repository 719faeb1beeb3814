#include "command/cdl/cdl_command.h"

#include "base/assert.h"
#include "command/cdl/cdl_arg_checks.h"
#include "worksheet/variable.h"

#include <cmath>
#include <limits>

namespace {
bool commandCheck(bool condition, const char* expression) {
    return condition || mAssert(expression, "CDLKSXCommand", 0);
}
} // namespace

CmVariable* CDLCommandArg::mGetVariable() const {
    commandCheck(m_pcmWorksheetVar != nullptr, "m_pcmWorksheetVar != 0");
    return m_pcmWorksheetVar;
}

bool CDLCommandBase::mAddSubcommand(std::shared_ptr<CDLCommandBase> subcommand, const CmString& parentName,
                                    bool repeatable) {
    CDLCommandBase* parent = mFindObject(parentName.mGet());
    if (!commandCheck(parent != nullptr, "pcmParentCmnd != 0") || !subcommand)
        return false;
    if (!repeatable) {
        auto& list = parent->vpSubcommands;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->sName.Compare(subcommand->sName.mGet()) == 0) {
                (*it)->mReleaseArguments();
                list.erase(it);
                --parent->i4SubcommandCt;
                break;
            }
        }
    }
    parent->vpSubcommands.push_back(std::move(subcommand));
    ++parent->i4SubcommandCt;
    return true;
}

CDLCommandBase* CDLCommandBase::mFindObject(const char* name) {
    if (sName.Compare(name) == 0)
        return this;
    for (auto it = vpSubcommands.rbegin(); it != vpSubcommands.rend(); ++it)
        if (CDLCommandBase* found = (*it)->mFindObject(name))
            return found;
    return nullptr;
}

void CDLCommandBase::mReleaseSubcommands() {
    for (auto& sub : vpSubcommands)
        sub->mReleaseArguments();
    vpSubcommands.clear();
    i4SubcommandCt = 0;
}

CDLKSXCommand::~CDLKSXCommand() {
    CDLKSXCommand::mReleaseArguments();
}

// Staged outputs lose one use, temporary copies stay with the worksheet's staged objects until
// they are discarded, and what the command made itself (typed and default constants, gathered
// columns) goes with it.
void CDLKSXCommand::mReleaseArguments() {
    for (std::vector<CDLCommandArg>* args : {&m_vInputArgs, &m_vOutputArgs}) {
        for (CDLCommandArg& arg : *args)
            mCDLReleaseVariable(arg.m_pcmWorksheetVar, arg.bOwned);
        args->clear();
    }
    mReleaseSubcommands();
}

namespace {
const CDLCommandArg* at(const std::vector<CDLCommandArg>& args, INT4 position, const char* assertion) {
    if (!commandCheck(position >= 0 && static_cast<size_t>(position) < args.size(), assertion))
        return nullptr;
    return &args[static_cast<size_t>(position)];
}
constexpr char kInputPos[] = "i4Position>=0 && i4Position<m_vInputArgs.size()";
constexpr char kOutputPos[] = "i4Position>=0 && i4Position<m_vOutputArgs.size()";

CmVariable* ofKind(const CDLCommandArg* arg, INT4 kind, const char* assertion) {
    if (!arg)
        return nullptr;
    CmVariable* var = arg->mGetVariable();
    if (var)
        commandCheck(var->cmVarId.mGeteVariable() == kind, assertion);
    return var;
}
constexpr char kIsConstant[] = "pcmVar->cmVarId.mGeteVariable() == CmVariableId::CONSTANT_VARIABLE";
constexpr char kIsColumn[] = "pcmVar->cmVarId.mGeteVariable() == CmVariableId::COLUMN_VARIABLE";
constexpr char kIsMatrix[] = "pcmVar->cmVarId.mGeteVariable() == CmVariableId::MATRIX_VARIABLE";
} // namespace

INT4 mCDLRoundToInt(double value) {
    if (std::isnan(value))
        return 0;
    double r = std::trunc(value >= 0 ? value + 0.5 : value - 0.5);
    if (r >= static_cast<double>(std::numeric_limits<INT4>::max()))
        return std::numeric_limits<INT4>::max();
    if (r <= static_cast<double>(std::numeric_limits<INT4>::min()))
        return std::numeric_limits<INT4>::min();
    return static_cast<INT4>(r);
}

CmVariable* CDLKSXCommand::mGetInputVariable(INT4 position) const {
    const CDLCommandArg* arg = at(m_vInputArgs, position, kInputPos);
    return arg ? arg->mGetVariable() : nullptr;
}

CmVariable* CDLKSXCommand::mGetOutputVariable(INT4 position) const {
    const CDLCommandArg* arg = at(m_vOutputArgs, position, kOutputPos);
    return arg ? arg->mGetVariable() : nullptr;
}

double CDLKSXCommand::mGetInputArgValue(INT4 position) const {
    CmVariable* var = mGetInputVariable(position);
    return var ? var->cmVarData.mGetNumeric(1, 1) : 0.0;
}

INT4 CDLKSXCommand::mGetInputArgInt(INT4 position) const {
    return mCDLRoundToInt(mGetInputArgValue(position));
}

INT4 CDLKSXCommand::mGetInputArgText(INT4 position, CmString& text) const {
    text.Empty();
    CmVariable* var = mGetInputVariable(position);
    if (var)
        var->cmVarData.mGetTextString(1, 1, text);
    return text.GetLength();
}

INT4 CDLKSXCommand::mGetInputArgWholeText(INT4 position, CmString& text) const {
    const CDLCommandArg* arg = at(m_vInputArgs, position, kInputPos);
    if (arg == nullptr || !arg->bTyped)
        return mGetInputArgText(position, text);
    text = arg->sTypedText;
    return text.GetLength();
}

CmVariable* CDLKSXCommand::mGetInputConstant(INT4 position) const {
    return ofKind(at(m_vInputArgs, position, kInputPos), CONSTANT_VARIABLE, kIsConstant);
}
CmVariable* CDLKSXCommand::mGetInputColumn(INT4 position) const {
    return ofKind(at(m_vInputArgs, position, kInputPos), COLUMN_VARIABLE, kIsColumn);
}
CmVariable* CDLKSXCommand::mGetOutputColumn(INT4 position) const {
    return ofKind(at(m_vOutputArgs, position, kOutputPos), COLUMN_VARIABLE, kIsColumn);
}
CmVariable* CDLKSXCommand::mGetInputMatrix(INT4 position) const {
    return ofKind(at(m_vInputArgs, position, kInputPos), MATRIX_VARIABLE, kIsMatrix);
}
CmVariable* CDLKSXCommand::mGetOutputMatrix(INT4 position) const {
    return ofKind(at(m_vOutputArgs, position, kOutputPos), MATRIX_VARIABLE, kIsMatrix);
}

namespace {
// Number of positions from `position` to the end, 0 when there are none.
INT4 countFrom(INT4 position, size_t size) {
    return position >= 0 && static_cast<size_t>(position) < size ? static_cast<INT4>(size) - position : 0;
}

// Collects get(i) for the arguments from `position` to the last of `size`; asserts that there is
// at least one.
template <typename Get>
INT4 collectFrom(INT4 position, size_t size, const char* assertion, std::vector<CmVariable*>& out, Get get) {
    out.clear();
    const INT4 n = countFrom(position, size);
    if (!commandCheck(n > 0, assertion))
        return 0;
    for (INT4 i = position; i < position + n; ++i)
        out.push_back(get(i));
    return n;
}
} // namespace

INT4 CDLKSXCommand::mGetInputArgIntsFrom(INT4 position, std::vector<INT4>& values) const {
    values.clear();
    INT4 n = countFrom(position, m_vInputArgs.size());
    if (!commandCheck(position >= 0, "i4Position >= 0") || !commandCheck(n >= 1, "i4ArgCt >= 1"))
        return 0;
    values.reserve(static_cast<size_t>(n));
    for (INT4 i = position; i < position + n; ++i)
        values.push_back(mGetInputArgInt(i));
    return n;
}

INT4 CDLKSXCommand::mGetInputArgValuesFrom(INT4 position, std::vector<double>& values) const {
    values.clear();
    INT4 n = countFrom(position, m_vInputArgs.size());
    if (!commandCheck(position >= 0, "i4Position >= 0") || !commandCheck(n >= 1, "i4ArgCt >= 1"))
        return 0;
    values.reserve(static_cast<size_t>(n));
    for (INT4 i = position; i < position + n; ++i)
        values.push_back(mGetInputArgValue(i));
    return n;
}

INT4 CDLKSXCommand::mGetInputColumnsFrom(INT4 position, std::vector<CmVariable*>& columns) const {
    return collectFrom(position, m_vInputArgs.size(), "i4ColumnCt > 0", columns,
                       [this](INT4 i) { return mGetInputColumn(i); });
}

INT4 CDLKSXCommand::mGetOutputColumnsFrom(INT4 position, std::vector<CmVariable*>& columns) const {
    return collectFrom(position, m_vOutputArgs.size(), "i4ColumnCt > 0", columns,
                       [this](INT4 i) { return mGetOutputColumn(i); });
}

INT4 CDLKSXCommand::mGetInputMatricesFrom(INT4 position, std::vector<CmVariable*>& matrices) const {
    return collectFrom(position, m_vInputArgs.size(), "i4MatrixCt > 0", matrices,
                       [this](INT4 i) { return mGetInputMatrix(i); });
}

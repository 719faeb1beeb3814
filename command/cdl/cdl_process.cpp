// Processing a command by its definition: the command line, then one subcommand line after
// another, with the callbacks the definitions name and the rules of the subcommand hierarchy
// (required subcommands, one-of lists, exclusions and nesting).
#include "base/assert.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_model_scanner.h"
#include "command/cdl/cdl_registry.h"
#include "command/cdl/cdl_scanner.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "worksheet/output_variables.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <limits>
#include <map>
#include <set>

namespace {

std::string text(UINT4 id) {
    std::string out;
    host::loadString(id, out);
    return out;
}

void errorLine(const std::string& line) {
    mLinePutText(line);
    mLineEndAsError();
}

// A refused subcommand line, or one without a scanner, may be typed again at the keyboard;
// elsewhere the reading fails.
bool mayTypeAgain() {
    return mInputAtInteractiveTerminal() && g_StatementState.bEndOfInput <= 0;
}

void listSubcommands(const std::map<std::string, CDLSubcommandDef>& subs, std::vector<CmString>& names,
                     std::vector<INT4>& kinds);
void listNested(const CDLSubcommandDef& def, std::vector<CmString>& names, std::vector<INT4>& kinds) {
    for (const auto& [name, nested] : def.nested) {
        names.push_back(nested->sName);
        kinds.push_back(nested->i4ClassKind);
        listNested(*nested, names, kinds);
    }
}
void listSubcommands(const std::map<std::string, CDLSubcommandDef>& subs, std::vector<CmString>& names,
                     std::vector<INT4>& kinds) {
    for (const auto& [name, sub] : subs) {
        names.push_back(sub.sName);
        kinds.push_back(sub.i4ClassKind);
        listNested(sub, names, kinds);
    }
}

// One run of the processing.
class ProcessRun {
public:
    ProcessRun(const CDLCommandDef& def, CDLCommandBase& command) : def_(def), command_(command) {}
    bool run(bool& abort);

private:
    struct Level {
        const CDLSubcommandDef* def;
        CDLCommandBase* object = nullptr;
    };

    bool scanLine(CDLScanner& scanner, const CDLCmnd& def, bool subcommandLine, bool& end, bool& more);
    bool checkModelLimits();
    bool subcommandLoop(bool& abort);
    // Takes one subcommand line that the reader matched to a keyword; `end` is set when the line
    // ends the subcommands.
    SubcommandStep takeSubcommand(SubcommandLine& line, bool& end);
    bool acceptSubcommand(CDLScanner& scanner, const CDLSubcommandDef& sub, bool& end, bool& more,
                          bool& pushed);
    const CDLSubcommandDef* findLevel(const std::string& name, bool& pushed);
    bool closeLevel(const Level& level);
    const CDLCmnd& levelDef() const {
        return stack_.empty() ? static_cast<const CDLCmnd&>(def_) : *stack_.back().def;
    }
    bool reportSubcommandFailure(bool& end);
    bool checkRequired();
    bool checkRequiredNested(const CDLSubcommandDef& def);
    bool reportAtOnce(UINT4 id, std::initializer_list<zul::FormatArg> args = {}, INT4 severity = ERROR_MSG) {
        mWriteMessageArgs(own_, id, MSG_TO_SESSION, severity, args);
        return false;
    }

    const CDLCommandDef& def_;
    CDLCommandBase& command_;
    KsxMessage own_;
    CDLCmndScannerMgr manager_;
    std::unique_ptr<CDLScanner> scanner_;
    std::vector<Level> stack_;
    CmString parentName_;
    std::set<std::string> exclusions_;
    std::map<const CDLCmnd*, bool> oneOfSeen_;
    bool modelCommand_ = false;
    bool modelChecked_ = false;
};

bool ProcessRun::scanLine(CDLScanner& scanner, const CDLCmnd& def, bool subcommandLine, bool& end,
                          bool& more) {
    end = more = false;
    switch (scanner.mGetKind()) {
    case CDL_SCAN_MODEL_RS:
    case CDL_SCAN_MODEL_MIX: {
        const CDLModelChecks* checks = def.mGetModelChecks();
        if (!KSX_CHECK(checks != nullptr))
            return false;
        modelCommand_ = true;
        auto& model = static_cast<CDLModelScanner&>(scanner);
        model.mSetChecks(*checks);
        return model.mScan(subcommandLine, end, more);
    }
    case CDL_SCAN_PLAIN:
    case CDL_SCAN_GROUPS:
        return scanner.mScan(subcommandLine, end, more);
    default:
        return mAssert("false", "CDLCmnd", 0);
    }
}

bool ProcessRun::checkModelLimits() {
    const CDLModelChecks* checks = def_.mGetModelChecks();
    auto* model = dynamic_cast<CDLModel*>(&command_);
    if (!checks || !model)
        return true;
    if (static_cast<INT4>(model->m_vpcmFixedFactorCols.size()) > checks->i4MaxFactors)
        return reportAtOnce(MSG_MAX_FACTORS, {int64_t{checks->i4MaxFactors}});
    if (static_cast<INT4>(model->m_vpcmSecondCols.size()) > checks->i4MaxCovariates)
        return reportAtOnce(MSG_MAX_COVARIATES, {int64_t{checks->i4MaxCovariates}});
    return true;
}

bool ProcessRun::closeLevel(const Level& level) {
    if (!level.def->vsOneOf.empty() && !oneOfSeen_[level.def]) {
        level.def->mReportOneOf();
        return false;
    }
    if (level.def->bSubcommandRequired && (!level.object || level.object->mGetSubcommandCount() == 0)) {
        mQueueOrWriteMessage(own_, MSG_SUBSUBCOMMAND_REQUIRED, MSG_TO_SESSION, ERROR_MSG, 1, {});
        return false;
    }
    return mCallFinish(level.def->sFinish, &command_);
}

const CDLSubcommandDef* ProcessRun::findLevel(const std::string& name, bool& pushed) {
    pushed = false;
    std::vector<Level> closed;
    while (!stack_.empty()) {
        const Level top = stack_.back();
        if (const CDLSubcommandDef* found = top.def->mFindNested(name)) {
            parentName_ = top.def->sName;
            oneOfSeen_[found] = false;
            stack_.push_back({found});
            pushed = true;
            return found;
        }
        if (!closeLevel(top))
            return nullptr;
        stack_.pop_back();
        closed.push_back(top);
    }
    if (const CDLSubcommandDef* found = def_.mFindTopSubcommand(name)) {
        parentName_ = def_.sName;
        oneOfSeen_[found] = false;
        stack_.push_back({found});
        pushed = true;
        return found;
    }
    for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        stack_.push_back(*it);
    mQueueOrWriteMessage(own_, MSG_SUBSUBCOMMAND_NOT_HERE, MSG_TO_SESSION, ERROR_MSG, 1, {name});
    return nullptr;
}

bool ProcessRun::acceptSubcommand(CDLScanner& scanner, const CDLSubcommandDef& sub, bool& end, bool& more,
                                  bool& pushed) {
    const std::string key = parentName_.str() + ":" + sub.sName.str();
    if (exclusions_.count(key))
        return reportAtOnce(MSG_SUBCOMMAND_EXCLUDED, {sub.sName.str()});
    // The one-of list of the level the subcommand was given under.
    const CDLCmnd& parent = stack_.size() >= 2 && pushed
                                ? static_cast<const CDLCmnd&>(*stack_[stack_.size() - 2].def)
                            : pushed && stack_.size() == 1 ? static_cast<const CDLCmnd&>(def_)
                                                           : levelDef();
    bool markedOneOf = false;
    for (const CmString& name : parent.vsOneOf)
        if (name.str() == sub.sName.str()) {
            if (oneOfSeen_[&parent])
                return reportAtOnce(MSG_SUBCOMMAND_EXCLUDED, {sub.sName.str()});
            oneOfSeen_[&parent] = markedOneOf = true;
        }
    const auto undoOneOf = [&] {
        if (markedOneOf)
            oneOfSeen_[&parent] = false;
        return false;
    };
    if (!mCallPreProcess(sub.sPreProcess, &command_, sub.sName))
        return undoOneOf();
    std::shared_ptr<CDLCommandBase> object = CDLCmnd::mCreateCommandObject(sub.i4ClassKind);
    if (!object)
        return undoOneOf();
    if (!more && !end) {
        reportAtOnce(MSG_NO_SUBCOMMAND_TERMINATOR, {}, NOTE_MSG);
        more = true;
    }
    if (mIsLocalMacroRunning() && sub.bAllowedInLocalMacro == 0)
        return reportAtOnce(MSG_SUBCOMMAND_IN_LOCAL_MACRO, {sub.sName.str()}), undoOneOf();
    CmString pattern;
    if (!sub.mValidate(scanner, object.get(), command_, pattern, own_)) {
        object->mReleaseArguments();
        return undoOneOf();
    }
    object->mSetNames(scanner.mGetLineName(), pattern);
    if (!mCallPostProcess(sub.sPostProcess, object.get(), &command_)) {
        object->mReleaseArguments();
        return undoOneOf();
    }
    if (modelCommand_ && !modelChecked_) {
        modelChecked_ = true;
        if (!checkModelLimits()) {
            object->mReleaseArguments();
            return undoOneOf();
        }
    }
    for (const CmString& excluded : sub.vsExclusions)
        exclusions_.insert(parentName_.str() + ":" + excluded.str());
    if (pushed)
        stack_.back().object = object.get();
    return command_.mAddSubcommand(object, parentName_, sub.bRepeatable != 0);
}

bool ProcessRun::reportSubcommandFailure(bool& end) {
    if (mInputAtInteractiveTerminal()) {
        errorLine(std::string(8, ' ') + text(MSG_SUBCOMMAND_IGNORED));
        mFlushMessagesKeepState();
        return true;
    }
    mFlushMessagesKeepState();
    errorLine(std::string(8, ' ') + text(MSG_REMAINING_SUBCOMMANDS_IGNORED));
    mQueueMessageArgsUnique(g_MessageCollector, MSG_COMPUTATION_IMPOSSIBLE, MSG_TO_SESSION, ERROR_MSG, {});
    end = true;
    return false;
}

SubcommandStep ProcessRun::takeSubcommand(SubcommandLine& line, bool& end) {
    if (mGetErrorCount() > 0 || !manager_.mSubcommandScanner(def_, line.keyword, scanner_))
        return mayTypeAgain() ? SubcommandStep::ReadOn : SubcommandStep::Stop;
    const auto next = [&end] { return end ? SubcommandStep::Finish : SubcommandStep::ReadOn; };
    bool pushed = false, more = false;
    const std::string name = scanner_->mGetLineName().str();
    const CDLSubcommandDef* sub = findLevel(name, pushed);
    bool scanned = false;
    if (sub)
        scanned = scanLine(*scanner_, *sub, true, end, more);
    const bool accepted = sub && scanned && acceptSubcommand(*scanner_, *sub, end, more, pushed);
    if (accepted)
        return next();
    if (pushed)
        stack_.pop_back();
    if (scanned)
        return reportSubcommandFailure(end) ? next() : SubcommandStep::Stop;
    if (mInputAtInteractiveTerminal() && mLastNonBlankCharacter() != '.')
        return SubcommandStep::ReadOn;
    return SubcommandStep::Stop;
}

bool ProcessRun::subcommandLoop(bool& abort) {
    bool end = false;
    const SubcommandEnd loopEnd = mRunSubcommandLoop({
        .words = manager_.mGetKeywords().data(),
        .count = manager_.mGetKeywordCount(),
        .maxLines = std::numeric_limits<INT4>::max(),
        .endBeforeRefused = true,
        .onRefused = [](const SubcommandLine&) { return mayTypeAgain(); },
        .beforeLine = [this] { scanner_.reset(); },
        .onKeyword = [this, &end](SubcommandLine& line) { return takeSubcommand(line, end); },
    });
    if (loopEnd == SubcommandEnd::Aborted)
        abort = true;
    if (loopEnd == SubcommandEnd::Refused || loopEnd == SubcommandEnd::Stopped) {
        mDropSubcommandLines();
        return false;
    }
    if (!stack_.empty() && !stack_.back().def->vsOneOf.empty() && !oneOfSeen_[stack_.back().def]) {
        stack_.back().def->mReportOneOf();
        return false;
    }
    bool ok = true;
    while (!stack_.empty()) {
        if (ok && !abort)
            ok = mCallFinish(stack_.back().def->sFinish, &command_);
        stack_.pop_back();
    }
    return ok;
}

bool ProcessRun::checkRequiredNested(const CDLSubcommandDef& def) {
    for (const auto& [name, nested] : def.nested) {
        if (!command_.mFindObject(nested->sName.c_str())) {
            if (nested->bRequired == 1) {
                own_.queue.clear();
                mQueueOrWriteMessage(own_, MSG_REQUIRED_SUBSUBCOMMAND, MSG_TO_SESSION, ERROR_MSG, 1,
                                     {nested->sName.str()});
                return false;
            }
            continue;
        }
        if (!checkRequiredNested(*nested))
            return false;
    }
    return true;
}

bool ProcessRun::checkRequired() {
    for (const auto& [name, sub] : def_.subcommands)
        if (sub.bRequired == 1 && !command_.mFindObject(sub.sName.c_str())) {
            own_.queue.clear();
            mQueueOrWriteMessage(own_, MSG_REQUIRED_SUBCOMMAND, MSG_TO_SESSION, ERROR_MSG, 1,
                                 {sub.sName.str()});
            return false;
        }
    for (const auto& [name, sub] : def_.subcommands)
        if (command_.mFindObject(sub.sName.c_str()) && !checkRequiredNested(sub))
            return false;
    return true;
}

bool ProcessRun::run(bool& abort) {
    abort = false;
    parentName_ = def_.sName;
    bool ok = def_.mScanArguments(manager_, scanner_, true) && scanner_ != nullptr;
    ok = ok && mGetErrorCount() == 0;
    ok = ok && mCallPreProcess(def_.sPreProcess, &command_, def_.sName);
    bool end = false, more = false;
    ok = ok && scanLine(*scanner_, def_, false, end, more);
    if (ok && mIsLocalMacroRunning() && def_.bAllowedInLocalMacro == 0)
        ok = reportAtOnce(MSG_COMMAND_IN_LOCAL_MACRO, {def_.sName.str()});
    CmString pattern;
    ok = ok && def_.mValidate(*scanner_, nullptr, command_, pattern, own_);
    ok = ok && mCallPostProcess(def_.sPostProcess, nullptr, &command_);
    if (ok)
        command_.mSetNames(def_.sName, pattern);
    if (ok && more && !end)
        ok = subcommandLoop(abort);
    else if (ok && modelCommand_)
        ok = checkModelLimits();
    if (ok && !abort) {
        if (def_.bSubcommandRequired && command_.mGetSubcommandCount() == 0) {
            own_.queue.clear();
            mQueueOrWriteMessage(own_, MSG_SUBCOMMAND_REQUIRED, MSG_TO_SESSION, ERROR_MSG, 1, {});
            ok = false;
        } else if (command_.mGetSubcommandCount() > 0 && !def_.vsOneOf.empty() && !oneOfSeen_[&def_]) {
            def_.mReportOneOf();
            ok = false;
        } else {
            ok = checkRequired() && mCallFinish(def_.sFinish, &command_);
        }
        CmWorksheet* worksheet = mGetCurrentWorksheet();
        if (ok && worksheet && worksheet->mCheckDuplicateOutputs(true))
            ok = false;
    }
    if (!ok || abort)
        command_.mReleaseArguments();
    scanner_.reset();
    return ok && !abort;
}
} // namespace

bool CDLCmnd::mValidate(CDLScanner& scanner, CDLCommandBase* subcommand, CDLCommandBase& command,
                        CmString& patternName, KsxMessage& collector) const {
    if (!sValidation.IsEmpty())
        return mCallValidation(sValidation, &scanner, *this, subcommand, &command, patternName);
    CDLCommandBase& object = subcommand ? *subcommand : command;
    if (auto* standard = dynamic_cast<CDLKSXCommand*>(&object))
        return mMatchPatterns(scanner, standard->m_vInputArgs, standard->m_vOutputArgs, patternName,
                              collector);
    // Other command classes keep no bound arguments: the match only checks the line.
    std::vector<CDLCommandArg> inputs, outputs;
    const bool matched = mMatchPatterns(scanner, inputs, outputs, patternName, collector);
    CDLKSXCommand holder;
    holder.m_vInputArgs = std::move(inputs);
    holder.m_vOutputArgs = std::move(outputs);
    return matched;
}

std::unique_ptr<CDLCommandBase> CDLCmnd::mCreateCommandObject(INT4 classKind, const std::string& key) {
    if (classKind == CDL_CLASS_RS_MODEL && key == "NEST")
        return std::make_unique<CDLNestModelCommand>();
    switch (classKind) {
    case CDL_CLASS_STANDARD:
        return std::make_unique<CDLKSXCommand>();
    case CDL_CLASS_STACK:
        return std::make_unique<CDLStackUnstack>();
    case CDL_CLASS_RS_MODEL:
        return std::make_unique<CDLRSModelCommand>();
    case CDL_CLASS_MIX_MODEL:
        return std::make_unique<CDLModelCommand>();
    default:
        mAssert("false", "CDLCmnd", 0);
        return nullptr;
    }
}

void CDLCmnd::mReportOneOf() const {
    mLinePutText(text(MSG_ONE_OF_SUBCOMMANDS));
    mLineEnd();
    std::string names(11, ' ');
    for (size_t i = 0; i < vsOneOf.size(); ++i)
        names += (i ? ", " : "") + vsOneOf[i].str();
    mLinePutText(names);
    mLineEndAsError();
}

bool CDLCommandDef::mScanArguments(CDLCmndScannerMgr& manager, std::unique_ptr<CDLScanner>& scanner,
                                   bool takeText) const {
    std::vector<CmString> names;
    std::vector<INT4> kinds;
    listSubcommands(subcommands, names, kinds);
    return manager.mStartCommand(*this, i4ClassKind, names, kinds, scanner, takeText);
}

bool CDLCommandDef::mProcess(CDLCommandBase& command, bool& abort) const {
    ProcessRun run(*this, command);
    return run.run(abort);
}

bool CDLCmndDef::mProcessCommand(const char* key, CDLCommandBase& command, bool& found, bool& abort) {
    const CDLCommandDef* definition = nullptr;
    abort = false;
    found = mFindCommand(key, definition);
    return found && definition->mProcess(command, abort);
}

// Matching a line's arguments against every argument pattern of a definition at once.
#include "command/cdl/cdl_arg_checks.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/reported_errors.h"
#include "worksheet/variable.h"

#include <optional>

namespace {

// The match state of one pattern.
struct CDLPatternMatch {
    std::string sName;
    bool bCandidate = true;
    bool bInputPhase = true;
    INT4 i4Position = 1;
    std::vector<CDLCommandArg> vInputs;
    std::vector<CDLCommandArg> vOutputs;
    INT4 i4Taken = 0;

    std::vector<CDLCommandArg>& bound() { return bInputPhase ? vInputs : vOutputs; }
    void release() {
        for (std::vector<CDLCommandArg>* args : {&vInputs, &vOutputs}) {
            for (CDLCommandArg& arg : *args)
                mCDLReleaseVariable(arg.m_pcmWorksheetVar, arg.bOwned);
            args->clear();
        }
    }
};

// Drops the most recent waiting message of the collector.
void dropLastMessage(KsxMessage& collector) {
    if (!collector.queue.empty())
        collector.queue.pop_back();
}

void report(KsxMessage& collector, UINT4 id, INT4 count) {
    // Message texts number their count as the second argument.
    mQueueOrWriteMessage(collector, id, MSG_TO_SESSION, ERROR_MSG, 1, {int64_t{0}, int64_t{count}});
}
} // namespace

bool CDLCmnd::mMatchPatterns(CDLScanner& scanner, std::vector<CDLCommandArg>& inputs,
                             std::vector<CDLCommandArg>& outputs, CmString& patternName,
                             KsxMessage& collector) const {
    const INT4 argCount = scanner.mGetNumArgs();
    if (patterns.empty()) {
        if (argCount == 0) {
            patternName = CmString();
            return true;
        }
        mWriteMessageArgs(collector, MSG_TOO_MANY_ARGUMENTS, MSG_TO_SESSION, ERROR_MSG,
                          {int64_t{0}, int64_t{argCount}});
        return false;
    }
    const INT4 raisedBefore = collector.errorCount;
    // The errors of patterns that do not take the line are trials: they count against a script
    // only when no pattern takes it.
    const INT4 reportedBefore = mReportedErrorCount();
    const std::size_t queuedBefore = collector.queue.size();

    std::vector<CDLPatternMatch> states;
    for (const auto& [name, pattern] : patterns) {
        CDLPatternMatch state;
        state.sName = name;
        state.bInputPhase = !pattern.vInputs.empty();
        states.push_back(std::move(state));
    }

    // Every argument is tried on every pattern still in play.
    INT4 remaining = static_cast<INT4>(states.size());
    bool kindAccepted = true, exhausted = false, tooFew = false, countedValues = false;
    bool takenBySome = true;
    for (INT4 i = 0; i < argCount && takenBySome; ++i) {
        takenBySome = false;
        const bool lastArgument = i == argCount - 1;
        CDLUserArgument& argument = *scanner.mGetArg(i);
        for (CDLPatternMatch& s : states) {
            if (!kindAccepted)
                dropLastMessage(collector);
            bool took = false;
            while (s.bCandidate) {
                const CDLArgDef* d = mGetArgDef(s.sName, s.bInputPhase, s.i4Position);
                if (!d) {
                    s.bCandidate = false;
                    --remaining;
                    break;
                }
                bool few = false, counted = false;
                const bool countFails = !d->mCheckCount(s.i4Taken, s.bound(), few, counted);
                const INT4 reportFlag =
                    remaining <= 1 && (countFails || (s.i4Taken == 0 && d->u2MinCount > 0)) ? 1 : 0;
                bool full = false, made = false;
                const bool taken = d->mCheckArgument(reportFlag, s.i4Taken, argument, s.bound(), full,
                                                     s.bInputPhase, collector, kindAccepted, made);
                if (taken) {
                    ++s.i4Taken;
                    took = true;
                    if (full && !lastArgument) {
                        if (mNextArgDef(s.sName, s.bInputPhase, s.i4Position)) {
                            s.i4Taken = 0;
                        } else {
                            s.bCandidate = false;
                            exhausted = true;
                            --remaining;
                        }
                    }
                    break;
                }
                if (d->mCheckCount(s.i4Taken, s.bound(), tooFew, countedValues) &&
                    mNextArgDef(s.sName, s.bInputPhase, s.i4Position)) {
                    s.i4Taken = 0;
                    continue; // the same argument on the next definition
                }
                if (d->mCheckCount(s.i4Taken, s.bound(), tooFew, countedValues))
                    exhausted = true;
                s.bCandidate = false;
                --remaining;
            }
            if (took && s.bCandidate)
                takenBySome = true;
        }
    }

    // The first remaining pattern whose definitions are satisfied wins.
    std::optional<size_t> winner, firstConsidered;
    for (size_t k = 0; k < states.size() && !winner; ++k) {
        CDLPatternMatch& s = states[k];
        if (!s.bCandidate || !(s.i4Taken > 0 || argCount == 0))
            continue;
        if (!firstConsidered)
            firstConsidered = k;
        const CDLArgDef* d = mGetArgDef(s.sName, s.bInputPhase, s.i4Position);
        if (!d) {
            // A pattern without any argument definitions is the form without arguments: it is
            // satisfied by a line that has none.
            if (argCount == 0)
                winner = k;
            continue;
        }
        if (!d->mCheckCount(s.i4Taken, s.bound(), tooFew, countedValues))
            continue;
        bool phase = s.bInputPhase;
        INT4 position = s.i4Position;
        bool passes = true;
        // The definitions after the current one must allow being left out.
        while (passes && mNextArgDef(s.sName, phase, position)) {
            const CDLArgDef* next = mGetArgDef(s.sName, phase, position);
            bool few = false, counted = false;
            static const std::vector<CDLCommandArg> none;
            if (!next->mCheckCount(0, none, few, counted)) {
                passes = false;
                tooFew = few;
            }
        }
        if (passes)
            winner = k;
    }

    if (!winner) {
        if (firstConsidered) {
            if (countedValues) {
                const auto& firstInputs = states[*firstConsidered].vInputs;
                const CmVariable* column =
                    firstInputs.empty() ? nullptr : firstInputs.front().m_pcmWorksheetVar;
                const INT4 values = column ? column->cmVarData.mGetSize() : 0;
                mQueueOrWriteMessage(collector, tooFew ? MSG_TOO_FEW_VALUES : MSG_TOO_MANY_VALUES,
                                     MSG_TO_SESSION, ERROR_MSG, 1, {int64_t{values}});
            } else {
                report(collector, tooFew ? MSG_TOO_FEW_ARGUMENTS : MSG_TOO_MANY_ARGUMENTS, argCount);
            }
        } else if (exhausted) {
            report(collector, MSG_TOO_MANY_ARGUMENTS, argCount);
        } else if (argCount == 0) {
            report(collector, MSG_TOO_FEW_ARGUMENTS, 0);
        }
        for (CDLPatternMatch& s : states)
            s.release();
        // The decisive message: the one waiting, else "Illegal argument.".
        if (collector.errorCount > raisedBefore || !collector.queue.empty()) {
            if (!collector.queue.empty())
                mQueueOrWriteMessage(collector, collector.queue.back().id, MSG_TO_SESSION, ERROR_MSG, 1, {});
        } else {
            mQueueOrWriteMessage(collector, MSG_ILLEGAL_ARGUMENT, MSG_TO_SESSION, ERROR_MSG, 1, {});
        }
        return false;
    }

    CDLPatternMatch& won = states[*winner];
    inputs.insert(inputs.end(), won.vInputs.begin(), won.vInputs.end());
    outputs.insert(outputs.end(), won.vOutputs.begin(), won.vOutputs.end());
    won.vInputs.clear();
    won.vOutputs.clear();
    patternName = won.sName;
    for (CDLPatternMatch& s : states)
        s.release();
    mWithdrawReportedErrorsAbove(reportedBefore);
    // The messages the other patterns waited with are dropped with them: left in the queue, a
    // subcommand refused later would report one of them ("Argument is a column or matrix, but a
    // constant was expected." for TTEST C1 and an ALTERNATIVE of 2) instead of its own.
    if (collector.queue.size() > queuedBefore)
        collector.queue.resize(queuedBefore);
    return true;
}

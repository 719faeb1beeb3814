#include "command/cdl/cdl_command_control.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_registry.h"
#include "command/dialog/dialog_design_command.h"
#include "command/dispatcher.h"
#include "host/exports/exports.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "worksheet/output_variables.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

const CDLCommandTableEntry* mFindCDLCommandEntry(const char* name) {
    char key[8] = {};
    std::strncpy(key, name, 4);
    const auto less = [](const CDLCommandTableEntry& entry, const char* k) {
        return std::memcmp(entry.key, k, 8) < 0;
    };
    const CDLCommandTableEntry* end = g_aCDLCommandTable + kCDLCommandTableSize;
    const CDLCommandTableEntry* it = std::lower_bound(g_aCDLCommandTable, end, key, less);
    return it != end && std::memcmp(it->key, key, 8) == 0 ? it : nullptr;
}

namespace {
bool controlNameIsOneOf(const CmString& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name.str() == n; });
}

bool runExecutor(const CDLCommandTableEntry& entry, CDLCommandBase& command) {
    auto executor = host::findExportAs<CDLExecutor>(entry.executor);
    if (!executor) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_NOT_AVAILABLE, MSG_TO_SESSION, ERROR_MSG,
                                {command.mGetName().str()});
        return false;
    }
    return executor(&command);
}
} // namespace

bool mRunCDLCommand(const char* name) {
    const std::string key = mCDLCommandKey(name);
    const INT4 kind = CDLCmndDef::mGetClassKind(key.c_str());
    std::unique_ptr<CDLCommandBase> command = CDLCmnd::mCreateCommandObject(kind, key);
    if (!command) {
        mAssert("false", "CDLCommandControl", 0);
        const CDLCommandDef* definition = nullptr;
        return CDLCmndDef::mFindCommand(key.c_str(), definition);
    }
    bool found = false, abort = false;
    const bool processed = CDLCmndDef::mProcessCommand(key.c_str(), *command, found, abort) && !abort;
    if (processed) {
        const CDLCommandTableEntry* entry = mFindCDLCommandEntry(name);
        bool succeeded = false;
        try {
            succeeded = entry != nullptr && runExecutor(*entry, *command);
        } catch (const CmUserBreak&) {
            // Stopped by the user: its staged changes go, and the worksheet stays as it was.
            command->mReleaseArguments();
            mDiscardAllOutputs();
            throw;
        }
        if (!entry) {
            mAssert("false", "CDLCommandControl", 0);
        } else if (succeeded) {
            if (!controlNameIsOneOf(command->mGetName(), {"MIXREG", "OPTDES", "NEST"})) {
                mCommitAllOutputs();
                mGetWorkBook().mSetAllKeptOpen();
            }
        } else if (command->mGetName().str() == "OADESIGN") {
            command->mReleaseArguments();
            mDiscardAllOutputs();
            mDropDesignForNewDesign();
            mSetDialogDesignCommand(0);
        }
    }
    if (found) {
        command->mReleaseArguments();
        mDiscardAllOutputs();
    }
    return found;
}

void mDoCDLCommand(const char* name, const INT4& length, INT4& found) {
    char buffer[5] = {};
    std::memcpy(buffer, name, static_cast<size_t>(std::clamp<INT4>(length, 0, 4)));
    for (INT4 i = 3; i >= 0 && (buffer[i] == ' ' || buffer[i] == '\0'); --i)
        buffer[i] = '\0';
    const std::new_handler previous = std::set_new_handler([] { throw std::runtime_error("out of memory"); });
    try {
        found = mRunCDLCommand(buffer) ? 1 : 0;
    } catch (const CmUserBreak&) {
        std::set_new_handler(previous);
        throw;
    } catch (const std::runtime_error&) {
        std::set_new_handler(previous);
        mDiscardAllOutputs();
        mGetWorkBook().mCloseAll();
        // The command has a definition: the memory message says what happened, and the
        // dispatcher must not add an internal-error report for a missing definition.
        found = 1;
        mQueueMessageArgsUnique(g_MessageCollector, MSG_OUT_OF_MEMORY, MSG_TO_SESSION, ERROR_MSG, {});
        return;
    }
    std::set_new_handler(previous);
}

void mRunDefinedCommand(INT4&) {
    INT4 found = 0;
    mDoCDLCommand(g_StatementState.szCommandWord, 4, found);
    if (found == 0)
        mPutInternalError("MCONTROL", "378400");
}

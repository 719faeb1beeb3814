#include "dde/dde_commands.h"

#include "host/sys/disk_names.h"

#include "base/plain_text.h"
#include "command/argument_values.h"
#include "command/command_dictionary.h"
#include "command/command_help.h"
#include "command/dispatcher.h"
#include "command/runtime_error_stack.h"
#include "command/subcommand_loop.h"
#include "dde/dde_prefs.h"
#include "dde/dde_server.h"
#include "graph/kit/range_error.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Identity = DDELinkOperation;

constexpr INT4 kNameLimit = 128;
constexpr INT4 kCommandLimit = 512;
constexpr std::size_t kCommandBuffer = 2000;

struct DDECommand {
    Identity identity = Identity::Get;
    std::string server, topic, item;
    INT4 merge = MERGE_REPLACE;
    INT4 firstRow = 1, firstColumn = 1, lastRow = 0, lastColumn = 0;
    std::string commands;
    INT4 priority = 0;
    bool inactive = false;
    INT4 perform = 0;
    bool failed = false;
};
DDECommand St;

constexpr char kWords[] = "APPEREPLCOMMPRIOACTIINACPERF";
constexpr INT4 kCodes[] = {128, 128, 11158, 1111, 0, 0, 1111};

// Argument n as a text of at most `limit` characters; false after queuing the message.
bool readText(INT4 n, INT4 limit, std::string& out) {
    if (mIsTextArgument(n) != 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return false;
    }
    const INT4 ref = mGetTextArgumentRef(n);
    const INT4 length = mGetTextRefLength(ref);
    if (length > limit) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_DDE_TEXT_TOO_LONG, MSG_TO_SESSION, ERROR_MSG,
                                {limit});
        return false;
    }
    std::string field(static_cast<std::size_t>(std::max<INT4>(length, 1)), ' ');
    INT4 used = 0;
    mCopyTextRef(ref, length, field.data(), used);
    field.resize(static_cast<std::size_t>(std::clamp<INT4>(used, 0, length)));
    while (!field.empty() && field.back() == ' ')
        field.pop_back();
    out = field;
    return true;
}

bool available() {
    if (mDDEStartExchange())
        return true;
    mQueueMessage(MSG_DDE_NOT_AVAILABLE, ERROR_MSG);
    return false;
}

void readRange() {
    St.firstRow = 1;
    St.firstColumn = 1;
    St.lastRow = 0;
    St.lastColumn = 0;
    const INT4 count = g_StatementState.iArgCount;
    if (count == 1)
        St.firstColumn = mGetArgId(1);
    else if (count > 1)
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
}

SubcommandStep takeDdeKeyword(const SubcommandLine& line, INT4 allowed) {
    const INT4 entry = line.entry();
    if (entry > allowed) {
        St.failed = true;
        return SubcommandStep::Stop;
    }
    switch (entry) {
    case 1:
        St.merge = MERGE_APPEND;
        readRange();
        break;
    case 2:
        St.merge = MERGE_REPLACE;
        readRange();
        break;
    case 3: {
        std::string text;
        if (readText(1, kCommandLimit, text)) {
            // The command buffer is bounded: lines that do not fit are refused.
            if (St.commands.size() + text.size() + 2 > kCommandBuffer)
                mQueueMessageArgsUnique(g_MessageCollector, MSG_DDE_TEXT_TOO_LONG, MSG_TO_SESSION, ERROR_MSG,
                                        {static_cast<INT4>(kCommandBuffer)});
            else
                St.commands += text + "\r\n";
        }
        break;
    }
    case 4: {
        const INT4 value = mGetArgInteger(1);
        if (mGetErrorCount() > 0)
            break;
        if (value < 1 || value > 32) {
            // The subcommand is skipped; the priority keeps its value.
            mReportRangeError(2, 1.0, 32.0, 1);
            return SubcommandStep::Next;
        }
        St.priority = value;
        break;
    }
    case 5:
        St.inactive = false;
        break;
    case 6:
        St.inactive = true;
        break;
    case 7: {
        const INT4 value = mGetArgInteger(1);
        if (mGetErrorCount() > 0)
            break;
        if (value < 0 || value > 2) {
            mReportRangeError(2, 0.0, 2.0, 1);
            return SubcommandStep::Next;
        }
        St.perform = value;
        break;
    }
    default:
        St.failed = true;
        return SubcommandStep::Stop;
    }
    return mGetErrorCount() > 0 ? SubcommandStep::Stop : SubcommandStep::Next;
}

void readCommand(Identity identity) {
    St = DDECommand{};
    St.identity = identity;
    if (mGetErrorCount() > 0)
        return;
    if (!available()) {
        St.failed = true;
        return;
    }
    const INT4 count = g_StatementState.iArgCount;
    const bool poke = identity == Identity::Poke;
    if ((poke && (count < 3 || count > 7)) || (!poke && count != 3)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        St.failed = true;
        return;
    }
    if (!readText(1, kNameLimit, St.server) || !readText(2, kNameLimit, St.topic) ||
        !readText(3, kNameLimit, St.item)) {
        St.failed = true;
        return;
    }
    if (poke && count > 3) {
        INT4* values[] = {&St.firstRow, &St.firstColumn, &St.lastRow, &St.lastColumn};
        for (INT4 n = 4; n <= count; ++n) {
            *values[n - 4] = mGetArgInteger(n);
            if (mGetErrorCount() > 0) {
                St.failed = true;
                return;
            }
        }
    }
    if ((identity != Identity::Get && identity != Identity::Add) || mLastNonBlankCharacter() != ';')
        return;
    const INT4 allowed = identity == Identity::Get ? 2 : 7;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = allowed,
        .maxLines = 5000,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .stopRequested = [] { return mGetErrorCount() > 0; },
        .onKeyword = [allowed](SubcommandLine& line) { return takeDdeKeyword(line, allowed); },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused || end == SubcommandEnd::Stopped)
        St.failed = true;
}

// Upper-cased unless the names keep their case.
std::string linkName(const std::string& name) {
    return mDDEGetPrefs().CaseChecked ? name : mUpperAscii(name);
}

void runCommand() {
    if (St.failed || mGetErrorCount() > 0)
        return;
    const std::string server = St.server, topic = St.topic, item = St.item;
    switch (St.identity) {
    case Identity::Get:
        mDDEGetDataFromSession(server, topic, item, St.merge, St.firstRow, St.firstColumn, St.lastRow,
                               St.lastColumn);
        return;
    case Identity::Add:
        mDDEOpenLinkFromCommand(server, topic, item, St.merge, St.firstRow, St.firstColumn, St.lastRow,
                                St.lastColumn, St.commands, St.priority, St.inactive ? 1 : 0, St.perform);
        return;
    case Identity::Remove:
        mDDECloseLinkFromCommand(server, topic, item);
        return;
    case Identity::Deactivate:
        mDDEFreezeLinkFromCommand(server, topic, item);
        return;
    case Identity::Activate:
        mDDEActivateLinkFromCommand(server, topic, item);
        return;
    case Identity::Poke:
        mDDEPokeFromSession(server, topic, item, St.firstRow, St.firstColumn, St.lastRow, St.lastColumn);
        return;
    }
}

void runExecute() {
    if (mGetErrorCount() > 0 || !available())
        return;
    if (g_StatementState.iArgCount != 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    std::string server, command;
    if (!readText(1, kNameLimit, server) || !readText(2, kCommandLimit, command))
        return;
    mDDEExecuteFromSession(server, command);
}

// The operation's end: the pending run-time errors are shown.
struct CommandReportAtEnd {
    ~CommandReportAtEnd() { mReportRunTimeErrors(); }
};

struct OwnOperation {
    OwnOperation() { mDDESetOwnOperation(true); }
    ~OwnOperation() { mDDESetOwnOperation(false); }
};

bool refusedOwnServer(const std::string& server) {
    if (mUpperAscii(server) == mUpperAscii(mDDEServiceName()) && mDDEGetPrefs().RequestMode != 0) {
        mPushRunTimeError(20);
        return true;
    }
    return false;
}

} // namespace

bool mDDEExecuteFromSession(const std::string& server, const std::string& command) {
    mClearRunTimeErrors();
    CommandReportAtEnd report;
    if (!mDDEStartExchange() || server.size() >= 512 || command.size() >= 512)
        return false;
    if (refusedOwnServer(server))
        return false;
    std::vector<std::string> lines;
    if (const std::size_t marker = command.find("@@@"); marker != std::string::npos) {
        std::ifstream file(host::diskPath(command.substr(marker + 3)));
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line.substr(0, 511));
        }
    } else {
        lines.push_back(command);
    }
    for (const std::string& line : lines)
        if (!DMGR_ExecuteExternalCommand(mDDEGetHandle(), server.c_str(), mDDEGetExecuteTopic().c_str(),
                                         line.c_str()))
            mDDEPushLastError();
    return true;
}

bool mDDEGetDataFromSession(const std::string& server, const std::string& topic, const std::string& item,
                            INT4 merge, INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn) {
    OwnOperation own;
    mClearRunTimeErrors();
    CommandReportAtEnd report;
    if (!mDDEStartExchange() || refusedOwnServer(server))
        return false;
    (void)firstRow;
    const bool ok = mDDERequestExternalData(server.c_str(), topic.c_str(), item.c_str(), 1,
                                            firstColumn <= 0 ? 1 : firstColumn, std::max<INT4>(lastRow, 0),
                                            std::max<INT4>(lastColumn, 0), merge);
    if (!ok)
        mDDEPushLastError();
    return ok;
}

bool mDDEPokeFromSession(const std::string& server, const std::string& topic, const std::string& item,
                         INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn) {
    OwnOperation own;
    mClearRunTimeErrors();
    CommandReportAtEnd report;
    if (!mDDEStartExchange() || server.size() >= 512 || topic.size() >= 512 || item.size() >= 512)
        return false;
    auto column = [](INT4 c) { return std::clamp<INT4>(c, 1, 4000); };
    const INT4 c1 = column(firstColumn), c2 = column(lastColumn);
    const INT4 r1 = std::max<INT4>(firstRow, 0), r2 = std::max<INT4>(lastRow, 0);
    char range[64];
    std::snprintf(range, sizeof range, "R%dC%d:R%dC%d", std::min(r1, r2), std::min(c1, c2), std::max(r1, r2),
                  std::max(c1, c2));
    std::string text;
    if (mDDEGetRangeText(mDDEOwnDataTopic(), range, text) &&
        !DMGR_Poke(mDDEGetHandle(), server.c_str(), topic.c_str(), item.c_str(), text.c_str(),
                   static_cast<INT4>(text.size())))
        mDDEPushLastError();
    return true;
}

bool mDDEOpenLinkFromCommand(const std::string& serverText, const std::string& topicText,
                             const std::string& itemText, INT4 merge, INT4 firstRow, INT4 firstColumn,
                             INT4 lastRow, INT4 lastColumn, const std::string& commands, INT4 priority,
                             INT4 status, INT4 action) {
    OwnOperation own;
    mClearRunTimeErrors();
    CommandReportAtEnd report;
    if (!mDDEStartExchange())
        return false;
    if (serverText.size() >= 512 || topicText.size() >= 512 || itemText.size() >= 512 ||
        commands.size() >= 512)
        return false;
    const std::string server = linkName(serverText), topic = linkName(topicText), item = linkName(itemText);
    void* handle = mDDEGetHandle();
    const INT4 row = merge == MERGE_REPLACE || merge == MERGE_APPEND ? 1 : (firstRow == 0 ? 1 : firstRow);
    if (void* existing = DMGR_LookupLink(handle, server.c_str(), topic.c_str(), item.c_str())) {
        const _XDATA* record = DMGR_LockLink(existing);
        const bool disconnected = record != nullptr && record->status == LINK_DISCONNECTED;
        DMGR_UnlockLink(existing);
        if (!disconnected) {
            mPushRunTimeError(17);
            return false;
        }
        mDDECloseLink(server.c_str(), topic.c_str(), item.c_str());
    }
    if (refusedOwnServer(server))
        return false;
    if (!mRegisterLinkOwner(server, topic, item))
        return false;
    const INT4 linkPriority = priority != 0 ? priority : mDDEGetPrefs().DefPriority;
    void* link = DMGR_OpenExternalDataLink(handle, server.c_str(), topic.c_str(), item.c_str(), row,
                                           firstColumn < 0 ? 1 : firstColumn, lastRow, lastColumn,
                                           commands.empty() ? nullptr : commands.c_str(), merge,
                                           mDDELinkNotify, linkPriority, status != 0 ? 1 : 0, action);
    if (link == nullptr) {
        mDDEForgetLinkTarget(server, topic, item);
        mDDEPushLastError();
        return false;
    }
    return true;
}

bool mDDECloseLinkFromCommand(const std::string& serverText, const std::string& topicText,
                              const std::string& itemText) {
    mClearRunTimeErrors();
    CommandReportAtEnd report;
    if (!mDDEStartExchange() || serverText.size() >= 512 || topicText.size() >= 512 || itemText.size() >= 512)
        return false;
    const std::string server = linkName(serverText), topic = linkName(topicText), item = linkName(itemText);
    if (DMGR_LookupLink(mDDEGetHandle(), server.c_str(), topic.c_str(), item.c_str()) == nullptr)
        return false;
    if (!mDDECloseLink(server.c_str(), topic.c_str(), item.c_str()))
        mDDEPushLastError();
    return true;
}

namespace {

// True when the link exists and is not disconnected (pushes the disconnected-link error).
bool canChangeLinkState(const std::string& server, const std::string& topic, const std::string& item) {
    void* link = DMGR_LookupLink(mDDEGetHandle(), server.c_str(), topic.c_str(), item.c_str());
    if (link == nullptr)
        return false;
    const _XDATA* record = DMGR_LockLink(link);
    if (record == nullptr) {
        mDDEPushLastError();
        return false;
    }
    const bool disconnected = record->status == LINK_DISCONNECTED;
    DMGR_UnlockLink(link);
    if (disconnected) {
        mPushRunTimeError(19);
        return false;
    }
    return true;
}

template <bool Activate>
bool changeLinkState(const std::string& serverText, const std::string& topicText,
                     const std::string& itemText) {
    std::optional<OwnOperation> own;
    if (Activate)
        own.emplace();
    mClearRunTimeErrors();
    CommandReportAtEnd report;
    if (!mDDEStartExchange() || serverText.size() >= 512 || topicText.size() >= 512 || itemText.size() >= 512)
        return false;
    const std::string server = linkName(serverText), topic = linkName(topicText), item = linkName(itemText);
    if (!canChangeLinkState(server, topic, item))
        return false;
    const bool ok = Activate ? DMGR_ActivateLink(mDDEGetHandle(), server.c_str(), topic.c_str(), item.c_str())
                             : DMGR_FreezeLink(mDDEGetHandle(), server.c_str(), topic.c_str(), item.c_str());
    if (!ok)
        mDDEPushLastError();
    return ok;
}

} // namespace

bool mDDEFreezeLinkFromCommand(const std::string& server, const std::string& topic, const std::string& item) {
    return changeLinkState<false>(server, topic, item);
}

bool mDDEActivateLinkFromCommand(const std::string& server, const std::string& topic,
                                 const std::string& item) {
    return changeLinkState<true>(server, topic, item);
}

void mRunDDELinkCommand(DDELinkOperation operation) {
    readCommand(operation);
    runCommand();
}

void mRunDDEExecuteCommand() {
    runExecute();
}

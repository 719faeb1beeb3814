#include "dde/dde_server.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "command/command_feed.h"
#include "command/runtime_error_stack.h"
#include "dde/dde_exchange.h"
#include "dde/dde_prefs.h"
#include "host/ipc/dde_bus.h"
#include "host/resource/strings.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "session/line_store.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

namespace {

constexpr INT4 kServerMaxColumn = 4000;
constexpr std::size_t kMaxQueuedCommand = 2048;
constexpr std::size_t kMaxQueuedExecutes = 10000;
constexpr INT4 kTextWidth = 80;

struct Registration {
    INT4 firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;
    INT4 extraStarts = 0;
    bool signalling = false;
    std::string topic, item, title;
};

// One item of a delivery of data, where it goes and what it holds (text only for a text item).
struct IncomingItem {
    INT4 column = 0, row = 0;
    INT4 type = DI_EMPTY;
    double value = 0.0;
    std::string text;
};

struct Exchange {
    bool started = false;
    void* handle = nullptr;
    bool ownOperation = false;
    std::string serviceName = "KESTRIX";
    bool noticePending = false;
    std::deque<std::string> executes;
    // An execute string ran and the session has not come back to its command prompt yet; the
    // number of closing lines given to it so far.
    bool executeOpen = false;
    INT4 closingLines = 0;
    std::string executeTopic;
    bool topicTaken = false;
    // hot links
    std::map<std::string, Registration> registrations;
    INT4 adviseCount = 0;
    bool changesPending = false;
    int64_t serverStamp = 0, serverWindow = 0, clientStamp = 0, clientWindow = 0;
    INT4 cycles = 0;
    // link ownership: upper-cased server, topic and item -> worksheet title
    std::map<std::string, std::string> owners;
    // the update in progress
    bool skip = false;
    bool updating = false;
    INT4 appendStart = 1;
    // The items of the update in progress, kept until its end (see storeIncoming).
    std::vector<IncomingItem> incoming;
};

Exchange& ex() {
    static Exchange e;
    return e;
}

std::string serverText(INT4 id, const char* fallback) {
    std::string out;
    if (!host::loadString(static_cast<uint32_t>(id), out) || out.empty())
        out = fallback;
    return out;
}

bool serverSameText(const std::string& a, const std::string& b) {
    return mUpperAscii(a) == mUpperAscii(b);
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CmWorksheet* worksheetTitled(const std::string& title) {
    const OwnerId owner = mFindWorksheetByTitle(title.c_str());
    return owner != 0 ? mFindWorksheet(owner) : nullptr;
}

std::string titleOf(const CmWorksheet* worksheet) {
    return worksheet != nullptr ? worksheet->mGetTitle().str() : std::string();
}

// The worksheet is the current one while the object lives.
class TempCurrent {
public:
    explicit TempCurrent(const CmWorksheet* worksheet) {
        if (worksheet != nullptr && worksheet != mGetCurrentWorksheet()) {
            mSetTempCurrentWorksheet(worksheet->mGetOwner(), true);
            pushed_ = true;
        }
    }
    ~TempCurrent() {
        if (pushed_)
            mSetTempCurrentWorksheet(0, false);
    }
    TempCurrent(const TempCurrent&) = delete;
    TempCurrent& operator=(const TempCurrent&) = delete;

private:
    bool pushed_ = false;
};

// 2 System, 1 data ("[" and "]"), 0 other.
INT4 topicKind(const std::string& topic) {
    if (mDDEIsSystemTopic(topic))
        return 2;
    if (topic.find('[') != std::string::npos && topic.find(']') != std::string::npos)
        return 1;
    return 0;
}

std::string titleAfterFirstBracket(const std::string& topic) {
    const std::size_t p = topic.find(']');
    return p == std::string::npos ? std::string() : topic.substr(p + 1);
}

std::string ownerKey(const std::string& server, const std::string& topic, const std::string& item) {
    return mUpperAscii(server + topic + item);
}

bool columnHoldsData(INT4 column) {
    return column >= 1 && column <= kServerMaxColumn && mIsRCVarInUse(COLUMN_VARIABLE, column) != 0 &&
           mGetRCRowCt(COLUMN_VARIABLE, column) > 0;
}

bool isTextColumn(INT4 column) {
    return mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
}

void readNumber(const std::string& item, std::size_t& p, INT4& value) {
    while (p < item.size() && !std::isdigit(static_cast<unsigned char>(item[p])))
        ++p;
    std::size_t start = p;
    while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p])) && p - start < 511)
        ++p;
    const std::string digits = item.substr(start, std::min<std::size_t>(p - start, 9));
    value = digits.empty() ? 0 : static_cast<INT4>(std::stol(digits));
}

void stampWindow(int64_t& stamp, int64_t& window) {
    const int64_t now = nowMs();
    stamp = now;
    if (window == 0)
        window = now;
    if (std::llabs(now - window) > mDDEGetPrefs().CircularTimeMs) {
        window = now;
        stamp = 0;
    }
}

// True when a text item reads as a date or time: its value and the form it was read in. The
// session's current date/time form is left as it was.
bool readsAsTime(const std::string& text, double& value, UINT4 pattern[3]) {
    if (text.empty() || text == "*" || text.size() > 80)
        return false;
    UINT4 saved[3];
    g_TimeCls.mPackFormat(saved);
    const bool read = g_TimeCls.mParseValue(text.c_str(), value) && value != kMissingValue;
    if (read)
        g_TimeCls.mPackFormat(pattern);
    g_TimeCls.mUnpackFormat(saved);
    return read;
}

// Stores one incoming item in row `row` of `column` of the current worksheet.
bool storeItem(INT4 column, INT4 row, const _DATAITEM& field) {
    _DATAITEM item = field;
    if (item.type == DI_TEXT && mDDEGetPrefs().MissingFromServers == item.text) {
        item.type = DI_NUMBER;
        item.value = kMissingValue;
    }
    double when = kMissingValue;
    if (!columnHoldsData(column)) {
        UINT4 pattern[3] = {0, 0, 0};
        if (item.type == DI_NUMBER) {
            mEraseData(COLUMN_VARIABLE, column);
            mSetNumericCell(column, 1, kMissingValue);
        } else if (readsAsTime(item.text, when, pattern)) {
            // The first item reads as a date or time: a date/time column in the form it was read.
            mEraseData(COLUMN_VARIABLE, column);
            mSetNumericCell(column, 1, kMissingValue);
            mSetVarFormatClass(COLUMN_VARIABLE, column, 3);
            mSetVarTimePattern(COLUMN_VARIABLE, column, pattern);
        } else {
            mEraseData(COLUMN_VARIABLE, column);
            mAllocateAlphaColumn(column, 1, 8);
            mSetAlphaCell(column, 1, "        ");
        }
    }
    if (mIsRCVarInUse(COLUMN_VARIABLE, column) == 0)
        return false;
    if (isTextColumn(column)) {
        std::string t = item.text;
        if (t.size() > static_cast<std::size_t>(kTextWidth))
            t.resize(kTextWidth);
        return mSetAlphaCell(column, row, t.c_str());
    }
    if (item.type == DI_TEXT && mIsVarDateTime(COLUMN_VARIABLE, column) != 0) {
        UINT4 pattern[3] = {0, 0, 0};
        if (!readsAsTime(item.text, when, pattern))
            when = kMissingValue;
        return mSetNumericCell(column, row, when);
    }
    return mSetNumericCell(column, row, item.type == DI_NUMBER ? item.value : kMissingValue);
}

bool prepareReplace(INT4 first, INT4 columns) {
    for (INT4 i = 0; i < columns; ++i) {
        const INT4 column = first + i;
        if (column < 1 || column > kServerMaxColumn)
            return false;
        if (!columnHoldsData(column))
            continue;
        char name[64] = {};
        const bool named = mIsVarNamed(COLUMN_VARIABLE, column) != 0;
        if (named)
            mGetVarLabel(COLUMN_VARIABLE, column, sizeof name, name, 0, 0);
        mEraseVariable(COLUMN_VARIABLE, column);
        if (named && name[0] != '\0')
            mSetVarLabel(COLUMN_VARIABLE, column, name, 0, 1);
    }
    return true;
}

bool prepareAppend(INT4 first, INT4 columns) {
    Exchange& e = ex();
    INT4 largest = 0;
    bool equal = true;
    INT4 common = -1;
    for (INT4 i = 0; i < columns; ++i) {
        const INT4 column = first + i;
        if (column < 1 || column > kServerMaxColumn)
            return false;
        const INT4 rows =
            mIsRCVarInUse(COLUMN_VARIABLE, column) != 0 ? mGetRCRowCt(COLUMN_VARIABLE, column) : 0;
        largest = std::max(largest, rows);
        if (common < 0)
            common = rows;
        else if (rows != common)
            equal = false;
    }
    if (largest == 0) {
        e.appendStart = 1;
        return true;
    }
    e.appendStart = largest + 1;
    if (equal)
        return true;
    for (INT4 i = 0; i < columns; ++i) {
        const INT4 column = first + i;
        const INT4 rows =
            mIsRCVarInUse(COLUMN_VARIABLE, column) != 0 ? mGetRCRowCt(COLUMN_VARIABLE, column) : 0;
        if (rows == 0 || rows >= largest)
            continue;
        if (isTextColumn(column))
            mSetAlphaCell(column, largest, "        ");
        else
            mSetNumericCell(column, largest, kMissingValue);
    }
    return true;
}

void showBox(const std::string& message) {
    mMessageBox(message.c_str(), ex().serviceName.c_str(), host::MB_OK | host::MB_ICONINFORMATION);
}

} // namespace

// ---- start-up, restart and the event pump ----

bool mDDEStartExchange() {
    Exchange& e = ex();
    if (!e.started) {
        e.serviceName = serverText(9998, "KESTRIX");
        e.started = true;
        mDDELoadPrefsOnce();
        e.handle = DMGR_Initialize(mDDEServerRequest, mDDENotify, e.serviceName.c_str());
        // Another process took the program's name first: the session says so (nothing would
        // reach it, and its own links to that name are refused).
        if (e.handle != nullptr && !host::ddebus::serviceNameTakenBy().empty())
            mWriteMessageArgs(g_MessageCollector, MSG_DDE_NAME_TAKEN, MSG_TO_SESSION, WARNING_MSG,
                              {e.serviceName.c_str()});
    }
    return e.handle != nullptr;
}

bool mDDEIsAvailable() {
    return ex().handle != nullptr;
}

void* mDDEGetHandle() {
    return ex().handle;
}

const std::string& mDDEServiceName() {
    return ex().serviceName;
}

INT4 mDDERestart() {
    if (ex().started)
        DMGR_Restart(ex().handle);
    return 1;
}

INT4 mDDEMapLastError() {
    mDDEStartExchange();
    // The run-time error codes of the link manager's errors (their texts: the run-time error stack).
    switch (DMGR_GetLastError()) {
    case DMGR_BADARGUMENTS:
        return 1;
    case DMGR_NOCONVERSATION:
    case DMGR_TRANSACTIONFAILED:
        return 16;
    case DMGR_OUTOFMEMORY:
        return 8;
    case DMGR_NOTPROCESSED:
        return 18;
    case DMGR_NOLINK:
        return 15;
    case DMGR_BADSTATUS:
        return 16;
    default:
        return 0;
    }
}

void mDDEPushLastError() {
    const INT4 error = DMGR_GetLastError();
    if (error == DMGR_NOCONVERSATION || error == DMGR_TRANSACTIONFAILED) {
        // The stack has no text for a failed connection: its own box, in the stack's form.
        showBox(serverText(MSG_DDE_CONNECT_ERROR,
                           "Run-Time Error:\nDDE Error encountered while trying to connect"));
        return;
    }
    if (const INT4 code = mDDEMapLastError(); code != 0)
        mPushRunTimeError(code);
}

bool mDDEIsSystemTopic(const std::string& topic) {
    return serverSameText(topic, serverText(STR_DDE_SYSTEM_TOPIC, "System"));
}

bool mDDEIsBusy(const CmWorksheet* worksheet) {
    if (ex().ownOperation)
        return false;
    if (mSessionView().mCommandReady(2) != 0 || mBusyFlag(2) != 0)
        return true;
    (void)worksheet;
    return false;
}

void mDDESetOwnOperation(bool on) {
    ex().ownOperation = on;
}

bool mDDEIsOwnOperation() {
    return ex().ownOperation;
}

void mDDEDispatchBus() {
    host::ddebus::dispatch();
}

namespace {

// The session waits for a command at its command prompt: an execute string may run. At any
// other prompt the user is typing a data block, subcommands or a continued command, which an
// external command must neither end nor join.
bool atCommandPrompt() {
    return g_FreeReadState.promptNumber == 1;
}

// An execute string that left the session at another prompt (a command ending in ";", a SET
// without END) is closed, so that the user's next line is read as a command again.
bool executeNeedsClosing(const Exchange& e) {
    return e.executeOpen && !atCommandPrompt();
}

// The line that closes what an execute string left open: subcommands are abandoned, a data
// block ends, a continued command ends with an empty line. After three lines the execute is
// given up as closed.
bool closeExecute(Exchange& e) {
    if (atCommandPrompt() || e.closingLines >= 3) {
        e.executeOpen = false;
        return false;
    }
    ++e.closingLines;
    const INT4 prompt = g_FreeReadState.promptNumber % 100;
    mDDESubmitLinkCommands(prompt == 3 ? "ABORT" : prompt == 4 ? "END" : "");
    host::postMessage(0, 0, 0, 0);
    return true;
}

} // namespace

bool mDDEHasWork() {
    const Exchange& e = ex();
    if (e.handle == nullptr)
        return false;
    return (!e.executes.empty() && atCommandPrompt()) || executeNeedsClosing(e) ||
           host::ddebus::hasPending() || e.noticePending ||
           (e.changesPending && mDDEGetPrefs().RequestMode == 0) || mQueuedChangeCount() > 0;
}

bool mDDEWaitForConsoleInput() {
    if (!mDDEIsAvailable() || host::ddebus::standardInputBuffered())
        return true;
    if (mDDEHasWork() && !mDDEIsBusy(nullptr))
        return false;
    return host::ddebus::waitForInputOrBus(0);
}

bool mDDEWindowWaitWoken() {
    if (!mDDEIsAvailable())
        return false;
    host::ddebus::dispatch();
    return mDDEHasWork() && !mDDEIsBusy(nullptr);
}

bool mDDEPump() {
    Exchange& e = ex();
    if (e.handle == nullptr || mDDEIsBusy(nullptr))
        return false;
    bool did = false;
    if (e.noticePending) {
        e.noticePending = false;
        showBox(
            serverText(MSG_DDE_IGNORED_NOTICE, "Warning: A Client DDE Application attempted to connect."));
        did = true;
    }
    // One transaction of the bus at a time, each change it made signalled before the next: a hot
    // link sees every change, in order.
    for (int turn = 0; turn < 100000; ++turn) {
        if (e.changesPending && mDDEGetPrefs().RequestMode == 0) {
            e.changesPending = false;
            mDDESignalChanges();
            did = true;
        }
        if (e.executeOpen && closeExecute(e))
            return true;
        if (!e.executes.empty() && atCommandPrompt()) {
            const std::string next = e.executes.front();
            e.executes.pop_front();
            e.executeOpen = true;
            e.closingLines = 0;
            mDDESubmitLinkCommands(next);
            // The input wait looks at the submitted text on its next turn: wake it.
            host::postMessage(0, 0, 0, 0);
            return true;
        }
        if (mDDEIsBusy(nullptr))
            break;
        if (!host::ddebus::serveNext()) {
            if (host::ddebus::dispatch() == 0 && !host::ddebus::hasPending())
                break;
            continue;
        }
        did = true;
    }
    while (!mDDEIsBusy(nullptr) && DMGR_ProcessQueuedTransactions())
        did = true;
    return did;
}

bool mDDERequestExternalData(const char* server, const char* topic, const char* item, INT4 firstRow,
                             INT4 firstColumn, INT4 lastRow, INT4 lastColumn, INT4 merge) {
    Exchange& e = ex();
    if (!mDDEStartExchange())
        return false;
    if (serverSameText(server, e.serviceName) && mDDEGetPrefs().RequestMode != 0) {
        mPushRunTimeError(20);
        return false;
    }
    const std::string key = ownerKey(server, topic, item);
    const bool entered = e.owners.count(key) == 0;
    if (entered && !mRegisterLinkOwner(server, topic, item))
        return false;
    const bool ok = DMGR_RequestExternalData(e.handle, server, topic, item, firstRow, firstColumn, lastRow,
                                             lastColumn, merge, mDDELinkNotify);
    if (entered)
        mDDEForgetLinkTarget(server, topic, item);
    return ok;
}

bool mDDECloseLink(const char* server, const char* topic, const char* item) {
    if (!mDDEStartExchange())
        return false;
    mDDEForgetLinkTarget(server, topic, item);
    return DMGR_CloseExternalDataLink(ex().handle, server, topic, item);
}

// ---- the server ----

void* mDDEServerRequest(INT4 type, char* topicText, char* itemText, unsigned long format) {
    Exchange& e = ex();
    const std::string topic = topicText != nullptr ? topicText : "";
    const INT4 kind = topicKind(topic);
    const CmWorksheet* worksheet = nullptr;
    if (kind == 1) {
        worksheet = worksheetTitled(titleAfterFirstBracket(topic));
        if (worksheet == nullptr)
            return nullptr;
    } else if (kind == 0) {
        worksheet = mGetCurrentWorksheet();
        if (worksheet == nullptr)
            return nullptr;
    }
    if (mDDEGetPrefs().RequestMode == 1 && type != IPC_ADVISESTOP) {
        if (mDDEGetPrefs().NotifyIgnored && !e.noticePending)
            e.noticePending = true;
        return nullptr;
    }
    static char yes = 1;
    switch (type) {
    case IPC_CONNECT:
        return kind != 0 ? &yes : nullptr;
    case IPC_SUPPORTED:
        return format == 1 ? &yes : nullptr;
    case IPC_ADVISESTART: {
        if (itemText == nullptr || kind == 0)
            return nullptr;
        const std::string item = mUpperAscii(itemText);
        if (item.find('C') == std::string::npos)
            return nullptr;
        mDDEAdviseStart(topic, item, titleAfterFirstBracket(topic));
        return &yes;
    }
    case IPC_ADVISESTOP:
        mDDEAdviseStop(topic, itemText != nullptr ? mUpperAscii(itemText) : std::string());
        return &yes;
    case IPC_REQUEST: {
        std::string reply;
        if (kind == 1) {
            if (mDDEIsBusy(worksheet) || itemText == nullptr || !mDDEGetRangeText(topic, itemText, reply))
                return nullptr;
        } else if (kind == 2) {
            if (itemText == nullptr || !mDDESystemTopic(itemText, reply))
                return nullptr;
        } else {
            return nullptr;
        }
        return mDDENewReply(reply);
    }
    case IPC_EXECUTE: {
        // Queued only: the input wait runs it as soon as the session is at its prompt (the bus
        // wait returns to the pump after every transaction). A full queue answers busy.
        return mDDEQueueExecute(topic) ? &yes : nullptr;
    }
    default:
        return nullptr;
    }
}

bool mDDEParseRange(std::string& item, INT4& firstRow, INT4& firstColumn, INT4& lastRow, INT4& lastColumn,
                    const CmWorksheet* worksheet) {
    item = mUpperAscii(item);
    firstRow = 1;
    firstColumn = 1;
    lastRow = -1;
    lastColumn = -1;
    bool parsed = false;
    const std::size_t r = item.find('R');
    if (r != std::string::npos) {
        const std::size_t c = item.find('C', r);
        if (c != std::string::npos) {
            std::size_t p = r + 1;
            readNumber(item.substr(0, c), p, firstRow);
            p = c + 1;
            readNumber(item, p, firstColumn);
            parsed = true;
            const std::size_t colon = item.find(':', p);
            if (colon != std::string::npos) {
                const std::size_t r2 = item.find('R', colon);
                const std::size_t c2 = r2 != std::string::npos ? item.find('C', r2) : std::string::npos;
                if (r2 != std::string::npos && c2 != std::string::npos) {
                    std::size_t q = r2 + 1;
                    readNumber(item.substr(0, c2), q, lastRow);
                    q = c2 + 1;
                    readNumber(item, q, lastColumn);
                }
            }
        }
    }
    TempCurrent current(worksheet);
    if (!parsed) {
        const std::size_t c = item.find('C');
        if (c != std::string::npos) {
            std::size_t p = c + 1;
            readNumber(item, p, firstColumn);
            parsed = true;
            firstRow = 1;
            auto rowsOf = [](INT4 column) {
                return column >= 1 && column <= kServerMaxColumn &&
                               mIsRCVarInUse(COLUMN_VARIABLE, column) != 0
                           ? mGetRCRowCt(COLUMN_VARIABLE, column)
                           : 0;
            };
            lastRow = rowsOf(firstColumn);
            const std::size_t colon = item.find(':', p);
            if (colon != std::string::npos) {
                const std::size_t c2 = item.find('C', colon);
                if (c2 != std::string::npos) {
                    std::size_t q = c2 + 1;
                    readNumber(item, q, lastColumn);
                    lastRow = std::max(rowsOf(firstColumn), rowsOf(lastColumn));
                }
            }
        }
    }
    firstColumn = std::clamp<INT4>(firstColumn, 1, kServerMaxColumn);
    if (lastColumn <= 0)
        lastColumn = firstColumn;
    lastColumn = std::min(lastColumn, kServerMaxColumn);
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    firstRow = std::max<INT4>(firstRow, 0);
    if (lastRow < firstRow)
        lastRow = firstRow;
    return parsed;
}

bool mDDEGetRangeText(const std::string& topic, std::string item, std::string& out) {
    out.clear();
    if (topic.find(']') == std::string::npos)
        return false;
    const CmWorksheet* worksheet = worksheetTitled(titleAfterFirstBracket(topic));
    if (worksheet == nullptr)
        return false;
    INT4 firstRow, firstColumn, lastRow, lastColumn;
    if (!mDDEParseRange(item, firstRow, firstColumn, lastRow, lastColumn, worksheet))
        return false;
    // A range is bounded by the worksheet's columns; its rows by what a reply can carry.
    if (static_cast<int64_t>(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) > 4000000)
        return false;
    TempCurrent current(worksheet);
    const std::string columnSeparator = serverText(STR_DDE_COLUMN_SEPARATOR, "\t");
    const std::string rowSeparator = serverText(STR_DDE_ROW_SEPARATOR, "\r\n");
    char cell[512];
    for (INT4 row = firstRow; row <= lastRow; ++row) {
        for (INT4 column = firstColumn; column <= lastColumn; ++column) {
            if (mIsRCVarInUse(COLUMN_VARIABLE, column) != 0 && mIsRCVarEmpty(COLUMN_VARIABLE, column) == 0) {
                std::string value;
                const bool textColumn = isTextColumn(column);
                if (row >= 1 && row <= mGetRCRowCt(COLUMN_VARIABLE, column)) {
                    if (textColumn) {
                        mGetAlphaCell(column, row, 0, cell, sizeof cell);
                        value = cell[0] != '\0' ? cell : " ";
                    } else {
                        const double x = mGetNumericCell(column, row);
                        if (x != kMissingValue) {
                            std::snprintf(cell, sizeof cell, "%15.15f", x);
                            value = cell;
                        }
                    }
                }
                if (value.empty() && !textColumn)
                    value = mDDEGetPrefs().MissingToClients;
                out += value;
            }
            if (column < lastColumn)
                out += columnSeparator;
        }
        out += rowSeparator;
        if (out.size() > host::ddebus::kMaxPayload)
            return false;
    }
    return true;
}

bool mDDESystemTopic(const std::string& item, std::string& reply) {
    Exchange& e = ex();
    if (!mRegisterLinkOwner(e.serviceName, "SYSTEM", item))
        return false;
    reply.clear();
    if (serverSameText(item, "Topics"))
        reply = serverText(STR_DDE_TOPICS, "System\tData\r\n");
    else if (serverSameText(item, "SysItems"))
        reply = serverText(STR_DDE_SYSITEMS, "SysItems\tTopics\tStatus\tFormats\tHelp\r\n");
    else if (serverSameText(item, "Status"))
        reply = mDDEIsBusy(nullptr) ? serverText(STR_DDE_BUSY, "Busy\r\n")
                                    : serverText(STR_DDE_READY, "Ready\r\n");
    else if (serverSameText(item, "Formats"))
        reply = serverText(STR_DDE_FORMATS, "TEXT\r\n");
    else if (serverSameText(item, "Help")) {
        for (INT4 id = STR_DDE_HELP_1; id <= STR_DDE_HELP_7; ++id) {
            std::string line;
            if (host::loadString(static_cast<uint32_t>(id), line))
                reply += line;
        }
    } else if (mUpperAscii(item).find("SETEXECUTETOPIC(") == std::string::npos &&
               serverSameText(item, "Session")) {
        // The session's text, at most 65000 bytes.
        const CmSession& session = mSessionView();
        for (INT4 i = 0; i < session.lineCount() && reply.size() < 65000; ++i)
            reply += session.line(i).text + "\r\n";
        if (reply.size() > 65000)
            reply.resize(65000);
    } else if (const std::size_t p = mUpperAscii(item).find("SETEXECUTETOPIC("); p != std::string::npos) {
        std::string name = item.substr(p + 16);
        const std::size_t close = name.find(')');
        if (close != std::string::npos)
            name.resize(close);
        mDDESetExecuteTopic(name);
    } else {
        return false;
    }
    return true;
}

bool mDDEQueueExecute(const std::string& command) {
    if (ex().executes.size() >= kMaxQueuedExecutes)
        return false;
    std::string copy = command;
    if (copy.size() >= kMaxQueuedCommand - 1) {
        mAssert("mStrLen( ptText ) < ( MAX_QUEUED_COMMANDSTRING - 1 )", "DDEServer", __LINE__);
        copy.resize(kMaxQueuedCommand - 1);
    }
    ex().executes.push_back(copy);
    return true;
}

bool mDDESubmitLinkCommands(const std::string& command) {
    mSubmitCommandText(command);
    return true;
}

void mDDESetExecuteTopic(const std::string& topic) {
    ex().executeTopic = topic.substr(0, 511);
    ex().topicTaken = false;
}

std::string mDDEGetExecuteTopic() {
    Exchange& e = ex();
    if (e.topicTaken || e.executeTopic.empty())
        e.executeTopic = serverText(STR_DDE_SYSTEM_TOPIC, "System");
    e.topicTaken = true;
    return e.executeTopic;
}

std::string mDDEOwnDataTopic() {
    return serverText(STR_DDE_TOPIC_OPEN, "[") + serverText(10000, "Untitled") +
           serverText(STR_DDE_TOPIC_CLOSE, "]") + mGetCurrentWorksheetTitle().str();
}

// ---- incoming data ----

namespace {

// Keeps one item of a delivery for its end.
void keepIncoming(Exchange& e, INT4 column, INT4 row, const _DATAITEM& field) {
    IncomingItem item;
    item.column = column;
    item.row = row;
    item.type = field.type;
    item.value = field.value;
    if (field.type == DI_TEXT)
        item.text.assign(field.text, strnlen(field.text, sizeof field.text));
    e.incoming.push_back(std::move(item));
}

// Stores the items of a delivery, column by column. A delivery comes row by row, and a column
// grown by one row moves in the store (and the store is compacted): stored as they came, the
// items of a large delivery took time that grew with the square of its size. In each column the
// first item, which decides what the column holds when it is empty, is stored first, then the
// one farthest down, which grows the column once, then the rest: the cells end as stored in order,
// since no two items of a delivery go to one cell. False when an item could not be stored; the
// items of the columns before it are kept.
bool storeIncoming(Exchange& e, const CmWorksheet* worksheet) {
    std::vector<IncomingItem> items = std::move(e.incoming);
    e.incoming.clear();
    if (items.empty())
        return true;
    std::stable_sort(items.begin(), items.end(),
                     [](const IncomingItem& a, const IncomingItem& b) { return a.column < b.column; });
    TempCurrent current(worksheet);
    const auto store = [](const IncomingItem& item) {
        _DATAITEM field;
        field.type = item.type;
        field.value = item.value;
        std::memcpy(field.text, item.text.data(), std::min(item.text.size(), sizeof field.text - 1));
        if (!storeItem(item.column, item.row, field))
            return false;
        mDDEStampIncoming(item.column);
        return true;
    };
    for (std::size_t from = 0; from < items.size();) {
        std::size_t to = from;
        std::size_t deepest = from;
        while (to < items.size() && items[to].column == items[from].column) {
            if (items[to].row > items[deepest].row)
                deepest = to;
            ++to;
        }
        if (!store(items[from]) || (deepest != from && !store(items[deepest])))
            return false;
        for (std::size_t i = from + 1; i < to; ++i)
            if (i != deepest && !store(items[i]))
                return false;
        from = to;
    }
    return true;
}

// The end of one delivery of data: its items are stored and the changed columns of its worksheet
// refreshed, unless the delivery was skipped. False when an item could not be stored.
bool endIncomingData(Exchange& e, const CmWorksheet* worksheet) {
    e.updating = false;
    bool stored = true;
    if (!e.skip) {
        stored = storeIncoming(e, worksheet);
        TempCurrent current(worksheet);
        mRefreshChangedColumns(false, 0);
    }
    e.incoming.clear();
    e.skip = false;
    return stored;
}

} // namespace

bool mDDEPokeFitsWorksheet(const CmWorksheet& worksheet, const _MROWCOL& first, const _MROWCOL& size) {
    // The cells the worksheet's columns hold, and what they hold once the block is in: each
    // column of the block reaches at least its last row.
    const int64_t firstColumn = std::max<int32_t>(first.col, 1);
    const int64_t lastColumn = firstColumn + std::max<int32_t>(size.col, 1) - 1;
    const int64_t lastRow =
        static_cast<int64_t>(std::max<int32_t>(first.row, 1)) + std::max<int32_t>(size.row, 1) - 1;
    int64_t cells = 0;
    for (INT4 n = 1; n <= worksheet.mGetSlotCount(COLUMN_VARIABLE); ++n) {
        const CmVariable* column = worksheet.mFindVariable(n, COLUMN_VARIABLE);
        const int64_t rows = column != nullptr ? column->cmVarData.mGetRowCt() : 0;
        cells += n >= firstColumn && n <= lastColumn ? std::max(rows, lastRow) : rows;
    }
    for (int64_t n = std::max<int64_t>(firstColumn, worksheet.mGetSlotCount(COLUMN_VARIABLE) + 1);
         n <= lastColumn; ++n)
        cells += lastRow;
    return cells <= kDDEWorksheetPokeCells;
}

bool mDDENotify(INT4 code, const char*, const char* topicText, const char*, const _MROWCOL* position,
                const _MROWCOL* size, const _MROWCOL* first, const _MROWCOL*, const _DATAITEM* field,
                unsigned long format) {
    Exchange& e = ex();
    if (mDDEGetPrefs().ClientUpdateMode == 1)
        return true;
    const std::string topic = topicText != nullptr ? topicText : "";
    if (mDDEIsSystemTopic(topic))
        return false;
    CmWorksheet* worksheet = nullptr;
    if (topic.find('[') != std::string::npos && topic.find(']') != std::string::npos)
        worksheet = worksheetTitled(topic.substr(topic.rfind(']') + 1));
    else
        worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    switch (code) {
    case DNOTIFY_QUERYREADY:
        return e.ownOperation || !mDDEIsBusy(worksheet);
    case DNOTIFY_QUERYROOM:
        return first == nullptr || size == nullptr || mDDEPokeFitsWorksheet(*worksheet, *first, *size);
    case DNOTIFY_BEGINDATA:
        if (!e.ownOperation && mDDEIsBusy(worksheet))
            return false;
        e.skip = first == nullptr || first->col == 0;
        e.incoming.clear();
        return true;
    case DNOTIFY_DATAITEM: {
        e.updating = true;
        if (field == nullptr || field->type == DI_EMPTY || e.skip)
            return true;
        if (first == nullptr || position == nullptr)
            return false;
        const INT4 column = first->col + position->col;
        if (column < 1 || column > kServerMaxColumn)
            return false;
        keepIncoming(e, column, std::max<INT4>(1, first->row + position->row), *field);
        return true;
    }
    case DNOTIFY_ENDDATA:
        return endIncomingData(e, worksheet);
    case DNOTIFY_QUERYFORMAT:
        return format == 1;
    default:
        return true;
    }
}

bool mDDELinkNotify(INT4 code, const char* server, const char* topic, const char* item,
                    const _MROWCOL* position, const _MROWCOL* size, const _MROWCOL* first, const _MROWCOL*,
                    INT4 merge, const _DATAITEM* field, unsigned long format) {
    Exchange& e = ex();
    CmWorksheet* worksheet = worksheetTitled(mDDELinkOwnerTitle(server, topic, item));
    if (worksheet == nullptr) {
        // The change is taken (and dropped) once, with one notice: a change kept queued for a
        // worksheet that is gone would be offered again at every turn of the input wait.
        if (code == DNOTIFY_QUERYREADY || code == DNOTIFY_QUERYFORMAT || code == DNOTIFY_DISCONNECTED)
            return true;
        if (code == DNOTIFY_BEGINDATA || code == DNOTIFY_COMMANDS)
            showBox(serverText(MSG_DDE_WORKSHEET_NOT_OPEN, "Requested worksheet is not open."));
        return false;
    }
    if (mDDEGetPrefs().ClientUpdateMode == 1)
        return true;
    const bool current = worksheet == mGetCurrentWorksheet();
    switch (code) {
    case DNOTIFY_QUERYREADY:
        return e.ownOperation || !mDDEIsBusy(worksheet);
    case DNOTIFY_BEGINDATA: {
        if (!e.ownOperation && mDDEIsBusy(worksheet))
            return false;
        e.skip = first == nullptr || first->col == 0;
        e.incoming.clear();
        if (e.skip)
            return true;
        const INT4 columns = size != nullptr ? size->col : 1;
        TempCurrent temp(worksheet);
        if (merge == MERGE_REPLACE)
            return prepareReplace(first->col, columns);
        if (merge == MERGE_APPEND)
            return prepareAppend(first->col, columns);
        return false;
    }
    case DNOTIFY_DATAITEM: {
        e.updating = true;
        if (field == nullptr || field->type == DI_EMPTY || e.skip)
            return true;
        if (first == nullptr || position == nullptr)
            return false;
        const INT4 column = first->col + position->col;
        if (column < 1 || column > kServerMaxColumn)
            return false;
        INT4 row = 0;
        if (merge == MERGE_REPLACE)
            row = first->row + position->row;
        else if (merge == MERGE_APPEND)
            row = e.appendStart + position->row;
        else
            return true;
        keepIncoming(e, column, std::max<INT4>(row, 1), *field);
        return true;
    }
    case DNOTIFY_COMMANDS:
        if (current && field != nullptr)
            return mDDESubmitLinkCommands(field->text);
        mQueueMessageArgsUnique(g_MessageCollector, MSG_DDE_COMMANDS_NOT_RUN, MSG_TO_SESSION, ERROR_MSG,
                                {std::string_view("\"" + titleOf(worksheet) + "\"")});
        e.updating = false;
        return false;
    case DNOTIFY_ENDDATA:
        return endIncomingData(e, worksheet);
    case DNOTIFY_QUERYFORMAT:
        return format == 1;
    default:
        return true;
    }
}

// ---- hot links ----

bool mDDEAdviseStart(const std::string& topic, const std::string& itemText, const std::string& title) {
    Exchange& e = ex();
    ++e.adviseCount;
    const CmWorksheet* worksheet = worksheetTitled(title);
    std::string item = mUpperAscii(itemText);
    Registration r;
    if (worksheet == nullptr ||
        !mDDEParseRange(item, r.firstRow, r.firstColumn, r.lastRow, r.lastColumn, worksheet))
        return false;
    r.topic = topic;
    r.item = item;
    r.title = title;
    const std::string key = topic + "-" + item;
    auto it = e.registrations.find(key);
    if (it != e.registrations.end()) {
        ++it->second.extraStarts;
        return false;
    }
    e.registrations.emplace(key, r);
    return true;
}

bool mDDEAdviseStop(const std::string& topic, const std::string& item) {
    Exchange& e = ex();
    --e.adviseCount;
    auto it = e.registrations.find(topic + "-" + mUpperAscii(item));
    if (it == e.registrations.end())
        return false;
    if (it->second.extraStarts > 0) {
        --it->second.extraStarts;
        return true;
    }
    e.registrations.erase(it);
    return false;
}

void mDDEColumnChanged(INT4 column, const CmWorksheet* worksheet) {
    Exchange& e = ex();
    if (!e.started || e.adviseCount <= 0)
        return;
    const CmWorksheet* changed = worksheet != nullptr ? worksheet : mGetCurrentWorksheet();
    const std::string title = titleOf(changed);
    for (const auto& [key, r] : e.registrations)
        if (serverSameText(r.title, title) && column >= r.firstColumn && column <= r.lastColumn)
            e.changesPending = true;
    if (column >= 1 && column <= kServerMaxColumn)
        stampWindow(e.serverStamp, e.serverWindow);
}

void mDDEStampIncoming(INT4 column) {
    Exchange& e = ex();
    if (column >= 0 && column <= kServerMaxColumn && e.adviseCount > 0)
        stampWindow(e.clientStamp, e.clientWindow);
}

bool mDDESignalChanges() {
    Exchange& e = ex();
    if (e.registrations.empty() || e.adviseCount <= 0)
        return false;
    std::vector<std::string> keys;
    for (const auto& [key, r] : e.registrations)
        keys.push_back(key);
    for (const std::string& key : keys) {
        auto it = e.registrations.find(key);
        if (it == e.registrations.end())
            continue;
        Registration& r = it->second;
        const CmWorksheet* worksheet = worksheetTitled(r.title);
        if (worksheet == nullptr)
            break;
        bool hit = false;
        for (INT4 column = r.firstColumn; column <= r.lastColumn && column <= kServerMaxColumn && !hit;
             ++column)
            hit = mDDEIsColumnMarked(column, worksheet);
        if (!hit)
            continue;
        if (r.signalling) {
            mDDEWarnCircular();
            continue;
        }
        r.signalling = true;
        const std::string topic = r.topic, item = r.item;
        DMGR_SignalServerDataChanges(e.handle, topic.c_str(), item.c_str());
        if (auto again = e.registrations.find(key); again != e.registrations.end())
            again->second.signalling = false;
    }
    mDDEClearColumnMarks();
    if (e.serverStamp == 0 || e.clientStamp == 0 ||
        std::llabs(e.serverStamp - e.clientStamp) >= mDDEGetPrefs().CircularTimeMs) {
        e.cycles = 0;
        return true;
    }
    if (++e.cycles >= mDDEGetPrefs().CircularCycles) {
        e.cycles = 0;
        if (mDDEGetPrefs().CircularCheck)
            mDDEWarnCircular();
    }
    return true;
}

bool mDDEWarnCircular() {
    std::string warning;
    if (!host::loadString(MSG_DDE_CIRCULAR_WARNING, warning) || warning.empty()) {
        mQueueMessage(MSG_DDE_CIRCULAR_FOUND, ERROR_MSG);
        return false;
    }
    const int answer =
        mMessageBox(warning.c_str(), ex().serviceName.c_str(), host::MB_YESNO | host::MB_ICONINFORMATION);
    if (answer == host::IDYES) {
        mDDEGetPrefs().ClientUpdateMode = 1;
        mDDEGetPrefs().RequestMode = 1;
        return false;
    }
    return true;
}

// ---- link ownership ----

bool mRegisterLinkOwner(const std::string& server, const std::string& topic, const std::string& item) {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    ex().owners[ownerKey(server, topic, item)] = titleOf(worksheet);
    return true;
}

bool mDDEForgetLinkTarget(const std::string& server, const std::string& topic, const std::string& item) {
    return ex().owners.erase(ownerKey(server, topic, item)) != 0;
}

std::string mDDELinkOwnerTitle(const std::string& server, const std::string& topic, const std::string& item) {
    auto it = ex().owners.find(ownerKey(server, topic, item));
    return it == ex().owners.end() ? std::string() : it->second;
}

namespace {

bool collectLink(void* link, long user) {
    auto* out = reinterpret_cast<std::vector<std::vector<uint8_t>>*>(user);
    const _XDATA* record = DMGR_LockLink(link);
    if (record == nullptr)
        return true;
    _XDATA copy = *record;
    DMGR_UnlockLink(link);
    // The manager's own words mean nothing outside this process.
    copy.userFn = 0;
    copy.conversation = 0;
    copy.manager = 0;
    std::memset(copy.owner, 0, sizeof copy.owner);
    std::strncpy(copy.owner, mDDELinkOwnerTitle(copy.server, copy.topic, copy.item).c_str(),
                 sizeof copy.owner - 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&copy);
    out->emplace_back(bytes, bytes + sizeof copy);
    return true;
}

// A text field of a record read from a file, ended within its size.
std::string serverField(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

} // namespace

std::vector<std::vector<uint8_t>> mDDELiveLinkRecords() {
    std::vector<std::vector<uint8_t>> out;
    if (ex().handle != nullptr)
        DMGR_EnumLinks(ex().handle, collectLink, reinterpret_cast<long>(&out));
    return out;
}

namespace {

// Whether the session commands of a link read from a file may run: asked where a person answers
// (the windows), refused with a note elsewhere.
bool savedCommandsAccepted(const std::string& server, const std::string& topic, const std::string& item,
                           const std::string& commands) {
    const std::string link = server + "|" + topic + "!" + item;
    std::string format;
    if (mAreWorkQuestionsAnswered() && host::loadString(MSG_DDE_SAVED_COMMANDS_ASK, format)) {
        const std::string question = mFormatMessagePlaceholders(format, {link, item, commands});
        return mMessageBox(question.c_str(), ex().serviceName.c_str(),
                           host::MB_YESNO | host::MB_ICONQUESTION | host::MB_DEFBUTTON2) == host::IDYES;
    }
    mWriteMessageArgs(g_MessageCollector, MSG_DDE_SAVED_COMMANDS_DROPPED, MSG_TO_SESSION, NOTE_MSG,
                      {link, item});
    return false;
}

} // namespace

bool mDDEReopenLink(const uint8_t* bytes) {
    Exchange& e = ex();
    if (bytes == nullptr || !mDDEStartExchange())
        return false;
    _XDATA r;
    std::memcpy(&r, bytes, sizeof r);
    const std::string server = serverField(r.server, sizeof r.server),
                      item = serverField(r.item, sizeof r.item);
    std::string topic = serverField(r.topic, sizeof r.topic);
    const std::string commands = serverField(r.commands, sizeof r.commands);
    const std::string owner = serverField(r.owner, sizeof r.owner);
    if (server.empty() || topic.empty() || item.empty())
        return true; // nothing to open: the record is dropped
    if (!commands.empty() && r.action != ACTION_DATAONLY &&
        !savedCommandsAccepted(server, topic, item, commands)) {
        // A file may come from anyone: the commands it carries run only when a person agrees.
        if (r.action == ACTION_COMMANDSONLY)
            return true;
        r.action = ACTION_DATAONLY;
    }
    CmWorksheet* worksheet = !owner.empty() ? worksheetTitled(owner) : nullptr;
    TempCurrent current(worksheet);
    if (serverSameText(server, e.serviceName)) {
        // A link to the program's own data names the worksheet of this session.
        const std::size_t close = topic.find(']');
        const std::string sheet = close == std::string::npos ? topic : topic.substr(close + 1);
        topic = mUpperAscii(serverText(STR_DDE_TOPIC_OPEN, "[") + serverText(10000, "Untitled") +
                            serverText(STR_DDE_TOPIC_CLOSE, "]") + sheet);
    }
    if (DMGR_LookupLink(e.handle, server.c_str(), topic.c_str(), item.c_str()) != nullptr) {
        mPushRunTimeError(17);
        return false;
    }
    if (!mRegisterLinkOwner(server, topic, item))
        return false;
    const bool own = e.ownOperation;
    e.ownOperation = true;
    void* link = DMGR_OpenExternalDataLink(e.handle, server.c_str(), topic.c_str(), item.c_str(), r.first.row,
                                           r.first.col, r.last.row, r.last.col,
                                           commands.empty() ? nullptr : commands.c_str(), r.merge,
                                           mDDELinkNotify, r.priority, r.status != 0 ? 1 : 0, r.action);
    e.ownOperation = own;
    if (link == nullptr) {
        mDDEForgetLinkTarget(server, topic, item);
        mDDEPushLastError();
        return false;
    }
    return true;
}

void mDDEResetExchange() {
    mDDEResetManager();
    ex() = Exchange{};
    mDDEResetPrefs();
}

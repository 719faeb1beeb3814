#include "services/ksx_message.h"

#include "base/assert.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/reported_errors.h"
#include "services/session_link.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cctype>
#include <string_view>

KsxMessage g_MessageCollector;

namespace {

constexpr size_t kWrapLength = 74; // longest text written on one line
constexpr unsigned kSystemModal = 0x1000;
constexpr unsigned kIconMask = 0xF0;
constexpr const char* kBoxCaption = "KESTRIX";

using Args = std::vector<zul::FormatArg>;

void raiseCounts(KsxMessage& collector, INT4 severity) {
    if (severity > 3)
        ++collector.severeCount;
    if (severity > 2) {
        ++collector.errorCount;
        mCountReportedError();
    }
}

// The current command's name up to its first blank.
std::string_view commandName() {
    std::string_view word(g_StatementState.szCommandWord, sizeof g_StatementState.szCommandWord);
    return word.substr(0, std::min(word.find(' '), word.size()));
}

// The arguments the engine entries give every message: command name, argument count, 65535,
// 260 and the number of times the message is queued.
Args engineArgs(int64_t times) {
    return {commandName(), static_cast<int64_t>(g_StatementState.iArgCount), int64_t{65535}, int64_t{260},
            times};
}

std::string formatText(UINT4 id, const Args& args) {
    // The short text of an unknown command becomes the long one unless the input is at an
    // interactive terminal.
    if (id == MSG_UNKNOWN_COMMAND && !mInputAtInteractiveTerminal())
        id = MSG_UNKNOWN_COMMAND_LONG;
    std::string text;
    if (!host::loadString(id, text))
        return {};
    return mFormatMessagePlaceholders(text, args);
}

void queueUnique(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity, const Args& args) {
    collector.queued = true;
    for (KsxMessageRecord& record : collector.queue) {
        if (record.id == id) {
            ++record.repeat;
            record.severity = std::max(record.severity, severity);
            record.text = formatText(id, args);
            return;
        }
    }
    KsxMessageRecord record;
    record.id = id;
    record.severity = severity;
    record.destination = destination;
    record.text = formatText(id, args);
    collector.queue.push_back(std::move(record));
}

void errorHook(INT4 severity, INT4 destination) {
    if (severity != 3 && severity != 4)
        return;
    mSessionLink().interruptQueuedCommands();
    if (destination == MSG_TO_SESSION)
        mActivateSessionWindow();
}

// Ends one line of a message: error lines for errors; notes are forced while the detail level is
// 0, so that they still appear when plain output is suppressed.
void endMessageLine(INT4 severity) {
    if (severity >= 3 || (severity == NOTE_MSG && g_OutputState.iDetailLevel == 0))
        mLineEndAsError();
    else
        mLineEnd();
}

// Writes the prefixed text wrapped on blanks: a line takes the next token while it stays within
// 75 characters; the following lines start with the continuation.
void writeWrapped(std::string_view full, std::string_view continuation, INT4 severity) {
    std::string line;
    bool firstToken = true;
    size_t i = 0;
    while (i < full.size()) {
        const size_t start = full.find_first_not_of(' ', i);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(full.find(' ', start), full.size());
        const std::string_view token = full.substr(start, end - start);
        const size_t gap = start - i;
        i = end;
        if (firstToken) {
            firstToken = false;
            if (token.size() > kWrapLength) {
                mLinePutText(token);
                endMessageLine(severity);
                line.assign(continuation);
            } else {
                line.assign(token);
            }
            continue;
        }
        if (line.size() + token.size() + 1 <= kWrapLength + 1) {
            line.append(std::max<size_t>(gap, 1), ' ');
            line += token;
            continue;
        }
        mLinePutText(line);
        endMessageLine(severity);
        line.assign(continuation);
        line += token;
    }
    mLinePutText(line);
}

// Writes a record to the session with its prefix, wrapping and line ends.
void formatMessage(const KsxMessage& collector, const KsxMessageRecord& record) {
    std::string_view prefix;
    std::string_view continuation;
    switch (record.severity) {
    case PLAIN_MSG:
        break;
    case WARNING_MSG:
        prefix = "* WARNING * ";
        continuation = "          * ";
        break;
    case NOTE_MSG:
        mLineEnd();
        prefix = "* NOTE * ";
        continuation = "       * ";
        break;
    case ERROR_GRADE_MSG:
    case ERROR_MSG:
        mLineEnd();
        prefix = "* ERROR * ";
        continuation = "        * ";
        break;
    default:
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    const std::string full = std::string(prefix) + record.text.str();
    if (full.find("\r\n") != std::string::npos) {
        size_t start = 0;
        for (size_t at; (at = full.find("\r\n", start)) != std::string::npos; start = at + 2) {
            mLinePutText(std::string_view(full).substr(start, at - start));
            endMessageLine(record.severity);
            mLinePutText(continuation);
        }
        mLinePutText(std::string_view(full).substr(start));
    } else if (full.size() > kWrapLength) {
        writeWrapped(full, continuation, record.severity);
    } else {
        mLinePutText(full);
    }
    endMessageLine(record.severity);
    if (record.severity >= NOTE_MSG && !collector.writing)
        mLineEnd();
}

int showMessageBox(const KsxMessageRecord& record, INT4 destination) {
    unsigned flags = record.boxFlags;
    if (destination == MSG_TO_SYSTEM_BOX)
        flags = flags != 0 ? flags | kSystemModal : kSystemModal;
    if ((flags & kIconMask) == 0)
        flags |= host::MB_ICONEXCLAMATION;
    return host::showMessageBox(host::activeWindow(), record.text.str(), kBoxCaption, flags);
}

int showMessage(KsxMessage& collector, const KsxMessageRecord& record) {
    errorHook(record.severity, record.destination);
    if (record.severity > 1)
        collector.shown = true;
    const INT4 destination = collector.destinationOverride != MSG_NO_OVERRIDE
                                 ? static_cast<INT4>(collector.destinationOverride)
                                 : record.destination;
    int result = 0;
    switch (destination) {
    case MSG_TO_SESSION:
        if (collector.m_uFlags != 0)
            mAssert("m_uFlags == 0", __FILE__, __LINE__);
        formatMessage(collector, record);
        break;
    case MSG_TO_BOX:
    case MSG_TO_SYSTEM_BOX:
        result = showMessageBox(record, destination);
        break;
    default:
        mAssert("false", __FILE__, __LINE__);
    }
    collector.m_uFlags = 0;
    return result;
}

bool shownAtThisDetail(const KsxMessageRecord& record) {
    return g_OutputState.iDetailLevel != 0 || record.severity > 1;
}

void flushQueue(KsxMessage& c, bool endOfCommand, bool all) {
    c.writing = true;
    if (endOfCommand && c.severityLevel <= 3)
        c.severeCount = static_cast<INT4>(c.baseline);
    INT4 highest = 0;
    bool mark = false;
    if (all) {
        // Showing may queue further messages; the records shown are the ones queued now.
        const std::vector<KsxMessageRecord> records = std::move(c.queue);
        c.queue.clear();
        for (const KsxMessageRecord& record : records) {
            if (shownAtThisDetail(record))
                showMessage(c, record);
            highest = std::max(highest, record.severity);
        }
        mark = c.shown;
        c.shown = false;
    } else if (!c.queue.empty()) {
        const KsxMessageRecord record = c.queue.back();
        c.queue.pop_back();
        if (shownAtThisDetail(record)) {
            showMessage(c, record);
            mark = true;
        }
        highest = record.severity;
    }
    if (c.baseline == 0 && !mSessionIsInteractive() && endOfCommand && std::max(highest, c.raised) >= 3)
        mWriteMessage(MSG_REMAINING_NOT_EXECUTED, PLAIN_MSG);
    if (mark)
        mLineEnd();
    if (endOfCommand)
        c.baseline = static_cast<UINT4>(std::max(c.severeCount, 0));
    c.queued = false;
    c.raised = 0;
    c.writing = false;
}

int writeAtOnce(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity, const Args& args) {
    KsxMessageRecord record;
    record.id = id;
    record.severity = severity;
    record.destination = destination;
    record.boxFlags = collector.m_uFlags;
    record.text = formatText(id, args);
    const bool wasWriting = collector.writing;
    collector.writing = true;
    const int result = showMessage(collector, record);
    collector.writing = wasWriting;
    return result;
}

} // namespace

const KsxMessageRecord* KsxMessage::find(UINT4 id) const {
    for (const KsxMessageRecord& record : queue)
        if (record.id == id)
            return &record;
    return nullptr;
}

void mQueueMessage(const INT4& id, const INT4& severity) {
    KsxMessage& c = g_MessageCollector;
    const INT4 sev = severity == WARNING_MSG ? ERROR_MSG : severity;
    if (id == 0) {
        if (sev > ERROR_MSG)
            mAssert("eSeverityLevel <= ERROR_MSG", __FILE__, __LINE__);
        c.raised = std::max(c.raised, sev);
        errorHook(sev, MSG_TO_SESSION);
        c.queued = true;
        c.shown = true;
        raiseCounts(c, sev);
        return;
    }
    const KsxMessageRecord* earlier = c.find(static_cast<UINT4>(id));
    const int64_t times = earlier != nullptr ? earlier->repeat + 1 : 1;
    queueUnique(c, static_cast<UINT4>(id), MSG_TO_SESSION, sev, engineArgs(times));
    raiseCounts(c, sev);
}

void mWriteMessage(const INT4& id, const INT4& severity) {
    KsxMessage& c = g_MessageCollector;
    const INT4 sev = severity == WARNING_MSG ? ERROR_MSG : severity;
    writeAtOnce(c, static_cast<UINT4>(id), MSG_TO_SESSION, sev, engineArgs(1));
    raiseCounts(c, sev);
    errorHook(sev, MSG_TO_SESSION);
}

void mFlushMessages() {
    flushQueue(g_MessageCollector, true, true);
    g_MessageCollector.queue.clear();
}

void mFlushMessagesKeepState() {
    flushQueue(g_MessageCollector, false, true);
    mClearMessages();
}

int mWriteMessageArgs(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity,
                      std::initializer_list<zul::FormatArg> args) {
    if (severity > 2)
        mCountReportedError();
    return writeAtOnce(collector, id, destination, severity, Args(args));
}

void mQueueMessageArgsUnique(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity,
                             std::initializer_list<zul::FormatArg> args) {
    queueUnique(collector, id, destination, severity, Args(args));
    raiseCounts(collector, severity);
}

void mQueueOrWriteMessage(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity, INT4 flag,
                          std::initializer_list<zul::FormatArg> args) {
    if (flag != 1) {
        mQueueMessageArgsUnique(collector, id, destination, severity, args);
        return;
    }
    if (collector.queue.empty()) {
        if (severity > 2)
            mCountReportedError();
        writeAtOnce(collector, id, destination, severity, Args(args));
        return;
    }
    const KsxMessageRecord last = collector.queue.back();
    collector.queue.pop_back();
    const bool wasWriting = collector.writing;
    collector.writing = true;
    showMessage(collector, last);
    collector.writing = wasWriting;
}

void mFormatMessageText(KsxMessage&, UINT4 id, CmString& text, std::initializer_list<zul::FormatArg> args) {
    text = formatText(id, Args(args));
}

void mShowQueuedMessagesInBoxes() {
    KsxMessage& c = g_MessageCollector;
    const UINT4 destination = c.destinationOverride;
    c.destinationOverride = MSG_TO_BOX;
    c.writing = true;
    // Showing may queue further messages; the records shown are the ones queued now.
    const std::vector<KsxMessageRecord> records = std::move(c.queue);
    c.queue.clear();
    for (const KsxMessageRecord& record : records)
        showMessage(c, record);
    c.shown = false;
    c.writing = false;
    c.destinationOverride = destination;
    mClearMessages();
}

KsxMessageMark mMarkMessages() {
    const KsxMessage& c = g_MessageCollector;
    return {c.queue.size(), c.errorCount, c.severeCount, c.raised, c.queued};
}

void mShowMessagesQueuedSince(const KsxMessageMark& mark) {
    KsxMessage& c = g_MessageCollector;
    // A scope nested inside may have shown some of them already.
    const std::size_t first = std::min(mark.queued, c.queue.size());
    const std::vector<KsxMessageRecord> records(c.queue.begin() + static_cast<std::ptrdiff_t>(first),
                                                c.queue.end());
    c.queue.resize(first);
    const UINT4 destination = c.destinationOverride;
    const bool wasWriting = c.writing, wasShown = c.shown;
    c.destinationOverride = MSG_TO_BOX;
    c.writing = true;
    for (const KsxMessageRecord& record : records)
        showMessage(c, record);
    // A box writes no session line, so none is owed a line end.
    c.shown = wasShown;
    c.writing = wasWriting;
    c.destinationOverride = destination;
    c.errorCount = mark.errorCount;
    c.severeCount = mark.severeCount;
    c.raised = mark.raised;
    c.queued = mark.queuedFlag || !c.queue.empty();
}

void mClearMessages() {
    KsxMessage& c = g_MessageCollector;
    c.errorCount = static_cast<INT4>(c.baseline);
    c.severeCount = static_cast<INT4>(c.baseline);
    c.queued = false;
    c.raised = 0;
    c.queue.clear();
}

INT4 mGetErrorCount() {
    return g_MessageCollector.errorCount;
}

INT4 mGetSevereErrorCount() {
    return g_MessageCollector.severeCount;
}

void mSetErrorCount(const INT4& count) {
    g_MessageCollector.errorCount = count;
}

void mSetSevereErrorCount(const INT4& count) {
    g_MessageCollector.severeCount = count;
}

void mSetMessageContext(const INT4& baseline) {
    g_MessageCollector.baseline = static_cast<UINT4>(std::max(baseline, 0));
}

void mSetSeverityLevel(const INT4& level) {
    if (level > ERROR_MSG)
        mAssert("eSeverityLevel <= ERROR_MSG", __FILE__, __LINE__);
    g_MessageCollector.severityLevel = level;
}

INT4 mHasQueuedMessages() {
    return g_MessageCollector.queued ? 1 : 0;
}

std::string mFormatMessagePlaceholders(const std::string& text, const std::vector<zul::FormatArg>& args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '%' || i + 1 >= text.size()) {
            out += ch;
            continue;
        }
        const char next = text[i + 1];
        if (next == '0')
            break;
        if (!std::isdigit(static_cast<unsigned char>(next))) {
            switch (next) {
            case 'n':
                out += "\r\n";
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '%':
            case '.':
            case '!':
            case ' ':
                out += next;
                break;
            default:
                out += ch;
                out += next;
            }
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        unsigned n = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && n < 100)
            n = n * 10 + static_cast<unsigned>(text[j++] - '0');
        std::string conversion = "s";
        if (j < text.size() && text[j] == '!') {
            const std::size_t close = text.find('!', j + 1);
            if (close != std::string::npos) {
                conversion = text.substr(j + 1, close - j - 1);
                j = close + 1;
            }
        }
        if (n >= 1 && n <= args.size())
            out += zul::formatPrintf("%" + conversion, {args[n - 1]});
        i = j - 1;
    }
    return out;
}

void mResetMessageCollector() {
    g_MessageCollector = KsxMessage{};
}

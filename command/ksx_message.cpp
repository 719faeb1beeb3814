#include "command/ksx_message.h"

#include "base/assert.h"
#include "command/statement_state.h"
#include "host/resource/strings.h"

#include <algorithm>
#include <cctype>
#include <string_view>

KsxMessage g_MessageCollector;

namespace {

void raiseCounts(KsxMessage &collector, INT4 severity) {
    if (severity > 3)
        ++collector.severeCount;
    if (severity > 2)
        ++collector.errorCount;
}

std::string formatRecordText(UINT4 id, const std::vector<zul::FormatArg> &args) {
    std::string text;
    if (!host::loadString(id, text))
        return {};
    return mFormatMessagePlaceholders(text, args);
}

void queueUnique(KsxMessage &collector, UINT4 id, INT4 destination, INT4 severity,
                 std::vector<zul::FormatArg> args) {
    collector.queued = true;
    for (KsxMessageRecord &record : collector.queue) {
        if (record.id == id) {
            ++record.repeat;
            record.severity = std::max(record.severity, severity);
            record.text = formatRecordText(id, args);
            return;
        }
    }
    KsxMessageRecord record;
    record.id = id;
    record.severity = severity;
    record.destination = destination;
    record.text = formatRecordText(id, args);
    collector.queue.push_back(std::move(record));
}

// The current command's name up to its first blank.
std::string_view commandName() {
    std::string_view word(g_StatementState.szCommandWord, sizeof g_StatementState.szCommandWord);
    return word.substr(0, std::min(word.find(' '), word.size()));
}

} // namespace

const KsxMessageRecord *KsxMessage::find(UINT4 id) const {
    for (const KsxMessageRecord &record : queue)
        if (record.id == id)
            return &record;
    return nullptr;
}

void mQueueMessage(const INT4 &id, const INT4 &severity) {
    KsxMessage &c = g_MessageCollector;
    const INT4 sev = severity == WARNING_MSG ? ERROR_MSG : severity;
    if (id == 0) {
        if (sev > ERROR_MSG)
            mAssert("eSeverityLevel <= ERROR_MSG", __FILE__, __LINE__);
        c.raised = std::max(c.raised, sev);
        c.queued = true;
        c.shown = true;
        raiseCounts(c, sev);
        return;
    }
    const KsxMessageRecord *earlier = c.find(static_cast<UINT4>(id));
    const int64_t times = earlier != nullptr ? earlier->repeat + 1 : 1;
    queueUnique(c, static_cast<UINT4>(id), 0, sev,
                {commandName(), static_cast<int64_t>(g_StatementState.iArgCount), int64_t{65535},
                 int64_t{260}, times});
    raiseCounts(c, sev);
}

void mQueueMessageArgsUnique(KsxMessage &collector, UINT4 id, INT4 destination, INT4 severity,
                             std::initializer_list<zul::FormatArg> args) {
    queueUnique(collector, id, destination, severity, std::vector<zul::FormatArg>(args));
    raiseCounts(collector, severity);
}

void mClearMessages() {
    KsxMessage &c = g_MessageCollector;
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

void mSetErrorCount(const INT4 &count) {
    g_MessageCollector.errorCount = count;
}

void mSetSevereErrorCount(const INT4 &count) {
    g_MessageCollector.severeCount = count;
}

void mSetMessageContext(const INT4 &baseline) {
    g_MessageCollector.baseline = static_cast<UINT4>(baseline);
}

void mSetSeverityLevel(const INT4 &level) {
    if (level > ERROR_MSG)
        mAssert("eSeverityLevel <= ERROR_MSG", __FILE__, __LINE__);
    g_MessageCollector.severityLevel = level;
}

INT4 mHasQueuedMessages() {
    return g_MessageCollector.queued ? 1 : 0;
}

std::string mFormatMessagePlaceholders(const std::string &text, const std::vector<zul::FormatArg> &args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '%' || i + 1 >= text.size()) {
            out += ch;
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        unsigned n = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && n < 100)
            n = n * 10 + static_cast<unsigned>(text[j++] - '0');
        if (j == i + 1) { // not a placeholder
            out += ch;
            continue;
        }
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

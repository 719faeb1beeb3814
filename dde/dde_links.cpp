#include "dde/dde_links.h"

#include "command/runtime_error_stack.h"
#include "dde/dde_server.h"

#include <algorithm>

namespace {

struct Links {
    std::vector<CmLinkRecordBytes> open;
    // What mDDECountLinks counted: the records added above and the exchange's open links.
    std::vector<CmLinkRecordBytes> counted;
    std::vector<CmLinkRecordBytes> toReopen;
    size_t next = 0;
};

Links& links() {
    static Links state;
    return state;
}

CmLinkRecordBytes sized(const uint8_t* record, INT4 size) {
    CmLinkRecordBytes copy(kLinkRecordSize, 0);
    if (record != nullptr && size > 0)
        std::copy_n(record, std::min(size, kLinkRecordSize), copy.begin());
    return copy;
}

} // namespace

INT4 mDDECountLinks(INT4 recordSize) {
    Links& state = links();
    state.next = 0;
    state.counted.clear();
    if (recordSize < kLinkRecordSize)
        return 0;
    state.counted = state.open;
    for (const std::vector<uint8_t>& record : mDDELiveLinkRecords())
        state.counted.push_back(sized(record.data(), static_cast<INT4>(record.size())));
    return static_cast<INT4>(state.counted.size());
}

bool mDDEGetNextSavedLink(uint8_t* buffer, INT4 size) {
    Links& state = links();
    if (buffer == nullptr || size < kLinkRecordSize || state.next >= state.counted.size())
        return false;
    std::copy(state.counted[state.next].begin(), state.counted[state.next].end(), buffer);
    ++state.next;
    return true;
}

void mDDEQueueLinkToReopen(const uint8_t* record, INT4 size) {
    links().toReopen.push_back(sized(record, size));
}

void mDDEAddOpenLink(const CmLinkRecordBytes& record) {
    links().open.push_back(sized(record.data(), static_cast<INT4>(record.size())));
}

const std::vector<CmLinkRecordBytes>& mDDEGetLinksToReopen() {
    return links().toReopen;
}

void mDDEResetLinks() {
    links() = Links{};
}

INT4 mDDEReopenReadLinks() {
    Links& state = links();
    INT4 count = 0;
    // Without a session bus the links stay queued: nothing read is lost.
    if (state.toReopen.empty() || !mDDEStartExchange())
        return 0;
    mClearRunTimeErrors();
    // The last read first; a link that cannot be opened stops the reopening, the rest wait.
    while (!state.toReopen.empty()) {
        if (!mDDEReopenLink(state.toReopen.back().data()))
            break;
        state.toReopen.pop_back();
        ++count;
    }
    mReportRunTimeErrors();
    return count;
}

#include "dde/dde_links.h"

#include <algorithm>

namespace {

struct Links {
    std::vector<CmLinkRecordBytes> open;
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
    links().next = 0;
    if (recordSize < kLinkRecordSize)
        return 0;
    return static_cast<INT4>(links().open.size());
}

bool mDDEGetNextSavedLink(uint8_t* buffer, INT4 size) {
    Links& state = links();
    if (buffer == nullptr || size < kLinkRecordSize || state.next >= state.open.size())
        return false;
    std::copy(state.open[state.next].begin(), state.open[state.next].end(), buffer);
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

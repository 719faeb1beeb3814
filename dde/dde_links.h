// The links of the DDE exchange as the worksheet files see them: the open links enumerated when a
// worksheet is written (each record stamped with its worksheet's title), and the records read
// from worksheet files, kept in a list of links to reopen. Keeping a record never connects to a
// peer or starts a program: the links are reopened by mDDEReopenReadLinks, which the file
// commands call once the user's retrieve of a worksheet has succeeded.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr INT4 kLinkRecordSize = 2092;
inline constexpr INT4 kLinkTitleOffset = 1580;

using CmLinkRecordBytes = std::vector<uint8_t>;

// The number of open links; 0 when `recordSize` is below 2092. Starts the enumeration that
// mDDEGetNextSavedLink continues.
INT4 mDDECountLinks(INT4 recordSize);
// Copies the next link record (2092 bytes, the worksheet's title stamped at offset 1580) into
// `buffer`; false when there is none or `size` is below 2092.
bool mDDEGetNextSavedLink(uint8_t* buffer, INT4 size);
// Keeps a copy of a link record read from a file (cut or zero-completed to 2092 bytes).
void mDDEQueueLinkToReopen(const uint8_t* record, INT4 size);

// Opens the links read from files again, the last read first; a link that cannot be opened stops
// the reopening (its error is shown) and it and the rest stay queued. Returns how many opened.
INT4 mDDEReopenReadLinks();

// The exchange's open links (each a 2092-byte record) and the list of links to reopen.
void mDDEAddOpenLink(const CmLinkRecordBytes& record);
const std::vector<CmLinkRecordBytes>& mDDEGetLinksToReopen();
void mDDEResetLinks();

// Messages of the spreadsheet readers and writers: compound-file failures ("%s  %s": what was
// being done, and the reason for the result code) and the one-time notes on cells beyond a
// writer's limits, with the application's name as caption.
#pragma once
#include "host/storage/storage.h"

namespace kio {

// The reason text's string id for a compound-file result code.
int oleReasonId(host::HRESULT result);
// Shows "<context>  <reason>" in a message box.
void showOleError(int contextId, host::HRESULT result);
// Shows a limit message (its text has one %d) filled with `limit`.
void showLimitMessage(int messageId, int limit);

} // namespace kio

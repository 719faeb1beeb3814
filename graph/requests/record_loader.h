// The record loader: puts an element's state block back to its defaults, copies the record's
// body words into it and applies the record's items, list items to the attribute lists and the
// others to words of the block. Drawers call it for each record they draw.
#pragma once
#include "base/types.h"

class CellStore;

// The 41 record codes the loader knows, in its table order.
inline constexpr INT4 kLoadableRecordCodes[41] = {26, 28, 30, 32, 34, 36, 42, 43, 44, 45, 17, 18, 19, 20,
                                                  50, 52, 55, 57, 60, 70, 72, 61, 73, 62, 63, 71, 64, 53,
                                                  67, 68, 69, 90, 91, 92, 54, 75, 39, 40, 58, 59, 74};

void mLoadRecordAttributes(const INT4& code, const INT4& record, const CellStore& store);
// The text attributes of a record of number labels (code 46) as a label record's are loaded, the
// text position and reference cleared: the drawer takes each label's point and number itself.
void mLoadNumberLabelsAttributes(const INT4& record, const CellStore& store);

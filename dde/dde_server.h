// The DDE exchange: the program's one connection to the link manager (start, restart, the event
// pump of the input wait, the busy test), the program's server under the service name "KESTRIX"
// (the System topic, worksheet ranges as tab-separated text, execute strings queued and run as
// session commands), incoming data written into worksheet columns (pokes and the program's own
// links), hot links with the circular-update check, and the ownership of links by worksheet.
#pragma once
#include "base/types.h"
#include "dde/dde_manager.h"

#include <cstdint>
#include <string>
#include <vector>

class CmWorksheet;

// ---- start-up, restart and the event pump ----
// Starts the link manager once; true when a session bus carries links (mDDEIsAvailable).
bool mDDEStartExchange();
bool mDDEIsAvailable();
void* mDDEGetHandle();
INT4 mDDERestart();
// The run-time error code of the link manager's last error.
INT4 mDDEMapLastError();
// Reports the link manager's last error: a failed connection in its own box, others through
// the run-time error stack.
void mDDEPushLastError();
bool mDDEIsSystemTopic(const std::string& topic);
bool mDDEIsBusy(const CmWorksheet* worksheet);
void mDDESetOwnOperation(bool on);
bool mDDEIsOwnOperation();
// One turn of the event pump; true when it did something.
bool mDDEPump();
// True when the pump has work waiting (an execute string, changes to signal, queued data).
bool mDDEHasWork();
// Takes in the traffic of the bus without waiting.
void mDDEDispatchBus();
// The console's wait for a typed line: true when standard input can be read, false when bus
// traffic arrived first (the pump then runs before the console reads).
bool mDDEWaitForConsoleInput();
// The windows' wait: takes in the bus's traffic without waiting; true when the pump has work.
bool mDDEWindowWaitWoken();
bool mDDERequestExternalData(const char* server, const char* topic, const char* item, INT4 firstRow,
                             INT4 firstColumn, INT4 lastRow, INT4 lastColumn, INT4 merge);
bool mDDECloseLink(const char* server, const char* topic, const char* item);

// ---- the server ----
void* mDDEServerRequest(INT4 type, char* topic, char* item, unsigned long format);
bool mDDEParseRange(std::string& item, INT4& firstRow, INT4& firstColumn, INT4& lastRow, INT4& lastColumn,
                    const CmWorksheet* worksheet);
// The cells of a range item of a data topic as tab-separated rows; false when refused.
bool mDDEGetRangeText(const std::string& topic, std::string item, std::string& text);
bool mDDESystemTopic(const std::string& item, std::string& reply);
bool mDDEQueueExecute(const std::string& text);
bool mDDESubmitLinkCommands(const std::string& text);
void mDDESetExecuteTopic(const std::string& topic);
std::string mDDEGetExecuteTopic();
// "[project]title" of the current worksheet.
std::string mDDEOwnDataTopic();
const std::string& mDDEServiceName();

// ---- incoming data ----
// The cells pokes may fill in one worksheet, all its columns together (80 MB of numbers): each
// poke is bounded by itself, and many pokes far down new columns would otherwise take memory
// without end.
inline constexpr int64_t kDDEWorksheetPokeCells = 10000000;
// Whether the worksheet, with the block of `size` cells from `first` poked into it, holds no
// more than kDDEWorksheetPokeCells cells in its columns.
bool mDDEPokeFitsWorksheet(const CmWorksheet& worksheet, const _MROWCOL& first, const _MROWCOL& size);
bool mDDENotify(INT4 code, const char* service, const char* topic, const char* item, const _MROWCOL* position,
                const _MROWCOL* size, const _MROWCOL* first, const _MROWCOL* last, const _DATAITEM* field,
                unsigned long format);
bool mDDELinkNotify(INT4 code, const char* server, const char* topic, const char* item,
                    const _MROWCOL* position, const _MROWCOL* size, const _MROWCOL* first,
                    const _MROWCOL* last, INT4 merge, const _DATAITEM* field, unsigned long format);

// ---- hot links ----
bool mDDEAdviseStart(const std::string& topic, const std::string& item, const std::string& title);
bool mDDEAdviseStop(const std::string& topic, const std::string& item);
// A column of `worksheet` changed (from the worksheet's change notices).
void mDDEColumnChanged(INT4 column, const CmWorksheet* worksheet);
void mDDEStampIncoming(INT4 column);
bool mDDESignalChanges();
bool mDDEWarnCircular();

// ---- link ownership ----
bool mRegisterLinkOwner(const std::string& server, const std::string& topic, const std::string& item);
bool mDDEForgetLinkTarget(const std::string& server, const std::string& topic, const std::string& item);
std::string mDDELinkOwnerTitle(const std::string& server, const std::string& topic, const std::string& item);

// Everything back to the start (tests; engine reset).
void mDDEResetExchange();

// ---- links saved with the worksheet ----
// Copies of the open links' records (2092 bytes each, the owning worksheet's title at 1580).
std::vector<std::vector<uint8_t>> mDDELiveLinkRecords();
// Opens a link again from a record read from a worksheet file (its owner's title at 1580); false
// (with the run-time error pending) when it cannot be opened.
bool mDDEReopenLink(const uint8_t* record);

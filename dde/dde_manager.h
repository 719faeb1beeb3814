// The link manager: the program's conversations with other programs (host/ipc/dde_bus carries
// them on the session bus). It serves the program's own service name and hands every incoming
// transaction to the exchange through the service callback; it keeps the client links from other
// programs' items to worksheet ranges, queues the data that arrive on them by priority and
// delivers it field by field when the exchange is ready; and it performs one-shot requests,
// executes and pokes. Failures are reported by the result and the last error (DMGRERROR).
#pragma once
#include "base/types.h"

#include <cstdint>
#include <string>

enum DNOTIFY : INT4 {
    DNOTIFY_QUERYREADY = 0,
    DNOTIFY_BEGINDATA = 1,
    DNOTIFY_ENDDATA = 2,
    DNOTIFY_DATAITEM = 3,
    DNOTIFY_COMMANDS = 6,
    DNOTIFY_DISCONNECTED = 7,
    DNOTIFY_QUERYFORMAT = 8,
    // Before a poke's data: whether the worksheet has room for the block (`first`, `size`); a
    // poke it has no room for is not processed.
    DNOTIFY_QUERYROOM = 9,
};
enum IPCSERVICETYPE : INT4 {
    IPC_CONNECT = 0,
    IPC_ADVISESTART = 2,
    IPC_ADVISESTOP = 3,
    IPC_REQUEST = 4,
    IPC_EXECUTE = 5,
    IPC_SUPPORTED = 6,
    IPC_POKE = 7, // the data of a poke were refused by the host: answered busy
};
enum MERGEOPT : INT4 { MERGE_REPLACE = 0, MERGE_APPEND = 1 };
enum LINKSTATUS : INT4 {
    LINK_ACTIVE = 0,
    LINK_INACTIVE = 1,
    LINK_DECEASED = 2,
    LINK_THAWING = 3,
    LINK_CLOSED = 4,
    LINK_DISCONNECTED = 5,
};
enum ACTIONCODE : INT4 { ACTION_DATAANDCOMMANDS = 0, ACTION_DATAONLY = 1, ACTION_COMMANDSONLY = 2 };
enum DMGRERROR : INT4 {
    DMGR_NOERROR = 0,
    DMGR_BADARGUMENTS = 1,
    DMGR_NOCONVERSATION = 2,
    DMGR_TRANSACTIONFAILED = 3,
    DMGR_OUTOFMEMORY = 4,
    DMGR_NOTPROCESSED = 5,
    DMGR_NOLINK = 6,
    DMGR_BADSTATUS = 7,
};
enum : INT4 { DI_NUMBER = 0, DI_TEXT = 1, DI_EMPTY = 2 };

struct _MROWCOL {
    int32_t row = 0;
    int32_t col = 0;
};

struct _DATAITEM {
    INT4 type = DI_EMPTY;
    double value = 0.0;
    char text[256] = {};
};

using DDELinkCallback = bool (*)(INT4 code, const char* server, const char* topic, const char* item,
                                 const _MROWCOL* position, const _MROWCOL* size, const _MROWCOL* first,
                                 const _MROWCOL* last, INT4 merge, const _DATAITEM* field,
                                 unsigned long format);
using DDEServiceCallback = void* (*)(INT4 type, char* topic, char* item, unsigned long format);
using DDENotifyCallback = bool (*)(INT4 code, const char* service, const char* topic, const char* item,
                                   const _MROWCOL* position, const _MROWCOL* size, const _MROWCOL* first,
                                   const _MROWCOL* last, const _DATAITEM* field, unsigned long format);
using DDEEnumCallback = bool (*)(void* link, long user);

// The link record, 2092 bytes, little-endian: the layout that worksheet files keep. The callback,
// conversation and manager fields have no meaning outside the running program (zero in copies).
#pragma pack(push, 4)
struct _XDATA {
    char key[512];
    char server[256];
    char topic[256];
    char item[256];
    _MROWCOL first;
    _MROWCOL last;
    char commands[256];
    int32_t merge;
    int32_t priority;
    int32_t status;
    int32_t action;
    uint32_t userFn;
    uint32_t conversation;
    uint32_t manager;
    char owner[512];
};
#pragma pack(pop)
static_assert(sizeof(_XDATA) == 2092, "the link record keeps its file layout");

// The reply block of the service callback for IPC_REQUEST: a text allocated with
// mDDENewReply, which the link manager frees.
void* mDDENewReply(const std::string& text);

// ---- the 17 operations ----
void* DMGR_Initialize(DDEServiceCallback service, DDENotifyCallback notify, const char* serviceName);
bool DMGR_Terminate(void* manager);
bool DMGR_Restart(void* manager);
void* DMGR_OpenExternalDataLink(void* manager, const char* server, const char* topic, const char* item,
                                INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn,
                                const char* commands, INT4 merge, DDELinkCallback callback, INT4 priority,
                                INT4 status, INT4 action);
bool DMGR_CloseExternalDataLink(void* manager, const char* server, const char* topic, const char* item);
bool DMGR_EnumLinks(void* manager, DDEEnumCallback callback, long user);
bool DMGR_ActivateLink(void* manager, const char* server, const char* topic, const char* item);
bool DMGR_FreezeLink(void* manager, const char* server, const char* topic, const char* item);
void* DMGR_LookupLink(void* manager, const char* server, const char* topic, const char* item);
bool DMGR_RequestExternalData(void* manager, const char* server, const char* topic, const char* item,
                              INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn, INT4 merge,
                              DDELinkCallback callback);
bool DMGR_ExecuteExternalCommand(void* manager, const char* server, const char* topic, const char* command);
bool DMGR_Poke(void* manager, const char* server, const char* topic, const char* item, const char* data,
               INT4 length);
INT4 DMGR_GetLastError();
bool DMGR_SignalServerDataChanges(void* manager, const char* topic, const char* item);
_XDATA* DMGR_LockLink(void* link);
bool DMGR_UnlockLink(void* link);
bool DMGR_ProcessQueuedTransactions();

// ---- the data text and its delivery (shared by links and pokes) ----
struct CmDataReader {
    const char* text = nullptr;
    std::size_t position = 0;
};
// 0 end of data, 1 end of row, 2 a field with characters, 3 an empty field.
INT4 mReadNextField(CmDataReader& reader, _DATAITEM& field);
// Rows (newlines, at least 1) and columns (tabs of the first row + 1).
_MROWCOL mGetDataSize(const char* text);
// While a block of data is taken in (a poke, or a link's delivery), the hook is called after
// every kDataProgressItems fields: the windows repaint then, so that they stay drawn through a
// large block. The fields taken so far are kept aside until the block's end; the worksheets are
// not changed yet. Null (the default): nothing is called.
using DataProgressHook = void (*)();
inline constexpr INT4 kDataProgressItems = 65536;
void mSetDataProgressHook(DataProgressHook hook);
// Hands one change to the record's callback (begin, fields, commands, end).
bool mDeliverDataChange(INT4 code, const _XDATA& record, DDELinkCallback callback, const char* data,
                        unsigned long format);
// Queues one change at the record's priority (1 to 32; others become 1 in `record`).
bool mQueueDataChange(INT4 code, _XDATA& record, DDELinkCallback callback, const char* data,
                      unsigned long format);
INT4 mQueuedChangeCount();

// The link manager's settings, section "Links" of the program's INI file, read afresh at each
// use: "ConnectTimeOut", the time-out in milliseconds of every transaction with another program
// (30000), and "ExecuteServerWait", how long a server program started from the finder has to
// serve its name (2000). A missing key, or a value that is no positive number, gives the default.
INT4 mGetConnectTimeOut();
INT4 mGetExecuteServerWait();
// True when a session bus carries the conversations.
bool mDDEHasTransport();
// Drops every link, queued change and the served name (tests; the end of the program).
void mDDEResetManager();

// When no program serves `server`: asks the person at the windows whether to start it (server and
// topic named). On Yes the program the session bus is configured to start for it is started;
// without one the person picks the program file in the finder ("Find Server Executable File")
// and confirms it, and it is started with the topic as its argument (none for System). True once
// it serves the name. Without a person to answer nothing is asked or started (with a note in the
// session when the bus could start it).
bool mStartServerProgram(const std::string& server, const std::string& topic);
// Forgets the program files picked in the finder (tests).
void mDDEForgetFoundPrograms();

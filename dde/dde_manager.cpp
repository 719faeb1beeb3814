#include "dde/dde_manager.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/preferences.h"
#include "host/ipc/dde_bus.h"
#include "host/resource/strings.h"
#include "host/sys/file_access.h"
#include "host/sys/paths.h"
#include "host/sys/spawn.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace {

using host::ddebus::Method;
using host::ddebus::Status;

constexpr INT4 kLevels = 33;
constexpr unsigned long kTextFormat = 1;
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxAdvises = 10000;

struct Link {
    _XDATA record{};
    DDELinkCallback callback = nullptr;
    bool following = false;
};

struct Change {
    INT4 code = DNOTIFY_DATAITEM;
    _XDATA record{};
    DDELinkCallback callback = nullptr;
    std::optional<std::string> data;
    unsigned long format = kTextFormat;
};

// An advise loop of a client on the program's server.
struct Advise {
    std::string sender, topic, item;
    int starts = 0;
};

struct Manager {
    bool initialized = false;
    DDEServiceCallback service = nullptr;
    DDENotifyCallback notify = nullptr;
    std::string serviceName;
    INT4 lastError = DMGR_NOERROR;
    std::map<std::string, std::unique_ptr<Link>> links;
    std::array<std::deque<Change>, kLevels + 1> queue;
    INT4 queued = 0;
    std::vector<Advise> advises;
};

Manager& mgr() {
    static Manager m;
    return m;
}

// The handle of the manager: one per process.
char g_handle = 0;

bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string keyOf(const char* server, const char* topic, const char* item) {
    return std::string("[") + server + "(" + topic + ", " + item + ")]";
}

void copyName(char* field, std::size_t size, const char* text) {
    std::memset(field, 0, size);
    if (text != nullptr)
        std::strncpy(field, text, size - 1);
}

bool nameFits(const char* text) {
    return text != nullptr && std::strlen(text) <= kMaxName;
}

INT4 errorOf(Status status) {
    switch (status) {
    case Status::Ok:
        return DMGR_NOERROR;
    case Status::NoConversation:
        return DMGR_NOCONVERSATION;
    case Status::NotProcessed:
        return DMGR_NOTPROCESSED;
    default:
        return DMGR_TRANSACTIONFAILED;
    }
}

// One transaction with another program, limited by the time-out of the settings; a server that
// did not answer in time is named in the session with the time-out that was used.
Status callServer(const std::string& server, Method method, const std::string& topic, const std::string& item,
                  const std::string& data, std::string& reply) {
    const INT4 timeout = mGetConnectTimeOut();
    const Status status = host::ddebus::call(server, method, topic, item, data, reply, timeout);
    if (status == Status::TimedOut)
        mWriteMessageArgs(g_MessageCollector, MSG_DDE_TIMED_OUT, MSG_TO_SESSION, NOTE_MSG,
                          {server, std::to_string(timeout)});
    return status;
}

Status transact(const std::string& server, Method method, const std::string& topic, const std::string& item,
                const std::string& data, std::string& reply) {
    Manager& m = mgr();
    if (!m.initialized) {
        m.lastError = DMGR_BADARGUMENTS;
        return Status::Failed;
    }
    Status status = callServer(server, method, topic, item, data, reply);
    if (status == Status::NoConversation && !sameText(server, m.serviceName) &&
        mStartServerProgram(server, topic))
        status = callServer(server, method, topic, item, data, reply);
    if (status != Status::Ok)
        m.lastError = errorOf(status);
    return status;
}

// A setting of section "Links": its number, else the default of the string table (`fallback`
// when the table lacks it). A value that is not a positive number of milliseconds gives the
// default: a wait of none would make every transaction fail at once.
INT4 linkSetting(UINT4 key, UINT4 defaultId, INT4 fallback) {
    std::string text;
    INT4 value = host::loadString(defaultId, text) ? static_cast<INT4>(std::strtol(text.c_str(), nullptr, 10))
                                                   : fallback;
    if (value <= 0)
        value = fallback;
    const INT4 defaultValue = value;
    if (ZHANDLE store = mPREF_Initialize(nullptr, "KSX13.INI")) {
        _PREFDATA data{};
        data.iType = PREF_TEXT;
        if (mPREF_GetItemValue(store, STR_DDE_LINKS_SECTION, key, &data) == PREF_DONE &&
            data.value.szText[0] != 0)
            value = static_cast<INT4>(std::strtol(data.value.szText, nullptr, 10));
        mPREF_Terminate(store);
    }
    return value > 0 ? value : defaultValue;
}

// Program files chosen in the finder, by upper-cased server name: offered again the next time.
std::map<std::string, std::string>& foundPrograms() {
    static std::map<std::string, std::string> found;
    return found;
}

std::string upperText(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lowerText(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isSystemTopic(const std::string& topic) {
    return sameText(topic, "System");
}

std::string loaded(UINT4 id, const char* fallback) {
    std::string text;
    if (!host::loadString(id, text) || text.empty())
        text = fallback;
    return text;
}

// The finder: the person picks the server's program file. The list shows files of the server's
// name (as it is and in lower case: program files here have no extension), in the current folder,
// or where the file picked for this server before lies. "" when nothing was picked.
std::string findServerExecutable(const std::string& server) {
    host::FileDialogRequest request;
    request.save = false;
    request.title = loaded(STR_DDE_FIND_SERVER_TITLE, "Find Server Executable File");
    const std::string lower = lowerText(server);
    request.filter = server + "|" + server + (lower != server ? ";" + lower : std::string());
    request.initialFolder = host::currentFolder();
    request.fileName = server;
    const auto known = foundPrograms().find(upperText(server));
    if (known != foundPrograms().end()) {
        const std::size_t slash = known->second.rfind('/');
        request.initialFolder = slash == 0 ? "/" : known->second.substr(0, slash);
        request.fileName = known->second.substr(slash + 1);
    }
    request.fileMustExist = true;
    const std::optional<std::string> chosen = host::showFileDialog(request);
    return chosen ? *chosen : std::string();
}

// Starts a program file the person picked for `server`, once the person has confirmed it, with
// the topic as its one argument (none for the System topic); never through a shell. Waits up to
// ExecuteServerWait milliseconds for it to serve the name; true when it does.
bool startFoundProgram(const std::string& server, const std::string& topic, const std::string& path) {
    Manager& m = mgr();
    if (!host::isExecutableFile(path)) {
        mWriteMessageArgs(g_MessageCollector, MSG_DDE_NOT_A_PROGRAM, MSG_TO_SESSION, NOTE_MSG, {path});
        m.lastError = DMGR_NOCONVERSATION;
        return false;
    }
    foundPrograms()[upperText(server)] = path;
    std::vector<std::string> argv{path};
    if (!isSystemTopic(topic))
        argv.push_back(topic);
    const std::string question =
        mFormatMessagePlaceholders(loaded(MSG_DDE_CONFIRM_START, "Start the program %1 as the server %2?"),
                                   {path, server, isSystemTopic(topic) ? std::string("(none)") : topic});
    if (mMessageBox(question.c_str(),
                    loaded(STR_DDE_FIND_SERVER_TITLE, "Find Server Executable File").c_str(),
                    host::MB_YESNO | host::MB_ICONQUESTION) != host::IDYES) {
        m.lastError = DMGR_NOCONVERSATION;
        return false;
    }
    if (!host::startProgram(argv)) {
        mWriteMessageArgs(g_MessageCollector, MSG_DDE_PROGRAM_NOT_STARTED, MSG_TO_SESSION, NOTE_MSG, {path});
        m.lastError = DMGR_NOCONVERSATION;
        return false;
    }
    const INT4 wait = mGetExecuteServerWait();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    for (;;) {
        if (host::ddebus::isServed(server))
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        host::ddebus::waitForBus(static_cast<int>(std::min<long long>(left.count(), 50)));
    }
    mWriteMessageArgs(g_MessageCollector, MSG_DDE_PROGRAM_NOT_SERVING, MSG_TO_SESSION, NOTE_MSG,
                      {path, server, std::to_string(wait)});
    m.lastError = DMGR_NOCONVERSATION;
    return false;
}

} // namespace

// The offer to start a server program that is not running. A program that the session bus is
// configured to start for the server's name (a D-Bus service file of the user or the system) is
// started by the bus. Otherwise the person may pick the server's program file in the finder and
// confirm it before it starts; no command line is ever built from a server name, which may come
// from a peer or a worksheet file. Nothing is asked, and nothing started, where no person answers.
bool mStartServerProgram(const std::string& server, const std::string& topic) {
    Manager& m = mgr();
    if (server.empty())
        return false;
    const bool configured = host::ddebus::canStartService(server);
    if (!mAreWorkQuestionsAnswered()) {
        if (configured) {
            mWriteMessageArgs(g_MessageCollector, MSG_DDE_START_NOT_ASKED, MSG_TO_SESSION, NOTE_MSG,
                              {server, topic});
            m.lastError = DMGR_NOCONVERSATION;
        }
        return false;
    }
    std::string format, caption;
    if (!host::loadString(MSG_DDE_START_SERVER_ASK, format))
        return false;
    host::loadString(STR_DDE_START_SERVER_CAPTION, caption);
    const std::string question = mFormatMessagePlaceholders(format, {server, topic});
    if (mMessageBox(question.c_str(), caption.c_str(), host::MB_YESNO | host::MB_ICONQUESTION) !=
        host::IDYES) {
        m.lastError = DMGR_NOCONVERSATION;
        return false;
    }
    if (configured) {
        const Status started = host::ddebus::startService(server, mGetConnectTimeOut());
        if (started == Status::Ok)
            return true;
        if (started != Status::NoConversation) {
            mWriteMessageArgs(g_MessageCollector, MSG_DDE_START_FAILED, MSG_TO_SESSION, NOTE_MSG, {server});
            return false;
        }
    }
    const std::string path = findServerExecutable(server);
    if (path.empty()) {
        m.lastError = DMGR_NOCONVERSATION;
        return false;
    }
    return startFoundProgram(server, topic, path);
}

INT4 mGetExecuteServerWait() {
    return linkSetting(STR_DDE_LINKS_SERVER_WAIT, STR_DDE_LINKS_SERVER_WAIT_DEFAULT, 3000);
}

INT4 mGetConnectTimeOut() {
    return linkSetting(STR_DDE_LINKS_TIMEOUT, STR_DDE_LINKS_TIMEOUT_DEFAULT, 30000);
}

void mDDEForgetFoundPrograms() {
    foundPrograms().clear();
}

namespace {

// ---- server side ----

void* ask(INT4 type, const std::string& topic, const std::string* item, unsigned long format) {
    Manager& m = mgr();
    if (m.service == nullptr)
        return nullptr;
    std::string t = topic, i = item != nullptr ? *item : std::string();
    return m.service(type, t.data(), item != nullptr ? i.data() : nullptr, format);
}

std::string takeReply(void* block) {
    std::unique_ptr<std::string> text(static_cast<std::string*>(block));
    return text ? *text : std::string();
}

// The row-column range of a poked item: first and last cell.
bool parsePokeRange(std::string item, _MROWCOL& first, _MROWCOL& last) {
    for (char& c : item)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t p = 0;
    while (p < item.size() && std::isspace(static_cast<unsigned char>(item[p])))
        ++p;
    bool ok = true;
    auto number = [&](char letter, int32_t fallback) {
        if (p < item.size() && item[p] == letter) {
            ++p;
            std::size_t start = p;
            while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p])))
                ++p;
            if (p - start > 510)
                ok = false;
            const std::string digits = item.substr(start, std::min<std::size_t>(p - start, 9));
            return digits.empty() ? 0 : static_cast<int32_t>(std::stol(digits));
        }
        return fallback;
    };
    first.row = number('R', 1);
    first.col = number('C', 1);
    if (p < item.size() && item[p] == ':')
        ++p;
    last.row = number('R', 1);
    last.col = number('C', 1);
    return ok;
}

// The cells a poke may reach: the worksheet's 4000 columns, and rows down to where one column
// holds 10,000,000 values (80 MB); a poke holds at most 1,000,000 cells. A poke beyond them is
// not processed (a busy answer would have the peer try again): one cell far down a column would
// otherwise make the program take the memory of every row above it. The worksheet itself then
// checks its own room (DNOTIFY_QUERYROOM): pokes together fill no more than its limit.
constexpr int64_t kMaxPokeColumn = 4000;
constexpr int64_t kMaxPokeRow = 10000000;
constexpr int64_t kMaxPokeCells = 1000000;

bool pokeFits(const _MROWCOL& first, const _MROWCOL& size) {
    const int64_t rows = std::max<int32_t>(size.row, 1), columns = std::max<int32_t>(size.col, 1);
    const int64_t firstRow = std::max<int32_t>(first.row, 1);
    return rows * columns <= kMaxPokeCells && firstRow + rows - 1 <= kMaxPokeRow &&
           static_cast<int64_t>(first.col) + columns - 1 <= kMaxPokeColumn;
}

DataProgressHook g_dataProgress = nullptr;

// Counts the fields of a block taken in and calls the progress hook after every
// kDataProgressItems of them.
class DataProgress {
public:
    void field() {
        if (++m_fields % kDataProgressItems == 0 && g_dataProgress != nullptr)
            g_dataProgress();
    }

private:
    INT4 m_fields = 0;
};

Status servePoke(const std::string& topic, const std::string& item, const std::string& data) {
    Manager& m = mgr();
    if (m.notify == nullptr)
        return Status::Busy;
    const char* service = m.serviceName.c_str();
    if (!m.notify(DNOTIFY_QUERYFORMAT, service, topic.c_str(), item.c_str(), nullptr, nullptr, nullptr,
                  nullptr, nullptr, kTextFormat))
        return Status::Busy;
    _MROWCOL first, last;
    if (!parsePokeRange(item, first, last))
        return Status::Busy;
    const _MROWCOL size = mGetDataSize(data.c_str());
    if (!pokeFits(first, size) || !m.notify(DNOTIFY_QUERYROOM, service, topic.c_str(), item.c_str(), nullptr,
                                            &size, &first, &last, nullptr, kTextFormat))
        return Status::NotProcessed;
    _MROWCOL position;
    if (!m.notify(DNOTIFY_BEGINDATA, service, topic.c_str(), item.c_str(), &position, &size, &first, &last,
                  nullptr, kTextFormat))
        return Status::Busy;
    CmDataReader reader{data.c_str(), 0};
    _DATAITEM field;
    DataProgress progress;
    for (;;) {
        const INT4 kind = mReadNextField(reader, field);
        if (kind == 0)
            return m.notify(DNOTIFY_ENDDATA, service, topic.c_str(), item.c_str(), &position, &size, &first,
                            &last, nullptr, kTextFormat)
                       ? Status::Ok
                       : Status::Busy;
        if (kind == 1) {
            ++position.row;
            position.col = 0;
            continue;
        }
        if (!m.notify(DNOTIFY_DATAITEM, service, topic.c_str(), item.c_str(), &position, &size, &first, &last,
                      &field, kTextFormat))
            return Status::Busy;
        ++position.col;
        progress.field();
    }
}

Status serve(Method method, const std::string& sender, const std::string& topic, const std::string& item,
             const std::string& data, std::string& reply) {
    Manager& m = mgr();
    // No conversation without a topic the host accepts: a wildcard or unknown topic is refused.
    if (topic.empty() || ask(IPC_CONNECT, topic, nullptr, 0) == nullptr)
        return Status::NotProcessed;
    switch (method) {
    case Method::Connect:
        return Status::Ok;
    case Method::Request: {
        if (item.empty() || ask(IPC_SUPPORTED, topic, &item, kTextFormat) == nullptr)
            return Status::NotProcessed;
        void* block = ask(IPC_REQUEST, topic, &item, kTextFormat);
        if (block == nullptr)
            return Status::NotProcessed;
        reply = takeReply(block);
        return Status::Ok;
    }
    case Method::Execute:
        if (data.empty())
            return Status::NotProcessed;
        {
            std::string command = data;
            return m.service != nullptr && m.service(IPC_EXECUTE, command.data(), nullptr, 0) != nullptr
                       ? Status::Ok
                       : Status::Busy;
        }
    case Method::Poke:
        if (item.empty())
            return Status::NotProcessed;
        return servePoke(topic, item, data);
    case Method::AdviseStart: {
        if (item.empty() || ask(IPC_SUPPORTED, topic, &item, kTextFormat) == nullptr ||
            ask(IPC_ADVISESTART, topic, &item, kTextFormat) == nullptr)
            return Status::NotProcessed;
        auto it = std::find_if(m.advises.begin(), m.advises.end(), [&](const Advise& a) {
            return a.sender == sender && sameText(a.topic, topic) && sameText(a.item, item);
        });
        if (it != m.advises.end()) {
            ++it->starts;
        } else {
            // Advise loops are bounded: each costs a request at every change of its range.
            if (m.advises.size() >= kMaxAdvises) {
                ask(IPC_ADVISESTOP, topic, &item, 0);
                return Status::Busy;
            }
            m.advises.push_back({sender, topic, item, 1});
        }
        host::ddebus::watchPeer(sender);
        return Status::Ok;
    }
    case Method::AdviseStop: {
        auto it = std::find_if(m.advises.begin(), m.advises.end(), [&](const Advise& a) {
            return a.sender == sender && sameText(a.topic, topic) && sameText(a.item, item);
        });
        if (it == m.advises.end())
            return Status::NotProcessed;
        ask(IPC_ADVISESTOP, topic, &item, 0);
        if (--it->starts <= 0)
            m.advises.erase(it);
        return Status::Ok;
    }
    }
    return Status::NotProcessed;
}

// A client left the bus: its advise loops end.
void peerGone(const std::string& sender) {
    Manager& m = mgr();
    std::vector<Advise> ended;
    for (auto it = m.advises.begin(); it != m.advises.end();) {
        if (it->sender == sender) {
            ended.push_back(*it);
            it = m.advises.erase(it);
        } else {
            ++it;
        }
    }
    for (const Advise& a : ended)
        for (int i = 0; i < a.starts; ++i)
            ask(IPC_ADVISESTOP, a.topic, &a.item, 0);
}

// ---- client side ----

Link* findLink(const std::string& key) {
    auto it = mgr().links.find(key);
    return it == mgr().links.end() ? nullptr : it->second.get();
}

// Advise data arrived for the links on a server's topic and item.
void adviseArrived(const std::string& service, const std::string& topic, const std::string& item,
                   const std::string& data) {
    Manager& m = mgr();
    std::vector<Link*> targets;
    for (auto& [key, link] : m.links)
        if (service == link->record.server && topic == link->record.topic && item == link->record.item)
            targets.push_back(link.get());
    for (Link* link : targets) {
        _XDATA& r = link->record;
        if (link->callback != nullptr &&
            !link->callback(DNOTIFY_QUERYFORMAT, r.server, r.topic, r.item, nullptr, nullptr, nullptr,
                            nullptr, 0, nullptr, kTextFormat))
            continue;
        if (r.status != LINK_ACTIVE && r.status != LINK_THAWING)
            continue;
        if (r.status == LINK_THAWING)
            r.status = LINK_ACTIVE;
        mQueueDataChange(DNOTIFY_DATAITEM, r, link->callback, data.c_str(), kTextFormat);
    }
}

// A server left the bus: its links are disconnected.
void serviceGone(const std::string& service) {
    Manager& m = mgr();
    for (auto& [key, link] : m.links) {
        if (service != link->record.server || link->record.status == LINK_DISCONNECTED)
            continue;
        link->record.status = LINK_DISCONNECTED;
        mQueueDataChange(DNOTIFY_DISCONNECTED, link->record, link->callback, nullptr, 0);
    }
}

void queueAndProcess(INT4 code, _XDATA& record, DDELinkCallback callback, const char* data,
                     unsigned long format) {
    if (mQueueDataChange(code, record, callback, data, format))
        DMGR_ProcessQueuedTransactions();
}

void stopFollowing(Link& link, bool sendStop) {
    if (!link.following)
        return;
    if (sendStop) {
        std::string reply;
        callServer(link.record.server, Method::AdviseStop, link.record.topic, link.record.item, "", reply);
    }
    host::ddebus::unfollowService(link.record.server);
    link.following = false;
}

void dropAllLinks() {
    Manager& m = mgr();
    for (auto& [key, link] : m.links)
        stopFollowing(*link, false);
    m.links.clear();
}

bool isNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == mGetInputDecimal() || c == '-' || c == '+';
}

} // namespace

void* mDDENewReply(const std::string& text) {
    return new std::string(text);
}

// ---- the data text ----

_MROWCOL mGetDataSize(const char* text) {
    _MROWCOL size{0, 1};
    if (text == nullptr)
        return {1, 1};
    bool firstRow = true;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            ++size.row;
            firstRow = false;
        } else if (*p == '\t' && firstRow) {
            ++size.col;
        }
    }
    size.row = std::max<int32_t>(size.row, 1);
    return size;
}

INT4 mReadNextField(CmDataReader& reader, _DATAITEM& field) {
    field = _DATAITEM{};
    const char* t = reader.text;
    if (t == nullptr)
        return 0;
    std::size_t& p = reader.position;
    auto at = [&](std::size_t i) { return t[i]; };
    while (at(p) != '\0' && static_cast<unsigned char>(at(p)) < 128 && at(p) != '\t' && at(p) != '\n' &&
           std::isspace(static_cast<unsigned char>(at(p))))
        ++p;
    const char c = at(p);
    if (c == '\t') {
        field.type = DI_EMPTY;
        ++p;
        return 3;
    }
    if (c == '\n') {
        ++p;
        return 1;
    }
    if (c == '\0')
        return 0;
    auto terminator = [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r' || ch == '\0'; };
    std::string text;
    if (!isNumberChar(c)) {
        while (!terminator(at(p)))
            text += at(p++);
        field.type = DI_TEXT;
    } else {
        bool digit = false, foreign = false;
        int decimals = 0, minus = 0, plus = 0;
        while (!terminator(at(p))) {
            const char ch = at(p);
            if ((ch == 'E' || ch == 'e') && (at(p + 1) == '+' || at(p + 1) == '-')) {
                text += ch;
                text += at(p + 1);
                p += 2;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(ch)))
                digit = true;
            else if (!text.empty() && ch == mGetInputDecimal())
                ++decimals;
            else if (!text.empty() && ch == '-')
                ++minus;
            else if (!text.empty() && ch == '+')
                ++plus;
            else if (!isNumberChar(ch))
                foreign = true;
            text += ch;
            ++p;
        }
        double value = 0.0;
        if (digit && !foreign && decimals <= 1 && minus <= 1 && plus <= 1 &&
            mIsNumber(text.c_str(), &value, nullptr, false, false)) {
            field.type = DI_NUMBER;
            field.value = value;
        } else {
            field.type = DI_TEXT;
        }
    }
    if (at(p) == '\t')
        ++p;
    std::strncpy(field.text, text.c_str(), sizeof field.text - 1);
    return 2;
}

bool mDeliverDataChange(INT4 code, const _XDATA& r, DDELinkCallback callback, const char* data,
                        unsigned long format) {
    if (callback == nullptr)
        return false;
    _MROWCOL position, size;
    if (code == DNOTIFY_DISCONNECTED) {
        callback(code, r.server, r.topic, r.item, &position, &size, &r.first, &r.last, r.merge, nullptr,
                 format);
        return true;
    }
    size = mGetDataSize(data);
    const bool withData = r.action == ACTION_DATAANDCOMMANDS || r.action == ACTION_DATAONLY;
    if (withData) {
        if (!callback(DNOTIFY_BEGINDATA, r.server, r.topic, r.item, &position, &size, &r.first, &r.last,
                      r.merge, nullptr, format))
            return false;
        CmDataReader reader{data, 0};
        _DATAITEM field;
        DataProgress progress;
        for (;;) {
            const INT4 kind = mReadNextField(reader, field);
            if (kind == 0)
                break;
            if (kind == 1) {
                ++position.row;
                position.col = 0;
                continue;
            }
            if (!callback(DNOTIFY_DATAITEM, r.server, r.topic, r.item, &position, &size, &r.first, &r.last,
                          r.merge, &field, format))
                return false;
            ++position.col;
            progress.field();
        }
    }
    if ((r.action == ACTION_DATAANDCOMMANDS || r.action == ACTION_COMMANDSONLY) && r.commands[0] != '\0') {
        if (std::strlen(r.commands) >= 253)
            return false;
        _DATAITEM field;
        field.type = DI_TEXT;
        std::string text = r.commands;
        if (text.find('\n') == std::string::npos)
            text += '\n';
        std::strncpy(field.text, text.c_str(), sizeof field.text - 1);
        if (!callback(DNOTIFY_COMMANDS, r.server, r.topic, r.item, &position, &size, &r.first, &r.last,
                      r.merge, &field, format))
            return false;
    }
    if (withData)
        return callback(DNOTIFY_ENDDATA, r.server, r.topic, r.item, &position, &size, &r.first, &r.last,
                        r.merge, nullptr, format);
    return true;
}

bool mQueueDataChange(INT4 code, _XDATA& record, DDELinkCallback callback, const char* data,
                      unsigned long format) {
    Manager& m = mgr();
    if (record.priority < 1 || record.priority > 32)
        record.priority = 1;
    Change change;
    change.code = code;
    change.record = record;
    change.callback = callback;
    if (data != nullptr)
        change.data = std::string(data);
    change.format = format;
    m.queue[static_cast<std::size_t>(record.priority)].push_back(std::move(change));
    ++m.queued;
    return true;
}

INT4 mQueuedChangeCount() {
    return mgr().queued;
}

bool DMGR_ProcessQueuedTransactions() {
    Manager& m = mgr();
    if (m.queued == 0)
        return false;
    // Levels 1 to 32: a lower number comes first, each level first in, first out.
    for (INT4 level = 1; level < kLevels; ++level) {
        auto& q = m.queue[static_cast<std::size_t>(level)];
        if (q.empty())
            continue;
        const Change& head = q.front();
        const _XDATA& r = head.record;
        if (head.callback == nullptr ||
            !head.callback(DNOTIFY_QUERYREADY, r.server, r.topic, r.item, nullptr, nullptr, nullptr, nullptr,
                           r.merge, nullptr, head.format))
            return false;
        Change change = std::move(q.front());
        q.pop_front();
        --m.queued;
        mDeliverDataChange(change.code, change.record, change.callback,
                           change.data ? change.data->c_str() : nullptr, change.format);
        return true;
    }
    return false;
}

// ---- the operations ----

void* DMGR_Initialize(DDEServiceCallback service, DDENotifyCallback notify, const char* serviceName) {
    Manager& m = mgr();
    if (service == nullptr || serviceName == nullptr || *serviceName == '\0') {
        m.lastError = DMGR_BADARGUMENTS;
        return nullptr;
    }
    if (!host::ddebus::connect()) {
        m.lastError = DMGR_NOCONVERSATION;
        return nullptr;
    }
    m.service = service;
    m.notify = notify;
    m.serviceName = serviceName;
    m.initialized = true;
    host::ddebus::setAdviseHandler(adviseArrived);
    host::ddebus::setServiceGoneHandler(serviceGone);
    // Another program may serve the name already: this one is then a client only.
    host::ddebus::serve(serviceName, serve, peerGone);
    return &g_handle;
}

bool DMGR_Terminate(void*) {
    mDDEResetManager();
    return true;
}

bool DMGR_Restart(void* manager) {
    if (manager == nullptr)
        return true;
    Manager& m = mgr();
    dropAllLinks();
    const std::vector<Advise> advises = m.advises;
    m.advises.clear();
    for (const Advise& a : advises)
        for (int i = 0; i < a.starts; ++i)
            ask(IPC_ADVISESTOP, a.topic, &a.item, 0);
    return true;
}

void* DMGR_OpenExternalDataLink(void* manager, const char* server, const char* topic, const char* item,
                                INT4 firstRow, INT4 firstColumn, INT4 lastRow, INT4 lastColumn,
                                const char* commands, INT4 merge, DDELinkCallback callback, INT4 priority,
                                INT4 status, INT4 action) {
    Manager& m = mgr();
    if (manager == nullptr || !m.initialized) {
        m.lastError = DMGR_BADARGUMENTS;
        return nullptr;
    }
    if (!nameFits(server) || !nameFits(topic) || !nameFits(item) ||
        (commands != nullptr && !nameFits(commands)))
        return nullptr;
    auto link = std::make_unique<Link>();
    _XDATA& r = link->record;
    copyName(r.key, sizeof r.key, keyOf(server, topic, item).c_str());
    copyName(r.server, sizeof r.server, server);
    copyName(r.topic, sizeof r.topic, topic);
    copyName(r.item, sizeof r.item, item);
    copyName(r.commands, sizeof r.commands, commands);
    r.first = {firstRow, firstColumn};
    r.last = {lastRow, lastColumn};
    r.merge = merge;
    r.priority = priority;
    r.status = status;
    r.action = action;
    link->callback = callback;
    // The advise loop first: a server that refuses it leaves no link behind.
    std::string reply;
    host::ddebus::followService(server);
    link->following = true;
    if (transact(server, Method::AdviseStart, topic, item, "", reply) != Status::Ok) {
        stopFollowing(*link, false);
        return nullptr;
    }
    Link* out = link.get();
    m.links[r.key] = std::move(link);
    if (status == LINK_ACTIVE && transact(server, Method::Request, topic, item, "", reply) == Status::Ok)
        queueAndProcess(DNOTIFY_DATAITEM, out->record, callback, reply.c_str(), kTextFormat);
    return out;
}

bool DMGR_CloseExternalDataLink(void*, const char* server, const char* topic, const char* item) {
    Manager& m = mgr();
    if (m.links.empty()) {
        m.lastError = DMGR_NOLINK;
        return false;
    }
    auto it = m.links.find(keyOf(server, topic, item));
    if (it == m.links.end())
        return false;
    stopFollowing(*it->second, it->second->record.status != LINK_DISCONNECTED);
    m.links.erase(it);
    return true;
}

bool DMGR_EnumLinks(void*, DDEEnumCallback callback, long user) {
    std::vector<Link*> all;
    for (auto& [key, link] : mgr().links)
        all.push_back(link.get());
    if (callback != nullptr)
        for (Link* link : all)
            callback(link, user);
    return true;
}

bool DMGR_ActivateLink(void* manager, const char* server, const char* topic, const char* item) {
    Manager& m = mgr();
    Link* link = m.links.empty() ? nullptr : findLink(keyOf(server, topic, item));
    if (link == nullptr) {
        m.lastError = DMGR_NOLINK;
        return false;
    }
    link->record.status = LINK_ACTIVE;
    const _XDATA r = link->record;
    if (!DMGR_RequestExternalData(manager, r.server, r.topic, r.item, r.first.row, r.first.col, r.last.row,
                                  r.last.col, r.merge, link->callback)) {
        std::string reply;
        if (transact(r.server, Method::Request, r.topic, r.item, "", reply) == Status::Ok)
            queueAndProcess(DNOTIFY_DATAITEM, link->record, link->callback, reply.c_str(), kTextFormat);
    }
    return true;
}

bool DMGR_FreezeLink(void*, const char* server, const char* topic, const char* item) {
    Manager& m = mgr();
    Link* link = m.links.empty() ? nullptr : findLink(keyOf(server, topic, item));
    if (link == nullptr) {
        m.lastError = DMGR_NOLINK;
        return false;
    }
    link->record.status = LINK_INACTIVE;
    return true;
}

void* DMGR_LookupLink(void*, const char* server, const char* topic, const char* item) {
    if (server == nullptr || topic == nullptr || item == nullptr)
        return nullptr;
    return findLink(keyOf(server, topic, item));
}

bool DMGR_RequestExternalData(void*, const char* server, const char* topic, const char* item, INT4 firstRow,
                              INT4 firstColumn, INT4 lastRow, INT4 lastColumn, INT4 merge,
                              DDELinkCallback callback) {
    if (!nameFits(server) || !nameFits(topic) || !nameFits(item))
        return false;
    std::string reply;
    if (transact(server, Method::Request, topic, item, "", reply) != Status::Ok)
        return false;
    _XDATA r{};
    copyName(r.server, sizeof r.server, server);
    copyName(r.topic, sizeof r.topic, topic);
    copyName(r.item, sizeof r.item, item);
    r.first = {firstRow, firstColumn};
    r.last = {lastRow, lastColumn};
    r.merge = merge;
    r.priority = 1;
    r.status = LINK_THAWING;
    return mDeliverDataChange(DNOTIFY_DATAITEM, r, callback, reply.c_str(), kTextFormat);
}

bool DMGR_ExecuteExternalCommand(void*, const char* server, const char* topic, const char* command) {
    std::string t = topic != nullptr && *topic != '\0' ? topic : "System";
    if (t.size() >= 512 || server == nullptr || command == nullptr) {
        return false;
    }
    std::string reply;
    return transact(server, Method::Execute, t, "", command, reply) == Status::Ok;
}

bool DMGR_Poke(void*, const char* server, const char* topic, const char* item, const char* data,
               INT4 length) {
    if (server == nullptr || topic == nullptr || item == nullptr || data == nullptr || length < 0) {
        mgr().lastError = DMGR_BADARGUMENTS;
        return false;
    }
    std::string text(data, static_cast<std::size_t>(length));
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    std::string reply;
    return transact(server, Method::Poke, topic, item, text, reply) == Status::Ok;
}

INT4 DMGR_GetLastError() {
    return mgr().lastError;
}

bool DMGR_SignalServerDataChanges(void*, const char* topic, const char* item) {
    Manager& m = mgr();
    if (topic == nullptr || *topic == '\0')
        return true;
    const std::string wanted = item != nullptr ? item : "";
    const std::vector<Advise> loops = m.advises;
    for (const Advise& a : loops) {
        if (!sameText(a.topic, topic) || (!wanted.empty() && !sameText(a.item, wanted)))
            continue;
        if (ask(IPC_SUPPORTED, a.topic, &a.item, kTextFormat) == nullptr)
            continue;
        void* block = ask(IPC_REQUEST, a.topic, &a.item, kTextFormat);
        if (block == nullptr)
            continue;
        host::ddebus::sendAdvise(a.sender, a.topic, a.item, takeReply(block));
    }
    return true;
}

_XDATA* DMGR_LockLink(void* link) {
    for (auto& [key, l] : mgr().links)
        if (l.get() == link)
            return &l->record;
    return nullptr;
}

bool DMGR_UnlockLink(void*) {
    return true;
}

bool mDDEHasTransport() {
    return host::ddebus::isConnected();
}

void mDDEResetManager() {
    Manager& m = mgr();
    dropAllLinks();
    m = Manager{};
    host::ddebus::disconnect();
}

void mSetDataProgressHook(DataProgressHook hook) {
    g_dataProgress = hook;
}

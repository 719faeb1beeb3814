#include "worksheet/change_notices.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

struct Entry {
    CmChangeListenerId id;
    CmChangeListener listener; // null once removed while a notice was being delivered
    void* context;
    CmChangeKinds kinds;
};

using change_notices_detail::g_soleListeners;
using change_notices_detail::g_wantedKinds;
using change_notices_detail::kKindCount;

struct Listeners {
    std::vector<Entry> entries; // in the order added
    CmChangeListenerId lastId = 0;
    // Notices being delivered (a listener may send another); entries are erased only when none
    // is, so that the positions being walked stay put.
    INT4 sending = 0;
    bool removedWhileSending = false;
};

// A function-local static: listeners may be added during the static initialisation of a
// program.
Listeners& listeners() {
    static Listeners s;
    return s;
}

// Works out again which kinds are wanted and which have a sole listener (after every addition
// and removal, which are rare beside notices).
void updateWanted(const Listeners& all) {
    g_wantedKinds = 0;
    std::array<INT4, kKindCount> counts{};
    for (auto& sole : g_soleListeners)
        sole = {};
    for (const Entry& e : all.entries) {
        if (e.listener == nullptr)
            continue;
        g_wantedKinds |= e.kinds;
        for (std::size_t k = 0; k < kKindCount; ++k) {
            if ((e.kinds & mChangeKindBit(static_cast<CmChangeKind>(k))) != 0 && ++counts[k] == 1)
                g_soleListeners[k] = {e.listener, e.context};
        }
    }
    for (std::size_t k = 0; k < kKindCount; ++k) {
        if (counts[k] != 1)
            g_soleListeners[k] = {};
    }
}

void eraseRemoved(Listeners& all) {
    if (all.sending > 0 || !all.removedWhileSending)
        return;
    std::erase_if(all.entries, [](const Entry& e) { return e.listener == nullptr; });
    all.removedWhileSending = false;
}

class SendingScope {
public:
    explicit SendingScope(Listeners& all) : all_(all) { ++all_.sending; }
    ~SendingScope() {
        --all_.sending;
        eraseRemoved(all_);
    }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

private:
    Listeners& all_;
};

} // namespace

constinit CmChangeKinds change_notices_detail::g_wantedKinds = 0;
constinit change_notices_detail::SoleListener change_notices_detail::g_soleListeners[kKindCount] = {};

CmChangeListenerId mAddChangeListener(CmChangeListener listener, void* context, CmChangeKinds kinds) {
    if (listener == nullptr)
        return 0;
    Listeners& all = listeners();
    for (Entry& e : all.entries) {
        if (e.listener == listener && e.context == context) {
            e.kinds |= kinds;
            updateWanted(all);
            return e.id;
        }
    }
    all.entries.push_back({++all.lastId, listener, context, kinds});
    updateWanted(all);
    return all.lastId;
}

bool mRemoveChangeListener(CmChangeListenerId id) {
    Listeners& all = listeners();
    for (auto it = all.entries.begin(); it != all.entries.end(); ++it) {
        if (it->id != id || it->listener == nullptr)
            continue;
        if (all.sending > 0) {
            it->listener = nullptr;
            all.removedWhileSending = true;
        } else {
            all.entries.erase(it);
        }
        updateWanted(all);
        return true;
    }
    return false;
}

void change_notices_detail::mDeliverChangeNotice(const CmChangeNotice& notice) {
    Listeners& all = listeners();
    const CmChangeKinds kind = mChangeKindBit(notice.kind);
    const SendingScope scope(all);
    // Listeners added from here on wait for the next notice.
    const std::size_t count = all.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: a listener that adds another may move the entries.
        const Entry entry = all.entries[i];
        if (entry.listener != nullptr && (entry.kinds & kind) != 0)
            entry.listener(notice, entry.context);
    }
}

#include "dde/dde_clipboard.h"

#include "base/plain_text.h"
#include "command/runtime_error_stack.h"
#include "dde/dde_manager.h"
#include "dde/dde_menu.h"
#include "dde/dde_prefs.h"
#include "dde/dde_server.h"
#include "host/clipboard/clipboard.h"
#include "host/win/accel.h"
#include "worksheet/data_window_access.h"
#include "worksheet/window/worksheet_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kMaxText = 511;
constexpr INT4 kLinkExistsError = 17; // "A link for this Server-Topic-Item already exists."

// The zero-terminated text at `at` (advanced past its terminator), cut at the buffer's size.
std::string nextText(const std::string& data, std::size_t& at) {
    if (at >= data.size())
        return {};
    std::size_t end = data.find('\0', at);
    if (end == std::string::npos)
        end = data.size();
    std::string text = data.substr(at, end - at);
    at = end + 1;
    if (text.size() > kMaxText)
        text.resize(kMaxText);
    return text;
}

UINT4 linkFormat() {
    return mGetLinkFormat() != 0 ? mGetLinkFormat() : mRegisterLinkFormat();
}

struct ReportAtEnd {
    ~ReportAtEnd() { mReportRunTimeErrors(); }
};

} // namespace

std::string mDDERangeItem(INT4 c1, INT4 r1, INT4 c2, INT4 r2) {
    c1 = std::max(c1, 0);
    r1 = std::max(r1, 0);
    c2 = std::max(c2, c1);
    char text[64];
    if (r1 == 0) {
        if (c1 == c2)
            std::snprintf(text, sizeof text, "C%lu", static_cast<unsigned long>(c1));
        else
            std::snprintf(text, sizeof text, "C%lu:C%lu", static_cast<unsigned long>(c1),
                          static_cast<unsigned long>(c2));
        return text;
    }
    r2 = std::max(r2, r1);
    if (r1 == r2 && c1 == c2)
        std::snprintf(text, sizeof text, "R%luC%lu", static_cast<unsigned long>(r1),
                      static_cast<unsigned long>(c1));
    else
        std::snprintf(text, sizeof text, "R%luC%lu:R%luC%lu", static_cast<unsigned long>(r1),
                      static_cast<unsigned long>(c1), static_cast<unsigned long>(r2),
                      static_cast<unsigned long>(c2));
    return text;
}

bool mDDEFormatRange(INT4 c1, INT4 r1, INT4 c2, INT4 r2, std::string& data) {
    data.clear();
    if (mDDEGetPrefs().RequestMode != 0 || host::isKeyDown(host::VK_SHIFT))
        return false;
    data = mDDEServiceName().empty() ? std::string("KESTRIX") : mDDEServiceName();
    data += '\0';
    data += mDDEOwnDataTopic();
    data += '\0';
    data += mDDERangeItem(c1, r1, c2, r2);
    data += '\0';
    if (data.size() < 512)
        data.resize(512, '\0');
    else
        data += '\0';
    return true;
}

bool mReadClipboardLink(std::string& server, std::string& topic, std::string& item, bool stripFolder) {
    std::string data;
    if (!host::clipboard::getData(linkFormat(), data))
        return false;
    std::size_t at = 0;
    server = nextText(data, at);
    topic = nextText(data, at);
    item = nextText(data, at);
    if (stripFolder && mDDEGetPrefs().StripExcelPath && server == "Excel")
        if (const std::size_t open = topic.find('['); open != std::string::npos)
            topic.erase(0, open);
    return true;
}

bool mDoPasteLink() {
    mClearRunTimeErrors();
    ReportAtEnd report;
    if (!mDDEStartExchange())
        return false;
    CmCellBlock block;
    if (!mGetDataWindowBlock(block))
        return false;
    std::string server, topic, item;
    if (!mReadClipboardLink(server, topic, item) || server.empty() || topic.empty() || item.empty())
        return false;
    if (!mDDEGetPrefs().CaseChecked) {
        server = mUpperAscii(server);
        topic = mUpperAscii(topic);
        item = mUpperAscii(item);
    }
    void* handle = mDDEGetHandle();
    if (DMGR_LookupLink(handle, server.c_str(), topic.c_str(), item.c_str()) != nullptr) {
        mPushRunTimeError(kLinkExistsError);
        return false;
    }
    if (mUpperAscii(server) == mUpperAscii(mDDEServiceName()) && mDDEGetPrefs().RequestMode != 0) {
        mPushRunTimeError(20);
        return false;
    }
    if (!mRegisterLinkOwner(server, topic, item))
        return false;
    const INT4 row = block.firstRow > 0 ? block.firstRow : 1,
               column = block.firstColumn > 0 ? block.firstColumn : 1;
    void* link = DMGR_OpenExternalDataLink(handle, server.c_str(), topic.c_str(), item.c_str(), row, column,
                                           0, 0, nullptr, MERGE_REPLACE, mDDELinkNotify,
                                           mDDEGetPrefs().DefPriority, LINK_ACTIVE, ACTION_DATAANDCOMMANDS);
    if (link == nullptr) {
        mDDEForgetLinkTarget(server, topic, item);
        mDDEPushLastError();
        return false;
    }
    return true;
}

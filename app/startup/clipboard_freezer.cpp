#include "app/startup/clipboard_freezer.h"

#include "app/startup/release.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kLargeClipboard = 100000;
constexpr std::size_t kGraphFormat = 4; // its index in mProgramClipboardFormats

// Suspends the allocation-failure handler, so that a failed copy throws instead of asking.
class NewHandlerSuspended {
public:
    NewHandlerSuspended() : saved_(std::set_new_handler(nullptr)) {}
    ~NewHandlerSuspended() { std::set_new_handler(saved_); }
    NewHandlerSuspended(const NewHandlerSuspended&) = delete;
    NewHandlerSuspended& operator=(const NewHandlerSuspended&) = delete;

private:
    std::new_handler saved_;
};

std::string linkFormatName() {
    std::string name;
    if (!host::loadString(STR_LINK_CLIPBOARD_FORMAT, name) || name.empty())
        name = "Link";
    return name;
}

} // namespace

std::array<host::clipboard::Format, 5> mProgramClipboardFormats() {
    using host::clipboard::registerFormat;
    return {host::clipboard::CF_TEXT, registerFormat(linkFormatName()),
            registerFormat(std::string(ksx::kProgramName) + " Version 2"), mSessionView().mGetPrivateFormat(),
            registerFormat(std::string(ksx::kProgramName) + " Graph Object")};
}

void mKeepClipboardAtExit() {
    NewHandlerSuspended suspended;
    try {
        const auto formats = mProgramClipboardFormats();
        std::size_t largest = 0;
        bool any = false;
        for (host::clipboard::Format format : formats) {
            std::string data;
            if (!host::clipboard::getData(format, data))
                continue;
            any = true;
            largest = std::max(largest, data.size());
        }
        if (!any)
            return;
        if (largest > kLargeClipboard) {
            g_MessageCollector.m_uFlags = host::MB_YESNO | host::MB_ICONQUESTION;
            if (mWriteMessageArgs(g_MessageCollector, MSG_KEEP_LARGE_CLIPBOARD, MSG_TO_BOX, 0, {}) !=
                host::IDYES) {
                host::clipboard::empty();
                return;
            }
        }
        std::vector<std::pair<std::size_t, std::string>> copies;
        for (std::size_t i = 0; i < formats.size(); ++i) {
            std::string data;
            if (host::clipboard::getData(formats[i], data))
                copies.emplace_back(i, std::move(data));
        }
        host::clipboard::empty();
        // The graph's block is not put back: it is only meaningful to the program that made it.
        for (auto& [index, data] : copies)
            if (index != kGraphFormat)
                host::clipboard::setData(formats[index], std::move(data));
    } catch (const std::exception&) {
        host::clipboard::empty();
    }
}

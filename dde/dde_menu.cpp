#include "dde/dde_menu.h"

#include "base/assert.h"
#include "dde/dde_clipboard.h"
#include "dde/dde_links_dialog.h"
#include "dde/dde_server.h"
#include "host/clipboard/clipboard.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <string>

namespace {

DDENoteHook g_note = nullptr;
UINT4 g_linkFormat = 0;

void unavailable(const char* entry) {
    if (g_note != nullptr) {
        g_note(entry);
        return;
    }
    mMessageBox(kDDENotAvailable, "KESTRIX", host::MB_OK | host::MB_ICONINFORMATION);
}

} // namespace

void mSetDDENoteHook(DDENoteHook hook) {
    g_note = hook;
}

void mManageLinksDialog() {
    if (mDDEManageLinks())
        return;
    unavailable("mManageLinksDialog");
}
void mGetExternalDataDialog() {
    if (mDDEGetExternalDataDialog())
        return;
    unavailable("mGetExternalDataDialog");
}
void mExecuteExternalCommandDialog() {
    if (mDDEExecuteExternalDialog())
        return;
    unavailable("mExecuteExternalCommandDialog");
}
void mPasteLink() {
    if (mDDEStartExchange()) {
        mDoPasteLink();
        return;
    }
    unavailable("mPasteLink");
}

UINT4 mRegisterLinkFormat() {
    std::string name;
    if (!host::loadString(STR_LINK_CLIPBOARD_FORMAT, name) || name.empty())
        name = "Link";
    g_linkFormat = host::clipboard::registerFormat(name);
    return g_linkFormat;
}

UINT4 mGetLinkFormat() {
    return g_linkFormat;
}

#include "app/windows/help_book_access.h"

#include "app/windows/menu_resources.h"
#include "host/help/help_book.h"
#include "host/text/cp1252.h"

#include <algorithm>

namespace {

using Entry = host::front::HelpBookAccess::ContentsEntry;

std::string menuText(std::string text) {
    text = text.substr(0, text.find('\t'));
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0)
        text.resize(text.size() - 3);
    return text;
}

// A menu's items that open a dialog with a page: a generated dialog's page (command 40000 + n
// opens dialog n), else the page named as the item (the dialogs the program builds itself, such
// as Open Worksheet or Define Custom Factorial Design); popups without any are left out.
std::vector<Entry> menuEntries(const host::MenuTemplate& menu) {
    std::vector<Entry> out;
    for (const host::MenuTemplate& item : menu.items) {
        if (!item.items.empty()) {
            Entry popup{menuText(item.text), std::string(), menuEntries(item)};
            if (!popup.items.empty())
                out.push_back(std::move(popup));
            continue;
        }
        const std::string text = menuText(item.text);
        if (text.empty())
            continue;
        if (item.id > 40000 && item.id < 41000) {
            const std::string page = "Dialog " + std::to_string(item.id - 40000);
            if (host::findHelpPage(page) != nullptr) {
                out.push_back({text, page, {}});
                continue;
            }
        }
        // A page of the item's own name (written as the item is; a command's page is in capitals).
        if (const host::HelpPage* page = host::findHelpPage(text); page != nullptr && page->id == text)
            out.push_back({text, page->id, {}});
    }
    return out;
}

Entry pageEntry(const std::string& id) {
    const host::HelpPage* page = host::findHelpPage(id);
    return {page != nullptr ? page->title : id, id, {}};
}

class BookAccess : public host::front::HelpBookAccess {
public:
    std::vector<ContentsEntry> contents() override { return mHelpContents(); }

    std::vector<Entry> index() override {
        std::vector<Entry> out;
        for (const host::HelpIndexEntry& entry : host::helpIndex())
            out.push_back({host::cp1252ToUtf8(entry.word), entry.page});
        return out;
    }

    std::vector<Entry> search(const std::string& words) override {
        std::vector<Entry> out;
        for (const std::string& id : host::searchHelp(host::utf8ToCp1252(words).value_or(words)))
            if (const host::HelpPage* page = host::findHelpPage(id); page != nullptr)
                out.push_back({host::cp1252ToUtf8(host::helpPageHeading(*page)), id});
        return out;
    }

    bool page(const std::string& id, std::string& title, std::string& html) override {
        const host::HelpPage* page = host::findHelpPage(id);
        if (page == nullptr)
            return false;
        title = host::cp1252ToUtf8(page->title);
        html = host::cp1252ToUtf8(host::helpPageHtml(*page));
        return true;
    }
};

} // namespace

std::vector<host::front::HelpBookAccess::ContentsEntry> mHelpContents() {
    std::vector<Entry> out{pageEntry("Contents"), pageEntry("Using Help")};
    {
        Entry menus{"Menus and their dialogs", std::string(), menuEntries(mMainMenuTemplate())};
        if (!menus.items.empty())
            out.push_back(std::move(menus));
    }
    if (const host::HelpPage* commands = host::findHelpPage("Session Commands"); commands != nullptr) {
        Entry entry{commands->title, commands->id, {}};
        for (const auto& [subject, ids] : host::helpPageList(*commands)) {
            Entry group{subject, std::string(), {}};
            for (const std::string& id : ids)
                group.items.push_back({id, id, {}});
            entry.items.push_back(std::move(group));
        }
        out.push_back(std::move(entry));
    }
    for (const char* id : {"Output Guide", "Tutorials"})
        if (host::findHelpPage(id) != nullptr)
            out.push_back(pageEntry(id));
    return out;
}

host::front::HelpBookAccess& mHelpBookAccess() {
    static BookAccess access;
    return access;
}

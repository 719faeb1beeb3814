// The main menu bar's source: it reads, it holds the popups a statistics user looks for, every
// generated-dialog item opens a dialog the definition file holds, and every such dialog has an
// item. Faulty sources are refused with their line.
#include "app/windows/menu_resources.h"
#include "app/windows/menu_source.h"
#include "host/sys/paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string plain(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

const host::MenuTemplate* popup(const host::MenuTemplate& menu, const std::string& name) {
    for (const auto& item : menu.items)
        if (plain(item.text) == name)
            return &item;
    return nullptr;
}

void commands(const host::MenuTemplate& menu, std::multiset<uint32_t>& out) {
    for (const auto& item : menu.items) {
        if (item.id != 0)
            out.insert(item.id);
        commands(item, out);
    }
}

std::set<uint32_t> indexedDialogs() {
    std::ifstream in(std::filesystem::path(host::runtimeFilesDir()) / "KSX13.INX", std::ios::binary);
    std::set<uint32_t> numbers;
    unsigned char word[4];
    if (!in.read(reinterpret_cast<char*>(word), 4))
        return numbers;
    const uint32_t count = word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24;
    for (uint32_t n = 0; n < count && in.read(reinterpret_cast<char*>(word), 4); ++n)
        if (word[0] != 0xFF || word[1] != 0xFF || word[2] != 0xFF || word[3] != 0xFF)
            numbers.insert(n);
    return numbers;
}

host::MenuTemplate mainBar() {
    host::MenuTemplate menu;
    std::string error;
    const MenuIncludes includes = [](const std::string& name) -> std::optional<host::MenuTemplate> {
        if (name == "DOE")
            return host::MenuTemplate{"DOE", 0, {{"Design...", 40102}}};
        return std::nullopt;
    };
    EXPECT_TRUE(mReadMenuSource(mMainMenuSource(), includes, menu, error)) << error;
    return menu;
}

TEST(MenuSourceTest, TheMainBarHoldsTheExpectedPopups) {
    const host::MenuTemplate menu = mainBar();
    std::vector<std::string> top;
    for (const auto& item : menu.items)
        top.push_back(plain(item.text));
    EXPECT_EQ(top, (std::vector<std::string>{"File", "Edit", "Manip", "Calc", "Stat", "Graph", "Editor",
                                             "Window", "Help"}));
    const host::MenuTemplate* stat = popup(menu, "Stat");
    ASSERT_NE(stat, nullptr);
    std::vector<std::string> statPopups;
    for (const auto& item : stat->items)
        statPopups.push_back(plain(item.text));
    EXPECT_EQ(statPopups, (std::vector<std::string>{"Basic Statistics", "Regression", "ANOVA", "DOE",
                                                    "Control Charts", "Quality Tools", "Reliability/Survival",
                                                    "Multivariate", "Time Series", "Tables", "Nonparametrics",
                                                    "EDA", "Power and Sample Size"}));
    // The Window popup ends with the window-list item the frame replaces.
    const host::MenuTemplate* window = popup(menu, "Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->items.back().id, 65280u);
    // File > Other Files opens graph files too (the way the GEXPORT note and the help name).
    const host::MenuTemplate* file = popup(menu, "File");
    ASSERT_NE(file, nullptr);
    const host::MenuTemplate* other = popup(*file, "Other Files");
    ASSERT_NE(other, nullptr);
    std::multiset<uint32_t> otherIds;
    commands(*other, otherIds);
    EXPECT_EQ(otherIds.count(40140), 1u);
    // The program's bar is the one read from the source.
    EXPECT_NE(mLoadMenuResource(14000), 0u);
}

// The menu bar and the Stat menu are opened from the keyboard by a popup's access key (Alt+S,
// then D for DOE): each popup has one, and no two of a menu share it.
TEST(MenuSourceTest, PopupsOfTheBarAndOfStatHaveTheirOwnAccessKeys) {
    const host::MenuTemplate menu = mMainMenuTemplate();
    const host::MenuTemplate* stat = popup(menu, "Stat");
    ASSERT_NE(stat, nullptr);
    for (const host::MenuTemplate* parent : {&menu, stat}) {
        std::set<char> keys;
        for (const auto& item : parent->items) {
            if (item.items.empty())
                continue;
            const std::size_t amp = item.text.find('&');
            ASSERT_TRUE(amp != std::string::npos && amp + 1 < item.text.size()) << item.text;
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[amp + 1])));
            EXPECT_TRUE(keys.insert(key).second) << item.text << " shares its access key";
        }
    }
}

TEST(MenuSourceTest, DialogItemsAndDialogsMatch) {
    std::multiset<uint32_t> ids;
    commands(mainBar(), ids);
    const std::set<uint32_t> dialogs = indexedDialogs();
    ASSERT_FALSE(dialogs.empty());
    // Commands 40001-40099 open generated dialogs: each must exist, and each dialog has an item.
    for (uint32_t id : ids) {
        if (id > 40000 && id < 40100) {
            EXPECT_TRUE(dialogs.count(id - 40000)) << "item " << id << " opens no dialog";
        }
    }
    // End Layout (171) is what the Layout item (40160) opens while a layout is open.
    for (uint32_t number : dialogs)
        EXPECT_TRUE(ids.count(number == 171 ? 40160 : 40000 + number))
            << "dialog " << number << " has no menu item";
}

TEST(MenuSourceTest, FaultySourcesAreRefusedWithTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"item \"A\" 1\n", "line 1: an item must stand inside a popup"},
        {"menu \"A\"\n  item \"B\"\nend\n", "line 2: a command number is expected"},
        {"menu \"A\"\n  item \"B\" 12x\nend\n", "line 2: a command number is expected"},
        {"menu \"A\"\n  item \"B\" 70000\nend\n", "line 2: command numbers run from 1 to 65535"},
        {"menu \"A\"\n  item \"B 1\nend\n", "line 2: a quoted text is expected"},
        {"menu \"A\"\n  item \"B\" 1\n", "line 3: the popup \"A\" has no \"end\""},
        {"end\n", "line 1: \"end\" without a popup"},
        {"menu \"A\"\nend\n", "line 2: the popup \"A\" is empty"},
        {"menu \"A\"\n  include XYZ\nend\n", "line 2: no popup is named \"XYZ\""},
        {"menu \"A\"\n  frob\nend\n", "line 2: unknown statement \"frob\""},
        {"menu \"\"\n", "line 1: the text is empty"},
    };
    for (const auto& c : cases) {
        host::MenuTemplate menu;
        std::string error;
        EXPECT_FALSE(mReadMenuSource(c.source, {}, menu, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
    host::MenuTemplate menu;
    std::string error;
    ASSERT_TRUE(mReadMenuSource("# a bar\nmenu \"&A\"\n  item \"&B\\tCtrl+B\" 7\n  separator\n  menu \"C\"\n"
                                "    item \"Say \"\"hi\"\"\" 8\n  end\nend\n",
                                {}, menu, error))
        << error;
    ASSERT_EQ(menu.items.size(), 1u);
    const host::MenuTemplate& a = menu.items[0];
    ASSERT_EQ(a.items.size(), 3u);
    EXPECT_EQ(a.items[0].text, "&B\tCtrl+B");
    EXPECT_EQ(a.items[0].id, 7u);
    EXPECT_TRUE(a.items[1].text.empty());
    EXPECT_EQ(a.items[2].items.at(0).text, "Say \"hi\"");
}

} // namespace

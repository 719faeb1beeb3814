// The "DDE Links" preference page: its settings read from and written to section "DDELink" of
// "KSX13.INI", the live and pending records, and its dialog's checks; the link manager's settings
// of section "Links" and the places of the link dialogs kept there.
#include "base/preferences.h"
#include "dde/dde_dialog_position.h"
#include "dde/dde_manager.h"
#include "dde/dde_prefs.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace host;

class DDEPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-dde-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        mDDEResetPrefs();
        setMessageBoxResponder([this](const MessageBoxRequest& r) {
            boxes_.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        setDialogResponder({});
        setMessageBoxResponder({});
        if (store_ != nullptr)
            mPREF_Terminate(store_);
        mDDEResetPrefs();
        if (saved_)
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }
    void writeIni(const std::string& text) {
        std::filesystem::create_directories(dir_ + "/kestrix");
        std::ofstream(dir_ + "/kestrix/KSX13.INI") << text;
    }
    std::string iniText() const {
        std::ifstream in(dir_ + "/kestrix/KSX13.INI");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A new run: the store opened again on the file and the page's load.
    void load() {
        if (store_ != nullptr)
            mPREF_Terminate(store_);
        store_ = mPREF_Initialize(nullptr, "KSX13.INI");
        ASSERT_NE(store_, nullptr);
        EXPECT_FALSE(mDDEPrefPageCallback(0, store_, nullptr));
    }
    // Shows the page with `act` as the user; answers what the show request gave.
    bool show(const std::function<void(WindowId)>& act) {
        setDialogResponder([&](WindowId dlg) {
            ASSERT_EQ(dialogTemplate(dlg), "DDEPREFDIALOG");
            act(dlg);
        });
        const WindowId owner = 0;
        return mDDEPrefPageCallback(5, store_, const_cast<WindowId*>(&owner));
    }
    static std::string field(WindowId dlg, uint32_t id) { return windowTitle(childById(dlg, id)); }
    static void type(WindowId dlg, uint32_t id, const std::string& text) {
        setWindowText(childById(dlg, id), text);
    }
    std::string dir_;
    std::optional<std::string> saved_;
    ZHANDLE store_ = nullptr;
    std::vector<std::string> boxes_;
};

TEST_F(DDEPrefsTest, NoSectionGivesTheDefaults) {
    load();
    const _DDEPREFS& p = mDDEGetPrefs();
    EXPECT_EQ(p.ClientUpdateMode, 0);
    EXPECT_EQ(p.RequestMode, 0);
    EXPECT_TRUE(p.NotifyIgnored);
    EXPECT_TRUE(p.ActivateLinks);
    EXPECT_EQ(p.MaxPriority, 32);
    EXPECT_EQ(p.MaxWaitLoad, 2000);
    EXPECT_TRUE(p.CircularCheck);
    EXPECT_EQ(p.CircularCycles, 30);
    EXPECT_EQ(p.CircularTimeMs, 100);
    EXPECT_EQ(p.MissingToClients, "*");
    EXPECT_EQ(p.MissingFromServers, "*");
    EXPECT_EQ(p.DefPriority, 16);
    EXPECT_FALSE(p.CaseChecked);
    EXPECT_TRUE(p.StripExcelPath);
}

TEST_F(DDEPrefsTest, StoredValuesAreReadAndModesClamped) {
    struct Case {
        const char* data;
        const char* request;
        INT4 client, requests;
    };
    const Case cases[] = {{"5", "-1", 0, 0}, {"2", "1", 2, 1}, {"1", "abc", 1, 0}};
    for (const Case& c : cases) {
        writeIni(std::string("[DDELink]\nExternalDataDDELinkOpt=") + c.data +
                 "\nExternalRequestDDELinkOpt=" + c.request +
                 "\nIsLinkNameCaseChecked=True\nStopStrippingExcelFiles=True\nDefPriority=3\n"
                 "CircularRefSensitivityLevel=99999\nMissingValueToClients=NA\nMissingValueFromServers=" +
                 std::string(600, 'm') + "\n");
        load();
        const _DDEPREFS& p = mDDEGetPrefs();
        EXPECT_EQ(p.ClientUpdateMode, c.client) << c.data;
        EXPECT_EQ(p.RequestMode, c.requests) << c.request;
        EXPECT_TRUE(p.CaseChecked);
        EXPECT_FALSE(p.StripExcelPath);
        EXPECT_EQ(p.DefPriority, 3);
        EXPECT_EQ(p.CircularCycles, 30); // out of the page's range: the default stands
        EXPECT_EQ(p.MissingToClients, "NA");
        EXPECT_EQ(p.MissingFromServers, std::string(511, 'm'));
        EXPECT_EQ(mDDEPendingPrefs().DefPriority, 3);
    }
}

TEST_F(DDEPrefsTest, ModeTwoChecksNeitherButtonAndOkStoresZero) {
    writeIni("[DDELink]\nExternalDataDDELinkOpt=2\nMaxWaitLoad=500\nStopStrippingExcelFiles=True\n");
    load();
    EXPECT_EQ(mDDEGetPrefs().ClientUpdateMode, 2);
    EXPECT_TRUE(show([](WindowId dlg) {
        EXPECT_FALSE(isChecked(dlg, 9033));
        EXPECT_FALSE(isChecked(dlg, 9034));
        EXPECT_TRUE(isChecked(dlg, 9036));
        EXPECT_FALSE(isWindowEnabled(childById(dlg, 9051)));
        EXPECT_EQ(field(dlg, 9048), "16");
        EXPECT_EQ(field(dlg, 9042), "30");
        EXPECT_EQ(field(dlg, 9043), "100");
        EXPECT_EQ(field(dlg, 9049), "*");
        clickButton(dlg, IDOK);
    }));
    EXPECT_EQ(mDDEPendingPrefs().ClientUpdateMode, 0);
    EXPECT_EQ(mDDEGetPrefs().ClientUpdateMode, 2); // live until the shell applies
    const std::string ini = iniText();
    EXPECT_NE(ini.find("ExternalDataDDELinkOpt=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MaxPriority=32"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MaxWaitLoad=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("StopStrippingExcelFiles=True"), std::string::npos) << ini;
}

TEST_F(DDEPrefsTest, BadNumbersAreRefusedInOrderAndTheDialogStays) {
    load();
    struct Case {
        uint32_t field;
        const char* text;
        const char* message; // start of the warning; null: accepted
    };
    const Case cases[] = {
        {9048, "0", "Warning: Priority must be between 1 and 32"},
        {9048, "33", "Warning: Priority must be between 1 and 32"},
        {9048, "", "Warning: Priority must be between 1 and 32"},
        {9042, "10001", "Warning: The 'Number of Cycles' must be between 1 and 10000."},
        {9043, "0", "Warning: The 'Time between Cycles' must be between 1 and 900000."},
        {9043, "x", "Warning: The 'Time between Cycles' must be between 1 and 900000."},
        {9048, " +32", nullptr},
        {9042, "10000", nullptr},
        {9043, "900000", nullptr},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        bool ended = true;
        show([&](WindowId dlg) {
            type(dlg, c.field, c.text);
            clickButton(dlg, IDOK);
            ended = isDialogEnded(dlg);
            if (!ended) {
                int start = -1, length = -1;
                EXPECT_TRUE(editSelection(dlg, c.field, start, length));
                EXPECT_EQ(start, 0);
                EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
                EXPECT_EQ(focusWindow(), childById(dlg, c.field));
                clickButton(dlg, IDCANCEL);
            }
        });
        if (c.message == nullptr) {
            EXPECT_TRUE(ended) << c.text;
            EXPECT_TRUE(boxes_.empty()) << c.text;
        } else {
            EXPECT_FALSE(ended) << c.text;
            ASSERT_EQ(boxes_.size(), 1u) << c.text;
            EXPECT_EQ(boxes_[0].rfind(c.message, 0), 0u) << boxes_[0];
        }
    }
    EXPECT_EQ(mDDEPendingPrefs().DefPriority, 32);
    EXPECT_EQ(mDDEPendingPrefs().CircularCycles, 10000);
    EXPECT_EQ(mDDEPendingPrefs().CircularTimeMs, 900000);
}

TEST_F(DDEPrefsTest, ApplyDiscardAndTheNextRun) {
    load();
    // OK in the page, then Cancel in the shell: the live record stands, the file already changed.
    show([](WindowId dlg) {
        clickButton(dlg, 9037);
        EXPECT_TRUE(isWindowEnabled(childById(dlg, 9051)));
        setCheck(dlg, 9051, false);
        clickButton(dlg, 9034);
        type(dlg, 9049, "missing");
        type(dlg, 9048, "5");
        clickButton(dlg, IDOK);
    });
    // A second showing before the shell decides shows the values accepted.
    show([](WindowId dlg) {
        EXPECT_TRUE(isChecked(dlg, 9037));
        EXPECT_EQ(field(dlg, 9048), "5");
        clickButton(dlg, IDCANCEL);
    });
    mDDEPrefPageCallback(3, store_, nullptr);
    EXPECT_EQ(mDDEGetPrefs().RequestMode, 0);
    EXPECT_EQ(mDDEPendingPrefs().RequestMode, 0);
    EXPECT_NE(iniText().find("ExternalRequestDDELinkOpt=1"), std::string::npos);
    // The same with OK in the shell: apply, then save.
    show([](WindowId dlg) {
        EXPECT_EQ(field(dlg, 9048), "16"); // discarded: the live values again
        clickButton(dlg, 9037);
        clickButton(dlg, 9036);
        EXPECT_FALSE(isWindowEnabled(childById(dlg, 9051)));
        clickButton(dlg, 9037);
        type(dlg, 9050, "NA");
        type(dlg, 9048, "7");
        clickButton(dlg, IDOK);
    });
    mDDEPrefPageCallback(2, store_, nullptr);
    mDDEPrefPageCallback(1, store_, nullptr);
    EXPECT_EQ(mDDEGetPrefs().RequestMode, 1);
    EXPECT_EQ(mDDEGetPrefs().DefPriority, 7);
    load();
    EXPECT_EQ(mDDEGetPrefs().RequestMode, 1);
    EXPECT_EQ(mDDEGetPrefs().DefPriority, 7);
    EXPECT_EQ(mDDEGetPrefs().MissingFromServers, "NA");
    EXPECT_EQ(mDDEGetPrefs().MaxWaitLoad, 0);
    EXPECT_EQ(iniText().find("StopStrippingExcelFiles"), std::string::npos);
}

TEST_F(DDEPrefsTest, TheExchangeReadsTheFileOnceWithoutAPageLoad) {
    writeIni("[DDELink]\nDefPriority=9\n");
    mDDELoadPrefsOnce();
    EXPECT_EQ(mDDEGetPrefs().DefPriority, 9);
    writeIni("[DDELink]\nDefPriority=4\n");
    mDDELoadPrefsOnce(); // already read this run
    EXPECT_EQ(mDDEGetPrefs().DefPriority, 9);
}

// The link manager's time-out and start wait are read from the file at each use, with their
// defaults where a key is missing or is no positive number.
TEST_F(DDEPrefsTest, LinkSettingsAreReadFromSectionLinksAtEachUse) {
    struct Case {
        const char* ini; // nullptr: no file
        INT4 wait, timeout;
    } cases[] = {
        {nullptr, 2000, 30000},
        {"[Links]\nConnectTimeOut=5000\n", 2000, 5000},
        {"[Links]\nExecuteServerWait=300\nConnectTimeOut=250\n", 300, 250},
        {"[links]\nconnecttimeout = 700\n", 2000, 700},
        {"[Links]\nConnectTimeOut=0\nExecuteServerWait=soon\n", 2000, 30000},
        {"[Links]\nConnectTimeOut=-5\nExecuteServerWait=\n", 2000, 30000},
        {"[DDELink]\nConnectTimeOut=900\n", 2000, 30000},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_ + "/kestrix");
        if (c.ini != nullptr)
            writeIni(c.ini);
        EXPECT_EQ(mGetExecuteServerWait(), c.wait) << (c.ini ? c.ini : "no file");
        EXPECT_EQ(mGetConnectTimeOut(), c.timeout) << (c.ini ? c.ini : "no file");
    }
}

// A dialog's place: kept under "Position Of" and its caption, restored only when one is kept and
// it lies at least partly on the screen.
TEST_F(DDEPrefsTest, LinkDialogsKeepTheirPlaceOnTheScreen) {
    resetWindowModel();
    setScreenSize(1024, 768);
    struct Case {
        const char* keys;
        Rect expected;
    } cases[] = {
        {"", {0, 0, 0, 0}},
        {"left=0\ntop=0\nright=0\nbottom=0\n", {0, 0, 0, 0}},
        {"left=100\ntop=50\nright=400\nbottom=350\n", {100, 50, 400, 350}},
        {"left=900\ntop=700\nright=1200\nbottom=900\n", {900, 700, 1200, 900}}, // partly on it
        {"left=2000\ntop=50\nright=2300\nbottom=350\n", {0, 0, 0, 0}},          // wholly off it
        {"left=-400\ntop=-300\nright=-10\nbottom=-5\n", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        writeIni(std::string("[Position Of Add New Links]\n") + c.keys);
        const WindowId dialog =
            createDialog(0, "LINKSADD", "Add New Links", [](const Message&) { return 0; });
        CmDlgPosition position;
        position.mRestore(dialog);
        EXPECT_TRUE(dialogKeepsPlace(dialog));
        EXPECT_EQ(windowRect(dialog), c.expected) << c.keys;
        destroyWindow(dialog);
    }
    // Saved, then restored by the next showing; other dialogs keep their own places.
    const WindowId dialog = createDialog(0, "LINKSELECT", "Manage Links", [](const Message&) { return 0; });
    CmDlgPosition position;
    position.mRestore(dialog);
    moveWindow(dialog, {-20, 30, 280, 330});
    position.mSave();
    destroyWindow(dialog);
    EXPECT_NE(iniText().find("[Position Of Manage Links]"), std::string::npos);
    const WindowId again = createDialog(0, "LINKSELECT", "Manage Links", [](const Message&) { return 0; });
    CmDlgPosition next;
    next.mRestore(again);
    EXPECT_EQ(windowRect(again), (Rect{-20, 30, 280, 330}));
    destroyWindow(again);
    resetWindowModel();
}

} // namespace

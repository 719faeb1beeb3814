// The worksheet change notices: listeners hear them in the order added, once each, and may be
// added and removed while a notice is being delivered; the listeners installed at start-up pass
// each notice on as the exchange links, the project manager and the graphs expect.
#include "support/storage_fixture.h"

#include "app/layer_hooks.h"
#include "files/projman/projman_notify.h"
#include "graphdoc/graph_doc.h"
#include "worksheet/change_notices.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

// A listener that writes "name:number" into the log for each notice, then does its action.
struct Probe {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(const CmChangeNotice&)> action;
    CmChangeListenerId id = 0;
};

void hear(const CmChangeNotice& notice, void* context) {
    Probe& probe = *static_cast<Probe*>(context);
    probe.log->push_back(probe.name + ":" + std::to_string(notice.number));
    if (probe.action)
        probe.action(notice);
}

void otherHear(const CmChangeNotice& notice, void* context) {
    hear(notice, context);
}

class ChangeNoticesTest : public ::testing::Test {
public:
    void TearDown() override {
        for (const Probe& probe : probes)
            mRemoveChangeListener(probe.id);
    }

    Probe& probe(const std::string& name) {
        probes.push_back({name, &log, nullptr, 0});
        return probes.back();
    }
    Probe& listen(const std::string& name) {
        Probe& p = probe(name);
        p.id = mAddChangeListener(&hear, &p);
        return p;
    }
    // A column-data notice of no worksheet: the installed listeners pass it by.
    static void send(INT4 number) { mSendChangeNotice({.kind = CmChangeKind::ColumnData, .number = number}); }

    std::vector<std::string> log;
    std::deque<Probe> probes; // stable addresses: the probes are the listeners' contexts
};

using Log = std::vector<std::string>;

TEST_F(ChangeNoticesTest, ListenersHearOnlyTheKindsTheyWant) {
    Probe& columns = probe("columns");
    columns.id = mAddChangeListener(&hear, &columns, mChangeKindBit(CmChangeKind::ColumnData));
    Probe& folders = probe("folders");
    folders.id = mAddChangeListener(&hear, &folders, mChangeKindBit(CmChangeKind::Folders));
    send(1);
    mSendChangeNotice({.kind = CmChangeKind::Folders, .number = 2});
    EXPECT_EQ(log, (Log{"columns:1", "folders:2"}));

    // Adding the same listener again with another kind widens what it hears, under the same id.
    log.clear();
    EXPECT_EQ(mAddChangeListener(&hear, &folders, mChangeKindBit(CmChangeKind::ColumnData)), folders.id);
    send(3);
    EXPECT_EQ(log, (Log{"columns:3", "folders:3"}));

    // Once the only listener of a kind is gone, nobody hears that kind.
    log.clear();
    EXPECT_TRUE(mRemoveChangeListener(columns.id));
    EXPECT_TRUE(mRemoveChangeListener(folders.id));
    send(4);
    mSendChangeNotice({.kind = CmChangeKind::Folders, .number = 5});
    EXPECT_TRUE(log.empty());
}

TEST_F(ChangeNoticesTest, ListenersHearInTheOrderTheyWereAdded) {
    const Probe& a = listen("a");
    const Probe& b = listen("b");
    listen("c");
    EXPECT_NE(a.id, 0);
    EXPECT_NE(a.id, b.id);
    send(1);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "c:1"}));

    log.clear();
    EXPECT_TRUE(mRemoveChangeListener(b.id));
    send(2);
    EXPECT_EQ(log, (Log{"a:2", "c:2"}));

    // Added again, it comes last and under a new id.
    log.clear();
    const CmChangeListenerId old = b.id;
    probes[1].id = mAddChangeListener(&hear, &probes[1]);
    EXPECT_NE(probes[1].id, old);
    send(3);
    EXPECT_EQ(log, (Log{"a:3", "c:3", "b:3"}));
}

TEST_F(ChangeNoticesTest, TheSameListenerIsAddedOnce) {
    Probe& a = listen("a");
    EXPECT_EQ(mAddChangeListener(&hear, &a), a.id);
    // Another context or another function is another listener.
    Probe& b = probe("b");
    b.id = mAddChangeListener(&hear, &b);
    Probe& c = probe("c");
    c.id = mAddChangeListener(&otherHear, &a);
    EXPECT_NE(b.id, a.id);
    EXPECT_NE(c.id, a.id);
    send(1);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:1"}));

    EXPECT_EQ(mAddChangeListener(nullptr, &a), 0);
    EXPECT_TRUE(mRemoveChangeListener(a.id));
    EXPECT_FALSE(mRemoveChangeListener(a.id));
    EXPECT_FALSE(mRemoveChangeListener(0));
}

// What listeners a and b (added in that order) do when they hear a notice, and what is heard of
// notices 1 and 2 sent one after the other.
TEST_F(ChangeNoticesTest, ListenersChangeWhileANoticeIsDelivered) {
    using Setup = std::function<void(ChangeNoticesTest&, Probe & a, Probe & b)>;
    const struct {
        const char* what;
        Setup setup;
        Log heard;
    } cases[] = {
        {"a removes itself",
         [](ChangeNoticesTest&, Probe& a, Probe&) {
             a.action = [&a](const CmChangeNotice&) { mRemoveChangeListener(a.id); };
         },
         {"a:1", "b:1", "b:2"}},
        {"a removes b, which then hears nothing",
         [](ChangeNoticesTest&, Probe& a, Probe& b) {
             a.action = [&b](const CmChangeNotice&) { mRemoveChangeListener(b.id); };
         },
         {"a:1", "a:2"}},
        {"b removes a, which has already heard",
         [](ChangeNoticesTest&, Probe& a, Probe& b) {
             b.action = [&a](const CmChangeNotice&) { mRemoveChangeListener(a.id); };
         },
         {"a:1", "b:1", "b:2"}},
        {"a adds c, which hears the next notice; adding it again adds nothing",
         [](ChangeNoticesTest& t, Probe& a, Probe&) {
             Probe& c = t.probe("c");
             a.action = [&c](const CmChangeNotice&) { c.id = mAddChangeListener(&hear, &c); };
         },
         {"a:1", "b:1", "a:2", "b:2", "c:2"}},
        {"a removes and adds itself: it comes after b from the next notice on",
         [](ChangeNoticesTest&, Probe& a, Probe&) {
             a.action = [&a](const CmChangeNotice&) {
                 mRemoveChangeListener(a.id);
                 a.id = mAddChangeListener(&hear, &a);
             };
         },
         {"a:1", "b:1", "b:2", "a:2"}},
        {"a sends notice 10, which everyone hears before the rest of notice 1",
         [](ChangeNoticesTest&, Probe& a, Probe&) {
             a.action = [](const CmChangeNotice& n) {
                 if (n.number == 1)
                     send(10);
             };
         },
         {"a:1", "a:10", "b:10", "b:1", "a:2", "b:2"}},
        {"b removes itself while hearing notice 10 inside notice 1",
         [](ChangeNoticesTest&, Probe& a, Probe& b) {
             a.action = [](const CmChangeNotice& n) {
                 if (n.number == 1)
                     send(10);
             };
             b.action = [&b](const CmChangeNotice&) { mRemoveChangeListener(b.id); };
         },
         {"a:1", "a:10", "b:10", "a:2"}},
    };
    for (const auto& c : cases) {
        log.clear();
        Probe& a = listen("a");
        Probe& b = listen("b");
        c.setup(*this, a, b);
        send(1);
        send(2);
        EXPECT_EQ(log, c.heard) << c.what;
        for (const Probe& probe : probes)
            mRemoveChangeListener(probe.id);
        probes.clear();
    }
}

// The installed listeners, installed once more, against the project manager's hints, the
// exchange links' column marks and the graphs' worksheet titles.
class InstalledListenersTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        mInstallLayerHooks();
        mProjManSetExists(true);
        mProjManResetHintCounts();
    }
    void TearDown() override {
        mProjManSetExists(false);
        StorageTest::TearDown();
    }
};

TEST_F(InstalledListenersTest, EachNoticeReachesItsSubsystemOnce) {
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    const struct {
        CmChangeKind kind;
        std::vector<INT4> hints; // the project manager's hints, one each
    } cases[] = {
        {CmChangeKind::ColumnData, {}},        {CmChangeKind::Folders, {15}},
        {CmChangeKind::WorksheetEdited, {7}},  {CmChangeKind::WorksheetRenamed, {6, 7}},
        {CmChangeKind::WorksheetAdded, {4}},   {CmChangeKind::WorksheetRemoved, {5}},
        {CmChangeKind::CurrentWorksheet, {8}}, {CmChangeKind::GraphsRetitled, {}},
        {CmChangeKind::VariablesReset, {}},    {CmChangeKind::ConstantValue, {15}},
    };
    const CmString before("Before");
    for (const auto& c : cases) {
        mProjManResetHintCounts();
        mSendChangeNotice({.kind = c.kind, .worksheet = worksheet, .number = 3, .previousTitle = &before});
        for (INT4 hint = 0; hint < 16; ++hint) {
            const auto expected = static_cast<INT4>(std::count(c.hints.begin(), c.hints.end(), hint));
            EXPECT_EQ(mProjManHintCount(hint), expected) << static_cast<INT4>(c.kind) << " hint " << hint;
        }
    }
}

TEST_F(InstalledListenersTest, ColumnNoticesMarkTheExchangeLinksColumns) {
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    for (const INT4 column : {0, 1, 4000, 4001})
        mSendChangeNotice({.kind = CmChangeKind::ColumnData, .worksheet = worksheet, .number = column});
    mSendChangeNotice({.kind = CmChangeKind::Folders, .worksheet = worksheet, .number = 7});
    mSendChangeNotice({.kind = CmChangeKind::ColumnData, .number = 8}); // no worksheet
    for (const INT4 column : {0, 1, 4000, 4001, 7, 8})
        EXPECT_EQ(mDDEIsColumnMarked(column, worksheet), column == 1 || column == 4000) << column;
}

TEST_F(InstalledListenersTest, GraphsFollowTheTitleTheyKnow) {
    CmGraphDoc graph(CmString("before"));
    CmGraphDoc other(CmString("Elsewhere"));
    const CmString before("Before");
    mSendChangeNotice(
        {.kind = CmChangeKind::GraphsRetitled, .worksheet = g_pCurrentWorksheet, .previousTitle = &before});
    EXPECT_EQ(graph.mGetWorksheetTitle().str(), g_pCurrentWorksheet->mGetTitle().str());
    EXPECT_EQ(other.mGetWorksheetTitle().str(), "Elsewhere");
}

} // namespace

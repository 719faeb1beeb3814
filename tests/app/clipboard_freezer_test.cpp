#include "app/startup/clipboard_freezer.h"

#include "host/win/msgbox.h"
#include "services/ksx_message.h"
#include "session/line_store.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace host::clipboard;

namespace {

class ClipboardFreezerTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        mResetSessionView();
        mResetMessageCollector();
        const auto f = mProgramClipboardFormats();
        text = f[0], link = f[1], cells = f[2], session = f[3], graph = f[4];
    }
    void TearDown() override {
        reset();
        mResetSessionView();
        mResetMessageCollector();
    }
    static std::string data(Format format) {
        std::string out;
        return getData(format, out) ? out : std::string("<none>");
    }
    Format text = 0, link = 0, cells = 0, session = 0, graph = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(ClipboardFreezerTest, TheProgramsFormatsAreTheFiveItPutsThere) {
    EXPECT_EQ(text, CF_TEXT);
    EXPECT_EQ(formatName(link), "Link");
    EXPECT_EQ(formatName(cells), "Kestrix Version 2");
    EXPECT_EQ(session, mSessionView().mGetPrivateFormat());
    EXPECT_EQ(formatName(graph), "Kestrix Graph Object");
}

TEST_F(ClipboardFreezerTest, AnotherProgramsDataIsLeftAlone) {
    const Format other = registerFormat("Other Program");
    setData(other, "theirs");
    mKeepClipboardAtExit();
    EXPECT_EQ(data(other), "theirs");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ClipboardFreezerTest, OurDataIsPutBackExceptTheGraphs) {
    setData(text, "1\t2\r\n");
    setData(link, "link");
    setData(cells, std::string(100000, 'c')); // at the limit: nobody is asked
    setData(session, "block");
    setData(graph, "graph");
    setData(registerFormat("Rich Text Format"), "{\\rtf1}");
    mKeepClipboardAtExit();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(data(text), "1\t2\r\n");
    EXPECT_EQ(data(link), "link");
    EXPECT_EQ(data(cells).size(), 100000u);
    EXPECT_EQ(data(session), "block");
    EXPECT_EQ(data(graph), "<none>");
    EXPECT_EQ(data(registerFormat("Rich Text Format")), "<none>");
}

TEST_F(ClipboardFreezerTest, ALargeAmountIsKeptOnlyWhenTheUserSaysYes) {
    struct Case {
        int answer;
        bool kept;
    };
    for (const Case c : {Case{host::IDNO, false}, Case{host::IDYES, true}}) {
        boxes.boxes.clear();
        boxes.answers = {c.answer};
        setData(cells, std::string(200000, 'c'));
        setData(text, "x");
        mKeepClipboardAtExit();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].type, host::MB_YESNO | host::MB_ICONQUESTION);
        EXPECT_EQ(boxes.boxes[0].text.rfind("The clipboard contains a large amount of data.", 0), 0u)
            << boxes.boxes[0].text;
        EXPECT_EQ(data(cells).size(), c.kept ? 200000u : std::string("<none>").size());
        EXPECT_EQ(data(text), c.kept ? "x" : "<none>");
        empty();
    }
}

} // namespace

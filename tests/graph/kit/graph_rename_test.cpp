// Renaming a graph through its dialog: the title is offered selected; OK with a new text renames
// the graph and tells the main window that the project changed; Cancel, an empty text and a
// missing graph change nothing; a long text is cut to 254 characters.
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/rename_graph_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/session_fixture.h"

#include <cstring>

namespace {

class GraphRenameTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        mCreateGraphSegments();
        host::WindowSpec spec;
        spec.proc = [this](const host::Message& m) -> host::LRESULT {
            if (m.message == WM_PROJECTCHANGED)
                ++changed;
            return 0;
        };
        main = host::createWindow(spec);
        host::setMainWindow(main);
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::setMainWindow(0);
        host::destroyWindow(main);
        SessionFixture::TearDown();
    }
    host::WindowId main = 0;
    int changed = 0;
};

TEST_F(GraphRenameTest, TheDialogRenamesOnlyOnOkWithAText) {
    ASSERT_EQ(mGraphWindows().size(), 1u);
    ASSERT_TRUE(mSetGraphWindowTitle(0, "Plot of C2"));
    struct Case {
        const char* what;
        std::string typed;
        uint32_t button;
        bool renamed;
        std::string title;
    };
    const Case cases[] = {
        {"cancel", "Other", host::IDCANCEL, false, "Plot of C2"},
        {"empty", "", host::IDOK, false, "Plot of C2"},
        {"ok", "Scatter", host::IDOK, true, "Scatter"},
        {"long", std::string(300, 'x'), host::IDOK, true, std::string(254, 'x')},
    };
    for (const Case& c : cases) {
        const std::string before = mGraphWindows()[0].title;
        std::string offered;
        int selected = -1, length = -1;
        host::setDialogResponder([&](host::WindowId dlg) {
            offered = host::windowTitle(host::childById(dlg, ged::kRenameGraphEdit));
            host::editSelection(dlg, ged::kRenameGraphEdit, selected, length);
            host::setWindowText(host::childById(dlg, ged::kRenameGraphEdit), c.typed);
            host::clickButton(dlg, c.button);
        });
        const int changesBefore = changed;
        EXPECT_EQ(mRenameGraphWindow(0, main), c.renamed) << c.what;
        EXPECT_EQ(offered, before) << c.what;
        EXPECT_EQ(selected, 0) << c.what;
        EXPECT_EQ(length, static_cast<int>(before.size())) << c.what;
        EXPECT_EQ(mGraphWindows()[0].title, c.title) << c.what;
        EXPECT_EQ(changed - changesBefore, c.renamed ? 1 : 0) << c.what;
    }
    EXPECT_FALSE(mRenameGraphWindow(3, main));
}

} // namespace

// The level dialog of a response-optimizer plot: the limits with their tolerance, a text that is
// no number, and Cancel.
#include "graphdoc/graphdoc_fixture.h"
#include "graphdoc/level_dialog.h"
#include "host/win/window.h"

using namespace ksxtest;

namespace {

using LevelDialog = GraphLibraryTest;

TEST_F(LevelDialog, LimitsAllowATolerance) {
    struct Case {
        double value;
        bool inside;
    };
    const Case cases[] = {{1.0, true},          {0.0, true},     {1.0 + 1e-13, true}, {-1e-13, true},
                          {1.0 + 1e-11, false}, {-1e-11, false}, {2.0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ged::mLevelInDesignSpace(c.value, 0.0, 1.0), c.inside) << c.value;
}

TEST_F(LevelDialog, RefusesWhatIsNotALevelAndStays) {
    ged::CmLevelDialog dialog;
    dialog.value = 0.5;
    dialog.lowerLimit = 0;
    dialog.upperLimit = 1;
    dialog.title = "Level for Temp";
    std::string caption, offered;
    host::setDialogResponder([&](host::WindowId dlg) {
        caption = host::windowTitle(dlg);
        const host::WindowId edit = host::childById(dlg, ged::kLevelEdit);
        offered = host::windowTitle(edit);
        for (const char* typed : {"abc", "1.5", " 0.75 "}) {
            host::setWindowText(edit, typed);
            host::clickButton(dlg, host::IDOK);
        }
    });
    EXPECT_EQ(dialog.DoModal(0), host::IDOK);
    EXPECT_EQ(caption, "Level for Temp");
    EXPECT_EQ(offered, "0.5");
    EXPECT_DOUBLE_EQ(dialog.value, 0.75);
    ASSERT_EQ(boxes->boxes.size(), 2u);
    EXPECT_EQ(boxes->boxes[0].text, "Please enter a number.");
    EXPECT_EQ(boxes->boxes[1].text, "Level value is not in the design space.");

    host::setDialogResponder([&](host::WindowId dlg) {
        host::setWindowText(host::childById(dlg, ged::kLevelEdit), "0.25");
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(0), host::IDCANCEL);
    EXPECT_DOUBLE_EQ(dialog.value, 0.75);
}

} // namespace

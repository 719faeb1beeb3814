// Overlaid Contour Plot: the responses chosen (1 to 10, each with a model of two or more
// factors), the axis factors, and the contours of each response, which stay with a response that
// stays in the list; the record keeps them.
#include "doe/core/design_block.h"
#include "doe/dialogs/overlaid_contour_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Step = std::function<void(host::WindowId)>;

class OverlaidContourDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        design.type = DESIGN_CENTRAL_COMPOSITE;
        design.factorCount = 3;
        for (const char* name : {"A", "B", "C"}) {
            CmDesignFactor f;
            f.name = name;
            f.low = -1;
            f.high = 1;
            design.factors.push_back(f);
        }
        // C10 to C20 with A and B; C21 with C alone.
        CmDOEFittedModel m;
        m.terms = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        for (INT4 c = 10; c <= 20; ++c) {
            m.key = c;
            models.entries.push_back(m);
        }
        m.key = 21;
        m.terms = {0, 0, 1, 0, 0, 0, 0, 0, 0};
        models.entries.push_back(m);
        plot.settings.kind = 2;
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    bool run(std::vector<Step> steps) {
        std::size_t next = 0;
        host::setDialogResponder([&steps, &next](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
        CmRSPlotOptimizeDlg dialog(
            design, models, plot,
            [](const std::string& name) {
                return name.size() > 1 && name[0] == 'Y' ? std::stoi(name.substr(1)) : 0;
            },
            [](INT4 c) { return "Y" + std::to_string(c); });
        return dialog.mDoModal(0);
    }
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    CmDesignBlock design;
    CmDOEFittedModels models;
    ContourPlotRecord plot;
    ksxtest::BoxRecorder boxes;
};

TEST_F(OverlaidContourDialogTest, TheResponsesAndAxesChosen) {
    struct Case {
        std::string responses;
        int y;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", 1, "You must select between 1 and 10 response columns."},
        {"Y10 Y11 Y12 Y13 Y14 Y15 Y16 Y17 Y18 Y19 Y20", 1,
         "You must select between 1 and 10 response columns."},
        {"Y21", 1, "The model for the selected response does not contain two or more factors."},
        {"Y10", 0, "Factors for the X-Axis and the Y-Axis must be different."},
        {"Y10 Y11", 2, "The model for the selected response does not contain the Y-Axis factor."},
        {"Q5", 1, "Q5 is not a response with a fitted model."},
        {"Y10 Y11", 1,
         "The low and high values for each response have not been specified in the Contours dialog."},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        plot = ContourPlotRecord{};
        EXPECT_FALSE(run({[&c](host::WindowId d) {
            text(d, kOCResponses, c.responses);
            host::listSetSelection(d, kOCYAxis, c.y);
            host::clickButton(d, host::IDOK);
            host::clickButton(d, host::IDCANCEL);
        }}));
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.responses;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
}

TEST_F(OverlaidContourDialogTest, ContoursStayWithTheirResponses) {
    // Contours for Y10 and Y11, one of them refused first (low not below high).
    EXPECT_TRUE(run({[](host::WindowId d) {
                         text(d, kOCResponses, "Y10 Y11");
                         host::clickButton(d, kOCContours);
                         host::clickButton(d, host::IDOK);
                     },
                     [](host::WindowId d) {
                         text(d, kOCLowFirst, "1");
                         text(d, kOCHighFirst, "1");
                         text(d, kOCLowFirst + 1, "2");
                         text(d, kOCHighFirst + 1, "3.5");
                         host::clickButton(d, host::IDOK);
                         text(d, kOCHighFirst, "2");
                         host::clickButton(d, host::IDOK);
                     }}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "High values must be greater than low values.");
    EXPECT_EQ(plot.settings.responses, (std::vector<INT4>{10, 11}));
    EXPECT_EQ(plot.settings.upperBounds, (std::vector<double>{2, 3.5}));
    // The record keeps them.
    const ContourPlotRecord back = mDecodeContourPlotRecord(mEncodeContourPlotRecord(plot, {}));
    EXPECT_EQ(back.settings.responses, (std::vector<INT4>{10, 11}));
    EXPECT_EQ(back.settings.lowerBounds, (std::vector<double>{1, 2}));
    EXPECT_EQ(back.settings.upperBounds, (std::vector<double>{2, 3.5}));

    // Y11 stays with its contours, Y12 joins without: OK asks for the contours again.
    boxes.boxes.clear();
    std::string low, high;
    EXPECT_FALSE(run({[](host::WindowId d) {
                          text(d, kOCResponses, "Y11 Y12");
                          host::clickButton(d, host::IDOK);
                          host::clickButton(d, kOCContours);
                          host::clickButton(d, host::IDCANCEL);
                      },
                      [&low, &high](host::WindowId d) {
                          low = host::windowTitle(host::childById(d, kOCLowFirst));
                          high = host::windowTitle(host::childById(d, kOCHighFirst + 1));
                          host::clickButton(d, host::IDCANCEL);
                      }}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The low and high values for each response have not been specified in the Contours dialog.");
    EXPECT_EQ(low, "2");
    EXPECT_EQ(high, "");
}

} // namespace

// Output and graph titles: lists of column names fitted into the title templates.
#include "session/output_titles.h"
#include "support/scan_fixture.h"
#include "worksheet/engine_words.h"

#include <string>

using namespace ksxtest;

namespace {

class TitlesTest : public ScanTest {
protected:
    static std::string title() {
        std::string text = mCapturedSessionLink().titleText;
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST_F(TitlesTest, NamesAreCutSoThatTheTitleFits) {
    nameColumn(1, "Yield");
    nameColumn(2, "TemperatureOfReactor");
    nameColumn(3, "PressureOfTheReactor");
    const INT4 two[] = {2, 3};
    mSetTitleOneVersusList(29040, 1, two, 2);
    EXPECT_EQ(title(), "Regression Analysis: Yield versus TemperatureOfRea, PressureOfTheRea");

    INT4 twelve[12];
    for (INT4 i = 0; i < 12; ++i) {
        twelve[i] = 10 + i;
        nameColumn(10 + i, ("Predictor_Number_" + std::to_string(10 + i)).c_str());
    }
    // names cut to fit never print alike: they keep as much as tells them apart
    mSetTitleOneVersusList(29040, 1, twelve, 12);
    EXPECT_EQ(title(), "Regression Analysis: Yield versus Predictor_Number_10, Predictor_Number_11, ...");
    EXPECT_LE(title().size(), 80u);
}

TEST_F(TitlesTest, NamesThatStartAlikeTakeTheShortFormWhenTheirDistinctWidthDoesNotFit) {
    nameColumn(1, "ResponseVariableLongName");
    INT4 predictors[12];
    for (INT4 i = 0; i < 12; ++i) {
        predictors[i] = 2 + i;
        nameColumn(2 + i,
                   ("PredictorNumber" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "L").c_str());
    }
    // told apart only by their 17th character, the names would need 58 of the title's 51
    // characters even in the short form: the title takes the short form at 12 characters, whole
    for (const INT4 count : {3, 5, 12}) {
        SCOPED_TRACE(count);
        mSetTitleOneVersusList(29040, 1, predictors, count);
        EXPECT_EQ(title(), "Regression Analysis: ResponseVari versus PredictorNum, PredictorNum, ...");
    }
    // one list whose names start alike: the names that fit whole at the width that tells them
    // apart, then "..."
    mSetTitleOneList(29013, predictors, 12);
    EXPECT_EQ(title(), "Descriptive Statistics: PredictorNumber01, PredictorNumber02, ...");
}

TEST_F(TitlesTest, UnnamedColumnsAndFirstListOnly) {
    const INT4 responses[] = {4, 5};
    mSetTitleFirstList(29016, responses, 2);
    EXPECT_EQ(title(), "Fractional Factorial Fit: C4, C5");
    mSetTitleOneList(29013, responses, 2);
    EXPECT_EQ(title(), "Descriptive Statistics: C4, C5");
    mSetColumnStatisticTitle(2, 7);
    EXPECT_EQ(title(), "Mean of C7");
    const INT4 first[] = {1}, second[] = {2, 3};
    mSetTitleOneVersusLists(29079, 9, first, 1, second, 2, 6, 0);
    EXPECT_EQ(title(), "Regression for Mixtures: C9 versus C1, C6, C2, C3");
}

TEST_F(TitlesTest, OneListFillsItsRoom) {
    nameColumn(1, std::string(31, 'A').c_str());
    nameColumn(2, std::string(31, 'B').c_str());
    const INT4 both[] = {1, 2};
    std::string out;
    mFitVariableList(both, 2, 64, out);
    EXPECT_EQ(out, std::string(31, 'A').append(", ").append(31, 'B'));
    mFitVariableList(both, 2, 63, out);
    EXPECT_EQ(out, std::string(16, 'A').append(", ").append(16, 'B'));
    mFitVariableList(both, 2, 10, out);
    EXPECT_EQ(out, std::string(12, 'A').append(", ").append(12, 'B'));
}

TEST_F(TitlesTest, GraphTitlesGoToTheRequestUnlessAGeneratedRequestRuns) {
    nameColumn(1, "Height");
    static std::string received;
    received.clear();
    mSetGraphTitleSink([](const std::string& text) { received = text; });
    mAddGraphTitle(mPlotTitle(1, 2));
    EXPECT_EQ(received, "Plot Height * C2<");
    received.clear();
    g_EngineWords.graphRequestActive = 1;
    mAddGraphTitle(mPlotTitle(1, 2));
    EXPECT_EQ(received, "");
    g_EngineWords.graphRequestActive = 0;
    mSetGraphTitleSink(nullptr);

    EXPECT_EQ(mChartTitle(2, 1, 3, false), "Chart Mean( Height ) * C3");
    EXPECT_EQ(mChartTitle(8, 3, 3, false), "Chart C3");
    EXPECT_EQ(mBoxplotTitle(1, 4, true), "Boxplot C4 * Height");
    EXPECT_EQ(mControlChartTitle(1, 1), "X-bar Chart: Height");
    const INT4 three[] = {1, 2, 3};
    EXPECT_EQ(mSimplexTitle(three), "Simplex Plot for Height, C2, C3");
}

} // namespace

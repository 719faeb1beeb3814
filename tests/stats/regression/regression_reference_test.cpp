// REGRESS against reference values computed once with R (lm, summary.lm, anova, hatvalues,
// rstandard, rstudent, cooks.distance, dffits, predict) on a table of data sets: plain,
// weighted, with missing values, on a row subset, without the constant term and with a nearly
// collinear predictor.
#include "regression_session.h"
#include "support/missing.h"
#include "support/text_search.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>

using namespace ksxtest;

namespace {

const std::vector<double> kY = {25.3, 30.1, 22.8, 41.9, 35.2, 39.8, 50.1, 27.7, 55.0, 37.4, 31.8, 44.6};
const std::vector<double> kX1 = {2.1, 3.4, 1.7, 5.6, 4.4, 6.1, 7.3, 2.9, 8.2, 5.0, 3.8, 6.6};
const std::vector<double> kX2 = {10.5, 12.1, 9.8, 15.2, 13.3, 14.1, 18.0, 11.7, 19.5, 13.9, 12.2, 16.4};
const std::vector<double> kX3 = {0.3, -1.2, 0.8, 2.2, -0.4, 1.1, 0.0, -2.0, 1.7, 0.9, -0.6, 1.4};
const std::vector<double> kW = {1, 2, 0.5, 1.5, 1, 3, 2, 1, 0.5, 1, 2, 1.5};

struct Reference {
    const char* name;
    const char* subcommands;       // between the main line and the storage subcommands
    std::vector<INT4> excluded;    // rows outside the row mask
    std::vector<INT4> missingRows; // rows R did not use (missing values)
    std::vector<double> coef, se;
    double s;
    std::vector<double> seqss; // model order; the constant's first when fitted
    std::vector<double> hat, sres, tres, cook, dffits;
};

// Values printed by R with 17 significant digits.
const Reference kCases[] = {
    {"plain",
     "",
     {},
     {},
     {-0.59267805402178009, 1.7686208373121282, 2.0789565695163876, 0.3004349284183373},
     {1.8549789667726948, 0.36904288367520455, 0.25217454611543194, 0.14926588004142313},
     0.51812699256447736,
     {1067.237873674728, 17.376090946079742, 1.0875574024666559},
     {0.31825905387896569, 0.22528297690930771, 0.46443812938325135, 0.31930439483196976, 0.12398821856036644,
      0.76531725030541697, 0.38061536000734097, 0.4265549585952968, 0.50340565147842253, 0.1228973754890363,
      0.17631137625774385, 0.17362525430288134},
     {0.60635057207660326, -0.25323235983560533, -0.60156652115193154, 0.76566625163768798,
      0.99145140086613448, -0.15806702627238922, 0.88414234822935045, -1.4253434031500212,
      0.10844261912171439, -0.037741490287816586, 1.0397068016448476, -2.1140283075289115},
     {0.5806895173526182, -0.23783231183948789, -0.57588995687067379, 0.74399395091866105,
      0.99024798209126974, -0.14808959782911474, 0.87067080115212137, -1.5436175517098811,
      0.10151342026415298, -0.035307074877416647, 1.045774224094322, -2.976583527468184},
     {0.042909057996333322, 0.0046619079095036944, 0.078455888156483453, 0.068749725467230918,
      0.034781903299108775, 0.0203696191456956, 0.12009094808555723, 0.37780023342709457,
      0.0029802748583733305, 4.9896524550769633e-05, 0.05784676098343277, 0.23474560160607419},
     {0.39675707547012778, -0.12825180797513702, -0.53628865966297656, 0.50956005901699719,
      0.37254539772260631, -0.2674266727001639, 0.68252241672977632, -1.3313164695758815, 0.10220722984459846,
      -0.013216237595109948, 0.48383420414743011, -1.364382069004032}},
    {"weighted",
     "WEIGHTS C5;",
     {},
     {},
     {-0.67027624608076963, 1.7323322852308936, 2.0995607269201915, 0.28209112457886121},
     {1.5764551774493629, 0.31499632392523336, 0.2110020179464962, 0.16209861532975095},
     0.61457878029702595,
     {1083.2412905375563, 36.48686277472666, 1.1438665407731983},
     {0.34128695228797851, 0.3231547754845559, 0.25355998794424195, 0.45662736817637661, 0.080627672540852416,
      0.89119226777878902, 0.62009267169886917, 0.29716644813336862, 0.22335692231336574,
      0.081978868417878228, 0.22322885462929382, 0.20772721059443033},
     {0.40570133684787446, -0.51976397088318926, -0.36762769236925508, 0.90644672257285952,
      0.74105924294154846, -0.094470797928429551, 1.2400598238048273, -1.2696497252272501,
      0.057656672067165918, -0.049522541733277907, 1.1540910001015057, -2.2183719973315759},
     {0.38346408511928493, -0.49461785225685256, -0.34682629729711889, 0.89511504531664698,
      0.71828961296925753, -0.088418673046805618, 1.2906239639578403, -1.3290791457777835,
      0.05394408726683915, -0.04633119821864852, 1.1824665662257901, -3.3449593493353045},
     {0.021319465159198841, 0.032245830079798726, 0.011477366665196043, 0.17261906181871847,
      0.012040334742107191, 0.018274555691323278, 0.62748624600033898, 0.17039433127889975,
      0.00023901056167726953, 5.4751384176516023e-05, 0.095692381647476385, 0.32257254941421853},
     {0.27601736410093164, -0.34176720903159791, -0.2021412397961308, 0.82056113929592012,
      0.21271393127566979, -0.25304619913079013, 1.6488805251714547, -0.86422034801850367,
      0.028928959919107836, -0.013845165536351242, 0.6338952439062423, -1.7127744220396663}},
    {"missing",
     "",
     {},
     {4, 9},
     {0.17816822568284571, 1.9117442144479266, 1.9710452239444645, 0.2060789896900154},
     {2.554720698126689, 0.46652228258716461, 0.33855084213158082, 0.20154891711000009},
     0.56805189309860726,
     {663.51617769063421, 10.986373188991395, 0.33735140085669602},
     {0.35921660419743384, 0.24659077371941179, 0.54281564842735797, 0.12454281905750794, 0.80094770901744539,
      0.6564598231491876, 0.48666961148598836, 0.17132500747358725, 0.20065345736690657, 0.41077854610517361},
     {0.76832053451531024, -0.36597865679865405, -0.28441147423843777, 0.89874869477803521,
      -0.22977019093961695, 1.4635455517940428, -1.6494098664764667, 0.15492161543386299, 0.85473924473430818,
      -1.8560923706708203},
     {0.73865477892599551, -0.33788392043957527, -0.26139899050521581, 0.88195300555498224,
      -0.2106794659509314, 1.6661273648722752, -2.0366353420886347, 0.14170714566914128, 0.8326015311804722,
      -2.5965449203230064},
     {0.082731337031223304, 0.010959668431789421, 0.024010170152126746, 0.028727665580775549,
      0.053108539946354151, 1.0232532044407825, 0.64481397176586008, 0.0012405108549806928,
      0.045847836271329143, 0.60043829347430033},
     {0.55304960775585243, -0.19330383452679217, -0.28482913246956298, 0.33264985296332789,
      -0.42261090595563716, 2.3031567985197166, -1.9830419567958337, 0.064433246429177957,
      0.41715070167028456, -2.1680058080919902}},
    {"subset",
     "",
     {2, 7, 11},
     {},
     {-0.42775121966549418, 1.7309666764332623, 2.0690780408010281, 0.40287871421408944},
     {2.2206151680039574, 0.41513592290953744, 0.29256867731981068, 0.19702475825759458},
     0.56692014617850051,
     {822.26693121693143, 15.60222645008802, 1.3438500722655282},
     {0.34492032447366622, 0.51933710293605628, 0.33357770919239899, 0.22680222345994611, 0.81784268386323922,
      0.72597294713544325, 0.69010385363840709, 0.13594380434810072, 0.20549935095274235},
     {0.53729795933315139, -0.7992976972656789, 0.64394161033836594, 1.3117519274708394, 0.21361935530355217,
      -0.99238039904382469, 0.6397722594926174, 0.095150426406248476, -1.7682531983155139},
     {0.49507877135897188, -0.76548975058625768, 0.60143784301160419, 1.4487407515659791, 0.19194487404006155,
      -0.99050255889448313, 0.5971952552721187, 0.085182284219516485, -2.5838840856990242},
     {0.038001002307455137, 0.17257023220956161, 0.051889620454739854, 0.12618279474316843,
      0.05122056478124367, 0.65226392805574185, 0.2278710197505816, 0.00035610569335484555,
      0.20218322118614065},
     {0.35924161063294024, -0.79568973572607804, 0.42551463750395613, 0.78463744906686894,
      0.40671303881230769, -1.6122006820259438, 0.89118011406519293, 0.033787650809165293,
      -1.3141082027632003}},
    {"noconstant",
     "NOCONSTANT;",
     {},
     {},
     {1.8739959007366018, 2.000525455230818, 0.29844766654223487},
     {0.15711521399776279, 0.054782122546649034, 0.14150126101770566},
     0.49160166703039299,
     {16971.415066357102, 371.42479972722293, 1.0750841244285325},
     {0.31449448611824321, 0.22460152204103673, 0.46434460737841993, 0.31240910730627169, 0.11684708534669164,
      0.1730534755188213, 0.28995982518381946, 0.41789686636503703, 0.29246758352754293, 0.095156809486119681,
      0.12517286619067872, 0.1735957655373174},
     {0.66226505117294043, -0.27676164713625434, -0.63841942199592605, 0.83664484394086935,
      1.0104329513571588, -0.37373425869111099, 0.99065543738006456, -1.449967657266175, 0.27962097731222318,
      -0.098125612726370701, 0.98187886763858812, -2.226043501434853},
     {0.64018325406592558, -0.26205089468836085, -0.61601788208794317, 0.82138434563587492,
      1.0117601603368369, -0.35512654267071608, 0.9895056933861196, -1.5615449896358702, 0.26478184643102448,
      -0.092563242459320905, 0.97968231744351508, -3.1306452252556376},
     {0.067072501347979749, 0.0073956833668282276, 0.11777303078944328, 0.10601189391889711,
      0.045027281110602307, 0.0097433311703349051, 0.13359152497188428, 0.50311185711176865,
      0.010773321945285819, 0.00033752819603687713, 0.0459814352912504, 0.34697056476058435},
     {0.4336160523102553, -0.14103585061600385, -0.57354933648599171, 0.55366007430348507,
      0.36801757812226055, -0.16245556133080019, 0.63233285970719144, -1.3230890946837468,
      0.17023697892656595, -0.030017314416312467, 0.37057766919789625, -1.4348521457801311}},
};

void expectClose(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                 const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i])) { // any value
            EXPECT_LT(actual[i], M) << what << " row " << i + 1;
            continue;
        }
        if (expected[i] >= M) {
            EXPECT_GE(actual[i], M) << what << " row " << i + 1;
            continue;
        }
        EXPECT_NEAR(actual[i], expected[i], tolerance * std::max(1.0, std::fabs(expected[i])))
            << what << " row " << i + 1;
    }
}

// R's per-row values spread over all rows, the missing value in rows R left out. A leverage
// depends on the predictors only: a row without a response still has one (NaN: any value).
std::vector<double> allRows(const std::vector<double>& used, const Reference& c, bool leverage = false) {
    std::vector<double> out;
    std::size_t next = 0;
    for (INT4 row = 1; row <= static_cast<INT4>(kY.size()); ++row) {
        const bool out1 = std::find(c.excluded.begin(), c.excluded.end(), row) != c.excluded.end();
        const bool out2 = std::find(c.missingRows.begin(), c.missingRows.end(), row) != c.missingRows.end();
        if (leverage && row == 4 && out2)
            out.push_back(std::nan(""));
        else
            out.push_back(out1 || out2 ? M : used[next++]);
    }
    return out;
}

class RegressionReferenceTest : public RegressionSessionTest,
                                public ::testing::WithParamInterface<Reference> {};

TEST_P(RegressionReferenceTest, AgreesWithR) {
    const Reference& c = GetParam();
    std::vector<double> y = kY, x2 = kX2;
    if (!c.missingRows.empty()) {
        y[3] = M;  // row 4: no response
        x2[8] = M; // row 9: a predictor missing
    }
    setColumn(1, y);
    setColumn(2, kX1);
    setColumn(3, x2);
    setColumn(4, kX3);
    setColumn(5, kW);
    mSetConstantByRef(1, 0.0); // STDE stores into a defined constant
    if (!c.excluded.empty()) {
        std::vector<INT4> flags(kY.size(), 1);
        for (INT4 row : c.excluded)
            flags[static_cast<std::size_t>(row - 1)] = 0;
        mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags(flags);
    }
    std::vector<std::string> lines = {"REGRESS C1 3 C2 C3 C4;"};
    if (*c.subcommands != '\0')
        lines.push_back(c.subcommands);
    for (const char* s : {"COEF C10;", "SECO C11;", "STDE K1;", "HI C12;", "SRES C13;", "TRES C14;",
                          "COOK C15;", "DFITS C16;", "FITS C17;", "RESI C18."})
        lines.push_back(s);
    const std::string out = joined(run(lines));
    const std::string name = c.name;
    expectClose(column(10), c.coef, 1e-11, name + " coef");
    expectClose(column(11), c.se, 1e-11, name + " se");
    EXPECT_NEAR(constant(1), c.s, 1e-12) << name;
    expectClose(column(12), allRows(c.hat, c, true), 1e-11, name + " hi");
    expectClose(column(13), allRows(c.sres, c), 1e-10, name + " sres");
    expectClose(column(14), allRows(c.tres, c), 1e-10, name + " tres");
    expectClose(column(15), allRows(c.cook, c), 1e-10, name + " cook");
    expectClose(column(16), allRows(c.dffits, c), 1e-10, name + " dfits");
    // fits plus residuals give the response back wherever a residual exists
    const std::vector<double> fits = column(17), resid = column(18), yy = column(1);
    for (std::size_t i = 0; i < fits.size(); ++i)
        if (resid[i] < M) {
            EXPECT_NEAR(fits[i] + resid[i], yy[i], 1e-10) << name << " row " << i + 1;
        }
    if (c.missingRows.size() == 2) {
        EXPECT_LT(fits[3], M) << "a row without a response still gets its fit";
        EXPECT_GE(resid[3], M);
        EXPECT_GE(fits[8], M) << "a row with a missing predictor gets no fit";
    }
    EXPECT_NE(out.find("Analysis of Variance"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(DataSets, RegressionReferenceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RegressionPrintedTest : public RegressionSessionTest {
protected:
    void SetUp() override {
        RegressionSessionTest::SetUp();
        setColumn(1, kY);
        setColumn(2, kX1);
        setColumn(3, kX2);
        setColumn(4, kX3);
    }
};

TEST_F(RegressionPrintedTest, SummaryPressVifAndDurbinWatson) {
    const std::string out = joined(run({"REGRESS C1 3 C2 C3 C4;", "VIF;", "DW;", "PRESS."}));
    // summary(lm): s 0.518127, R-Sq 99.80257882%, adj 99.72854588%; PRESS 4.01025516;
    // VIF 23.858796, 22.704838, 1.405095; Durbin-Watson 2.1351956; F 1348.083 P 3.7e-11
    EXPECT_TRUE(has(out, "S = 0.5181")) << out;
    EXPECT_TRUE(has(out, "R-Sq = 99.8%")) << out;
    EXPECT_TRUE(has(out, "R-Sq(adj) = 99.7%")) << out;
    EXPECT_TRUE(has(out, "PRESS = 4.01026")) << out;
    EXPECT_TRUE(has(out, "Durbin-Watson statistic = 2.14")) << out;
    EXPECT_TRUE(has(out, "      23.9")) << out;
    EXPECT_TRUE(has(out, "      22.7")) << out;
    EXPECT_TRUE(has(out, "       1.4")) << out;
    EXPECT_TRUE(has(out, "1348.08 3.74E-11")) << out;
}

TEST_F(RegressionPrintedTest, PredictionIntervalsAgreeWithR) {
    run({"REGRESS C1 3 C2 C3 C4;", "PREDICT 4 13 0.5;", "PFIT C20;", "PSDF C21;", "CLIM C22 C23;",
         "PLIM C24 C25;", "PREDICT 9.5 25 3;", "CONF 90;", "CLIM C26 C27."});
    // predict(fit, newdata, interval = "confidence" / "prediction", se.fit = TRUE)
    expectClose(column(20), {33.658458163148943}, 1e-10, "fit");
    expectClose(column(21), {0.17731139267279292}, 1e-10, "se fit");
    expectClose(column(22), {33.24957735842667}, 1e-9, "lower CI");
    expectClose(column(23), {34.067338967871216}, 1e-9, "upper CI");
    expectClose(column(24), {32.395628922433815}, 1e-9, "lower PI");
    expectClose(column(25), {34.921287403864071}, 1e-9, "upper PI");
    expectClose(column(26), {66.793804783957896}, 1e-9, "lower 90% CI");
}

TEST_F(RegressionPrintedTest, NearlyCollinearPredictorIsFittedLikeR) {
    setColumn(5, {12.600099999999999, 15.4999, 11.5001, 20.799899999999997, 17.700100000000003, 20.1999,
                  25.3001, 14.5999, 27.700099999999999, 18.899899999999999, 16.0001, 22.9999});
    const std::string out = joined(run({"REGRESS C1 3 C2 C3 C5;", "COEF C10;", "SECO C11;", "HI C12."}));
    // lm(y ~ x1 + x2 + x4) with x4 = x1 + x2 + 1e-4 (+1, -1, ...): condition number about 1e8
    expectClose(column(10),
                {0.93190842700641174, -3000.1296022567108, -3000.5655443372007, 3002.3779876172725}, 1e-6,
                "coef");
    expectClose(column(11), {2.0806580480261525, 1702.6104588782871, 1702.8864025561713, 1702.7743422863937},
                1e-6, "se");
    expectClose(column(12),
                {0.30203303137733739, 0.25190554032631113, 0.34508029323978023, 0.21246479328408902,
                 0.19660578869827849, 0.76745316774490246, 0.34922542591230865, 0.3747901838298473,
                 0.5250669941641849, 0.16918284183089416, 0.27320572065254123, 0.23298621893952509},
                1e-8, "hi");
}

TEST_F(RegressionPrintedTest, ConstantPredictorIsRemovedAndTheRestFitted) {
    setColumn(6, std::vector<double>(12, 4.0));
    const std::string out = joined(run({"REGRESS C1 4 C2 C6 C3 C4;", "COEF C10."}));
    EXPECT_TRUE(has(out, "* C6 is (essentially) constant")) << out;
    EXPECT_TRUE(has(out, "* C6 has been removed from the equation")) << out;
    expectClose(column(10),
                {-0.59267805402178009, 1.7686208373121282, 2.0789565695163876, 0.3004349284183373}, 1e-11,
                "coef");
}

TEST_F(RegressionPrintedTest, PureErrorAgreesWithTheSaturatedModel) {
    setColumn(7, {2.1, 2.5, 3.9, 4.4, 6.2, 5.8, 8.1, 10.3, 9.6, 12.5});
    setColumn(8, {1, 1, 2, 2, 3, 3, 4, 5, 5, 6});
    const std::string out = joined(run({"REGRESS C7 1 C8;", "PURE."}));
    // anova(lm(y ~ x), lm(y ~ factor(x))): pure error SS 0.53 on 4 df, F 0.5448, P 0.7146
    EXPECT_TRUE(has(out, "  Pure Error       4")) << out;
    EXPECT_TRUE(has(out, "0.54    0.715")) << out;
    EXPECT_TRUE(has(out, "2 rows with no replicates")) << out;
}

} // namespace

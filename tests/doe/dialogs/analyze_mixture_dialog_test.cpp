// Analyze Mixture Design and the mixture plot dialogs: the terms a mixture model may hold, the analysis
// record's mixture fields kept byte for byte, the checks of the dialog and its pages, the MixRegress command
// it queues (the same output as the text typed at the prompt) with the model stored for each response, and
// its settings through SAVE and RETRIEVE in a second process; the mixture plot settings record kept byte for
// byte, the Simplex Design Plot and Response Trace Plot dialogs with their checks and queued plots.
#include "commands/command_registration.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/core/mixture_analysis.h"
#include "doe/core/mixture_plot_record.h"
#include "doe/core/stored_models.h"
#include "doe/dialogs/analyze_mixture_dialog.h"
#include "doe/dialogs/mixture_plot_dialogs.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

CmDesignBlock mixtureDesign(INT4 components) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.version = "DOE_VERSION_3";
    d.factorCount = static_cast<UINT2>(components);
    d.factors.assign(static_cast<std::size_t>(components), CmDesignFactor{});
    const char* names[] = {"Sand", "Silt", "Clay", "Loam"};
    for (INT4 i = 0; i < components; ++i) {
        d.factors[static_cast<std::size_t>(i)].name = i < 4 ? names[i] : "X" + std::to_string(i);
        d.factors[static_cast<std::size_t>(i)].low = 0;
        d.factors[static_cast<std::size_t>(i)].high = 1;
    }
    d.mixtureTotals = {1.0};
    d.storeDesign = true;
    return d;
}

std::vector<std::string> names(const std::vector<MixtureTerm>& terms, bool chosenOnly) {
    std::vector<std::string> out;
    for (const MixtureTerm& t : terms)
        if (!chosenOnly || t.chosen)
            out.push_back(t.name);
    return out;
}

TEST(MixtureTermsTest, TheTermsOfEachComponentModel) {
    const CmDesignBlock three = mixtureDesign(3);
    // Quadratic: the linear and blending terms are chosen; the list holds every group.
    const std::vector<MixtureTerm> quadratic = mListMixtureTerms(three, 0, 2, 1, 1, false);
    EXPECT_EQ(names(quadratic, true),
              (std::vector<std::string>{"A:Sand", "B:Silt", "C:Clay", "AB", "AC", "BC"}));
    EXPECT_EQ(names(quadratic, false),
              (std::vector<std::string>{"A:Sand", "B:Silt", "C:Clay", "AB", "AC", "BC", "ABC", "AB(A-B)",
                                        "AC(A-C)", "BC(B-C)", "AABC", "ABBC", "ABCC", "AB(A-B)sq",
                                        "AC(A-C)sq", "BC(B-C)sq", "(1/A)", "(1/B)", "(1/C)"}));
    EXPECT_EQ(names(mListMixtureTerms(three, 0, 4, 1, 1, true), true),
              (std::vector<std::string>{"A:Sand", "B:Silt", "C:Clay", "AB", "AC", "BC", "ABC", "AB(A-B)",
                                        "AC(A-C)", "BC(B-C)", "(1/A)", "(1/B)", "(1/C)"}));
    EXPECT_EQ(
        names(mListMixtureTerms(three, 0, 5, 1, 1, false), true),
        (std::vector<std::string>{"A:Sand", "B:Silt", "C:Clay", "AB", "AC", "BC", "AABC", "ABBC", "ABCC"}));
    // Four components, Full Quartic: the six squared-difference pairs, then ABCD.
    const std::vector<std::string> four = names(mListMixtureTerms(mixtureDesign(4), 0, 6, 1, 1, false), true);
    ASSERT_GE(four.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(four.end() - 7, four.end()),
              (std::vector<std::string>{"AB(A-B)sq", "AC(A-C)sq", "AD(A-D)sq", "BC(B-C)sq", "BD(B-D)sq",
                                        "CD(C-D)sq", "ABCD"}));
    // Two components offer Linear and Quadratic, yet list the pair's cubic and quartic terms.
    EXPECT_EQ(mMixtureOrderCount(mixtureDesign(2)), 2);
    EXPECT_EQ(names(mListMixtureTerms(mixtureDesign(2), 0, 2, 1, 1, false), false),
              (std::vector<std::string>{"A:Sand", "B:Silt", "AB", "AB(A-B)", "AB(A-B)sq", "(1/A)", "(1/B)"}));
    // Eleven components: no full cubic, special or full quartic terms.
    const CmDesignBlock eleven = mixtureDesign(11);
    EXPECT_EQ(mMixtureOrderCount(eleven), 3);
    for (const MixtureTerm& t : mListMixtureTerms(eleven, 0, 3, 1, 1, false))
        EXPECT_TRUE(t.type == TERM_WRITTEN || t.type == TERM_INVERSE) << t.name;
    // A component without its linear term is refused.
    std::vector<MixtureTerm> missing = quadratic;
    missing[1].chosen = false;
    EXPECT_EQ(mCheckChosenTerms(three, missing), static_cast<UINT4>(MSG_MIX_ALL_COMPONENTS));
    EXPECT_EQ(mCheckChosenTerms(three, quadratic), 0u);
}

TEST(MixtureTermsTest, ProcessVariableAndAmountTerms) {
    CmDesignBlock d = mixtureDesign(3);
    CmDesignFactor pv;
    pv.name = "Temp";
    d.processVariables = {pv, pv};
    const std::vector<MixtureTerm> terms = mListMixtureTerms(d, 1, 2, 1, 1, false);
    const std::vector<std::string> chosen = names(terms, true);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "A*X1"), 1);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "AB*X2"), 1);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "A*X1*X2"), 0);
    const std::vector<std::string> all = names(terms, false);
    EXPECT_EQ(std::count(all.begin(), all.end(), "X1:Temp"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "(1/A)*X1*X2"), 1);
    EXPECT_EQ(mLargestProcessOrder(d), 2);
    d.processVariables = {};
    d.mixtureTotals = {1, 2};
    const std::vector<std::string> amount = names(mListMixtureTerms(d, 2, 2, 1, 2, false), true);
    EXPECT_EQ(std::count(amount.begin(), amount.end(), "AB*T"), 1);
    EXPECT_EQ(std::count(amount.begin(), amount.end(), "AB*TT"), 1);
}

TEST(MixtureAnalysisRecordTest, FieldsKeptAndOtherBytesUntouched) {
    std::vector<uint8_t> base(5392);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<uint8_t>(i * 11 + 5);
    CmMixtureAnalysis m;
    m.modelKind = 2;
    m.pseudo = true;
    m.method = 1;
    m.forceTerms = {0, 1, 2};
    m.enterTerms = {4};
    m.alphaEnter = 0.15;
    m.alphaRemove = 0.2;
    m.best = 3;
    m.componentOrder = 4;
    m.inverse = true;
    m.processOrder = 2;
    m.amountOrder = 2;
    const std::vector<uint8_t> record = mEncodeMixtureAnalysis(m, {});
    ASSERT_EQ(record.size(), 5392u);
    // Decoding and encoding again changes no byte, those of other settings included.
    const std::vector<uint8_t> over = mEncodeMixtureAnalysis(m, base);
    EXPECT_EQ(mEncodeMixtureAnalysis(mDecodeMixtureAnalysis(over), over), over);
    EXPECT_EQ(over[0], base[0]);
    EXPECT_EQ(over[4000], base[4000]);
    const CmMixtureAnalysis back = mDecodeMixtureAnalysis(record);
    EXPECT_EQ(back.modelKind, 2);
    EXPECT_TRUE(back.pseudo);
    EXPECT_EQ(back.method, 1);
    EXPECT_EQ(back.forceTerms, m.forceTerms);
    EXPECT_EQ(back.enterTerms, m.enterTerms);
    EXPECT_EQ(back.alphaEnter, 0.15);
    EXPECT_EQ(back.alphaRemove, 0.2);
    EXPECT_EQ(back.best, 3);
    EXPECT_EQ(back.componentOrder, 4);
    EXPECT_TRUE(back.inverse);
    EXPECT_EQ(back.processOrder, 2);
    EXPECT_EQ(back.amountOrder, 2);
    EXPECT_EQ(record[4324], 2); // the mixture-model kind, little-endian
    EXPECT_EQ(record[4336], 1); // the stepwise method
    for (INT4 method = 0; method < 4; ++method) {
        CmMixtureAnalysis d;
        d.method = method;
        mApplyMethodDefaults(d);
        static const double kExpected[4][2] = {{0, 0}, {0.15, 0.15}, {0.25, 0}, {0, 0.1}};
        EXPECT_EQ(d.alphaEnter, kExpected[method][0]);
        EXPECT_EQ(d.alphaRemove, kExpected[method][1]);
    }
}

// The soil blends of mroptimize_mixture_queued.ksx as a stored simplex design: order, point type
// and blocks in C1 to C4, the components in C5 to C7, the response Yield in C8.
class AnalyzeMixtureTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-analyze-mixture-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
        std::vector<double> order, ones(14, 1.0);
        for (int i = 1; i <= 14; ++i)
            order.push_back(i);
        setColumn(1, order);
        setColumn(2, order);
        setColumn(3, ones);
        setColumn(4, ones);
        run({"SET C5", kSand, "END", "SET C6", kSilt, "END", "LET C7 = 1 - C5 - C6", "SET C8", kYield, "END",
             "NAME C1 'StdOrder' C2 'RunOrder' C3 'PtType' C4 'Blocks' C5 'Sand' C6 'Silt' C7 'Clay' C8 "
             "'Yield'"});
        CmDesignBlock d = mixtureDesign(3);
        mStoreWorksheetDesign(doe(), mEncodeDesignBlock(d, mDefaultDesignBlock()));
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }
    bool runProgram(const std::string& input) {
        std::ofstream(folder / "in.txt") << input;
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                    "' --console < in.txt > out.txt 2>&1";
        return std::system(command.c_str()) == 0;
    }
    using Step = std::function<void(host::WindowId)>;
    // Each dialog that opens gets the next step.
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            captions.push_back(host::windowTitle(d));
            if (next < steps.size())
                steps[next++](d);
            else
                host::clickButton(d, host::IDCANCEL);
        });
    }
    static Step fields(std::map<uint32_t, std::string> texts, std::vector<uint32_t> clicks, uint32_t end) {
        return [texts, clicks, end](host::WindowId d) {
            for (const auto& [id, text] : texts)
                host::setWindowText(host::childById(d, id), text);
            for (uint32_t id : clicks)
                host::clickButton(d, id);
            if (end != 0)
                host::clickButton(d, end);
        };
    }
    static CmDOEObj& doe() { return mGetCurrentWorksheet()->mGetDesign(); }
    // The session text the queued commands wrote.
    std::string analyse() {
        mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
        // A command after the queued ones: the session then waits for the next lines.
        return joined(run({"NOTE analysed"}));
    }

    static constexpr const char* kSand = "1 0 0 .5 .5 0 .333333333333333 .666666666666667 .166666666666667 "
                                         ".166666666666667 1 0 0 .333333333333333";
    static constexpr const char* kSilt = "0 1 0 .5 0 .5 .333333333333333 .166666666666667 .666666666666667 "
                                         ".166666666666667 0 1 0 .333333333333333";
    static constexpr const char* kYield =
        "11.37 13.28 7.58 13.25 8.72 14.53 12.85 11.53 14.43 10.02 10.63 14.66 9.11 11.79";
    fs::path folder, oldFolder;
    std::vector<Step> steps;
    std::size_t next = 0;
    std::vector<std::string> captions;
    ksxtest::BoxRecorder boxes;
};

TEST_F(AnalyzeMixtureTest, ChecksOfTheDialog) {
    struct Case {
        std::string responses;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "At least one response column must be selected."},
        {"Sand", "Sand is a column of the design and cannot be a response."},
        {"C5", "C5 is a column of the design and cannot be a response."},
        {"'Sand' - C6", "C5 is a column of the design and cannot be a response."},
        {"Nothing", "Nothing is not a column in use."},
        {"C20", "C20 is not a column in use."},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        script({fields({{kAFResponses, c.responses}}, {}, host::IDOK)});
        const CmDOEObj before = doe();
        mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.responses;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
        EXPECT_TRUE(doe() == before);
    }
    // Pseudocomponents with an inverse term: refused whatever the bounds.
    boxes.boxes.clear();
    script({fields({{kAFResponses, "Yield"}}, {kAMPseudo, kAMTerms}, host::IDOK),
            fields({}, {kAMInverse}, host::IDOK)});
    mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Inverse term is not allowed when a lower bound value is zero (or with PSEUDO subcommand).");
    // A component's linear term removed on the terms page.
    boxes.boxes.clear();
    script({fields({{kAFResponses, "Yield"}}, {kAMTerms}, host::IDCANCEL), [](host::WindowId d) {
                host::listSetSelection(d, kAMSelected, 0);
                host::clickButton(d, kAMRemove);
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "All mixture components must be specified.");
}

TEST_F(AnalyzeMixtureTest, OKQueuesTheCommandTypedTextGives) {
    // Cancel changes nothing.
    const CmDOEObj before = doe();
    script({fields({{kAFResponses, "Yield"}}, {}, host::IDCANCEL)});
    EXPECT_EQ(analyse().find("MixRegress"), std::string::npos);
    EXPECT_TRUE(doe() == before);

    // Special cubic chosen on the terms page, the fits stored.
    script({fields({{kAFResponses, "Yield"}}, {kAMTerms, kAMStorage}, host::IDOK),
            [](host::WindowId d) {
                host::listSetSelection(d, kAMOrder, 2);
                host::clickButton(d, host::IDOK);
            },
            fields({}, {kAMStoreFits}, host::IDOK)});
    const std::string output = analyse();
    EXPECT_TRUE(boxes.boxes.empty());
    const std::string typed = "KSX > MixRegress 'Yield' = C5 &\n"
                              "CONT>    C6 &\n"
                              "CONT>    C7 &\n"
                              "CONT>    C5*C6 &\n"
                              "CONT>    C5*C7 &\n"
                              "CONT>    C6*C7 &\n"
                              "CONT>    C5*C6*C7;\n"
                              "SUBC>   Brief 2;\n"
                              "SUBC>   Fits 'FITS1'.\n";
    ASSERT_EQ(output.substr(0, typed.size()), typed) << output;
    const std::vector<double> fits = column(9);
    EXPECT_EQ(fits.size(), 14u);
    // The text typed at the prompt gives the same output: tests/sessions/mixregress_dialog_text.ksx.
    const auto results = [](const std::string& text) {
        const std::size_t at = text.find("SUBC>   Fits 'FITS1'.\n");
        return at == std::string::npos ? std::string() : text.substr(at);
    };
    EXPECT_NE(results(output).find("Regression for Mixtures"), std::string::npos) << output;
    // The model of Yield is kept for the plots and the optimizer.
    CmDOEModelList models;
    ASSERT_TRUE(mLoadModelList(doe(), models));
    const CmDOEStoredModel* stored = models.mLookup(8);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->model.mGetNumTerms(), 7);
    EXPECT_EQ(mDecodeMixtureAnalysis(doe().analysis.block).componentOrder, 3);
}

TEST_F(AnalyzeMixtureTest, StepwiseOptionsAndTheirChecks) {
    // Stepwise: alpha to remove below alpha to enter is refused, equal values pass.
    script({[](host::WindowId d) {
                host::setWindowText(host::childById(d, kAFResponses), "Yield");
                host::listSetSelection(d, kAMMethod, 1);
                host::clickButton(d, kAMTerms);
                host::clickButton(d, host::IDOK);
            },
            fields({}, {kAMOptions}, host::IDOK),
            [this](host::WindowId d) {
                EXPECT_EQ(host::windowTitle(host::childById(d, kAMAlphaEnter)), "0.1500000000");
                EXPECT_EQ(host::listItems(d, kAMSelected),
                          (std::vector<std::string>{"A:Sand", "B:Silt", "C:Clay"}));
                host::setWindowText(host::childById(d, kAMAlphaEnter), "0.2");
                host::setWindowText(host::childById(d, kAMAlphaRemove), "0.1");
                host::clickButton(d, host::IDOK);
                EXPECT_EQ(boxes.boxes.size(), 1u);
                host::setWindowText(host::childById(d, kAMAlphaRemove), "0.2");
                host::setWindowText(host::childById(d, kAMBest), "1");
                host::clickButton(d, host::IDOK);
            }});
    const std::string output = analyse();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Value of AREMOVE must be greater than or equal to value of AENTER.");
    EXPECT_NE(output.find("Stepwise for Mixtures: Yield"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_NE(output.find("CONT>    C6*C7;\n"
                          "SUBC>   Stepwise;\n"
                          "SUBC>     AEnter 0.200000;\n"
                          "SUBC>     ARemove 0.200000;\n"
                          "SUBC>     Force C5&\n"
                          "CONT>           C6&\n"
                          "CONT>           C7;\n"
                          "SUBC>     Best 1;\n"
                          "SUBC>   Brief 2.\n"),
              std::string::npos)
        << output;
    // the Best count is written and the selection shows the best alternative terms
    EXPECT_NE(output.find("Best alternative terms"), std::string::npos) << output;
    const CmMixtureAnalysis m = mDecodeMixtureAnalysis(doe().analysis.block);
    EXPECT_EQ(m.method, 1);
    EXPECT_EQ(m.forceTerms, (std::vector<INT4>{0, 1, 2}));
    EXPECT_EQ(m.best, 1);
}

TEST_F(AnalyzeMixtureTest, SelectionMethodsRefuseAConstantResponse) {
    setColumn(9, std::vector<double>(14, 5.0));
    const auto analyseWith = [this](int method) {
        boxes.boxes.clear();
        script({[method](host::WindowId d) {
            host::setWindowText(host::childById(d, kAFResponses), "C9");
            host::listSetSelection(d, kAMMethod, method);
            host::clickButton(d, host::IDOK);
            host::clickButton(d, host::IDCANCEL);
        }});
        mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    };
    analyseWith(1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "All values in the response column(s) are identical.  No model selection is allowed.");
    // Mixture regression makes no such check.
    analyseWith(0);
    EXPECT_TRUE(boxes.boxes.empty());
    // The refusal shown leaves no error behind for the analysis that follows.
    script({[](host::WindowId d) {
        host::setWindowText(host::childById(d, kAFResponses), "C9");
        host::listSetSelection(d, kAMMethod, 1);
        host::clickButton(d, host::IDOK);
        host::setWindowText(host::childById(d, kAFResponses), "Yield");
        host::clickButton(d, host::IDOK);
    }});
    const std::string output = analyse();
    EXPECT_NE(output.find("Stepwise for Mixtures: Yield"), std::string::npos) << output;
}

TEST_F(AnalyzeMixtureTest, SettingsSurviveSaveAndRetrieveInASecondProcess) {
    script({fields({{kAFResponses, "Yield"}}, {kAMResults}, host::IDOK),
            fields({}, {kAMNoDisplay}, host::IDOK)});
    analyse();
    run({"SAVE 'first'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    ASSERT_TRUE(fs::exists(folder / "second.KSW"));
    run({"NEW"});
    EXPECT_EQ(mGetDOEDesignType(mGetCurrentWorksheet(), nullptr), -1);
    run({"RETRIEVE 'second'"});
    EXPECT_EQ(mGetDOEDesignType(mGetCurrentWorksheet(), nullptr), DESIGN_FAMILY_MIXTURE);
    std::string responses;
    bool noDisplay = false;
    script({[&responses](host::WindowId d) {
                responses = host::windowTitle(host::childById(d, kAFResponses));
                host::clickButton(d, kAMResults);
                host::clickButton(d, host::IDCANCEL);
            },
            [&noDisplay](host::WindowId d) {
                noDisplay = host::isChecked(d, kAMNoDisplay);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    EXPECT_EQ(responses, "Yield");
    EXPECT_TRUE(noDisplay);
    CmDOEModelList models;
    ASSERT_TRUE(mLoadModelList(doe(), models));
    EXPECT_NE(models.mLookup(8), nullptr);
}

TEST_F(AnalyzeMixtureTest, ResetDefaultsRestoresEachPage) {
    script({fields({{kAFResponses, "Yield"}}, {kAMPseudo, kResetDefaultsId, kAMStorage}, 0),
            [](host::WindowId d) {
                host::clickButton(d, kAMStoreFits);
                host::clickButton(d, kResetDefaultsId);
                EXPECT_FALSE(host::isChecked(d, kAMStoreFits));
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId) {}});
    mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    // The Storage page needs responses: Reset Defaults emptied them, so the page did not open.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(captions.size(), 1u);
}

TEST(MixPlotRecordTest, KeptByteForByteWithItsFieldsWhereTheyBelong) {
    CmDOEBlock base(kMixPlotRecordSize);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<uint8_t>(i * 13 + 7);
    MixPlotRecord r;
    MixturePlotSettings& s = r.settings;
    s.kind = 3;
    s.response = 12;
    s.axis[0] = 2;
    s.axis[1] = 3;
    s.axis[2] = 1;
    s.title = "Soil";
    s.referenceText = "0.2 0.3 0.5";
    s.componentHolds = {0.1, 0.2, 0.3};
    s.processHolds = {-1, 1};
    s.hasMin[1] = true;
    s.min[1] = 0.25;
    s.singleTriplet = true;
    s.fourPlots = true;
    s.fourth = 4;
    s.responses = {8, 9};
    s.lowerBounds = {1, 2};
    s.upperBounds = {3, 4};
    r.referenceKind = 2;
    r.processHoldChoice = 1;
    r.chosen = true;
    r.defaultsApplied = true;
    const CmDOEBlock record = mEncodeMixPlotRecord(r, base);
    ASSERT_EQ(record.size(), static_cast<std::size_t>(kMixPlotRecordSize));
    EXPECT_EQ(mEncodeMixPlotRecord(mDecodeMixPlotRecord(record), record), record);
    EXPECT_EQ(record[0], 3);
    EXPECT_EQ(record[36], 12);
    EXPECT_EQ(record[38], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 2152), "Soil");
    EXPECT_EQ(record[2664], 1);
    EXPECT_EQ(record[2960], 1);
    EXPECT_EQ(record[2964], 4);
    EXPECT_EQ(record[2780], base[2780]); // reserved bytes stay
    const MixPlotRecord back = mDecodeMixPlotRecord(record);
    EXPECT_EQ(back.settings.referenceText, "0.2 0.3 0.5");
    EXPECT_EQ(back.settings.componentHolds.at(2), 0.3);
    EXPECT_EQ(back.settings.processHolds.at(1), 1.0);
    EXPECT_TRUE(back.settings.hasMin[1]);
    EXPECT_FALSE(back.settings.hasMin[0]);
    EXPECT_EQ(back.settings.min[1], 0.25);
    EXPECT_EQ(back.settings.responses, (std::vector<INT4>{8, 9}));
    EXPECT_EQ(back.referenceKind, 2);
    EXPECT_EQ(back.processHoldChoice, 1);
    // The shared settings go from one plot's settings to another's.
    MixturePlotSettings other;
    mCopyPlotSettingsOut(back.settings, other);
    EXPECT_EQ(other.title, "Soil");
    EXPECT_EQ(other.min[1], 0.25);
    MixturePlotSettings again;
    mCopyPlotSettingsIn(again, other);
    EXPECT_TRUE(again.hasMin[1]);
}

TEST_F(AnalyzeMixtureTest, SimplexDesignPlotChecksAndQueuesThePlot) {
    // A three-component design: no matrix plot, no plots of all triplets.
    bool matrixOff = false;
    script({[&matrixOff](host::WindowId d) {
                // enableWindow tells whether the control was disabled before.
                matrixOff = host::enableWindow(host::childById(d, kMPMatrix), false) &&
                            host::enableWindow(host::childById(d, kMPAllTriplets), false);
                host::listSetSelection(d, kMPZ, 0);
                host::clickButton(d, host::IDOK);
                host::listSetSelection(d, kMPZ, 2);
                host::clickButton(d, kMPOptions);
                host::clickButton(d, kMPLabelPointType);
                host::clickButton(d, host::IDOK);
            },
            [this](host::WindowId d) {
                EXPECT_EQ(host::windowTitle(d), "Simplex Design Plot - Options");
                host::clickButton(d, kMPXSpecify);
                host::clickButton(d, kMPYSpecify);
                host::setWindowText(host::childById(d, kMPXMinimum), "0.6");
                host::setWindowText(host::childById(d, kMPYMinimum), "0.5");
                host::clickButton(d, host::IDOK);
                host::setWindowText(host::childById(d, kMPXMinimum), "1.5");
                host::clickButton(d, host::IDOK);
                host::setWindowText(host::childById(d, kMPXMinimum), "0.2");
                host::setWindowText(host::childById(d, kMPTitle), "Soil blends");
                host::clickButton(d, host::IDOK);
                EXPECT_EQ(boxes.boxes.size(), 3u);
            }});
    const CmDOEObj before = doe();
    mDoSimplexDesignPlot();
    const std::string output = joined(run({"NOTE plotted"}));
    EXPECT_TRUE(matrixOff);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "Components for the X, Y, and Z axes must be unique.");
    EXPECT_EQ(boxes.boxes[1].text, "The sum of the axis minimums must be less than 1.000000.");
    EXPECT_EQ(boxes.boxes[2].text,
              "X-Axis minimum must be greater than or equal to 0 and less than 1.000000.");
    // The queued text (the session runs what the Simplex command takes today).
    EXPECT_NE(output.find("SUBC>   Single C5 C6 C7;\nSUBC>   Label C3;"), std::string::npos) << output;
    const MixPlotRecord kept = mDecodeMixPlotRecord(doe().plotBlocks.at(kSimplexPlotRecord));
    CmDesignBlock design;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe(), design));
    const PlotTexts texts = mBuildMixturePlotCommand(design, "Simplex", kept.settings, {});
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_EQ(texts.texts[0], "Simplex C5 C6 C7;\n"
                              "  Total 1.0;\n"
                              "  Lower 0 0 0;\n"
                              "  Upper 1 1 1;\n"
                              "  Single C5 C6 C7;\n"
                              "  Label C3;\n"
                              "  CHold 0 0 0;\n"
                              "  Minimum 1 0.2;\n"
                              "  Minimum 2 0.5;\n"
                              "  Minimum 3 0;\n"
                              "  Grid 0.100000;\n"
                              "  Title \"Soil blends\".\n");
    EXPECT_EQ(kept.settings.kind, 3);
    EXPECT_EQ(kept.settings.labels, 3);
    EXPECT_TRUE(kept.settings.hasMin[0]);
    EXPECT_EQ(kept.settings.min[0], 0.2);
    EXPECT_TRUE(kept.defaultsApplied);
    // Cancel leaves the record; Reset Defaults forgets the title.
    const CmDOEObj after = doe();
    std::string title;
    script({[](host::WindowId d) {
                host::clickButton(d, kResetDefaultsId);
                host::clickButton(d, kMPOptions);
                host::clickButton(d, host::IDCANCEL);
            },
            [&title](host::WindowId d) {
                title = host::windowTitle(host::childById(d, kMPTitle));
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoSimplexDesignPlot();
    EXPECT_EQ(title, "");
    EXPECT_TRUE(doe() == after);
    EXPECT_FALSE(doe() == before);
}

TEST_F(AnalyzeMixtureTest, ResponseTracePlotChecksAndQueuesTheRefitAndThePlot) {
    // No stored model yet: the user is told.
    mDoResponseTracePlot();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "No response of this design has a stored mixture model.  Analyze the design first.");
    boxes.boxes.clear();
    script({fields({{kAFResponses, "Yield"}}, {}, host::IDOK)});
    analyse();
    struct Case {
        uint32_t radio;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {kMPRowId, "0", "The row ID must be between 1 and 14."},
        {kMPRowId, "15", "The row ID must be between 1 and 14."},
        {kMPRowId, "x", "Please enter a positive integer or 0."},
        {kMPCoordinates, "0.2 0.3", "The number of coordinates must equal the number of components (3)."},
        {kMPCoordinates, "0.2 0.3 0.6", "The sum of the coordinates does not equal 1.000000."},
        {kMPCoordinates, "0.2 a 0.6", "a is not a numeric value."},
        {kMPCoordinates, "1.2 -0.3 0.1", "The coordinate must be between 0.000000 and 1.000000."},
    };
    std::vector<Step> steps;
    steps.push_back([&cases](host::WindowId d) {
        for (const Case& c : cases) {
            host::clickButton(d, c.radio);
            host::setWindowText(host::childById(d, c.radio == kMPRowId ? kMPRowField : kMPCoordinatesField),
                                c.text);
            host::clickButton(d, host::IDOK);
        }
        host::clickButton(d, kMPPiepel);
        host::clickButton(d, kMPCoordinates);
        host::setWindowText(host::childById(d, kMPCoordinatesField), "0.2 0.3 0.5");
        host::clickButton(d, kMPCurves);
        host::clickButton(d, host::IDOK);
    });
    steps.push_back(fields({}, {kMPSolid}, host::IDOK));
    script(steps);
    mDoResponseTracePlot();
    const std::string output = joined(run({"NOTE traced"}));
    ASSERT_EQ(boxes.boxes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(boxes.boxes[i].text, cases[i].message) << cases[i].text;
    // The refit of the stored model into a free column, then the plot over it.
    EXPECT_NE(output.find("SUBC>   Model C2000;\nSUBC>   Brief 0.\nKSX > Trace C8 C2000;"), std::string::npos)
        << output;
    const MixPlotRecord kept = mDecodeMixPlotRecord(doe().plotBlocks.at(kTracePlotRecord));
    CmDesignBlock design;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe(), design));
    MixturePlotContext context;
    context.findFreeTempColumn = [] { return 2000; };
    const PlotTexts texts = mBuildMixturePlotCommand(design, "Trace", kept.settings, context);
    ASSERT_FALSE(texts.texts.empty());
    EXPECT_EQ(texts.texts.back(), "Trace C8 C2000;\n"
                                  "  Total 1.0;\n"
                                  "  Lower 0 0 0;\n"
                                  "  Upper 1 1 1;\n"
                                  "  Piepel;\n"
                                  "  Reference 0.2 0.3 0.5;\n"
                                  "  Curve;\n"
                                  "    Type 1;\n"
                                  "    Color 1 2 9 4 6 11 8 5 12 3.\n");
    EXPECT_EQ(kept.settings.response, 8);
    EXPECT_EQ(kept.referenceKind, 2);
    EXPECT_EQ(kept.settings.traceDirection, 1);
    EXPECT_TRUE(kept.settings.oneLineType);
}

TEST_F(AnalyzeMixtureTest, PlotRecordsSurviveSaveAndRetrieveInASecondProcess) {
    script({fields({{kAFResponses, "Yield"}}, {}, host::IDOK)});
    analyse();
    // The dialogs edit the records as their menu entries hand them over; the records are kept
    // here without running the plots (the Simplex and Trace commands of this build refuse some
    // of the subcommands the texts hold).
    CmDesignBlock design;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe(), design));
    MixPlotRecord simplexPlot;
    simplexPlot.settings.kind = 3;
    script({fields({}, {kMPProportion}, host::IDOK)});
    CmSimplexPlotDlg simplexDialog(design, simplexPlot);
    ASSERT_TRUE(simplexDialog.mDoModal(0));
    MixPlotRecord tracePlot;
    tracePlot.settings.kind = 2;
    TraceResponses responses;
    responses.columns = {8};
    responses.name = [](INT4) { return std::string("Yield"); };
    script({fields({}, {kMPPiepel}, host::IDOK)});
    CmTracePlotDlg traceDialog(design, tracePlot, responses);
    ASSERT_TRUE(traceDialog.mDoModal(0));
    const CmDOEBlock simplex = mEncodeMixPlotRecord(simplexPlot, {});
    const CmDOEBlock trace = mEncodeMixPlotRecord(tracePlot, {});
    doe().plotBlocks[kSimplexPlotRecord] = simplex;
    doe().plotBlocks[kTracePlotRecord] = trace;
    run({"SAVE 'plots'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'plots'\nSAVE 'again'\nSTOP\n"));
    ASSERT_TRUE(fs::exists(folder / "again.KSW"));
    run({"NEW"});
    EXPECT_TRUE(doe().plotBlocks.empty());
    run({"RETRIEVE 'again'"});
    ASSERT_EQ(doe().plotBlocks.count(kSimplexPlotRecord), 1u);
    EXPECT_EQ(doe().plotBlocks.at(kSimplexPlotRecord), simplex);
    EXPECT_EQ(doe().plotBlocks.at(kTracePlotRecord), trace);
    bool proportion = false, piepel = false;
    script({[&proportion](host::WindowId d) {
        proportion = host::isChecked(d, kMPProportion);
        host::clickButton(d, host::IDCANCEL);
    }});
    mDoSimplexDesignPlot();
    script({[&piepel](host::WindowId d) {
        piepel = host::isChecked(d, kMPPiepel);
        host::clickButton(d, host::IDCANCEL);
    }});
    mDoResponseTracePlot();
    EXPECT_TRUE(proportion);
    EXPECT_TRUE(piepel);
}

TEST_F(AnalyzeMixtureTest, ContourSurfacePlotsChecksAndQueuesThePlots) {
    // Without a stored model neither plot can be chosen.
    bool off = false;
    script({[&off](host::WindowId d) {
        off = host::enableWindow(host::childById(d, kMPContour), true) &&
              host::enableWindow(host::childById(d, kMPSurface), true);
        host::clickButton(d, host::IDCANCEL);
    }});
    mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
    EXPECT_TRUE(off);
    script({fields({{kAFResponses, "Yield"}}, {}, host::IDOK)});
    analyse();
    script({[](host::WindowId d) {
                host::clickButton(d, kMPContour);
                host::clickButton(d, host::IDOK); // not set up yet
                host::clickButton(d, kMPContourSetup);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                EXPECT_EQ(host::windowTitle(d), "Contour/Surface (Wireframe) Plots - Contour");
                host::listSetSelection(d, kMPY, 0);
                host::clickButton(d, host::IDOK); // X and Y alike
                host::listSetSelection(d, kMPY, 1);
                host::clickButton(d, kMPProportion);
                host::clickButton(d, host::IDOK);
            }});
    const std::string output = [this] {
        mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
        return joined(run({"NOTE plotted"}));
    }();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "The contour plot has not been set up.");
    EXPECT_EQ(boxes.boxes[1].text, "Components for the X, Y, and Z axes must be unique.");
    EXPECT_NE(output.find("KSX > MixContour C8 C2000;"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    const MixPlotRecord kept = mDecodeMixPlotRecord(doe().plotBlocks.at(kMixContourRecord));
    EXPECT_TRUE(kept.chosen);
    EXPECT_EQ(kept.settings.response, 8);
    EXPECT_EQ(kept.settings.plotUnits, 1);
    EXPECT_EQ(doe().plotBlocks.count(kMixSurfaceRecord), 0u);
    // Reset Defaults, then Cancel: the records stay.
    const CmDOEObj after = doe();
    script({fields({}, {kResetDefaultsId}, host::IDCANCEL)});
    mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
    EXPECT_TRUE(doe() == after);
}

TEST_F(AnalyzeMixtureTest, OverlaidContourPlotChecksAndQueuesThePlot) {
    script({fields({{kAFResponses, "Yield"}}, {}, host::IDOK)});
    analyse();
    script({[](host::WindowId d) {
                host::clickButton(d, host::IDOK); // no response chosen
                host::clickButton(d, kMPAddAll);
                host::listSetSelection(d, kMPZ, 0);
                host::clickButton(d, host::IDOK); // X and Z alike
                host::listSetSelection(d, kMPZ, 2);
                host::clickButton(d, host::IDOK); // no contours yet
                host::clickButton(d, kMPUnitProportion);
                host::clickButton(d, kMPContours);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                EXPECT_EQ(host::windowTitle(d), "Overlaid Contour Plot - Contours");
                host::setWindowText(host::childById(d, kMPContourLow), "12");
                host::setWindowText(host::childById(d, kMPContourLow + 1), "14");
                host::clickButton(d, host::IDOK);
            }});
    const CmDOEObj before = doe();
    mDoOverlaidContour(DESIGN_FAMILY_MIXTURE);
    const std::string output = joined(run({"NOTE plotted"}));
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "You must select between 1 and 10 response columns.");
    EXPECT_EQ(boxes.boxes[1].text, "Components for the X, Y, and Z axes must be unique.");
    EXPECT_EQ(boxes.boxes[2].text,
              "The low and high values for each response have not been specified in the Contours dialog.");
    EXPECT_NE(output.find("SUBC>   Model C9;"), std::string::npos) << output;
    const MixPlotRecord kept = mDecodeMixPlotRecord(doe().plotBlocks.at(kMixOverlaidRecord));
    EXPECT_EQ(kept.settings.kind, 4);
    EXPECT_EQ(kept.settings.responses, (std::vector<INT4>{8}));
    CmDesignBlock design;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe(), design));
    MixturePlotContext context;
    context.freeColumnsAfter = [](INT4) { return 9; };
    const PlotTexts texts = mBuildMixtureOverlaidText(design, kept.settings, context);
    ASSERT_FALSE(texts.texts.empty());
    EXPECT_EQ(texts.texts.back(), "%MixOver;\n"
                                  "  Response C8;\n"
                                  "  Model C9;\n"
                                  "  Proportion;\n"
                                  "  Lv1 12 14;\n"
                                  "  Single C5 C6 C7;\n"
                                  "  Total 1.0;\n"
                                  "  Lower 0 0 0;\n"
                                  "  Upper 1 1 1;\n"
                                  "  CHold 0 0 0;\n"
                                  "  XMinimum 0;\n"
                                  "  YMinimum 0;\n"
                                  "  ZMinimum 0;\n"
                                  "  CleanUp.\n");
    // Opened again, the response keeps its contours; Cancel leaves the record.
    const CmDOEObj after = doe();
    std::string low;
    script({[](host::WindowId d) { host::clickButton(d, kMPContours); },
            [&low](host::WindowId d) {
                low = host::windowTitle(host::childById(d, kMPContourLow));
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoOverlaidContour(DESIGN_FAMILY_MIXTURE);
    EXPECT_EQ(low, "12");
    EXPECT_TRUE(doe() == after);
    EXPECT_FALSE(doe() == before);
}

} // namespace

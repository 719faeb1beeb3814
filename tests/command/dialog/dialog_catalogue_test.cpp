// Every dialog of the menus, opened on a small worksheet: its required fields filled with the
// worksheet's columns and OK pressed; the command text it queues must run at the session prompt
// without an error. A dialog added to the definitions without a line in the table below fails.
#include "command/dialog/dialog_run.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_window.h"
#include "commands/command_registration.h"
#include "host/sys/paths.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"
#include "support/scratch_folder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct DialogCase {
    INT4 dialog;
    const char* title;
    std::map<uint32_t, std::string> fills; // control -> text typed
    const char* answers = "";              // lines typed after the command (its questions' answers)
};

// The dialogs whose text comes from tables (Plot, Time Series Plot) are run by their own tests.
const std::set<INT4> kTableDialogs = {4, 5};

const DialogCase kCatalogueCases[] = {
    {1, "Display Descriptive Statistics", {{3, "C1 C3"}}},
    {2, "One-Way Analysis of Variance", {{3, "C1"}, {5, "C2"}}},
    {3, "Regression", {{3, "C1"}, {5, "C3 C5"}}},
    {6, "1-Sample Z", {{6, "5"}, {8, "1"}, {10, "C1"}}},
    {7, "1-Sample t", {{6, "5"}, {8, "C1"}}},
    {8, "1-Sample t Confidence Interval", {{8, "C1"}}},
    {9, "2-Sample t", {{8, "C1"}, {10, "C3"}}},
    {10, "2-Sample t (Samples in One Column)", {{8, "C1"}, {10, "C4"}}},
    {11, "Paired t", {{6, "C1"}, {8, "C3"}}},
    {12, "1 Proportion", {{8, "C4"}}},
    {13, "2 Proportions", {{9, "C4 C4"}}},
    {14, "Correlation", {{6, "C1 C3"}}},
    {15, "Covariance", {{6, "C1 C3"}}},
    {16, "Normal Scores", {{6, "C1"}, {8, "C20"}}},
    {17, "Best Subsets Regression", {{6, "C1"}, {8, "C3 C5"}}},
    {18, "Binary Logistic Regression", {{6, "C4"}, {8, "C1"}}},
    {19, "Resistant Line", {{6, "C1"}, {8, "C3"}}},
    {20, "One-Way Analysis of Variance (Unstacked)", {{6, "C1 C3 C5"}}},
    {21, "Two-Way Analysis of Variance", {{6, "C1"}, {8, "C2"}, {10, "C4"}}},
    {22, "Balanced Analysis of Variance", {{6, "C1"}, {8, "C2 C4"}}},
    {23, "General Linear Model", {{6, "C1"}, {8, "C2 C4"}}},
    {24, "Analysis of Means (Median Polish)", {{6, "C1"}, {8, "C2"}, {10, "C4"}}},
    {25, "1-Sample Sign", {{6, "5"}, {8, "C1"}}},
    {26, "1-Sample Sign Confidence Interval", {{8, "C1"}}},
    {27, "1-Sample Wilcoxon", {{6, "5"}, {8, "C1"}}},
    {28, "1-Sample Wilcoxon Confidence Interval", {{8, "C1"}}},
    {29, "Mann-Whitney", {{8, "C1"}, {10, "C3"}}},
    {30, "Kruskal-Wallis", {{6, "C1"}, {8, "C2"}}},
    {31, "Mood's Median Test", {{6, "C1"}, {8, "C2"}}},
    {32, "Friedman", {{6, "C1"}, {8, "C2"}, {10, "C7"}}},
    {33, "Runs Test", {{8, "C1"}}},
    {34, "Autocorrelation Function", {{8, "C1"}}},
    {35, "Partial Autocorrelation Function", {{8, "C1"}}},
    {36, "Cross Correlation Function", {{8, "C1"}, {10, "C3"}}},
    {37, "Differences", {{6, "1"}, {8, "C1"}, {10, "C21"}}},
    {38, "Lag", {{6, "1"}, {8, "C1"}, {10, "C22"}}},
    {39, "ARIMA", {{6, "1"}, {8, "0"}, {10, "0"}, {12, "C1"}}},
    {40, "Xbar Chart", {{6, "C1"}, {8, "4"}}},
    {41, "R Chart", {{6, "C1"}, {8, "4"}}},
    {42, "S Chart", {{6, "C1"}, {8, "4"}}},
    {43, "Individuals Chart", {{6, "C1"}}},
    {44, "Moving Range Chart", {{6, "C1"}}},
    {45, "EWMA Chart", {{6, "C1"}, {8, "1"}}},
    {46, "Moving Average Chart", {{6, "C1"}, {8, "1"}}},
    {47, "P Chart", {{6, "C6"}, {8, "10"}}},
    {48, "NP Chart", {{6, "C6"}, {8, "10"}}},
    {49, "C Chart", {{6, "C6"}}},
    {50, "U Chart", {{6, "C6"}, {8, "10"}}},
    {51, "Principal Components Analysis", {{6, "C1 C3 C5"}}},
    {52, "Factor Analysis", {{6, "C1 C3 C5"}}},
    {53, "Discriminant Analysis", {{6, "C4"}, {8, "C1 C3"}}},
    {54, "Cluster Observations", {{6, "C1 C3 C5"}}},
    {55, "Cluster Variables", {{6, "C1 C3 C5"}}},
    {56, "K-Means Cluster", {{6, "C1 C3 C5"}, {8, "2"}}},
    {57, "Stem-and-Leaf", {{6, "C1"}}},
    {58, "Letter Values", {{6, "C1"}}},
    {59, "Resistant Smooth", {{6, "C1"}, {8, "C23"}, {10, "C24"}}},
    {60, "Tally Individual Variables", {{6, "C2"}}},
    {61, "Cross Tabulation", {{6, "C2 C4"}}},
    {62, "Chi-Square Test (Table in Worksheet)", {{6, "C2 C4"}}},
    {63, "Histogram", {{6, "C1"}}},
    {64, "Boxplot", {{6, "C1"}}},
    {65, "Dotplot", {{6, "C1"}}},
    {66, "Matrix Plot", {{6, "C1 C3 C5"}}},
    {67, "Chart", {{6, "C1"}, {8, "C3"}}},
    {68, "Standardize", {{6, "C1"}, {8, "C25"}}},
    {69, "Rank", {{6, "C1"}, {8, "C26"}}},
    {70, "Random Data (Normal)", {{6, "5"}, {8, "C27"}, {10, "0"}, {12, "1"}}},
    {71, "Sort", {{6, "C1"}, {8, "C28"}}},
    {72, "Stack", {{6, "C1 C3"}, {8, "C29"}}},
    {73, "Display Data", {{6, "C1"}}},
    {74, "Distribution Analysis", {{6, "C5"}}},
    {75, "1-Sample Z Confidence Interval", {{8, "1"}, {10, "C1"}}},
    {76, "Analysis of Covariance", {{6, "C1"}, {8, "C2"}, {10, "C3"}}},
    {77, "Nested Analysis of Variance", {{6, "C1"}, {8, "C2 C4"}}},
    {78, "Ordinal Logistic Regression", {{6, "C2"}, {8, "C1"}}},
    {79, "Nominal Logistic Regression", {{6, "C2"}, {8, "C1"}}},
    {80, "Simple Correspondence Analysis", {{6, "C2"}, {8, "C6"}}},
    {81, "Multiple Correspondence Analysis", {{6, "C2 C4"}}},
    {82, "Regression with Life Data", {{6, "C5"}, {8, "C3"}}},
    {83, "Normal Distribution (Cumulative Probability)", {{6, "C1"}, {10, "0"}, {12, "1"}}},
    {84, "Normal Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "0"}, {12, "1"}}},
    {85, "Normal Distribution (Probability Density)", {{6, "C1"}, {10, "0"}, {12, "1"}}},
    // Graph > Layout opens a layout, which the case's own ENDLAYOUT closes again; End Layout
    // outside a layout does nothing.
    {160, "Layout", {{6, "Two plots"}, {8, "A note"}, {12, "4 3"}}, "ENDLAYOUT\n"},
    {171, "End Layout", {}},
    {250, "t Distribution (Cumulative Probability)", {{6, "C1"}, {10, "5"}}},
    {251, "t Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "5"}}},
    {252, "t Distribution (Probability Density)", {{6, "C1"}, {10, "5"}}},
    {253, "Chi-Square Distribution (Cumulative Probability)", {{6, "C1"}, {10, "3"}}},
    {254, "Chi-Square Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "3"}}},
    {255, "Chi-Square Distribution (Probability Density)", {{6, "C1"}, {10, "3"}}},
    {256, "F Distribution (Cumulative Probability)", {{6, "C1"}, {10, "3"}, {12, "10"}}},
    {257, "F Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "3"}, {12, "10"}}},
    {258, "F Distribution (Probability Density)", {{6, "C1"}, {10, "3"}, {12, "10"}}},
    {259, "Exponential Distribution (Cumulative Probability)", {{6, "C1"}, {10, "2"}}},
    {260, "Exponential Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "2"}}},
    {261, "Exponential Distribution (Probability Density)", {{6, "C1"}, {10, "2"}}},
    {262, "Uniform Distribution (Cumulative Probability)", {{6, "C1"}, {10, "0"}, {12, "10"}}},
    {263, "Uniform Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "0"}, {12, "10"}}},
    {264, "Uniform Distribution (Probability Density)", {{6, "C1"}, {10, "0"}, {12, "10"}}},
    {265, "Lognormal Distribution (Cumulative Probability)", {{6, "C1"}, {10, "0"}, {12, "1"}}},
    {266, "Lognormal Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "0"}, {12, "1"}}},
    {267, "Lognormal Distribution (Probability Density)", {{6, "C1"}, {10, "0"}, {12, "1"}}},
    {268, "Weibull Distribution (Cumulative Probability)", {{6, "C1"}, {10, "2"}, {12, "3"}}},
    {269, "Weibull Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "2"}, {12, "3"}}},
    {270, "Weibull Distribution (Probability Density)", {{6, "C1"}, {10, "2"}, {12, "3"}}},
    {271, "Gamma Distribution (Cumulative Probability)", {{6, "C1"}, {10, "2"}, {12, "3"}}},
    {272, "Gamma Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "2"}, {12, "3"}}},
    {273, "Gamma Distribution (Probability Density)", {{6, "C1"}, {10, "2"}, {12, "3"}}},
    {274, "Beta Distribution (Cumulative Probability)", {{6, "C1"}, {10, "2"}, {12, "3"}}},
    {275, "Beta Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "2"}, {12, "3"}}},
    {276, "Beta Distribution (Probability Density)", {{6, "C1"}, {10, "2"}, {12, "3"}}},
    {277, "Binomial Distribution (Cumulative Probability)", {{6, "C1"}, {10, "10"}, {12, "0.3"}}},
    {278, "Binomial Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "10"}, {12, "0.3"}}},
    {279, "Binomial Distribution (Probability)", {{6, "C1"}, {10, "10"}, {12, "0.3"}}},
    {280, "Poisson Distribution (Cumulative Probability)", {{6, "C1"}, {10, "4"}}},
    {281, "Poisson Distribution (Inverse Cumulative Probability)", {{6, "0.5"}, {10, "4"}}},
    {282, "Poisson Distribution (Probability)", {{6, "C1"}, {10, "4"}}},
    {283, "Random Data (t)", {{6, "5"}, {8, "C27"}, {10, "5"}}},
    {284, "Random Data (Chi-Square)", {{6, "5"}, {8, "C27"}, {10, "3"}}},
    {285, "Random Data (F)", {{6, "5"}, {8, "C27"}, {10, "3"}, {12, "10"}}},
    {286, "Random Data (Exponential)", {{6, "5"}, {8, "C27"}, {10, "2"}}},
    {287, "Random Data (Uniform)", {{6, "5"}, {8, "C27"}, {10, "0"}, {12, "10"}}},
    {288, "Random Data (Lognormal)", {{6, "5"}, {8, "C27"}, {10, "0"}, {12, "1"}}},
    {289, "Random Data (Weibull)", {{6, "5"}, {8, "C27"}, {10, "2"}, {12, "3"}}},
    {290, "Random Data (Gamma)", {{6, "5"}, {8, "C27"}, {10, "2"}, {12, "3"}}},
    {291, "Random Data (Beta)", {{6, "5"}, {8, "C27"}, {10, "2"}, {12, "3"}}},
    {292, "Random Data (Binomial)", {{6, "5"}, {8, "C27"}, {10, "10"}, {12, "0.3"}}},
    {293, "Random Data (Poisson)", {{6, "5"}, {8, "C27"}, {10, "4"}}},
    {400, "Integer Distribution (Cumulative Probability)", {{6, "C2"}, {10, "5"}, {12, "8"}}},
    {401, "Integer Distribution (Inverse Cumulative Probability)", {{6, "0.4"}, {10, "5"}, {12, "8"}}},
    {402, "Integer Distribution (Probability)", {{6, "C2"}, {10, "5"}, {12, "8"}}},
    {403, "Discrete Distribution (Cumulative Probability)", {{6, "C2"}, {10, "C91"}, {12, "C92"}}},
    {404, "Discrete Distribution (Inverse Cumulative Probability)", {{6, "0.4"}, {10, "C91"}, {12, "C92"}}},
    {405, "Discrete Distribution (Probability)", {{6, "C2"}, {10, "C91"}, {12, "C92"}}},
    {406,
     "Hypergeometric Distribution (Cumulative Probability)",
     {{6, "C2"}, {10, "20"}, {12, "8"}, {14, "5"}}},
    {407,
     "Hypergeometric Distribution (Inverse Cumulative Probability)",
     {{6, "0.4"}, {10, "20"}, {12, "8"}, {14, "5"}}},
    {408, "Hypergeometric Distribution (Probability)", {{6, "C2"}, {10, "20"}, {12, "8"}, {14, "5"}}},
    {409, "Cauchy Distribution (Cumulative Probability)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {410, "Cauchy Distribution (Inverse Cumulative Probability)", {{6, "0.4"}, {10, "1.5"}, {12, "2"}}},
    {411, "Cauchy Distribution (Probability Density)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {412, "Laplace Distribution (Cumulative Probability)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {413, "Laplace Distribution (Inverse Cumulative Probability)", {{6, "0.4"}, {10, "1.5"}, {12, "2"}}},
    {414, "Laplace Distribution (Probability Density)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {415, "Logistic Distribution (Cumulative Probability)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {416, "Logistic Distribution (Inverse Cumulative Probability)", {{6, "0.4"}, {10, "1.5"}, {12, "2"}}},
    {417, "Logistic Distribution (Probability Density)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {418, "Extreme Value Distribution (Cumulative Probability)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {419,
     "Extreme Value Distribution (Inverse Cumulative Probability)",
     {{6, "0.4"}, {10, "1.5"}, {12, "2"}}},
    {420, "Extreme Value Distribution (Probability Density)", {{6, "C1"}, {10, "1.5"}, {12, "2"}}},
    {421,
     "Tukey Lambda Distribution (Cumulative Probability)",
     {{6, "C1"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}},
    {422,
     "Tukey Lambda Distribution (Inverse Cumulative Probability)",
     {{6, "0.4"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}},
    {423,
     "Tukey Lambda Distribution (Probability Density)",
     {{6, "C1"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}},
    {424, "Random Data (Integer)", {{6, "5"}, {8, "C27"}, {10, "5"}, {12, "8"}}},
    {425, "Random Data (Discrete)", {{6, "5"}, {8, "C27"}, {10, "C91"}, {12, "C92"}}},
    {426, "Random Data (Hypergeometric)", {{6, "5"}, {8, "C27"}, {10, "20"}, {12, "8"}, {14, "5"}}},
    {427, "Random Data (Cauchy)", {{6, "5"}, {8, "C27"}, {10, "1.5"}, {12, "2"}}},
    {428, "Random Data (Laplace)", {{6, "5"}, {8, "C27"}, {10, "1.5"}, {12, "2"}}},
    {429, "Random Data (Logistic)", {{6, "5"}, {8, "C27"}, {10, "1.5"}, {12, "2"}}},
    {430, "Random Data (Extreme Value)", {{6, "5"}, {8, "C27"}, {10, "1.5"}, {12, "2"}}},
    {431, "Random Data (Tukey Lambda)", {{6, "5"}, {8, "C27"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}},
    {432, "Random Data (Bernoulli)", {{6, "5"}, {8, "C27"}, {10, "0.3"}}},
    // Stepwise regression asks "More?" after its first page of steps at the session window.
    {300, "Stepwise Regression", {{6, "C1"}, {8, "C3 C5"}}, "NO\n"},
    {301, "Pairwise Averages", {{6, "C1"}, {8, "C20"}}},
    {302, "Pairwise Differences", {{6, "C1"}, {8, "C3"}, {10, "C21"}}},
    {303, "Pairwise Slopes", {{6, "C1"}, {8, "C3"}, {10, "C22"}}},
    {304, "Partial Sums", {{6, "C1"}, {8, "C23"}}},
    {305, "Partial Products", {{6, "C1"}, {8, "C24"}}},
    {306, "Mean of Squared Successive Differences", {{6, "C1 C3"}}},
    {307, "Rootogram", {{6, "C1"}}},
    {308, "Coded Table", {{6, "C1"}, {8, "C2"}, {10, "C4"}}},
    {309, "Condensed Plot", {{6, "C1"}, {8, "C3"}}},
    {310, "Convert Values", {{6, "C2"}, {8, "C1"}, {10, "C4"}, {12, "C25"}}},
    {311, "Store Descriptive Statistics", {{6, "C1 C3"}, {8, "C4"}, {10, "C26 C27"}}},
    {312, "Rank Regression", {{6, "C1"}, {8, "C3 C5"}, {12, "C30"}}},
    {313, "Probit Analysis", {{6, "C4"}, {8, "C1"}}},
    {314, "Distribution Analysis (Arbitrary Censoring)", {{6, "C6"}, {8, "C1"}}},
    // The matrix dialogs work on the matrices that Define and Diagonal make.
    {319, "Define Matrix", {{6, "2"}, {8, "2"}, {10, "3"}, {12, "M1"}}},
    {318, "Diagonal", {{6, "C3"}, {8, "M2"}}},
    {315, "Transpose Matrix", {{6, "M1"}, {8, "M5"}}},
    {316, "Invert Matrix", {{6, "M2"}, {8, "M3"}}},
    {317, "Eigen Analysis", {{6, "M2"}, {8, "C31"}, {10, "M4"}}},
    {93, "Change Data Type (Numeric to Text)", {{6, "C2"}, {8, "C35"}}},
    {320, "Concatenate", {{6, "C35 C35"}, {8, "C32"}}},
    {345, "Change Data Type (Text to Numeric)", {{6, "C35"}, {8, "C54"}}},
    {321, "Change Data Type (to Date/Time)", {{6, "C1"}, {8, "C33"}}},
    {322, "Extract from Date/Time to Numeric", {{6, "C33"}, {8, "C34"}}},
    {323, "Start Recording Session", {{6, "ksx_dialog_catalogue.lis"}}},
    {324, "Stop Recording Session", {}},
    {325, "Start Journal", {{6, "ksx_dialog_catalogue.jnl"}}},
    {326, "Stop Journal", {}},
    {327, "Run an Exec", {{6, "ksx_dialog_catalogue.jnl"}}},
    {328, "Change Folder", {{6, "."}}},
    {329, "Output Detail", {}},
    {330, "2 Variances", {{6, "C1"}, {8, "C3"}}},
    {331, "2-Sample Kolmogorov-Smirnov", {{6, "C1"}, {8, "C3"}}},
    {332, "3D Scatter Plot", {{6, "C1"}, {8, "C3"}, {10, "C5"}}},
    {333, "3D Surface Plot", {{6, "C1"}, {8, "C3"}, {10, "C5"}}},
    {334, "Contour Plot", {{6, "C1"}, {8, "C3"}, {10, "C5"}, {12, "5"}}},
    // The character graphs switch to standard graphics for their command.
    {335, "Letter Plot", {{7, "C1"}, {9, "C3"}, {11, "C2"}}},
    {336, "Multiple Character Plot", {{7, "C1 C3 C5 C3"}}},
    {337, "Character Plot with a Third Variable", {{7, "C1"}, {9, "C3"}, {11, "C5"}}},
    {338, "Multiple Character Time Series Plot", {{7, "C1 C3"}}},
    {340, "Write Data to Text File", {{6, "ksx_dialog_catalogue.txt"}, {8, "C1 C3"}}},
    // Categorize cuts C1 at the histogram cutpoints that the next dialog stores.
    {342, "Histogram Cutpoints", {{6, "C1"}, {8, "C36"}}},
    {341, "Categorize", {{6, "C1"}, {8, "C36"}, {10, "C37"}, {12, "C38"}}},
    // Read Data reads back what Write Data wrote.
    {343, "Read Data from Text File", {{6, "C39 C40"}, {8, "ksx_dialog_catalogue.txt"}}},
    {344, "Make Mesh Data", {{6, "C41"}, {8, "C42"}}},
    {86, "Code (Numeric to Numeric)", {{6, "1:2"}, {8, "10"}, {10, "C2"}, {12, "C44"}}},
    {87, "Unstack", {{6, "C1"}, {8, "C45 C46"}, {10, "C4"}}},
    {88, "Copy Columns", {{6, "C1"}, {8, "C47"}}},
    {89, "Sample From Columns", {{6, "5"}, {8, "C1"}, {10, "C48"}}},
    {90, "Make Indicator Variables", {{6, "C2"}, {8, "C49-C51"}}},
    {91, "Row Statistics", {{8, "C1 C3"}, {10, "C52"}}},
    {92, "Column Statistics", {{8, "C1"}}},
    {93, "Change Data Type (Numeric to Text)", {{6, "C2"}, {8, "C53"}}},
    {94, "Delete Rows", {{6, "1"}, {8, "C1"}}},
    {95, "Erase Variables", {{6, "C7"}}},
    {96, "Display Worksheet Information", {}},
    {97, "Power and Sample Size for 1-Sample Z", {{6, "10"}, {8, "1"}}},
    {98, "Power and Sample Size for 1-Sample t", {{6, "10"}, {8, "1"}}},
    {99, "Power and Sample Size for 2-Sample t", {{6, "10"}, {8, "1"}}},
    {360, "Power and Sample Size for 1 Proportion", {{6, "100"}, {8, "0.6"}}},
    {361, "Power and Sample Size for 2 Proportions", {{6, "100"}, {8, "0.6"}}},
    {362, "Power and Sample Size for One-Way ANOVA", {{6, "3"}, {8, "5"}, {10, "2"}}},
    {363,
     "Power and Sample Size for 2-Level Factorial Design",
     {{6, "3"}, {8, "8"}, {10, "2 3"}, {12, "2"}, {16, "0"}}},
    {364,
     "Power and Sample Size for Plackett-Burman Design",
     {{6, "5"}, {8, "8"}, {10, "2"}, {12, "2"}, {16, "0"}}},
    // Split Worksheet makes the new worksheets current: it runs last.
    {339, "Split Worksheet", {{6, "C4"}}},
};

class DialogCatalogueTest : public SessionFixture {
protected:
    void SetUp() override {
        // The recording and journal dialogs' commands write files by plain names.
        folder_.emplace("ksx-catalogue-");
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        mRegisterAllCommands();
        // C1, C3, C5 measurements; C2 a three-level factor, C4 a two-level factor, C6 counts of
        // defectives, C7 blocks that cross C2 once each.
        const double c1[] = {3.1, 4.0, 5.2, 6.9, 7.1, 9.4, 5.5, 6.1, 4.8, 7.7, 8.2, 6.6};
        const double c3[] = {2.0, 1.0, 4.5, 3.0, 6.5, 5.0, 3.3, 4.1, 2.2, 6.0, 5.1, 4.4};
        const double c5[] = {4.1, 5.0, 6.2, 5.9, 8.1, 7.4, 6.5, 5.1, 5.8, 6.7, 9.2, 7.6};
        const double c6[] = {2, 3, 1, 4, 2, 5, 3, 2, 4, 3, 1, 2};
        for (int row = 1; row <= 12; ++row) {
            mSetNumericCell(1, row, c1[row - 1]);
            mSetNumericCell(2, row, (row - 1) / 4 + 1);
            mSetNumericCell(3, row, c3[row - 1]);
            mSetNumericCell(4, row, (row - 1) % 2 + 1);
            mSetNumericCell(5, row, c5[row - 1]);
            mSetNumericCell(6, row, c6[row - 1]);
            mSetNumericCell(7, row, (row - 1) % 4 + 1);
        }
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetDialogMemory();
        SessionFixture::TearDown();
        mDeleteWorkBook();
        // The files that the recording and journal dialogs' commands wrote.
        std::error_code ignored;
        std::filesystem::remove("ksx_dialog_catalogue.lis", ignored);
        std::filesystem::remove("ksx_dialog_catalogue.jnl", ignored);
        std::filesystem::remove("ksx_dialog_catalogue.txt", ignored);
        folder_.reset();
    }
    ksxtest::BoxRecorder boxes;
    std::optional<ksxtest::ScratchFolder> folder_;
};

// The dialog numbers the index file holds a record for.
std::set<INT4> indexedDialogs() {
    std::ifstream in(std::filesystem::path(host::runtimeFilesDir()) / "KSX13.INX", std::ios::binary);
    std::set<INT4> numbers;
    unsigned char word[4];
    if (!in.read(reinterpret_cast<char*>(word), 4))
        return numbers;
    const uint32_t count = word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24;
    for (uint32_t n = 0; n < count && in.read(reinterpret_cast<char*>(word), 4); ++n)
        if (word[0] != 0xFF || word[1] != 0xFF || word[2] != 0xFF || word[3] != 0xFF)
            numbers.insert(static_cast<INT4>(n));
    return numbers;
}

// Whether the dialog's first box has a text box for columns (or columns and matrices).
bool takesColumns(INT4 dialog) {
    const std::optional<CmDialogRecord> record = mLoadDialogRecord(dialog);
    if (!record || record->boxCount() < 1)
        return false;
    for (int e = record->boxWord(0, 4); e <= record->boxWord(0, 5) && e < record->elementCount(); ++e) {
        const int sub = record->elementWord(e, 1);
        if (record->elementWord(e, 0) == kElemTextBox && (sub == 2 || sub == 3))
            return true;
    }
    return false;
}

// Every shown control lies inside the dialog, and every text box has a label just above it.
void checkLayout(host::WindowId dialog) {
    const host::Rect box = host::windowRect(dialog);
    EXPECT_LE(box.width(), 1280);
    EXPECT_LE(box.height(), 800);
    std::vector<host::Rect> labels, edits;
    for (host::WindowId child : host::childWindows(dialog)) {
        if (!host::isWindowVisible(child))
            continue;
        const host::Rect r = host::windowRect(child);
        // A drop-down list's own label has no place when the definition gives it no text.
        if (r.width() == 0 && host::windowTitle(child).empty())
            continue;
        EXPECT_TRUE(r.left >= box.left && r.top >= box.top && r.right <= box.right && r.bottom <= box.bottom)
            << host::windowTitle(child) << " is clipped: " << r.left << "," << r.top << "," << r.right << ","
            << r.bottom << " in " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        const std::string kind = host::windowClass(child);
        if (kind == "Static" && !host::windowTitle(child).empty())
            labels.push_back(r);
        else if (kind == "Edit")
            edits.push_back(r);
    }
    for (const host::Rect& edit : edits) {
        bool labelled = false;
        for (const host::Rect& label : labels)
            labelled = labelled || (label.bottom <= edit.top + 2 && label.bottom >= edit.top - 30 &&
                                    label.left < edit.right && label.right > edit.left);
        EXPECT_TRUE(labelled) << "a text box without a label at " << edit.left << "," << edit.top;
    }
}

TEST_F(DialogCatalogueTest, EveryDialogHasACase) {
    const std::set<INT4> indexed = indexedDialogs();
    ASSERT_GT(indexed.size(), 60u);
    std::set<INT4> covered(kTableDialogs);
    for (const DialogCase& c : kCatalogueCases)
        covered.insert(c.dialog);
    for (INT4 number : indexed)
        EXPECT_TRUE(covered.count(number)) << "dialog " << number << " has no case";
}

TEST_F(DialogCatalogueTest, EveryDialogRunsItsCommand) {
    // C91 values of a discrete distribution, C92 their probabilities.
    const double c92[] = {0.2, 0.5, 0.3};
    for (int row = 1; row <= 3; ++row) {
        mSetNumericCell(91, row, row);
        mSetNumericCell(92, row, c92[row - 1]);
    }
    for (const DialogCase& c : kCatalogueCases) {
        SCOPED_TRACE(c.title);
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        mResetDialogMemory();
        std::string title;
        int shown = 0;
        // A dialog shown again after OK refused an entry: cancel it then.
        host::setDialogResponder([&title, &shown, &c](host::WindowId dialog) {
            if (shown++ > 0) {
                host::clickButton(dialog, 2);
                return;
            }
            title = host::windowTitle(dialog);
            checkLayout(dialog);
            // A dialog with text boxes opens with the focus in one (its first variable field), so
            // that the variable list beside it shows the columns at once.
            bool hasEdit = false;
            for (host::WindowId child : host::childWindows(dialog))
                hasEdit = hasEdit || host::windowClass(child) == "Edit";
            if (hasEdit) {
                EXPECT_EQ(host::windowClass(host::focusWindow()), "Edit");
            }
            // A dialog with a field for columns opens with the focus in such a field, whose
            // variable list shows the worksheet's columns at once (not in a number field, whose
            // list stays empty until a column field is clicked).
            if (takesColumns(c.dialog)) {
                const int listed = std::max(0, host::listCount(dialog, 0)) +
                                   std::max(0, host::listCount(dialog, kMultipleListOffset));
                EXPECT_GT(listed, 0) << "the variable list is empty at the start";
            }
            for (const auto& [id, text] : c.fills)
                host::setWindowText(host::childById(dialog, id), text);
            host::clickButton(dialog, 1);
        });
        const INT4 result = mRunDialogCommand(c.dialog);
        EXPECT_EQ(shown, 1) << (boxes.boxes.empty() ? "" : boxes.boxes.front().text);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(title, c.title);
        const std::string command = mPendingCommandSlot(2).value_or("");
        if (command.empty()) {
            ADD_FAILURE() << "no command";
            boxes.boxes.clear();
            continue;
        }
        // The dialog's Help button asks for the help of the command it builds.
        const std::optional<CmDialogRecord> record = mLoadDialogRecord(c.dialog);
        ASSERT_TRUE(record.has_value());
        std::string first;
        const std::string standardGraphics = "GStd.\n";
        const std::size_t wordAt = command.rfind(standardGraphics, 0) == 0 ? standardGraphics.size() : 0;
        for (char ch : command.substr(wordAt, command.find_first_of(" .;\n", wordAt) - wordAt))
            first += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Row and Column Statistics build the command chosen in their list: their help is the
        // dialog's own topic.
        if (c.dialog == 91 || c.dialog == 92)
            EXPECT_EQ(record->commandWord(), "") << command;
        else
            EXPECT_EQ(record->commandWord(), first) << command;
        mPendingCommandSlot(2) = command + c.answers;
        mSessionView().mClearAll();
        mBusyFlag(1);
        INT4 done = 0;
        for (int round = 0; round < 40 && mBusyFlag(2) != 0; ++round)
            if (!mRunSessionRound(done))
                break;
        mFlushMessages();
        const std::string session = sessionText();
        EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << command << session;
        EXPECT_EQ(session.find("not available"), std::string::npos) << command << session;
        EXPECT_TRUE(boxes.boxes.empty()) << command << boxes.boxes.front().text;
        boxes.boxes.clear();
    }
}

// The sub-dialogs: Options adds its subcommand; Storage's check boxes name new columns, which
// the command then fills.
TEST_F(DialogCatalogueTest, SubDialogsAddTheirSubcommands) {
    const struct {
        INT4 dialog;
        std::map<uint32_t, std::string> fills;
        uint32_t button;                          // the sub-dialog's button in the main box
        std::map<uint32_t, std::string> subFills; // typed in the sub-dialog
        std::vector<uint32_t> subChecks;          // ticked in the sub-dialog
        const char* names;
        const char* command;
    } cases[] = {
        {9,
         {{6, "90"}, {8, "C1"}, {10, "C3"}},
         11,
         {{18, "0.5"}},
         {},
         "",
         "TWOSAMPLE 90 C1 C3;\n  TEST 0.5.\n"},
        {1, {{3, "C1"}}, 8, {}, {11, 14}, "", "DESCRIBE C1;\n  GHISTOGRAM;\n  GBOXPLOT.\n"},
        {2, {{3, "C1"}, {5, "C2"}}, 10, {}, {27, 31}, "", "ONEWAY C1 C2;\n  GDOTPLOT;\n  GNORMAL.\n"},
        {23,
         {{6, "C1"}, {8, "C2 C4"}},
         9,
         {},
         {20, 21},
         "Name c8 = 'RESI1' c9 = 'FITS1'\n",
         "GLM C1 = C2 C4;\n  RESIDUALS 'RESI1';\n  FITS 'FITS1'.\n"},
        {3,
         {{3, "C1"}, {5, "C3 C5"}},
         11,
         {},
         {51, 57},
         "Name c10 = 'RESI2' c11 = 'FITS2'\n",
         "REGRESS C1 2 C3 C5;\n  RESIDUALS 'RESI2';\n  FITS 'FITS2'.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        mResetDialogMemory();
        int shown = 0;
        host::setDialogResponder([&shown, &c](host::WindowId dialog) {
            if (shown++ == 0) {
                for (const auto& [id, text] : c.fills)
                    host::setWindowText(host::childById(dialog, id), text);
                host::clickButton(dialog, c.button);
            } else {
                for (const auto& [id, text] : c.subFills)
                    host::setWindowText(host::childById(dialog, id), text);
                for (uint32_t id : c.subChecks)
                    host::clickButton(dialog, id);
            }
            host::clickButton(dialog, 1);
        });
        ASSERT_EQ(mRunDialogCommand(c.dialog), 1);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(mPendingCommandSlot(1).value_or(""), c.names);
        EXPECT_EQ(mPendingCommandSlot(2).value_or(""), c.command);
        mSessionView().mClearAll();
        mBusyFlag(1);
        INT4 done = 0;
        for (int round = 0; round < 40 && mBusyFlag(2) != 0; ++round)
            if (!mRunSessionRound(done))
                break;
        mFlushMessages();
        const std::string session = sessionText();
        EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << session;
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // The stored columns hold the residuals and the fits, which add up to the response.
    for (int row = 1; row <= 12; ++row)
        EXPECT_NEAR(mGetNumericCell(8, row) + mGetNumericCell(9, row), mGetNumericCell(1, row), 1e-9) << row;
}

} // namespace

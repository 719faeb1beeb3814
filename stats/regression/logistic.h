// BLOG, OLOG and NLOG, binary, ordinal and nominal logistic regression: the reader of the model equation
// (response = terms) and of the subcommands, the data checks, the response order and reference levels, the
// patterns of the usable rows, and the executor that fits the model and writes the report.
#pragma once
#include "base/types.h"

void mReadBinaryLogistic(INT4& result);
void mReadOrdinalLogistic(INT4& result);
void mReadNominalLogistic(INT4& result);
void mExecLogistic(INT4& result);

// A command that reads the binary logistic model equation with a subcommand list of its own
// (PROBIT, `stats/reliability/probit_run`): its words and codes, the handler of one subcommand
// line (by its entry in the list), and what it clears before the subcommands are read.
struct LogisticOwnWords {
    const char* words = nullptr;
    const INT4* codes = nullptr;
    INT4 count = 0;
    bool (*apply)(INT4 entry) = nullptr;
    void (*reset)() = nullptr;
};
// Reads the model equation and the subcommands with `words`; the settings are marked as PROBIT's
// (`LogisticSettings::probit`), with the normit link until a subcommand names another.
void mReadLogisticWithOwnWords(const LogisticOwnWords& words);
// A subcommand line of BLOG by its word's number in BLOG's list (the words such a command shares:
// the first 14 under their own numbers, and these under numbers of the command's own list).
bool mApplyLogisticKeyword(INT4 keyword);
enum : INT4 {
    LOGISTIC_WORD_PRES = 24,
    LOGISTIC_WORD_DRES = 26,
    LOGISTIC_WORD_ST = 32,
    LOGISTIC_WORD_HOSM = 35
};
// The settings of the logistic command being read, which such a command's handler fills.
struct LogisticSettings;
struct LogisticModel;
LogisticSettings& mLogisticSettings();

// The analysis that such a command runs on the prepared model in place of the logistic fit:
// `check` after the data checks and before the title (false: stop, the error raised), `run`
// after the title.
struct LogisticAnalysis {
    bool (*check)(const LogisticSettings& settings, const LogisticModel& model) = nullptr;
    void (*run)(const LogisticSettings& settings, const LogisticModel& model) = nullptr;
};
// The logistic executor: the data checks, the response order and reference levels, the patterns
// and the title, then `analysis` when given, else the logistic fit and its report.
void mExecLogisticAnalysis(const LogisticAnalysis* analysis);

// Shared with the probit command: every setting of the logistic command state to its default,
// and the check of the ST, SF or FT form (`form` 1, 2, 3) against the number of response columns,
// which stores the form in `result` when two columns were given.
void mSetLogisticDefaults();
void mCheckTwoColumnForm(INT4 responseCount, INT4 form, INT4& result);

#include <string_view>
#include <vector>

// One scatter plot of a pattern statistic y against x (the fitted probability or the leverage),
// each axis widened by a tenth of its range, with its context-help graph id, title, short title
// and axis labels; the values go through temporary columns that the graph request erases.
void mDrawPatternPlot(INT4 graphId, const std::vector<double>& x, const std::vector<double>& y,
                      std::string_view title, std::string_view shortName, std::string_view xLabel,
                      std::string_view yLabel);

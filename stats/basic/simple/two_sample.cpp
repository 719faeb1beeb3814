#include "stats/basic/simple/two_sample.h"

#include "command/argument_values.h"
#include "command/output_section.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/types/sample_graph_requests.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/cell_store.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace simple;

TwoSampleSettings g_TwoSampleSettings;

namespace {
TwoSampleSettings& St = g_TwoSampleSettings;

constexpr INT4 kTwoSampleMaxSubcommandLines = 10000;
constexpr INT4 TOPIC_DOTPLOT = 1151, TOPIC_BOXPLOT = 1152;

constexpr char kWords[] = "ALTEALT POOLGDOTGBOXGHISTEST";
constexpr INT4 kCodes[] = {1114, 1114, 0, 0, 0, 0, 1111};
constexpr INT4 kTwoSampleWordCount = 7;
static_assert(sizeof kWords - 1 == 4 * kTwoSampleWordCount);

bool commandIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

void fail(INT4 message) {
    if (message != 0)
        mQueueMessage(message, ERROR_MSG);
    St.failed = true;
}

CmVariable* column(INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    return sheet != nullptr ? sheet->mGetVariable(number, COLUMN_VARIABLE) : nullptr;
}

bool validAlternative(double value) {
    const double k = std::round(value);
    return k >= -1.0 && k <= 1.0 && std::fabs(value - k) < 1e-9;
}

// A subcommand line in error: at the keyboard it is dropped and reading goes on; elsewhere the
// command is abandoned. True when reading goes on.
bool subcommandInError() {
    if (mInputAtInteractiveTerminal()) {
        mPutErrorLine(41, "Subcommand in error -- subcommand ignored");
        mClearMessages();
        return true;
    }
    mPutErrorLine(19, "Subcommand in error");
    fail(MSG_ILLEGAL_ARGUMENT);
    return false;
}

// One keyword line of the table.
SubcommandStep takeTwoSampleKeyword(const SubcommandLine& line) {
    switch (line.entry()) {
    case 1:
    case 2: {
        const double k = mGetArgReal(1);
        if (!validAlternative(k))
            return subcommandInError() ? SubcommandStep::Next : SubcommandStep::Stop;
        St.alternative = static_cast<INT4>(std::round(k));
        break;
    }
    case 3:
        St.pooled = true;
        break;
    case 4:
        St.dotplot = true;
        break;
    case 5:
        St.boxplot = true;
        break;
    case 6:
        St.histogram = true;
        break;
    default:
        St.testDifference = mGetArgReal(1);
        break;
    }
    return SubcommandStep::Next;
}

void readSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = kTwoSampleWordCount,
        .maxLines = kTwoSampleMaxSubcommandLines,
        .onRefused = [](const SubcommandLine&) { return subcommandInError(); },
        .onKeyword = takeTwoSampleKeyword,
    });
    if (end == SubcommandEnd::Aborted)
        St.failed = true;
}

// The leading constants of TWOSAMPLE: a confidence (above 1.0001 or strictly between 0.0001 and
// 0.9999) then an alternative, or an alternative then a confidence.
bool readTwoSampleConstants() {
    if (St.leadingConstants == 0)
        return true;
    const double c1 = St.constant1;
    const bool firstIsConfidence = c1 > 1.0001 || (c1 > 0.0001 && c1 < 0.9999);
    const double alternative = firstIsConfidence ? St.constant2 : c1;
    if ((St.leadingConstants == 2 || !firstIsConfidence) && !validAlternative(alternative)) {
        fail(MSG_ILLEGAL_ARGUMENT);
        return false;
    }
    if (firstIsConfidence) {
        St.confidence = c1;
        if (St.leadingConstants == 2)
            St.alternative = static_cast<INT4>(std::round(St.constant2));
    } else {
        St.alternative = static_cast<INT4>(std::round(c1));
        if (St.leadingConstants == 2)
            St.confidence = St.constant2;
    }
    return true;
}

// A subscript value as its column shows it; numbers in at most 10 characters.
std::string levelLabel(CmGroupColumn& levels, INT4 index) {
    if (levels.mGetDataType() == TEXT_DATA)
        return levels.mGetTextValue(index).str();
    std::string text = levels.mGetColumn()->mFormatValue(levels.mGetNumericValue(index));
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return text.substr(0, 10);
}

struct Sample {
    SampleSummary summary;
    std::string label;
};

// The two samples of a TWOT pair; false (with its message) when the pair is skipped, and
// `endCommand` set when the command stops.
bool mSplitBySubscript(CmVariable& response, CmVariable& subscripts, Sample samples[2], bool& endCommand) {
    for (CmVariable* c : {&response, &subscripts}) {
        if (rowCount(*c) == 0) {
            fail(MSG_NO_DATA);
            endCommand = true;
            return false;
        }
        if (presentRows(*c).empty()) {
            fail(MSG_ALL_MISSING);
            endCommand = true;
            return false;
        }
    }
    if (rowCount(response) != rowCount(subscripts)) {
        fail(MSG_UNEQUAL_LENGTHS);
        endCommand = true;
        return false;
    }
    std::vector<INT4> rows;
    for (INT4 r = 1; r <= rowCount(response); ++r)
        if (rowInSet(r) && !isMissingCell(response, r) && !isMissingCell(subscripts, r))
            rows.push_back(r);
    if (rows.empty()) {
        fail(MSG_ALL_MISSING);
        endCommand = true;
        return false;
    }
    CmGroupColumn levels;
    levels.mLoadValues(&subscripts, rows, false);
    if (levels.mGetValueCt() > 2) {
        fail(MSG_ILLEGAL_SUBSCRIPT);
        // The cause in words: how many values there are, and what compares more than two.
        mQueueMessageArgsUnique(g_MessageCollector, MSG_SUBSCRIPT_MORE_THAN_TWO, MSG_TO_SESSION, NOTE_MSG,
                                {static_cast<INT4>(levels.mGetValueCt())});
        return false;
    }
    if (levels.mGetValueCt() < 2) {
        fail(MSG_SECOND_SAMPLE_EMPTY);
        return false;
    }
    std::vector<double> values[2];
    for (INT4 r : rows) {
        const INT4 level = levels.mGetValueIndex(r);
        if (level == 0 || level == 1)
            values[level].push_back(response.cmVarData.mGetNumeric(r, 1));
    }
    for (INT4 s = 0; s < 2; ++s) {
        if (values[s].size() <= 1) {
            fail(MSG_NOT_ENOUGH_DATA);
            return false;
        }
        samples[s].summary = mSummarize(values[s]);
        samples[s].label = levelLabel(levels, s);
    }
    return true;
}

bool twoColumnSamples(CmVariable& first, CmVariable& second, Sample samples[2], bool& endCommand) {
    CmVariable* pair[2] = {&first, &second};
    for (INT4 s = 0; s < 2; ++s) {
        const std::vector<double> values = columnValues(*pair[s]);
        if (rowCount(*pair[s]) == 0) {
            fail(MSG_NO_DATA);
            return false;
        }
        if (values.empty()) {
            fail(MSG_ALL_MISSING);
            endCommand = true;
            return false;
        }
        if (values.size() == 1) {
            fail(MSG_NOT_ENOUGH_DATA);
            return false;
        }
        samples[s].summary = mSummarize(values);
        samples[s].label = columnName(*pair[s]);
    }
    return true;
}

// A number in its field of the sample table, after a blank when it fills the field, so that a
// count and the numbers after it never run together (N 10 and mean 1000000.75 read 101000000.75).
void putApart(double value, INT4 width, INT4 decimals) {
    std::string field;
    mFormatFixedToCString(value, width, decimals, field);
    if (!field.empty() && field[0] != ' ')
        mPutSpace(1);
    mFPutData(value, width, decimals);
}

void mPrintTwoSample(const std::string& firstName, const std::string& secondName, const Sample samples[2],
                     const TwoSampleT& r, double percent) {
    const bool twot = St.form == TWO_SAMPLE_FORM_TWOT;
    mPutLine();
    mPutCString("Two-sample T for " + firstName);
    if (!twot)
        mPutCString(" vs " + secondName);
    mPutLine();
    mPutLine();
    INT4 labelWidth = std::max<INT4>(static_cast<INT4>(samples[0].label.size()),
                                     static_cast<INT4>(samples[1].label.size()));
    if (twot)
        labelWidth = std::max<INT4>(labelWidth, static_cast<INT4>(secondName.size()));
    const INT4 nWidth =
        2 + static_cast<INT4>(std::to_string(std::max(samples[0].summary.n, samples[1].summary.n)).size());
    if (twot)
        mPutCString(secondName);
    mSetPutBufferPointer(labelWidth + nWidth);
    mPutCString("N      Mean     StDev   SE Mean");
    mPutLine();
    for (INT4 s = 0; s < 2; ++s) {
        const SampleSummary& m = samples[s].summary;
        const double se = m.stdDev / std::sqrt(static_cast<double>(m.n));
        putLeft(samples[s].label, labelWidth);
        mPutInteger(m.n, nWidth);
        const INT4 d = decimalsFor(m.stdDev, 3);
        putApart(m.mean, 10, d);
        putApart(m.stdDev, 10, d);
        putApart(se, 10, decimalsFor(se, 3));
        mPutLine();
    }
    mPutLine();
    const std::string first = twot ? "(" + samples[0].label + ")" : samples[0].label;
    const std::string second = twot ? "(" + samples[1].label + ")" : samples[1].label;
    mPutCString("Difference = mu " + first + " - mu " + second);
    mPutLine();
    const INT4 d = std::min({decimalsFor(std::max(std::fabs(r.difference), std::fabs(St.testDifference)), 6),
                             decimalsFor(r.standardError, 3), 6});
    mPutCString("Estimate for difference:  ");
    putEstimateFree(r.difference, d);
    mPutLine();
    putFree(percent);
    mPutCString("% ");
    mPutCString(St.alternative == 0 ? "CI" : St.alternative > 0 ? "lower bound" : "upper bound");
    mPutCString(" for difference: ");
    putIntervalText(r.bounds.lower, r.bounds.upper, d, St.alternative);
    mPutLine();
    mPutCString("T-Test of difference = ");
    putFree(St.testDifference);
    mPutCString(" (vs ");
    mPutCString(St.alternative < 0 ? "<" : St.alternative > 0 ? ">" : "not =");
    mPutCString("): T-Value = ");
    putFixedFree(r.t, 2);
    mPutCString("  P-Value = ");
    mFPutData(r.pValue, 5, 3);
    mPutCString("  DF = ");
    mPutInteger(r.df, 0);
    mPutLine();
    if (St.pooled) {
        mPutCString("Both use Pooled StDev = ");
        mFPutData(r.pooledStdDev, 0, decimalsFor(r.pooledStdDev, 3));
        mPutLine();
    }
    mPutLine();
}
} // namespace

void mResetTwoSampleSettings() {
    St = TwoSampleSettings{};
}

INT4 mTrimmedTextLength(const char* text, INT4 length) {
    INT4 n = text == nullptr ? 0 : std::max<INT4>(length, 0);
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return n;
}

void mParseTwoSample(INT4&) {
    mResetTwoSampleSettings();
    mSetSeverityLevel(ERROR_GRADE_MSG);
    const INT4 count = g_StatementState.iArgCount;
    if (count == 0) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    St.form = commandIs("TWOT") ? TWO_SAMPLE_FORM_TWOT : TWO_SAMPLE_FORM_TWOS;
    INT4 firstColumn = 1;
    while (firstColumn <= count && mGetArgKind(firstColumn) != ARG_COLUMN) {
        if (mGetArgKind(firstColumn) > ARG_CONSTANT || firstColumn > 2) {
            fail(MSG_ILLEGAL_SEQUENCE);
            return;
        }
        ++firstColumn;
    }
    St.leadingConstants = firstColumn - 1;
    for (INT4 i = firstColumn; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            fail(MSG_COLUMN_EXPECTED);
            return;
        }
        const bool response = St.form == TWO_SAMPLE_FORM_TWOS || (i - firstColumn) % 2 == 0;
        const CmVariable* c = column(mGetArgId(i));
        if (response && c != nullptr && isTextColumn(*c)) {
            fail(MSG_NUMERIC_EXPECTED);
            return;
        }
    }
    if (firstColumn > count) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    if (St.leadingConstants >= 1)
        St.constant1 = mGetArgReal(1);
    if (St.leadingConstants == 2)
        St.constant2 = mGetArgReal(2);
    if (St.form == TWO_SAMPLE_FORM_TWOS) {
        if (!readTwoSampleConstants())
            return;
    } else if (St.leadingConstants == 2) {
        fail(MSG_ILLEGAL_SEQUENCE);
        return;
    } else if (St.leadingConstants == 1) {
        St.confidence = St.constant1;
    }
    if ((count - St.leadingConstants) % 2 != 0) {
        fail(MSG_ILLEGAL_SEQUENCE);
        return;
    }
    for (INT4 i = firstColumn; i <= count; ++i)
        St.columns.push_back(mGetArgId(i));
    if (mAreSubcommands() != 0)
        readSubcommands();
    if (St.failed)
        g_StatementState.iReaderVerdict = 0;
}

void mExecTwoSample(INT4&) {
    if (St.failed || mGetErrorCount() > 0)
        return;
    mPutImportant();
    mComputeTwoSampleT();
    const INT4 form = St.form == TWO_SAMPLE_FORM_TWOT ? TWO_SAMPLE_FORM_SUBSCRIPTS : TWO_SAMPLE_FORM_COLUMNS;
    const INT4 count = static_cast<INT4>(St.columns.size());
    if (St.dotplot) {
        mSetLucidoraGraphId(TOPIC_DOTPLOT);
        mRequestTwoSampleDotplot(form, count, St.columns.data(), g_CellStore);
    }
    if (St.boxplot) {
        mSetLucidoraGraphId(TOPIC_BOXPLOT);
        mRequestTwoSampleBoxplot(form, count, St.columns.data(), g_CellStore);
    }
}

void mComputeTwoSampleT() {
    double c = St.confidence == 0.0 ? 95.0 : St.confidence;
    if (c < 1.0)
        c *= 100.0;
    if (c > 99.999 || c < 1.01) {
        fail(MSG_ILLEGAL_ARGUMENT);
        return;
    }
    for (std::size_t p = 0; p + 1 < St.columns.size(); p += 2) {
        CmVariable* first = column(St.columns[p]);
        CmVariable* second = column(St.columns[p + 1]);
        if (first == nullptr || second == nullptr)
            return;
        Sample samples[2];
        bool endCommand = false;
        const bool ok = St.form == TWO_SAMPLE_FORM_TWOT
                            ? mSplitBySubscript(*first, *second, samples, endCommand)
                            : twoColumnSamples(*first, *second, samples, endCommand);
        if (endCommand)
            return;
        if (!ok)
            continue;
        if (samples[0].summary.stdDev == 0.0 || samples[1].summary.stdDev == 0.0) {
            fail(MSG_IDENTICAL_VALUES);
            return;
        }
        const TwoSampleT r = mTwoSampleT(samples[0].summary, samples[1].summary, St.pooled, St.testDifference,
                                         c / 100.0, St.alternative);
        const std::vector<const CmVariable*> pair{first, second};
        mSetTitleListObject(STR_TITLE_TWO_SAMPLE_T, pair);
        mReadyOutput();
        mPrintTwoSample(columnName(*first), columnName(*second), samples, r, c);
    }
}

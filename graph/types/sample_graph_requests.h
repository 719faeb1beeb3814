// The dotplots and boxplots that the one-sample, paired and two-sample commands request after
// their tables. Each routine keeps the request it received, with the help topic set for the
// command's next graph and the values it read of each column (the rows that the row set admits),
// in run order, and draws the samples' dotplots or boxplots: the one-sample graphs with the
// command's interval or test, the two-sample graphs with the samples' means.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

// Kinds of the one-sample and paired graphs: odd kinds are dotplots, even kinds boxplots.
enum : INT4 {
    ONE_SAMPLE_T_TEST_DOTPLOT = 1,
    ONE_SAMPLE_T_TEST_BOXPLOT = 2,
    ONE_SAMPLE_T_INTERVAL_DOTPLOT = 3,
    ONE_SAMPLE_T_INTERVAL_BOXPLOT = 4,
    ONE_SAMPLE_Z_TEST_DOTPLOT = 5,
    ONE_SAMPLE_Z_TEST_BOXPLOT = 6,
    ONE_SAMPLE_Z_INTERVAL_DOTPLOT = 7,
    ONE_SAMPLE_Z_INTERVAL_BOXPLOT = 8
};
// The form word of the two-sample graphs: one response column and its subscripts, or two
// sample columns, in pairs.
enum : INT4 { TWO_SAMPLE_FORM_SUBSCRIPTS = 1, TWO_SAMPLE_FORM_COLUMNS = 2 };
// Which routine took a request.
enum : INT4 { SAMPLE_REQUEST_ONE_SAMPLE = 1, SAMPLE_REQUEST_TWO_SAMPLE = 2 };

struct SampleGraphRequest {
    INT4 source = 0;      // SAMPLE_REQUEST_ONE_SAMPLE or SAMPLE_REQUEST_TWO_SAMPLE
    INT4 graph = 0;       // SAMPLE_DOTPLOT or SAMPLE_BOXPLOT
    INT4 kind = 0;        // one-sample kind 1-8, or the two-sample form word
    INT4 topic = 0;       // help topic of the graph
    double percent = 0.0; // confidence in percent (one-sample only, as the rest of this line)
    double testValue = 0.0;
    double sigma = 0.0;
    INT4 alternative = 0;
    std::vector<INT4> columns;
    bool operator==(const SampleGraphRequest&) const = default;
};

struct SampleGraph {
    SampleGraphRequest request;
    std::vector<std::string> names;          // each column's name as it was at the request
    std::vector<std::vector<double>> values; // each column's rows that the row set admits
    bool operator==(const SampleGraph&) const = default;
};

// A dotplot (odd kinds) or boxplot (even kinds) of each of columns(0..count-1) with the interval
// or test of the command: the confidence in percent, the hypothesised mean, sigma (Z kinds) and
// the alternative -1, 0, +1.
void mRequestOneSampleDotBoxplot(const INT4& kind, const double& percent, const double& testValue,
                                 const double& sigma, const INT4& count, const INT4* columns,
                                 const INT4& alternative, CellStore& store);
// The dotplots or boxplots of the pairs of columns(0..count-1): with the subscripts form, each
// response by the levels of the subscript column after it; with the columns form, the two samples.
void mRequestTwoSampleDotplot(const INT4& form, const INT4& count, const INT4* columns, CellStore& store);
void mRequestTwoSampleBoxplot(const INT4& form, const INT4& count, const INT4* columns, CellStore& store);

// The requests taken since the last clear (program start; tests).
const std::vector<SampleGraph>& mSampleGraphs();
void mClearSampleGraphs();

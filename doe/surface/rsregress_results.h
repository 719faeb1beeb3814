// Where the response-surface regression puts its per-row results, its coefficient columns and
// its residual graphs. The storage and graph objects of the regressions live in a layer above
// the designed experiments; the program installs a maker of a sink backed by them at start-up.
// Without one the analysis still prints, and storage subcommands store nothing.
#pragma once
#include "base/types.h"

#include <memory>
#include <vector>

class CDLModel;

class RsResultSink {
public:
    virtual ~RsResultSink() = default;
    // Binds the storage and graph subcommands of the command (the model command object) and
    // prepares the columns the graphs need for `responses` responses; false ends the command.
    virtual bool mBind(CDLModel& command, INT4 responses) = 0;
    // True when fits, deleted residuals, leverages, Cook's distances or DFITS are stored.
    virtual bool mWantsDeletionStatistics() const = 0;
    // True when mStoreRow puts the rows' results anywhere (a storage or graph column).
    virtual bool mStoresRows() const = 0;
    virtual void mStoreRow(INT4 response, INT4 row, double fit, double residual, double sResidual,
                           double tResidual, double cookd, double dfits, double leverage) = 0;
    // `values`: `count` coefficients per response, in design-column order.
    virtual void mStoreCoefficients(const std::vector<double>& values, const CDLModel& model, INT4 count) = 0;
    // Draws the residual graphs; the result is the command's.
    virtual bool mDrawPlots(const CDLModel& model, const std::vector<double>& residualMeanSquares) = 0;
};

using RsResultSinkMaker = std::unique_ptr<RsResultSink> (*)();
void mSetRsResultSinkMaker(RsResultSinkMaker maker);
// A new sink from the installed maker; null when none is installed.
std::unique_ptr<RsResultSink> mMakeRsResultSink();

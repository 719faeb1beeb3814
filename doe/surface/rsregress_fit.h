// The numeric core of the response-surface regression: the design of a second-order model fitted
// on centred and scaled values by Givens rotations, the estimability scan of its columns, the
// analysis of variance with lack of fit and pure error, the model summary, the coefficients in
// the units of the factor columns and the statistics of every observation. It works on plain
// rows so that the command object (rsregress_command) only gathers them from the worksheet.
#pragma once
#include "base/types.h"
#include "doe/surface/rs_rows.h"

#include <memory>
#include <vector>

// Predictor types of the design columns.
enum : INT4 { RS_DROPPED = 0, RS_LEAD = 1, RS_LINEAR = 2, RS_SQUARE = 3, RS_INTERACTION = 4 };

// What one fit needs. Column 0 is the constant; block columns follow (type RS_LEAD), then one
// column per term. `monomials` gives, per column, the 0-based factors whose product the column
// holds in raw units (empty for the constant; a block column holds {-1 - its index}).
struct RsFitInput {
    INT4 p = 0;
    std::vector<INT4> types;
    std::vector<std::vector<INT4>> monomials;
    // Raw design rows (p values each). Without block columns they may be left empty: each row is
    // then the constant 1 and, for every other column, the product of its monomial's factor
    // settings in `keys`, taken in the monomial's order (mRsRawRow).
    RsRows x;
    RsRows y;    // responses of each row
    RsRows keys; // factor values and block of each row: pure error
    std::vector<double> factorMeans, factorSds;
    double collinearityTolerance = 1e-18;
    double constantTolerance = 2e-21;
};

// The first column that cannot be estimated, scanning from the last towards column 1 over the
// columns still in use (design order); -1 when all can be. kind: 1 all zero, 2 constant, 3 collinear.
struct RsEstimability {
    INT4 column = -1;
    INT4 kind = 0;
};

// Rows of the analysis of variance: n regression rows, then Residual Error (n), Lack-of-Fit
// (n + 1), Pure Error (n + 2) and Total (n + 3).
struct RsFitResult {
    INT4 modelKind = 0; // bit 1 square terms, bit 2 interaction terms
    INT4 rows = 0;      // n
    bool blocked = false;
    INT4 N = 0;
    INT4 residualDf = 0;
    std::vector<INT4> df;                                 // n + 4
    std::vector<std::vector<double>> seqSS, adjSS, adjMS; // [row][response]
    std::vector<double> S, rSq, rSqAdj;                   // per response
    std::vector<std::vector<double>> coef, se;            // [response][column], raw units
    // Per response and used row (in the order of the input rows).
    struct Observation {
        double fit, residual, sResidual, tResidual, cookd, dfits, leverage, seFit;
    };
    std::vector<std::vector<Observation>> observations;
};

// The scaled design of one input factored once, for the estimability scan and then the fit; the
// input must outlive it and stay as it is.
class RsDesignFactor {
public:
    explicit RsDesignFactor(const RsFitInput& in);
    ~RsDesignFactor();
    RsDesignFactor(const RsDesignFactor&) = delete;
    RsDesignFactor& operator=(const RsDesignFactor&) = delete;
    // What mRsCheckEstimability and mRsFit give for the input.
    RsEstimability mEstimability() const;
    // `observations` false leaves out.observations empty: mObservations gives them a few at a
    // time, so that a long fit never holds them all.
    bool mFit(bool deletion, RsFitResult& out, bool observations = true) const;
    // The statistics of the `count` used rows from `first` (0-based, input order) for `response`
    // of the fit `fit` that mFit made, into o: what mFit keeps in fit.observations.
    void mObservations(const RsFitResult& fit, bool deletion, INT4 response, INT4 first, INT4 count,
                       RsFitResult::Observation* o) const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Scans the columns of `in` whose type is not RS_DROPPED for one that cannot be estimated.
RsEstimability mRsCheckEstimability(const RsFitInput& in);

// Fits the model over the columns whose type is not RS_DROPPED. `deletion` asks for deleted
// residuals, Cook's distances and DFITS. False when the coefficients cannot be solved.
bool mRsFit(const RsFitInput& in, bool deletion, RsFitResult& out);

// The raw design row r of `in` (p values): its row of x, or the products of its settings.
void mRsRawRow(const RsFitInput& in, INT4 r, double* row);

// The model kind and number of regression rows from the types.
void mRsModelKind(const std::vector<INT4>& types, bool blocked, INT4& kind, INT4& rows);

// The statistical model of a command of the command-definition layer, in the part that model
// fitting reads: the rows of a fit, the design and response rows, the number of design columns
// and the response means and standard deviations (with which design rows may be coded).
//
// This is the least form of the class: a column of the response list or of the second column
// list is known here by its row count until the variable classes exist.
#pragma once
#include "base/types.h"

#include <vector>

class CDLModel {
public:
    virtual ~CDLModel() = default;

    // Fills the design row (one value per design column) and the responses of worksheet row
    // `row` (from 1), coded with the means and standard deviations when `coded` is 1; false when
    // the row takes no part in the fit.
    virtual bool mGetDesignRow(INT4 coded, INT4 row, std::vector<double>& responses,
                               std::vector<double>& designRow) = 0;

    // Prepares row access before a fit (the value maps of the terms over the rows in use).
    virtual void mBuildTermValueMaps() {}

    // The number of worksheet rows of a fit: the row count of the first response, else of the
    // first column of the second list; with neither, an assertion and 0.
    INT4 mGetFitRowCount() const;
    INT4 mGetNumRespCols() const { return static_cast<INT4>(m_vi4RespRowCounts.size()); }
    // The number of design columns (asserted positive).
    INT4 mGetNumColsInDesignMatrix() const;
    // Mean and standard deviation of response i (from 0, asserted in range; 0 and 1 outside it).
    double mGetResponseMean(INT4 i) const;
    double mGetResponseStdDev(INT4 i) const;

    std::vector<INT4> m_vi4RespRowCounts;       // row counts of the response columns
    std::vector<INT4> m_vi4SecondListRowCounts; // row counts of the second column list
    std::vector<double> m_vdResponseMeans;
    std::vector<double> m_vdResponseStdDevs;
    INT4 m_i4ColsInDesignMatrix = 0;
};

// The two-level design family of POWER: the F test of one effect in a two-level factorial or a
// Plackett-Burman design with replicates, centre points per block, blocks and omitted terms.
#pragma once
#include "stats/power/power_calculation.h"

// The power for r replicates of a base design of c runs with T model terms, `blocks` blocks,
// `omitted` terms left out and a total of C centre points; the missing value when the
// distribution gives none.
double mDesignPower(double r, INT4 blocks, INT4 terms, INT4 c, INT4 omitted, double centre, double alpha,
                    double sigma, double effect, bool blocksInModel);

class CmDesignPower : public CmPowerCalculation {
public:
    bool mReadSubcommands(const CDLKSXCommand& family) override;
    bool mCompute() override;

    void mSetCornerPoints(INT4 c) { corners = c; }
    void mSetFactors(INT4 k);
    void mSetBlocks(INT4 b);
    void mSetPlackettBurman();

    // The counts derived from the design (see the reading checks and the tables).
    INT4 mModelTermCount() const;
    INT4 mBlockTermCount(double r) const;
    double mTotalCenterPoints(double perBlock) const;
    double mMinReplicates(double perBlock) const;
    double mMaxReplicates(double perBlock, double effect) const;
    double mMinCenterPoints(double r) const;
    double mMaxCenterPoints(double r) const;
    double mCenterPointsPerBlock(double total, bool stoppedAtTop) const;

private:
    double powerAt(double r, double centreTotal, double effect) const;
    void heading() const;
    void storeRow(INT4 row, double r, double effect, double powerValue, double perBlock) const;

    std::vector<INT4> centrePoints;
    INT4 corners = 4;
    INT4 factors = 2;
    INT4 blocks = 1;
    INT4 omitted = 0;
    bool centreGiven = false;
    bool centreTerm = false;
    bool blocksInModel = true;
    bool plackettBurman = false;
    CmVariable* centreColumn = nullptr;
};

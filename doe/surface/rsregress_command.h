// RSREGRESS: the response-surface regression command object. It reads the subcommands of the
// model command, converts the factor columns between coded and uncoded units for the analysis
// (and back afterwards), runs the fit loop that drops terms that cannot be estimated, prints the
// coefficient table, the summary line, the analysis of variance with lack of fit and pure error,
// the unusual observations and the coefficients in uncoded units, and stores the results and the
// fitted quadratic model columns.
#pragma once
#include "base/types.h"
#include "doe/surface/rsregress_fit.h"

#include <memory>
#include <vector>

class CDLCommandBase;
class CDLModel;
class CDLRSModelCommand;
class CmModelTerm;
class CmVariable;
class RsResultSink;

class CmRSRegress {
public:
    CmRSRegress();
    virtual ~CmRSRegress();

    bool mReadSubcommands(CDLCommandBase* command);
    bool mRun();

    // The layout of the fitted quadratic model column of one response (numbers stored in it).
    static std::vector<double> mQuadraticColumn(const std::vector<INT4>& factorColumns, INT4 blocks,
                                                INT4 blockColumn, const std::vector<INT4>& types,
                                                const std::vector<std::vector<INT4>>& monomials,
                                                const std::vector<double>& coefficients);
    // Coefficients in uncoded units from coded ones (levels: low and high of each factor).
    static std::vector<double> mUncodedCoefficients(const std::vector<INT4>& types,
                                                    const std::vector<std::vector<INT4>>& monomials,
                                                    const std::vector<double>& levels,
                                                    const std::vector<double>& coded);

private:
    bool mFitAndReport();
    void mConvertFactors(bool forward);
    void mBuildInput(RsFitInput& in);
    void mPrintCoefficients(INT4 response, const RsFitResult& fit, const std::vector<double>& coef,
                            bool uncoded);
    void mPrintModelSummary(INT4 response, const RsFitResult& fit);
    void mPrintAnalysisOfVariance(INT4 response, const RsFitResult& fit);
    void mProcessObservations(INT4 response, const RsFitResult& fit, const RsDesignFactor& factored,
                              bool deletion);
    void mStoreQuadraticModels(const RsFitResult& fit);
    void mStoreDesignMatrix();

    std::unique_ptr<RsResultSink> m_pSink;
    CmVariable* m_pcmXMatrix = nullptr;
    std::vector<CmVariable*> m_vpcmQuadratic;
    bool m_bQuadraticGiven = false;
    INT4 m_i4Brief = 2;
    double m_dCollinearityTol = 0.0;
    double m_dConstantTol = 0.0;
    bool m_bUnitsGiven = false;
    INT4 m_i4DataUnits = 0;
    INT4 m_i4AnalysisUnits = 0;
    std::vector<double> m_vdLevels;
    CDLRSModelCommand* m_pModel = nullptr;
    CmVariable* m_pcmBlocks = nullptr;

    // Of the run.
    std::vector<CmVariable*> m_vpcmFactors;
    std::vector<CmModelTerm*> m_vpWrittenTerms;
    std::vector<INT4> m_vi4Types;
    std::vector<std::vector<INT4>> m_vvMonomials;
    INT4 m_i4Blocks = 0;
    std::vector<INT4> m_vi4Rows;    // the rows in use
    std::vector<INT4> m_vi4FitRows; // those of them that gave a design row
    bool m_bConverted = false;
};

// The command-table entry of RSRE.
bool mExecRSRegress(CDLCommandBase* command);
// The check of the LEVELS subcommand: two values per factor, each low below its high.
bool mCheckFactorLevel(CDLCommandBase* subcommand, CDLCommandBase* command);
// Registers the LEVELS check under its name (a registrar of the command definitions).
void mRegisterRSRegressDefinitionChecks();

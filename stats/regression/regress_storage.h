// The storage columns of the regressions that run as definition-layer commands (response-surface
// and mixture regression): the output columns of their storage subcommands, bound once, and the
// per-row and per-response values the command computes written into them. When the residual
// graphs need residuals or fits that the user does not store, the object makes its own column
// objects for them; those belong to no worksheet and are deleted again here.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CDLModel;
class CmVariable;

class CmRegressStorage {
public:
    CmRegressStorage() = default;
    CmRegressStorage(const CmRegressStorage&) = delete;
    CmRegressStorage& operator=(const CmRegressStorage&) = delete;
    // Deletes the column objects the object made itself.
    virtual ~CmRegressStorage();

    // Binds the output columns of the storage subcommands of `command`, in the order given:
    // FITS, RESIDUALS, SRESIDUALS, TRESIDUALS, COOKD, DFITS and COEFFICIENTS take all their
    // columns, HI its one column; other subcommands are passed over. False (after an assertion)
    // when one of the column lists is empty.
    bool mBindSubcommands(const CDLCommandBase& command);

    // Writes the values of worksheet row `i4Row` (from 1) of response `i4Response` (from 0) into
    // every bound column; the leverage goes to the one leverage column whatever the response.
    // A row below 1 or a response without its column is an assertion, and that value is not
    // stored.
    void mStoreRowResults(INT4 i4Response, INT4 i4Row, double fit, double residual, double sResidual,
                          double tResidual, double cookd, double dfits, double hi);

    // Writes the coefficients of every response of `model` into the bound coefficient columns.
    // `values` holds `i4Count` values per response (at least one per design column), response i
    // from position i x i4Count, in design-column order. Column i becomes a numeric column of
    // i4Count rows: the coefficients of the design columns that the fit kept, in order, in rows
    // 1, 2, ...; the rows after them are missing.
    void mStoreCoefficients(const std::vector<double>& values, const CDLModel& model, INT4 i4Count);

    // Makes one empty column object per response for the residuals of `i4Type` (1 regular,
    // 2 standardized, 3 deleted) or for the fits, unless columns for them are bound already.
    void mEnsureResidualColumns(INT4 i4Type, INT4 i4NumResponses);
    void mEnsureFitColumns(INT4 i4NumResponses);
    // Deletes the residual (fit) column objects the object made and empties their lists.
    void mReleaseTempResiduals();
    void mReleaseTempFits();

    const std::vector<CmVariable*>& mGetFits() const { return m_vpcmFits; }
    const std::vector<CmVariable*>& mGetResiduals() const { return m_vpcmResiduals; }
    const std::vector<CmVariable*>& mGetSResiduals() const { return m_vpcmSResiduals; }
    const std::vector<CmVariable*>& mGetTResiduals() const { return m_vpcmTResiduals; }
    CmVariable* mGetLeverageColumn() const { return m_pcmHi; }
    const std::vector<CmVariable*>& mGetCookd() const { return m_vpcmCookd; }
    const std::vector<CmVariable*>& mGetDfits() const { return m_vpcmDfits; }
    const std::vector<CmVariable*>& mGetCoefficients() const { return m_vpcmCoefficients; }

private:
    std::vector<CmVariable*> m_vpcmFits;
    bool m_bOwnsFits = false;
    std::vector<CmVariable*> m_vpcmResiduals;
    bool m_bOwnsResiduals = false;
    std::vector<CmVariable*> m_vpcmSResiduals;
    bool m_bOwnsSResiduals = false;
    std::vector<CmVariable*> m_vpcmTResiduals;
    bool m_bOwnsTResiduals = false;
    CmVariable* m_pcmHi = nullptr;
    std::vector<CmVariable*> m_vpcmCookd;
    std::vector<CmVariable*> m_vpcmDfits;
    std::vector<CmVariable*> m_vpcmCoefficients;
};

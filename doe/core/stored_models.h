// The mixture models a worksheet keeps for its design, one per response column: the model that
// the mixture analysis fitted to the response, with the mixture-model kind, the pseudocomponent,
// store-model and blocks flags of that analysis. The plots and the response optimizer refit the
// stored model (MixRegress) rather than the analysis dialog's current one.
//
// The worksheet holds the list in its stream form (CmDOEObj::modelList), which is what its files
// store; the list is decoded from it while the worksheet is current (the models' columns are that
// worksheet's) and encoded back after a change.
#pragma once
#include "base/types.h"
#include "command/cdl/cdl_model.h"
#include "worksheet/doe_obj.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CmIStream;

class CmDOEStoredModel {
public:
    CmDOEStoredModel() = default;
    CmDOEStoredModel(const CmDOEStoredModel& other) = default;
    CmDOEStoredModel& operator=(const CmDOEStoredModel& other) = default;
    virtual ~CmDOEStoredModel() = default;

    // The stored form: u32 size (counting itself), the model record, i32 mixture-model kind, u8
    // pseudocomponent, u8 store-model and u8 blocks flags. 0 when the model cannot be stored.
    UINT4 mGetStorageSize() const;
    // 0, or 1 after a stream failure (its message shown) or a damaged record; a reader skips what
    // a longer record holds beyond the known fields. A failed read leaves the object as it was.
    INT4 mRead(CmIStream* stream);
    INT4 mWrite(CmIStream* stream) const;

    CDLModelCommand model;
    INT4 mixtureKind = 0;
    uint8_t pseudo = 0;
    uint8_t storeModel = 0;
    uint8_t blocks = 0;
};

class CmDOEModelList {
public:
    CmDOEModelList() = default;
    CmDOEModelList(const CmDOEModelList& other);
    CmDOEModelList& operator=(const CmDOEModelList& other);
    virtual ~CmDOEModelList() = default;

    void mClear() { m_models.clear(); }
    bool mIsEmpty() const { return m_models.empty(); }
    // For each response of the analysis's model: a copy of the model reduced to that response,
    // with the analysis's flags, stored under the response's column (replacing a model there).
    // `blocksInModel` is the analysis value; the stored flag is 1 only when it is 1.
    void mAddFromAnalysis(const CDLModel& analysisModel, INT4 mixtureKind, bool pseudo, bool storeModel,
                          INT4 blocksInModel);
    // Enters a model under a response column, replacing a model there.
    void mSet(INT4 response, const CmDOEStoredModel& model);
    // The response columns in ascending order.
    void mGetIds(std::vector<INT4>& ids) const;
    // The model of a response; a missing response is an internal fault (reported) and gives null.
    const CmDOEStoredModel* mFind(INT4 response) const;
    // Null without the report, for questions that may be asked of any response.
    const CmDOEStoredModel* mLookup(INT4 response) const;

    // The stored form: u32 size (8 plus 4 and the model's size per model), u32 count, then per
    // model in ascending key order its u32 key and the stored model. 0 when a model cannot be
    // stored.
    UINT4 mGetStorageSize() const;
    // Reading empties the list first; 0, or 1 after a stream failure or a damaged record (the
    // list is then left empty).
    INT4 mRead(CmIStream* stream);
    INT4 mWrite(CmIStream* stream) const;

private:
    std::map<INT4, std::unique_ptr<CmDOEStoredModel>> m_models;
};

// The worksheet's model list decoded from its stream form (the current worksheet must be the
// design's, whose columns the models name); false, with the list empty, for a damaged form. An
// empty form gives an empty list.
bool mLoadModelList(const CmDOEObj& doe, CmDOEModelList& list);
// Encodes the list as the worksheet's stream form (empty for an empty list); false when a model
// cannot be stored (the worksheet's form is then unchanged).
bool mSaveModelList(CmDOEObj& doe, const CmDOEModelList& list);

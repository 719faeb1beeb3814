#include "doe/core/stored_models.h"

#include "base/assert.h"
#include "base/istream.h"
#include "doe/core/byte_stream.h"
#include "host/storage/storage.h"
#include "worksheet/record_io.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

UINT4 readU4(CmIStream* stream) {
    uint8_t b[4];
    stream->Read(b, 4);
    return wsrec::getU4(b);
}

uint8_t readU1(CmIStream* stream) {
    uint8_t b = 0;
    stream->Read(&b, 1);
    return b;
}

// The stored model's fixed fields after the model record: kind and three flags.
constexpr UINT4 kStoredModelExtra = 11;
// The list's own fields: size and count; each entry adds its key.
constexpr UINT4 kListFixed = 8;

} // namespace

// ---- one stored model ----

UINT4 CmDOEStoredModel::mGetStorageSize() const {
    const UINT4 size = model.mGetStorageSize();
    if (size == 0 || size > std::numeric_limits<UINT4>::max() - kStoredModelExtra)
        return 0;
    return size + kStoredModelExtra;
}

INT4 CmDOEStoredModel::mWrite(CmIStream* stream) const {
    const UINT4 size = mGetStorageSize();
    if (size == 0)
        return KSX_CHECK(size != 0) ? 0 : 1;
    try {
        wsrec::putU4(stream, size);
        if (model.mWrite(stream) != 0)
            return 1;
        wsrec::putI4(stream, mixtureKind);
        wsrec::putU1(stream, pseudo);
        wsrec::putU1(stream, storeModel);
        wsrec::putU1(stream, blocks);
    } catch (CmIStreamException& failure) {
        return static_cast<INT4>(failure.mHandleException());
    }
    return 0;
}

INT4 CmDOEStoredModel::mRead(CmIStream* stream) {
    try {
        const uint64_t start = wsrec::position(stream);
        const uint64_t end = wsrec::length(stream);
        const UINT4 size = readU4(stream);
        // The size counts itself, the model record (at least its own size word) and the fields
        // after it, and lies within the stream.
        if (size < kStoredModelExtra + 4 || start + size > end)
            return 1;
        CDLModelCommand read;
        if (read.mRead(stream) != 0)
            return 1;
        const uint64_t modelEnd = wsrec::position(stream);
        if (modelEnd + 7 > start + size)
            return 1;
        uint8_t kind[4];
        stream->Read(kind, 4);
        const INT4 readKind = wsrec::getI4(kind);
        const uint8_t readPseudo = readU1(stream);
        const uint8_t readStore = readU1(stream);
        const uint8_t readBlocks = readU1(stream);
        wsrec::seekTo(stream, start + size);
        model = read;
        mixtureKind = readKind;
        pseudo = readPseudo;
        storeModel = readStore;
        blocks = readBlocks;
    } catch (CmIStreamException& failure) {
        return static_cast<INT4>(failure.mHandleException());
    }
    return 0;
}

// ---- the list ----

CmDOEModelList::CmDOEModelList(const CmDOEModelList& other) {
    *this = other;
}

CmDOEModelList& CmDOEModelList::operator=(const CmDOEModelList& other) {
    if (this == &other)
        return *this;
    std::map<INT4, std::unique_ptr<CmDOEStoredModel>> copy;
    for (const auto& entry : other.m_models)
        copy.emplace(entry.first, std::make_unique<CmDOEStoredModel>(*entry.second));
    m_models = std::move(copy);
    return *this;
}

void CmDOEModelList::mAddFromAnalysis(const CDLModel& analysisModel, INT4 mixtureKind, bool pseudo,
                                      bool storeModel, INT4 blocksInModel) {
    for (CmVariable* response : analysisModel.m_vpcmRespCols) {
        if (response == nullptr)
            continue;
        CmDOEStoredModel stored;
        static_cast<CDLModel&>(stored.model) = analysisModel;
        stored.model.mSetBlocksColumn(analysisModel.mGetBlocksColumn());
        stored.model.m_vpcmRespCols = {response};
        stored.mixtureKind = mixtureKind;
        stored.pseudo = pseudo ? 1 : 0;
        stored.storeModel = storeModel ? 1 : 0;
        stored.blocks = blocksInModel == 1 ? 1 : 0;
        mSet(response->cmVarId.mGetNumber(), stored);
    }
}

void CmDOEModelList::mSet(INT4 response, const CmDOEStoredModel& model) {
    m_models[response] = std::make_unique<CmDOEStoredModel>(model);
}

void CmDOEModelList::mGetIds(std::vector<INT4>& ids) const {
    ids.clear();
    for (const auto& entry : m_models)
        ids.push_back(entry.first);
}

const CmDOEStoredModel* CmDOEModelList::mFind(INT4 response) const {
    const CmDOEStoredModel* model = mLookup(response);
    KSX_CHECK(model != nullptr);
    return model;
}

const CmDOEStoredModel* CmDOEModelList::mLookup(INT4 response) const {
    const auto it = m_models.find(response);
    return it == m_models.end() ? nullptr : it->second.get();
}

UINT4 CmDOEModelList::mGetStorageSize() const {
    uint64_t size = kListFixed;
    for (const auto& entry : m_models) {
        const UINT4 modelSize = entry.second->mGetStorageSize();
        if (modelSize == 0)
            return 0;
        size += 4 + uint64_t{modelSize};
        if (size > std::numeric_limits<INT4>::max())
            return 0;
    }
    return static_cast<UINT4>(size);
}

INT4 CmDOEModelList::mWrite(CmIStream* stream) const {
    const UINT4 size = mGetStorageSize();
    if (size == 0)
        return KSX_CHECK(size != 0) ? 0 : 1;
    try {
        wsrec::putU4(stream, size);
        wsrec::putU4(stream, static_cast<UINT4>(m_models.size()));
        for (const auto& entry : m_models) {
            wsrec::putU4(stream, static_cast<UINT4>(entry.first));
            if (entry.second->mWrite(stream) != 0)
                return 1;
        }
    } catch (CmIStreamException& failure) {
        return static_cast<INT4>(failure.mHandleException());
    }
    return 0;
}

INT4 CmDOEModelList::mRead(CmIStream* stream) {
    mClear();
    try {
        const uint64_t start = wsrec::position(stream);
        const uint64_t end = wsrec::length(stream);
        const UINT4 size = readU4(stream);
        if (size < kListFixed || start + size > end)
            return 1;
        const UINT4 count = readU4(stream);
        // Each entry takes at least its key and a stored model's fixed fields.
        if (uint64_t{count} * (4 + kStoredModelExtra + 4) > size - kListFixed)
            return 1;
        std::map<INT4, std::unique_ptr<CmDOEStoredModel>> read;
        for (UINT4 i = 0; i < count; ++i) {
            const INT4 key = static_cast<INT4>(readU4(stream));
            auto model = std::make_unique<CmDOEStoredModel>();
            if (model->mRead(stream) != 0 || wsrec::position(stream) > start + size)
                return 1;
            read[key] = std::move(model);
        }
        wsrec::seekTo(stream, start + size);
        m_models = std::move(read);
    } catch (CmIStreamException& failure) {
        return static_cast<INT4>(failure.mHandleException());
    }
    return 0;
}

bool mLoadModelList(const CmDOEObj& doe, CmDOEModelList& list) {
    list.mClear();
    if (doe.modelList.empty())
        return true;
    CmIStream stream(new ByteStream(doe.modelList));
    if (list.mRead(&stream) != 0) {
        list.mClear();
        return false;
    }
    return true;
}

bool mSaveModelList(CmDOEObj& doe, const CmDOEModelList& list) {
    if (list.mIsEmpty()) {
        doe.modelList.clear();
        return true;
    }
    auto* bytes = new ByteStream();
    CmIStream stream(bytes);
    if (list.mWrite(&stream) != 0)
        return false;
    doe.modelList = bytes->bytes();
    return true;
}

#include "files/worksheet_file/doe_records.h"

#include "worksheet/record_io.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr INT4 kOlderDesignSize = 12928;
constexpr INT4 kOlderDroppedBytes = 80;
constexpr INT4 kOlderCustomBody = 15753;
constexpr INT4 kOlderCustomDesignBytes = 12848;
constexpr INT4 kOlderCustomBlockBytes = 2824;
constexpr INT4 kOlderAnalysisSize = 4320;
constexpr char kOlderVersionText[] = "DOE_VERSION_2";

bool isUnusableOlderDesign(const CmDOEBlock& block) {
    const INT4 type = wsrec::getI4(block.data() + CmDOEObj::kDesignTypeOffset);
    return type == 5 || type == 6 || type == 8;
}

void putBlock(CmIStream* stream, const CmDOEBlock& block, INT4 size) {
    wsrec::putI4(stream, size);
    CmDOEBlock bytes = block;
    bytes.resize(static_cast<size_t>(size), 0);
    wsrec::putBytes(stream, bytes.data(), bytes.size());
}

// A block with its length word: min(n, size) bytes into a zero-filled block, the rest of n skipped.
bool readSizedBlock(CmRecordReader& reader, INT4 size, CmDOEBlock& block) {
    const INT4 n = reader.mI4();
    if (reader.mFailed() || n < 0)
        return false;
    block.assign(static_cast<size_t>(size), 0);
    const INT4 take = std::min(n, size);
    return reader.mBytes(block.data(), take) && reader.mSkip(n - take);
}

// A block of the older layout: no length word, at most `older` bytes of what the record holds.
bool readOlderBlock(CmRecordReader& reader, INT4 size, INT4 older, CmDOEBlock& block) {
    block.assign(static_cast<size_t>(size), 0);
    return reader.mBytes(block.data(), std::min({older, size, reader.mGetRemaining()}));
}

int64_t textsSize(const std::vector<CmString>& texts) {
    int64_t size = 0;
    for (const CmString& text : texts)
        size += 4 + text.GetLength();
    return size;
}

bool readTexts(CmRecordReader& reader, std::vector<CmString>& texts) {
    const INT4 count = reader.mI4();
    // Each text takes at least its length word.
    if (reader.mFailed() || count < 0 || count > reader.mGetRemaining() / 4)
        return false;
    texts.clear();
    for (INT4 i = 0; i < count && !reader.mFailed(); ++i)
        texts.push_back(reader.mCountedText());
    return !reader.mFailed();
}

void putTexts(CmIStream* stream, const std::vector<CmString>& texts) {
    wsrec::putI4(stream, static_cast<INT4>(texts.size()));
    for (const CmString& text : texts)
        wsrec::putCountedText(stream, text);
}

// The table of short term names: i4 count, then the names.
void putTermNames(CmIStream* stream, const CmDOEObj& design) {
    if (design.hasTermNames)
        putTexts(stream, design.termNames);
    else
        wsrec::putI4(stream, 0);
}

int64_t termNamesSize(const CmDOEObj& design) {
    return 4 + (design.hasTermNames ? textsSize(design.termNames) : 0);
}

bool readTermNames(CmRecordReader& reader, CmDOEObj& design) {
    std::vector<CmString> names;
    if (!readTexts(reader, names))
        return false;
    design.hasTermNames = !names.empty();
    design.termNames = std::move(names);
    return true;
}

// ---- plot settings ----

class CmDesignPlotRecord final : public CmDoeRecord {
public:
    using CmDoeRecord::CmDoeRecord;

    host::HRESULT mWrite(CmIStream* stream, INT4) override {
        const INT4 size = mPlotBlockSize(i4Type, kDoeLayout);
        host::HRESULT result = 0;
        if (!writeFrame(stream, 4 + int64_t{size}, result))
            return result;
        putBlock(stream, design()->plotBlocks[i4Type], size);
        return 0;
    }

    host::HRESULT mRead(CmIStream* stream, INT4) override {
        const INT4 layout = i4Layout;
        const INT4 type = i4Type;
        if (mReadFrame(stream) != 0)
            return 1;
        const INT4 newType = layout == kDoeOlderLayout ? type + WREC_OLDER_OFFSET : type;
        CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
        CmDOEBlock block;
        const INT4 size = mPlotBlockSize(newType, kDoeLayout);
        const bool ok = layout == kDoeLayout
                            ? readSizedBlockCut(reader, size, block)
                            : readOlderBlock(reader, size, mPlotBlockSize(newType, layout), block);
        if (!ok)
            return 1;
        if (CmDOEObj* state = design())
            state->plotBlocks[newType] = std::move(block);
        mSkipToEnd(stream);
        return 0;
    }

private:
    // The length word and the block; a longer stored block is cut, the record's rest skipped.
    static bool readSizedBlockCut(CmRecordReader& reader, INT4 size, CmDOEBlock& block) {
        const INT4 n = reader.mI4();
        if (reader.mFailed() || n < 0)
            return false;
        block.assign(static_cast<size_t>(size), 0);
        return reader.mBytes(block.data(), std::min({n, size, reader.mGetRemaining()}));
    }
};

// ---- design and custom design ----

class CmDesignRecord final : public CmDoeRecord {
public:
    using CmDoeRecord::CmDoeRecord;

    host::HRESULT mWrite(CmIStream* stream, INT4) override {
        const CmDOEObj& state = *design();
        host::HRESULT result = 0;
        if (!writeFrame(stream, 4 + int64_t{CmDOEObj::kDesignBlockSize} + termNamesSize(state), result))
            return result;
        putBlock(stream, state.designBlock, CmDOEObj::kDesignBlockSize);
        putTermNames(stream, state);
        return 0;
    }

    host::HRESULT mRead(CmIStream* stream, INT4) override {
        const bool older = i4Layout == kDoeOlderLayout;
        if (mReadFrame(stream) != 0)
            return 1;
        CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
        CmDOEObj read;
        bool ok;
        if (older) {
            const INT4 take = std::min(reader.mGetRemaining(), kOlderDesignSize) - kOlderDroppedBytes;
            read.designBlock.assign(CmDOEObj::kDesignBlockSize, 0);
            ok = take >= 0 && reader.mBytes(read.designBlock.data(), take) &&
                 reader.mSkip(kOlderDroppedBytes) && !isUnusableOlderDesign(read.designBlock);
        } else {
            ok = readSizedBlock(reader, CmDOEObj::kDesignBlockSize, read.designBlock);
        }
        ok = ok && readTermNames(reader, read);
        mSkipToEnd(stream);
        if (!ok)
            return older ? 0 : 1;
        if (older)
            std::memcpy(read.designBlock.data() + CmDOEObj::kDesignBlockSize - CmDOEObj::kVersionTextSize,
                        kOlderVersionText, sizeof kOlderVersionText);
        if (CmDOEObj* state = design()) {
            state->designBlock = std::move(read.designBlock);
            state->customBlock.clear();
            state->hasTermNames = read.hasTermNames;
            state->termNames = std::move(read.termNames);
            state->mCreateDefaultAnalysis();
        }
        return 0;
    }
};

class CmCustomDesignRecord final : public CmDoeRecord {
public:
    using CmDoeRecord::CmDoeRecord;

    host::HRESULT mWrite(CmIStream* stream, INT4) override {
        const CmDOEObj& state = *design();
        host::HRESULT result = 0;
        const int64_t body =
            8 + int64_t{CmDOEObj::kDesignBlockSize} + CmDOEObj::kCustomBlockSize + termNamesSize(state);
        if (!writeFrame(stream, body, result))
            return result;
        putBlock(stream, state.designBlock, CmDOEObj::kDesignBlockSize);
        putBlock(stream, state.customBlock, CmDOEObj::kCustomBlockSize);
        putTermNames(stream, state);
        return 0;
    }

    // Never fails the worksheet read once the frame is sound: a damaged record is skipped.
    host::HRESULT mRead(CmIStream* stream, INT4) override {
        const bool older = i4Layout == kDoeOlderLayout;
        if (mReadFrame(stream) != 0)
            return 1;
        CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
        CmDOEObj read;
        bool ok = true;
        bool blocks = true;
        if (!older) {
            ok = readSizedBlock(reader, CmDOEObj::kDesignBlockSize, read.designBlock) &&
                 readSizedBlock(reader, CmDOEObj::kCustomBlockSize, read.customBlock);
        } else if (reader.mGetRemaining() >= kOlderCustomBody) {
            read.designBlock.assign(CmDOEObj::kDesignBlockSize, 0);
            read.customBlock.assign(CmDOEObj::kCustomBlockSize, 0);
            ok = reader.mBytes(read.designBlock.data(), kOlderCustomDesignBytes) &&
                 reader.mSkip(kOlderDroppedBytes) &&
                 reader.mBytes(read.customBlock.data(), kOlderCustomBlockBytes) &&
                 !isUnusableOlderDesign(read.designBlock);
        } else {
            blocks = false; // an older record without blocks: only its names, which are dropped
        }
        ok = ok && readTermNames(reader, read);
        mSkipToEnd(stream);
        CmDOEObj* state = design();
        if (ok && blocks && state != nullptr) {
            state->designBlock = std::move(read.designBlock);
            state->customBlock = std::move(read.customBlock);
            state->hasTermNames = read.hasTermNames;
            state->termNames = std::move(read.termNames);
            state->mCreateDefaultAnalysis();
        }
        return 0;
    }
};

// ---- analysis ----

void putModels(CmIStream* stream, INT4 kind, const CmDOEFittedModels& models) {
    wsrec::putI4(stream, kind);
    wsrec::putI4(stream, static_cast<INT4>(models.entries.size()));
    for (const CmDOEFittedModel& entry : models.entries) {
        wsrec::putI4(stream, entry.key);
        wsrec::putBool4(stream, entry.firstFlag);
        wsrec::putCountedText(stream, entry.model);
        wsrec::putI4(stream, static_cast<INT4>(entry.terms.size()));
        for (INT4 flag : entry.terms)
            wsrec::putI4(stream, flag);
        wsrec::putBool4(stream, entry.secondFlag);
        putTexts(stream, entry.termNames);
    }
}

int64_t modelsSize(const CmDOEFittedModels& models) {
    int64_t size = 8;
    for (const CmDOEFittedModel& entry : models.entries)
        size += 24 + entry.model.GetLength() + 4 * static_cast<int64_t>(entry.terms.size()) +
                textsSize(entry.termNames);
    return size;
}

bool readModels(CmRecordReader& reader, CmDOEFittedModels& models) {
    constexpr INT4 kSmallestEntry = 24;
    const INT4 count = reader.mI4();
    if (reader.mFailed() || count < 0 || count > reader.mGetRemaining() / kSmallestEntry)
        return false;
    models.entries.clear();
    for (INT4 i = 0; i < count; ++i) {
        CmDOEFittedModel entry;
        entry.key = reader.mI4();
        entry.firstFlag = reader.mBool4();
        entry.model = reader.mCountedText();
        const INT4 terms = reader.mI4();
        if (reader.mFailed() || terms < 0 || terms > reader.mGetRemaining() / 4)
            return false;
        entry.terms.resize(static_cast<size_t>(terms));
        for (INT4& flag : entry.terms)
            flag = reader.mI4();
        entry.secondFlag = reader.mBool4();
        if (!readTexts(reader, entry.termNames))
            return false;
        models.entries.push_back(std::move(entry));
    }
    return true;
}

class CmDesignAnalysisRecord final : public CmDoeRecord {
public:
    using CmDoeRecord::CmDoeRecord;

    host::HRESULT mWrite(CmIStream* stream, INT4) override {
        const CmDOEAnalysis& analysis = design()->analysis;
        host::HRESULT result = 0;
        const int64_t body = 4 + int64_t{CmDOEObj::kAnalysisBlockSize} + modelsSize(analysis.factorial) +
                             modelsSize(analysis.surface);
        if (!writeFrame(stream, body, result))
            return result;
        putBlock(stream, analysis.block, CmDOEObj::kAnalysisBlockSize);
        putModels(stream, 1, analysis.factorial);
        putModels(stream, 2, analysis.surface);
        return 0;
    }

    host::HRESULT mRead(CmIStream* stream, INT4) override {
        const bool older = i4Layout == kDoeOlderLayout;
        if (mReadFrame(stream) != 0)
            return 1;
        CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
        CmDOEAnalysis read;
        const bool ok =
            older ? readOlderBlock(reader, CmDOEObj::kAnalysisBlockSize, kOlderAnalysisSize, read.block)
                  : readSizedBlock(reader, CmDOEObj::kAnalysisBlockSize, read.block);
        if (!ok)
            return 1;
        while (reader.mGetRemaining() >= 4) {
            const INT4 kind = reader.mI4();
            CmDOEFittedModels* table = kind == 1 ? &read.factorial : kind == 2 ? &read.surface : nullptr;
            if (table == nullptr)
                break;
            if (!readModels(reader, *table))
                return 1;
        }
        mSkipToEnd(stream);
        if (CmDOEObj* state = design()) {
            read.model = std::move(state->analysis.model);
            state->analysis = std::move(read);
        }
        return 0;
    }
};

// ---- objects kept in their own stream forms ----

class CmObjectRecord final : public CmDoeRecord {
public:
    using CmDoeRecord::CmDoeRecord;

    host::HRESULT mWrite(CmIStream* stream, INT4) override {
        const std::vector<uint8_t>& bytes = *slot();
        if (bytes.empty())
            return 1;
        host::HRESULT result = 0;
        if (!writeFrame(stream, static_cast<int64_t>(bytes.size()), result))
            return result;
        wsrec::putBytes(stream, bytes.data(), bytes.size());
        return 0;
    }

    host::HRESULT mRead(CmIStream* stream, INT4) override {
        if (mReadFrame(stream) != 0)
            return 1;
        CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
        std::vector<uint8_t> bytes(static_cast<size_t>(reader.mGetRemaining()));
        if (bytes.empty() || !reader.mBytes(bytes.data(), reader.mGetRemaining()))
            return 1;
        if (design() != nullptr)
            *slot() = std::move(bytes);
        return 0;
    }

private:
    std::vector<uint8_t>* slot() const {
        CmDOEObj* state = design();
        switch (i4Type) {
        case WREC_TAGUCHI_DESIGN:
            return &state->taguchiDesign;
        case WREC_TAGUCHI_ANALYSIS:
            return &state->taguchiAnalysis;
        case WREC_TAGUCHI_PREDICT:
            return &state->taguchiPredict;
        case WREC_MODEL_LIST:
            return &state->modelList;
        default:
            return &state->analysis.model;
        }
    }
};

// ---- optimizer ----

class CmOptimizerRecord final : public CmDoeRecord {
public:
    using CmDoeRecord::CmDoeRecord;

    host::HRESULT mWrite(CmIStream* stream, INT4) override {
        const CmMROptSettings& s = design()->optimizer;
        const int64_t body = 68 + 156 * static_cast<int64_t>(s.responses.size()) + textsSize(s.texts) +
                             12 * static_cast<int64_t>(s.map.size());
        host::HRESULT result = 0;
        if (!writeFrame(stream, body, result))
            return result;
        for (size_t i = 1; i <= 5; ++i)
            wsrec::putBool4(stream, s.flags[i] != 0);
        for (INT4 value : s.integers)
            wsrec::putI4(stream, value);
        wsrec::putI4(stream, static_cast<INT4>(s.responses.size()));
        for (const auto& response : s.responses)
            wsrec::putBytes(stream, response.data(), response.size());
        putTexts(stream, s.texts);
        wsrec::putBool4(stream, s.flags[0] != 0);
        for (INT4 value : s.further)
            wsrec::putI4(stream, value);
        wsrec::putI4(stream, static_cast<INT4>(s.map.size()));
        for (const auto& [key, value] : s.map) {
            wsrec::putI4(stream, key);
            wsrec::putBytes(stream, value.data(), value.size());
        }
        return 0;
    }

    host::HRESULT mRead(CmIStream* stream, INT4) override {
        if (mReadFrame(stream) != 0)
            return 1;
        CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
        CmMROptSettings s;
        for (size_t i = 1; i <= 5; ++i)
            s.flags[i] = reader.mBool4() ? 1 : 0;
        for (INT4& value : s.integers)
            value = reader.mI4();
        const INT4 responses = reader.mI4();
        if (reader.mFailed() || responses < 0 || responses > reader.mGetRemaining() / 156)
            return 1;
        s.responses.resize(static_cast<size_t>(responses));
        for (auto& response : s.responses)
            reader.mBytes(response.data(), 156);
        if (!readTexts(reader, s.texts))
            return 1;
        if (reader.mGetRemaining() > 0) {
            s.flags[0] = reader.mBool4() ? 1 : 0;
            for (INT4& value : s.further)
                value = reader.mI4();
            const INT4 entries = reader.mI4();
            if (reader.mFailed() || entries < 0 || entries > reader.mGetRemaining() / 12)
                return 1;
            for (INT4 i = 0; i < entries; ++i) {
                const INT4 key = reader.mI4();
                std::array<uint8_t, 8> value{};
                reader.mBytes(value.data(), 8);
                s.map[key] = value;
            }
        }
        if (reader.mFailed())
            return 1;
        mSkipToEnd(stream);
        if (CmDOEObj* state = design()) {
            state->optimizer = std::move(s);
            state->hasOptimizer = true;
        }
        return 0;
    }
};

bool isPlotType(INT4 type) {
    return (type >= 22 && type <= 27) || (type >= 33 && type <= 36) || type == 40;
}

} // namespace

CmDOEObj* CmDoeRecord::design() const {
    return pcmWorksheet != nullptr ? &pcmWorksheet->mGetDesign() : nullptr;
}

bool CmDoeRecord::writeFrame(CmIStream* stream, int64_t bodySize, host::HRESULT& result) {
    result = pcmWorksheet == nullptr ? 1 : 0;
    if (result != 0)
        return false;
    if (bodySize > INT32_MAX - kRecordFrameSize) {
        result = host::STG_E_MEDIUMFULL;
        return false;
    }
    i4ObjectSize = static_cast<INT4>(kRecordFrameSize + bodySize);
    i4HeaderSize = kRecordFrameSize;
    mWriteFrame(stream);
    return true;
}

INT4 mPlotBlockSize(INT4 type, INT4 layout) {
    if (type >= 22 && type <= 24)
        return 1376;
    if (type >= 25 && type <= 27)
        return layout == kDoeOlderLayout ? 1384 : 2128;
    return 2968;
}

std::unique_ptr<CmDoeRecord> mNewDoeRecord(INT4 type) {
    INT4 layout = kDoeLayout;
    if (type >= 8 && type <= 17) {
        layout = kDoeOlderLayout;
        type += WREC_OLDER_OFFSET;
    } else if (type == WREC_OLDER_OPTIMIZER) {
        type = WREC_OPTIMIZER;
    }
    // The classes keep the type as read, so that older plot records map onto their new numbers.
    const INT4 stored = layout == kDoeOlderLayout ? type - WREC_OLDER_OFFSET : type;
    if (isPlotType(type))
        return std::make_unique<CmDesignPlotRecord>(stored, layout);
    switch (type) {
    case WREC_DESIGN:
        return std::make_unique<CmDesignRecord>(stored, layout);
    case WREC_CUSTOM_DESIGN:
        return std::make_unique<CmCustomDesignRecord>(stored, layout);
    case WREC_DESIGN_ANALYSIS:
    case WREC_CUSTOM_ANALYSIS:
        return std::make_unique<CmDesignAnalysisRecord>(stored, layout);
    case WREC_TAGUCHI_DESIGN:
    case WREC_TAGUCHI_ANALYSIS:
    case WREC_TAGUCHI_PREDICT:
    case WREC_MODEL_LIST:
    case WREC_DESIGN_MODEL:
        return std::make_unique<CmObjectRecord>(stored, layout);
    case WREC_OPTIMIZER:
        return std::make_unique<CmOptimizerRecord>(type, layout);
    default:
        return nullptr;
    }
}

std::vector<INT4> mDoeRecordTypes(const CmDOEObj& design) {
    std::vector<INT4> types;
    const bool designed = design.mHasDesign() || design.mHasCustomDesign();
    if (designed) {
        types.push_back(design.mHasDesign() ? WREC_DESIGN : WREC_CUSTOM_DESIGN);
        if (design.mHasAnalysis()) {
            types.push_back(design.mHasDesign() ? WREC_DESIGN_ANALYSIS : WREC_CUSTOM_ANALYSIS);
            if (!design.analysis.model.empty())
                types.push_back(WREC_DESIGN_MODEL);
            if (!design.modelList.empty())
                types.push_back(WREC_MODEL_LIST);
        }
        for (INT4 type : {22, 23, 24, 25, 26, 27, 33, 34, 35, 36, 40})
            if (auto it = design.plotBlocks.find(type); it != design.plotBlocks.end() && !it->second.empty())
                types.push_back(type);
        if (design.hasOptimizer)
            types.push_back(WREC_OPTIMIZER);
    } else if (design.mHasTaguchiDesign()) {
        types.push_back(WREC_TAGUCHI_DESIGN);
        if (!design.taguchiAnalysis.empty()) {
            types.push_back(WREC_TAGUCHI_ANALYSIS);
            if (!design.taguchiPredict.empty())
                types.push_back(WREC_TAGUCHI_PREDICT);
        }
    }
    return types;
}

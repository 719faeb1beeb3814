// The design-of-experiments state that every worksheet carries: the design block of a factorial
// or response-surface design, or of a custom design with its custom block, their analysis blocks
// with the fitted-model tables, the stored models, the optimizer's settings, the settings blocks
// of the design plot dialogs and a Taguchi design with its analysis and prediction settings.
// Blocks are kept as the bytes their owners define; an empty block is absent. A new worksheet
// holds no design.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

using CmDOEBlock = std::vector<uint8_t>;

// One entry of a fitted-model table: the model of one response column.
struct CmDOEFittedModel {
    INT4 key = 0; // the response column
    bool firstFlag = false;
    CmString model;
    std::vector<INT4> terms; // inclusion flag per term of the working design
    bool secondFlag = false;
    std::vector<CmString> termNames;
    friend bool operator==(const CmDOEFittedModel&, const CmDOEFittedModel&) = default;
};

struct CmDOEFittedModels {
    std::vector<CmDOEFittedModel> entries;
    friend bool operator==(const CmDOEFittedModels&, const CmDOEFittedModels&) = default;
};

// The response optimizer's settings.
struct CmMROptSettings {
    std::array<uint8_t, 6> flags{}; // flag bytes 0 to 5
    std::array<INT4, 5> integers{}; // the five integers after flags 1 to 5
    std::vector<std::array<uint8_t, 156>> responses;
    std::vector<CmString> texts;
    std::array<INT4, 3> further{};
    std::map<INT4, std::array<uint8_t, 8>> map;
    friend bool operator==(const CmMROptSettings&, const CmMROptSettings&) = default;
};

// The analysis block of a design with its two fitted-model tables and its model object (kept in
// the model object's stream form).
struct CmDOEAnalysis {
    CmDOEBlock block;
    CmDOEFittedModels factorial;
    CmDOEFittedModels surface;
    std::vector<uint8_t> model;
    friend bool operator==(const CmDOEAnalysis&, const CmDOEAnalysis&) = default;
};

class CmDOEObj {
public:
    static constexpr INT4 kDesignBlockSize = 18840;
    static constexpr INT4 kCustomBlockSize = 3440;
    static constexpr INT4 kAnalysisBlockSize = 5392;
    // Fields of the design block: its design type code and term count (32-bit little-endian
    // words) and its version text (the last 23 bytes).
    static constexpr INT4 kDesignTypeOffset = 11612;
    static constexpr INT4 kTermCountOffset = 11672;
    static constexpr INT4 kVersionTextSize = 23;

    // A design of the first kind (a design block without a custom block), a custom design, a
    // Taguchi design.
    bool mHasDesign() const { return !designBlock.empty() && customBlock.empty(); }
    bool mHasCustomDesign() const { return !customBlock.empty(); }
    bool mHasTaguchiDesign() const { return !taguchiDesign.empty(); }
    bool mHasAnalysis() const { return !analysis.block.empty(); }
    // After a design is read: its analysis settings start empty, to be given by the records that
    // follow.
    void mCreateDefaultAnalysis() { analysis = CmDOEAnalysis{}; }

    CmDOEBlock designBlock; // of the design, or of the custom design with customBlock
    CmDOEBlock customBlock;
    bool hasTermNames = false;
    std::vector<CmString> termNames;
    CmDOEAnalysis analysis;         // present when its block is not empty
    std::vector<uint8_t> modelList; // stored models, in their stream form
    bool hasOptimizer = false;
    CmMROptSettings optimizer;
    // Plot settings blocks by record type (22 to 27, 33 to 36, 40).
    std::map<INT4, CmDOEBlock> plotBlocks;
    // The Taguchi objects in their stream forms.
    std::vector<uint8_t> taguchiDesign;
    std::vector<uint8_t> taguchiAnalysis;
    std::vector<uint8_t> taguchiPredict;

    friend bool operator==(const CmDOEObj&, const CmDOEObj&) = default;
};

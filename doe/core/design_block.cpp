#include "doe/core/design_block.h"

#include "base/missing_value.h"
#include "doe/core/record_fields.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets of the design record.
enum : std::size_t {
    FACTOR_SIZE = 232,
    FACTORS = 0,
    MAX_FACTORS = 50,
    ALIAS_CHOSEN = 11600,
    ORDER = 11604,
    UNITS = 11608,
    TYPE = 11612,
    FOLD = 11616,
    FRACTION_ASKED = 11620,
    PRINTOUT = 11624,
    FACTOR_COUNT = 11628,
    BASE_RUNS = 11630,
    RUNS = 11632,
    CENTRE = 11636,
    AXIAL_CENTRE = 11640,
    REPLICATES = 11644,
    BLOCKS = 11646,
    FOLD_FACTOR = 11654,
    FRACTION = 11656,
    SEED = 11660,
    ALIAS_ORDER = 11664,
    ADDED_FACTORS = 11666,
    BLOCK_GENERATOR_COUNT = 11668,
    DEGREE = 11670,
    DESIGN_TERM_COUNT = 11672,
    TERMS = 11676,
    DESIGN_MAX_TERMS = 255,
    ALPHA = 12696,
    MIXTURE_TOTAL = 12704,
    RANDOMIZE = 12712,
    STORE = 12716,
    LEVELS_GIVEN = 12724,
    CUSTOM_CENTER = 12728,
    CUSTOM_ALPHA = 12732,
    SEED_GIVEN = 12736,
    HALF = 12740,
    SPECIFIED = 12744,
    INSCRIBED = 12748,
    BLOCK_GENERATORS = 12752,
    PROCESS_VARIABLES = 12848,
    MAX_PROCESS_VARIABLES = 7,
    PROCESS_COUNT = 14472,
    PROCESS_DESIGN = 14474,
    PROCESS_FRACTION = 14476,
    MIXTURE_CENTRE = 14478,
    REPLICATES_BY_TYPE = 14479,
    POINT_TYPES = 14480,
    REPLICATE_COUNTS = 14524,
    TOTALS = 14568,
    TOTAL_COUNT = 14608,
    CONSTRAINTS = 14616,
    CONSTRAINT_COUNT = 18776,
    PROCESS_CODED = 18780,
    AMOUNT_NAME = 18784,
    STORE_PARAMETERS = 18816,
    VERSION = 18817,
    VERSION_SIZE = 23,
};

using namespace doe_record;

CmDesignFactor getFactor(const CmDOEBlock& b, std::size_t at, INT4 type) {
    CmDesignFactor f;
    f.text = getI4(b, at) == 1;
    f.generator = getText(b, at + 4, 16);
    f.name = getText(b, at + 20, 36);
    if (type == DESIGN_GENERAL_FULL) {
        f.levelCount = getI4(b, at + 56);
        f.levelText = getText(b, at + 144, 88);
    } else if (f.text) {
        f.lowText = getText(b, at + 56, 88);
        f.highText = getText(b, at + 144, 88);
    } else {
        f.low = getF8(b, at + 56);
        f.high = getF8(b, at + 144);
    }
    return f;
}

void putFactor(CmDOEBlock& b, std::size_t at, INT4 type, const CmDesignFactor& f) {
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(at),
              b.begin() + static_cast<std::ptrdiff_t>(at + FACTOR_SIZE), 0);
    putI4(b, at, f.text ? 1 : 0);
    putText(b, at + 4, f.generator, 16);
    putText(b, at + 20, f.name, 36);
    if (type == DESIGN_GENERAL_FULL) {
        putI4(b, at + 56, f.levelCount);
        putText(b, at + 144, f.levelText, 88);
    } else if (f.text) {
        putText(b, at + 56, f.lowText, 88);
        putText(b, at + 144, f.highText, 88);
    } else {
        putF8(b, at + 56, f.low);
        putF8(b, at + 144, f.high);
    }
}

} // namespace

CmDesignBlock mDecodeDesignBlock(const CmDOEBlock& record) {
    CmDOEBlock b = record;
    b.resize(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    CmDesignBlock d;
    d.present = true;
    d.type = getI4(b, TYPE);
    d.factorCount = getU2(b, FACTOR_COUNT);
    d.addedFactorCount = getU2(b, ADDED_FACTORS);
    d.baseRuns = getU2(b, BASE_RUNS);
    d.runs = getU2(b, RUNS);
    d.replicates = getU2(b, REPLICATES);
    d.blocks = getU2(b, BLOCKS);
    d.centerPoints = static_cast<UINT4>(getI4(b, CENTRE));
    d.starCenterPoints = static_cast<UINT4>(getI4(b, AXIAL_CENTRE));
    const UINT2 generators = std::min<UINT2>(getU2(b, BLOCK_GENERATOR_COUNT), 6);
    for (UINT2 i = 0; i < generators; ++i)
        d.blockGenerators.push_back(getText(b, BLOCK_GENERATORS + 16u * i, 16));
    d.runOrder = getI4(b, ORDER) == 0;
    d.displayUnits = getI4(b, UNITS);
    d.processUnits = getI4(b, PROCESS_CODED);
    const INT4 factors = std::min<INT4>(d.mFactorTotal(), MAX_FACTORS);
    for (INT4 i = 0; i < factors; ++i)
        d.factors.push_back(getFactor(b, FACTORS + FACTOR_SIZE * static_cast<std::size_t>(i), d.type));
    const UINT2 process = std::min<UINT2>(getU2(b, PROCESS_COUNT), MAX_PROCESS_VARIABLES);
    for (UINT2 i = 0; i < process; ++i)
        d.processVariables.push_back(getFactor(b, PROCESS_VARIABLES + FACTOR_SIZE * i, DESIGN_FF_FULL));
    d.alpha = getF8(b, ALPHA);
    d.degree = getU2(b, DEGREE);
    const UINT2 totals = std::min<UINT2>(getU2(b, TOTAL_COUNT), 5);
    for (UINT2 i = 0; i < totals; ++i)
        d.mixtureTotals.push_back(getF8(b, TOTALS + 8u * i));
    const UINT2 constraints = std::min<UINT2>(getU2(b, CONSTRAINT_COUNT), 10);
    const std::size_t q = std::min<std::size_t>(d.factorCount, 50);
    for (UINT2 i = 0; i < constraints; ++i) {
        const std::size_t at = CONSTRAINTS + 416u * i;
        CmDesignConstraint c;
        c.lower = getF8(b, at);
        for (std::size_t j = 1; j <= q; ++j)
            c.coefficients.push_back(getF8(b, at + 8 * j));
        c.upper = getF8(b, at + 8 * (q + 1));
        d.constraints.push_back(c);
    }
    d.foldOver = getI4(b, FOLD);
    d.foldFactor = getU2(b, FOLD_FACTOR);
    d.fraction = getU2(b, FRACTION);
    d.randomSeed = getI4(b, SEED);
    d.seedGiven = getI4(b, SEED_GIVEN) == 1;
    d.randomize = getI4(b, RANDOMIZE) != 0;
    d.storeDesign = getI4(b, STORE) != 0;
    d.aliasOrder = getU2(b, ALIAS_ORDER);
    d.aliasChosen = getI4(b, ALIAS_CHOSEN) == 1;
    d.printout = getI4(b, PRINTOUT);
    d.halfFraction = getI4(b, HALF) != 0;
    d.inscribed = getI4(b, INSCRIBED) != 0;
    d.customAlpha = getI4(b, CUSTOM_ALPHA) != 0;
    d.customCenterPoints = getI4(b, CUSTOM_CENTER) != 0;
    d.levelsGiven = getI4(b, LEVELS_GIVEN) != 0;
    const INT4 terms = std::clamp<INT4>(getI4(b, DESIGN_TERM_COUNT), 0, DESIGN_MAX_TERMS);
    for (INT4 i = 0; i < terms; ++i)
        d.termCodes.push_back(getI4(b, TERMS + 4 * static_cast<std::size_t>(i)));
    d.version = getText(b, VERSION, VERSION_SIZE);
    d.mixtureCenter = b[MIXTURE_CENTRE] != 0;
    d.replicatesByType = b[REPLICATES_BY_TYPE] != 0;
    for (std::size_t i = 0; i < 22; ++i) {
        d.pointTypes.push_back(static_cast<int16_t>(getU2(b, POINT_TYPES + 2 * i)));
        d.replicateCounts.push_back(getU2(b, REPLICATE_COUNTS + 2 * i));
    }
    d.processDesign = getU2(b, PROCESS_DESIGN);
    d.processFraction = getU2(b, PROCESS_FRACTION);
    d.amountName = getText(b, AMOUNT_NAME, 32);
    d.storeParameters = b[STORE_PARAMETERS] != 0;
    d.designSpecified = getI4(b, SPECIFIED) != 0;
    return d;
}

CmDOEBlock mEncodeDesignBlock(const CmDesignBlock& d, const CmDOEBlock& base) {
    CmDOEBlock b = base;
    b.resize(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    putI4(b, TYPE, d.type);
    putI2(b, FACTOR_COUNT, d.factorCount);
    putI2(b, ADDED_FACTORS, d.addedFactorCount);
    putI2(b, BASE_RUNS, d.baseRuns);
    putI2(b, RUNS, d.runs);
    putI2(b, REPLICATES, d.replicates);
    putI2(b, BLOCKS, d.blocks);
    putI4(b, CENTRE, static_cast<INT4>(d.centerPoints));
    putI4(b, AXIAL_CENTRE, static_cast<INT4>(d.starCenterPoints));
    const std::size_t generators = std::min<std::size_t>(d.blockGenerators.size(), 6);
    putI2(b, BLOCK_GENERATOR_COUNT, static_cast<UINT2>(generators));
    for (std::size_t i = 0; i < 6; ++i)
        putText(b, BLOCK_GENERATORS + 16 * i, i < generators ? d.blockGenerators[i] : std::string(), 16);
    putI4(b, ORDER, d.runOrder ? 0 : 1);
    putI4(b, UNITS, d.displayUnits);
    putI4(b, PROCESS_CODED, d.processUnits);
    for (std::size_t i = 0; i < std::min<std::size_t>(d.factors.size(), MAX_FACTORS); ++i)
        putFactor(b, FACTORS + FACTOR_SIZE * i, d.type, d.factors[i]);
    const std::size_t process = std::min<std::size_t>(d.processVariables.size(), MAX_PROCESS_VARIABLES);
    putI2(b, PROCESS_COUNT, static_cast<UINT2>(process));
    for (std::size_t i = 0; i < process; ++i)
        putFactor(b, PROCESS_VARIABLES + FACTOR_SIZE * i, DESIGN_FF_FULL, d.processVariables[i]);
    putF8(b, ALPHA, d.alpha);
    putI2(b, DEGREE, d.degree);
    const std::size_t totals = std::min<std::size_t>(d.mixtureTotals.size(), 5);
    putI2(b, TOTAL_COUNT, static_cast<UINT2>(totals));
    for (std::size_t i = 0; i < totals; ++i)
        putF8(b, TOTALS + 8 * i, d.mixtureTotals[i]);
    const std::size_t constraints = std::min<std::size_t>(d.constraints.size(), 10);
    putI2(b, CONSTRAINT_COUNT, static_cast<UINT2>(constraints));
    for (std::size_t i = 0; i < constraints; ++i) {
        const std::size_t at = CONSTRAINTS + 416 * i;
        for (std::size_t j = 0; j < 52; ++j)
            putF8(b, at + 8 * j, kMissingValue);
        const CmDesignConstraint& c = d.constraints[i];
        const std::size_t q = std::min<std::size_t>(c.coefficients.size(), 50);
        putF8(b, at, c.lower);
        for (std::size_t j = 0; j < q; ++j)
            putF8(b, at + 8 * (j + 1), c.coefficients[j]);
        putF8(b, at + 8 * (q + 1), c.upper);
    }
    putI4(b, FOLD, d.foldOver);
    putI2(b, FOLD_FACTOR, d.foldFactor);
    putI2(b, FRACTION, d.fraction);
    putI4(b, FRACTION_ASKED, d.fraction != 0 ? 1 : 0);
    putI4(b, SEED, d.randomSeed);
    putI4(b, SEED_GIVEN, d.seedGiven ? 1 : 0);
    putI4(b, RANDOMIZE, d.randomize ? 1 : 0);
    putI4(b, STORE, d.storeDesign ? 1 : 0);
    putI2(b, ALIAS_ORDER, d.aliasOrder);
    putI4(b, ALIAS_CHOSEN, d.aliasChosen ? 1 : 0);
    putI4(b, PRINTOUT, d.printout);
    putI4(b, HALF, d.halfFraction ? 1 : 0);
    putI4(b, INSCRIBED, d.inscribed ? 1 : 0);
    putI4(b, CUSTOM_ALPHA, d.customAlpha ? 1 : 0);
    putI4(b, CUSTOM_CENTER, d.customCenterPoints ? 1 : 0);
    putI4(b, LEVELS_GIVEN, d.levelsGiven ? 1 : 0);
    const std::size_t terms = std::min<std::size_t>(d.termCodes.size(), DESIGN_MAX_TERMS);
    putI4(b, DESIGN_TERM_COUNT, static_cast<INT4>(terms));
    for (std::size_t i = 0; i < DESIGN_MAX_TERMS; ++i)
        putI4(b, TERMS + 4 * i, i < terms ? d.termCodes[i] : 0);
    putText(b, VERSION, d.version, VERSION_SIZE);
    b[MIXTURE_CENTRE] = d.mixtureCenter ? 1 : 0;
    b[REPLICATES_BY_TYPE] = d.replicatesByType ? 1 : 0;
    for (std::size_t i = 0; i < 22; ++i) {
        if (i < d.pointTypes.size())
            putI2(b, POINT_TYPES + 2 * i, static_cast<UINT2>(static_cast<int16_t>(d.pointTypes[i])));
        if (i < d.replicateCounts.size())
            putI2(b, REPLICATE_COUNTS + 2 * i, d.replicateCounts[i]);
    }
    putI2(b, PROCESS_DESIGN, d.processDesign);
    putI2(b, PROCESS_FRACTION, d.processFraction);
    putText(b, AMOUNT_NAME, d.amountName, 32);
    b[STORE_PARAMETERS] = d.storeParameters ? 1 : 0;
    putI4(b, SPECIFIED, d.designSpecified ? 1 : 0);
    return b;
}

void mZeroDesignConstraintsFrom(CmDOEBlock& record, std::size_t first) {
    record.resize(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    for (std::size_t i = first; i < 10; ++i) {
        const auto at = static_cast<std::ptrdiff_t>(CONSTRAINTS + 416 * i);
        std::fill(record.begin() + at, record.begin() + at + 416, 0);
    }
}

CmDOEBlock mDefaultDesignBlock() {
    CmDOEBlock b(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    putI2(b, FACTOR_COUNT, 2);
    putI2(b, BASE_RUNS, 4);
    putI2(b, BLOCKS, 1);
    putI4(b, RANDOMIZE, 1);
    putI4(b, STORE, 1);
    putF8(b, MIXTURE_TOTAL, 1.0);
    putI2(b, DEGREE, 1);
    putF8(b, TOTALS, 1.0);
    putI2(b, TOTAL_COUNT, 1);
    for (std::size_t i = 0; i < 22; ++i)
        putI2(b, REPLICATE_COUNTS + 2 * i, 1);
    for (std::size_t i = 0; i < 2; ++i) {
        CmDesignFactor f;
        f.name = mGetFactorLetter(static_cast<INT4>(i));
        f.low = -1.0;
        f.high = 1.0;
        putFactor(b, FACTORS + FACTOR_SIZE * i, DESIGN_FF_FULL, f);
    }
    putText(b, VERSION, "DOE_VERSION_3", VERSION_SIZE);
    return b;
}

void mStoreWorksheetDesign(CmDOEObj& doe, const CmDOEBlock& record) {
    const CmDOEObj empty;
    doe.designBlock = record;
    doe.designBlock.resize(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    doe.customBlock.clear();
    doe.hasTermNames = false;
    doe.termNames.clear();
    doe.mCreateDefaultAnalysis();
    doe.modelList.clear();
    doe.hasOptimizer = false;
    doe.optimizer = empty.optimizer;
    doe.plotBlocks.clear();
}

bool mDecodeWorksheetDesign(const CmDOEObj& doe, CmDesignBlock& out) {
    out = CmDesignBlock{};
    if (doe.designBlock.empty())
        return false;
    out = mDecodeDesignBlock(doe.designBlock);
    out.custom = doe.mHasCustomDesign();
    return true;
}

bool mDecodeTaguchiDesign(const CmDOEObj& doe, CmTaguchiBlock& out) {
    out = CmTaguchiBlock{};
    out.present = doe.mHasTaguchiDesign();
    return out.present;
}

std::string mGetFactorLetter(INT4 i, bool mixture) {
    // I reads as a 1 and is skipped; mixture designs skip T instead (their totals are T).
    const char* letters = mixture ? "ABCDEFGHIJKLMNOPQRSUVWXYZ" : "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    if (i < 0 || i >= 50)
        return std::string();
    if (i < 25)
        return std::string(1, letters[i]);
    const char c = static_cast<char>(letters[i - 25] - 'A' + 'a');
    return std::string(2, c);
}

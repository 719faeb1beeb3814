#include "doe/core/analysis_command_text.h"

#include "base/plain_text.h"
#include "command/common_format.h"
#include "doe/core/command_text_values.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_terms.h"
#include "doe/core/record_fields.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets of the analysis record. The seven dialog options keep, in order: the alias option, the
// printout option, the units and second units options and the order of Display Design, the
// residual type and the alias order.
enum : std::size_t {
    OPTIONS = 0,
    OPTION_ALIAS = 0,
    OPTION_PRINTOUT = 1,
    OPTION_SECOND_UNITS = 3,
    OPTION_RESIDUAL_TYPE = 5,
    OPTION_ALIAS_ORDER = 6,
    TEXTS = 28,
    TEXT_SIZE = 512,
    RESPONSE_COUNT = 2080,
    RESPONSES = 2084,
    MAX_RESPONSES = 25,
    TERM_COUNT = 2184,
    MEANS_COUNT = 2188,
    EFFECTS_ALPHA = 2192,
    TERM_FLAGS = 2200,
    MEANS_FLAGS = 3220,
    MAX_TERMS = 255,
    GRAPHS = 4240,
    STORAGE = 4268,
    BLOCKS_IN_MODEL = 4312,
    CENTRE_TERM = 4316,
    STORE_MODEL = 4329,
    RECORD_SIZE = 5392,
};

using namespace doe_record;

std::string keywordNumber(const std::string& keyword, long number) {
    return keyword + " " + std::to_string(number) + ";\n";
}

struct StorageKind {
    const char* prefix;
    const char* keyword;
    bool oneColumnOnly;
    bool matrix;
};

// In the order the kinds are named and stored (the model kind's prefix and keyword depend on
// the design).
const StorageKind kStorage[] = {
    {"FITS", "Fits", false, false},
    {"RESI", "Residuals", false, false},
    {"SRES", "SResiduals", false, false},
    {"TRES", "TResiduals", false, false},
    {"EFFE", "Effects", false, false},
    {"COEF", "Coefficient", false, false},
    {"XMAT", "XMatrix", true, true},
    {"FACT", "Factorial", false, false},
    {"HI", "Hi", true, false},
    {"COOK", "CookD", false, false},
    {"DFIT", "DFITS", false, false},
    {"MODEL", "Model", false, false},
};

// The storage flag of kind k (table order above) in the analysis.
bool storageWanted(const CmDesignAnalysis& a, std::size_t k) {
    static const int kFlag[] = {0, 1, 2, 3, 4, 5, 6, 10, 7, 8, 9, -1};
    return kFlag[k] < 0 ? a.storeModel : a.storage[kFlag[k]];
}

} // namespace

CmDesignAnalysis mDecodeAnalysisBlock(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> b = record;
    b.resize(RECORD_SIZE, 0);
    CmDesignAnalysis a;
    a.aliasOption = getI4(b, OPTIONS + 4 * OPTION_ALIAS);
    a.printout = getI4(b, OPTIONS + 4 * OPTION_PRINTOUT);
    a.secondUnits = getI4(b, OPTIONS + 4 * OPTION_SECOND_UNITS);
    a.residualType = getI4(b, OPTIONS + 4 * OPTION_RESIDUAL_TYPE);
    a.aliasOrder = getI4(b, OPTIONS + 4 * OPTION_ALIAS_ORDER);
    a.responses = getText(b, TEXTS);
    a.covariates = getText(b, TEXTS + TEXT_SIZE);
    a.residualVariables = getText(b, TEXTS + 2 * TEXT_SIZE);
    a.excludedColumns = getText(b, TEXTS + 3 * TEXT_SIZE);
    const INT4 responses = std::clamp<INT4>(getI4(b, RESPONSE_COUNT), 0, MAX_RESPONSES);
    for (INT4 i = 0; i < responses; ++i)
        a.responseColumns.push_back(getI4(b, RESPONSES + 4 * static_cast<std::size_t>(i)));
    const INT4 terms = std::clamp<INT4>(getI4(b, TERM_COUNT), 0, MAX_TERMS);
    const INT4 means = std::clamp<INT4>(getI4(b, MEANS_COUNT), 0, MAX_TERMS);
    for (INT4 i = 0; i < terms; ++i)
        a.terms.push_back(getI4(b, TERM_FLAGS + 4 * static_cast<std::size_t>(i)) == 1);
    if (means > 0)
        for (INT4 i = 0; i < terms; ++i)
            a.meansTerms.push_back(getI4(b, MEANS_FLAGS + 4 * static_cast<std::size_t>(i)) != 0);
    std::memcpy(&a.effectsAlpha, b.data() + EFFECTS_ALPHA, sizeof a.effectsAlpha);
    for (std::size_t i = 0; i < 7; ++i)
        a.graphs[i] = getI4(b, GRAPHS + 4 * i) != 0;
    for (std::size_t i = 0; i < 11; ++i)
        a.storage[i] = getI4(b, STORAGE + 4 * i) != 0;
    a.storeModel = b[STORE_MODEL] != 0;
    a.blocksInModel = getI4(b, BLOCKS_IN_MODEL) != 0;
    a.centreTerm = getI4(b, CENTRE_TERM) != 0;
    return a;
}

void mSetExcludedColumnsText(std::vector<uint8_t>& record, const std::string& text) {
    record.resize(std::max<std::size_t>(record.size(), RECORD_SIZE), 0);
    putText(record, TEXTS + 3 * TEXT_SIZE, text);
}

std::vector<uint8_t> mEncodeAnalysisBlock(const CmDesignAnalysis& a, const std::vector<uint8_t>& base) {
    std::vector<uint8_t> b = base;
    b.resize(RECORD_SIZE, 0);
    putI4(b, OPTIONS + 4 * OPTION_ALIAS, a.aliasOption);
    putI4(b, OPTIONS + 4 * OPTION_PRINTOUT, a.printout);
    putI4(b, OPTIONS + 4 * OPTION_SECOND_UNITS, a.secondUnits);
    putI4(b, OPTIONS + 4 * OPTION_RESIDUAL_TYPE, a.residualType);
    putI4(b, OPTIONS + 4 * OPTION_ALIAS_ORDER, a.aliasOrder);
    putText(b, TEXTS, a.responses);
    putText(b, TEXTS + TEXT_SIZE, a.covariates);
    putText(b, TEXTS + 2 * TEXT_SIZE, a.residualVariables);
    putText(b, TEXTS + 3 * TEXT_SIZE, a.excludedColumns);
    const std::size_t responses = std::min<std::size_t>(a.responseColumns.size(), MAX_RESPONSES);
    putI4(b, RESPONSE_COUNT, static_cast<INT4>(responses));
    for (std::size_t i = 0; i < responses; ++i)
        putI4(b, RESPONSES + 4 * i, a.responseColumns[i]);
    const std::size_t terms = std::min<std::size_t>(a.terms.size(), MAX_TERMS);
    putI4(b, TERM_COUNT, static_cast<INT4>(terms));
    std::size_t means = 0;
    for (std::size_t i = 0; i < MAX_TERMS; ++i) {
        putI4(b, TERM_FLAGS + 4 * i, i < terms && a.terms[i] ? 1 : 0);
        const bool m = i < a.meansTerms.size() && a.meansTerms[i];
        putI4(b, MEANS_FLAGS + 4 * i, m ? 1 : 0);
        means += m ? 1 : 0;
    }
    putI4(b, MEANS_COUNT, static_cast<INT4>(means));
    std::memcpy(b.data() + EFFECTS_ALPHA, &a.effectsAlpha, sizeof a.effectsAlpha);
    for (std::size_t i = 0; i < 7; ++i)
        putI4(b, GRAPHS + 4 * i, a.graphs[i] ? 1 : 0);
    for (std::size_t i = 0; i < 11; ++i)
        putI4(b, STORAGE + 4 * i, a.storage[i] ? 1 : 0);
    b[STORE_MODEL] = a.storeModel ? 1 : 0;
    putI4(b, BLOCKS_IN_MODEL, a.blocksInModel ? 1 : 0);
    putI4(b, CENTRE_TERM, a.centreTerm ? 1 : 0);
    return b;
}

void mAppendVariableList(std::string& text, const std::string& keyword, const std::string& list,
                         const AnalysisTextContext& context) {
    const std::string items = mTrimmed(list);
    text += keyword + " ";
    std::size_t count = keyword.size() + 2;
    std::size_t at = 0;
    while (at < items.size()) {
        while (at < items.size() && items[at] == ' ')
            ++at;
        if (at >= items.size())
            break;
        std::string token;
        bool quoted = false;
        const std::size_t blank = std::min(items.find(' ', at), items.size());
        const std::size_t dash = std::min(items.find('-', at), items.size());
        const std::size_t quote = items.find('\'', at);
        if (quote != std::string::npos && quote < blank && quote < std::min(dash, blank)) {
            const std::size_t close = std::min(items.find('\'', quote + 1), items.size());
            token = items.substr(at, close + 1 - at);
            at = std::min(close + 1, items.size());
            quoted = true;
        } else {
            const std::size_t end = std::min(blank, dash);
            token = items.substr(at, end - at);
            at = end;
        }
        std::size_t after = at;
        while (after < items.size() && items[after] == ' ')
            ++after;
        const bool range = after < items.size() && items[after] == '-';
        if (range)
            at = after + 1;
        if (token.empty())
            continue;
        if (!quoted && context.isVariableName && context.isVariableName(token))
            token = "'" + token + "'";
        if (count + token.size() > 80) {
            text = mTrimmedRight(text);
            text += " &\n";
            count = 0;
        }
        text += token + " ";
        if (range)
            text += "- ";
        count += token.size() + 1;
    }
    text = mTrimmedRight(text) + ";\n";
}

void mCountAnalysisStorage(const CmDesignAnalysis& a, INT4& columns, INT4& matrices) {
    const INT4 r = std::max<INT4>(static_cast<INT4>(a.responseColumns.size()), 1);
    columns = 0;
    matrices = 0;
    for (std::size_t k = 0; k < std::size(kStorage); ++k) {
        if (!storageWanted(a, k))
            continue;
        const INT4 n = kStorage[k].oneColumnOnly ? 1 : r;
        (kStorage[k].matrix ? matrices : columns) += n;
    }
}

std::string mBuildAnalysisCommandText(const CmDesignBlock& d, const CmDesignAnalysis& a,
                                      const AnalysisTextContext& context) {
    const INT4 type = d.type;
    const bool twoLevel =
        type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL || type == DESIGN_PLACKETT_BURMAN;
    const bool surface = type == DESIGN_BOX_BEHNKEN || type == DESIGN_CENTRAL_COMPOSITE;
    if (!twoLevel && !surface && type != DESIGN_GENERAL_FULL)
        return std::string();
    const INT4 r = std::max<INT4>(static_cast<INT4>(a.responseColumns.size()), 1);
    std::string text;
    // Storage names: each kind's first free number, then the Name command.
    std::vector<INT4> first(std::size(kStorage), 0);
    bool anyStorage = false;
    for (std::size_t k = 0; k < std::size(kStorage); ++k)
        anyStorage = anyStorage || storageWanted(a, k);
    if (anyStorage) {
        text = "Name ";
        std::size_t count = 5;
        INT4 column = context.firstFreeColumn, matrix = context.firstFreeMatrix;
        auto item = [&text, &count](const std::string& it) {
            if (it.size() + count > 80) {
                count = 0;
                text = mTrimmedRight(text);
                text += " &\n";
            }
            text += it + " ";
            count += it.size() + 1;
        };
        for (std::size_t k = 0; k < std::size(kStorage); ++k) {
            if (!storageWanted(a, k))
                continue;
            const std::string prefix = k == 7 && !twoLevel ? "QUAD" : kStorage[k].prefix;
            const INT4 n = kStorage[k].oneColumnOnly ? 1 : r;
            first[k] = context.freeNameSuffix ? context.freeNameSuffix(prefix, n) : 1;
            for (INT4 i = 0; i < n; ++i) {
                const std::string target =
                    kStorage[k].matrix ? "M" + std::to_string(matrix++) : "C" + std::to_string(column++);
                item(target + " '" + prefix + std::to_string(first[k] + i) + "'");
            }
        }
        text = mTrimmedRight(text) + "\n";
    }
    std::string body;
    mAppendVariableList(body, twoLevel ? "FFactorial" : surface ? "RSRegress" : "GLM", a.responses, context);
    body.erase(body.rfind(';'));
    body += " = ";
    if (type == DESIGN_GENERAL_FULL && a.blocksInModel)
        body += "C" +
                std::to_string(d.customBlocksColumn != 0 ? d.customBlocksColumn : mDesignBlocksColumn(d)) +
                " ";
    DesignTerms terms;
    terms.codes = d.termCodes;
    for (INT4 code : d.termCodes)
        terms.names.push_back(mCodeToLetters(code, d.mFactorTotal()));
    mAppendTermText(body, d, terms, a.terms);
    if (surface) {
        body += "  InUnit " + std::string(d.displayUnits == 0 ? "1" : "0") + " " +
                (a.secondUnits == 0 ? "1" : "0") + ";\n";
        mAppendFactorLevels(body, d, a.terms, "  Levels ");
    } else if (twoLevel) {
        body += d.displayUnits == 0 ? "  InUnit 1;\n" : "  InUnit 0;\n";
        mAppendFactorLevels(body, d, a.terms, "  Levels ");
        // A custom design without a point-type column has no centre points to name.
        if (mPointTypeColumn(d) > 0)
            body += "  CTPT C" + std::to_string(mPointTypeColumn(d)) + ";\n";
    }
    if (a.blocksInModel && type != DESIGN_GENERAL_FULL)
        body += "  Block C" +
                std::to_string(mBlocksColumn(d) > 0 ? mBlocksColumn(d) : mDesignBlocksColumn(d)) + ";\n";
    if (a.centreTerm)
        body += "  FitC;\n";
    if (!mTrimmed(a.covariates).empty())
        mAppendVariableList(body, "  Covariates", a.covariates, context);
    const std::string alpha = mTrimmed(mFormatWithCommonFormat(a.effectsAlpha));
    if (a.graphs[0])
        body += "  GEffects " + alpha + ";\n";
    if (a.graphs[1])
        body += "  GPareto " + alpha + ";\n";
    if (a.residualType >= 0 && a.residualType <= 2)
        body += keywordNumber("  RType", a.residualType + 1);
    if (a.graphs[2])
        body += "  GHistogram;\n";
    if (a.graphs[3])
        body += "  GNormal;\n";
    if (a.graphs[4])
        body += "  GFits;\n";
    if (a.graphs[5])
        body += "  GOrder C" +
                std::to_string(d.customRunOrderColumn != 0 ? d.customRunOrderColumn : kRunOrderColumn) +
                ";\n";
    if (a.graphs[6] && !mTrimmed(a.residualVariables).empty())
        mAppendVariableList(body, "  GVar", a.residualVariables, context);
    if (type != DESIGN_PLACKETT_BURMAN)
        body += keywordNumber("  Brief", a.printout == 1 ? 0 : a.printout == 3 ? 1 : a.printout == 0 ? 2 : 3);
    if (type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL) {
        if (a.aliasOption == 0)
            body += "  Alias;\n";
        else if (a.aliasOption == 2)
            body += keywordNumber("  Alias", a.aliasOrder);
    }
    if (std::find(a.meansTerms.begin(), a.meansTerms.end(), true) != a.meansTerms.end()) {
        body += "  Means ";
        mAppendTermText(body, d, terms, a.meansTerms);
    }
    for (std::size_t k = 0; k < std::size(kStorage); ++k) {
        if (!storageWanted(a, k))
            continue;
        const std::string prefix = k == 7 && !twoLevel ? "QUAD" : kStorage[k].prefix;
        const std::string keyword = k == 7 && !twoLevel ? "Quadratic" : kStorage[k].keyword;
        const std::string one = prefix + std::to_string(first[k]);
        if (kStorage[k].oneColumnOnly || r == 1)
            body += "  " + keyword + " '" + one + "';\n";
        else
            body +=
                "  " + keyword + " '" + one + "' - '" + prefix + std::to_string(first[k] + r - 1) + "';\n";
    }
    body = body.substr(0, body.rfind(';')) + ".\n";
    return text + body;
}

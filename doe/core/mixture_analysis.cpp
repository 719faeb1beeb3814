#include "doe/core/mixture_analysis.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "doe/core/design_utilities.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/core/record_fields.h"
#include "messages/message_ids.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Offsets of the mixture fields of the analysis record. The terms page's orders and inverse box
// live in the record's dialog-state words.
enum : std::size_t {
    COMPONENT_ORDER = 2076,
    MIXTURE_KIND = 4324,
    MIXTURE_PSEUDO = 4328,
    METHOD = 4336,
    FORCE = 4340,
    FORCE_COUNT = 4850,
    ENTER = 4852,
    ENTER_COUNT = 5362,
    ALPHA_ENTER = 5368,
    ALPHA_REMOVE = 5376,
    BEST = 5384,
    INVERSE = 5386,
    PROCESS_ORDER = 5388,
    AMOUNT_ORDER = 5390,
    MIXTURE_RECORD_SIZE = 5392,
    MIXTURE_MAX_TERMS = 255,
};

using namespace doe_record;

std::vector<INT4> getTermList(const std::vector<uint8_t>& b, std::size_t at, std::size_t countAt) {
    std::vector<INT4> out;
    const INT4 count = std::clamp<INT4>(getI2(b, countAt), 0, MIXTURE_MAX_TERMS);
    for (INT4 i = 0; i < count; ++i)
        out.push_back(getI2(b, at + 2 * static_cast<std::size_t>(i)));
    return out;
}

void putTermList(std::vector<uint8_t>& b, std::size_t at, std::size_t countAt,
                 const std::vector<INT4>& list) {
    const std::size_t count = std::min<std::size_t>(list.size(), MIXTURE_MAX_TERMS);
    for (std::size_t i = 0; i < count; ++i)
        putI2(b, at + 2 * i, list[i]);
    putI2(b, countAt, static_cast<INT4>(count));
}

// The k-subsets of 0..n-1 in lexicographic order.
std::vector<std::vector<INT4>> subsets(INT4 n, INT4 k) {
    std::vector<std::vector<INT4>> out;
    if (k <= 0 || k > n)
        return out;
    std::vector<INT4> s(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i)
        s[static_cast<std::size_t>(i)] = i;
    for (;;) {
        out.push_back(s);
        INT4 i = k - 1;
        while (i >= 0 && s[static_cast<std::size_t>(i)] == n - k + i)
            --i;
        if (i < 0)
            return out;
        ++s[static_cast<std::size_t>(i)];
        for (INT4 j = i + 1; j < k; ++j)
            s[static_cast<std::size_t>(j)] = s[static_cast<std::size_t>(j) - 1] + 1;
    }
}

std::string cut(std::string name) {
    if (name.size() > 39)
        name.resize(39);
    return name;
}

std::string alphaText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return mTrimmed(buffer);
}

} // namespace

CmMixtureAnalysis mDecodeMixtureAnalysis(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> b = record;
    b.resize(MIXTURE_RECORD_SIZE, 0);
    CmMixtureAnalysis m;
    m.modelKind = std::clamp<INT4>(getI4(b, MIXTURE_KIND), 0, 2);
    m.pseudo = b[MIXTURE_PSEUDO] != 0;
    m.method = std::clamp<INT4>(getI4(b, METHOD), 0, 3);
    m.forceTerms = getTermList(b, FORCE, FORCE_COUNT);
    m.enterTerms = getTermList(b, ENTER, ENTER_COUNT);
    m.alphaEnter = getF8(b, ALPHA_ENTER);
    m.alphaRemove = getF8(b, ALPHA_REMOVE);
    m.best = std::max<INT4>(getI2(b, BEST), 0);
    m.componentOrder = std::clamp<INT4>(getI2(b, COMPONENT_ORDER), 0, 6);
    m.inverse = b[INVERSE] != 0;
    m.processOrder = std::max<INT4>(getI2(b, PROCESS_ORDER), 0);
    m.amountOrder = std::clamp<INT4>(getI2(b, AMOUNT_ORDER), 0, 2);
    return m;
}

std::vector<uint8_t> mEncodeMixtureAnalysis(const CmMixtureAnalysis& m, const std::vector<uint8_t>& base) {
    std::vector<uint8_t> b = base;
    b.resize(MIXTURE_RECORD_SIZE, 0);
    putI4(b, MIXTURE_KIND, m.modelKind);
    b[MIXTURE_PSEUDO] = m.pseudo ? 1 : 0;
    putI4(b, METHOD, m.method);
    putTermList(b, FORCE, FORCE_COUNT, m.forceTerms);
    putTermList(b, ENTER, ENTER_COUNT, m.enterTerms);
    putF8(b, ALPHA_ENTER, m.alphaEnter);
    putF8(b, ALPHA_REMOVE, m.alphaRemove);
    putI2(b, BEST, m.best);
    putI2(b, COMPONENT_ORDER, m.componentOrder);
    b[INVERSE] = m.inverse ? 1 : 0;
    putI2(b, PROCESS_ORDER, m.processOrder);
    putI2(b, AMOUNT_ORDER, m.amountOrder);
    return b;
}

void mApplyMethodDefaults(CmMixtureAnalysis& m) {
    static const double kAlphas[4][2] = {{0, 0}, {0.15, 0.15}, {0.25, 0}, {0, 0.1}};
    if (m.method < 0 || m.method > 3) {
        mAssert("false", "mApplyMethodDefaults", 0);
        return;
    }
    m.alphaEnter = kAlphas[m.method][0];
    m.alphaRemove = kAlphas[m.method][1];
}

INT4 mMixtureOrderCount(const CmDesignBlock& design) {
    const INT4 n = design.mFactorTotal();
    if (n <= 2)
        return 2;
    return n <= 10 ? 6 : 3;
}

INT4 mLargestProcessOrder(const CmDesignBlock& design) {
    const auto p = static_cast<INT4>(design.processVariables.size());
    if (p > 3 && design.factorCount > 7)
        return 1;
    if (p > 4)
        return 2;
    return p;
}

std::vector<MixtureTerm> mListMixtureTerms(const CmDesignBlock& design, INT4 modelKind, INT4 m,
                                           INT4 processOrder, INT4 amountOrder, bool inverse) {
    const INT4 n = design.mFactorTotal();
    const INT4 first = mDesignFirstFactorColumn(design);
    std::vector<std::string> letters;
    std::vector<INT4> columns;
    for (INT4 i = 0; i < n; ++i) {
        letters.push_back(mTrimmed(mGetFactorLetter(i, true)));
        // A custom design's components are the columns the user named.
        const auto k = static_cast<std::size_t>(i);
        columns.push_back(k < design.customFactorColumns.size() ? design.customFactorColumns[k] : first + i);
    }
    auto letter = [&letters](INT4 i) { return letters[static_cast<std::size_t>(i)]; };
    auto column = [&columns](INT4 i) { return columns[static_cast<std::size_t>(i)]; };
    std::vector<MixtureTerm> terms;
    auto add = [&terms](std::string name, std::vector<INT4> cols, INT4 type, bool chosen) {
        MixtureTerm t;
        t.name = cut(std::move(name));
        t.columns = std::move(cols);
        t.type = type;
        t.chosen = chosen;
        terms.push_back(std::move(t));
    };
    for (INT4 i = 0; i < n; ++i) {
        const std::string name = i < static_cast<INT4>(design.factors.size())
                                     ? mTrimmed(design.factors[static_cast<std::size_t>(i)].name)
                                     : std::string();
        add(letter(i) + ":" + name, {column(i)}, TERM_WRITTEN, true);
    }
    for (const auto& s : subsets(n, 2))
        add(letter(s[0]) + letter(s[1]), {column(s[0]), column(s[1])}, TERM_WRITTEN, m >= 2);
    if (n >= 3)
        for (const auto& s : subsets(n, 3))
            add(letter(s[0]) + letter(s[1]) + letter(s[2]), {column(s[0]), column(s[1]), column(s[2])},
                TERM_WRITTEN, m == 3 || m == 4);
    if (n <= 10)
        for (const auto& s : subsets(n, 2))
            add(letter(s[0]) + letter(s[1]) + "(" + letter(s[0]) + "-" + letter(s[1]) + ")",
                {column(s[0]), column(s[1])}, TERM_DIFFERENCE, m == 4 || m == 6);
    if (n >= 3 && n <= 10)
        for (std::size_t doubled = 0; doubled < 3; ++doubled)
            for (const auto& s : subsets(n, 3)) {
                std::string name;
                std::vector<INT4> cols;
                for (std::size_t k = 0; k < 3; ++k) {
                    name += letter(s[k]);
                    cols.push_back(column(s[k]));
                    if (k == doubled) {
                        name += letter(s[k]);
                        cols.push_back(column(s[k]));
                    }
                }
                add(name, cols, TERM_WRITTEN, m == 5 || m == 6);
            }
    if (n <= 10) {
        for (const auto& s : subsets(n, 2))
            add(letter(s[0]) + letter(s[1]) + "(" + letter(s[0]) + "-" + letter(s[1]) + ")sq",
                {column(s[0]), column(s[1])}, TERM_SQ_DIFFERENCE, m == 6);
        if (n > 3)
            for (const auto& s : subsets(n, 4))
                add(letter(s[0]) + letter(s[1]) + letter(s[2]) + letter(s[3]),
                    {column(s[0]), column(s[1]), column(s[2]), column(s[3])}, TERM_WRITTEN, m == 6);
    }
    for (INT4 i = 0; i < n; ++i)
        add("(1/" + letter(i) + ")", {column(i)}, TERM_INVERSE, inverse);
    const std::size_t mixtureTerms = terms.size();
    auto shortName = [&terms, n](std::size_t t) {
        return static_cast<INT4>(t) < n ? terms[t].name.substr(0, terms[t].name.find(':')) : terms[t].name;
    };
    if (modelKind == 1) {
        std::vector<std::string> names;
        std::vector<INT4> pvColumns;
        mGetProcessVarNamesAndColumns(design, names, pvColumns);
        const auto p = static_cast<INT4>(pvColumns.size());
        for (INT4 j = 0; j < p; ++j)
            add(names[static_cast<std::size_t>(j)] + ":" +
                    mTrimmed(design.processVariables[static_cast<std::size_t>(j)].name),
                {pvColumns[static_cast<std::size_t>(j)]}, TERM_WRITTEN, false);
        for (INT4 k = 1; k <= mLargestProcessOrder(design); ++k)
            for (const auto& s : subsets(p, k))
                for (std::size_t t = 0; t < mixtureTerms; ++t) {
                    std::string name = shortName(t);
                    std::vector<INT4> cols = terms[t].columns;
                    for (INT4 j : s) {
                        name += "*" + names[static_cast<std::size_t>(j)];
                        cols.push_back(pvColumns[static_cast<std::size_t>(j)]);
                    }
                    add(name, cols, terms[t].type, terms[t].chosen && k <= processOrder);
                }
    } else if (modelKind == 2) {
        const INT4 amount = mMixtureAmountColumn(design);
        add("T:Amount", {amount}, TERM_WRITTEN, false);
        for (int power = 1; power <= 2; ++power)
            for (std::size_t t = 0; t < mixtureTerms; ++t) {
                std::vector<INT4> cols = terms[t].columns;
                cols.insert(cols.end(), static_cast<std::size_t>(power), amount);
                add(shortName(t) + (power == 1 ? "*T" : "*TT"), cols, terms[t].type,
                    terms[t].chosen && (power == 1 || amountOrder == 2));
            }
    }
    return terms;
}

UINT4 mCheckChosenTerms(const CmDesignBlock& design, const std::vector<MixtureTerm>& terms) {
    const INT4 first = mDesignFirstFactorColumn(design);
    for (INT4 i = 0; i < design.mFactorTotal(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const INT4 c = k < design.customFactorColumns.size() ? design.customFactorColumns[k] : first + i;
        const bool found = std::any_of(terms.begin(), terms.end(), [c](const MixtureTerm& t) {
            return t.chosen && t.type != TERM_INVERSE && t.columns.size() == 1 && t.columns[0] == c;
        });
        if (!found)
            return MSG_MIX_ALL_COMPONENTS;
    }
    return 0;
}

bool mBuildMixtureModel(const std::vector<MixtureTerm>& terms, const std::vector<INT4>& responses,
                        INT4 blocksColumn, const std::function<CmVariable*(INT4)>& column,
                        CDLModelCommand& model) {
    model = CDLModelCommand();
    for (INT4 r : responses) {
        CmVariable* v = column(r);
        if (v == nullptr)
            return false;
        model.m_vpcmRespCols.push_back(v);
    }
    for (const MixtureTerm& t : terms) {
        if (!t.chosen)
            continue;
        auto term = std::make_unique<CmModelTerm>();
        for (INT4 c : t.columns) {
            CmVariable* v = column(c);
            if (v == nullptr)
                return false;
            term->m_vpCrossed.push_back(v);
        }
        if (t.type == TERM_DIFFERENCE || t.type == TERM_SQ_DIFFERENCE) {
            // The difference of the pair (squared) as the term's own third column.
            const CmVariable* a = term->m_vpCrossed[0];
            const CmVariable* b = term->m_vpCrossed[1];
            const INT4 rows = a->cmVarData.mGetRowCt();
            std::vector<double> values(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
            for (INT4 r = 1; r <= rows; ++r) {
                const double x = a->cmVarData.mGetNumeric(r, 1);
                const double y =
                    r <= b->cmVarData.mGetRowCt() ? b->cmVarData.mGetNumeric(r, 1) : kMissingValue;
                double d = x == kMissingValue || y == kMissingValue ? kMissingValue : x - y;
                if (d != kMissingValue && t.type == TERM_SQ_DIFFERENCE)
                    d *= d;
                values[static_cast<std::size_t>(r - 1)] = d;
            }
            auto diff = std::make_unique<CmColumnVariable>();
            if (rows > 0)
                diff->cmVarData.mSetNumericVector(rows, 1, values, false);
            term->m_vpCrossed.insert(term->m_vpCrossed.begin() + 2, term->mAdoptColumn(std::move(diff)));
        } else if (t.type == TERM_INVERSE) {
            const CmVariable* x = term->m_vpCrossed[0];
            const INT4 rows = x->cmVarData.mGetRowCt();
            std::vector<double> values(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
            for (INT4 r = 1; r <= rows; ++r) {
                const double v = x->cmVarData.mGetNumeric(r, 1);
                values[static_cast<std::size_t>(r - 1)] = v == kMissingValue ? kMissingValue
                                                          : v == 0           ? 0.0
                                                                             : 1.0 / v;
            }
            auto inv = std::make_unique<CmColumnVariable>();
            inv->cmVarId.mSet(0, -x->cmVarId.mGetNumber(), COLUMN_VARIABLE, false);
            if (rows > 0)
                inv->cmVarData.mSetNumericVector(rows, 1, values, false);
            if (!x->mIsMacroName())
                inv->mSetNameUnchecked(x->mGetName(true));
            term->m_vpCrossed[0] = term->mAdoptColumn(std::move(inv));
        }
        term->i4Type = t.type;
        model.mAdoptTerm(std::move(term));
    }
    if (blocksColumn > 0) {
        CmVariable* v = column(blocksColumn);
        if (v == nullptr)
            return false;
        model.mSetBlocksColumn(v);
    }
    return model.mGetNumTerms() > 0;
}

namespace {

// The term texts of 0-based term numbers, joined as the stepwise subcommands write them.
std::string termListText(const CDLModel& model, const std::vector<INT4>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        CmString term;
        model.mGetTermText(numbers[i] + 1, term, true, true, NAME_KIND_NUMBER, true);
        if (i > 0)
            text += "&\n          ";
        text += term.str();
    }
    return text;
}

std::string stepwiseText(const CmMixtureAnalysis& m, const CDLModel& model) {
    std::string text;
    switch (m.method) {
    case 1:
        text = "  Stepwise;\n";
        if (!m.enterTerms.empty())
            text += "    Enter " + termListText(model, m.enterTerms) + ";\n";
        text += "    AEnter " + alphaText(m.alphaEnter) + ";\n";
        text += "    ARemove " + alphaText(m.alphaRemove) + ";\n";
        break;
    case 2:
        text = "  Forward;\n    AEnter " + alphaText(m.alphaEnter) + ";\n";
        break;
    case 3:
        text = "  Backward;\n    ARemove " + alphaText(m.alphaRemove) + ";\n";
        break;
    default:
        return text;
    }
    if (!m.forceTerms.empty())
        text += "    Force " + termListText(model, m.forceTerms) + ";\n";
    if (m.best != 0)
        text += "    Best " + std::to_string(m.best) + ";\n";
    return text;
}

struct MixtureStorageKind {
    int flag; // index into the storage flags; -1 the stored-model byte
    const char* prefix;
    const char* keyword;
    bool matrix;
};

// The storage the mixture analysis offers, in the order the kinds are named and stored.
const MixtureStorageKind kMixtureStorage[] = {
    {0, "FITS", "Fits", false},       {1, "RESI", "Residuals", false},    {2, "SRES", "SResiduals", false},
    {3, "TRES", "TResiduals", false}, {5, "COEF", "Coefficients", false}, {6, "XMAT", "XMatrix", true},
    {7, "HI", "Hi", false},           {8, "COOK", "CookD", false},        {9, "DFIT", "DFITS", false},
    {-1, "MODEL", "Model", false},
};

bool mixtureStorageWanted(const CmDesignAnalysis& a, const MixtureStorageKind& k) {
    return k.flag < 0 ? a.storeModel : a.storage[k.flag];
}

void wrappedItem(std::string& text, std::size_t& count, const std::string& item) {
    if (count + item.size() > 80) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += " &\n";
        count = 0;
    }
    text += item + " ";
    count += item.size() + 1;
}

} // namespace

void mCountMixtureStorage(const CmDesignAnalysis& analysis, const CmMixtureAnalysis& mixture, INT4& columns,
                          INT4& matrices) {
    const bool perResponse = mixture.method != 0;
    const auto r = static_cast<INT4>(analysis.responseColumns.size());
    columns = 0;
    matrices = 0;
    for (const MixtureStorageKind& k : kMixtureStorage)
        if (mixtureStorageWanted(analysis, k)) {
            if (k.matrix)
                matrices += perResponse ? r : 1;
            else
                columns += std::string(k.prefix) == "HI" && !perResponse ? 1 : r;
        }
}

std::vector<std::string> mBuildMixRegressTexts(const CmDesignBlock& design, const CmDesignAnalysis& analysis,
                                               const CmMixtureAnalysis& mixture, const CDLModel& model,
                                               const AnalysisTextContext& context) {
    const bool perResponse = mixture.method != 0;
    const auto r = static_cast<INT4>(analysis.responseColumns.size());
    // The storage: its columns and matrices, and the first free number of each name.
    INT4 columns = 0, matrices = 0;
    mCountMixtureStorage(analysis, mixture, columns, matrices);
    if (context.firstFreeColumn + columns - 1 > 4000)
        return {};
    std::map<std::string, INT4> first;
    std::string text;
    if (columns + matrices > 0) {
        text = "Name ";
        std::size_t count = 5;
        INT4 column = context.firstFreeColumn, matrix = context.firstFreeMatrix;
        for (const MixtureStorageKind& k : kMixtureStorage) {
            if (!mixtureStorageWanted(analysis, k))
                continue;
            const INT4 n = k.matrix || std::string(k.prefix) == "HI" ? (perResponse ? r : 1) : r;
            first[k.prefix] = context.freeNameSuffix ? context.freeNameSuffix(k.prefix, n) : 1;
            for (INT4 i = 0; i < n; ++i) {
                const std::string target =
                    k.matrix ? "M" + std::to_string(matrix++) : "C" + std::to_string(column++);
                wrappedItem(text, count,
                            target + " '" + k.prefix + std::to_string(first[k.prefix] + i) + "'");
            }
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += "\n";
    }
    CmString terms;
    model.mGetModelText(terms);
    std::vector<std::string> out;
    for (INT4 i = 0; i < (perResponse ? r : 1); ++i) {
        std::string command;
        if (perResponse) {
            command = "MixRegress C" + std::to_string(analysis.responseColumns[static_cast<std::size_t>(i)]) +
                      ";\n";
        } else {
            mAppendVariableList(command, "MixRegress", analysis.responses, context);
        }
        command = command.substr(0, command.rfind(';')) + " = ";
        command += terms.str();
        if (design.mixtureTotals.size() >= 2 && mixture.modelKind == 2) {
            command += "  Amount C" + std::to_string(mMixtureAmountColumn(design)) + ";\n";
        } else if (!design.processVariables.empty()) {
            std::vector<std::string> names;
            std::vector<INT4> pvColumns;
            mGetProcessVarNamesAndColumns(design, names, pvColumns);
            std::string list;
            for (INT4 c : pvColumns) {
                bool used = false;
                for (const CmModelTerm* t : model.m_vpModelTerms)
                    for (const CmVariable* v : t->m_vpCrossed)
                        used = used || (v != nullptr && v->cmVarId.mGetNumber() == c);
                if (used)
                    list += " C" + std::to_string(c);
            }
            if (!list.empty())
                command += "  Process" + list + ";\n";
        }
        if (mixture.pseudo)
            command += "  Pseudo;\n";
        command += stepwiseText(mixture, model);
        if (analysis.blocksInModel && model.mGetBlocksColumn() != nullptr)
            command +=
                "  Block C" +
                std::to_string(mBlocksColumn(design) > 0 ? mBlocksColumn(design)
                                                         : model.mGetBlocksColumn()->cmVarId.mGetNumber()) +
                ";\n";
        const bool anyPlot =
            analysis.graphs[2] || analysis.graphs[3] || analysis.graphs[4] || analysis.graphs[5];
        if (anyPlot && analysis.residualType >= 0 && analysis.residualType <= 2)
            command += "  RType " + std::to_string(analysis.residualType + 1) + ";\n";
        if (analysis.graphs[2])
            command += "  GHistogram;\n";
        if (analysis.graphs[3])
            command += "  GNormal;\n";
        if (analysis.graphs[4])
            command += "  GFits;\n";
        if (analysis.graphs[5])
            command +=
                "  GOrder C" +
                std::to_string(mRunOrderColumn(design) > 0 ? mRunOrderColumn(design) : kRunOrderColumn) +
                ";\n";
        const INT4 brief = analysis.printout == 1   ? 0
                           : analysis.printout == 3 ? 1
                           : analysis.printout == 0 ? 2
                                                    : 3;
        command += "  Brief " + std::to_string(brief) + ";\n";
        for (const MixtureStorageKind& k : kMixtureStorage) {
            if (!mixtureStorageWanted(analysis, k))
                continue;
            const INT4 base = first[k.prefix];
            const std::string one = std::string(k.prefix) + std::to_string(base + (perResponse ? i : 0));
            if (perResponse || r == 1 || k.matrix || std::string(k.prefix) == "HI")
                command += std::string("  ") + k.keyword + " '" + one + "';\n";
            else
                command += std::string("  ") + k.keyword + " '" + one + "' - '" + k.prefix +
                           std::to_string(base + r - 1) + "';\n";
        }
        command = command.substr(0, command.rfind(';')) + ".\n";
        out.push_back(i == 0 ? text + command : command);
    }
    return out;
}

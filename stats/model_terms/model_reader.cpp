#include "stats/model_terms/model_reader.h"

#include "base/engine_text.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

ModelText g_ModelText;

namespace {

constexpr INT4 kMaxModelLines = 50;
constexpr INT4 kMaxCovariatePower = 9;
constexpr INT4 kCovariatesPerWord = 9;
constexpr INT4 kMaxSubsetBits = 16; // hierarchy check: larger terms are not enumerated

void fail(const std::string& text) {
    ModelTerms& m = g_ModelTerms;
    if (m.parseError == 0 && g_ModelText.i4Error == 0 && !text.empty())
        mPutErrorLine(static_cast<INT4>(text.size()), text);
    m.parseError = 1;
    m.scan.atEnd = 1;
    g_ModelText.i4Error = 1;
}

// A name that is not a variable of the worksheet.
void unknownName() {
    if (g_ModelTerms.parseError == 0 && g_ModelText.i4Error == 0) {
        const std::string first = "Illegal variable name or undefined name or";
        mPutErrorLine(static_cast<INT4>(first.size()), first);
        const std::string second = "          improper use of quote.";
        mLinePutString(static_cast<INT4>(second.size()), second);
        mLineEndAsError();
    }
    fail("");
}

bool glmRules() {
    return g_ModelText.i4ModelKind != MODEL_KIND_LIKELIHOOD;
}

INT4 covariatePosition(INT4 column) {
    const ModelTerms& m = g_ModelTerms;
    for (INT4 i = 1; i <= m.covariateCount; ++i)
        if (mModelInteger(m.covariateTable, i) == column)
            return i;
    return 0;
}

bool isResponse(INT4 column) {
    const ModelTerms& m = g_ModelTerms;
    for (INT4 i = 1; i <= m.responseCount; ++i)
        if (m.responseTable != 0 && mModelInteger(m.responseTable, i) == column)
            return true;
    return false;
}

// A name of the text with the position of its first character.
struct Name {
    INT4 column = 0;
    INT4 position = 0;
};

// A term as written: crossed names, nesting names, or a group of names joined by "|".
struct RawTerm {
    std::vector<Name> crossed;
    std::vector<Name> nesting;
    bool bar = false; // crossed holds the names of a bar group
    bool minus = false;
};

// "Improper use of " and the operator; both bars are named together.
void improperUse(char op) {
    fail(op == '|' ? std::string("Improper use of | or !") : std::string("Improper use of ") + op);
}

// Reads the rest of the text into terms as written.
bool parseTerms(std::vector<RawTerm>& terms) {
    ModelTerms& m = g_ModelTerms;
    const bool glm = glmRules();
    const char* illegal = "Illegal term in model.";
    RawTerm term;
    bool open = false;
    char pending = 0; // '*' or '|' waiting for a name
    bool minusNext = false;
    auto finish = [&]() {
        if (open)
            terms.push_back(term);
        term = RawTerm{};
        open = false;
    };
    for (;;) {
        mScanModelToken(g_CellStore);
        if (m.parseError != 0)
            return false;
        if (m.scan.atEnd != 0)
            break;
        const Name name{m.scan.value, g_ModelText.i4TokenPosition};
        if (m.scan.isVariable != 0) {
            if (pending != 0 && open) {
                term.crossed.push_back(name);
                pending = 0;
                continue;
            }
            finish();
            term.crossed.push_back(name);
            term.minus = minusNext;
            minusNext = false;
            open = true;
            continue;
        }
        const char op = static_cast<char>(m.scan.value);
        if (pending != 0) {
            // An operator where the name after "*" or "|" should stand.
            if (glm)
                pending == '*' ? fail("Improper use of *.") : improperUse('|');
            else
                fail(illegal);
            return false;
        }
        const bool plain = open && term.nesting.empty();
        switch (op) {
        case '*':
            if (!plain || term.bar) {
                fail(glm ? "Improper use of *." : illegal);
                return false;
            }
            if (!glm && covariatePosition(term.crossed.back().column) != 0) {
                fail(illegal);
                return false;
            }
            pending = '*';
            continue;
        case '|':
        case '!':
            if (!open) {
                glm ? improperUse('|') : fail(illegal);
                return false;
            }
            if (!plain || (term.crossed.size() > 1 && !term.bar)) {
                if (glm) {
                    fail("Only main effects may appear with | (or !)");
                } else {
                    fail(illegal);
                }
                return false;
            }
            term.bar = true;
            pending = '|';
            continue;
        case '+':
            if (minusNext) {
                glm ? improperUse('+') : fail(illegal);
                return false;
            }
            finish();
            continue;
        case '-':
            if (minusNext) {
                fail("Improper use of -.");
                return false;
            }
            finish();
            minusNext = true;
            continue;
        case '(': {
            if (!plain || term.bar) {
                fail(glm ? "Improper use of parentheses." : illegal);
                return false;
            }
            for (;;) {
                mScanModelToken(g_CellStore);
                if (m.parseError != 0)
                    return false;
                if (m.scan.atEnd != 0) {
                    fail(glm ? "Improper use of parentheses." : "Illegal construction in parentheses.");
                    return false;
                }
                if (m.scan.isVariable == 0) {
                    if (m.scan.value == ')')
                        break;
                    fail(glm && m.scan.value == '(' ? "Improper use of parentheses."
                                                    : "Illegal construction in parentheses.");
                    return false;
                }
                if (covariatePosition(m.scan.value) != 0) {
                    fail("Covariates cannot appear inside parentheses.");
                    return false;
                }
                term.nesting.push_back({m.scan.value, g_ModelText.i4TokenPosition});
            }
            if (term.nesting.empty()) {
                fail("Illegal construction in parentheses.");
                return false;
            }
            continue;
        }
        case ')':
            fail(glm ? "Improper use of parentheses." : illegal);
            return false;
        default:
            glm ? improperUse(op) : fail(illegal);
            return false;
        }
    }
    if (pending != 0) {
        if (glm)
            pending == '*' ? fail("Improper use of * at end.") : improperUse('|');
        else
            fail(illegal);
        return false;
    }
    if (minusNext) {
        fail("Improper use of -.");
        return false;
    }
    finish();
    return true;
}

// Bar groups become all their crossings, lower orders first, in the order the names were written.
std::vector<RawTerm> expandBars(const std::vector<RawTerm>& terms) {
    std::vector<RawTerm> out;
    for (const RawTerm& t : terms) {
        if (!t.bar) {
            out.push_back(t);
            continue;
        }
        const std::size_t k = std::min<std::size_t>(t.crossed.size(), 20);
        const UINT4 all = (1u << k) - 1;
        for (UINT4 size = 1; size <= k; ++size)
            for (UINT4 subset = 1; subset <= all; ++subset) {
                if (static_cast<UINT4>(std::popcount(subset)) != size)
                    continue;
                RawTerm e;
                e.minus = t.minus;
                for (std::size_t i = 0; i < k; ++i)
                    if ((subset >> i) & 1u)
                        e.crossed.push_back(t.crossed[i]);
                out.push_back(e);
            }
    }
    // Subsets were made by bit order; put each group's terms of one size in written order.
    return out;
}

INT4 bitOfFactor(const std::vector<INT4>& factors, INT4 column) {
    for (std::size_t f = 0; f < factors.size(); ++f)
        if (factors[f] == column)
            return static_cast<INT4>(1u << f);
    return 0;
}

// The factors of a general linear model statement: names written as terms of their own, then
// single names followed by a parenthesis; never covariates or responses. A response used as a
// term is marked. More than 31 factors on a line that ends in ";" are held back (a covariate
// list may still follow).
bool collectFactors(const std::vector<RawTerm>& terms, std::vector<INT4>& factors) {
    ModelText& mt = g_ModelText;
    for (const RawTerm& t : terms)
        for (const Name& n : t.crossed)
            if (isResponse(n.column)) {
                mSetModelMarker(n.position, 'T');
                mEchoModelStatement(g_CellStore);
                fail("");
                return false;
            }
    std::vector<INT4> nested;
    for (const RawTerm& t : terms) {
        const bool single = t.bar || t.crossed.size() == 1;
        if (!single)
            continue;
        for (const Name& n : t.crossed) {
            if (covariatePosition(n.column) != 0)
                continue;
            std::vector<INT4>& list = t.nesting.empty() ? factors : nested;
            if (std::find(list.begin(), list.end(), n.column) == list.end())
                list.push_back(n.column);
        }
    }
    for (INT4 c : nested)
        if (std::find(factors.begin(), factors.end(), c) == factors.end())
            factors.push_back(c);
    if (static_cast<INT4>(factors.size()) > kMaxModelFactors) {
        if (mt.bReread == 0 && mt.i4StatementEnd == 0) {
            mt.bTooManyFactors = 1;
            return false;
        }
        fail("Maximum number of factors = " + std::to_string(kMaxModelFactors));
        return false;
    }
    return true;
}

// Masks and covariate powers of the terms under general linear model rules. On the first reading
// of a model statement that ends in ";", a name that is no factor, or a factor repeated in a
// crossing, is held back (a covariate list may still make it a covariate).
bool glmRows(const std::vector<RawTerm>& terms, const std::vector<INT4>& factors, INT4 ncov,
             std::vector<ModelTermRow>& rows) {
    ModelText& t = g_ModelText;
    const bool main = t.bMainModel != 0;
    const bool defer = main && t.bReread == 0 && t.i4ModelKind == MODEL_KIND_GLM;
    auto markAndFail = [](INT4 position, char code) {
        mSetModelMarker(position, code);
        mEchoModelStatement(g_CellStore);
        fail("");
        return false;
    };
    for (const RawTerm& raw : terms) {
        ModelTermRow row;
        row.powers.assign(static_cast<std::size_t>(ncov), 0);
        row.minus = raw.minus ? 1 : 0;
        bool held = false;
        for (const Name& n : raw.crossed) {
            row.marker = n.position;
            ++row.degree;
            const INT4 cov = covariatePosition(n.column);
            if (cov != 0) {
                INT4& p = row.powers[static_cast<std::size_t>(cov - 1)];
                if (++p > kMaxCovariatePower) {
                    fail("More than " + std::to_string(kMaxCovariatePower) + " same covariates in a term.");
                    return false;
                }
                continue;
            }
            const INT4 bit = bitOfFactor(factors, n.column);
            if (bit == 0) {
                if (!main) {
                    if (isResponse(n.column))
                        return markAndFail(n.position, 'T');
                    fail("All terms must be in model.");
                    return false;
                }
                if (defer && t.i4StatementEnd == 0) {
                    t.bUnknownColumnPending = 1;
                    held = true;
                    continue;
                }
                return markAndFail(n.position, 'L');
            }
            if ((row.crossed & bit) != 0) {
                if (defer) {
                    t.bRepeatedColumnPending = 1;
                    held = true;
                    continue;
                }
                return markAndFail(row.marker, 'Y');
            }
            row.crossed |= bit;
        }
        row.full = row.crossed;
        for (const Name& n : raw.nesting) {
            const INT4 bit = bitOfFactor(factors, n.column);
            if (bit == 0) {
                fail(main ? "Model is not hierarchical." : "All terms must be in model.");
                return false;
            }
            if ((row.full & bit) != 0)
                return markAndFail(row.marker, 'L');
            row.full |= bit;
        }
        if (!held)
            rows.push_back(row);
    }
    return true;
}

// The model statement's terms completed: every covariate gets a main term of its own (before the
// written terms), and nesting is made transitive: C(B) with B(A) is also nested in A, a term
// crossing a factor with the factor it is nested in is refused.
bool completeModelRows(std::vector<ModelTermRow>& rows, INT4 ncov) {
    std::vector<ModelTermRow> covTerms;
    for (INT4 k = 0; k < ncov; ++k) {
        ModelTermRow main;
        main.powers.assign(static_cast<std::size_t>(ncov), 0);
        main.powers[static_cast<std::size_t>(k)] = 1;
        main.degree = 1;
        bool found = false;
        for (const ModelTermRow& r : rows)
            found = found || (r == main && r.minus == 0);
        if (!found)
            covTerms.push_back(main);
    }
    rows.insert(rows.begin(), covTerms.begin(), covTerms.end());
    auto mainOf = [&](INT4 bit) -> ModelTermRow* {
        for (ModelTermRow& r : rows)
            if (r.degree == 1 && r.crossed == bit)
                return &r;
        return nullptr;
    };
    // Main terms: nesting made transitive, pass after pass.
    std::vector<bool> resolved(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        resolved[i] = rows[i].degree != 1 || rows[i].crossed == 0 || rows[i].full == rows[i].crossed;
    for (INT4 pass = 0; pass < 32000; ++pass) {
        bool waiting = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (resolved[i])
                continue;
            ModelTermRow& k = rows[i];
            bool wait = false;
            const UINT4 nest = static_cast<UINT4>(k.full - k.crossed);
            for (INT4 b = 31; b >= 0 && !wait; --b) {
                const UINT4 bit = 1u << b;
                if ((nest & bit) == 0)
                    continue;
                ModelTermRow* other = mainOf(static_cast<INT4>(bit));
                if (other == nullptr)
                    continue;
                const UINT4 otherNest = static_cast<UINT4>(other->full - other->crossed);
                if ((otherNest & static_cast<UINT4>(k.crossed)) != 0) {
                    fail("Model is inconsistent.");
                    return false;
                }
                if (!resolved[static_cast<std::size_t>(other - rows.data())]) {
                    wait = true;
                    continue;
                }
                k.full |= static_cast<INT4>(otherNest);
            }
            if (wait)
                waiting = true;
            else
                resolved[i] = true;
        }
        if (!waiting)
            break;
    }
    // Other terms take the nesting of their factors' main terms.
    for (ModelTermRow& r : rows) {
        if (r.degree == 1)
            continue;
        for (INT4 b = 31; b >= 0; --b) {
            const UINT4 bit = 1u << b;
            if ((static_cast<UINT4>(r.full) & bit) == 0)
                continue;
            const ModelTermRow* other = nullptr;
            for (const ModelTermRow& o : rows)
                if (&o != &r && o.crossed == static_cast<INT4>(bit)) {
                    other = &o;
                    break;
                }
            if (other == nullptr)
                continue;
            const UINT4 otherNest = static_cast<UINT4>(other->full - other->crossed);
            if ((otherNest & static_cast<UINT4>(r.crossed)) != 0) {
                mSetModelMarker(r.marker, 'Y');
                mEchoModelStatement(g_CellStore);
                fail("");
                return false;
            }
            r.full |= static_cast<INT4>(otherNest);
        }
    }
    return true;
}

bool sameTermFull(const ModelTermRow& a, const ModelTermRow& b) {
    return a == b && a.full == b.full;
}

// Each "-" row cancels the first equal row that is not itself a "-" row.
bool applyRemovals(std::vector<ModelTermRow>& rows) {
    std::vector<bool> gone(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].minus == 0)
            continue;
        gone[i] = true;
        bool found = false;
        for (std::size_t j = 0; j < rows.size() && !found; ++j)
            if (!gone[j] && rows[j].minus == 0 && sameTermFull(rows[i], rows[j])) {
                gone[j] = true;
                found = true;
            }
        if (!found) {
            fail("Improper use of -.");
            return false;
        }
    }
    std::vector<ModelTermRow> kept;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!gone[i])
            kept.push_back(rows[i]);
    rows = kept;
    return true;
}

// Repeated terms are kept once, the later ones marked with X.
bool mergeRepeated(std::vector<ModelTermRow>& rows) {
    for (std::size_t j = 1; j < rows.size();) {
        bool removed = false;
        for (std::size_t i = 0; i < j; ++i) {
            if (!(rows[i] == rows[j]))
                continue;
            if (rows[i].full != rows[j].full) {
                fail("Inconsistent terms.");
                return false;
            }
            mSetModelMarker(rows[j].marker, 'X');
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(j));
            removed = true;
            break;
        }
        if (!removed)
            ++j;
    }
    return true;
}

// Every term's lower-order relatives must be in the model; a nested term counts as its crossed
// factors with any part of its nesting factors.
bool checkHierarchy(const std::vector<ModelTermRow>& rows) {
    struct Expanded {
        INT4 mask;
        std::vector<INT4> powers;
        INT4 marker;
        INT4 degree;
    };
    std::vector<Expanded> ex;
    for (const ModelTermRow& r : rows) {
        INT4 cov = 0;
        for (INT4 p : r.powers)
            cov += p;
        const UINT4 nest = static_cast<UINT4>(r.full - r.crossed);
        ex.push_back({r.crossed, r.powers, r.marker, std::popcount(static_cast<UINT4>(r.crossed)) + cov});
        if (std::popcount(nest) > kMaxSubsetBits)
            continue;
        for (UINT4 s = nest; s != 0; s = (s - 1) & nest)
            ex.push_back({static_cast<INT4>(static_cast<UINT4>(r.crossed) | s), r.powers, r.marker,
                          std::popcount(static_cast<UINT4>(r.crossed) | s) + cov});
    }
    auto present = [&](INT4 mask, const std::vector<INT4>& powers) {
        for (const Expanded& e : ex)
            if (e.mask == mask && e.powers == powers)
                return true;
        return false;
    };
    std::vector<std::size_t> order(ex.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ex[a].degree > ex[b].degree; });
    for (std::size_t idx : order) {
        const Expanded& e = ex[idx];
        if (e.degree <= 1)
            break;
        const UINT4 mask = static_cast<UINT4>(e.mask);
        if (std::popcount(mask) > kMaxSubsetBits)
            continue;
        std::vector<INT4> q(e.powers.size(), 0);
        // Odometer over the covariate powers 0..p, and for each every subset of the factors.
        for (;;) {
            bool anyPower = false;
            for (INT4 v : q)
                anyPower = anyPower || v != 0;
            for (UINT4 s = mask;; s = (s - 1) & mask) {
                const bool itself = s == mask && q == e.powers;
                if (!itself && (s != 0 || anyPower) && !present(static_cast<INT4>(s), q)) {
                    mSetModelMarker(e.marker, 'I');
                    g_ModelText.i4Error = 1;
                    g_ModelTerms.parseError = 1;
                    return false;
                }
                if (s == 0)
                    break;
            }
            std::size_t k = 0;
            while (k < q.size() && q[k] == e.powers[k])
                q[k++] = 0;
            if (k == q.size())
                break;
            ++q[k];
        }
    }
    return true;
}

// Stores the rows as the model's term tables in work areas of the store.
bool storeRows(const std::vector<ModelTermRow>& rows, const std::vector<INT4>& factors, INT4 ncov) {
    ModelTerms& m = g_ModelTerms;
    const INT4 n = static_cast<INT4>(rows.size());
    const INT4 nf = static_cast<INT4>(factors.size());
    const INT4 words = (ncov + kCovariatesPerWord - 1) / kCovariatesPerWord;
    INT4 ic = 0, ia = 0, iv = 0, ifac = 0, imark = 0, ideg = 0, iord = 0, iw = 0;
    mAllocWorkArea(n, WORK_INTEGER, ic);
    mAllocWorkArea(n, WORK_INTEGER, ia);
    mAllocWorkArea(n, WORK_INTEGER, iv);
    mAllocWorkArea(nf, WORK_INTEGER, ifac);
    mAllocWorkArea(n, WORK_INTEGER, imark);
    mAllocWorkArea(n, WORK_INTEGER, ideg);
    mAllocWorkArea(n, WORK_INTEGER, iord);
    mAllocWorkArea(std::max<INT4>(words * n, 1), WORK_INTEGER, iw);
    if (ic == 0 || ia == 0 || iv == 0 || ifac == 0 || imark == 0 || ideg == 0 || iord == 0 || iw == 0) {
        m.parseError = 1;
        g_ModelText.i4Error = 1;
        return false;
    }
    for (INT4 t = 0; t < n; ++t) {
        const ModelTermRow& r = rows[static_cast<std::size_t>(t)];
        g_CellStore.setInteger(ic + t, r.crossed);
        g_CellStore.setInteger(ia + t, r.full);
        // A term of one covariate to the first power: its covariate (the likelihood models'
        // covariate terms); otherwise 0.
        INT4 single = 0, total = 0;
        for (INT4 k = 0; k < ncov; ++k) {
            total += r.powers[static_cast<std::size_t>(k)];
            if (r.powers[static_cast<std::size_t>(k)] != 0)
                single = k + 1;
        }
        g_CellStore.setInteger(iv + t, r.crossed == 0 && total == 1 ? single : 0);
        g_CellStore.setInteger(imark + t, r.marker);
        g_CellStore.setInteger(ideg + t, r.degree);
        g_CellStore.setInteger(iord + t, t + 1);
        for (INT4 w = 0; w < words; ++w) {
            INT4 word = 0;
            for (INT4 j = 0; j < kCovariatesPerWord; ++j) {
                const INT4 k = w * kCovariatesPerWord + j;
                word = word * 10 + (k < ncov ? r.powers[static_cast<std::size_t>(k)] : 0);
            }
            g_CellStore.setInteger(iw + w * n + t, word);
        }
    }
    for (INT4 f = 0; f < nf; ++f)
        g_CellStore.setInteger(ifac + f, factors[static_cast<std::size_t>(f)]);
    m.termCount = n;
    m.factorCount = nf;
    m.crossedMasks = ic;
    m.fullMasks = ia;
    m.termCovariates = iv;
    m.factorTable = ifac;
    m.termMarkers = imark;
    m.termDegrees = ideg;
    m.termOrders = iord;
    m.covPowerWords = iw;
    m.covPowerWordCt = words;
    return true;
}

// The likelihood models' rules: every column that is not a covariate is a factor, numbered in
// order of first appearance; a covariate stands alone.
bool likelihoodRows(const std::vector<RawTerm>& terms, std::vector<INT4>& factors,
                    std::vector<ModelTermRow>& rows) {
    ModelTerms& m = g_ModelTerms;
    const char* illegal = "Illegal term in model.";
    auto factorBit = [&](INT4 column) -> INT4 {
        const INT4 bit = bitOfFactor(factors, column);
        if (bit != 0)
            return bit;
        if (static_cast<INT4>(factors.size()) >= kMaxModelFactors) {
            fail("Maximum number of factors = 31.");
            return 0;
        }
        factors.push_back(column);
        return static_cast<INT4>(1u << (factors.size() - 1));
    };
    for (const RawTerm& t : terms) {
        ModelTermRow row;
        row.powers.assign(static_cast<std::size_t>(m.covariateCount), 0);
        row.minus = t.minus ? 1 : 0;
        if (t.crossed.size() == 1 && t.nesting.empty()) {
            const INT4 cov = covariatePosition(t.crossed[0].column);
            if (cov != 0) {
                row.powers[static_cast<std::size_t>(cov - 1)] = 1;
                row.degree = 1;
                rows.push_back(row);
                continue;
            }
        }
        INT4 c = 0, a = 0;
        // Adds the factor's bit to the term's factors `a`; false when the factor is unknown or
        // already in the term (then illegal).
        auto addFactor = [&](INT4 column, INT4& bit) {
            bit = factorBit(column);
            if (m.parseError != 0)
                return false;
            if ((a & bit) != 0) {
                fail(illegal);
                return false;
            }
            a |= bit;
            return true;
        };
        for (const Name& n : t.crossed) {
            if (covariatePosition(n.column) != 0) {
                fail(illegal);
                return false;
            }
            INT4 bit = 0;
            if (!addFactor(n.column, bit))
                return false;
            c |= bit;
            row.marker = n.position;
            ++row.degree;
        }
        for (const Name& n : t.nesting) {
            INT4 bit = 0;
            if (!addFactor(n.column, bit))
                return false;
        }
        if (std::popcount(static_cast<UINT4>(a)) > m.factorsPerTerm) {
            fail(illegal);
            return false;
        }
        row.crossed = c;
        row.full = a;
        rows.push_back(row);
    }
    return true;
}

std::vector<INT4> modelFactors() {
    std::vector<INT4> f;
    for (INT4 i = 1; i <= g_ModelTerms.factorCount; ++i)
        f.push_back(mModelInteger(g_ModelTerms.factorTable, i));
    return f;
}

} // namespace

void mReadModelTerms(const INT4& mode, CellStore&) {
    ModelTerms& m = g_ModelTerms;
    ModelText& t = g_ModelText;
    FreeReadState& r = g_FreeReadState;
    m.scan = ModelScanState{};
    t.text.clear();
    t.lines.clear();
    t.lineEnd.clear();
    t.markers.clear();
    t.bEchoPending = 0;
    t.i4StatementEnd = -1;
    t.i4Error = 0;
    g_iScanContext = SCAN_MODEL;

    auto lineText = [&]() {
        const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, static_cast<INT4>(sizeof r.lineBuffer));
        return std::string(r.lineBuffer, static_cast<std::size_t>(last));
    };
    std::string line = lineText();
    INT4 start = 0; // characters of the first line before the text
    if (mode < 5) {
        INT4 lead = 0;
        while (lead < static_cast<INT4>(line.size()) && line[static_cast<std::size_t>(lead)] == ' ')
            ++lead;
        start = lead + mode;
        if (start >= static_cast<INT4>(line.size()) && glmRules()) {
            t.lines.push_back(line);
            t.lineEnd.push_back(0);
            t.i4FirstColumn = static_cast<INT4>(line.size()) + 1;
            fail("Too few arguments or space missing.");
            return;
        }
    } else {
        // From the scan position (the caller has passed the word).
        start = std::max<INT4>(r.scanPosition - 1, 0);
    }
    start = std::min<INT4>(start, static_cast<INT4>(line.size()));
    t.i4FirstColumn = start + 1;
    std::string text = line.substr(static_cast<std::size_t>(start));
    t.lines.push_back(line);
    for (;;) {
        const bool more = !text.empty() && text.back() == '&';
        if (more)
            text.back() = ' ';
        t.text += text;
        t.lineEnd.push_back(static_cast<INT4>(t.text.size()));
        if (!more)
            break;
        if (static_cast<INT4>(t.lines.size()) >= kMaxModelLines) {
            fail("Too many lines.");
            return;
        }
        if (mReadContinuationLine() > 0)
            break;
        line = lineText();
        t.lines.push_back(line);
        text = line;
    }
    // How the statement ends; the scanner does not see the final "." or ";".
    std::string scan = t.text;
    while (!scan.empty() && scan.back() == ' ')
        scan.pop_back();
    if (!scan.empty() && (scan.back() == '.' || scan.back() == ';')) {
        t.i4StatementEnd = scan.back() == '.' ? 1 : 0;
        scan.pop_back();
        while (!scan.empty() && scan.back() == ' ')
            scan.pop_back();
    }
    t.markers.assign(t.text.size() + 1, ' ');
    if (glmRules() && !scan.empty() && scan.back() == '*') {
        fail("Improper use of * at end.");
        return;
    }
    mLoadModelTextForScan();
}

void mLoadModelTextForScan() {
    ModelTerms& m = g_ModelTerms;
    FreeReadState& r = g_FreeReadState;
    std::string scan = g_ModelText.text;
    while (!scan.empty() && scan.back() == ' ')
        scan.pop_back();
    if (!scan.empty() && (scan.back() == '.' || scan.back() == ';'))
        scan.pop_back();
    if (scan.size() >= sizeof r.lineBuffer) {
        fail("Too many lines.");
        return;
    }
    // The scanner reads the gathered text from the line buffer; the model commands read "!" as
    // the bar "|", which also ends a name.
    std::memset(r.lineBuffer, ' ', sizeof r.lineBuffer);
    for (std::size_t i = 0; i < scan.size(); ++i)
        r.lineBuffer[i] = scan[i] == '!' && glmRules() ? '|' : scan[i];
    r.lastNonBlank = static_cast<INT4>(scan.size());
    r.scanPosition = 1;
    r.continuationPending = false;
    m.scan = ModelScanState{};
    m.textStart = 1;
}

void mScanModelToken(CellStore&) {
    ModelTerms& m = g_ModelTerms;
    FreeReadState& r = g_FreeReadState;
    m.scan.isVariable = 0;
    if (m.parseError != 0 || m.scan.atEnd != 0) {
        m.scan.atEnd = 1;
        return;
    }
    INT4 p = r.scanPosition;
    while (p <= r.lastNonBlank && r.lineBuffer[p - 1] == ' ')
        ++p;
    if (p > r.lastNonBlank) {
        r.scanPosition = p;
        m.scan.atEnd = 1;
        return;
    }
    g_ModelText.i4TokenPosition = p - 1;
    const char first = r.lineBuffer[p - 1];
    switch (first) {
    case '*':
    case '(':
    case ')':
    case '+':
    case '=':
    case '|':
    case '-':
    case '/':
        m.scan.value = static_cast<unsigned char>(first);
        r.scanPosition = p + 1;
        return;
    case '&':
        fail("Improper use of &.");
        return;
    case '.':
        fail("Invalid format or improper use of ..");
        return;
    case ';':
        fail("Improper use of ;.");
        return;
    default:
        break;
    }
    auto refuse = [] {
        fail(g_ModelText.oneColumnMessage.empty() ? std::string("Column expected.")
                                                  : g_ModelText.oneColumnMessage);
    };
    auto column = [&](INT4 number, INT4 next) {
        m.scan.isVariable = 1;
        m.scan.value = number;
        r.scanPosition = next;
    };
    if (mIsLocalMacroRunning() && (mIsCharAlpha(first) || first == '\'' || first == '"')) {
        // Inside a local macro names are the macro's variables: the command scanner resolves them.
        INT4 cls = 0, type = 0;
        char c = ' ';
        const INT4 saved = g_iScanContext;
        g_iScanContext = SCAN_MODEL;
        r.scanPosition = p;
        mScanArgument(cls, type, c);
        g_iScanContext = saved;
        if (type == TOKEN_VARIABLE && r.tokenKind == COLUMN_VARIABLE) {
            m.scan.isVariable = 1;
            m.scan.value = static_cast<INT4>(r.tokenValue);
            return;
        }
        if (type == TOKEN_END) {
            m.scan.atEnd = 1;
            return;
        }
        refuse();
        return;
    }
    std::string name;
    INT4 next = p;
    if (first == '\'' || first == '"') {
        // A quoted name, at most 31 characters.
        INT4 q = p + 1;
        while (q <= r.lastNonBlank && r.lineBuffer[q - 1] != first)
            ++q;
        if (q > r.lastNonBlank || q - p - 1 < 1 || q - p - 1 > kMaxNameLength) {
            unknownName();
            return;
        }
        name.assign(r.lineBuffer + p, static_cast<std::size_t>(q - p - 1));
        next = q + 1;
    } else if (mIsCharAlpha(first)) {
        while (next <= r.lastNonBlank &&
               (mIsCharAlpha(r.lineBuffer[next - 1]) || mIsCharDigit(r.lineBuffer[next - 1])))
            ++next;
        name.assign(r.lineBuffer + p - 1, static_cast<std::size_t>(next - p));
        for (char& ch : name)
            ch = mToUpper(ch);
        const auto digitsFrom = [&name](std::size_t from) {
            return name.size() > from && name.find_first_not_of("0123456789", from) == std::string::npos;
        };
        const auto numberFrom = [&name](std::size_t from) {
            // Large numbers are capped so that they cannot overflow.
            long long n = 0;
            for (std::size_t i = from; i < name.size(); ++i)
                n = std::min<long long>(n * 10 + (name[i] - '0'), 100000000LL);
            return n;
        };
        if (name.size() >= 3 && name[0] == 'C' && name[1] == 'K' && digitsFrom(2)) {
            // CKn: the column whose number stored constant n holds.
            const long long n = numberFrom(2);
            const double v =
                n >= 1 && n <= kMaxConstantNumber ? mScanConstantValue(static_cast<INT4>(n)) : kEmptyMarker;
            if (v == kEmptyMarker || v == kMissingValue || v != std::floor(v) || v < 1.0 ||
                v > 2147000000.0) {
                fail("Empty column or undefined stored constant.");
                return;
            }
            column(static_cast<INT4>(v), next);
            return;
        }
        if (name[0] == 'C' && digitsFrom(1)) {
            const long long n = numberFrom(1);
            if (n >= 1 && n <= kMaxColumnNumber) {
                column(static_cast<INT4>(n), next);
                return;
            }
        } else if ((name[0] == 'K' || name[0] == 'M') && digitsFrom(1)) {
            refuse();
            return;
        }
        if (name.size() > static_cast<std::size_t>(kMaxNameLength)) {
            unknownName();
            return;
        }
    } else if (mIsCharDigit(first)) {
        refuse();
        return;
    } else {
        const unsigned char code = static_cast<unsigned char>(first);
        fail(std::string("Improper use of ") +
             (code >= 33 && code <= 126 ? std::string(1, first) : "non-printable characters."));
        return;
    }
    INT4 number = 0;
    const INT4 kind = mScanFindVariableName(name, number);
    if (kind == COLUMN_VARIABLE) {
        column(number, next);
        return;
    }
    if (kind == CONSTANT_VARIABLE) {
        fail("Improper use of constant.");
        return;
    }
    if (kind == MATRIX_VARIABLE) {
        fail("Improper use of matrix.");
        return;
    }
    unknownName();
}

namespace {

// The likelihood models' response list: columns up to "=".
void likelihoodResponses(const INT4& count, const INT4& list, INT4& nresp, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    for (;;) {
        mScanModelToken(store);
        if (m.parseError != 0 || m.scan.atEnd != 0)
            break;
        if (m.scan.isVariable == 0) {
            if (m.scan.value != '=')
                fail("Illegal term in model.");
            break;
        }
        bool seen = false;
        for (INT4 i = 1; i <= nresp; ++i)
            seen = seen || store.integer(list + i - 1) == m.scan.value;
        if (seen) {
            m.repeatedColumn = 1;
            continue;
        }
        if (nresp >= count) {
            fail("Illegal term in model.");
            break;
        }
        store.setInteger(list + nresp, m.scan.value);
        ++nresp;
    }
}

// The general linear model's column lists (the responses of the command line, the columns of a
// subcommand): columns and ranges written C1-C3, up to "=" on the command line; a column named
// again is marked and listed once.
void glmResponses(const INT4& count, const INT4& list, INT4& nresp, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    const FreeReadState& r = g_FreeReadState;
    const bool commandLine = g_ModelText.bMainModel != 0;
    // A token that is not a column: on the command line, with an "=" further on it was meant as
    // a response, otherwise the "=" is missing.
    auto notColumn = [&] {
        if (!commandLine) {
            fail("A column or list of columns expected.");
            return;
        }
        bool equals = false;
        for (INT4 p = r.scanPosition; p <= r.lastNonBlank; ++p)
            equals = equals || r.lineBuffer[p - 1] == '=';
        fail(equals ? "Illegal response name." : "Missing = .");
    };
    bool dash = false, afterRange = false;
    INT4 previous = 0;
    for (;;) {
        INT4 p = r.scanPosition;
        while (p <= r.lastNonBlank && r.lineBuffer[p - 1] == ' ')
            ++p;
        if (p <= r.lastNonBlank && (mIsCharDigit(r.lineBuffer[p - 1]) || r.lineBuffer[p - 1] == '.')) {
            notColumn();
            return;
        }
        mScanModelToken(store);
        if (m.parseError != 0)
            return;
        if (m.scan.atEnd != 0) {
            if (dash)
                fail("Improper use of -.");
            return;
        }
        if (m.scan.isVariable == 0) {
            const INT4 op = m.scan.value;
            if (op == '-') {
                if (dash) {
                    fail("Improper use of -.");
                    return;
                }
                if (nresp == 0 || afterRange) {
                    mSetModelMarker(g_ModelText.i4TokenPosition, 'K');
                    mEchoModelStatement(g_CellStore);
                    fail("");
                    return;
                }
                dash = true;
                continue;
            }
            if (op == '=') {
                if (dash)
                    fail("Improper use of -.");
                else if (!commandLine)
                    fail("Improper use of =.");
                return;
            }
            notColumn();
            return;
        }
        const INT4 c = m.scan.value;
        std::vector<INT4> add;
        if (dash) {
            const INT4 step = c > previous ? 1 : -1;
            for (INT4 k = previous + step; c != previous && k != c + step; k += step)
                add.push_back(k);
            afterRange = true;
        } else {
            add.push_back(c);
            afterRange = false;
        }
        dash = false;
        previous = c;
        for (INT4 k : add) {
            bool seen = false;
            for (INT4 i = 1; i <= nresp; ++i)
                seen = seen || store.integer(list + i - 1) == k;
            if (seen) {
                m.repeatedColumn = 1;
                mSetModelMarker(g_ModelText.i4TokenPosition, 'J');
                continue;
            }
            if (nresp >= count) {
                const std::string what = commandLine                       ? "response variables is "
                                         : g_ModelText.bCovariateList != 0 ? "covariates is "
                                                                           : "columns is ";
                const std::string text = "Maximum number of " + what + std::to_string(count);
                mPutErrorLine(static_cast<INT4>(text.size()), text);
                fail("");
                return;
            }
            store.setInteger(list + nresp, k);
            ++nresp;
        }
    }
}

} // namespace

void mReadModelResponses(const INT4& count, const INT4& list, INT4& nresp, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    nresp = 0;
    if (glmRules())
        glmResponses(count, list, nresp, store);
    else
        likelihoodResponses(count, list, nresp, store);
    // A subcommand's column list is not the model's responses.
    if (g_ModelText.bMainModel != 0 || !glmRules()) {
        m.responseCount = nresp;
        m.responseTable = list;
    }
}

void mBuildModelTerms(CellStore&) {
    ModelTerms& m = g_ModelTerms;
    ModelText& t = g_ModelText;
    std::vector<RawTerm> raw;
    if (!parseTerms(raw))
        return;
    raw = expandBars(raw);
    std::vector<INT4> factors;
    std::vector<ModelTermRow> rows;
    if (!glmRules()) {
        if (!likelihoodRows(raw, factors, rows) || !applyRemovals(rows))
            return;
        storeRows(rows, factors, m.covariateCount);
        return;
    }
    if (!collectFactors(raw, factors) || !glmRows(raw, factors, m.covariateCount, rows))
        return;
    const bool held = t.bUnknownColumnPending != 0 || t.bRepeatedColumnPending != 0;
    if (held)
        return;
    if (!completeModelRows(rows, m.covariateCount) || !applyRemovals(rows) || !mergeRepeated(rows))
        return;
    if (rows.empty()) {
        fail("Arguments or columns missing after = .");
        return;
    }
    // The balanced analyses order their terms by the number of factors counted with nesting, then
    // by the number of names crossed, keeping the written order within equal keys.
    if (t.i4ModelKind == MODEL_KIND_ANOVA || t.i4ModelKind == MODEL_KIND_ANCOVA)
        std::stable_sort(rows.begin(), rows.end(), [](const ModelTermRow& a, const ModelTermRow& b) {
            const int fa = std::popcount(static_cast<UINT4>(a.full)),
                      fb = std::popcount(static_cast<UINT4>(b.full));
            return fa != fb ? fa < fb : a.degree < b.degree;
        });
    if (t.bCheckHierarchy != 0 && !checkHierarchy(rows)) {
        mEchoModelStatement(g_CellStore);
        return;
    }
    storeRows(rows, factors, m.covariateCount);
}

INT4 mFindModelTerm(const ModelTermRow& row) {
    for (INT4 i = 1; i <= g_ModelTerms.termCount; ++i)
        if (mModelTermRow(i) == row)
            return i;
    return 0;
}

ModelTermRow mModelTermRow(INT4 term) {
    const ModelTerms& m = g_ModelTerms;
    ModelTermRow r;
    r.crossed = mModelInteger(m.crossedMasks, term);
    r.full = mModelInteger(m.fullMasks, term);
    r.marker = mModelInteger(m.termMarkers, term);
    r.degree = mModelInteger(m.termDegrees, term);
    r.powers.assign(static_cast<std::size_t>(m.covariateCount), 0);
    for (INT4 k = 0; k < m.covariateCount; ++k) {
        const INT4 w = k / kCovariatesPerWord;
        INT4 word = mModelInteger(m.covPowerWords, w * m.termCount + term);
        for (INT4 j = k % kCovariatesPerWord; j < kCovariatesPerWord - 1; ++j)
            word /= 10;
        r.powers[static_cast<std::size_t>(k)] = word % 10;
    }
    return r;
}

bool mReadTermList(std::vector<ModelTermRow>& rows, CellStore&, bool merge) {
    rows.clear();
    std::vector<RawTerm> raw;
    if (!parseTerms(raw))
        return false;
    raw = expandBars(raw);
    const std::vector<INT4> factors = modelFactors();
    if (!glmRows(raw, factors, g_ModelTerms.covariateCount, rows) || !applyRemovals(rows))
        return false;
    if (rows.empty()) {
        fail("Arguments needed.");
        return false;
    }
    // A term named without its nesting takes the model's nesting.
    for (ModelTermRow& r : rows) {
        const INT4 term = mFindModelTerm(r);
        if (term == 0)
            continue;
        const ModelTermRow model = mModelTermRow(term);
        if ((r.full & ~model.full) != 0) {
            fail("All terms must be in model.");
            return false;
        }
        r.full = model.full;
    }
    return !merge || mergeRepeated(rows);
}

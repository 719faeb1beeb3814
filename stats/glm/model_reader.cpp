#include "stats/glm/model_reader.h"

#include "command/token_scanner.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "stats/glm/model_storage.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <bit>
#include <string>
#include <vector>

namespace {

void fail(std::string_view text) {
    ModelTerms& m = g_ModelTerms;
    if (m.parseError == 0)
        mPutErrorLine(static_cast<INT4>(text.size()), text);
    m.parseError = 1;
    m.scan.atEnd = 1;
}

// A term while it is read: its crossed and nesting columns, or one covariate.
struct TermText {
    std::vector<INT4> crossed;
    std::vector<INT4> nesting;
    INT4 covariate = 0; // position in the covariate table
};

INT4 covariatePosition(INT4 column) {
    const ModelTerms& m = g_ModelTerms;
    for (INT4 i = 1; i <= m.covariateCount; ++i)
        if (mModelInteger(m.covariateTable, i) == column)
            return i;
    return 0;
}

bool isOperator(INT4 c) {
    return c == '*' || c == '(' || c == ')' || c == '+' || c == '=';
}

} // namespace

void mReadModelTerms(const INT4& mode, CellStore&) {
    ModelTerms& m = g_ModelTerms;
    m.textStart = g_FreeReadState.scanPosition;
    m.scan = ModelScanState{};
    g_iScanContext = SCAN_MODEL;
    if (mode < 5)
        m.textStart = 1;
    g_FreeReadState.scanPosition = m.textStart;
}

void mScanModelToken(CellStore&) {
    ModelTerms& m = g_ModelTerms;
    m.scan.isVariable = 0;
    if (m.parseError != 0 || m.scan.atEnd != 0) {
        m.scan.atEnd = 1;
        return;
    }
    INT4 cls = 0, type = 0;
    char c = ' ';
    const INT4 saved = g_iScanContext;
    g_iScanContext = SCAN_MODEL;
    mScanArgument(cls, type, c);
    g_iScanContext = saved;
    if (cls == TOKEN_CHARACTER) {
        if (!isOperator(static_cast<unsigned char>(c))) {
            const bool printable = c >= 33 && c <= 126;
            fail(std::string("Improper use of ") +
                 (printable ? std::string(1, c) : "non-printable characters."));
            return;
        }
        m.scan.value = static_cast<unsigned char>(c);
        return;
    }
    if (type == TOKEN_END) {
        m.scan.atEnd = 1;
        return;
    }
    if (type == TOKEN_VARIABLE && g_FreeReadState.tokenKind == COLUMN_VARIABLE) {
        m.scan.isVariable = 1;
        m.scan.value = static_cast<INT4>(g_FreeReadState.tokenValue);
        return;
    }
    fail("Column expected.");
}

void mReadModelResponses(const INT4& count, const INT4& list, INT4& nresp, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    nresp = 0;
    for (;;) {
        mScanModelToken(store);
        if (m.parseError != 0 || m.scan.atEnd != 0)
            break;
        if (m.scan.isVariable == 0) {
            if (m.scan.value == '=')
                break;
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
    m.responseCount = nresp;
}

void mBuildModelTerms(CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    std::vector<TermText> terms;
    std::vector<INT4> factors; // columns in order of first appearance
    auto factorBit = [&](INT4 column) -> INT4 {
        for (std::size_t f = 0; f < factors.size(); ++f)
            if (factors[f] == column)
                return static_cast<INT4>(1u << f);
        if (static_cast<INT4>(factors.size()) >= kMaxModelFactors) {
            fail("Maximum number of factors = 31.");
            return 0;
        }
        factors.push_back(column);
        return static_cast<INT4>(1u << (factors.size() - 1));
    };

    TermText term;
    bool open = false;     // the term has a name and may be continued with "*" or "("
    bool wantName = false; // after "*"
    auto finish = [&]() {
        if (open)
            terms.push_back(term);
        term = TermText{};
        open = false;
    };
    for (;;) {
        mScanModelToken(store);
        if (m.parseError != 0)
            return;
        if (m.scan.atEnd != 0)
            break;
        if (m.scan.isVariable != 0) {
            if (!wantName)
                finish();
            wantName = false;
            const INT4 cov = covariatePosition(m.scan.value);
            if (cov != 0 && (open || !term.crossed.empty())) {
                fail("Illegal term in model.");
                return;
            }
            if (open && term.covariate != 0) {
                fail("Illegal term in model.");
                return;
            }
            if (cov != 0)
                term.covariate = cov;
            else
                term.crossed.push_back(m.scan.value);
            open = true;
            continue;
        }
        const INT4 op = m.scan.value;
        if (op == '*' && open && !wantName && term.covariate == 0 && term.nesting.empty()) {
            wantName = true;
            continue;
        }
        if (op == '+' && open && !wantName) {
            finish();
            continue;
        }
        if (op == '(' && open && !wantName && term.covariate == 0 && term.nesting.empty()) {
            // Nesting factors up to ")".
            for (;;) {
                mScanModelToken(store);
                if (m.parseError != 0)
                    return;
                if (m.scan.atEnd != 0 || (m.scan.isVariable == 0 && m.scan.value != ')')) {
                    fail("Illegal construction in parentheses.");
                    return;
                }
                if (m.scan.isVariable == 0)
                    break;
                if (covariatePosition(m.scan.value) != 0) {
                    fail("Covariates cannot appear inside parentheses.");
                    return;
                }
                term.nesting.push_back(m.scan.value);
            }
            if (term.nesting.empty()) {
                fail("Illegal construction in parentheses.");
                return;
            }
            continue;
        }
        fail("Illegal term in model.");
        return;
    }
    if (wantName) {
        fail("Illegal term in model.");
        return;
    }
    finish();

    // Masks: each factor once per term, at most kMaxFactorsPerTerm factors.
    std::vector<INT4> crossed, full, covs;
    for (const TermText& t : terms) {
        INT4 c = 0, a = 0;
        for (INT4 col : t.crossed) {
            const INT4 bit = factorBit(col);
            if (m.parseError != 0)
                return;
            if ((a & bit) != 0) {
                fail("Illegal term in model.");
                return;
            }
            c |= bit;
            a |= bit;
        }
        for (INT4 col : t.nesting) {
            const INT4 bit = factorBit(col);
            if (m.parseError != 0)
                return;
            if ((a & bit) != 0) {
                fail("Illegal term in model.");
                return;
            }
            a |= bit;
        }
        if (std::popcount(static_cast<UINT4>(a)) > m.factorsPerTerm) {
            fail("Illegal term in model.");
            return;
        }
        crossed.push_back(c);
        full.push_back(a);
        covs.push_back(t.covariate);
    }

    // The tables in work areas of the store.
    const INT4 n = static_cast<INT4>(terms.size());
    const INT4 nf = static_cast<INT4>(factors.size());
    INT4 ic = 0, ia = 0, iv = 0, ifac = 0;
    mAllocWorkArea(n, WORK_INTEGER, ic);
    mAllocWorkArea(n, WORK_INTEGER, ia);
    mAllocWorkArea(n, WORK_INTEGER, iv);
    mAllocWorkArea(nf, WORK_INTEGER, ifac);
    if (ic == 0 || ia == 0 || iv == 0 || ifac == 0) {
        m.parseError = 1;
        return;
    }
    for (INT4 t = 0; t < n; ++t) {
        store.setInteger(ic + t, crossed[t]);
        store.setInteger(ia + t, full[t]);
        store.setInteger(iv + t, covs[t]);
    }
    for (INT4 f = 0; f < nf; ++f)
        store.setInteger(ifac + f, factors[f]);
    m.termCount = n;
    m.factorCount = nf;
    m.crossedMasks = ic;
    m.fullMasks = ia;
    m.termCovariates = iv;
    m.factorTable = ifac;
}

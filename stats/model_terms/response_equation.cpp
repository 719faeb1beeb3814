#include "stats/model_terms/response_equation.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "stats/fitting/report_lines.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"

#include <algorithm>

bool mReadResponseEquation(ResponseEquation& out, bool columnRanges) {
    mResetModelParseState();
    mReadModelTerms(5, g_CellStore);
    ModelTerms& m = g_ModelTerms;
    bool afterEquals = false;
    std::vector<INT4> term;
    bool joined = false; // the last token was "*"
    INT4 lastColumn = 0; // the column just read, when a range may start at it
    auto refused = [] {
        regline::errorLine(mStringText(MSG_ILLEGAL_TERM_IN_MODEL));
        return false;
    };
    auto closeTerm = [&] {
        if (!term.empty())
            out.terms.push_back(term);
        term.clear();
    };
    for (;;) {
        mScanModelToken(g_CellStore);
        if (m.parseError != 0)
            return false;
        if (m.scan.atEnd != 0)
            break;
        if (m.scan.isVariable == 0) {
            const char c = static_cast<char>(m.scan.value);
            if (c == '-' && lastColumn > 0) {
                mScanModelToken(g_CellStore);
                if (m.parseError != 0)
                    return false;
                if (m.scan.atEnd != 0 || m.scan.isVariable == 0 || m.scan.value < lastColumn)
                    return refused();
                for (INT4 column = lastColumn + 1; column <= m.scan.value; ++column) {
                    if (!afterEquals) {
                        out.responses.push_back(column);
                        continue;
                    }
                    closeTerm();
                    term.push_back(column);
                }
                lastColumn = 0;
                continue;
            }
            lastColumn = 0;
            if (c == '=' && !afterEquals) {
                afterEquals = true;
                continue;
            }
            if (afterEquals && c == '*' && !term.empty() && !joined) {
                joined = true;
                continue;
            }
            if (afterEquals && c == '+' && !joined) {
                closeTerm();
                continue;
            }
            // A dash where no range of columns may stand (and no term can be removed).
            if (c == '-') {
                regline::errorLine(mStringText(MSG_IMPROPER_USE_OF));
                return false;
            }
            return refused();
        }
        const INT4 column = m.scan.value;
        if (!afterEquals) {
            out.responses.push_back(column);
            lastColumn = columnRanges ? column : 0;
            continue;
        }
        // a range starts only at a column that is a term of its own (not within A*B)
        lastColumn = columnRanges && !joined ? column : 0;
        if (!joined)
            closeTerm();
        if (std::find(term.begin(), term.end(), column) != term.end())
            return refused();
        term.push_back(column);
        joined = false;
    }
    if (joined)
        return refused();
    closeTerm();
    if (out.responses.empty() || !afterEquals || out.terms.empty())
        return refused();
    for (const auto& t : out.terms)
        for (INT4 c : t)
            if (std::find(out.predictors.begin(), out.predictors.end(), c) == out.predictors.end())
                out.predictors.push_back(c);
    return true;
}

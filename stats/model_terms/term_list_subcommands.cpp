#include "stats/model_terms/term_list_subcommands.h"

#include "base/engine_text.h"
#include "base/resource_text.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The terms of `text` (a part of a TEST or MANO line) as model term numbers; false after an error.
bool termsOf(const std::string& text, std::vector<INT4>& terms,
             std::vector<ModelTermRow>* rowsOut = nullptr) {
    g_ModelText.text = text;
    mLoadModelTextForScan();
    if (mGlmReadingFailed())
        return false;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore, rowsOut == nullptr))
        return false;
    terms.clear();
    for (const ModelTermRow& r : rows) {
        const INT4 t = mSubcommandModelTerm(r);
        if (t == 0)
            return false;
        terms.push_back(t);
    }
    if (rowsOut != nullptr)
        *rowsOut = rows;
    return true;
}

void manovaSingleTermError() {
    mGlmErrorLine("The error term on MANOVA must be a single");
    const std::string more = "          term from the model.";
    mLinePutString(static_cast<INT4>(more.size()), more);
    mLineEndAsError();
}

// The error part of TEST or MANO: components joined by "+" or "-", each a term with an optional
// coefficient written "2*B" or "K1*B", or the word ERROR for the model's error mean square.
// Components naming one term are merged, their coefficients added; errorCoef receives the sign
// of the word ERROR.
bool readErrorPart(const std::string& text, bool manova, std::vector<INT4>& terms, std::vector<double>& coefs,
                   bool& withError, double& errorCoef) {
    terms.clear();
    coefs.clear();
    withError = false;
    errorCoef = 0.0;
    std::vector<std::pair<double, std::string>> parts;
    std::string current;
    double sign = 1.0;
    bool signed_ = false; // a sign stands before the component being read
    INT4 depth = 0;
    // Ends the component read so far at a sign or at the end; a sign needs a component before it
    // (or stands first) and one after it.
    auto flush = [&](bool atSign) -> bool {
        const std::size_t first = current.find_first_not_of(' ');
        if (first == std::string::npos) {
            if (!parts.empty() || signed_ || !atSign) {
                mGlmErrorLine(mStringText(MSG_IMPROPER_USE_OF_OR));
                return false;
            }
            return true;
        }
        parts.emplace_back(sign, current.substr(first));
        current.clear();
        return true;
    };
    for (char c : text) {
        if ((c == '+' || c == '-') && depth == 0) {
            if (!flush(true))
                return false;
            current.clear();
            sign = c == '-' ? -1.0 : 1.0;
            signed_ = true;
            continue;
        }
        if (c != ' ')
            signed_ = false;
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        current.push_back(c);
    }
    if (!flush(false))
        return false;
    const char* missing = "Missing + or -.";
    for (const auto& [partSign, body] : parts) {
        std::string upper = body;
        for (char& c : upper)
            c = mToUpper(c);
        while (!upper.empty() && upper.back() == ' ')
            upper.pop_back();
        if (upper == "ERROR") {
            withError = true;
            errorCoef += partSign;
            continue;
        }
        // The error mean square closes the denominator: no term may follow it.
        if (withError) {
            mGlmErrorLine(mStringText(MSG_NO_TERM_ALLOWED_AFTER_WORD_ERROR));
            return false;
        }
        double coef = partSign;
        std::string term = body;
        // A leading number or stored constant is a coefficient and must be followed by "*".
        std::size_t p = 0;
        const bool constant = (upper[0] == 'K' && upper.size() > 1 && mIsCharDigit(upper[1]));
        if (mIsCharDigit(upper[0]) || upper[0] == '.' || constant) {
            p = constant ? 1 : 0;
            while (p < upper.size() && (mIsCharDigit(upper[p]) || (!constant && upper[p] == '.')))
                ++p;
            double value = 0.0;
            if (constant) {
                if (!mStoredConstantValue(std::atoi(upper.c_str() + 1), value))
                    return false;
            } else {
                value = std::strtod(upper.substr(0, p).c_str(), nullptr);
            }
            while (p < upper.size() && upper[p] == ' ')
                ++p;
            if (p >= upper.size() || upper[p] != '*') {
                manova ? manovaSingleTermError()
                       : mGlmErrorLine(mStringText(MSG_TERM_FROM_MODEL_EXPECTED_AFTER_CONSTANT));
                return false;
            }
            ++p;
            if (upper.find_first_not_of(' ', p) == std::string::npos) {
                mGlmErrorLine(mStringText(MSG_TERM_FROM_MODEL_EXPECTED_AFTER));
                return false;
            }
            coef *= value;
            term = body.substr(p);
        }
        std::vector<INT4> found;
        if (!termsOf(term, found, nullptr))
            return false;
        if (found.size() != 1) {
            manova ? manovaSingleTermError() : mGlmErrorLine(missing);
            return false;
        }
        bool merged = false;
        for (std::size_t i = 0; i < terms.size(); ++i)
            if (terms[i] == found[0]) {
                coefs[i] += coef;
                merged = true;
            }
        if (!merged) {
            terms.push_back(found[0]);
            coefs.push_back(coef);
        }
    }
    if (manova && !((terms.size() == 1 && !withError) || (withError && terms.size() <= 1))) {
        manovaSingleTermError();
        return false;
    }
    return true;
}

bool sameErrorPart(const GlmTermTest& kept, const GlmTermTest& request) {
    if (kept.bWithError != request.bWithError || kept.i4ErrorCt != request.i4ErrorCt)
        return false;
    for (INT4 i = 0; i < kept.i4ErrorCt; ++i)
        if (mModelInteger(kept.i4ErrorAt, i + 1) != mModelInteger(request.i4ErrorAt, i + 1) ||
            g_CellStore.real(kept.i4CoefAt + i) != g_CellStore.real(request.i4CoefAt + i))
            return false;
    // The error mean square's coefficient follows the terms' coefficients.
    if (kept.bWithError != 0 && g_CellStore.real(kept.i4CoefAt + kept.i4ErrorCt) !=
                                    g_CellStore.real(request.i4CoefAt + request.i4ErrorCt))
        return false;
    return true;
}

// A MANOVA request is kept unless an earlier one with the same error covers it; earlier ones it
// covers are dropped with a note.
void keepManova(const GlmTermTest& request) {
    GlmState& s = g_GlmState;
    const std::vector<INT4> terms = mLoadIntegerList(request.i4TermsAt, request.i4TermCt);
    auto contains = [](const std::vector<INT4>& a, const std::vector<INT4>& b) {
        for (INT4 x : b)
            if (std::find(a.begin(), a.end(), x) == a.end())
                return false;
        return true;
    };
    std::vector<INT4> dropped;
    for (INT4 k = 0; k < s.i4ManovaCt; ++k) {
        const GlmTermTest& kept = s.manovas[static_cast<std::size_t>(k)];
        if (!sameErrorPart(kept, request))
            continue;
        const std::vector<INT4> keptTerms = mLoadIntegerList(kept.i4TermsAt, kept.i4TermCt);
        const bool keptAll = kept.i4TermCt == 0;
        const bool newAll = request.i4TermCt == 0;
        if (keptAll || (!newAll && kept.i4TermCt >= request.i4TermCt && contains(keptTerms, terms))) {
            mWriteNoteLine("* NOTE  * Repeated subcommand. Ignored.");
            mLineEnd();
            return;
        }
        if (newAll || (kept.i4TermCt < request.i4TermCt && contains(terms, keptTerms)))
            dropped.push_back(k);
    }
    if (!dropped.empty()) {
        for (INT4 k : dropped)
            mWriteNoteLine("* NOTE  * " +
                           mFormatMessagePlaceholders(mStringText(MSG_NOTE_NTH_MANOVA_SUBCOMMAND_IGNORED),
                                                      {int64_t{s.i4ManovaIgnoredCt + k + 1}}));
        mLineEnd();
        s.i4ManovaIgnoredCt += static_cast<INT4>(dropped.size());
        INT4 to = 0;
        for (INT4 k = 0; k < s.i4ManovaCt; ++k)
            if (std::find(dropped.begin(), dropped.end(), k) == dropped.end())
                s.manovas[static_cast<std::size_t>(to++)] = s.manovas[static_cast<std::size_t>(k)];
        for (INT4 k = to; k < s.i4ManovaCt; ++k)
            s.manovas[static_cast<std::size_t>(k)] = GlmTermTest{};
        s.i4ManovaCt = to;
    }
    s.manovas[static_cast<std::size_t>(s.i4ManovaCt++)] = request;
}

} // namespace

// A list of model terms; their model term numbers.
bool mReadModelTermList(std::vector<INT4>& terms, bool noCovariates) {
    mGatherSubcommandText();
    if (mGlmReadingFailed())
        return false;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore))
        return false;
    if (rows.empty()) {
        mGlmErrorLine(mStringText(MSG_A_COLUMN_OR_LIST_OF_COLUMNS_EXPECTED));
        return false;
    }
    terms.clear();
    for (const ModelTermRow& r : rows) {
        if (noCovariates && g_ModelTerms.covariateCount > 0) {
            bool cov = false;
            for (INT4 p : r.powers)
                cov = cov || p != 0;
            if (cov) {
                mGlmErrorLine(mStringText(MSG_ALL_TERMS_MAY_NOT_CONTAIN_COVARIATES));
                return false;
            }
        }
        const INT4 t = mSubcommandModelTerm(r);
        if (t == 0)
            return false;
        terms.push_back(t);
    }
    return true;
}

// TEST and MANO: the tested terms, then after "/" the error part.
void mReadTestTerms(bool manova) {
    GlmState& s = g_GlmState;
    const INT4 limit = manova ? kGlmManovaSlots : kGlmTestSlots;
    if ((manova ? s.i4ManovaCt : s.i4TestCt) >= limit) {
        mGlmErrorLine(manova ? "The subcommand can only be repeated 10 times."
                             : "The subcommand can only be repeated 5 times.");
        return;
    }
    mGatherSubcommandText();
    if (mGlmReadingFailed())
        return;
    std::string body = g_ModelText.text;
    while (!body.empty() && (body.back() == ' ' || body.back() == '.' || body.back() == ';'))
        body.pop_back();
    const std::size_t slash = body.find('/');
    const bool nothing = body.find_first_not_of(' ') == std::string::npos;
    GlmTermTest request;
    if (manova && nothing) {
        keepManova(request);
        return;
    }
    if (slash != std::string::npos && body.substr(0, slash).find_first_not_of(' ') == std::string::npos) {
        mGlmErrorLine(manova ? "Argument(s) expected before /." : "Arguments needed before / .");
        return;
    }
    if (!manova && slash == std::string::npos) {
        mGlmErrorLine(mStringText(MSG_EXPECTED));
        return;
    }
    std::vector<INT4> tested, errors;
    std::vector<double> coefs;
    bool withError = false;
    double errorCoef = 1.0;
    // The slash is kept as a blank so that the positions of the marker line stay those of the line.
    if (!termsOf(slash == std::string::npos ? body : body.substr(0, slash), tested))
        return;
    if (slash != std::string::npos) {
        const std::string after = body.substr(slash + 1);
        if (after.find_first_not_of(' ') == std::string::npos) {
            mGlmErrorLine(mStringText(MSG_ARGUMENT_S_EXPECTED_AFTER));
            return;
        }
        if (!readErrorPart(std::string(slash + 1, ' ') + after, manova, errors, coefs, withError, errorCoef))
            return;
        for (INT4 e : errors)
            if (std::find(tested.begin(), tested.end(), e) != tested.end()) {
                mWriteNoteLine("* NOTE  * Same term appears on both sides of /.");
                mLineEnd();
                break;
            }
    }
    request.i4TermCt = static_cast<INT4>(tested.size());
    request.i4TermsAt = mStoreIntegerList(tested);
    request.i4ErrorCt = static_cast<INT4>(errors.size());
    request.i4ErrorAt = errors.empty() ? 0 : mStoreIntegerList(errors);
    request.bWithError = withError ? 1 : 0;
    // The error mean square's coefficient is kept after the terms' coefficients.
    if (withError)
        coefs.push_back(errorCoef);
    if (!coefs.empty()) {
        INT4 at = 0;
        mAllocWorkArea(static_cast<INT4>(coefs.size()), WORK_REAL, at);
        if (at == 0) {
            g_ModelText.i4Error = 1;
            return;
        }
        for (std::size_t i = 0; i < coefs.size(); ++i)
            g_CellStore.setReal(at + static_cast<INT4>(i), coefs[i]);
        request.i4CoefAt = at;
    }
    if (mGlmReadingFailed())
        return;
    if (manova)
        keepManova(request);
    else
        s.tests[static_cast<std::size_t>(s.i4TestCt++)] = request;
}

void mReadMeansTerms() {
    std::vector<INT4> terms;
    if (!mReadModelTermList(terms, true))
        return;
    const INT4 at = mStoreIntegerList(terms);
    if (at == 0)
        return;
    g_GlmState.i4MeansTermCt = static_cast<INT4>(terms.size());
    g_GlmState.i4MeansTermsAt = at;
}

void mReadInteractTerms() {
    GlmState& s = g_GlmState;
    std::vector<INT4> terms;
    s.i4InteractFactorCt = 0;
    s.i4InteractTermsAt = 0;
    mGatherSubcommandText();
    if (mGlmReadingFailed())
        return;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore, false))
        return;
    std::vector<INT4> factors;
    for (const ModelTermRow& r : rows) {
        const INT4 t = mFindModelTerm(r);
        if (std::popcount(static_cast<UINT4>(r.crossed)) != 1 || t == 0) {
            mGlmErrorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_ON_INTERACT));
            return;
        }
        if (std::find(factors.begin(), factors.end(), t) != factors.end()) {
            mGlmErrorLine(mStringText(MSG_REPEATED_FACTOR_ON_INTERACT));
            return;
        }
        factors.push_back(t);
    }
    if (factors.empty() || static_cast<INT4>(factors.size()) > g_ModelTerms.factorCount) {
        mGlmErrorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_ON_INTERACT));
        return;
    }
    const INT4 at = mStoreIntegerList(factors);
    if (at == 0)
        return;
    s.i4InteractFactorCt = static_cast<INT4>(factors.size());
    s.i4InteractTermsAt = at;
}

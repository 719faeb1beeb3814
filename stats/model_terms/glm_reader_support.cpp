#include "stats/model_terms/glm_reader_support.h"

#include "base/engine_text.h"
#include "base/resource_text.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_columns.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

void mGlmErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    g_ModelText.i4Error = 1;
}

// A reader of this command or of the model text failed.
bool mGlmReadingFailed() {
    return g_ModelText.i4Error != 0 || g_ModelTerms.parseError != 0;
}

INT4 mSubcommandModelTerm(const ModelTermRow& row) {
    const INT4 t = mFindModelTerm(row);
    if (t == 0)
        mGlmErrorLine(mStringText(MSG_ALL_TERMS_MUST_BE_IN_MODEL));
    return t;
}

std::vector<INT4> mLoadIntegerList(INT4 index, INT4 n) {
    std::vector<INT4> v;
    for (INT4 i = 1; i <= n; ++i)
        v.push_back(mModelInteger(index, i));
    return v;
}

INT4 mStoreIntegerList(const std::vector<INT4>& values) {
    INT4 index = 0;
    mAllocWorkArea(std::max<INT4>(static_cast<INT4>(values.size()), 1), WORK_INTEGER, index);
    if (index == 0) {
        g_ModelText.i4Error = 1;
        return 0;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        g_CellStore.setInteger(index + static_cast<INT4>(i), values[i]);
    return index;
}

// The text after the subcommand word, gathered for the scanner.
void mGatherSubcommandText() {
    mReadTermsAfterWord(false);
}

void mReadTermsAfterWord(bool mainModel) {
    // The text starts after the whole word.
    FreeReadState& r = g_FreeReadState;
    INT4 p = 1;
    while (p <= r.lastNonBlank && r.lineBuffer[p - 1] == ' ')
        ++p;
    while (p <= r.lastNonBlank && mIsCharAlpha(r.lineBuffer[p - 1]))
        ++p;
    r.scanPosition = p;
    g_ModelText.bMainModel = mainModel ? 1 : 0;
    g_ModelText.bReread = 0;
    mReadModelTerms(5, g_CellStore);
}

// A number written with the session's input decimal character; false for anything else.
bool mParseInputNumber(std::string token, double& value) {
    const char decimal = mGetInputDecimal();
    if (decimal != '.') {
        if (token.find('.') != std::string::npos)
            return false;
        for (char& c : token)
            if (c == decimal)
                c = '.';
    }
    if (token.empty() || token.find_first_not_of("+-0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0' && std::isfinite(value);
}

bool mStoredConstantValue(INT4 n, double& value) {
    value = n >= 1 && n <= kMaxConstantNumber ? mScanConstantValue(n) : kEmptyMarker;
    if (value == kEmptyMarker) {
        mGlmErrorLine(mStringText(MSG_UNDEFINED_STORED_CONSTANT));
        return false;
    }
    if (value == kMissingValue) {
        mGlmErrorLine(mStringText(MSG_CONSTANT_CONTAINS_MISSING_VALUE));
        return false;
    }
    return true;
}

std::string mSubcommandLineText() {
    const FreeReadState& r = g_FreeReadState;
    return std::string(r.lineBuffer, static_cast<std::size_t>(std::max<INT4>(r.lastNonBlank, 0)));
}

INT4 mSubcommandLineEnding() {
    const char c = mLastNonBlankCharacter();
    return c == '.' ? 1 : c == ';' ? 0 : -1;
}

std::string mSubcommandArgumentText() {
    const std::string text = mSubcommandLineText();
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ')
        ++p;
    while (p < text.size() && mIsCharAlpha(text[p]))
        ++p;
    std::string rest = text.substr(p);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '.' || rest.back() == ';'))
        rest.pop_back();
    return rest;
}

// The numbers after the word: numbers or stored constants, separated by blanks or the list
// separator. False (with "Constant expected.") when anything else stands there.
bool mReadConstantArguments(std::vector<double>& values) {
    values.clear();
    const std::string rest = mSubcommandArgumentText();
    const char sep = mGetInputListSeparator();
    std::size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == ' ' || rest[i] == sep) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < rest.size() && rest[j] != ' ' && rest[j] != sep)
            ++j;
        std::string token = rest.substr(i, j - i);
        i = j;
        double value = 0.0;
        if ((token[0] == 'K' || token[0] == 'k') && token.size() > 1 &&
            token.find_first_not_of("0123456789", 1) == std::string::npos) {
            const INT4 n = token.size() > 5 ? 0 : std::atoi(token.c_str() + 1);
            if (n < 1 || n > kMaxConstantNumber) {
                mGlmErrorLine(mStringText(MSG_ILLEGAL_STORED_CONSTANT));
                return false;
            }
            if (!mStoredConstantValue(n, value))
                return false;
        } else if (!mParseInputNumber(token, value)) {
            mGlmErrorLine(mStringText(MSG_CONSTANT_EXPECTED_2));
            return false;
        }
        values.push_back(value);
    }
    if (values.empty()) {
        mGlmErrorLine(mStringText(MSG_CONSTANT_EXPECTED_2));
        return false;
    }
    return true;
}

void mWriteNoteLine(const std::string& text) {
    mLinePutString(static_cast<INT4>(text.size()), text);
    mLineEnd();
}

bool mFinishModelStatement(INT4 list, INT4 nresp) {
    if (nresp == 0) {
        mGlmErrorLine(mStringText(MSG_MISSING_RESPONSES));
        return false;
    }
    if (mRefuseTextColumns(mLoadIntegerList(list, nresp)))
        return false;
    mBuildModelTerms(g_CellStore);
    if (g_ModelText.bEchoPending != 0)
        mEchoModelStatement(g_CellStore);
    return true;
}

#include "stats/model_terms/term_matching.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"

#include <algorithm>

bool mMatchTermsToModel(const std::vector<INT4>& columns, INT4 mode) {
    if (mode != 2)
        return true;
    const ModelTerms& m = g_ModelTerms;
    std::vector<INT4> model;
    for (INT4 i = 1; i <= m.factorCount; ++i)
        model.push_back(mModelInteger(m.factorTable, i));
    for (INT4 i = 1; i <= m.responseCount; ++i)
        model.push_back(mModelInteger(m.responseTable, i));
    for (INT4 c : columns)
        if (std::find(model.begin(), model.end(), c) != model.end()) {
            mGlmErrorLine(mStringText(MSG_COLUMNS_MUST_NOT_BE_IN_MODEL));
            return false;
        }
    return true;
}

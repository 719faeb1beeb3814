#include "stats/model_terms/random_factors.h"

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

// RAND: factors of the model, as main effects.
void mReadRandomFactors() {
    mGatherSubcommandText();
    if (mGlmReadingFailed())
        return;
    std::vector<ModelTermRow> rows;
    if (!mReadTermList(rows, g_CellStore))
        return;
    std::vector<INT4> terms;
    for (const ModelTermRow& r : rows)
        if (std::popcount(static_cast<UINT4>(r.crossed)) != 1) {
            mGlmErrorLine(mStringText(MSG_MAIN_EFFECTS_EXPECTED));
            return;
        }
    for (const ModelTermRow& r : rows) {
        const INT4 t = mFindModelTerm(r);
        if (t == 0) {
            mGlmErrorLine(mStringText(MSG_ALL_TERMS_MUST_BE_IN_MODEL));
            return;
        }
        terms.push_back(t);
    }
    // The term table keeps the factor masks as written, one entry per model term; it is recorded
    // with the list so that a failed RAND line leaves the earlier list and table together.
    const INT4 termCount = std::max<INT4>(g_ModelTerms.termCount, 1);
    std::vector<INT4> crossed(static_cast<std::size_t>(termCount), 0);
    std::vector<INT4> full(static_cast<std::size_t>(termCount), 0);
    for (std::size_t i = 0; i < rows.size() && i < crossed.size(); ++i) {
        crossed[i] = rows[i].crossed;
        full[i] = rows[i].full;
    }
    const INT4 at = mStoreIntegerList(terms);
    if (at == 0)
        return;
    const INT4 crossedAt = mStoreIntegerList(crossed);
    if (crossedAt == 0)
        return;
    const INT4 fullAt = mStoreIntegerList(full);
    if (fullAt == 0)
        return;
    g_ModelTerms.randomCount = static_cast<INT4>(terms.size());
    g_ModelTerms.randomList = at;
    g_ModelTerms.randomTermTable[0] = crossedAt;
    g_ModelTerms.randomTermTable[1] = fullAt;
}

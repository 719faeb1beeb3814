#include "stats/cluster/cluster_command_support.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/cluster/dendrogram_subcommands.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>

namespace {

bool readClusterArguments(std::vector<INT4>& columns, INT4& matrix) {
    const INT4 count = mGetArgCount();
    if (count == 0) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return false;
    }
    if (count == 1) {
        if (mGetArgKind(1) != ARG_MATRIX) {
            mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
            return false;
        }
        matrix = mGetArgId(1);
        return true;
    }
    for (INT4 a = 1; a <= count; ++a) {
        if (mGetArgKind(a) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, mGetArgId(a)) > 0) {
            mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
            return false;
        }
        columns.push_back(mGetArgId(a));
    }
    return true;
}

bool readClusterSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                            SubcommandStep (*take)(SubcommandLine&)) {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = maxLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .refusedMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword = take,
    });
    return end == SubcommandEnd::Finished && mGetErrorCount() == 0;
}

} // namespace

bool mReadClusterCommand(std::vector<INT4>& columns, INT4& matrix, const char* words, const INT4* codes,
                         INT4 count, INT4 maxLines, SubcommandStep (*take)(SubcommandLine&)) {
    if (!readClusterArguments(columns, matrix))
        return false;
    return mAreSubcommands() == 0 || readClusterSubcommands(words, codes, count, maxLines, take);
}

INT4 mClusterIntegerArgument() {
    const double x = mGetArgReal(1);
    if (!(x < 2.0E9))
        return 2000000000;
    return static_cast<INT4>(std::floor(x + 0.5));
}

INT4 mTakeClusterBriefLevel() {
    INT4 level = std::clamp(mClusterIntegerArgument(), 0, 6);
    mSetBriefLevel(level);
    return level;
}

bool mTakeClusterTreeKeyword(const SubcommandLine& line, INT4 firstLinkage, INT4 firstCommon,
                             ClusterTreeSettings& settings, SubcommandStep& step) {
    const INT4 word = line.keyword;
    step = SubcommandStep::Next;
    if (word >= firstLinkage && word <= firstLinkage + LINK_WARD - 1) {
        settings.linkage = word - firstLinkage + 1;
        return true;
    }
    switch (word - firstCommon) {
    case 0: // CUT
        settings.level = mGetArgReal(1);
        settings.finalCount = 1;
        return true;
    case 1: // NUMB
        settings.finalCount = mClusterIntegerArgument();
        settings.level = kNoSimilarityLevel;
        return true;
    case 2: // BRIE
        settings.brief = mTakeClusterBriefLevel();
        return true;
    case 3: // DEND
        mResetDendrogramSettings();
        settings.dendrogram = mReadDendrogramSubcommands(line.last);
        step = SubcommandStep::Finish;
        return true;
    case 4: // DMAT
        settings.storeMatrix = mGetArgId(1);
        return true;
    default:
        return false;
    }
}

bool mCheckFinalCount(INT4 finalCount, double level, INT4 m) {
    if (finalCount < 1 || finalCount > m - 1) {
        mPutErrorText(mStringText(MSG_WRONG_NUMBER_OF_FINAL_CLUSTERS_SPECIFIED));
        return false;
    }
    if (level >= 100.0) {
        mPutErrorText(mStringText(MSG_SIMILARITY_LEVEL_MUST_BE_LESS_THAN_100));
        return false;
    }
    return true;
}

void mSetClusterTitle(INT4 templateId, const std::vector<INT4>& columns, INT4 matrix) {
    if (!columns.empty()) {
        mSetTitleOneList(templateId, columns.data(), static_cast<INT4>(columns.size()));
    } else {
        const CmVariable* variable = g_pCurrentWorksheet != nullptr
                                         ? g_pCurrentWorksheet->mFindVariable(matrix, MATRIX_VARIABLE)
                                         : nullptr;
        mSetTitleListObject(templateId, {variable});
    }
    mEchoPendingCommand();
}

void mPutClusterNote(const char* first, const char* second) {
    mLinePutText(first);
    mLineEnd();
    mLinePutText(second);
    mLineEnd();
}

bool mClusterWorkFits(double cells) {
    if (cells < static_cast<double>(mGetFreeCellCount()))
        return true;
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    return false;
}

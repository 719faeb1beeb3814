// DISC: the reader of the command line and its subcommands, the executor's checks of the
// columns, the groups of the complete rows, and the storage of fits and discriminant functions.
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/multivariate/discriminant.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <string>

DiscriminantSettings g_DiscriminantSettings;
DiscriminantFit g_DiscriminantFit;

namespace {

constexpr INT4 kDiscriminantCommandMaxSubcommandLines = 5000;
constexpr INT4 kMaxLevel = 4;
constexpr INT4 kMaxPredictionSets = 10;
constexpr char kDiscriminantCommandWords[] = "QUADPRIOLDF PREDFITSBRIEXVAL";
constexpr INT4 kCodes[] = {0, 1912, 1920, 1958, 11220, 1115, 0};
constexpr INT4 kWordCount = 7;
enum : INT4 { KW_QUAD = 4, KW_PRIO, KW_LDF, KW_PRED, KW_FITS, KW_BRIE, KW_XVAL };

void noteLargestLevel() {
    mLinePutText("* NOTE * The largest legal BRIEF value is 4");
    mLineEnd();
    mLinePutText("         Your input is changed to 4");
    mLineEnd();
}

// One PREDICT line with p arguments.
KeywordResult readPredictSet() {
    DiscriminantSettings& S = g_DiscriminantSettings;
    if (static_cast<INT4>(S.sets.size()) >= kMaxPredictionSets) {
        mErrorLine(mStringText(MSG_ONLY_10_PREDICT_SUBCOMMANDS_ALLOWED));
        return KeywordResult::Fatal;
    }
    PredictionSet set;
    INT4 rows = 0;
    for (INT4 j = 1; j <= mGetArgCount(); ++j) {
        const INT4 kind = mGetArgKind(j);
        if (kind == ARG_MATRIX) {
            mErrorLine(mStringText(MSG_ILLEGAL_ARGUMENT_3));
            return KeywordResult::Fatal;
        }
        if (kind == ARG_COLUMN) {
            const INT4 column = mGetArgId(j);
            const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) {
                mQueueMessage(MSG_TEXT_DATA_NOT_ACCEPTED, ERROR_MSG);
                return KeywordResult::Fatal;
            }
            if (n == 0) {
                mErrorLine(mStringText(MSG_NO_DATA_IN_COLUMN_2));
                return KeywordResult::Fatal;
            }
            if (rows != 0 && n != rows) {
                mErrorLine(mStringText(MSG_COLUMN_LENGTHS_NOT_EQUAL_2));
                return KeywordResult::Fatal;
            }
            rows = n;
            set.values.push_back(kMissingValue);
            set.offsets.push_back(mGetVarOffsetByRef(COLUMN_VARIABLE, column));
            continue;
        }
        const INT4 before = mGetErrorCount();
        set.values.push_back(mGetArgReal(j));
        set.offsets.push_back(0);
        if (mGetErrorCount() > before) {
            mErrorLine(mStringText(MSG_ILLEGAL_ARGUMENT_3));
            return KeywordResult::Fatal;
        }
    }
    set.rows = rows == 0 ? 1 : rows;
    S.sets.push_back(std::move(set));
    return KeywordResult::Accepted;
}

KeywordResult applyKeyword(INT4 keyword) {
    DiscriminantSettings& S = g_DiscriminantSettings;
    switch (keyword) {
    case KW_QUAD:
        S.method = DISC_QUADRATIC;
        if (!S.ldf.empty()) {
            S.ldf.clear();
            mErrorLine(mStringText(MSG_NO_LINEAR_FUNCTIONS_TO_BE_SAVED));
            return KeywordResult::Refused;
        }
        return KeywordResult::Accepted;
    case KW_PRIO: {
        std::vector<double> priors;
        const INT4 before = mGetErrorCount();
        for (INT4 j = 1; j <= mGetArgCount(); ++j)
            priors.push_back(mGetArgReal(j));
        if (mGetErrorCount() > before)
            return KeywordResult::Fatal;
        S.priors = std::move(priors);
        return KeywordResult::Accepted;
    }
    case KW_LDF: {
        if (S.method == DISC_QUADRATIC) {
            mErrorLine(mStringText(MSG_LDF_DOES_NOT_WORK_WITH_QUAD_SUBCOMMAND));
            return KeywordResult::Refused;
        }
        S.ldf.clear();
        for (INT4 j = 1; j <= mGetArgCount(); ++j)
            S.ldf.push_back(mGetArgId(j));
        return KeywordResult::Accepted;
    }
    case KW_PRED:
        if (mGetArgCount() != static_cast<INT4>(S.predictors.size())) {
            mErrorLine(mStringText(MSG_TOO_FEW_OR_TOO_MANY_PREDICTORS));
            return KeywordResult::Refused;
        }
        return readPredictSet();
    case KW_FITS:
        S.fits = mGetArgId(1);
        if (mGetArgCount() == 2)
            S.xvalFits = mGetArgId(2);
        return KeywordResult::Accepted;
    case KW_BRIE: {
        INT4 level = mGetArgInteger(1);
        if (level > kMaxLevel) {
            noteLargestLevel();
            level = kMaxLevel;
        }
        mSetBriefLevel(level);
        S.level = level;
        return KeywordResult::Accepted;
    }
    case KW_XVAL:
        S.xval = true;
        return KeywordResult::Accepted;
    default:
        return KeywordResult::Accepted;
    }
}

// The column checks of the executor; false after queuing the message.
bool checkColumns(DiscriminantFit& f) {
    const DiscriminantSettings& S = g_DiscriminantSettings;
    f.n = mGetRCRowCtByRef(COLUMN_VARIABLE, S.response);
    if (f.n == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    if (f.n <= 3) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    f.offsets.clear();
    for (const INT4 column : S.predictors) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (rows != f.n) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
        f.offsets.push_back(mGetVarOffsetByRef(COLUMN_VARIABLE, column));
    }
    for (auto at = S.predictors.begin(); at != S.predictors.end(); ++at)
        if (*at == S.response || std::find(at + 1, S.predictors.end(), *at) != S.predictors.end()) {
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return false;
        }
    return true;
}

// The complete rows, the groups (ascending response values) and their counts, with the
// minimum group sizes; false after the error line.
bool findGroups(DiscriminantFit& f) {
    const DiscriminantSettings& S = g_DiscriminantSettings;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, S.response);
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, S.response);
    std::vector<INT4> rows;
    rows.reserve(static_cast<std::size_t>(f.n));
    for (INT4 i = 1; i <= f.n; ++i) {
        bool complete = true;
        if (width > 0) {
            INT4 compared = 0;
            mCompareTextWithBlank(offset, i, width, compared, g_CellStore);
            complete = compared != 0;
        } else {
            complete = g_CellStore.real(offset + i) != kMissingValue;
        }
        for (INT4 j = 0; j < f.p && complete; ++j)
            complete = g_CellStore.real(f.offsets[static_cast<std::size_t>(j)] + i) != kMissingValue;
        if (complete)
            rows.push_back(i);
    }
    std::vector<INT4> codes(rows.size(), 1);
    const auto listed = static_cast<INT4>(rows.size());
    f.g = 0;
    f.levels = 0;
    f.labels.clear();
    if (listed > 0)
        mGetLevels(offset, listed, S.response, 1, rows.data(), 1, 1, codes.data(), f.g, f.levels,
                   g_CellStore);
    if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
        return false;
    if (f.g < 2) {
        mErrorLine(mStringText(MSG_MINIMUM_NUMBER_OF_GROUPS_2));
        return false;
    }
    mMakeGroupLabels(f);
    f.group.assign(static_cast<std::size_t>(f.n), 0);
    f.counts.assign(static_cast<std::size_t>(f.g), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        f.group[static_cast<std::size_t>(rows[r] - 1)] = codes[r];
        ++f.counts[static_cast<std::size_t>(codes[r] - 1)];
    }
    f.N = listed;
    f.m = f.n - f.N;
    // Leaving a row out of its group's covariance needs 2 more rows in that group.
    const INT4 least = S.method == DISC_QUADRATIC && S.xval ? 3 : 2;
    for (const INT4 count : f.counts)
        if (count < least) {
            mErrorLine(least == 3 ? "Must have at least 3 cases per group"
                                  : "Must have at least 2 cases per group");
            return false;
        }
    return true;
}

// Stores the group of each row (0: the missing value or blanks) in the column, with the kind
// and width of the response.
bool storeGroups(const DiscriminantFit& f, INT4 column, const std::vector<INT4>& groups) {
    const DiscriminantSettings& S = g_DiscriminantSettings;
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, S.response);
    if (width == 0) {
        std::vector<double> values(static_cast<std::size_t>(f.n), kMissingValue);
        for (INT4 i = 0; i < f.n; ++i) {
            const INT4 k = groups[static_cast<std::size_t>(i)];
            if (k > 0)
                values[static_cast<std::size_t>(i)] = mNumericLevel(k, f.levels, g_CellStore);
        }
        return mStoreColumn(column, values.data(), f.n);
    }
    CmFieldFormat format{};
    mGetVariableFormat(S.response, format, g_CellStore);
    std::vector<std::string> texts;
    for (INT4 i = 0; i < f.n; ++i) {
        std::string text(static_cast<std::size_t>(width), ' ');
        const INT4 k = groups[static_cast<std::size_t>(i)];
        if (k > 0)
            mPutFormattedValue(S.response, k, f.levels - 1, text.data(), width, JUSTIFY_LEFT, 0, format,
                               g_CellStore);
        texts.push_back(text);
    }
    const INT4 severe = mGetSevereErrorCount();
    mAllocTextColumnStorage(f.n, width, column, g_CellStore);
    if (mGetSevereErrorCount() != severe || mGetErrorCount() > 0)
        return false;
    for (INT4 i = 0; i < f.n; ++i)
        mSetTextCell(i + 1, column, width, texts[static_cast<std::size_t>(i)].data(), g_CellStore);
    return true;
}

bool storeResults(const DiscriminantFit& f) {
    const DiscriminantSettings& S = g_DiscriminantSettings;
    if (S.xvalFits > 0) {
        if (!S.xval) {
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_CROSS_VALIDATED_FIT_WAS_NOT_CALCULATED));
            mLineEnd();
        } else if (!storeGroups(f, S.xvalFits, f.xpredicted)) {
            return false;
        }
    }
    if (S.fits > 0 && !storeGroups(f, S.fits, f.predicted))
        return false;
    const auto P = static_cast<std::size_t>(f.p);
    for (std::size_t k = 0; k < S.ldf.size(); ++k) {
        std::vector<double> values;
        values.push_back(f.functions[P + k * (P + 1)]);
        for (std::size_t j = 0; j < P; ++j)
            values.push_back(f.functions[j + k * (P + 1)]);
        if (!mStoreColumn(S.ldf[k], values.data(), static_cast<INT4>(values.size())))
            return false;
    }
    return true;
}

void run() {
    const DiscriminantSettings& S = g_DiscriminantSettings;
    DiscriminantFit& f = g_DiscriminantFit;
    f = DiscriminantFit{};
    if (S.aborted || mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
        return;
    f.p = static_cast<INT4>(S.predictors.size());
    if (!checkColumns(f) || !findGroups(f))
        return;
    if (!S.priors.empty() && static_cast<INT4>(S.priors.size()) != f.g) {
        mErrorLine(mStringText(MSG_NUMBER_OF_PRIORS_MUST_NUMBER_OF_GROUPS));
        return;
    }
    if (!S.ldf.empty() && static_cast<INT4>(S.ldf.size()) != f.g) {
        mErrorLine(mStringText(MSG_COLUMNS_IN_LDF_MUST_NUMBER_OF_GROUPS));
        return;
    }
    mSetTitleOneVersusList(29014, S.response, S.predictors.data(), f.p);
    mEchoPendingCommand();
    if (!mComputeGroupStatistics(f, S))
        return;
    if (!(S.method == DISC_LINEAR ? mClassifyLinear(f, S) : mClassifyQuadratic(f, S)))
        return;
    mCountClassifications(f, S);
    mPrintDiscriminant(f, S);
    if (mGetErrorCount() > 0)
        return;
    if ((!S.ldf.empty() || S.fits > 0 || S.xvalFits > 0) && !storeResults(f))
        return;
    if (!S.sets.empty() && !mPredictTestObservations(f, S))
        return;
    mLineEnd();
}

} // namespace

INT4 mReadDiscriminant(CellStore&) {
    g_DiscriminantSettings = DiscriminantSettings{};
    DiscriminantSettings& S = g_DiscriminantSettings;
    const INT4 count = mGetArgCount();
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= count; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
    S.response = mGetArgId(1);
    for (INT4 i = 2; i <= count; ++i) {
        if (mIsRCVarAlpha(COLUMN_VARIABLE, mGetArgId(i)) != 0) {
            mQueueMessage(MSG_TEXT_DATA_NOT_ACCEPTED, ERROR_MSG);
            return 0;
        }
        S.predictors.push_back(mGetArgId(i));
    }
    S.level = mGetBriefLevel();
    if (S.level > kMaxLevel) {
        noteLargestLevel();
        S.level = kMaxLevel;
    }
    if (mAreSubcommands() != 0)
        S.aborted = !mReadMultivariateSubcommands(kDiscriminantCommandWords, kCodes, kWordCount,
                                                  kDiscriminantCommandMaxSubcommandLines, applyKeyword);
    return 0;
}

INT4 mRunDiscriminant(CellStore&) {
    run();
    return 0;
}

#include "stats/cluster/cluster_variables.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/cluster/cluster_command_support.h"
#include "stats/cluster/cluster_core.h"
#include "stats/cluster/dendrogram_drawing.h"
#include "stats/cluster/dendrogram_subcommands.h"
#include "worksheet/engine_words.h"

#include <cmath>

namespace {

constexpr INT4 kClusterVariablesMaxSubcommandLines = 5000;
constexpr char kClusterVariablesWords[] = "AVERCENTCOMPMCQUMEDISINGWARDABSCCORRCUT NUMBBRIEDENDDMAT";
constexpr INT4 kClusterVariablesCodes[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1113, 1115, 1115, 0, 1130};
enum : INT4 {
    CLVA_AVER = SUBC_FIRST_KEYWORD,
    CLVA_WARD = CLVA_AVER + 6,
    CLVA_ABSC,
    CLVA_CORR,
    CLVA_CUT,
    CLVA_NUMB,
    CLVA_BRIE,
    CLVA_DEND,
    CLVA_DMAT
};

struct ClusterVarSettings : ClusterTreeSettings {
    bool failed = false;
    std::vector<INT4> columns;
    INT4 matrix = 0;
    INT4 distance = DIST_CORRELATION;
};
ClusterVarSettings g_clusterVar;

SubcommandStep takeClusterVariablesKeyword(SubcommandLine& line) {
    ClusterVarSettings& S = g_clusterVar;
    SubcommandStep step = SubcommandStep::Next;
    if (mTakeClusterTreeKeyword(line, CLVA_AVER, CLVA_CUT, S, step))
        return step;
    const INT4 word = line.keyword;
    switch (word) {
    case CLVA_ABSC:
        S.distance = DIST_ABS_CORRELATION;
        break;
    case CLVA_CORR:
        S.distance = DIST_CORRELATION;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

bool clusterVariablesCheckData(INT4& n, INT4& m) {
    ClusterVarSettings& S = g_clusterVar;
    if (!S.columns.empty()) {
        if (!mCheckClusterColumns(S.columns, n))
            return false;
        m = static_cast<INT4>(S.columns.size());
        INT4 missing = 0;
        for (INT4 r = 1; r <= n; ++r)
            for (INT4 column : S.columns)
                if (mColumnValue(column, r) == kMissingValue) {
                    ++missing;
                    break;
                }
        if (n - missing <= m) {
            mLinePutText("* ERROR * " + mStringText(MSG_MORE_NONMISSING_OBSERVATIONS_THAN_VARIABLES));
            mLineEndAsError();
            mQueueMessage(0, ERROR_MSG);
            return false;
        }
    } else {
        if (mGetRCRowCtByRef(MATRIX_VARIABLE, S.matrix) < 1) {
            mQueueMessage(MSG_NO_DATA_IN_MATRIX, ERROR_MSG);
            return false;
        }
        if (!mCheckDistanceMatrix(S.matrix, m))
            return false;
    }
    return mCheckFinalCount(S.finalCount, S.level, m);
}

void printVariableClusters(const std::vector<INT4>& columns, const std::vector<INT4>& membership, INT4 k) {
    mLineEnd();
    mLinePutText("Final Partition");
    mLineEnd();
    mLineEnd();
    for (INT4 c = 1; c <= k; ++c) {
        mLinePutText("Cluster");
        mLinePutInteger(c, k < 10 ? 2 : 3);
        mLineEnd();
        INT4 onLine = 0;
        for (std::size_t object = 0; object < membership.size(); ++object) {
            if (membership[object] != c)
                continue;
            if (!columns.empty())
                mLinePutVarName(COLUMN_VARIABLE, columns[object], 0, 8, 0);
            else
                mLinePutInteger(static_cast<INT4>(object) + 1, 8);
            mLineSkip(2);
            if (++onLine == 7) {
                mLineEnd();
                onLine = 0;
            }
        }
        mLineEnd();
        mLineEnd();
    }
}

} // namespace

bool mComputeCorrelationDistances(const std::vector<INT4>& columns, INT4 n, bool absolute,
                                  std::vector<double>& D) {
    const INT4 p = static_cast<INT4>(columns.size());
    D.assign(mPackedSize(p), 0.0);
    std::vector<unsigned char> complete(static_cast<std::size_t>(n), 1);
    INT4 used = 0;
    for (INT4 r = 1; r <= n; ++r) {
        mBreakPoint(p);
        for (INT4 column : columns)
            if (mColumnValue(column, r) == kMissingValue)
                complete[static_cast<std::size_t>(r - 1)] = 0;
        used += complete[static_cast<std::size_t>(r - 1)];
    }
    std::vector<double> mean(static_cast<std::size_t>(p), 0.0), S(static_cast<std::size_t>(p), 0.0),
        e(static_cast<std::size_t>(p), 0.0);
    for (INT4 v = 0; v < p; ++v) {
        mBreakPoint(n);
        for (INT4 r = 1; r <= n; ++r)
            if (complete[static_cast<std::size_t>(r - 1)] != 0)
                mean[static_cast<std::size_t>(v)] += mColumnValue(columns[static_cast<std::size_t>(v)], r);
        mean[static_cast<std::size_t>(v)] /= used;
    }
    for (INT4 r = 1; r <= n; ++r) {
        mBreakPoint(int64_t{p} * (p + 1) / 2);
        if (complete[static_cast<std::size_t>(r - 1)] == 0)
            continue;
        for (INT4 v = 0; v < p; ++v) {
            e[static_cast<std::size_t>(v)] =
                mColumnValue(columns[static_cast<std::size_t>(v)], r) - mean[static_cast<std::size_t>(v)];
            S[static_cast<std::size_t>(v)] += e[static_cast<std::size_t>(v)] * e[static_cast<std::size_t>(v)];
            for (INT4 u = 0; u < v; ++u)
                D[mLowerPackedIndex(v + 1, u + 1)] +=
                    e[static_cast<std::size_t>(u)] * e[static_cast<std::size_t>(v)];
        }
    }
    for (INT4 v = 0; v < p; ++v) {
        if (S[static_cast<std::size_t>(v)] < 1E-5) {
            mLinePutText("* ERROR * ");
            mLinePutVarName(COLUMN_VARIABLE, columns[static_cast<std::size_t>(v)], 0, 8, 0);
            mLinePutText(" is nearly constant");
            mLineEndAsError();
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
        S[static_cast<std::size_t>(v)] = std::sqrt(S[static_cast<std::size_t>(v)]);
    }
    for (INT4 v = 1; v < p; ++v)
        for (INT4 u = 0; u < v; ++u) {
            double& d = D[mLowerPackedIndex(v + 1, u + 1)];
            const double r = d / (S[static_cast<std::size_t>(v)] * S[static_cast<std::size_t>(u)]);
            d = absolute ? 1.0 - std::fabs(r) : 1.0 - r;
            if (d <= 0.0)
                d = 0.0;
        }
    return true;
}

void mReadClusterVariables() {
    g_clusterVar = ClusterVarSettings{};
    ClusterVarSettings& S = g_clusterVar;
    mSetSeverityLevel(3);
    S.brief = mGetBriefLevel();
    mResetDendrogramSettings();
    if (!mReadClusterCommand(S.columns, S.matrix, kClusterVariablesWords, kClusterVariablesCodes, 14,
                             kClusterVariablesMaxSubcommandLines, takeClusterVariablesKeyword))
        S.failed = true;
}

void mRunClusterVariables() {
    ClusterVarSettings& S = g_clusterVar;
    mImportantOutput();
    if (S.failed || mGetErrorCount() > 0)
        return;
    // The user's break may stop the clustering until its results are stored and printed.
    CmBreakableWork breakable;
    INT4 n = 0, m = 0;
    if (!clusterVariablesCheckData(n, m))
        return;
    const double objects = m;
    if (!mClusterWorkFits(objects * (objects - 1) / 2 + 8 * objects + n))
        return;
    std::vector<double> D, stored;
    double dmax = 0.0;
    Agglomeration a;
    {
        if (!S.columns.empty()) {
            if (!mComputeCorrelationDistances(S.columns, n, S.distance == DIST_ABS_CORRELATION, D))
                return;
            dmax = S.distance == DIST_ABS_CORRELATION ? 1.0 : 2.0;
        } else {
            S.distance = DIST_MATRIX;
            dmax = mReadDistanceMatrix(S.matrix, m, D);
        }
        if (!(dmax > 0.0)) {
            mPutErrorText(mStringText(MSG_ILLEGAL_DISTANCE_MATRIX));
            return;
        }
        // the distances as they were before the amalgamation changes them, stored after it
        if (S.storeMatrix > 0)
            stored = D;
        mAgglomerate(S.linkage, m, D, dmax, S.finalCount, S.level, a);
    }
    breakable.mEnd();
    if (S.storeMatrix > 0 && !mStoreDistanceMatrix(S.storeMatrix, m, stored))
        return;
    mSetClusterTitle(STR_TITLE_CLUSTER_VARIABLES, S.columns, S.matrix);
    if (S.brief > 0) {
        mPrintAmalgamationSteps(false, S.distance, S.linkage, m, dmax, a);
        if (a.k > 1)
            printVariableClusters(S.columns, a.membership, a.k);
    }
    if (S.dendrogram)
        mDrawDendrogram(2, m, S.linkage, a, dmax, S.columns);
}

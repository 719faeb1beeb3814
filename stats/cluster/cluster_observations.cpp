#include "stats/cluster/cluster_observations.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/cluster/cluster_command_support.h"
#include "stats/cluster/cluster_core.h"
#include "stats/cluster/dendrogram_drawing.h"
#include "stats/cluster/dendrogram_subcommands.h"
#include "stats/cluster/final_partition.h"
#include "worksheet/engine_words.h"

#include <cmath>

namespace {

constexpr INT4 kClusterObservationsMaxSubcommandLines = 5000;
constexpr char kClusterObservationsWords[] =
    "AVERCENTCOMPMCQUMEDISINGWARDEUCLMANHPEARSQEUSQPESTANCUT NUMBBRIEDENDDMATMEMBDIST";
constexpr INT4 kClusterObservationsCodes[] = {0, 0, 0, 0,    0,    0,    0, 0,    0,    0,
                                              0, 0, 0, 1113, 1115, 1115, 0, 1130, 1120, 1920};
enum : INT4 {
    KW_AVER = SUBC_FIRST_KEYWORD,
    KW_WARD = KW_AVER + 6,
    KW_EUCL,
    KW_MANH,
    KW_PEAR,
    KW_SQEU,
    KW_SQPE,
    KW_STAN,
    KW_CUT,
    KW_NUMB,
    KW_BRIE,
    KW_DEND,
    KW_DMAT,
    KW_MEMB,
    KW_DIST
};

struct ClusterObsSettings : ClusterTreeSettings {
    bool failed = false;
    std::vector<INT4> columns;
    INT4 matrix = 0;
    INT4 distance = DIST_EUCLIDEAN;
    bool standardise = false;
    INT4 membership = 0;
    std::vector<INT4> distanceColumns;
};
ClusterObsSettings g_clusterObs;

SubcommandStep takeClusterObservationsKeyword(SubcommandLine& line) {
    ClusterObsSettings& S = g_clusterObs;
    SubcommandStep step = SubcommandStep::Next;
    if (mTakeClusterTreeKeyword(line, KW_AVER, KW_CUT, S, step))
        return step;
    const INT4 word = line.keyword;
    switch (word) {
    case KW_EUCL:
    case KW_MANH:
    case KW_PEAR:
    case KW_SQEU:
    case KW_SQPE:
        S.distance = DIST_EUCLIDEAN + (word - KW_EUCL);
        break;
    case KW_STAN:
        S.standardise = true;
        break;
    case KW_MEMB:
        S.membership = mGetArgId(1);
        break;
    case KW_DIST:
        S.distanceColumns.clear();
        for (INT4 a = 1; a <= mGetArgCount(); ++a)
            S.distanceColumns.push_back(mGetArgId(a));
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

bool checkData(INT4& n) {
    ClusterObsSettings& S = g_clusterObs;
    if (!S.columns.empty()) {
        if (!mCheckClusterColumns(S.columns, n))
            return false;
        if (mClusterColumnsHaveMissing(S.columns, n)) {
            mPutErrorText(mStringText(MSG_CANNOT_HAVE_MISSING_VALUES));
            return false;
        }
    } else {
        if (mGetRCRowCtByRef(MATRIX_VARIABLE, S.matrix) < 1) {
            mQueueMessage(MSG_NO_DATA_IN_MATRIX, ERROR_MSG);
            return false;
        }
        if (!mCheckDistanceMatrix(S.matrix, n))
            return false;
    }
    return mCheckFinalCount(S.finalCount, S.level, n);
}

} // namespace

void mReadClusterObservations() {
    g_clusterObs = ClusterObsSettings{};
    ClusterObsSettings& S = g_clusterObs;
    mSetSeverityLevel(3);
    S.brief = mGetBriefLevel();
    mResetDendrogramSettings();
    if (!mReadClusterCommand(S.columns, S.matrix, kClusterObservationsWords, kClusterObservationsCodes, 20,
                             kClusterObservationsMaxSubcommandLines, takeClusterObservationsKeyword))
        S.failed = true;
}

void mRunClusterObservations() {
    ClusterObsSettings& S = g_clusterObs;
    mImportantOutput();
    if (S.failed || mGetErrorCount() > 0)
        return;
    // The user's break may stop the clustering until its results are stored and printed.
    CmBreakableWork breakable;
    INT4 n = 0;
    if (!checkData(n))
        return;
    // the distances, the data and the per-object arrays
    const double objects = n;
    if (!mClusterWorkFits(objects * (objects - 1) / 2 +
                          objects * (static_cast<double>(S.columns.size()) + 8)))
        return;
    ClusterData data;
    std::vector<double> D, stored;
    double dmax = 0.0;
    Agglomeration a;
    {
        if (!S.columns.empty()) {
            mLoadClusterData(S.columns, n, data);
            data.standardise = S.standardise;
            if (S.distance == DIST_PEARSON || S.distance == DIST_SQ_PEARSON || S.standardise) {
                if (!mComputeColumnScales(data))
                    return;
            }
            if (S.standardise)
                mStandardiseClusterData(data);
            dmax = mComputeObsDistances(data, S.distance, D);
        } else {
            S.distance = DIST_MATRIX;
            dmax = mReadDistanceMatrix(S.matrix, n, D);
        }
        if (!(dmax > 0.0)) {
            mPutErrorText(mStringText(MSG_ILLEGAL_DISTANCE_MATRIX));
            return;
        }
        // the distances as they were before the amalgamation changes them, stored after it
        if (S.storeMatrix > 0)
            stored = D;
        mAgglomerate(S.linkage, n, D, dmax, S.finalCount, S.level, a);
    }
    breakable.mEnd();
    if (S.storeMatrix > 0 && !mStoreDistanceMatrix(S.storeMatrix, n, stored))
        return;
    mSetClusterTitle(STR_TITLE_CLUSTER_OBSERVATIONS, S.columns, S.matrix);
    if (S.brief > 0)
        mPrintAmalgamationSteps(S.standardise, S.distance, S.linkage, n, dmax, a);
    if (S.dendrogram)
        mDrawDendrogram(1, n, S.linkage, a, dmax, {});
    PartitionStats stats;
    if (!S.columns.empty()) {
        mComputePartitionStats(data, a.k, a.membership, stats);
        if (S.brief >= 2)
            mPrintFinalPartition(data, S.columns, stats);
    }
    if (S.membership > 0) {
        if (a.k == 1)
            mPutClusterNote("* NOTE * Dendrogram was not cut", "         Cluster membership cannot be saved");
        else if (!mStoreMembership(S.membership, a.membership))
            return;
    }
    if (!S.distanceColumns.empty()) {
        if (static_cast<INT4>(S.distanceColumns.size()) != a.k)
            mPutClusterNote("* NOTE * Wrong number of distance columns",
                            "         Distances cannot be saved");
        else if (S.columns.empty())
            mPutClusterNote("* NOTE * No data matrix available", "         Distances cannot be saved");
        else if (!mStoreCentroidDistances(S.distanceColumns, data, stats))
            return;
    }
}

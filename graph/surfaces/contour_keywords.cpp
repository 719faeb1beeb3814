#include "graph/surfaces/contour_keywords.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/plot_elements.h"
#include "graph/kit/graph_type_messages.h"
#include "graph/kit/range_error.h"
#include "graph/requests/three_d_state.h"
#include "services/command_args.h"
#include "worksheet/cell_store.h"

#include <cmath>

const char kContourKeywordWords[kContourKeywordCount][5] = {"LEVE", "NLEV", "MESH", "NMES",
                                                            "REGU", "IRRE", "CONN", "AREA"};
// LEVELS: 2 to 15 increasing constants; NLEVELS: one integer; MESH: the axis and 2 or more constants;
// NMESH: the axis and a count; REGULAR none; IRREGULAR an optional constant; CONNECT and AREA the
// element's attribute sub-subcommands.
const INT4 kContourKeywordCodes[kContourKeywordCount] = {1911, 1114, 3911, 2214, 0, 111, 10920, 10920};

ContourValues g_ContourValues;

namespace {

// The integer argument n within low..high, else the range error and the subcommand ignored.
bool integerIn(INT4 n, INT4 low, INT4 high, INT4& value, INT4& ignored, INT4& abort) {
    const double v = mGetArgReal(n);
    if (!(v >= low && v <= high)) {
        mReportRangeError(2, low, high, 1);
        mIgnoreSubcommand(0, ignored, abort);
        return false;
    }
    value = static_cast<INT4>(std::lround(v));
    return true;
}

bool meshOrCountGiven() {
    const ContourSettings& s = g_ContourSettings;
    return s.meshCountX != 0 || s.meshCountY != 0 || !g_ContourValues.mesh[0].empty() ||
           !g_ContourValues.mesh[1].empty();
}

} // namespace

void mApplyContourKeyword(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    ContourSettings& s = g_ContourSettings;
    const INT4 args = mGetNumberOfArgs();
    switch (position) {
    case 1: { // LEVELS
        std::vector<double> levels;
        for (INT4 n = 1; n <= args; ++n)
            levels.push_back(mGetArgReal(n));
        if (levels.size() < 2 || levels.size() > 15) {
            mIgnoreSubcommand(kMsgLevelCount, ignored, abort);
            return;
        }
        for (std::size_t k = 1; k < levels.size(); ++k)
            if (!(levels[k] > levels[k - 1])) {
                mIgnoreSubcommand(kMsgLevelsIncreasing, ignored, abort);
                return;
            }
        g_ContourValues.levels = levels;
        s.levelCount = args;
        return;
    }
    case 2: { // NLEVELS
        INT4 count = 0;
        if (!integerIn(1, 2, 15, count, ignored, abort))
            return;
        s.levelCount = count;
        g_ContourValues.levels.clear();
        return;
    }
    case 3: { // MESH axis values
        INT4 axis = 0;
        if (!integerIn(1, 1, 2, axis, ignored, abort))
            return;
        std::vector<double> values;
        for (INT4 n = 2; n <= args; ++n)
            values.push_back(mGetArgReal(n));
        if (values.size() < 2 || values.size() > 101) {
            mIgnoreSubcommand(kMsgMeshValueCount, ignored, abort);
            return;
        }
        for (std::size_t k = 1; k < values.size(); ++k)
            if (!(values[k] > values[k - 1])) {
                mIgnoreSubcommand(kMsgMeshValuesIncreasing, ignored, abort);
                return;
            }
        g_ContourValues.mesh[axis - 1] = values;
        (axis == 1 ? s.meshCountX : s.meshCountY) = static_cast<INT4>(values.size());
        s.regular = 0;
        return;
    }
    case 4: { // NMESH axis count
        INT4 axis = 0, count = 0;
        if (!integerIn(1, 1, 2, axis, ignored, abort) || !integerIn(2, 2, 101, count, ignored, abort))
            return;
        (axis == 1 ? s.meshCountX : s.meshCountY) = count;
        g_ContourValues.mesh[axis - 1].clear();
        s.regular = 0;
        return;
    }
    case 5: // REGULAR: only while no mesh was asked for
        s.regular = meshOrCountGiven() ? 0 : 1;
        return;
    case 6: // IRREGULAR [value]
        s.regular = 0;
        if (args >= 1)
            s.fillValue = mGetArgReal(1);
        return;
    case 7: // CONNECT: the contour lines
        mReadConnectElement(ignored, abort, g_CellStore);
        return;
    case 8: // AREA: the filled bands
        mReadAreaElement(ignored, abort, g_CellStore);
        return;
    default:
        return;
    }
}

void mResetContourValues() {
    g_ContourValues = ContourValues{};
}

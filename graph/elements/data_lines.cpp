#include "graph/elements/data_lines.h"

#include "graph/kit/kit_tools.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>

LinePoints mSteppedPoints(const LinePoints& run, const INT4& step, bool alongX) {
    if (step == STEP_NONE || run.x.size() < 2)
        return run;
    // u runs along the connecting axis, v is the value that steps
    const std::vector<double>& u = alongX ? run.x : run.y;
    const std::vector<double>& v = alongX ? run.y : run.x;
    std::vector<double> su, sv;
    for (std::size_t i = 0; i + 1 < u.size(); ++i) {
        su.push_back(u[i]);
        sv.push_back(v[i]);
        const double at = step == STEP_AFTER    ? u[i + 1]
                          : step == STEP_BEFORE ? u[i]
                                                : 0.5 * (u[i] + u[i + 1]);
        su.push_back(at);
        sv.push_back(v[i]);
        su.push_back(at);
        sv.push_back(v[i + 1]);
    }
    su.push_back(u.back());
    sv.push_back(v.back());
    // a step at a point's own position repeats that point: drop the repeats
    std::size_t kept = 0;
    for (std::size_t i = 0; i < su.size(); ++i)
        if (kept == 0 || su[i] != su[kept - 1] || sv[i] != sv[kept - 1]) {
            su[kept] = su[i];
            sv[kept] = sv[i];
            ++kept;
        }
    su.resize(kept);
    sv.resize(kept);
    LinePoints out;
    out.x = alongX ? su : sv;
    out.y = alongX ? sv : su;
    return out;
}

void mDrawRunLine(const LinePoints& run) {
    if (!run.x.empty())
        mDrawConnectLine(static_cast<INT4>(run.x.size()), run.x.data(), run.y.data());
}

void mDrawRunArea(const LinePoints& run, const LinePoints& base) {
    if (run.x.empty() || base.x.empty())
        return;
    std::vector<double> ax{base.x.front()}, ay{base.y.front()};
    ax.insert(ax.end(), run.x.begin(), run.x.end());
    ay.insert(ay.end(), run.y.begin(), run.y.end());
    ax.push_back(base.x.back());
    ay.push_back(base.y.back());
    ax.push_back(base.x.front());
    ay.push_back(base.y.front());
    mDrawArea(static_cast<INT4>(ax.size()), ax.data(), ay.data());
}

void mDrawRunProjections(const LinePoints& run, const LinePoints& base) {
    const std::size_t n = std::min(run.x.size(), base.x.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double lx[2] = {base.x[i], run.x[i]}, ly[2] = {base.y[i], run.y[i]};
        mDrawConnectLine(2, lx, ly);
    }
}

bool mDrawRunElement(INT4 code, const LinePoints& run, const LinePoints& base) {
    INT4 changed = 0;
    switch (code) {
    case GREC_AREA:
        mSelectFillAttrs(1, 1, changed, g_CellStore);
        mDrawRunArea(run, base);
        return true;
    case GREC_PROJECT:
        mSelectLineAttrs(1, 1, changed, g_CellStore);
        mDrawRunProjections(run, base);
        return true;
    case GREC_CONNECT_ELEMENT:
    case GREC_CONNECT:
        mSelectLineAttrs(1, 1, changed, g_CellStore);
        mDrawRunLine(run);
        return true;
    default:
        return false;
    }
}

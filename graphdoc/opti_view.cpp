#include "graphdoc/opti_view.h"

#include "graphdoc/graph_doc.h"
#include "graphdoc/host_calls.h"
#include "host/gfx/gfx.h"

#include <algorithm>
#include <cstdio>

namespace gfx = host::gfx;

namespace ged {

INT4 mOptiScrollTarget(INT4 code, INT4 p, INT4 visible, INT4 total, INT4 thumb) {
    switch (code) {
    case 0: // line up / left
        return p > 0 ? p - 1 : p;
    case 1: // line down / right
        return visible + p < total ? p + 1 : p;
    case 2: // page up / left
        return p >= visible ? p - (visible - 1) : 0;
    case 3: // page down / right
        return visible + p < total ? p + std::min(total - p - visible, visible - 1) : p;
    case 4: // the thumb let go at a position
        return thumb;
    default: // the thumb dragged, top, bottom, end of scrolling: the view stays
        return p;
    }
}

} // namespace ged

namespace {

// Opens path/name, gives it a window, a frame and a camera looking at (x, y) over a field of
// w by h, and closes it.
void setPart(const std::string& path, const char* name, float left, float right, float bottom, float top,
             const char* frame, float x, float y, float w, float h, bool stretched) {
    gfx::openSegment(path + "/" + name);
    gfx::setWindow(left, right, bottom, top);
    gfx::setWindowFrame(frame);
    gfx::setCameraPosition(x, y, -50);
    gfx::setCameraTarget(x, y, 0);
    gfx::setCameraUpVector(0, 1, 0);
    gfx::setCameraField(w, h);
    if (stretched)
        gfx::setCameraProjection("stretched");
    gfx::closeSegment();
}

// Moves the camera of path/name by (dx, dy) panels.
void dolly(const std::string& path, const char* name, float dx, float dy) {
    const std::string part = path + "/" + name;
    if (gfx::segmentKey(part) == 0)
        return;
    gfx::openSegment(part);
    gfx::dollyCamera(dx, dy, 0);
    gfx::closeSegment();
}

} // namespace

std::string CmGraphDoc::mGetOptiViewSegment() const {
    return m_sOptiView.empty() ? mGetHoopsSegmentName().str() + "/Figure1/optiplot" : m_sOptiView;
}

void CmGraphDoc::mInitOptiView(INT4 a, INT4 b, INT4 c, INT4 d) {
    c = std::max<INT4>(c, 5);
    const std::string path = mGetOptiViewSegment();
    const auto half = [](INT4 n) { return static_cast<float>(n / 2); };
    // the response labels: one panel wide, b rows high, the first row at the top
    setPart(path, "xlabels", -0.997f, -0.7f, -1.0f, 0.7f, "on", 0, static_cast<float>(d) - half(b) + 1, 1,
            static_cast<float>(b), false);
    // the factor labels: a columns wide
    setPart(path, "ylabels", -0.7f, 1.0f, 0.7f, 0.997f, "on", half(a), 0, static_cast<float>(a),
            mGetAspectRatio() > 0 ? mGetAspectRatio() : 1.0f, false);
    // the panels: a block narrower or lower than a whole one when there are fewer columns or rows
    const float m = c < a ? 1.0f - 1.7f * static_cast<float>(a - c) / static_cast<float>(a) : 1.0f;
    const float o = d < b ? 1.7f * static_cast<float>(b - d) / static_cast<float>(b) - 1.0f : -1.0f;
    const float x = static_cast<float>(std::min(a, c)) / 2.0f;
    const float y = d < b ? static_cast<float>(d) / 2.0f + 1.0f
                          : static_cast<float>(d) - static_cast<float>(b) / 2.0f + 1.0f;
    setPart(path, "plot", -0.7f, m - 0.005f, o + 0.005f, 0.7f, "off", x, y,
            static_cast<float>(std::min(a, c)), static_cast<float>(std::min(b, d)), true);
}

void CmGraphDoc::mGetOptiUserOptions(const std::string& path, INT4& factors, INT4& responses,
                                     INT4& visibleFactors, INT4& visibleResponses) {
    INT4* out[4] = {&factors, &responses, &visibleFactors, &visibleResponses};
    const char* names[4] = {"OptiNumFactors", "OptiNumResps", "OptiVisFactors", "OptiVisResps"};
    const INT4 defaults[4] = {6, 4, 6, 4};
    const bool there = gfx::segmentKey(path) != 0;
    if (there)
        gfx::openSegment(path);
    for (int k = 0; k < 4; ++k) {
        int value = 0;
        const auto text = there ? gfx::showOneUserOption(names[k]) : std::nullopt;
        *out[k] = text && std::sscanf(text->c_str(), "%d", &value) == 1 ? value : defaults[k];
    }
    if (there)
        gfx::closeSegment();
}

void CmGraphDoc::mGetOptiCounts(INT4& visibleFactors, INT4& factors, INT4& visibleResponses,
                                INT4& responses) const {
    if (m_lOptiPlot != 0 && ged::mGetOptiPlotInfo(visibleFactors, factors, visibleResponses, responses) &&
        visibleFactors > 0)
        return;
    mGetOptiUserOptions(mGetHoopsSegmentName().str(), factors, responses, visibleFactors, visibleResponses);
}

bool CmGraphDoc::mScrollOptiWindow(INT4 bar, INT4 position, INT4 code, INT4 thumb) {
    INT4 vf = 0, nf = 0, vr = 0, nr = 0;
    mGetOptiCounts(vf, nf, vr, nr);
    const bool vertical = bar != 0;
    const INT4 visible = vertical ? vr : vf, total = vertical ? nr : nf;
    const INT4 next = std::clamp<INT4>(ged::mOptiScrollTarget(code, position, visible, total, thumb), 0,
                                       std::max<INT4>(total - visible, 0));
    if (next == position)
        return false;
    const std::string path = mGetOptiViewSegment();
    const auto step = static_cast<float>(next - position);
    if (vertical) {
        dolly(path, "xlabels", 0, -step);
        dolly(path, "plot", 0, -step);
        mAdjustOptiVScrollValues(position, next, total - visible);
    } else {
        dolly(path, "ylabels", step, 0);
        dolly(path, "plot", step, 0);
        mAdjustOptiHScrollValues(position, next, total - visible);
    }
    gfx::updateDisplay();
    return true;
}

void CmGraphDoc::mAdjustOptiHScrollValues(INT4 oldPosition, INT4 newPosition, INT4) {
    if (oldPosition != newPosition)
        m_aiOptiScroll[0] = newPosition;
}

void CmGraphDoc::mAdjustOptiVScrollValues(INT4 oldPosition, INT4 newPosition, INT4) {
    if (oldPosition != newPosition)
        m_aiOptiScroll[1] = newPosition;
}

void CmGraphDoc::mApplyOptiScroll() {
    const std::string path = mGetOptiViewSegment();
    const auto h = static_cast<float>(m_aiOptiScroll[0]), v = static_cast<float>(m_aiOptiScroll[1]);
    if (h != 0) {
        dolly(path, "ylabels", h, 0);
        dolly(path, "plot", h, 0);
    }
    if (v != 0) {
        dolly(path, "xlabels", 0, -v);
        dolly(path, "plot", 0, -v);
    }
}

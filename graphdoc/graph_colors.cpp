#include "graphdoc/graph_colors.h"

#include "base/assert.h"
#include "graphdoc/user_options.h"
#include "host/gfx/gfx.h"

#include <cmath>

namespace ged {
namespace {

constexpr std::array<GraphRgb, 16> kFixed = {{{1, 1, 1},
                                              {0, 0, 0},
                                              {1, 0, 0},
                                              {0, 1, 0},
                                              {0, 0, 1},
                                              {0, 1, 1},
                                              {1, 0, 1},
                                              {1, 1, 0},
                                              {0.5f, 0, 0},
                                              {0, 0.5f, 0},
                                              {0, 0, 0.5f},
                                              {0, 0.5f, 0.5f},
                                              {0.5f, 0, 0.5f},
                                              {0.5f, 0.5f, 0},
                                              {0.5f, 0.5f, 0.5f},
                                              {0.753f, 0.753f, 0.753f}}};

std::array<GraphRgb, MAX_COLOR_INDEX> makeTable() {
    std::array<GraphRgb, MAX_COLOR_INDEX> t{};
    for (INT4 i = 0; i < MAX_COLOR_INDEX; ++i)
        t[static_cast<std::size_t>(i)] =
            i < kFirstCustomColor ? kFixed[static_cast<std::size_t>(i)] : GraphRgb{0.5f, 0.5f, 0.5f};
    return t;
}

std::array<GraphRgb, MAX_COLOR_INDEX>& table() {
    static std::array<GraphRgb, MAX_COLOR_INDEX> t = makeTable();
    return t;
}

} // namespace

const std::array<GraphRgb, MAX_COLOR_INDEX>& mGraphColorTable() {
    return table();
}

void mResetGraphColorTable() {
    table() = makeTable();
}

void mGEGetColorRGB(INT4 index, INT4& red, INT4& green, INT4& blue) {
    if (index < 0 || index >= MAX_COLOR_INDEX) {
        mAssert("(0 <= iIndex) && (iIndex < MAX_COLOR_INDEX )", __FILE__, __LINE__);
        red = green = blue = 0;
        return;
    }
    const GraphRgb& c = table()[static_cast<std::size_t>(index)];
    red = static_cast<INT4>(c.r * 255.0f);
    green = static_cast<INT4>(c.g * 255.0f);
    blue = static_cast<INT4>(c.b * 255.0f);
}

INT4 mGEGetColorIndexFromRGB(float red, float green, float blue) {
    constexpr float kStep = 1.0f / 255.0f;
    const auto& t = table();
    for (INT4 i = 0; i < MAX_COLOR_INDEX; ++i) {
        const GraphRgb& c = t[static_cast<std::size_t>(i)];
        if (std::fabs(c.r - red) < kStep && std::fabs(c.g - green) < kStep && std::fabs(c.b - blue) < kStep)
            return i;
    }
    INT4 best = 1;
    float bestDistance = 0;
    for (INT4 i = 1; i < MAX_COLOR_INDEX; ++i) {
        const GraphRgb& c = t[static_cast<std::size_t>(i)];
        const float d = std::fabs(c.r - red) + std::fabs(c.g - green) + std::fabs(c.b - blue);
        if (i == 1 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::string mColorMapText() {
    std::string text;
    for (const GraphRgb& c : table()) {
        if (!text.empty())
            text += ", ";
        text += "(r=" + mKitReal(c.r) + " g=" + mKitReal(c.g) + " b=" + mKitReal(c.b) + ")";
    }
    return text;
}

void mPushColorMap() {
    if (!mOpenKitDriver())
        return;
    host::gfx::setColorMap(mColorMapText());
    host::gfx::closeSegment();
}

void mGEUpdateCustomColors(const std::array<GraphRgb, 16>& colours, bool push) {
    for (std::size_t i = 0; i < colours.size(); ++i)
        table()[kFirstCustomColor + i] = colours[i];
    if (push)
        mPushColorMap();
}

} // namespace ged

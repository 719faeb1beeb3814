#include "graph/elements/legends.h"

#include "base/missing_value.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/graph_state.h"
#include "services/decimals.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

LegendTextSettings g_LegendTextSettings;
double g_LegendKeyLength = 0.04;
INT4 g_LegendClipping = 0;

namespace {

// The smallest share of the legend's text size that long entries are written at to fit beside
// the data region.
constexpr double kLegendLeastTextShare = 0.7;

// Significant digits of the legend's numbers.
constexpr INT4 kLegendDigits = 7;
constexpr std::size_t kEntryTextLength = 80;

bool legendCommandIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

bool contourType() {
    return legendCommandIs("CONT") || legendCommandIs("RSCO") || g_MixContourMode == 1;
}

bool lineKey(INT4 kind) {
    return kind == 2 || kind == 3 || kind == 7;
}

bool boxKey(INT4 kind) {
    return kind >= 4 && kind <= 6;
}

// The legend clip region: the LEGEND region in page units when it is given and clipped, else
// the figure's clip region.
INT4 legendClipRegion() {
    if (g_LegendClipping == 0 || g_LegendRegion[0] == kMissingValue)
        return g_FigureClipRegion;
    const double* f = g_FigureRegion; // x1, y1, z1, x2, y2, z2
    const double* l = g_LegendRegion; // x1, y1, x2, y2
    const double rect[4] = {f[0] + l[0] * (f[3] - f[0]), f[0] + l[2] * (f[3] - f[0]),
                            f[1] + l[1] * (f[4] - f[1]), f[1] + l[3] * (f[4] - f[1])};
    INT4 number = 0;
    mRegisterClipRegion(rect, 1, number);
    return number;
}

// The width of a text in figure units as the kit measures it in a window of -1..1.
double measuredWidth(std::string_view text) {
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(text, static_cast<INT4>(text.size()), extents);
    return extents[0] / 2.0;
}

// The mapping state of the drawing that the legend interrupts: the placement routines map their
// points through the legend's clip region and give the caller its own back.
class ClipMappingKept {
public:
    ClipMappingKept() {
        std::copy(g_ClipFractions, g_ClipFractions + 4, fractions_);
        std::copy(g_ClipAspectSize, g_ClipAspectSize + 2, aspect_);
        clipOn_ = g_ClipOn;
        g_ClipOn = 0;
    }
    ~ClipMappingKept() {
        std::copy(fractions_, fractions_ + 4, g_ClipFractions);
        std::copy(aspect_, aspect_ + 2, g_ClipAspectSize);
        g_ClipOn = clipOn_;
        mResetCachedLineAttrs();
        mResetCachedAttrs();
        mResetCachedTextAttrs();
    }
    ClipMappingKept(const ClipMappingKept&) = delete;
    ClipMappingKept& operator=(const ClipMappingKept&) = delete;

private:
    double fractions_[4];
    double aspect_[2];
    INT4 clipOn_;
};

// What mode 1 of the swap keeps aside.
struct SavedTextState {
    bool held = false;
    GraphAttrState attrs;
};
SavedTextState g_saved;

} // namespace

void mResetLegendSettings() {
    g_LegendTextSettings = LegendTextSettings{};
    g_LegendKeyLength = 0.04;
    g_LegendClipping = 0;
    g_saved = SavedTextState{};
}

INT4 mShouldDrawText() {
    if ((g_OverlayMode == 1 && g_GraphNumber != 1) || g_LegendBoxState == 1)
        return 0;
    return g_MatrixPlotMode == 0 || g_MatrixPlotPhase == 0 ? 1 : 0;
}

double mLegendTextHeight() {
    return g_GraphDraw.defaults.textHeight * g_LegendTextSettings.size;
}

void mLegendNumberField(const std::vector<double>& values, INT4& width, INT4& decimals, std::string& widest) {
    std::vector<double> present;
    for (const double v : values)
        if (v != kMissingValue)
            present.push_back(v);
    double low = 0.0, high = 0.0;
    if (!present.empty()) {
        low = *std::min_element(present.begin(), present.end());
        high = *std::max_element(present.begin(), present.end());
    }
    const double m = std::max(-low, high);
    INT4 digits = 1;
    decimals = 0;
    if (!present.empty() && m > 0.0) {
        INT4 d0 = 0;
        mFormatNumberEngine(m, kLegendDigits, digits, d0);
        digits = std::max(1, digits);
        d0 = std::max(0, kLegendDigits - digits);
        INT4 e = 0;
        mDecimalsForValue(present.data(), static_cast<INT4>(present.size()), e, m);
        decimals = std::max(0, std::min({d0, 7, -e}));
    }
    width = std::min(12, digits + decimals + 3 + (decimals > 0 ? 1 : 0));
    const double shown = m > 0.0 && low < 0.0 ? -m : m;
    std::string field(static_cast<std::size_t>(width), ' ');
    mLinePutFormatted(shown, width, decimals, field.data());
    INT4 length = 0;
    mAlignText(1, field, width, length, widest);
    widest.resize(static_cast<std::size_t>(length));
}

void mSwapLegendTextAttrs(const INT4& mode) {
    GraphAttrState& a = g_GraphDraw.attrs;
    const LegendTextSettings& l = g_LegendTextSettings;
    if (mode == 1) {
        if (!g_saved.held) {
            g_saved.attrs = a;
            g_saved.held = true;
        }
        a.direction[0] = l.direction[0];
        a.direction[1] = l.direction[1];
        a.offset[0] = l.offset[0];
        a.offset[1] = l.offset[1];
        a.alignment[0] = l.alignment[0];
        a.alignment[1] = l.alignment[1];
        a.textFont = a.textColor = a.textSize = GraphAttrList{};
        mSetTextFont(l.font);
        mSetTextColorIndex(l.color);
        mSetTextSize(mLegendTextHeight());
        return;
    }
    mSetTextColor(1);
    if (g_saved.held) {
        a = g_saved.attrs;
        g_saved.held = false;
    }
    INT4 changed = 0;
    mSelectTextAttrs(1, 0, changed, g_CellStore);
}

std::string mFormatLegendEntryText(const INT4& format, const std::vector<LegendColumn>& columns,
                                   const INT4& group, const INT4& column, const LegendPositions& table) {
    const LegendColumn& c = columns[static_cast<std::size_t>(column)];
    const std::size_t g = static_cast<std::size_t>(group - 1);
    if (c.text) {
        std::string value = g < c.texts.size() ? c.texts[g] : std::string();
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        value += ' ';
        if (value.size() > kEntryTextLength)
            value.resize(kEntryTextLength);
        return value;
    }
    if (format != 1 || g >= c.numbers.size())
        return {};
    const std::size_t k = static_cast<std::size_t>(column);
    const INT4 width = k < table.width.size() ? table.width[k] : 12;
    const INT4 decimals = k < table.decimals.size() ? table.decimals[k] : 0;
    std::string field(static_cast<std::size_t>(std::max(1, width)), ' ');
    mLinePutFormatted(c.numbers[g], width, decimals, field.data());
    std::string out;
    INT4 length = 0;
    mAlignText(1, field, width, length, out);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

double mLegendWidthNeeded(const std::vector<LegendColumn>& columns) {
    if (columns.empty() || mGetErrorCount() > 0)
        return 0.0;
    const ClipMappingKept kept;
    mApplyClipping(legendClipRegion());
    mSwapLegendTextAttrs(1);
    const double pad = g_LegendPad, key = g_LegendKeyLength;
    // as mPlaceTextLines lays the entries out: the key, then each column's widest text
    double width = pad + key + 3 * pad + g_LegendTextSettings.offset[0];
    for (const LegendColumn& c : columns) {
        double widest = 0;
        if (c.text) {
            for (std::size_t g = 0; g < c.texts.size(); ++g)
                widest =
                    std::max(widest, 1.3 * measuredWidth(mFormatLegendEntryText(
                                               0, columns, static_cast<INT4>(g + 1),
                                               static_cast<INT4>(&c - columns.data()), LegendPositions{})));
        } else {
            INT4 digits = 0, decimals = 0;
            std::string text;
            mLegendNumberField(c.numbers, digits, decimals, text);
            widest = measuredWidth(text);
        }
        width += 2 * pad + kLegendLeastTextShare * widest;
    }
    mSwapLegendTextAttrs(2);
    return width + pad;
}

void mPlaceTextLines(const INT4& kind, const std::vector<LegendColumn>& columns, LegendPositions& table) {
    table = LegendPositions{};
    if (mGetErrorCount() > 0)
        return;
    const ClipMappingKept kept;
    mApplyClipping(legendClipRegion());
    mSwapLegendTextAttrs(1);
    double r = 0.5 * mLegendTextHeight();
    if (kind == LEGEND_MARKER)
        r = std::max(r, 0.5 * g_GraphDraw.defaults.textHeight);
    const double pad = g_LegendPad, key = g_LegendKeyLength;
    const double ox = g_LegendTextSettings.offset[0], oy = g_LegendTextSettings.offset[1];
    double* e = g_LegendExtent; // next entry y, top y, lowest y, rightmost x, left x
    const double kx = g_LegendAnchor[0] + pad + key / 2;
    const double firstX = kx + 3 * pad + key / 2 + ox;
    std::size_t groups = 0;
    for (const LegendColumn& c : columns)
        groups = std::max(groups, c.text ? c.texts.size() : c.numbers.size());
    // entries that would run past the figure's bottom stand closer, in smaller texts, so that
    // the last one ends inside it (down to a share of their size)
    const double g = static_cast<double>(groups);
    const double rowRoom = e[0] + oy - 4 * pad - (g - 1) * pad; // the box keeps clear of the edge
    const double rows = groups > 0 && r > 0 && rowRoom > 0 ? std::min(1.0, rowRoom / (2 * g * r)) : 1.0;
    r *= std::max(0.3, rows);
    const double y0 = e[0] - pad - r;
    const double before[5] = {e[0], e[1], e[2], e[3], e[4]};
    double rightmost = e[3]; // where the widest entry ends, even past the figure's edge
    // Lays the columns out with the texts written at `scale` times the legend's size; gives where
    // the last column's widest text ends.
    auto layout = [&](double scale) {
        std::copy(before, before + 5, e);
        rightmost = e[3];
        table = LegendPositions{};
        table.textScale = scale;
        table.rowY.assign(groups, 0.0);
        mSetTextSize(mLegendTextHeight() * scale);
        auto grow = [&](double start, double end) {
            e[3] = std::max({e[3], end, start, kx + key / 2});
            e[4] = std::min({e[4], end, g_LegendAnchor[0], start - 3 * pad});
        };
        double xc = firstX, textEnd = firstX;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            double widestEnd = xc, widestText = 0;
            INT4 width = 0, decimals = 0;
            double y = oy + y0;
            for (std::size_t g = 0; g < groups; ++g) {
                const std::string text =
                    mFormatLegendEntryText(0, columns, static_cast<INT4>(g + 1), static_cast<INT4>(c), table);
                if (!text.empty()) {
                    const double w = measuredWidth(text);
                    const double end = xc + 2 * pad + 1.3 * w;
                    widestEnd = std::max(widestEnd, end);
                    widestText = std::max(widestText, w);
                    grow(xc, end);
                    width = std::max(width, static_cast<INT4>(text.size()));
                }
                if (c == 0) {
                    e[0] = y - r;
                    e[1] = std::max({e[1], y + r + pad, y0});
                    e[2] = std::min(e[2], y - r);
                    table.rowY[g] = y;
                    y -= 2 * r + pad;
                }
            }
            if (!columns[c].text) {
                std::string widest;
                mLegendNumberField(columns[c].numbers, width, decimals, widest);
                widestText = measuredWidth(widest);
                const double end = xc + 2 * pad + widestText;
                widestEnd = std::max(widestEnd, end);
                grow(xc, end);
            }
            rightmost = std::max(rightmost, e[3]);
            e[3] = std::min(e[3], 1.0);
            table.columnX.push_back(xc);
            table.width.push_back(width);
            table.decimals.push_back(decimals);
            textEnd = xc + widestText;
            xc = widestEnd;
        }
        return textEnd;
    };
    // texts that would run past the figure's right edge are written smaller, so that they end
    // inside it, down to a share of their size that still reads; past that the legend moves left
    // until its box ends inside the figure, its right border whole
    double scale = std::max(0.3, rows);
    layout(scale);
    for (int tries = 0; tries < 4 && rightmost + pad > kLegendRightLimit && scale > kLegendLeastTextShare;
         ++tries) {
        const double room = kLegendRightLimit - pad - firstX, used = rightmost - firstX;
        if (room <= 0 || used <= 0)
            break;
        scale = std::max(kLegendLeastTextShare, std::min(scale, 0.99 * scale * room / used));
        layout(scale);
    }
    const double over = rightmost + pad - kLegendRightLimit;
    if (over > 0 && g_LegendRegion[0] == kMissingValue) {
        g_LegendAnchor[0] -= over;
        e[3] = rightmost - over;
        e[4] -= over;
        for (double& x : table.columnX)
            x -= over;
    }
    mSwapLegendTextAttrs(2);
    e[0] -= oy;
}

void mPlaceTextBlock(const INT4& kind, const INT4& group, const INT4& last, std::string_view symbolText,
                     const std::vector<LegendColumn>& columns, const LegendPositions& table) {
    if (g_LegendBoxState == 1 || (g_OverlayMode == 1 && g_GraphNumber > 1) || mGetErrorCount() > 0)
        return;
    const std::size_t g = static_cast<std::size_t>(group - 1);
    if (g >= table.rowY.size())
        return;
    const ClipMappingKept kept;
    g_LegendBoxState = 0;
    mApplyClipping(legendClipRegion());
    const double pad = g_LegendPad, key = g_LegendKeyLength;
    const double base = g_LegendAnchor[0] + pad;
    const double y = table.rowY[g] - g_LegendTextSettings.offset[1];
    const bool contour = contourType();
    if (kind == LEGEND_MARKER) {
        const double kx = base + key / 2;
        if (symbolText.empty())
            mDrawMarker(1, &kx, &y);
        else
            mDrawTextAt(kx, y, symbolText.substr(0, 1), 1);
    } else if (lineKey(kind)) {
        const double x[2] = {base, base + key}, yy[2] = {y, y};
        mDrawConnectLine(2, x, yy);
    } else if (boxKey(kind)) {
        const double x1 = base + 0.25 * key, x2 = base + 0.75 * key;
        double lo = y - 0.25 * key, hi = y + 0.25 * key;
        if (contour) {
            lo -= key / 6;
            hi += key / 6;
        }
        const double x[5] = {x1, x2, x2, x1, x1}, yy[5] = {lo, lo, hi, hi, lo};
        mDrawArea(5, x, yy);
    }
    if (mGetErrorCount() > 0)
        return;
    if (!(contour && group == last)) {
        mOpenNumberedSegment(".", "Text.");
        mSwapLegendTextAttrs(1);
        if (table.textScale != 1.0)
            mSetTextSize(mLegendTextHeight() * table.textScale);
        for (std::size_t c = 0; c < columns.size() && c < table.columnX.size(); ++c) {
            const std::string text = mFormatLegendEntryText(1, columns, group, static_cast<INT4>(c), table);
            const double ty = boxKey(kind) && contour ? table.rowY[g] - 0.5 * key : table.rowY[g];
            mDrawTextAt(table.columnX[c], ty, text, static_cast<INT4>(text.size()));
        }
        mCloseDrawingSegment();
        mSwapLegendTextAttrs(2);
    }
}

void mPlaceLegendNoteLines(const std::vector<std::string>& lines) {
    if (lines.empty() || g_LegendBoxState == 1 || (g_OverlayMode == 1 && g_GraphNumber > 1) ||
        mGetErrorCount() > 0)
        return;
    // the lines read across, whatever the axis labels did
    double* direction = g_GraphDraw.attrs.direction;
    const double saved[2] = {direction[0], direction[1]};
    direction[0] = 1.0;
    direction[1] = 0.0;
    {
        const ClipMappingKept kept;
        mApplyClipping(legendClipRegion());
        mSwapLegendTextAttrs(1);
        const double r = 0.5 * mLegendTextHeight();
        const double pad = g_LegendPad;
        double* e = g_LegendExtent; // next entry y, top y, lowest y, rightmost x, left x
        const double x = g_LegendAnchor[0] + pad + g_LegendTextSettings.offset[0];
        // in a narrow figure (a panel of a layout) the lines are written smaller, so that they
        // end inside the figure
        double widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, 1.3 * measuredWidth(line));
        const double room = 1.0 - x - 2 * pad;
        const double scale = widest > room && room > 0 ? std::max(0.4, room / widest) : 1.0;
        // a blank line's room between the entries above and the note
        double y = e[0] - pad - 3 * r;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            mOpenNumberedSegment(".", "Text.");
            mSwapLegendTextAttrs(1);
            if (scale < 1.0)
                mSetTextSize(mLegendTextHeight() * scale);
            mDrawTextAt(x, y, line, static_cast<INT4>(line.size()));
            mCloseDrawingSegment();
            mSwapLegendTextAttrs(2);
            e[3] = std::min(1.0, std::max(e[3], x + 2 * pad + 1.3 * scale * measuredWidth(line)));
            e[2] = std::min(e[2], y - scale * r);
            e[0] = y - scale * r;
            y -= scale * (2 * r + pad);
        }
        mSwapLegendTextAttrs(2);
    }
    direction[0] = saved[0];
    direction[1] = saved[1];
}

#include "graphdoc/graph_placement.h"

#include "graphdoc/graph_doc.h"
#include "graphdoc/library_helpers.h"

#include <cmath>

namespace ged {

void mFitSizeToAspect(INT4& width, INT4& height, double ratio, INT4 ax, INT4 ay) {
    if (!(ratio > 0) || ax <= 0 || ay <= 0)
        return;
    const double u = static_cast<double>(width) / ay;
    const double v = static_cast<double>(height) / ax;
    if (u * ratio > v)
        width = static_cast<INT4>(ay * v / ratio + 0.5);
    else
        height = static_cast<INT4>(ratio * u * ax + 0.5);
}

host::Rect mNextCascadePlace(GraphCascade& cascade, INT4 width, INT4 height, INT4 clientWidth,
                             INT4 clientHeight, INT4 firstStep) {
    if (cascade.first) {
        cascade.step = firstStep;
        cascade.first = false;
    } else {
        cascade.x += cascade.step;
        cascade.y += cascade.step;
    }
    if (cascade.x < 0)
        cascade.x = clientWidth - width;
    if (cascade.y < 0)
        cascade.y = clientHeight - height;
    if (cascade.x + width > clientWidth)
        cascade.x = 0;
    if (cascade.y + height > clientHeight)
        cascade.y = 0;
    return {cascade.x, cascade.y, cascade.x + width, cascade.y + height};
}

GraphCascade& mGraphCascade() {
    static GraphCascade cascade;
    return cascade;
}

std::vector<host::Rect> mTileRects(size_t count, INT4 clientWidth, INT4 clientHeight) {
    std::vector<host::Rect> tiles;
    if (count == 0)
        return tiles;
    const auto n = static_cast<INT4>(count);
    const auto columns = static_cast<INT4>(std::ceil(std::sqrt(static_cast<double>(n))));
    auto rows = static_cast<INT4>(std::floor(std::sqrt(static_cast<double>(n))));
    if (rows * columns < n)
        ++rows;
    const INT4 w = clientWidth / columns, h = clientHeight / rows;
    tiles.reserve(count);
    for (INT4 i = 0; i < n; ++i) {
        const INT4 row = i / columns, column = i % columns;
        tiles.push_back({column * w, row * h, column * w + w, row * h + h});
    }
    return tiles;
}

void mTileGraphs(const std::vector<INT4>& positions, const host::Rect& client) {
    std::vector<host::WindowId> frames;
    for (INT4 position : positions)
        if (const CmGraphDoc* doc = CmGraphDoc::mGetGraphDocByPosition(position))
            if (const host::WindowId frame = doc->mGetFrameWindow(); frame != 0)
                frames.push_back(frame);
    if (frames.empty())
        return;
    // A maximised active child would cover the tiles.
    if (const host::WindowId active = host::activeMdiChild(host::parentWindow(frames.front()));
        active != 0 && host::showState(active) == host::ShowState::Maximized)
        host::setShowState(active, host::ShowState::Normal);
    const std::vector<host::Rect> tiles = mTileRects(frames.size(), client.width(), client.height());
    for (size_t i = 0; i < frames.size(); ++i) {
        if (host::showState(frames[i]) != host::ShowState::Normal)
            host::setShowState(frames[i], host::ShowState::Normal);
        const host::Rect& t = tiles[i];
        host::moveWindow(frames[i], {client.left + t.left, client.top + t.top, client.left + t.right,
                                     client.top + t.bottom});
        host::setWindowZOrder(frames[i], 0);
        mGraphYield();
    }
    host::activateMdiChild(frames.back());
}

} // namespace ged

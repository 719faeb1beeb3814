#include "graphdoc/graph_text_fill.h"

#include "graphdoc/graph_doc.h"
#include "host/gfx/gfx.h"

#include <algorithm>
#include <vector>

namespace gfx = host::gfx;

namespace ged {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string withoutTrailingSpaces(const std::string& s) {
    std::string::size_type end = s.size();
    while (end > 0 && s[end - 1] == ' ')
        --end;
    return s.substr(0, end);
}

} // namespace

FilledText mBreakTextIntoLines(const std::string& text, float available,
                               const std::function<float(const std::string&)>& measure) {
    FilledText out;
    out.widestOverflow = available;
    // Tabs become spaces, and so does a line feed that does not follow a carriage return.
    std::string t = text;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\t' || (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')))
            t[i] = ' ';
    out.normalised = t;
    const std::size_t n = t.size();
    const auto emit = [&](std::size_t from, std::size_t to) {
        std::string line = withoutTrailingSpaces(t.substr(from, to - from));
        out.widestLine = std::max(out.widestLine, line.empty() ? 0.0f : measure(line));
        out.lines.push_back(std::move(line));
    };
    const auto skipSpaces = [&](std::size_t i) {
        while (i < n && t[i] == ' ')
            ++i;
        return i;
    };
    std::size_t start = 0, pos = 0;
    std::size_t lastBreak = std::string::npos; // within the line being built
    while (true) {
        std::size_t end = pos;
        while (end < n && !isSpace(t[end]))
            ++end;
        const std::string soFar = withoutTrailingSpaces(t.substr(start, end - start));
        const float width = soFar.empty() ? 0.0f : measure(soFar);
        if (width > available && lastBreak != std::string::npos && lastBreak > start) {
            // The word goes to the next line; measure it there again.
            emit(start, lastBreak);
            start = skipSpaces(lastBreak);
            lastBreak = std::string::npos;
            if (start > end)
                pos = start;
            continue;
        }
        if (width > available) {
            // One word wider than the box: a line of its own, and the box grows to hold it.
            out.widestOverflow = std::max(out.widestOverflow, width);
            emit(start, end);
            std::size_t next = skipSpaces(end);
            if (next < n && t[next] == '\r')
                next += (next + 1 < n && t[next + 1] == '\n') ? 2 : 1;
            start = pos = next;
            lastBreak = std::string::npos;
            if (start >= n)
                break;
            continue;
        }
        if (end >= n) {
            emit(start, n);
            break;
        }
        if (t[end] == '\r') {
            emit(start, end);
            start = pos = end + ((end + 1 < n && t[end + 1] == '\n') ? 2 : 1);
            lastBreak = std::string::npos;
            if (start >= n) {
                out.lines.emplace_back(); // the text ends with a hard break: an empty last line
                break;
            }
            continue;
        }
        lastBreak = end;
        pos = end + 1;
    }
    return out;
}

float mFillText(CmGraphDoc* doc, std::string& text, float top, float left, float& bottom, float& right) {
    const std::vector<gfx::Key> open = gfx::openSegments();
    const std::string path = open.empty() ? std::string("?Current") : gfx::segmentPath(open.back());
    const auto measure = [&path](const std::string& s) {
        float w = 0, h = 0;
        gfx::computeTextExtent(path, s, w, h);
        return w * 2.0f;
    };
    float xw = 0, xh = 0;
    gfx::computeTextExtent(path, "X", xw, xh);
    const float h = xh * 2.0f; // the line height: the height of "X"
    const float g = h / 2.0f;
    const float z = doc != nullptr ? doc->mGetDrawingZ() : 0.0f;
    const FilledText filled = mBreakTextIntoLines(text, right - left, measure);
    float y = top - 1.5f * h + g / 2.0f;
    float lastY = y;
    for (const std::string& line : filled.lines) {
        if (!line.empty())
            gfx::insertText({left, y, z}, line);
        lastY = y;
        y -= 1.5f * h;
    }
    gfx::setUserOptions("Polygon = 3, LineCt = " + std::to_string(filled.lines.size()) +
                        ", CharCt = " + std::to_string(filled.normalised.size()));
    bottom = lastY - g / 2.0f;
    if (filled.widestOverflow > right - left)
        right = left + filled.widestOverflow;
    text = filled.normalised;
    return filled.widestLine;
}

} // namespace ged

#include "graph/kit/kit_wrap.h"

#include "base/assert.h"
#include "command/session_loop.h"
#include "host/exports/exports.h"
#include "host/help/help_service.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace gfx = host::gfx;

GrText::GrText(const FSTRING& field, const INT4& count) {
    LONG32 n = std::clamp<LONG32>(count, 0, field.text ? field.length : 0);
    char* buffer = mStringPoolAlloc(n + 1);
    if (!buffer)
        return;
    mFStringGet(field, n, buffer, n + 1, false);
    text.assign(buffer, static_cast<size_t>(n));
    mStringPoolFree(buffer);
}

namespace {
// An engine real as the kit's 4-byte real; one beyond its range becomes not-a-number, which the
// kit refuses as a point.
float f4(const double& v) {
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(v);
}

std::vector<gfx::Point> points(INT4 count, const double* p) {
    if (!p || count <= 0)
        return {};
    std::vector<gfx::Point> out(static_cast<size_t>(count));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {f4(p[3 * i]), f4(p[3 * i + 1]), f4(p[3 * i + 2])};
    return out;
}
} // namespace

GrKey mGrOpenSegment(const GrText& path) {
    return gfx::openSegment(path.text);
}
void mGrOpenSegmentByKey(const GrKey& key) {
    gfx::openSegmentByKey(key);
}
void mGrCloseSegment() {
    gfx::closeSegment();
}
GrKey mGrSegmentKey(const GrText& path) {
    return gfx::segmentKey(path.text);
}
void mGrDeleteSegment(const GrText& path) {
    gfx::deleteSegment(path.text);
}
void mGrRenameSegment(const GrText& oldPath, const GrText& newPath) {
    gfx::renameSegment(oldPath.text, newPath.text);
}
void mGrIncludeSegment(const GrText& path) {
    gfx::includeSegment(path.text);
}
void mGrBringToFront(const GrText& path) {
    gfx::bringToFront(path.text);
}

void mGrInsertLine(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                   const double& z2) {
    gfx::insertLine({f4(x1), f4(y1), f4(z1)}, {f4(x2), f4(y2), f4(z2)});
}
void mGrInsertMarker(const double& x, const double& y, const double& z) {
    gfx::insertMarker({f4(x), f4(y), f4(z)});
}
void mGrInsertPolyline(const INT4& count, const double* p) {
    mBreakPoint(int64_t{count} * 4);
    gfx::insertPolyline(points(count, p));
}
GrKey mGrInsertPolylineKey(const INT4& count, const double* p) {
    mBreakPoint(int64_t{count} * 4);
    return gfx::insertPolyline(points(count, p));
}
void mGrEditPolyline(const GrKey& key, const INT4& offset, const INT4& deleteCount, const INT4& insertCount,
                     const double* p) {
    gfx::editPoints(key, offset, deleteCount, points(insertCount, p));
}
void mGrInsertPolygon(const INT4& count, const double* p) {
    gfx::insertPolygon(points(count, p));
}
void mGrInsertText(const double& x, const double& y, const double& z, const GrText& text) {
    gfx::insertText({f4(x), f4(y), f4(z)}, text.text);
}
void mGrInsertInkPoint(const double& x, const double& y, const double& z) {
    gfx::insertInk({f4(x), f4(y), f4(z)});
}
void mGrRestartInk() {
    gfx::restartInk();
}

MeshTiles mComputeMeshTiles(INT4 p) {
    MeshTiles t;
    if (p < 2)
        return t;
    INT4 cells = p - 1;
    t.count = (p + 18) / 20;
    t.base = cells / t.count;
    t.rest = cells % t.count;
    return t;
}

namespace {
// The first point and the point count of each tile of a side.
std::vector<std::pair<INT4, INT4>> tilesOf(INT4 p) {
    std::vector<std::pair<INT4, INT4>> out;
    MeshTiles t = mComputeMeshTiles(p);
    INT4 start = 0;
    for (INT4 i = 0; i < t.count; ++i) {
        INT4 n = t.base + (i < t.rest ? 2 : 1);
        out.emplace_back(start, n);
        start += n - 1;
    }
    return out;
}

// Lets the yield loop run and reports a pending user break.
bool interrupted() {
    mYieldAndCheckBreak();
    return g_bUserBreak != 0;
}
} // namespace

void mGrInsertMeshTiled(const INT4& rows, const INT4& columns, const double* p) {
    if (!p || rows < 2 || columns < 2)
        return;
    std::vector<gfx::Point> tile;
    for (auto [r0, nr] : tilesOf(rows))
        for (auto [c0, nc] : tilesOf(columns)) {
            if (interrupted())
                return;
            tile.clear();
            for (INT4 r = r0; r < r0 + nr; ++r)
                for (INT4 c = c0; c < c0 + nc; ++c) {
                    const double* q = p + 3 * (static_cast<size_t>(r) * columns + c);
                    tile.push_back({f4(q[0]), f4(q[1]), f4(q[2])});
                }
            gfx::openSegment("");
            gfx::insertMesh(nr, nc, tile);
            gfx::closeSegment();
        }
}

void mGrInsertDistantLight(const double& x, const double& y, const double& z) {
    gfx::insertDistantLight(f4(x), f4(y), f4(z));
}

void mGrSetCameraByVolume(const GrText& projection, const double& left, const double& right,
                          const double& bottom, const double& top) {
    gfx::setCameraByVolume(projection.text, f4(left), f4(right), f4(bottom), f4(top));
}
void mGrSetCameraField(const double& width, const double& height) {
    gfx::setCameraField(f4(width), f4(height));
}
void mGrSetCameraPosition(const double& x, const double& y, const double& z) {
    gfx::setCameraPosition(f4(x), f4(y), f4(z));
}
void mGrSetCameraTarget(const double& x, const double& y, const double& z) {
    gfx::setCameraTarget(f4(x), f4(y), f4(z));
}
void mGrSetCameraUpVector(const double& x, const double& y, const double& z) {
    gfx::setCameraUpVector(f4(x), f4(y), f4(z));
}
void mGrSetCameraProjection(const GrText& projection) {
    gfx::setCameraProjection(projection.text);
}

void mGrSetColorByIndex(const GrText& kinds, const INT4& index) {
    gfx::setColorByIndex(kinds.text, index);
}
void mGrSetColor(const GrText& options) {
    gfx::setColor(options.text);
}
void mGrSetVisibility(const GrText& options) {
    gfx::setVisibility(options.text);
}
void mGrSetHeuristics(const GrText& options) {
    gfx::setHeuristics(options.text);
}
void mGrSetRenderingOptions(const GrText& options) {
    gfx::setRenderingOptions(options.text);
}
void mGrSetDriverOptions(const GrText& options) {
    gfx::setDriverOptions(options.text);
}
void mGrSetUserOptions(const GrText& options) {
    gfx::setUserOptions(options.text);
}
void mGrSetTextFont(const GrText& options) {
    gfx::setTextFont(options.text);
}
void mGrSetTextAlignment(const GrText& alignment) {
    gfx::setTextAlignment(alignment.text);
}
void mGrSetFacePattern(const GrText& pattern) {
    gfx::setFacePattern(pattern.text);
}
void mGrSetEdgePattern(const GrText& pattern) {
    gfx::setEdgePattern(pattern.text);
}
void mGrSetLinePattern(const GrText& pattern) {
    gfx::setLinePattern(pattern.text);
}
void mGrSetMarkerSymbol(const GrText& symbol) {
    gfx::setMarkerSymbol(symbol.text);
}
void mGrSetWindowFrame(const GrText& onOff) {
    gfx::setWindowFrame(onOff.text);
}
void mGrSetWindowPattern(const GrText& pattern) {
    gfx::setWindowPattern(pattern.text);
}
void mGrSetPatternB(const GrText& pattern) {
    gfx::setWindowPattern(pattern.text);
}
void mGrSetLineWeight(const double& weight) {
    gfx::setLineWeight(f4(weight));
}
void mGrSetEdgeWeight(const double& weight) {
    gfx::setEdgeWeight(f4(weight));
}
void mGrSetMarkerSize(const double& size) {
    gfx::setMarkerSize(f4(size));
}
void mGrSetTextPath(const double& x, const double& y, const double& z) {
    gfx::setTextPath(f4(x), f4(y), f4(z));
}
void mGrSetUserValue(const INT4& value) {
    gfx::setUserValue(value);
}
void mGrSetWindow(const double& left, const double& right, const double& bottom, const double& top) {
    gfx::setWindow(f4(left), f4(right), f4(bottom), f4(top));
}

void mGrShowUserOption(const GrText& segment, const GrText& name, std::string& value) {
    value = gfx::showNetAt(segment.text, "user options", name.text).value_or("");
}

void mGrComputeTextExtent(const GrText& segment, const GrText& text, double& width, double& height) {
    float w = 0, h = 0;
    gfx::computeTextExtent(segment.text, text.text, w, h);
    width = w;
    height = h / 1.22;
}

void mGrCountOpenSegments(INT4& count) {
    count = gfx::openSegmentCount();
}
void mGrEndContentsSearch() {
    gfx::endContentsSearch();
}
void mGrEndOpenSegmentSearch() {
    gfx::endOpenSegmentSearch();
}

void mGrReadGraphFile(const GrText& file, const GrText& segment, const GrText& options) {
    gfx::readMetafile(file.text, segment.text, options.text);
    gfx::beginSegmentSearch("?Include Library/kestrix/lights");
    int found = gfx::showSegmentCount();
    gfx::endSegmentSearch();
    if (found == 1) {
        GrKey current = gfx::segmentKey("?Current");
        if (current && gfx::openSegmentByKey(current)) {
            gfx::renameSegment("?Include Library/kestrix/lights", "?Current/Include/Lights");
            gfx::closeSegment();
        }
    }
}

void mGrReadMetafile(const GrText& file, const GrText& segment, const GrText& options) {
    gfx::readMetafile(file.text, segment.text, options.text);
}

void mGrWriteMetafile(const GrText& segment, const GrText& file, const GrText& options) {
    gfx::writeMetafile(segment.text, file.text, options.text);
}

void mGrPathTextOpA(const GrText& segment, const GrText& option) {
    gfx::setAttributeAt(segment.text, "visibility", option.text);
}

INT4 mGrPathTextOpB(const GrText& segment, const GrText& names) {
    return gfx::showExistence(segment.text, names.text);
}

void mGrPathTextOpC(const GrText& segment, const GrText& name) {
    if (gfx::segmentKey(segment.text) == 0)
        return;
    gfx::openSegment(segment.text);
    gfx::unsetUserOption(name.text);
    gfx::closeSegment();
}

void mGrKitCallA() {
    if (gfx::showLocal("window"))
        gfx::unsetAttribute("window");
}

void mGrKitCallB() {
    gfx::controlUpdate(".", "redraw everything");
}

void mGrUpdateDisplay() {
    gfx::updateDisplay();
}

void mTempRenameLightSegment(bool aside, INT4& moved) {
    moved = 0;
    if (aside) {
        if (gfx::segmentKey("?Picture/Include/Lights") == 0)
            return;
        gfx::renameSegment("?Picture/Include/Lights", "?Include Library/kestrix/lights");
        gfx::openSegment("?Picture");
        gfx::includeSegment("?Include Library/kestrix/lights");
        gfx::closeSegment();
        moved = 1;
    } else {
        if (gfx::segmentKey("?Include Library/kestrix/lights") == 0)
            return;
        gfx::flushContents("?Picture", "includes");
        gfx::renameSegment("?Include Library/kestrix/lights", "?Picture/Include/Lights");
        moved = 1;
    }
}

void mGrTempRenameLights(const INT4& mode, INT4& result) {
    mTempRenameLightSegment(mode == 1, result);
}

void mGrKitCallReals(const double& a, const double& b, const double& c, const double& d) {
    gfx::setWindow(f4(a), f4(b), f4(c), f4(d));
}

// Host services -----------------------------------------------------------------------------------

INT4 mUnitsInTTY() {
    return mGetTerminalUnit();
}

INT4 mUnitsInUnit() {
    return mGetInputUnit();
}

INT4 mQueryKsxError() {
    return mGetErrorCount();
}

void mKsxError(const INT4* id, const INT4* severity) {
    if (!id || !severity)
        return;
    INT4 sev = *severity == 1 ? 4 : *severity;
    mQueueMessage(*id, sev);
}

INT4 mGetLstCmd(char* buffer, INT4 size) {
    char text[81] = {};
    mGetLastCommandTextE(text);
    std::string_view t(text, strnlen(text, 80));
    INT4 last = 0;
    for (INT4 i = static_cast<INT4>(t.size()); i > 0; --i)
        if (t[static_cast<size_t>(i - 1)] != ' ') {
            last = i;
            break;
        }
    if (buffer && size > 0) {
        size_t n = std::min<size_t>(t.size(), static_cast<size_t>(size));
        std::memcpy(buffer, t.data(), n);
        if (n < static_cast<size_t>(size))
            buffer[n] = '\0';
    }
    return last;
}

INT4 mGetLucidoraGraphID() {
    return g_StatementState.iLucidoraGraphId;
}

void mDisplayLucidoraID(INT4 helpId) {
    host::HelpRequest request;
    request.file = "KSX13LU.HLP"; // the output guide
    request.command = host::HELP_CONTEXT;
    request.context = static_cast<uint32_t>(helpId);
    host::openHelp(request);
}

GeThunkData g_GeThunkData;

void mGethWndFrame(const GraphHostParts& host) {
    if (host.cursorStack == 0)
        mAssert("mCursor", "GraphWrap", 2966);
    if (host.mainWindow == 0)
        mAssert("mGethWndFrame()", "GraphWrap", 2967);
    if (host.instance == 0)
        mAssert("hInst", "GraphWrap", 2968);
    if (host.graphDocTemplate == 0)
        mAssert("KSX->m_pGraphDocTemplate", "GraphWrap", 2969);
    if (auto update = host::findExportAs<void (*)()>("mGraphUpdateRegistry"))
        update();
    g_GeThunkData.cursorStack = host.cursorStack;
    g_GeThunkData.mainWindow = host.mainWindow;
    g_GeThunkData.hostInstance = host.instance;
    g_GeThunkData.preferenceStore = host.preferenceStore;
    g_GeThunkData.accelTable = host.accelTable;
    g_GeThunkData.graphDocTemplate = host.graphDocTemplate;
    if (auto init = host::findExportAs<void (*)(GeThunkData*)>("mGEThunkInit"))
        init(&g_GeThunkData);
}

void mRegisterKitExports() {
    auto as = [](auto fn) { return reinterpret_cast<host::ExportedFunction>(fn); };
    host::registerExport("mUnitsInTTY", as(&mUnitsInTTY));
    host::registerExport("mUnitsInUnit", as(&mUnitsInUnit));
    host::registerExport("mQueryKsxError", as(&mQueryKsxError));
    host::registerExport("mKsxError", as(&mKsxError));
    host::registerExport("mWriteError", as(&mKsxError));
    host::registerExport("mGetLstCmd", as(&mGetLstCmd));
    host::registerExport("mGetLucidoraGraphID", as(&mGetLucidoraGraphID));
    host::registerExport("mDisplayLucidoraID", as(&mDisplayLucidoraID));
}

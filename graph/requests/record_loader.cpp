#include "graph/requests/record_loader.h"

#include "graph/kit/region_state.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/request_records.h"
#include "graph/requests/request_words.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <string_view>

namespace {

void loaderInternalError(std::string_view label) {
    mPutInternalError("GGETDAT", label);
}

struct LoaderReader {
    INT4 record;
    const CellStore& store;
    INT4 word(INT4 k) const { return mRequestWord(record, k, store); }
    double real(INT4 k) const { return mRequestReal(record, k, store); }
};

bool isTextItem(INT4 code) {
    return code >= 1070 && code <= 1079;
}

// Smaller row count of dimensions 1 and 2 of the current graph.
INT4 smallerRows() {
    const GraphDimensionResult* d = g_GraphRequest.dimension;
    return std::min(d[0].rows, d[1].rows);
}

void loadDataWords(INT4& rows, INT4 dimension[3], bool third) {
    const GraphDimensionResult* d = g_GraphRequest.dimension;
    rows = smallerRows();
    dimension[0] = d[0].offset;
    dimension[1] = d[1].offset;
    dimension[2] = third && g_GraphDimension == 3 ? d[2].offset : 0;
}

// Applies the record's items from word `position` with `apply`, which returns false for an item
// the record does not accept; that is reported with `label` (none when empty) and ends the items.
template <class Apply>
void applyItems(const LoaderReader& r, INT4 position, std::string_view label, Apply apply) {
    const INT4 items = r.word(2);
    for (INT4 i = 0; i < items; ++i) {
        const INT4 code = r.word(position);
        if (!apply(code, position)) {
            if (!label.empty())
                loaderInternalError(label);
            return;
        }
    }
}

bool lineItem(INT4 code) {
    return code >= 103 && code <= 105;
}

bool fillItem(INT4 code) {
    return code >= 110 && code <= 114;
}

void readTextSource(const LoaderReader& r, INT4 position, INT4 source[3]) {
    source[0] = r.word(position + 1);
    source[1] = r.word(position + 2);
    source[2] = r.word(position + 3);
}

// The items that several elements take, and where an element keeps them; a null field or false
// flag: the element does not take that item.
struct SharedItems {
    INT4* side = nullptr;          // 260 the side: one word
    INT4* noLine = nullptr;        // 106 no line
    INT4* noLabel = nullptr;       // 108 no label(s)
    INT4* textSource = nullptr;    // 107 the label's text source: three words
    GraphAttrList* base = nullptr; // 551 the base: two words
    bool lines = false;            // 103 to 105 line attributes
    bool fills = false;            // 110 to 114 fill attributes
    bool texts = false;            // 1070 to 1079 text attributes
};

// Applies one item of `take` at word `p` and moves `p` past it; false for an item `take` does not
// name.
bool sharedItem(const LoaderReader& r, const SharedItems& take, INT4 code, INT4& p) {
    if (code == 260 && take.side != nullptr) {
        *take.side = r.word(p + 1);
        p += 2;
    } else if (code == 106 && take.noLine != nullptr) {
        *take.noLine = 1;
        p += 1;
    } else if (code == 108 && take.noLabel != nullptr) {
        *take.noLabel = 1;
        p += 1;
    } else if (code == 107 && take.textSource != nullptr) {
        readTextSource(r, p, take.textSource);
        p += 4;
    } else if (code == 551 && take.base != nullptr) {
        *take.base = GraphAttrList{r.word(p + 1), r.word(p + 2)};
        p += 3;
    } else if (take.lines && lineItem(code)) {
        mReadLineAttrItems(r.record, p, r.store);
    } else if (take.fills && fillItem(code)) {
        mReadFillAttrItems(r.record, p, r.store);
    } else if (take.texts && isTextItem(code)) {
        mReadTextAttrItems(r.record, p, r.store);
    } else {
        return false;
    }
    return true;
}

void loadAxis(const LoaderReader& r) {
    mResetScaleLimits();
    mResetTextAttrs();
    mResetLineLists();
    AxisElementState& a = g_GraphDraw.axis;
    a.axis = r.word(4);
    a.start = r.real(5);
    a.end = r.real(6);
    const SharedItems take{.side = &a.side,
                           .noLine = &a.noLine,
                           .noLabel = &a.noLabel,
                           .textSource = g_GraphDraw.attrs.source,
                           .lines = true,
                           .texts = true};
    applyItems(r, 7, "068000", [&](INT4 code, INT4& p) { return sharedItem(r, take, code, p); });
}

void loadTick(const LoaderReader& r) {
    mResetAxisState();
    mResetTextAttrs();
    mResetLineLists();
    TickElementState& t = g_GraphDraw.tick;
    t.axis = r.word(4);
    t.positionCount = r.word(5);
    t.positionList = r.word(6);
    const SharedItems take{.side = &t.side,
                           .noLabel = &t.noLabels,
                           .textSource = g_GraphDraw.attrs.source,
                           .lines = true,
                           .texts = true};
    applyItems(r, 7, "097000", [&](INT4 code, INT4& p) {
        if (code == 286) {
            t.majorCount = r.word(p + 1);
            t.minorCount = r.word(p + 2);
            p += 3;
        } else if (code == 288) {
            t.majorDirection = r.word(p + 1);
            t.minorDirection = r.word(p + 2);
            p += 3;
        } else if (code == 281) {
            t.majorLength = r.real(p + 1);
            t.minorLength = r.real(p + 2);
            p += 3;
        } else {
            return sharedItem(r, take, code, p);
        }
        return true;
    });
}

void loadGrid(const LoaderReader& r) {
    mResetGridState();
    mResetTextAttrs();
    mResetLineLists();
    GridElementState& g = g_GraphDraw.grid;
    g.axis = r.word(4);
    const SharedItems take{.side = &g.side, .lines = true};
    applyItems(r, 5, "119500", [&](INT4 code, INT4& p) {
        if (code >= 286 && code <= 289) {
            p += 3;
            return true;
        }
        return sharedItem(r, take, code, p);
    });
}

void loadReference(const LoaderReader& r) {
    mResetReferenceState();
    mResetLineLists();
    mResetTextAttrs();
    ReferenceElementState& f = g_GraphDraw.reference;
    f.axis = r.word(4);
    f.positionCount = r.word(5);
    f.positionList = r.word(6);
    const SharedItems take{.side = &f.labelSide,
                           .noLine = &f.noLine,
                           .noLabel = &f.noLabel,
                           .textSource = g_GraphDraw.attrs.source,
                           .lines = true,
                           .texts = true};
    applyItems(r, 7, "144500", [&](INT4 code, INT4& p) { return sharedItem(r, take, code, p); });
}

void loadTitle(const LoaderReader& r, bool footnote) {
    mResetTextAttrs();
    footnote ? mResetFootnoteState() : mResetTitleState();
    TitleElementState& t = footnote ? g_GraphDraw.footnote : g_GraphDraw.title;
    INT4& placement = footnote ? g_GraphDraw.footnotePlacement : g_GraphDraw.titlePlacement;
    t.reference = r.word(4);
    t.count = r.word(5);
    t.length = r.word(6);
    applyItems(r, 7, "", [&](INT4 code, INT4& p) {
        if (code >= 1080 && code <= 1082) {
            placement = code - 1081;
            p += 1;
        } else {
            mReadTextAttrItems(r.record, p, r.store);
        }
        return true;
    });
}

void loadPoints(const LoaderReader& r, INT4 code) {
    if (code == 42)
        mResetSymbolLists();
    else if (code == 43)
        mResetLineLists();
    else
        mResetFillAndLineState();
    PointListState& s = g_GraphDraw.points;
    s.count = r.word(4);
    s.xList = r.word(5);
    s.yList = r.word(6);
    applyItems(r, 7, "", [&](INT4, INT4& p) {
        if (code == 42)
            mReadSymbolAttrItems(r.record, p, r.store);
        else if (code == 43)
            mReadLineAttrItems(r.record, p, r.store);
        else
            mReadFillAttrItems(r.record, p, r.store);
        return true;
    });
}

void loadText(const LoaderReader& r) {
    mResetTextPlacement();
    mResetTextAttrs();
    TextElementState& t = g_GraphDraw.text;
    t.x = r.real(4);
    t.y = r.real(5);
    t.reference = r.word(6);
    t.count = r.word(7);
    t.length = r.word(8);
    applyItems(r, 9, "", [&](INT4, INT4& p) {
        mReadTextAttrItems(r.record, p, r.store);
        return true;
    });
}

void loadNumberLabels(const LoaderReader& r) {
    mResetTextPlacement();
    mResetTextAttrs();
    g_GraphDraw.text = TextElementState{};
    applyItems(r, 8, "", [&](INT4, INT4& p) {
        mReadTextAttrItems(r.record, p, r.store);
        return true;
    });
}

void loadRegion(const LoaderReader& r, INT4 code) {
    mResetFillAndLineState();
    if (code == 19) {
        mResetTextAttrs();
        mResetTextPlacement();
    }
    // the record's order: x low, x high, y low, y high (margins: left, right, bottom, top)
    const double xl = r.real(4), xh = r.real(5), yl = r.real(6), yh = r.real(7);
    switch (code) {
    case 17:
        g_FigureRegion[0] = xl, g_FigureRegion[3] = xh, g_FigureRegion[1] = yl, g_FigureRegion[4] = yh;
        break;
    case 18:
        g_DataRegion[0] = xl, g_DataRegion[3] = xh, g_DataRegion[1] = yl, g_DataRegion[4] = yh;
        break;
    case 19:
        g_LegendRegion[0] = xl, g_LegendRegion[2] = xh, g_LegendRegion[1] = yl, g_LegendRegion[3] = yh;
        g_GraphDraw.legendGiven = true;
        break;
    default:
        g_DataMargins[0] = xl, g_DataMargins[2] = xh, g_DataMargins[1] = yl, g_DataMargins[3] = yh;
    }
    if ((code == 18 || code == 20) && g_MatrixPlotMode == 0) {
        // the data area: the data region less the margins
        g_DataArea[0] = g_DataRegion[0] + g_DataMargins[0];
        g_DataArea[1] = g_DataRegion[1] + g_DataMargins[1];
        g_DataArea[2] = g_DataRegion[3] - g_DataMargins[2];
        g_DataArea[3] = g_DataRegion[4] - g_DataMargins[3];
    }
    applyItems(r, 8, "", [&](INT4 item, INT4& p) {
        if (code == 19 && isTextItem(item))
            mReadTextAttrItems(r.record, p, r.store);
        else
            mReadFillAttrItems(r.record, p, r.store);
        return true;
    });
}

void loadSymbol(const LoaderReader& r) {
    mResetDataDisplayState();
    mResetSymbolLists();
    mResetTextAttrs();
    SymbolElementState& s = g_GraphDraw.symbol;
    loadDataWords(s.rows, s.dimension, true);
    s.group[0] = r.word(4);
    s.group[1] = r.word(5);
    applyItems(r, 6, "311000", [&](INT4 code, INT4& p) {
        switch (code) {
        case 500:
            s.individual = 1, s.mean = s.median = s.outliers = s.other = 0;
            p += 1;
            break;
        case 502:
        case 503:
        case 504:
            s.individual = s.mean = s.median = s.outliers = 0;
            (code == 502 ? s.mean : code == 503 ? s.median : s.outliers) = 1;
            p += 1;
            break;
        case 501:
            s.other = 1, s.individual = 0;
            p += 1;
            break;
        case 505:
            s.typeKind = r.word(p + 1);
            if (s.typeKind == 0) {
                s.type = GraphAttrList{r.word(p + 2), r.word(p + 3)};
                p += 4;
            } else {
                s.typeSource[0] = r.word(p + 2);
                s.typeSource[1] = r.word(p + 3);
                s.typeSource[2] = r.word(p + 4);
                p += 5;
            }
            break;
        case 506:
        case 507:
        case 508:
            (code == 506   ? s.color
             : code == 507 ? s.size
                           : s.font) = GraphAttrList{r.word(p + 1), r.word(p + 2)};
            p += 3;
            break;
        case 107:
            readTextSource(r, p, s.labelSource);
            p += 4;
            break;
        case 1070:
            s.labelFont = static_cast<INT4>(r.store.real(r.word(p + 2) + 1));
            p += 3;
            break;
        case 1071:
            s.labelColor = static_cast<INT4>(r.store.real(r.word(p + 2) + 1));
            p += 3;
            break;
        case 1072:
            s.labelSize = r.store.real(r.word(p + 2) + 1);
            p += 3;
            break;
        case 1073:
            s.direction[0] = r.real(p + 1), s.direction[1] = r.real(p + 2);
            p += 3;
            break;
        case 1074:
            s.labelPrecision = r.word(p + 1);
            p += 2;
            break;
        case 1075:
            s.labelAlignment[0] = r.word(p + 1), s.labelAlignment[1] = r.word(p + 2);
            p += 3;
            break;
        case 1076:
            s.offset[0] = r.real(p + 1), s.offset[1] = r.real(p + 2);
            p += 3;
            break;
        case 108:
            s.labelFlag = 1;
            p += 1;
            break;
        default:
            return false;
        }
        return true;
    });
}

// The connection style items shared by CONNECT and AREA: 520 a real style, 521 STEP, 523 STRA,
// 522 ORDE; the last of 520, 521 and 523 wins.
bool styleItem(const LoaderReader& r, PlotElementState& s, INT4 code, INT4& p) {
    switch (code) {
    case 520:
        s.style = r.real(p + 1), s.step = -9;
        p += 2;
        return true;
    case 521:
        s.step = r.word(p + 1), s.style = kMissingValue;
        p += 2;
        return true;
    case 523:
        s.step = -9, s.style = kMissingValue;
        p += 1;
        return true;
    case 522:
        s.order = r.word(p + 1);
        p += 2;
        return true;
    default:
        return false;
    }
}

void loadConnect(const LoaderReader& r) {
    mResetPlotElementState();
    mResetLineLists();
    mResetTextAttrs();
    PlotElementState& s = g_GraphDraw.connect;
    loadDataWords(s.rows, s.dimension, false);
    s.group[0] = r.word(4);
    s.group[1] = r.word(5);
    const SharedItems take{.lines = true};
    applyItems(r, 6, "339500", [&](INT4 code, INT4& p) {
        if (code == 502 || code == 503) {
            s.mean = code == 502 ? 1 : 0;
            s.median = code == 503 ? 1 : 0;
            p += 1;
            return true;
        }
        return sharedItem(r, take, code, p) || styleItem(r, s, code, p);
    });
}

void loadProject(const LoaderReader& r) {
    mResetProjectState();
    mResetLineLists();
    mResetTextAttrs();
    PlotElementState& s = g_GraphDraw.project;
    loadDataWords(s.rows, s.dimension, true);
    s.group[0] = r.word(4);
    s.group[1] = r.word(5);
    const SharedItems take{.base = &s.base, .lines = true};
    applyItems(r, 6, "358500", [&](INT4 code, INT4& p) {
        if (code == 550) {
            s.direction = r.word(p + 1);
            p += 2;
            return true;
        }
        return sharedItem(r, take, code, p);
    });
}

void loadArea(const LoaderReader& r) {
    mResetAreaState();
    mResetFillAndLineState();
    mResetTextAttrs();
    PlotElementState& s = g_GraphDraw.area;
    loadDataWords(s.rows, s.dimension, false);
    s.group[0] = r.word(4);
    s.group[1] = r.word(5);
    const SharedItems take{.base = &s.base, .fills = true};
    applyItems(r, 6, "387500", [&](INT4 code, INT4& p) {
        if (code == 550) {
            s.direction = r.word(p + 1);
            if (s.order == -9)
                s.order = s.direction == 2 ? 1 : s.direction == 1 ? 2 : s.order;
            p += 2;
            return true;
        }
        return sharedItem(r, take, code, p) || styleItem(r, s, code, p);
    });
}

// Blocks kept as words: the body words copied, then each accepted item's values after them.
void loadWords(const LoaderReader& r, WordBlockState& block, INT4 body, INT4 position, std::string_view label,
               bool (*accepts)(INT4)) {
    for (INT4 k = 0; k < body && k < 24; ++k)
        block.words[k] = r.real(4 + k);
    applyItems(r, position, label, [&](INT4 code, INT4& p) {
        if (accepts == nullptr || !accepts(code))
            return false;
        static constexpr SharedItems kAttributes{.lines = true, .fills = true, .texts = true};
        if (!sharedItem(r, kAttributes, code, p))
            p += 1 + mRequestItemValueWords(r.record, p, r.store);
        return true;
    });
}

} // namespace

void mLoadNumberLabelsAttributes(const INT4& record, const CellStore& store) {
    loadNumberLabels(LoaderReader{record, store});
}

void mLoadRecordAttributes(const INT4& code, const INT4& record, const CellStore& store) {
    const INT4* end = kLoadableRecordCodes + 41;
    if (std::find(kLoadableRecordCodes, end, code) == end) {
        loaderInternalError("039500");
        return;
    }
    const LoaderReader r{record, store};
    switch (code) {
    case 26:
        loadAxis(r);
        return;
    case 28:
        loadTick(r);
        return;
    case 30:
        loadGrid(r);
        return;
    case 32:
        loadReference(r);
        return;
    case 34:
    case 36:
        loadTitle(r, code == 36);
        return;
    case 42:
    case 43:
    case 44:
        loadPoints(r, code);
        return;
    case 45:
        loadText(r);
        return;
    case 17:
    case 18:
    case 19:
    case 20:
        loadRegion(r, code);
        return;
    case 50:
        loadSymbol(r);
        return;
    case 52:
    case 53:
        loadConnect(r);
        return;
    case 55:
        loadProject(r);
        return;
    case 57:
        loadArea(r);
        return;
    case 60:
        return;
    case 70:
        mResetBarState();
        mResetFillAndLineState();
        mResetTextAttrs();
        loadWords(r, g_GraphDraw.bar, 2, 6, "", [](INT4 c) {
            return c == 700 || c == 551 || c == 107 || (c >= 1070 && c <= 1079) || c == 108 || fillItem(c);
        });
        return;
    case 72:
        mResetBoxState();
        mResetFillAndLineState();
        mResetTextAttrs();
        loadWords(r, g_GraphDraw.box, 2, 6, "445000",
                  [](INT4 c) { return (c >= 720 && c <= 725) || c == 700 || fillItem(c); });
        return;
    case 90:
    case 91:
    case 92:
        loadWords(r, g_GraphDraw.intervals, 2, 4 + mRequestWord(record, 3, store), "", nullptr);
        return;
    case 54:
        mResetTextAttrs();
        loadWords(r, g_GraphDraw.chart, 2, 6, "529500",
                  [](INT4 c) { return c == 107 || (c >= 506 && c <= 508); });
        return;
    case 75:
        loadWords(r, g_GraphDraw.setting75, 2, 6, "", nullptr);
        return;
    case 39:
        mResetLowessState();
        mResetLineLists();
        mResetTextAttrs();
        loadWords(r, g_GraphDraw.lowess, 2, 6, "562000",
                  [](INT4 c) { return (c >= 391 && c <= 394) || lineItem(c); });
        return;
    case 40:
        mResetLineLists();
        loadWords(r, g_GraphDraw.dendrogram, 2, 6, "574000", [](INT4 c) { return lineItem(c); });
        return;
    case 58:
        mResetFillAndLineState();
        loadWords(r, g_GraphDraw.surface, 0, 4, "582000", [](INT4 c) { return fillItem(c); });
        return;
    case 59:
        loadWords(r, g_GraphDraw.light, 3, 7, "597500", [](INT4 c) { return c >= 591 && c <= 593; });
        return;
    default: // the time-scale records: their words into the record's slot of the time-scale block
        loadWords(r, g_GraphDraw.timeScale, 3, 4 + mRequestWord(record, 3, store), "", nullptr);
        return;
    }
}

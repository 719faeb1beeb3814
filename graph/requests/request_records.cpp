#include "graph/requests/request_records.h"

#include "command/token_scanner.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/request_words.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void requestRecordInternalError(std::string_view label) {
    mPutInternalError("CAUTL", label);
}

// Appends a record of `code` with `body` after the record at `last` (request path). Refused, with
// an internal error, when the record area cannot hold it: records never overwrite what follows.
INT4 appendRecord(INT4& last, INT4 code, const double* body, INT4 n, CellStore& store) {
    if (last <= 0) {
        requestRecordInternalError("300100");
        return 0;
    }
    const INT4 r = last + mRequestWord(last, 3, store);
    if (g_GraphRequest.areaEnd > 0 && r + 4 + n > g_GraphRequest.areaEnd) {
        requestRecordInternalError("300200");
        return 0;
    }
    mSetRequestWord(last, 1, r, store);
    ++g_GraphRequest.recordCount;
    mSetRequestWord(r, 0, code, store);
    mSetRequestWord(r, 1, 0, store);
    mSetRequestWord(r, 2, 0, store);
    mSetRequestWord(r, 3, 4 + n, store);
    for (INT4 k = 0; k < n; ++k)
        mSetRequestWord(r, 4 + k, body[k], store);
    last = r;
    if (&last != &g_GraphRequest.lastRecord)
        g_GraphRequest.lastRecord = r;
    return r;
}

// Appends an item (its code word and values) at the end of the record at `record`, which must be
// the last of its chain.
void appendItem(INT4 record, const double* words, INT4 n, CellStore& store) {
    if (record <= 0 || mRequestWord(record, 0, store) == 0 || mRequestWord(record, 1, store) != 0) {
        requestRecordInternalError("300300");
        return;
    }
    const INT4 length = mRequestWord(record, 3, store);
    if (g_GraphRequest.areaEnd > 0 && record + length + n > g_GraphRequest.areaEnd) {
        requestRecordInternalError("300200");
        return;
    }
    for (INT4 k = 0; k < n; ++k)
        mSetRequestWord(record, length + k, words[k], store);
    mSetRequestWord(record, 2, mRequestWord(record, 2, store) + 1, store);
    mSetRequestWord(record, 3, length + n, store);
}

// The text stored, and a one-entry integer list that refers to it: (list, 1, length); the list 0
// when the store refused.
void storeTextReference(std::string_view text, INT4& list, INT4& length, CellStore& store) {
    INT4 index = 0;
    list = 0;
    mStoreRequestText(text, index, length);
    if (index <= 0)
        return;
    list = mStoreIntegerList(1, &index, store);
}

INT4 textWidthOf(INT4 column) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    const CmVariable* variable =
        worksheet != nullptr ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    return variable != nullptr ? variable->cmVarData.mGetTextWidth() : 0;
}

double d(INT4 v) {
    return static_cast<double>(v);
}

std::vector<double> listValues(INT4 count, INT4 list, const CellStore& store) {
    std::vector<double> out;
    if (list <= 0)
        return out;
    const RequestValues values(list, store);
    for (INT4 k = 1; k <= count; ++k)
        out.push_back(values(k));
    return out;
}

GraphRecord decodeRecord(INT4 r, const CellStore& store) {
    GraphRecord out;
    out.code = mRequestWord(r, 0, store);
    const INT4 items = mRequestWord(r, 2, store);
    const INT4 length = mRequestWord(r, 3, store);
    const INT4 body = items > 0 ? mRequestBodyWords(out.code) : length - 4;
    auto w = [&](INT4 k) { return mRequestWord(r, 4 + k, store); };
    auto x = [&](INT4 k) { return mRequestReal(r, 4 + k, store); };
    switch (out.code) {
    case GREC_TEXT:
    case GREC_FOOTNOTE:
        out.text = mRequestTextOf(w(0), w(1), w(2), store);
        break;
    case GREC_LABEL:
        out.values = {x(0), x(1)};
        out.text = mRequestTextOf(w(2), w(3), w(4), store);
        break;
    case GREC_NUMBERS: {
        // the x positions, the y positions and the numbers, one list after another
        for (INT4 list = 1; list <= 3; ++list) {
            const std::vector<double> v = listValues(w(0), w(list), store);
            out.values.insert(out.values.end(), v.begin(), v.end());
        }
        break;
    }
    case GREC_SYMBOLS:
    case GREC_LINES:
    case GREC_POLYGON: {
        out.values = listValues(w(0), w(1), store);
        const std::vector<double> ys = listValues(w(0), w(2), store);
        out.values.insert(out.values.end(), ys.begin(), ys.end());
        break;
    }
    case GREC_REFERENCE:
    case GREC_TICKS: {
        out.values = {x(0)};
        if (out.code == GREC_TICKS)
            out.values.push_back(x(1));
        const std::vector<double> v = listValues(w(1), w(2), store);
        out.values.insert(out.values.end(), v.begin(), v.end());
        break;
    }
    default:
        if ((out.code == GREC_CUTPOINTS || out.code == GREC_INTERVALS) && body == 2) {
            out.values = {x(0)};
            const std::vector<double> v = listValues(w(0), w(1), store);
            out.values.insert(out.values.end(), v.begin(), v.end());
        } else {
            for (INT4 k = 0; k < body; ++k)
                out.values.push_back(x(k));
        }
    }
    INT4 position = 4 + body;
    for (INT4 i = 0; i < items && position < length; ++i) {
        GraphItem item;
        item.code = mRequestWord(r, position, store);
        const INT4 n = mRequestItemValueWords(r, position, store);
        auto v = [&](INT4 k) { return mRequestWord(r, position + 1 + k, store); };
        switch (mRequestItemKind(item.code)) {
        case ITEM_TEXT:
            item.text = mRequestTextOf(v(0), v(1), v(2), store);
            break;
        case ITEM_LIST:
            item.values = listValues(v(0), v(1), store);
            break;
        case ITEM_SYMBOL:
            if (v(0) == 0) {
                item.values = listValues(v(1), v(2), store);
                break;
            }
            [[fallthrough]];
        default:
            for (INT4 k = 0; k < n; ++k)
                item.values.push_back(mRequestReal(r, position + 1 + k, store));
        }
        out.items.push_back(std::move(item));
        position += 1 + n;
    }
    return out;
}

} // namespace

INT4 mRequestItemKind(const INT4& code) {
    if ((code >= 100 && code <= 105) || (code >= 110 && code <= 114) || (code >= 506 && code <= 508) ||
        code == 551 || code == 700 || (code >= 1070 && code <= 1072))
        return ITEM_LIST;
    if (code == 106 || code == 108 || (code >= 500 && code <= 504) || code == 523 ||
        (code >= 1080 && code <= 1084))
        return ITEM_FLAG;
    if (code == 260 || code == 520 || code == 521 || code == 522 || code == 550 || code == 1074 ||
        code == 1077)
        return ITEM_ONE_WORD;
    if (code == 107)
        return ITEM_TEXT;
    if (code == 505)
        return ITEM_SYMBOL;
    return ITEM_TWO_WORDS;
}

INT4 mRequestItemValueWords(const INT4& record, const INT4& position, const CellStore& store) {
    const INT4 code = mRequestWord(record, position, store);
    switch (mRequestItemKind(code)) {
    case ITEM_FLAG:
        return 0;
    case ITEM_ONE_WORD:
        return 1;
    case ITEM_TEXT:
        return 3;
    case ITEM_SYMBOL:
        return mRequestWord(record, position + 1, store) == 0 ? 3 : 4;
    default:
        return 2;
    }
}

INT4 mRequestBodyWords(const INT4& code) {
    switch (code) {
    case 17:
    case 18:
    case 19:
    case 20:
        return 4;
    case 26:
    case 28:
    case 32:
    case 34:
    case 36:
    case 42:
    case 43:
    case 44:
    case 59:
        return 3;
    case 30:
        return 1;
    case 45:
        return 5;
    case 46:
        return 4;
    case 58:
    case 60:
        return 0;
    default:
        return 2;
    }
}

std::string mRequestTextOf(const INT4& reference, const INT4& count, const INT4& width,
                           const CellStore& store) {
    std::string out;
    if (reference > 0) {
        for (INT4 k = 1; k <= count; ++k) {
            const INT4 index = store.integer(reference + k);
            std::string text = mLoadTextFromWords(index);
            if (width >= 0 && static_cast<INT4>(text.size()) > width)
                text.resize(static_cast<std::size_t>(width));
            if (k > 1)
                out += '\n';
            out += text;
        }
    } else if (reference < 0) {
        const INT4 column = -reference;
        // a numeric label column (SYMBOL; LABEL C10) gives its values as they are shown
        const bool numeric = mGetRCCharCt(COLUMN_VARIABLE, column) <= 0;
        const INT4 w = numeric ? 32 : std::max(1, width);
        std::string row(static_cast<std::size_t>(w), ' ');
        for (INT4 r = 1; r <= count; ++r) {
            if (numeric)
                mFormatColumnCellByRef(column, r, row.data(), w);
            else
                mGetTextCell(r, column, w, row.data(), store);
            const std::size_t begin = numeric ? row.find_first_not_of(' ') : 0;
            const std::size_t end = row.find_last_not_of(' ');
            if (r > 1)
                out += '\n';
            if (end != std::string::npos)
                out += row.substr(begin, end + 1 - begin);
        }
    }
    return out;
}

std::vector<GraphRecord> mDecodeRequestRecords(const INT4& header, const INT4& count,
                                               const CellStore& store) {
    std::vector<GraphRecord> out;
    GraphRecord head;
    head.code = GREC_HEADER;
    out.push_back(head);
    INT4 r = mRequestWord(header, 1, store);
    for (INT4 i = 0; i < count && r > 0; ++i) {
        out.push_back(decodeRecord(r, store));
        r = mRequestWord(r, 1, store);
    }
    return out;
}

// ---- builders

void mBeginRequestRecords(INT4& index, CellStore& store) {
    const INT4 x = g_GraphRequest.areaStart;
    if (x <= 0) {
        index = 0;
        return;
    }
    const double header[] = {0, d(x + 4), 0, 4};
    for (INT4 k = 0; k < 4; ++k)
        mSetRequestWord(x, k, header[k], store);
    g_GraphRequest.recordCount = 0;
    g_GraphRequest.lastRecord = x;
    index = x;
}

void mAddRegionRecord(INT4& last, const INT4& code, const double& xLow, const double& xHigh,
                      const double& yLow, const double& yHigh, CellStore& store) {
    const double body[] = {xLow, xHigh, yLow, yHigh};
    appendRecord(last, code, body, 4, store);
}

void mAddCode26Record(INT4& last, const INT4& axis, const double& low, const double& high, CellStore& store) {
    const double body[] = {d(axis), low, high};
    appendRecord(last, GREC_AXIS, body, 3, store);
}

void mAddCode28Record(INT4& last, const INT4& axis, const INT4& count, const INT4& list, CellStore& store) {
    const double body[] = {d(axis), d(count), d(list)};
    appendRecord(last, GREC_TICKS, body, 3, store);
}

void mAddCode30Record(INT4& last, const INT4& axis, CellStore& store) {
    const double body[] = {d(axis)};
    appendRecord(last, GREC_GRID, body, 1, store);
}

void mAddValueListRecord(INT4& last, const INT4& word, const INT4& n, const double* values,
                         CellStore& store) {
    const INT4 list = mStoreValueList(std::max(0, n), values, store);
    if (list <= 0)
        return;
    const double body[] = {d(word), d(std::max(0, n)), d(list)};
    appendRecord(last, GREC_REFERENCE, body, 3, store);
}

void mAddTextRecord(INT4& last, std::string_view text, CellStore& store) {
    INT4 list = 0, length = 0;
    storeTextReference(text, list, length, store);
    if (list <= 0)
        return;
    const double body[] = {d(list), 1, d(length)};
    appendRecord(last, GREC_TEXT, body, 3, store);
}

void mAddLabelRecord(INT4& last, const double& x, const double& y, std::string_view text, CellStore& store) {
    INT4 list = 0, length = 0;
    storeTextReference(text, list, length, store);
    if (list <= 0)
        return;
    const double body[] = {x, y, d(list), 1, d(length)};
    appendRecord(last, GREC_LABEL, body, 5, store);
}

void mAddArrayPairRecord(INT4& last, const INT4& code, const INT4& n, const double* xs, const double* ys,
                         CellStore& store) {
    const INT4 count = std::max(0, n);
    const INT4 xList = mStoreValueList(count, xs, store);
    const INT4 yList = xList > 0 ? mStoreValueList(count, ys, store) : 0;
    if (yList <= 0)
        return;
    const double body[] = {d(count), d(xList), d(yList)};
    appendRecord(last, code, body, 3, store);
}

void mAddTwoWordRecord(INT4& last, const INT4& code, const INT4& a, const INT4& b, CellStore& store) {
    const double body[] = {d(a), d(b)};
    appendRecord(last, code, body, 2, store);
}

void mAddCode91Record(INT4& last, const INT4& a, const INT4& b, CellStore& store) {
    const double body[] = {d(a), d(a), d(b)};
    if (appendRecord(last, GREC_INTERVALS, body, 3, store) > 0) {
        g_GraphState.histogramScale = 0;
        g_GraphState.histogramMidpoints = 1;
    }
}

void mAddPositionListRecord(INT4& last, const INT4& code, const INT4& n, const double* values,
                            CellStore& store) {
    const INT4 list = mStoreValueList(std::max(0, n), values, store);
    if (list <= 0)
        return;
    const double body[] = {d(std::max(0, n)), d(list)};
    appendRecord(last, code, body, 2, store);
}

void mAddCode281Item(const INT4& record, const double& major, const double& minor, CellStore& store) {
    mAddCodedItem(record, GITEM_TICK_LENGTH, major, minor, store);
}

void mAddCodedItem(const INT4& record, const INT4& code, const double& a, const double& b, CellStore& store) {
    const double words[] = {d(code), a, b};
    appendItem(record, words, 3, store);
}

void mAddValueListItem(const INT4& record, const INT4& code, const INT4& n, const double* values,
                       CellStore& store) {
    const INT4 list = mStoreValueList(std::max(0, n), values, store);
    if (list <= 0)
        return;
    const double words[] = {d(code), d(std::max(0, n)), d(list)};
    appendItem(record, words, 3, store);
}

void mAddCode505ListItem(const INT4& record, const INT4& n, const double* values, CellStore& store) {
    const INT4 list = mStoreValueList(std::max(0, n), values, store);
    if (list <= 0)
        return;
    const double words[] = {d(GITEM_SYMBOL_TYPE), 0, d(std::max(0, n)), d(list)};
    appendItem(record, words, 4, store);
}

void mAddTextItem(const INT4& record, std::string_view text, CellStore& store) {
    INT4 list = 0, length = 0;
    storeTextReference(text, list, length, store);
    if (list <= 0)
        return;
    const double words[] = {d(GITEM_TEXT), d(list), 1, d(length)};
    appendItem(record, words, 4, store);
}

void mAddTextColumnItem(const INT4& record, const INT4& column, CellStore& store) {
    const double words[] = {d(GITEM_TEXT), d(-column), d(mGetRCRowCtByRef(COLUMN_VARIABLE, column)),
                            d(textWidthOf(column))};
    appendItem(record, words, 4, store);
}

void mAddPairItem(const INT4& record, const INT4& h, const INT4& v, CellStore& store) {
    const INT4 horizontal = h == 1 ? -1 : h == -1 ? 1 : h;
    const INT4 vertical = v == 1 ? -2 : v == -1 ? 2 : v;
    const double words[] = {d(GITEM_PAIR), d(horizontal), d(vertical)};
    appendItem(record, words, 3, store);
}

void mAddTextAngleItem(const INT4& record, const double& degrees, CellStore& store) {
    const double a = degrees / 360.0 * 2.0 * std::numbers::pi;
    const double s = std::sin(a), c = std::cos(a);
    double x = 0.0, y = 0.0;
    if (std::fabs(s) <= 1e-12) {
        x = c < 0.0 ? -1.0 : 1.0;
    } else {
        x = c / std::fabs(s);
        y = s / std::fabs(s);
    }
    const double words[] = {d(GITEM_TEXT_DIRECTION), x, y};
    appendItem(record, words, 3, store);
}

void mAddOneWordItem(const INT4& record, const INT4& code, const INT4& value, CellStore& store) {
    const double words[] = {d(code), d(value)};
    appendItem(record, words, 2, store);
}

void mAddFlagItem(const INT4& record, const INT4& code, CellStore& store) {
    const double words[] = {d(code)};
    appendItem(record, words, 1, store);
}

// ---- the same on the open request's last record

void mBeginRequestRecords() {
    INT4 index = 0;
    mBeginRequestRecords(index, g_CellStore);
}

void mAddRegionRecord(const INT4& code, double xLow, double xHigh, double yLow, double yHigh) {
    mAddRegionRecord(g_GraphRequest.lastRecord, code, xLow, xHigh, yLow, yHigh, g_CellStore);
}

void mAddCode26Record(const INT4& axis, const double& low, const double& high) {
    mAddCode26Record(g_GraphRequest.lastRecord, axis, low, high, g_CellStore);
}

void mAddCode28Record(const INT4& axis, const std::vector<double>& positions) {
    const INT4 n = static_cast<INT4>(positions.size());
    const INT4 list = n > 0 ? mStoreRequestValues(n, positions.data()) : 0;
    if (n > 0 && list <= 0)
        return;
    mAddCode28Record(g_GraphRequest.lastRecord, axis, n, list, g_CellStore);
}

void mAddCode28Record(const INT4& axis, std::initializer_list<double> positions) {
    mAddCode28Record(axis, std::vector<double>(positions));
}

void mAddStatisticalTickRecords(const std::vector<double>& xTicks) {
    mAddCode28Record(1, xTicks);
    mAddValueListItem(1072, {0.85});
    mAddCodedItem(1076, 0.0, -0.027);
    mAddCode28Record(2);
    mAddValueListItem(1072, {0.85});
    mAddCodedItem(281, 0.015, 0.0075);
    mAddCodedItem(1076, -0.02, 0.0);
}

void mAddValueListRecord(const INT4& word, std::initializer_list<double> values) {
    const std::vector<double> v(values);
    mAddValueListRecord(g_GraphRequest.lastRecord, word, static_cast<INT4>(v.size()), v.data(), g_CellStore);
}

void mAddTextRecord(std::string_view text) {
    mAddTextRecord(g_GraphRequest.lastRecord, text, g_CellStore);
}

void mAddLabelRecord(std::string_view text, const double& x, const double& y) {
    mAddLabelRecord(g_GraphRequest.lastRecord, x, y, text, g_CellStore);
}

void mAddArrayPairRecord(const INT4& code, const INT4& n, const double* xs, const double* ys) {
    mAddArrayPairRecord(g_GraphRequest.lastRecord, code, n, xs, ys, g_CellStore);
}

bool mReserveRecordLists(const INT4& n, INT4 lists, INT4 list[3]) {
    CellStore& store = g_CellStore;
    const INT4 count = std::max(0, n);
    for (INT4 l = 0; l < lists; ++l) {
        list[l] = l == 0 || list[l - 1] > 0 ? mReserveValueList(count, store) : 0;
    }
    return list[lists - 1] > 0;
}

bool mReserveRunningRecordLists(const INT4& n, const double& firstX, INT4 list[3]) {
    CellStore& store = g_CellStore;
    list[0] = mStoreRunningList(firstX, store);
    list[1] = list[0] > 0 ? mReserveValueList(std::max(0, n), store) : 0;
    return list[1] > 0;
}

void mAddRunningPairRecordFrom(const INT4& code, const INT4& n, const double& firstX, const double* y) {
    INT4 list[3] = {0, 0, 0};
    if (!mReserveRunningRecordLists(n, firstX, list))
        return;
    if (n > 0)
        g_CellStore.setReals(list[1] + 1, n, y);
    mFinishListsRecord(code, n, 2, list);
}

void mFinishListsRecord(const INT4& code, const INT4& n, INT4 lists, const INT4 list[3]) {
    const INT4 count = std::max(0, n);
    mBreakPoint(lists * static_cast<int64_t>(count));
    const double body[] = {d(count), d(list[0]), d(list[1]), lists > 2 ? d(list[2]) : 0.0};
    appendRecord(g_GraphRequest.lastRecord, code, body, lists + 1, g_CellStore);
}

void mAddArrayPairRecord(const INT4& code, const INT4& n,
                         const std::function<void(INT4, double&, double&)>& point) {
    mAddArrayPairRecordOf(code, std::max(0, n), point);
}

void mAddNumberLabelsRecord(const INT4& n,
                            const std::function<void(INT4, double&, double&, double&)>& label) {
    mAddNumberLabelsRecordOf(std::max(0, n), label);
}

void mAddArrayPairRecordOver(const INT4& code, const INT4& record) {
    CellStore& store = g_CellStore;
    if (record <= 0)
        return;
    const INT4 kind = mRequestWord(record, 0, store);
    if (kind != GREC_SYMBOLS && kind != GREC_LINES && kind != GREC_POLYGON)
        return;
    const double body[] = {mRequestReal(record, 4, store), mRequestReal(record, 5, store),
                           mRequestReal(record, 6, store)};
    appendRecord(g_GraphRequest.lastRecord, code, body, 3, store);
}

void mAddPointListsRecord(const INT4& code, const double body[3]) {
    appendRecord(g_GraphRequest.lastRecord, code, body, 3, g_CellStore);
}

void mAddTwoWordRecord(const INT4& code, const INT4& a, const INT4& b) {
    mAddTwoWordRecord(g_GraphRequest.lastRecord, code, a, b, g_CellStore);
}

void mAddPositionListRecord(const INT4& code, const INT4& n, const double* values) {
    mAddPositionListRecord(g_GraphRequest.lastRecord, code, n, values, g_CellStore);
}

void mAddCodedItem(const INT4& code, const double& a, const double& b) {
    mAddCodedItem(g_GraphRequest.lastRecord, code, a, b, g_CellStore);
}

void mAddValueListItem(const INT4& code, std::initializer_list<double> values) {
    const std::vector<double> v(values);
    mAddValueListItem(g_GraphRequest.lastRecord, code, static_cast<INT4>(v.size()), v.data(), g_CellStore);
}

void mAddCode505ListItem(std::initializer_list<double> values) {
    const std::vector<double> v(values);
    mAddCode505ListItem(g_GraphRequest.lastRecord, static_cast<INT4>(v.size()), v.data(), g_CellStore);
}

void mAddTextItem(std::string_view text) {
    mAddTextItem(g_GraphRequest.lastRecord, text, g_CellStore);
}

void mAddPairItem(const INT4& h, const INT4& v) {
    mAddPairItem(g_GraphRequest.lastRecord, h, v, g_CellStore);
}

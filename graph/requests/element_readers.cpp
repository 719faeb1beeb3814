#include "graph/requests/element_readers.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "command/token_scanner.h"
#include "graph/kit/range_error.h"
#include "graph/kit/region_state.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The most words of a TEXT record's body and attribute items together.
constexpr INT4 kMaxTextRecordWords = 50;

void elementReaderIgnore(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

// The graph command these readers serve: the word of the last command-mode statement, since
// each subcommand line leaves its own word as the statement's word.
bool elementReaderCommandIs(const char* word) {
    return std::memcmp(g_FreeReadState.lastCommandWord, word, 4) == 0;
}

bool elementReaderFailed(const INT4& ignored) {
    return ignored != 0 || mGetErrorCount() > 0;
}

// An error of the command rather than of the subcommand: the line written between empty lines,
// the command failed.
void commandError(std::string_view text) {
    mLineEnd();
    mLineEnd();
    mPutErrorLine(text);
    mLineEnd();
    mSetErrorCount(1);
}

// Opens the element's record, reads its attribute level and closes the record.
void readerElementRecord(INT4 code, const std::vector<double>& body, const std::vector<LevelTable>& tables,
                         CellStore& store) {
    mOpenSubcmdRecord(code, body.data(), static_cast<INT4>(body.size()), store);
    mReadKeywordLevel(tables);
    mCloseSubcmdRecord(store);
}

// The x and y lists of MARKER, LINE and POLYGON: count, x base, y base.
bool pointLists(INT4 maxPoints, double out[3], INT4& ignored, INT4& abort, CellStore& store) {
    mReadSubcmdLists(0, 1, 2, SUBC_VALUES_REAL, -1.001e18, 1, -1, 3, 1, out, ignored, abort, store);
    if (elementReaderFailed(ignored))
        return false;
    if (maxPoints > 0 && out[0] > maxPoints) {
        elementReaderIgnore(MSG_POLYGON_POINTS, ignored, abort);
        return false;
    }
    return true;
}

// The text of row `row` of text column `column` (blanks past its end) stored as a one-entry
// label list: source, count and width.
bool rowLabel(INT4 column, INT4 row, double label[3], CellStore& store) {
    char field[120];
    INT4 trimmed = 0;
    mGetLabelText(-column, row, 0, field, 120, trimmed, store);
    const std::string text(field, static_cast<std::size_t>(std::max(trimmed, 1)));
    INT4 ref = 0;
    {
        const RequestStoragePause pause;
        mStoreTextAsWords(text, false, '"', ref);
    }
    if (ref <= 0)
        return false;
    const INT4 list = mStoreIntegerList(1, &ref, store);
    if (list <= 0)
        return false;
    label[0] = list;
    label[1] = 1;
    label[2] = static_cast<double>(text.size());
    return true;
}

// TEXT of three columns: one record per row of x.
void textColumns(INT4& ignored, INT4& abort, CellStore& store) {
    const INT4 xc = mGetArgId(1), yc = mGetArgId(2), tc = mGetArgId(3);
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, xc);
    if (n == 0 || mGetRCRowCtByRef(COLUMN_VARIABLE, tc) == 0) {
        elementReaderIgnore(MSG_NO_DATA, ignored, abort);
        return;
    }
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, yc) != n) {
        elementReaderIgnore(MSG_UNEQUAL_LENGTHS, ignored, abort);
        return;
    }
    if (mScanVariableHoldsText(COLUMN_VARIABLE, xc)) {
        commandError(mStringText(MSG_X_COLUMN_MUST_BE_NUMERIC));
        return;
    }
    if (mScanVariableHoldsText(COLUMN_VARIABLE, yc)) {
        commandError(mStringText(MSG_Y_COLUMN_MUST_BE_NUMERIC));
        return;
    }
    if (!mScanVariableHoldsText(COLUMN_VARIABLE, tc)) {
        commandError(mStringText(MSG_TEXT_COLUMN_MUST_BE_ALPHA));
        return;
    }
    if (mGetRCMissingCtByRef(COLUMN_VARIABLE, xc) > 0 || mGetRCMissingCtByRef(COLUMN_VARIABLE, yc) > 0) {
        elementReaderIgnore(MSG_MISSING_DATA, ignored, abort);
        return;
    }
    const INT4 xAt = mGetVarOffsetByRef(COLUMN_VARIABLE, xc), yAt = mGetVarOffsetByRef(COLUMN_VARIABLE, yc);
    std::vector<double> items; // the first row's attribute items, copied to the others
    INT4 itemCount = 0;
    for (INT4 row = 1; row <= n; ++row) {
        double label[3] = {0, 0, 0};
        const double x = store.real(xAt + row), y = store.real(yAt + row);
        if (!rowLabel(tc, row, label, store))
            return;
        const double body[5] = {x, y, label[0], label[1], label[2]};
        if (row > 1 && 5 + static_cast<INT4>(items.size()) > kMaxTextRecordWords) {
            commandError(mStringText(MSG_TOO_MANY_TEXT_SUBCOMMANDS));
            return;
        }
        mOpenSubcmdRecord(GREC_LABEL, body, 5, store);
        if (row == 1) {
            mReadKeywordLevel({mTextAttrTable(1)});
            GraphRequestState& r = g_GraphRequest;
            for (INT4 k = 4 + 5; k < r.openLength; ++k)
                items.push_back(mRequestReal(r.openRecord, k, store));
            itemCount = r.openItems;
        } else if (!items.empty()) {
            const INT4 before = mGetErrorCount();
            mAppendRecordWords(items.data(), static_cast<INT4>(items.size()), store);
            if (mGetErrorCount() > before) {
                commandError(mStringText(MSG_TOO_MANY_TEXT_SUBCOMMANDS));
                return;
            }
            g_GraphRequest.openItems = itemCount;
        }
        mCloseSubcmdRecord(store);
        if (mGetErrorCount() > 0)
            return;
    }
}

} // namespace

void mReadTextElement(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (mGetNumberOfArgs() != 3) {
        mPutInternalError("GSUB    ", "007000");
        return;
    }
    if (mGetArgKind(1) == ARG_COLUMN && mGetArgKind(2) == ARG_COLUMN && mGetArgKind(3) == ARG_COLUMN) {
        textColumns(ignored, abort, store);
        return;
    }
    if (mIsTextArgument(1) == 1 || mIsTextArgument(2) == 1 || mGetArgKind(1) == ARG_COLUMN ||
        mGetArgKind(2) == ARG_COLUMN) {
        elementReaderIgnore(MSG_NUMERIC_EXPECTED, ignored, abort);
        return;
    }
    if (mIsTextArgument(3) != 1) {
        elementReaderIgnore(MSG_TEXT_EXPECTED, ignored, abort);
        return;
    }
    double label[3] = {0, 0, 0};
    mReadLabelArgs(2, 1, 1, 3, label, ignored, abort, store);
    if (elementReaderFailed(ignored))
        return;
    readerElementRecord(GREC_LABEL, {mGetArgReal(1), mGetArgReal(2), label[0], label[1], label[2]},
                        {mTextAttrTable(1)}, store);
}

void mReadTitleFootnote(const INT4& code, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    const INT4 count = mGetNumberOfArgs();
    if (count > 1) {
        mPutInternalError("GSUB    ", "077200");
        return;
    }
    double label[3] = {0, 0, 0};
    if (count == 0) {
        if (code != GREC_TEXT || !(elementReaderCommandIs("CONT") || elementReaderCommandIs("RSCO"))) {
            // shown at once: at the keyboard the next subcommand line clears the queue
            mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
            mFlushMessagesKeepState();
            return;
        }
    } else {
        if (mIsTextArgument(1) != 1) {
            elementReaderIgnore(MSG_TEXT_EXPECTED, ignored, abort);
            return;
        }
        mReadLabelArgs(0, 1, 1, 3, label, ignored, abort, store);
        if (elementReaderFailed(ignored))
            return;
    }
    readerElementRecord(code, {label[0], label[1], label[2]},
                        {mTextAttrTable(1), mPlacementTable(true, false)}, store);
}

void mReadMarkerElement(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    double out[3] = {0, 0, 0};
    if (pointLists(0, out, ignored, abort, store))
        readerElementRecord(GREC_SYMBOLS, {out[0], out[1], out[2]}, {mMarkerAttrTable(1)}, store);
}

void mReadLineElement(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    double out[3] = {0, 0, 0};
    if (pointLists(0, out, ignored, abort, store))
        readerElementRecord(GREC_LINES, {out[0], out[1], out[2]}, {mLineAttrTable(1, 1)}, store);
}

void mReadPolygonElement(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    double out[3] = {0, 0, 0};
    if (pointLists(kMaxPolygonPoints, out, ignored, abort, store))
        readerElementRecord(GREC_POLYGON, {out[0], out[1], out[2]}, {mFillAttrTable(1, 1)}, store);
}

void mReadRegionElement(const INT4& code, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    const INT4 count = mGetNumberOfArgs();
    double v[4];
    if (count == 0) {
        if (code == GREC_PAGE_REGION || (code == GREC_DATA_REGION && g_GraphDimension == 3)) {
            v[0] = v[2] = 0.0;
            v[1] = v[3] = 1.0;
        } else if (code == GREC_DATA_REGION) {
            v[0] = v[2] = 0.2;
            v[1] = v[3] = 0.8;
        } else {
            v[0] = g_LegendRegion[0];
            v[1] = g_LegendRegion[2];
            v[2] = g_LegendRegion[1];
            v[3] = g_LegendRegion[3];
        }
    } else if (count == 4) {
        for (INT4 k = 0; k < 4; ++k)
            v[k] = mGetArgReal(k + 1);
        if (v[1] <= v[0] || v[3] <= v[2]) {
            elementReaderIgnore(MSG_MINIMUM_NOT_BELOW_MAXIMUM, ignored, abort);
            return;
        }
        if (v[1] > 1.0 || v[3] > 1.0) {
            mReportRangeError(1, 0.0, 1.0, 1);
            elementReaderIgnore(0, ignored, abort);
            return;
        }
        if (code == GREC_DATA_REGION) {
            // margins: left, bottom, right, top
            if (!(v[1] - v[0] > g_DataMargins[0] + g_DataMargins[2] + 1e-12) ||
                !(v[3] - v[2] > g_DataMargins[1] + g_DataMargins[3] + 1e-12)) {
                elementReaderIgnore(MSG_MAXIMUM_MARGIN_EXCEEDED, ignored, abort);
                return;
            }
            g_DataRegion[0] = v[0];
            g_DataRegion[3] = v[1];
            g_DataRegion[1] = v[2];
            g_DataRegion[4] = v[3];
        } else if (code == GREC_LEGEND_REGION) {
            g_LegendRegion[0] = v[0];
            g_LegendRegion[2] = v[1];
            g_LegendRegion[1] = v[2];
            g_LegendRegion[3] = v[3];
        }
    } else {
        elementReaderIgnore(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
        return;
    }
    // the region's clipping
    INT4 clipNote = 0; // 1 matrix plot, 2 3-D graph: data clipping refused
    if (code == GREC_PAGE_REGION) {
        g_ViewInFigure = 1;
    } else if (code == GREC_DATA_REGION) {
        clipNote = g_GraphDimension == 3 ? 2 : g_MatrixPlotMode != 0 ? 1 : 0;
        g_ClipOn = clipNote == 0 ? 1 : 0;
    } else {
        g_FrameSettings.legendClip = 0;
    }
    std::vector<LevelTable> tables = {mFillAttrTable(1, 1)};
    if (code == GREC_LEGEND_REGION)
        tables.push_back(mTextAttrTable(1));
    tables.push_back({"CLIPNOCL", {0, 0}, [code, clipNote](INT4 p, INT4&, INT4&) {
                          INT4 on = p == 1 ? 1 : 0;
                          if (on == 1 && clipNote != 0) {
                              mLinePutText(clipNote == 1
                                               ? "* NOTE * Data clipping is not permitted in a MatrixPlot."
                                               : "* NOTE * Data clipping is not permitted in 3D graphs.");
                              mLineEnd();
                              on = 0;
                          }
                          if (code == GREC_DATA_REGION)
                              g_ClipOn = on;
                          else if (code == GREC_LEGEND_REGION)
                              g_FrameSettings.legendClip = on;
                          // a figure's clipping is its view in figure units
                          else
                              g_ViewInFigure = on;
                      }});
    readerElementRecord(code, {v[0], v[1], v[2], v[3]}, tables, store);
}

void mReadOverlayLevel(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    if (mReadKeywordLevel({}) == LevelEnd::Aborted)
        abort = 1;
}

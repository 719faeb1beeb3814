// Graph requests in the cell store: the record and graph-record layout, items, request texts,
// temporary columns and the work stack at the close; record lookup, graph dimensions, the
// per-group attribute choice and the record loader.
#include "graph/kit/region_state.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_titles.h"
#include "support/command_session.h"
#include "support/missing.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"
#include "worksheet/variable_id.h"

#include <cmath>

namespace ksxtest {
namespace {

class GraphRequestTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mSetErrorCount(0);
    }
    void TearDown() override {
        mCloseGraphRequest();
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    static INT4 word(INT4 index, INT4 k) { return mRequestWord(index, k, g_CellStore); }
    static double real(INT4 index, INT4 k) { return mRequestReal(index, k, g_CellStore); }
    // Opens a request and begins its records; the header's index.
    static INT4 begin() {
        mOpenGraphRequest(0);
        INT4 header = 0;
        mBeginRequestRecords(header, g_CellStore);
        return header;
    }
    static std::vector<double> list(INT4 count, INT4 index) {
        std::vector<double> out;
        for (INT4 k = 1; k <= count; ++k)
            out.push_back(g_CellStore.real(index + k));
        return out;
    }
};

TEST_F(GraphRequestTest, OpenSizesTheTemporaryColumnListAndTheRecordArea) {
    struct Case {
        INT4 n, graphs; // graphs < 0: the plain open
        INT4 capacity, area;
    };
    for (const Case c : {Case{0, -1, 250, 600}, Case{-3, -1, 250, 600}, Case{10, -1, 60, 600},
                         Case{0, 10, 250, 1600}, Case{5, 50, 55, 3200}}) {
        if (c.graphs < 0)
            mOpenGraphRequest(c.n);
        else
            mOpenGraphRequestSized(c.n, c.graphs);
        EXPECT_EQ(g_GraphRequest.tempCapacity, c.capacity) << c.n << " " << c.graphs;
        EXPECT_EQ(g_GraphRequest.areaEnd - g_GraphRequest.areaStart, c.area) << c.n << " " << c.graphs;
        EXPECT_EQ(g_GraphNumber, 1);
        EXPECT_EQ(g_GraphDimension, 2);
        mCloseGraphRequest();
    }
}

TEST_F(GraphRequestTest, RecordsAreChainedWithTheirItemsInTheCellStore) {
    const INT4 x = begin();
    EXPECT_EQ((std::vector<INT4>{word(x, 0), word(x, 1), word(x, 2), word(x, 3)}),
              (std::vector<INT4>{0, x + 4, 0, 4}));
    INT4 last = x;
    mAddRegionRecord(last, GREC_DATA_REGION, 0.1, 0.9, 0.2, 0.8, g_CellStore);
    const INT4 region = last;
    EXPECT_EQ(region, x + 4);
    EXPECT_EQ(word(x, 1), region);
    const double fill[] = {3, 4};
    mAddValueListItem(region, 111, 2, fill, g_CellStore);
    EXPECT_EQ((std::vector<INT4>{word(region, 0), word(region, 1), word(region, 2), word(region, 3)}),
              (std::vector<INT4>{GREC_DATA_REGION, 0, 1, 11}));
    EXPECT_EQ((std::vector<double>{real(region, 4), real(region, 5), real(region, 6), real(region, 7)}),
              (std::vector<double>{0.1, 0.9, 0.2, 0.8}));
    EXPECT_EQ(word(region, 8), 111);
    EXPECT_EQ(word(region, 9), 2);
    EXPECT_EQ(list(2, word(region, 10)), (std::vector<double>{3, 4}));
    mAddCode26Record(last, 2, M, 5.0, g_CellStore);
    EXPECT_EQ(last, region + 11); // the next record follows the items
    EXPECT_EQ(word(region, 1), last);
    mAddTextItem(last, "Frequency<", g_CellStore);
    EXPECT_EQ(word(last, 3), 7 + 4);
    EXPECT_EQ(g_GraphRequest.recordCount, 2);

    const std::vector<GraphRecord> records = mDecodeRequestRecords(x, 2, g_CellStore);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].code, GREC_HEADER);
    EXPECT_EQ(records[1], (GraphRecord{GREC_DATA_REGION, {0.1, 0.9, 0.2, 0.8}, "", {{111, {3, 4}, ""}}}));
    EXPECT_EQ(records[2], (GraphRecord{GREC_AXIS, {2, M, 5.0}, "", {{GITEM_TEXT, {}, "Frequency"}}}));
}

TEST_F(GraphRequestTest, BodiesOfTheBuilders) {
    const INT4 x = begin();
    INT4 last = x;
    const double xs[] = {1, 2, 3}, ys[] = {4, 5, 6};
    mAddArrayPairRecord(last, GREC_LINES, 3, xs, ys, g_CellStore);
    EXPECT_EQ(word(last, 3), 7);
    EXPECT_EQ(word(last, 4), 3);
    EXPECT_EQ(list(3, word(last, 5)), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(list(3, word(last, 6)), (std::vector<double>{4, 5, 6}));
    mAddLabelRecord(last, 0.25, -1.5, "a \"\"b\"\"<tail", g_CellStore);
    EXPECT_EQ(word(last, 3), 9);
    EXPECT_EQ(real(last, 4), 0.25);
    EXPECT_EQ(word(last, 7), 1);
    EXPECT_EQ(word(last, 8), 5); // the stored length: the text before "<", quotes collapsed
    mAddCode91Record(last, 7, 9, g_CellStore);
    EXPECT_EQ((std::vector<INT4>{word(last, 3), word(last, 4), word(last, 5), word(last, 6)}),
              (std::vector<INT4>{7, 7, 7, 9}));
    mAddTwoWordRecord(last, GREC_SYMBOL_ELEMENT, 3, 4, g_CellStore);
    mAddFlagItem(last, GITEM_INDIVIDUAL, g_CellStore);
    mAddOneWordItem(last, GITEM_STEP, 2, g_CellStore);
    mAddCode505ListItem(last, 2, xs, g_CellStore);
    EXPECT_EQ(word(last, 2), 3);
    EXPECT_EQ(word(last, 3), 6 + 1 + 2 + 4);
    const std::vector<GraphRecord> r = mDecodeRequestRecords(x, g_GraphRequest.recordCount, g_CellStore);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r[2].text, "a \"b\"");
    EXPECT_EQ(r[4].items,
              (std::vector<GraphItem>{
                  {GITEM_INDIVIDUAL, {}, ""}, {GITEM_STEP, {2}, ""}, {GITEM_SYMBOL_TYPE, {1, 2}, ""}}));
}

// A record whose x values run in steps of one (a chart's point numbers) keeps them as a running
// list of one cell: read through RequestValues, decoded and found as the record with a list of
// those values; a list of its own values reads them where they lie.
TEST_F(GraphRequestTest, ARunningListReadsItsValuesFromItsFirst) {
    const INT4 x = begin();
    const double xs[] = {4, 5, 6}, ys[] = {0.5, kMissingValue, 2.5};
    mAddArrayPairRecord(GREC_LINES, 3, xs, ys);
    const INT4 own = g_GraphRequest.lastRecord;
    INT4 top = 0, after = 0;
    mGetCellStoreTop(top);
    mAddRunningPairRecordOf(GREC_LINES, 3, 4.0, [&](INT4 k) { return ys[k]; });
    mGetCellStoreTop(after);
    const INT4 running = g_GraphRequest.lastRecord;
    // the y list's three values and its count cell, and the running list's count and first value
    EXPECT_EQ(after - top, 4 + 2);
    const RequestValues a(word(own, 5), g_CellStore), b(word(running, 5), g_CellStore);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    for (INT4 k = 1; k <= 3; ++k)
        EXPECT_EQ(a(k), b(k));
    EXPECT_EQ(list(3, word(running, 6)), list(3, word(own, 6)));
    const std::vector<GraphRecord> r = mDecodeRequestRecords(x, g_GraphRequest.recordCount, g_CellStore);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].values, r[1].values);
    EXPECT_EQ(r[2].values, (std::vector<double>{4, 5, 6, 0.5, kMissingValue, 2.5}));
    // the marks' range reads the running list as the values it stands for
    mAddArrayPairRecordOver(GREC_SYMBOLS, running);
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    ASSERT_TRUE(mMarkRecordRanges(xLow, xHigh, yLow, yHigh));
    EXPECT_EQ(xLow, 4);
    EXPECT_EQ(xHigh, 6);
    EXPECT_EQ(yHigh, 2.5);
}

// A masked list reads its base list's values at the points flagged to be kept and absent values
// at the others, for points past a cell of flags too; the marks' range reads only the kept ones.
TEST_F(GraphRequestTest, AMaskedListReadsItsBaseAtTheKeptPoints) {
    begin();
    std::vector<double> ys;
    for (int k = 0; k < 70; ++k)
        ys.push_back(k * 0.5);
    const INT4 base = mStoreValueList(70, ys.data(), g_CellStore);
    const INT4 xs = mStoreRunningList(1.0, g_CellStore);
    auto kept = [](INT4 k) { return (k % 3 == 0 && k < 60) || k == 65; };
    const INT4 masked = mStoreMaskedList(base, 70, true, kept, g_CellStore);
    ASSERT_GT(masked, 0);
    const RequestValues v(masked, g_CellStore);
    EXPECT_FALSE(v.running());
    for (INT4 k = 0; k < 70; ++k)
        EXPECT_EQ(v(k + 1), kept(k) ? ys[static_cast<std::size_t>(k)] : kMissingValue) << k;
    const double body[] = {70, static_cast<double>(xs), static_cast<double>(masked)};
    mAddPointListsRecord(GREC_SYMBOLS, body);
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    ASSERT_TRUE(mMarkRecordRanges(xLow, xHigh, yLow, yHigh));
    EXPECT_EQ(xLow, 1);
    EXPECT_EQ(xHigh, 66);
    EXPECT_EQ(yHigh, 32.5);
}

TEST_F(GraphRequestTest, AlignmentAndTextAngleItems) {
    struct Pair {
        INT4 h, v, wantH, wantV;
    };
    struct Angle {
        double degrees, x, y;
    };
    const INT4 x = begin();
    INT4 last = x;
    mAddTextRecord(last, "T<", g_CellStore);
    for (const Pair p : {Pair{1, 1, -1, -2}, Pair{-1, -1, 1, 2}, Pair{0, 0, 0, 0}, Pair{2, -2, 2, -2}}) {
        const INT4 at = word(last, 3);
        mAddPairItem(last, p.h, p.v, g_CellStore);
        EXPECT_EQ(word(last, at), GITEM_PAIR);
        EXPECT_EQ(word(last, at + 1), p.wantH) << p.h;
        EXPECT_EQ(word(last, at + 2), p.wantV) << p.v;
    }
    for (const Angle a : {Angle{90, 6.123233995736766e-17, 1}, Angle{45, 1, 1}, Angle{0, 1, 0},
                          Angle{180, -1, 0}, Angle{270, -1.8369701987210297e-16, -1}}) {
        const INT4 at = word(last, 3);
        mAddTextAngleItem(last, a.degrees, g_CellStore);
        EXPECT_EQ(word(last, at), GITEM_TEXT_DIRECTION);
        EXPECT_NEAR(real(last, at + 1), a.x, 1e-15) << a.degrees;
        EXPECT_NEAR(real(last, at + 2), a.y, 1e-15) << a.degrees;
    }
}

TEST_F(GraphRequestTest, RequestTextsEndBeforeTheirLastMark) {
    struct Case {
        std::string text, want;
        bool internalError;
    };
    const std::string hundred(100, 'a');
    for (const Case& c : {Case{"Histogram<", "Histogram", false}, Case{"ninechars<", "ninechars", false},
                          Case{"a<b<c", "a<b", false}, Case{hundred, std::string(80, 'a'), false},
                          Case{"<", "", false}, Case{"no mark", "no mark", true}}) {
        mSetErrorCount(0);
        std::string text = c.text, out;
        EXPECT_EQ(mExtractRequestText(text, out), static_cast<INT4>(c.want.size())) << c.text;
        EXPECT_EQ(out, c.want) << c.text;
        EXPECT_EQ(mGetErrorCount() > 0, c.internalError) << c.text;
    }
    mSetErrorCount(0);
    mMarkRequestText("Boxplot of C1<");
    EXPECT_EQ(g_GraphRequest.text, "Boxplot of C1");
    EXPECT_TRUE(g_GraphRequest.textFlag);
    mScanRequestText("Other<");
    EXPECT_FALSE(g_GraphRequest.textFlag);
}

// While a generated request (one whose title was marked) is open, the graph commands' own titles
// stay out of it; closing it lets them in again, and a title scanned in does not count as marked.
TEST_F(GraphRequestTest, AMarkedTitleHoldsOffTheCommandsTitlesUntilTheRequestCloses) {
    static std::vector<std::string> titles;
    titles.clear();
    mSetGraphTitleSink([](const std::string& text) { titles.push_back(text); });
    mOpenGraphRequest(0);
    mMarkRequestText("Boxplot of C1<");
    EXPECT_EQ(mIsGraphRequestActive(), 1);
    mAddGraphTitle("Histogram C1");
    EXPECT_TRUE(titles.empty());
    mCloseGraphRequest();
    EXPECT_EQ(mIsGraphRequestActive(), 0);
    mAddGraphTitle("Histogram C1");
    EXPECT_EQ(titles, std::vector<std::string>{"Histogram C1<"});
    mScanRequestText("Histogram C1<");
    EXPECT_EQ(mIsGraphRequestActive(), 0);
    mSetGraphTitleSink(nullptr);
}

TEST_F(GraphRequestTest, CloseErasesTheListedColumnsAndFreesTheWorkStack) {
    setColumn(1, {1, 2, 3});
    INT4 before = 0;
    mGetCellStoreTop(before);
    mOpenGraphRequest(0);
    const double values[] = {5, 6, 7, 8};
    const INT4 a = mStoreTempColumn(values, 4);
    const INT4 b = mStoreTempColumn(values, 2);
    ASSERT_GE(a, 2000);
    ASSERT_GT(b, a);
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, a), 4);
    INT4 kept = 0;
    mAllocTempColumn(kept); // not listed in the request
    ASSERT_GT(kept, 0);
    INT4 header = 0;
    mBeginRequestRecords(header, g_CellStore);
    mAddTextRecord("Title<");
    const INT4 keptEnd = mGetVarOffsetByRef(COLUMN_VARIABLE, kept) + 1;
    mCloseGraphRequest();
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, a), 0);
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, b), 0);
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, kept), 1);
    // the work stack goes back, but never below the cell of the column that stays
    INT4 after = 0;
    mGetCellStoreTop(after);
    EXPECT_GE(after, keptEnd);
    EXPECT_LE(after, std::max({before, g_CellStoreState.mark, keptEnd}));
    mFreeTempColumn(kept);
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(GraphRequestTest, AFullListOfTemporaryColumnsIsTheCommandsErrorNotAFault) {
    mOpenGraphRequest(10);
    const double values[] = {1, 2};
    for (INT4 i = 0; i < g_GraphRequest.tempCapacity; ++i)
        ASSERT_GT(mStoreTempColumn(values, 2), 0) << i;
    EXPECT_EQ(mStoreTempColumn(values, 2), 0);
    INT4 offset = 0;
    EXPECT_EQ(mAllocTempTextColumn(2, 4, offset), 0);
    const KsxMessageRecord* full = g_MessageCollector.find(MSG_GRAPH_REQUEST_FULL);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->severity, ERROR_MSG);
    mCloseGraphRequest();
}

TEST_F(GraphRequestTest, CloseKeepsColumnDataPlacedWhileTheRequestWasOpen) {
    setColumn(1, {1, 2, 3});
    mOpenGraphRequest(0);
    INT4 header = 0;
    mBeginRequestRecords(header, g_CellStore);
    mAddTextRecord("Title<");
    setColumn(2, {7, 8, 9}); // a command stores a result column meanwhile
    mCloseGraphRequest();
    INT4 top = 0;
    mGetCellStoreTop(top);
    EXPECT_GE(top, mGetVarOffsetByRef(COLUMN_VARIABLE, 2) + 3);
    mOpenGraphRequest(0); // the next request's storage goes above it
    mBeginRequestRecords(header, g_CellStore);
    mAddTextRecord("Another title that fills cells<");
    mCloseGraphRequest();
    EXPECT_EQ(column(2), (std::vector<double>{7, 8, 9}));
}

TEST_F(GraphRequestTest, AFullRecordAreaRefusesInsteadOfOverwriting) {
    const INT4 x = begin();
    INT4 last = x;
    const INT4 room = g_GraphRequest.areaEnd - x - 4;
    for (INT4 i = 0; i < room / 8; ++i)
        mAddRegionRecord(last, GREC_PAGE_REGION, 0, 1, 0, 1, g_CellStore);
    const INT4 count = g_GraphRequest.recordCount;
    EXPECT_EQ(mGetErrorCount(), 0);
    mAddRegionRecord(last, GREC_PAGE_REGION, 0, 1, 0, 1, g_CellStore);
    EXPECT_GT(mGetErrorCount(), 0);
    EXPECT_EQ(g_GraphRequest.recordCount, count);
    EXPECT_EQ(word(last, 1), 0);
}

TEST_F(GraphRequestTest, RecordsAreFoundByCodeInChainOrder) {
    const INT4 x = begin();
    INT4 last = x;
    mAddRegionRecord(last, GREC_PAGE_REGION, 0, 1, 0, 1, g_CellStore);
    const INT4 first = last;
    mAddRegionRecord(last, GREC_DATA_REGION, 0.2, 0.8, 0.2, 0.8, g_CellStore);
    const INT4 data = last;
    mAddCode30Record(last, 1, g_CellStore);
    mAddRegionRecord(last, GREC_PAGE_REGION, 0, 0.5, 0, 0.5, g_CellStore);
    const INT4 second = last;
    const INT4 codes[] = {17, 18};
    EXPECT_EQ(mFindRecordsByCode(codes, 2, g_CellStore),
              (std::vector<FoundRecord>{{1, first}, {2, data}, {1, second}}));
    const INT4 none[] = {99};
    EXPECT_TRUE(mFindRecordsByCode(none, 1, g_CellStore).empty());
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(GraphRequestTest, GraphRecordsAndTheirDimensions) {
    mOpenGraphRequest(0);
    INT4 previous = 0;
    mAddGraphToRequest(previous, 3, 4, 5000, 6000, 12, 0, 0, g_CellStore);
    const INT4 first = previous;
    mAddGraphToRequest(previous, 0, 7, 0, 7000, 9, 1, 0, g_CellStore);
    EXPECT_EQ(g_GraphCount, 2);
    EXPECT_EQ(g_CellStore.real(first), 1.0);
    EXPECT_EQ(word(first, 0), 14);
    EXPECT_EQ(word(first, 1), previous);
    GraphDimensionResult d[3];
    mGetRequestGraph(2, d, g_CellStore);
    EXPECT_EQ((std::vector<INT4>{d[0].variable, d[0].indexFlag, d[0].rows, d[0].link, d[0].offset}),
              (std::vector<INT4>{0, 1, 9, 0, 0}));
    EXPECT_EQ((std::vector<INT4>{d[1].variable, d[1].indexFlag, d[1].rows, d[1].link, d[1].offset}),
              (std::vector<INT4>{7, 0, 9, 0, 7000}));
    mSetGraphDimRows(1, 2, 5, g_CellStore);
    mSetGraphDimLink(1, 1, -8, g_CellStore);
    mSetGraphDimVariable(1, 3, 9, g_CellStore); // no third dimension: nothing changes
    mSetGraphDimOffset(3, 1, 1, g_CellStore);   // no graph 3
    mGetRequestGraph(1, d, g_CellStore);
    EXPECT_EQ(d[1].rows, 5);
    EXPECT_EQ(d[0].link, -8);
    EXPECT_EQ(d[2].variable, 0);
    mGetRequestGraph(3, d, g_CellStore);
    EXPECT_EQ(d[0].offset + d[1].offset + d[0].rows + d[1].variable, 0);
}

TEST_F(GraphRequestTest, RunDecodesEachGraphWithItsData) {
    setColumn(1, {1, 2, 3});
    mOpenGraphRequest(0);
    mMarkRequestText("Plot of C1<");
    const double values[] = {4, 5, 6};
    const INT4 temp = mStoreTempColumn(values, 3);
    mResetGraphRequest();
    mAddGraphToRequest(1, temp, 3, DRAWER_PLOT);
    mAddGraphToRequest(1, temp, 2, DRAWER_PLOT);
    mBeginRequestRecords();
    mAddTextRecord("Plot of C1<");
    mAddValueListItem(1072, {1.3});
    mRunPlotRequest();
    mCloseGraphRequest();
    const std::vector<DrawnGraph>& drawn = mDrawnGraphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].requestText, "Plot of C1");
    EXPECT_EQ(drawn[0].data, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(drawn[1].data, (std::vector<double>{4, 5}));
    EXPECT_EQ(drawn[1].dimension[0].indexFlag, 1);
    ASSERT_EQ(drawn[0].records.size(), 2u);
    EXPECT_EQ(drawn[0].records[1], (GraphRecord{GREC_TEXT, {}, "Plot of C1", {{1072, {1.3}, ""}}}));
    EXPECT_EQ(g_GraphNumber, 3);
}

// ---- attribute choice of group n

struct ListCase {
    const char* name;
    INT4 item;
    std::vector<double> list;
    INT4 group, flag;
};

class AttributeChoiceTest : public GraphRequestTest {
protected:
    // One record with the list item, read into the attribute lists.
    void load(INT4 code, INT4 item, const std::vector<double>& values) {
        const INT4 x = begin();
        INT4 last = x;
        const double xs[] = {0};
        mAddArrayPairRecord(last, code, 1, xs, xs, g_CellStore);
        mAddValueListItem(last, item, static_cast<INT4>(values.size()), values.data(), g_CellStore);
        mLoadRecordAttributes(code, last, g_CellStore);
    }
};

TEST_F(AttributeChoiceTest, LineTypes) {
    struct Case {
        std::vector<double> list;
        INT4 group, flag, type, changed;
    };
    for (const Case& c : {Case{{3, 4, 5}, 5, 1, 4, 1}, Case{{3, 4, 5}, 5, 0, 1, 1},
                          Case{{3, 4, 5}, 3, 1, 5, 1}, Case{{3, 4, 5}, 6, 1, 5, 1}, Case{{2, 0}, 2, 1, 0, 0},
                          Case{{9}, 1, 1, 1, 1}, Case{{-2}, 1, 1, 1, 1}}) {
        load(GREC_LINES, 103, c.list);
        INT4 changed = -1;
        mSelectLineAttrs(c.group, c.flag, changed, g_CellStore);
        EXPECT_EQ(g_GraphDraw.current.lineType, c.type) << c.group << " " << c.flag;
        EXPECT_EQ(changed, c.changed) << c.group << " " << c.flag;
        mCloseGraphRequest();
    }
}

TEST_F(AttributeChoiceTest, AGroupWithoutALineSetsNoColourOrSize) {
    const INT4 x = begin();
    INT4 last = x;
    const double xs[] = {0}, types[] = {1, 0}, colours[] = {2, 3};
    mAddArrayPairRecord(last, GREC_LINES, 1, xs, xs, g_CellStore);
    mAddValueListItem(last, 103, 2, types, g_CellStore);
    mAddValueListItem(last, 104, 2, colours, g_CellStore);
    mLoadRecordAttributes(GREC_LINES, last, g_CellStore);
    INT4 changed = 0;
    mSelectLineAttrs(2, 1, changed, g_CellStore);
    EXPECT_EQ(g_GraphDraw.current.lineType, 0);
    EXPECT_EQ(g_GraphDraw.current.lineColor, 1);
    mSelectLineAttrs(1, 1, changed, g_CellStore);
    EXPECT_EQ(changed, ATTR_LINE_TYPE + ATTR_LINE_COLOR);
    EXPECT_EQ(g_GraphDraw.current.lineColor, 2);
}

TEST_F(AttributeChoiceTest, MarkerTypesAreMappedToTheKitsSymbols) {
    struct Case {
        double type;
        INT4 flag, want;
    };
    for (const Case c : {Case{1, 1, 4}, Case{2, 1, 2}, Case{3, 1, 5}, Case{4, 1, 3}, Case{5, 1, 1},
                         Case{7, 1, 7}, Case{31, 1, 6}, Case{1, 0, 6}, Case{0, 1, 0}}) {
        load(GREC_SYMBOLS, 100, {c.type});
        INT4 changed = 0;
        mSelectSymbolAttrs(1, c.flag, changed, g_CellStore);
        EXPECT_EQ(g_GraphDraw.current.markerType, c.want) << c.type << " " << c.flag;
        mCloseGraphRequest();
    }
}

TEST_F(AttributeChoiceTest, AListPastTheStoresTopGivesNoValue) {
    // the lists of a request that ended point at freed cells; entries past the top are not read
    // (far past it the store has no pages: reading would crash)
    const INT4 top = g_CellStoreState.top;
    g_CellStore.setReal(top, 4);
    struct Case {
        INT4 count, index, group, flag;
        bool found;
    };
    for (const Case c :
         {Case{1, top - 1, 1, 1, true}, Case{2, top - 2, 2, 1, true}, Case{2, top - 2, 4, 1, true},
          Case{1, top, 1, 1, false}, Case{3, top - 2, 3, 1, false}, Case{1, 2100000000, 1, 1, false},
          Case{5, 2146000000, 3, 1, false}}) {
        bool found = !c.found;
        const double v =
            mChooseListValue(GraphAttrList{c.count, c.index}, c.group, c.flag, found, g_CellStore);
        EXPECT_EQ(found, c.found) << c.count << " " << c.index << " " << c.group;
        EXPECT_EQ(v, c.found ? 4.0 : 0.0) << c.count << " " << c.index << " " << c.group;
    }
    // a stale marker list leaves the default marker
    g_GraphDraw.attrs.markerType = GraphAttrList{1, 2100000000};
    INT4 changed = 0;
    mSelectSymbolAttrs(1, 1, changed, g_CellStore);
    EXPECT_EQ(g_GraphDraw.current.markerType, g_GraphDraw.defaults.markerType);
}

TEST_F(AttributeChoiceTest, FillTypesGiveStyleAndPattern) {
    struct Case {
        double type;
        INT4 flag, style, pattern;
    };
    for (const Case c :
         {Case{0, 1, 4, 0}, Case{1, 1, 1, 0}, Case{2, 1, 3, 4}, Case{4, 1, 3, 6}, Case{5, 1, 3, 1},
          Case{8, 1, 3, 7}, Case{9, 1, 3, 8}, Case{10, 1, 1, 4}, Case{2, 0, 1, 0}}) {
        load(GREC_POLYGON, 110, {c.type});
        INT4 changed = 0;
        mSelectFillAttrs(1, c.flag, changed, g_CellStore);
        EXPECT_EQ(g_GraphDraw.current.fillStyle, c.style) << c.type;
        EXPECT_EQ(g_GraphDraw.current.fillPattern, c.pattern) << c.type;
        mCloseGraphRequest();
    }
}

TEST_F(AttributeChoiceTest, TextSizeAndColour) {
    const INT4 x = begin();
    INT4 last = x;
    mAddLabelRecord(last, 0, 0, "t<", g_CellStore);
    const double sizes[] = {2, 0};
    mAddValueListItem(last, 1072, 2, sizes, g_CellStore);
    mLoadRecordAttributes(GREC_LABEL, last, g_CellStore);
    INT4 changed = 0;
    mSelectTextAttrs(2, 1, changed, g_CellStore);
    EXPECT_DOUBLE_EQ(g_GraphDraw.current.textHeight, 0.041175);
    EXPECT_EQ(changed & ATTR_TEXT_COLOR, 0);                       // no colour list: the kit's colour stays
    EXPECT_EQ(changed & ATTR_TEXT_PRECISION, ATTR_TEXT_PRECISION); // precision 2 after the reset
    mSelectTextAttrs(1, 1, changed, g_CellStore);
    EXPECT_DOUBLE_EQ(g_GraphDraw.current.textHeight, 2 * 0.041175);
    EXPECT_EQ(g_GraphDraw.current.textAlignment[0], -1); // unset alignment: (-1, 0)
}

// ---- the loader

TEST_F(GraphRequestTest, LoaderRefusesUnknownCodesAndLoadsNothingForCode60) {
    const INT4 x = begin();
    INT4 last = x;
    mAddTwoWordRecord(last, 60, 0, 0, g_CellStore);
    g_GraphDraw.titlePlacement = 7;
    mLoadRecordAttributes(60, last, g_CellStore);
    EXPECT_EQ(g_GraphDraw.titlePlacement, 7);
    EXPECT_EQ(mGetErrorCount(), 0);
    mLoadRecordAttributes(99, last, g_CellStore);
    EXPECT_GT(mGetErrorCount(), 0);
}

TEST_F(GraphRequestTest, LoaderPlacesTitlesAndFootnotes) {
    struct Case {
        INT4 code;
        INT4 item; // 0: none
        INT4 title, footnote;
    };
    for (const Case c : {Case{34, 1082, 1, -1}, Case{34, 1080, -1, -1}, Case{34, 0, 0, -1},
                         Case{36, 1081, 0, 0}, Case{36, 0, 0, -1}}) {
        const INT4 x = begin();
        INT4 last = x;
        mAddTextRecord(last, "Title<", g_CellStore);
        mSetRequestWord(last, 0, c.code, g_CellStore);
        if (c.item != 0)
            mAddFlagItem(last, c.item, g_CellStore);
        mAddValueListItem(last, 1072, 1, std::vector<double>{1.5}.data(), g_CellStore);
        mLoadRecordAttributes(c.code, last, g_CellStore);
        EXPECT_EQ(g_GraphDraw.titlePlacement, c.title) << c.code << " " << c.item;
        EXPECT_EQ(g_GraphDraw.footnotePlacement, c.footnote) << c.code << " " << c.item;
        EXPECT_EQ(g_GraphDraw.attrs.textSize.count, 1);
        mCloseGraphRequest();
    }
}

TEST_F(GraphRequestTest, LoaderConnectStyleLastOneWins) {
    const INT4 x = begin();
    INT4 last = x;
    mAddTwoWordRecord(last, GREC_CONNECT, 0, 0, g_CellStore);
    mAddOneWordItem(last, 520, 1, g_CellStore);
    mAddFlagItem(last, 523, g_CellStore);
    mAddOneWordItem(last, GITEM_ORDER, 2, g_CellStore);
    mLoadRecordAttributes(GREC_CONNECT, last, g_CellStore);
    EXPECT_EQ(g_GraphDraw.connect.step, -9);
    EXPECT_EQ(g_GraphDraw.connect.style, M);
    EXPECT_EQ(g_GraphDraw.connect.order, 2);
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(GraphRequestTest, LoaderFillsTheSymbolLists) {
    const INT4 x = begin();
    INT4 last = x;
    mAddTwoWordRecord(last, GREC_SYMBOL_ELEMENT, 0, 0, g_CellStore);
    const double types[] = {1, 2}, colours[] = {3}, sizes[] = {0.5, 1, 2};
    mAddCode505ListItem(last, 2, types, g_CellStore);
    mAddValueListItem(last, 506, 1, colours, g_CellStore);
    mAddValueListItem(last, 507, 3, sizes, g_CellStore);
    mAddFlagItem(last, 503, g_CellStore);
    mLoadRecordAttributes(GREC_SYMBOL_ELEMENT, last, g_CellStore);
    const SymbolElementState& s = g_GraphDraw.symbol;
    EXPECT_EQ(list(s.type.count, s.type.index), (std::vector<double>{1, 2}));
    EXPECT_EQ(list(s.color.count, s.color.index), (std::vector<double>{3}));
    EXPECT_EQ(list(s.size.count, s.size.index), (std::vector<double>{0.5, 1, 2}));
    EXPECT_EQ(s.median, 1);
    EXPECT_EQ(s.individual, 0);
}

TEST_F(GraphRequestTest, LoaderStopsAtAnItemTheRecordDoesNotAccept) {
    const INT4 x = begin();
    INT4 last = x;
    mAddCode26Record(last, 1, 0, 10, g_CellStore);
    mAddFlagItem(last, 106, g_CellStore);
    mAddFlagItem(last, GITEM_INDIVIDUAL, g_CellStore); // not an axis item
    mAddFlagItem(last, 108, g_CellStore);
    mLoadRecordAttributes(GREC_AXIS, last, g_CellStore);
    EXPECT_EQ(g_GraphDraw.axis.axis, 1);
    EXPECT_EQ(g_GraphDraw.axis.end, 10);
    EXPECT_EQ(g_GraphDraw.axis.noLine, 1);
    EXPECT_EQ(g_GraphDraw.axis.noLabel, 0);
    EXPECT_GT(mGetErrorCount(), 0);
}

TEST_F(GraphRequestTest, ClampAndInterpolate) {
    EXPECT_EQ(mClampValue(5, 0, 1), 1);
    EXPECT_EQ(mClampValue(-5, 0, 1), 0);
    EXPECT_EQ(mClampValue(0.5, 0, 1), 0.5);
    EXPECT_EQ(mLinearInterpolate(2, 1, 3, 10, 30), 20);
}

} // namespace
} // namespace ksxtest

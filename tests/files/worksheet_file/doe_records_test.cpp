// The design-of-experiments records: which records a design state writes and in which order,
// round trips of every record kind, the older layouts, blocks shorter or longer than their size,
// and counts that lie.
#include "files/worksheet_file/doe_records.h"
#include "worksheet_file_fixture.h"

#include <functional>

using namespace ksxtest;

namespace {

CmDOEBlock pattern(size_t size, uint8_t seed) {
    CmDOEBlock block(size);
    for (size_t i = 0; i < size; ++i)
        block[i] = static_cast<uint8_t>(seed + i * 7);
    return block;
}

class DoeRecordTest : public WorksheetFileTest {
protected:
    CmDOEObj& design() { return sheet->mGetDesign(); }
    std::vector<int32_t> writtenTypes() {
        EXPECT_EQ(mWriteWorksheetToFile(*sheet, path("doe.ksw"), WORKSHEET_FILE_13), 0);
        const std::vector<int32_t> all = recordTypes(streamBytes(path("doe.ksw")));
        return std::vector<int32_t>(all.begin() + 4, all.end());
    }
    // Reads one record into the worksheet's design state; the result and whether the stream
    // stood at the record's end afterwards.
    host::HRESULT readOne(const std::string& bytes, bool* atEnd = nullptr) {
        MemoryIStream io(bytes);
        std::unique_ptr<CmDoeRecord> record =
            mNewDoeRecord(static_cast<INT4>(WorksheetFileTest::wsrecU4(bytes, 0)));
        EXPECT_NE(record, nullptr);
        record->mSetWorksheet(sheet);
        const host::HRESULT result = record->mRead(&io.stream, 0);
        if (atEnd) {
            uint64_t at = 0;
            io.stream.Seek(0, ZSTREAM_SEEK_CUR, &at);
            *atEnd = at == bytes.size();
        }
        return result;
    }
    void fullDesign(bool custom) {
        design().designBlock = pattern(CmDOEObj::kDesignBlockSize, 1);
        if (custom)
            design().customBlock = pattern(CmDOEObj::kCustomBlockSize, 2);
        design().hasTermNames = true;
        design().termNames = {CmString("A"), CmString(""), CmString("AB")};
        design().analysis.block = pattern(CmDOEObj::kAnalysisBlockSize, 3);
        CmDOEFittedModel model{4, true, CmString("A B AB"), {1, 0, 1}, false, {CmString("A"), CmString("B")}};
        design().analysis.factorial.entries = {model, model};
        design().analysis.surface.entries = {model};
        design().analysis.model = {9, 8, 7};
        design().modelList = {1, 2, 3, 4};
        design().plotBlocks[22] = pattern(1376, 4);
        design().plotBlocks[26] = pattern(2128, 5);
        design().plotBlocks[40] = pattern(2968, 6);
        design().hasOptimizer = true;
        CmMROptSettings& o = design().optimizer;
        o.flags = {1, 0, 1, 1, 0, 1};
        o.integers = {1, 2, 3, 4, 5};
        o.responses.assign(2, {});
        o.responses[1][155] = 42;
        o.texts = {CmString("target"), CmString("")};
        o.further = {7, 8, 9};
        o.map[3] = {1, 2, 3, 4, 5, 6, 7, 8};
    }
};

TEST_F(DoeRecordTest, RecordsFollowTheDesignState) {
    struct Case {
        const char* what;
        std::function<void(CmDOEObj&)> set;
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"no design", [](CmDOEObj&) {}, {}},
        {"design without analysis",
         [](CmDOEObj& d) {
             d.designBlock = pattern(CmDOEObj::kDesignBlockSize, 1);
             d.plotBlocks[23] = pattern(1376, 1);
             d.plotBlocks[33] = pattern(2968, 1);
             d.modelList = {1};
         },
         {20, 23, 33}},
        {"custom design with analysis and model",
         [](CmDOEObj& d) {
             d.designBlock = pattern(CmDOEObj::kDesignBlockSize, 1);
             d.customBlock = pattern(CmDOEObj::kCustomBlockSize, 1);
             d.analysis.block = pattern(CmDOEObj::kAnalysisBlockSize, 1);
             d.analysis.model = {1};
             d.modelList = {1};
             d.plotBlocks[22] = pattern(1376, 1);
             d.hasOptimizer = true;
         },
         {28, 29, 38, 37, 22, 39}},
        {"taguchi with analysis, no prediction",
         [](CmDOEObj& d) {
             d.taguchiDesign = {1};
             d.taguchiAnalysis = {2};
         },
         {30, 31}},
        {"taguchi prediction needs its analysis",
         [](CmDOEObj& d) {
             d.taguchiDesign = {1};
             d.taguchiPredict = {2};
         },
         {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        design() = CmDOEObj{};
        c.set(design());
        EXPECT_EQ(writtenTypes(), c.types);
    }
}

TEST_F(DoeRecordTest, DesignStatesRoundTrip) {
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom design" : "design");
        design() = CmDOEObj{};
        fullDesign(custom);
        ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("d.ksw"), WORKSHEET_FILE_13), 0);
        target = freshTarget();
        ASSERT_EQ(mReadWorksheetFromFile(*target, path("d.ksw")), 0);
        EXPECT_TRUE(target->mGetDesign() == design());
        mRemoveWorksheet(3);
    }
    design() = CmDOEObj{};
    design().taguchiDesign = {1, 2};
    design().taguchiAnalysis = {3};
    design().taguchiPredict = {4, 5, 6};
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("t.ksw"), WORKSHEET_FILE_13), 0);
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("t.ksw")), 0);
    EXPECT_TRUE(target->mGetDesign() == design());
    // The previous release's form carries no design.
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("12.ksw"), WORKSHEET_FILE_12), 0);
    EXPECT_EQ(recordTypes(streamBytes(path("12.ksw"))).size(), 4u);
}

TEST_F(DoeRecordTest, PlotBlocksShorterOrLongerThanTheirSize) {
    const CmDOEBlock full = pattern(2128, 9);
    struct Case {
        const char* what;
        std::string bytes;
        INT4 type;
        size_t filled; // bytes taken from the record; the rest of the block is zero
    };
    const std::string b1376(reinterpret_cast<const char*>(full.data()), 1376);
    const Case cases[] = {
        {"length word 1000", record(22, le4(1000) + b1376.substr(0, 1000)), 22, 1000},
        {"longer block cut", record(23, le4(1500) + b1376 + std::string(124, 'x')), 23, 1376},
        {"length word past the record", record(24, le4(1376) + b1376.substr(0, 10)), 24, 10},
        {"older type 13 of 1396 bytes",
         record(13, std::string(reinterpret_cast<const char*>(full.data()), 1384)), 25, 1384},
        {"older type 10", record(10, b1376.substr(0, 600)), 22, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        design().plotBlocks.clear();
        bool atEnd = false;
        ASSERT_EQ(readOne(c.bytes, &atEnd), 0);
        EXPECT_TRUE(atEnd);
        ASSERT_EQ(design().plotBlocks.count(c.type), 1u);
        const CmDOEBlock& block = design().plotBlocks[c.type];
        ASSERT_EQ(block.size(), static_cast<size_t>(mPlotBlockSize(c.type, kDoeLayout)));
        for (size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(block[i], i < c.filled ? full[i] : 0) << i;
    }
    EXPECT_EQ(readOne(record(22, le4(-1))), 1);
}

TEST_F(DoeRecordTest, OlderDesignRecords) {
    const auto older = [](int32_t designType) {
        CmDOEBlock block = pattern(12928, 3);
        const std::string type = le4(designType);
        std::copy(type.begin(), type.end(), block.begin() + CmDOEObj::kDesignTypeOffset);
        return record(8, std::string(block.begin(), block.end()) + le4(1) + counted("AB"));
    };
    ASSERT_EQ(readOne(older(2)), 0);
    ASSERT_TRUE(design().mHasDesign());
    EXPECT_EQ(design().designBlock[12847], pattern(12928, 3)[12847]);
    EXPECT_EQ(design().designBlock[12848], 0); // the 80 trailing bytes are dropped
    const std::string version(design().designBlock.end() - 23, design().designBlock.end() - 10);
    EXPECT_EQ(version, "DOE_VERSION_2");
    EXPECT_EQ(design().termNames, std::vector<CmString>{CmString("AB")});
    for (int32_t unusable : {5, 6, 8}) {
        design() = CmDOEObj{};
        bool atEnd = false;
        EXPECT_EQ(readOne(older(unusable), &atEnd), 0);
        EXPECT_TRUE(atEnd);
        EXPECT_FALSE(design().mHasDesign());
    }
    // A damaged older record is ignored; a damaged current one fails.
    EXPECT_EQ(readOne(record(8, std::string(10, 'x'))), 0);
    EXPECT_EQ(readOne(record(20, le4(18840) + std::string(100, 'x'))), 1);
    EXPECT_EQ(readOne(record(20, le4(4) + "abcd" + le4(1 << 29))), 1);
    // The custom design record never fails once its frame is sound.
    EXPECT_EQ(readOne(record(28, le4(-4))), 0);
    EXPECT_EQ(readOne(record(16, le4(0))), 0);
    EXPECT_FALSE(design().mHasCustomDesign());
}

TEST_F(DoeRecordTest, AnalysisAndOptimizerCounts) {
    const std::string block = le4(5392) + std::string(5392, '\x01');
    struct Case {
        const char* what;
        std::string bytes;
        host::HRESULT result;
        size_t factorial;
    };
    const std::string entry = le4(3) + le4(1) + counted("A") + le4(2) + le4(1) + le4(0) + le4(0) + le4(0);
    const Case cases[] = {
        {"one entry", record(21, block + le4(1) + le4(1) + entry + le4(2) + le4(0)), 0, 1},
        {"no tables", record(21, block), 0, 0},
        {"unknown section ends the tables", record(21, block + le4(7) + le4(1) + entry), 0, 0},
        {"entry count past the record", record(21, block + le4(1) + le4(1000) + entry), 1, 0},
        {"term count past the record",
         record(21, block + le4(1) + le4(1) + le4(3) + le4(1) + counted("A") + le4(1 << 28)), 1, 0},
        {"older analysis block", record(9, std::string(4320, '\x02') + le4(1) + le4(1) + entry), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        design() = CmDOEObj{};
        EXPECT_EQ(readOne(c.bytes), c.result);
        if (c.result == 0) {
            EXPECT_EQ(design().analysis.factorial.entries.size(), c.factorial);
        }
    }
    // An optimizer record that ends after its text list keeps the trailing defaults.
    design() = CmDOEObj{};
    const std::string shortOptimizer =
        record(39, le4(1) + le4(0) + le4(0) + le4(0) + le4(1) + le4(5) + le4(6) + le4(7) + le4(8) + le4(9) +
                       le4(0) + le4(1) + counted("y"));
    ASSERT_EQ(readOne(shortOptimizer), 0);
    EXPECT_TRUE(design().hasOptimizer);
    EXPECT_EQ(design().optimizer.integers[4], 9);
    EXPECT_EQ(design().optimizer.flags[0], 0);
    EXPECT_EQ(design().optimizer.texts, std::vector<CmString>{CmString("y")});
    EXPECT_EQ(readOne(record(19, std::string(40, '\0') + le4(1 << 20))), 1); // responses past the record
}

} // namespace

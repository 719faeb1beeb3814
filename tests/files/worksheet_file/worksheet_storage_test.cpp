// The compound worksheet file: the records a worksheet writes and their order, byte-exact round
// trips through real compound files, the previous release's form, the reader's handling of
// unknown, damaged and out-of-range records, DDE link records, and opening a damaged file while
// another worksheet is open.
#include "dde/dde_links.h"
#include "files/worksheet_file/flat_form.h"
#include "files/worksheet_file/header_record.h"
#include "files/worksheet_file/portable_form.h"
#include "worksheet/cell_store.h"
#include "worksheet_file_fixture.h"

#include <fstream>
#include <sstream>

using namespace ksxtest;

namespace {

// The stream without the time of writing (bytes 32 to 35 of the header).
std::string withoutTime(std::string bytes) {
    if (bytes.size() >= 36)
        bytes.replace(32, 4, 4, '\0');
    return bytes;
}

void expectSameContent(const CmWorksheet& a, const CmWorksheet& b, bool descriptions = true) {
    for (INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        for (INT4 n = 1; n <= 10; ++n) {
            const CmVariable* x = a.mFindVariable(n, kind);
            const CmVariable* y = b.mFindVariable(n, kind);
            const bool xUsed = x != nullptr && x->mIsInUse();
            const bool yUsed = y != nullptr && y->mIsInUse();
            ASSERT_EQ(xUsed, yUsed) << "kind " << kind << " number " << n;
            if (!xUsed)
                continue;
            EXPECT_EQ(x->mGetName(true), y->mGetName(true));
            if (descriptions) {
                EXPECT_EQ(x->mGetDescription(), y->mGetDescription());
            }
            EXPECT_EQ(x->mGetFormatClass(), y->mGetFormatClass());
            ASSERT_EQ(x->cmVarData.mGetRowCt(), y->cmVarData.mGetRowCt());
            ASSERT_EQ(x->cmVarData.mGeteDataType(), y->cmVarData.mGeteDataType());
            for (INT4 c = 1; c <= x->cmVarData.mGetColCt(); ++c)
                for (INT4 r = 1; r <= x->cmVarData.mGetRowCt(); ++r) {
                    if (x->cmVarData.mGeteDataType() == TEXT_DATA) {
                        CmString s, t;
                        x->cmVarData.mGetTextString(r, c, s);
                        y->cmVarData.mGetTextString(r, c, t);
                        EXPECT_EQ(s, t);
                    } else {
                        EXPECT_EQ(x->cmVarData.mGetNumeric(r, c), y->cmVarData.mGetNumeric(r, c));
                    }
                }
        }
    }
}

TEST_F(WorksheetFileTest, EmptyWorksheetWritesHeaderExtentDescriptionAndWindow) {
    sheet->mSetTitle("Empty", false);
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("empty.ksw"), WORKSHEET_FILE_13), 0);
    const std::string bytes = streamBytes(path("empty.ksw"));
    EXPECT_EQ(recordTypes(bytes), (std::vector<int32_t>{1, 5, 6, 7}));
    EXPECT_EQ(bytes.substr(0, 32), le4(1) + le4(36) + le4(12) + le4(0) + "KSX13   WIN     ");
    EXPECT_EQ(bytes.substr(36, 32), le4(5) + le4(32) + le4(12) + le4(0) + le4(0) + le4(0) + le4(0) + le4(0));
    EXPECT_EQ(bytes.substr(68, 12 + 4 + 5 + 12), record(6, counted("Empty") + le4(0) + le4(0) + le4(0)));
    EXPECT_TRUE(mIsCurrentReleaseFile(path("empty.ksw")));
}

TEST_F(WorksheetFileTest, FileIsARealCompoundFileWithTheWorksheetStream) {
    fillSource();
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("rich.ksw"), WORKSHEET_FILE_13), 0);
    EXPECT_EQ(host::isStorageFile(path("rich.ksw")), host::S_OK);
    EXPECT_FALSE(std::filesystem::exists(path("rich.ksw.new")));
    host::Storage* storage = nullptr;
    ASSERT_EQ(host::openStorageFile(path("rich.ksw"), host::STGM_READ, &storage), 0);
    EXPECT_EQ(storage->classId().text(), "{DE9268E2-30F8-11D0-9A73-00A024C92FF4}");
    const std::vector<host::StorageElement> elements = storage->elements();
    storage->release();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, "Worksheet");
    EXPECT_FALSE(elements[0].isStorage);
    EXPECT_EQ(elements[0].size, streamBytes(path("rich.ksw")).size());
}

TEST_F(WorksheetFileTest, RichWorksheetRoundTripsByteExact) {
    fillSource();
    sheet->mGetWindowSettings().i4CurrentColumn = 5;
    sheet->mGetWindowSettings().sDataFont = CmString("Courier New");
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("a.ksw"), WORKSHEET_FILE_13), 0);
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("a.ksw")), 0);
    expectSameContent(*sheet, *target);
    EXPECT_EQ(target->mGetCreator(), "A. Smith");
    EXPECT_EQ(target->mGetComments(), "two\nlines");
    EXPECT_EQ(target->mGetWindowSettings(), sheet->mGetWindowSettings());
    CmString text;
    target->mFindVariable(3, CONSTANT_VARIABLE)->cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text, "maybe");
    EXPECT_EQ(target->mFindVariable(2, COLUMN_VARIABLE)->cmVarData.mGetTextRank(CmString("Mid")), 2);
    UINT4 pattern[3];
    target->mFindVariable(5, COLUMN_VARIABLE)->mGetFormat()->mGetPattern(pattern);
    EXPECT_EQ(pattern[1], 0x9ABCDEF0u);
    // Written again under the source's title, the read worksheet gives the same bytes.
    sheet->mSetTitle("Source", false);
    target->mSetTitle("Plant data", false);
    ASSERT_EQ(target->mGetTitle(), "Plant data");
    ASSERT_EQ(mWriteWorksheetToFile(*target, path("b.ksw"), WORKSHEET_FILE_13), 0);
    EXPECT_EQ(withoutTime(streamBytes(path("a.ksw"))), withoutTime(streamBytes(path("b.ksw"))));
}

// A worksheet whose stream passes what the 512-byte form holds (the thresholds lowered here) is
// written in the large form, and reads back as the same worksheet and the same stream.
TEST_F(WorksheetFileTest, WorksheetPastTheSmallFormIsSavedInTheLargeForm) {
    fillSource();
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("small.ksw"), WORKSHEET_FILE_13), 0);
    const host::CompoundFormThresholds saved = host::compoundFormThresholds();
    const uint64_t bytes = streamBytes(path("small.ksw")).size();
    host::setCompoundFormThresholds({bytes - 1, bytes - 1});
    const host::HRESULT written = mWriteWorksheetToFile(*sheet, path("large.ksw"), WORKSHEET_FILE_13);
    host::setCompoundFormThresholds(saved);
    ASSERT_EQ(written, 0);
    std::ifstream in(path("large.ksw"), std::ios::binary);
    char header[32] = {};
    in.read(header, sizeof header);
    EXPECT_EQ(header[0x1E], 12) << "4096-byte sectors";
    EXPECT_EQ(withoutTime(streamBytes(path("large.ksw"))), withoutTime(streamBytes(path("small.ksw"))));
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("large.ksw")), 0);
    expectSameContent(*sheet, *target);
}

// The current worksheet is written from the cells where the store holds them. Its file is the
// one the same worksheet writes once it is no longer current, and the columns written keep their
// cells, and a change made after writing, when the worksheet stops being current.
TEST_F(WorksheetFileTest, CurrentWorksheetWritesWhatItsObjectsWriteLater) {
    g_VariableStoreCalls = kCellStoreCalls; // the cells of the current worksheet in the real store
    CmWorksheet* current = mFindWorksheet(1);
    ASSERT_EQ(mGetCurrentWorksheet(), current);
    const double c1[] = {1.5, kMissingValue, -2.25, 1e300, 7};
    current->mGetVariable(1, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(5, 1, c1, true);
    const CmString texts[] = {"Low", "High", "Mid"};
    current->mGetVariable(2, COLUMN_VARIABLE)->cmVarData.mSetTextValues(3, 1, texts, 4, true);
    const double c4[] = {10, 20};
    current->mGetVariable(4, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(2, 1, c4, true);
    current->mGetVariable(1, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 0.5, true);
    const double cells[] = {1, 2, 3, 4};
    current->mGetVariable(1, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(2, 2, cells, true);
    current->mSetTitle("Current", false);
    ASSERT_NE(current->mFindVariable(1, COLUMN_VARIABLE)->cmVarData.mGetStoreOffset(), 0);
    ASSERT_EQ(mWriteWorksheetToFile(*current, path("current.ksw"), WORKSHEET_FILE_13), 0);
    // A cell changed after writing is kept with the rest when the worksheet stops being current.
    current->mGetVariable(4, COLUMN_VARIABLE)->cmVarData.mSetNumeric(2, 1, 25, true);
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    ASSERT_EQ(mFindWorksheet(1)->mFindVariable(4, COLUMN_VARIABLE)->cmVarData.mGetNumeric(2, 1), 25);
    current->mGetVariable(4, COLUMN_VARIABLE)->cmVarData.mSetNumeric(2, 1, 20, true);
    ASSERT_EQ(mWriteWorksheetToFile(*current, path("later.ksw"), WORKSHEET_FILE_13), 0);
    EXPECT_EQ(withoutTime(streamBytes(path("current.ksw"))), withoutTime(streamBytes(path("later.ksw"))));
    const CmVariableData& first = current->mFindVariable(1, COLUMN_VARIABLE)->cmVarData;
    ASSERT_EQ(first.mGetRowCt(), 5);
    for (INT4 r : {1, 3, 5})
        EXPECT_EQ(first.mGetNumeric(r, 1), c1[r - 1]);
    // A cell too large for data reads as missing, as it was written.
    EXPECT_EQ(first.mGetNumeric(4, 1), kMissingValue);
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("current.ksw")), 0);
    expectSameContent(*current, *target);
}

TEST_F(WorksheetFileTest, SameContentSurvivesEachForm) {
    fillSource();
    variable(3, CONSTANT_VARIABLE)->mErase(false); // the flat single form keeps no text constants
    // Compound.
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("w.ksw"), WORKSHEET_FILE_13), 0);
    CmWorksheet* fromCompound = freshTarget(3);
    ASSERT_EQ(mReadWorksheetFromFile(*fromCompound, path("w.ksw")), 0);
    expectSameContent(*sheet, *fromCompound);
    // Flat, double precision.
    std::ostringstream flat;
    ASSERT_EQ(mWriteFlatForm(*sheet, flat, 1), 0);
    CmWorksheet* fromFlat = freshTarget(4);
    std::istringstream flatIn(flat.str());
    ASSERT_EQ(mReadFlatForm(*fromFlat, flatIn), 0);
    expectSameContent(*fromCompound, *fromFlat, false); // the flat form keeps no variable descriptions
    // Portable.
    std::ostringstream portable;
    ASSERT_EQ(mWritePortableForm(*sheet, portable), 0);
    CmWorksheet* fromPortable = freshTarget(5);
    std::istringstream portableIn(portable.str());
    ASSERT_EQ(mReadPortableForm(*fromPortable, portableIn), 0);
    for (INT4 n : {1, 2, 5})
        EXPECT_EQ(fromPortable->mFindVariable(n, COLUMN_VARIABLE)->cmVarData.mGetRowCt(),
                  sheet->mFindVariable(n, COLUMN_VARIABLE)->cmVarData.mGetRowCt());
    EXPECT_EQ(fromPortable->mFindVariable(2, MATRIX_VARIABLE)->cmVarData.mGetNumeric(2, 3), 6);
}

TEST_F(WorksheetFileTest, TimesAfter2038AreKeptAsUnsignedSeconds) {
    struct Case {
        std::time_t time;
        uint32_t stored;
    };
    const Case cases[] = {
        {0, 0u},
        {2147483647, 0x7FFFFFFFu},
        {2208988800, 2208988800u},   // 1 January 2040
        {4294967295LL, 0xFFFFFFFFu}, // the last second the field holds (2106)
        {4294967296LL, 0xFFFFFFFFu}, // later times keep the last one
        {-5, 0u},
    };
    for (const Case& c : cases) {
        CmWorksheetHeaderRecord header;
        header.mSetWorksheet(sheet);
        header.mSetSavedTime(c.time);
        MemoryIStream io;
        ASSERT_EQ(header.mWrite(&io.stream, 0), 0);
        EXPECT_EQ(io.bytes().substr(32), le4(static_cast<int32_t>(c.stored))) << c.time;
        io.rewind();
        CmWorksheetHeaderRecord back;
        back.mSetWorksheet(sheet);
        ASSERT_EQ(back.mRead(&io.stream, 0), 0);
        EXPECT_EQ(sheet->mGetFileTime(), static_cast<std::time_t>(c.stored));
    }
}

TEST_F(WorksheetFileTest, ReaderWalksTheStream) {
    const std::string column4000 = [&] {
        CmVariable* c = variable(4000, COLUMN_VARIABLE);
        const double v[] = {7, 8};
        c->cmVarData.mSetNumericValues(2, 1, v, true);
        MemoryIStream io;
        EXPECT_EQ(c->mWriteRecord(&io.stream, 0), 0);
        return io.bytes();
    }();
    std::string column4001 = column4000;
    column4001.replace(12, 4, le4(4001));
    const std::string creator = record(6, counted("T") + counted("me") + counted("") + counted(""));
    struct Case {
        const char* what;
        std::string stream;
        host::HRESULT result;
        bool note;
        bool creatorRead;
    };
    const Case cases[] = {
        {"header only", headerRecord(), 0, false, false},
        {"type 0 skipped", headerRecord() + record(0, "abc") + creator, 0, true, true},
        {"type 41 skipped", headerRecord() + record(41, std::string(20, 'x')) + creator, 0, true, true},
        {"second header skipped silently", headerRecord() + headerRecord() + creator, 0, false, true},
        {"object size below header size", headerRecord() + le4(41) + le4(12) + le4(16) + creator, 1, false,
         false},
        {"record past the stream", headerRecord() + le4(6) + le4(400) + le4(12) + creator, 1, false, false},
        {"column 4001 skipped", headerRecord() + column4001 + creator, 0, false, true},
        {"truncated header", headerRecord().substr(0, 30), 1, false, false},
        {"no header", creator, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mResetMessageCollector();
        EXPECT_EQ(readBytes(c.stream), c.result);
        EXPECT_EQ(g_MessageCollector.find(277) != nullptr, c.note);
        EXPECT_EQ(target->mGetCreator() == "me", c.creatorRead);
        EXPECT_EQ(target->mFindVariable(4000, COLUMN_VARIABLE), nullptr);
        mRemoveWorksheet(3);
    }
    // Two unknown records give one note, counted twice.
    mResetMessageCollector();
    ASSERT_EQ(readBytes(headerRecord() + record(41, "") + record(99, "") + column4000), 0);
    ASSERT_NE(g_MessageCollector.find(277), nullptr);
    EXPECT_EQ(g_MessageCollector.find(277)->repeat, 2);
    EXPECT_EQ(g_MessageCollector.find(277)->severity, NOTE_MSG);
    EXPECT_EQ(target->mFindVariable(4000, COLUMN_VARIABLE)->cmVarData.mGetNumeric(2, 1), 8);
}

TEST_F(WorksheetFileTest, ExtentBeyondTheColumnLimitShowsOneBox) {
    const std::string extent = record(5, le4(4050) + le4(3) + le4(12150) + le4(0) + le4(0));
    ASSERT_EQ(readBytes(headerRecord() + extent + extent), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("greater than 4000."), std::string::npos);
    mRemoveWorksheet(3);
    boxes.boxes.clear();
    ASSERT_EQ(readBytes(headerRecord() + record(5, le4(-1) + le4(0) + le4(0) + le4(0) + le4(0))), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u); // compared unsigned
}

TEST_F(WorksheetFileTest, DamagedVariableRecordEndsTheReadAndIsRemoved) {
    CmVariable* c = variable(2, COLUMN_VARIABLE);
    const double v[] = {1, 2, 3};
    c->cmVarData.mSetNumericValues(3, 1, v, true);
    MemoryIStream io;
    ASSERT_EQ(c->mWriteRecord(&io.stream, 0), 0);
    std::string damaged = io.bytes();
    damaged.replace(24, 4, le4(1000)); // the cell count no longer fits the record
    const std::string creator = record(6, counted("") + counted("me") + counted("") + counted(""));
    EXPECT_EQ(readBytes(headerRecord() + creator + damaged + creator), 1);
    EXPECT_EQ(target->mFindVariable(2, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(target->mGetCreator(), "me"); // what came before stays
}

// Found by flipping bytes of saved worksheets: a column whose cells are of no known kind, and a
// name whose length reaches into the bytes after it, were read as an empty column and a garbled
// name; they are damage. A column beyond the limit is left out with the box that says so.
TEST_F(WorksheetFileTest, DamagedColumnsAreNotReadSilently) {
    CmVariable* c = variable(2, COLUMN_VARIABLE);
    const double v[] = {1, 2, 3};
    c->cmVarData.mSetNumericValues(3, 1, v, true);
    c->mSetLabel(CmString("Yield"), false, true, false, true);
    MemoryIStream io;
    ASSERT_EQ(c->mWriteRecord(&io.stream, 0), 0);
    const std::string whole = io.bytes();
    const std::size_t name = whole.find("Yield");
    ASSERT_NE(name, std::string::npos);
    std::string unknownKind = whole, controlInName = whole, beyondLimit = whole;
    unknownKind.replace(16, 4, le4(0x2B01));
    controlInName[name + 2] = '\x01';
    beyondLimit.replace(12, 4, le4(0x00850002));
    struct Case {
        const char* what;
        std::string stream;
        host::HRESULT result;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"whole", whole, 0, 0},
        {"cells of an unknown kind", unknownKind, 1, 0},
        {"control character in the name", controlInName, 1, 0},
        {"column beyond the limit", beyondLimit + beyondLimit, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        boxes.boxes.clear();
        EXPECT_EQ(readBytes(headerRecord() + k.stream), k.result);
        const CmVariable* read = target->mFindVariable(2, COLUMN_VARIABLE);
        EXPECT_EQ(read != nullptr && read->mIsInUse(), k.stream == whole);
        ASSERT_EQ(boxes.boxes.size(), k.boxes);
        if (k.boxes > 0) {
            EXPECT_NE(boxes.boxes[0].text.find("greater than 4000."), std::string::npos);
        }
        mRemoveWorksheet(3);
    }
}

// A column record whose cell count and rows are both set to 0 is refused, never opened with the
// column emptied; columns that hold no rows, beside full ones, open in both compound forms.
TEST_F(WorksheetFileTest, AColumnEmptiedByItsCountsIsRefusedAColumnOfNoRowsOpens) {
    fillSource();
    variable(3, COLUMN_VARIABLE)->mSetLabel(CmString("none"), false, true, false, true);
    variable(4, COLUMN_VARIABLE)->mSetHidden(true);
    variable(6, COLUMN_VARIABLE)->mSetFormatKind(CLASS_FIXED);
    for (const INT4 form : {WORKSHEET_FILE_13, WORKSHEET_FILE_12}) {
        SCOPED_TRACE(form);
        ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("w.ksw"), form), 0);
        target = freshTarget();
        ASSERT_EQ(mReadWorksheetFromFile(*target, path("w.ksw")), 0);
        expectSameContent(*sheet, *target);
        EXPECT_EQ(target->mFindVariable(3, COLUMN_VARIABLE)->mGetName(true), "none");
        mRemoveWorksheet(3);
        const std::string whole = streamBytes(path("w.ksw"));
        for (const INT4 number : {1, 2, 5}) { // numbers, texts with a value order, dates
            std::string bytes = whole;
            size_t at = 0;
            while (wsrecU4(bytes, at) != 3 || wsrecU4(bytes, at + 12) != static_cast<uint32_t>(number))
                at += wsrecU4(bytes, at + 4);
            bytes.replace(at + 24, 4, le4(0)); // the cell count
            bytes.replace(at + 32, 4, le4(0)); // the rows
            EXPECT_EQ(readBytes(bytes), 1) << "C" << number;
            EXPECT_EQ(target->mFindVariable(number, COLUMN_VARIABLE), nullptr) << "C" << number;
            mRemoveWorksheet(3);
        }
    }
}

// Found by fuzzing: an empty value list whose item size claims 2 GB made the reader allocate it.
TEST_F(WorksheetFileTest, ListItemLargerThanTheRecordIsDamage) {
    CmVariable* c = variable(2, COLUMN_VARIABLE);
    const CmString texts[] = {"a", "b"};
    c->cmVarData.mSetTextValues(2, 1, texts, 1, true);
    MemoryIStream io;
    ASSERT_EQ(c->mWriteRecord(&io.stream, 0), 0);
    for (int offset : {40, 48}) { // the item sizes of the legal values and of the value order
        std::string damaged = io.bytes();
        ASSERT_EQ(damaged.substr(offset + 4, 4), le4(0)); // an empty list
        damaged.replace(offset, 4, le4(0x7FFFFFF0));
        EXPECT_EQ(readBytes(headerRecord() + damaged), 1) << offset;
        EXPECT_EQ(target->mFindVariable(2, COLUMN_VARIABLE), nullptr);
        mRemoveWorksheet(3);
    }
}

TEST_F(WorksheetFileTest, PreviousReleaseForm) {
    for (INT4 n : {900, 1200}) {
        const double v[] = {n * 1.0};
        variable(n, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(1, 1, v, true);
    }
    variable(3, COLUMN_VARIABLE)->mSetHidden(true); // hidden, no data, no name
    variable(4, CONSTANT_VARIABLE);                 // exists, holds nothing
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("12.ksw"), WORKSHEET_FILE_12), 0);
    const std::string old = streamBytes(path("12.ksw"));
    EXPECT_EQ(recordTypes(old), (std::vector<int32_t>{1, 5, 6, 7, 3, 2}));
    EXPECT_EQ(old.substr(48, 4), le4(900));
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("13.ksw"), WORKSHEET_FILE_13), 0);
    const std::string current = streamBytes(path("13.ksw"));
    EXPECT_EQ(recordTypes(current), (std::vector<int32_t>{1, 5, 6, 7, 3, 3, 3}));
    EXPECT_EQ(current.substr(48, 4), le4(1200));
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("12.ksw")), 0);
    EXPECT_EQ(target->mFindVariable(900, COLUMN_VARIABLE)->cmVarData.mGetNumeric(1, 1), 900);
    EXPECT_EQ(target->mFindVariable(1200, COLUMN_VARIABLE), nullptr);
}

TEST_F(WorksheetFileTest, LinkRecordsBelongToTheirWorksheetAndAreOnlyKept) {
    sheet->mSetTitle("Prices", false);
    const auto link = [](const std::string& title, char mark) {
        CmLinkRecordBytes bytes(kLinkRecordSize, 0);
        bytes[512] = static_cast<uint8_t>(mark);
        std::copy(title.begin(), title.end(), bytes.begin() + kLinkTitleOffset);
        return bytes;
    };
    mDDEAddOpenLink(link("PRICES", 'a'));
    mDDEAddOpenLink(link("Other", 'b'));
    mDDEAddOpenLink(link("prices", 'c'));
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("links.ksw"), WORKSHEET_FILE_13), 0);
    const std::string bytes = streamBytes(path("links.ksw"));
    EXPECT_EQ(recordTypes(bytes), (std::vector<int32_t>{1, 5, 6, 7, 18, 18}));
    mDDEResetLinks();
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("links.ksw")), 0);
    const auto& kept = mDDEGetLinksToReopen();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0][512], 'a');
    EXPECT_EQ(kept[1][512], 'c');
    EXPECT_EQ(mDDECountLinks(kLinkRecordSize), 0); // nothing was connected
}

TEST_F(WorksheetFileTest, ReadTitleIsMadeUniqueAmongOpenWorksheets) {
    sheet->mSetTitle("Shared", false);
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("t.ksw"), WORKSHEET_FILE_13), 0);
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("t.ksw")), 0);
    EXPECT_EQ(target->mGetTitle().str().rfind("Shared[W", 0), 0u) << target->mGetTitle().str();
}

TEST_F(WorksheetFileTest, ProbeTellsWorksheetFilesApart) {
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("good.ksw"), WORKSHEET_FILE_13), 0);
    std::ofstream(path("flat.mtw"), std::ios::binary)
        << "WORKSHEET STORED BY KESTRIX VERSION" << std::string(45, ' ');
    makeFile(path("other.ksw"), record(1, le4(0) + "OTHER   WIN     " + le4(0)));
    makeFile(path("short.ksw"), "abc");
    EXPECT_TRUE(mIsCurrentReleaseFile(path("good.ksw")));
    EXPECT_FALSE(mIsCurrentReleaseFile(path("flat.mtw")));
    EXPECT_FALSE(mIsCurrentReleaseFile(path("other.ksw")));
    EXPECT_FALSE(mIsCurrentReleaseFile(path("short.ksw")));
    EXPECT_FALSE(mIsCurrentReleaseFile(path("missing.ksw")));
}

TEST_F(WorksheetFileTest, DamagedFileLeavesTheOpenWorksheetsAlone) {
    fillSource();
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("good.ksw"), WORKSHEET_FILE_13), 0);
    std::string cut = streamBytes(path("good.ksw"));
    cut.resize(cut.size() - 5); // the last record reaches past the end
    makeFile(path("cut.ksw"), cut);
    std::ofstream(path("junk.ksw"), std::ios::binary) << std::string(600, '\x55');
    const std::string before = withoutTime(streamBytes(path("good.ksw")));
    const INT4 open = mGetWorkBook().mGetCount();
    CmWorksheet* current = mGetCurrentWorksheet();
    for (const char* file : {"cut.ksw", "junk.ksw", "missing.ksw"}) {
        SCOPED_TRACE(file);
        mResetMessageCollector();
        EXPECT_NE(mOpenWorksheetFileAsNew(path(file), 7), 0);
        EXPECT_EQ(mGetWorkBook().mGetCount(), open);
        EXPECT_EQ(mGetCurrentWorksheet(), current);
        EXPECT_EQ(mFindWorksheet(7), nullptr);
        const KsxMessageRecord* error = g_MessageCollector.find(15140);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->text.str().find(file), std::string::npos);
        ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("again.ksw"), WORKSHEET_FILE_13), 0);
        EXPECT_EQ(withoutTime(streamBytes(path("again.ksw"))), before);
    }
    ASSERT_EQ(mOpenWorksheetFileAsNew(path("good.ksw"), 7), 0);
    EXPECT_EQ(mGetWorkBook().mGetCount(), open + 1);
    EXPECT_EQ(mGetCurrentWorksheet(), current);
    expectSameContent(*sheet, *mFindWorksheet(7));
}

} // namespace

namespace ksxtest {
namespace {

// The size the plan measures is the size of the stream written, in each form the writers have.
TEST_F(WorksheetFileTest, PlanMeasuresTheStreamWritten) {
    struct Case {
        const char* name;
        bool filled;
        INT4 fileType;
    };
    for (const Case& c : {Case{"empty", false, WORKSHEET_FILE_13}, Case{"rich", true, WORKSHEET_FILE_13},
                          Case{"rich12", true, WORKSHEET_FILE_12}}) {
        if (c.filled)
            fillSource();
        const WorksheetFilePlan plan = mPlanWorksheetFile(*sheet, c.fileType);
        ASSERT_EQ(plan.result, 0) << c.name;
        ASSERT_EQ(mWriteWorksheetToFile(*sheet, path(std::string(c.name) + ".ksw"), c.fileType), 0);
        EXPECT_EQ(plan.bytes, streamBytes(path(std::string(c.name) + ".ksw")).size()) << c.name;
    }
}

// What the file cannot hold is refused before anything is written: the old file stays as it was.
// A stream up to the limit is written and reads back.
TEST_F(WorksheetFileTest, WorksheetTooLargeForTheFileIsRefusedBeforeWriting) {
    fillSource();
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("old.ksw"), WORKSHEET_FILE_13), 0);
    const std::string old = streamBytes(path("old.ksw"));
    // C1 "Yield" grows to 20 numeric cells (160 bytes).
    const double more[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    variable(1, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(20, 1, more, true);
    const WorksheetFilePlan fits = mPlanWorksheetFile(*sheet, WORKSHEET_FILE_13);
    ASSERT_EQ(fits.result, 0);
    ASSERT_GT(fits.bytes, old.size());
    struct Case {
        const char* name;
        WorksheetFileLimits limits;
        uint64_t limit;
        std::string variable;
    };
    WorksheetFileLimits stream;
    stream.stream = fits.bytes - 1;
    WorksheetFileLimits record;
    record.record = 200; // C1's record holds 160 bytes of cells and more
    for (const Case& c : {Case{"stream", stream, fits.bytes - 1, ""}, Case{"record", record, 200, "Yield"}}) {
        const WorksheetFilePlan plan = mPlanWorksheetFile(*sheet, WORKSHEET_FILE_13, c.limits);
        EXPECT_EQ(plan.result, kWorksheetTooLarge) << c.name;
        EXPECT_EQ(plan.limit, c.limit) << c.name;
        EXPECT_GT(plan.bytes, c.limit) << c.name;
        EXPECT_EQ(plan.variable, c.variable) << c.name;
        EXPECT_EQ(mWriteWorksheetToFile(*sheet, path("old.ksw"), WORKSHEET_FILE_13, c.limits),
                  kWorksheetTooLarge);
        EXPECT_TRUE(streamBytes(path("old.ksw")) == old) << c.name;
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1)
            << c.name;
    }
    // At the limit it is written.
    WorksheetFileLimits exact;
    exact.stream = fits.bytes;
    ASSERT_EQ(mWriteWorksheetToFile(*sheet, path("old.ksw"), WORKSHEET_FILE_13, exact), 0);
    target = freshTarget();
    ASSERT_EQ(mReadWorksheetFromFile(*target, path("old.ksw")), 0);
    expectSameContent(*sheet, *target);
}

} // namespace
} // namespace ksxtest

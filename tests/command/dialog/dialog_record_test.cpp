// Dialog-definition records: the compiler's source, the index and record readers, the checks that
// make a damaged record a missing dialog, and the decimal-point conversion of default texts.
#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_source.h"

#include "base/engine_text.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A small dialog with one of each kind the checks look into.
const char* const kRecordSource = R"(# test dialog
dialog 3
flags 1
box "Main box" 300 200 0 7 help 2
group 0
group 1 2
box "Options" 200 100 8 8
element list 0 5 5 100 100 -1
element button 0 200 5 50 14 -1 8="OK"
element text 0 110 5 80 12 -1 7=1 8=-1 9=1 27="DESCRIBE" 29="&Variables:"
element check 0 110 30 80 12 -1 7="&Mean" 8=" ;\n  MEAN" 9=""
element radio 1 0 0 0 0 -1 8=5 9=6
element radio 0 110 50 80 12 -1 8="&One" 9=" ONE"
element radio 0 110 60 80 12 -1 8="&Two" 9=" TWO"
element popup 0 110 80 80 40 -1 7=2 8="Kind" 9="first" 10="second" 11=" FIRST" 12=" SECOND" 13=" ;\n KIND"
element static 0 5 5 100 10 3 10="Options of ""this"" box"
template 2 3 4
relation 1 2 3
default 2 "C1-C3 2.5"
default 3 1
default 5 1
end
dialog 9
box "Second" 100 100 0 0
element button 0 0 0 10 10 -1 8="OK"
end
)";

std::vector<uint16_t> goodRecord() {
    std::string error;
    std::vector<uint16_t> words = mAssembleDialogRecord(kRecordSource, 3, error);
    EXPECT_EQ(error, "");
    return words;
}

TEST(DialogSource, AssemblesAReadableRecord) {
    CmDialogFiles files;
    std::string error;
    ASSERT_TRUE(mAssembleDialogSource(kRecordSource, files, error)) << error;
    const auto offsets = mParseDialogIndex(files.index);
    ASSERT_TRUE(offsets);
    ASSERT_EQ(offsets->size(), 10u);
    for (std::size_t n : {0u, 1u, 2u, 4u, 8u})
        EXPECT_EQ((*offsets)[n], 0xFFFFFFFFu) << n;
    EXPECT_EQ((*offsets)[3], 0u);
    auto record = mParseDialogRecord(files.definitions, (*offsets)[3]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->elementCount(), 9);
    EXPECT_EQ(record->boxCount(), 2);
    EXPECT_EQ(record->flags(), 1);
    EXPECT_EQ(record->commandTemplate(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(record->poolText(record->boxWord(0, 9)), "Main box");
    EXPECT_EQ(record->boxWord(0, 13), 2);
    EXPECT_EQ(record->poolText(record->elementWord(8, 10)), "Options of \"this\" box");
    EXPECT_EQ(record->poolText(record->elementWord(3, 8)), " ;\n  MEAN");
    EXPECT_EQ(record->elementWord(8, 6), 3);
    EXPECT_EQ(record->poolText(record->elementWord(7, 10)), "second");
    const std::vector<uint8_t> entry = record->defaults();
    ASSERT_GE(entry.size(), 2u + 18u);
    EXPECT_EQ(entry[2 + 2 * 3], 1);
    const std::size_t text = 2 + 18 + static_cast<std::size_t>(entry[2 + 2 * 2] | entry[3 + 2 * 2] << 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&entry[text])), "C1-C3 2.5");
    EXPECT_TRUE(mParseDialogRecord(files.definitions, (*offsets)[9]));
}

// The compiler refuses what the reader would refuse, and sources it cannot read.
TEST(DialogSource, RefusesUnsoundSources) {
    const std::string box = "box \"B\" 10 10 0 0\n";
    const std::string ok = "element button 0 0 0 1 1 -1 8=\"OK\"\n";
    std::string fiftyOneBoxes, fiftyBoxes, fiveHundredOne;
    for (int i = 0; i < 51; ++i)
        fiftyOneBoxes += box;
    for (int i = 0; i < 50; ++i)
        fiftyBoxes += box;
    for (int i = 0; i < 501; ++i)
        fiveHundredOne += "element special 0 0 0 0 0 -1\n";
    struct Case {
        std::string body;
        bool accepted;
    };
    const Case cases[] = {
        {box + ok, true},
        {fiftyBoxes + ok, true},
        {fiftyOneBoxes + ok, false},
        {box + fiveHundredOne, false},
        {box + "element button 0 0 0 1 1 9 8=\"OK\"\n", false},     // controller names no element
        {box + "element button 3 0 0 1 1 -1 7=1 8=\"x\"\n", false}, // opens a box that is not there
        {box + "element gadget 0 0 0 1 1 -1\n", false},
        {box + ok + "template 0 1\n", false},
        {box + ok + "relation 11 0\n", false},
        {box + ok + "relation 10 0\n", true},
        {box + ok + "group 0 4\n", false},
        {box + "element button 0 0 0 1 1 -1 8=\"OK\n", false},
        {box + ok + "chooser 1\n", false},
        {ok, false},
        {box + ok + "element text 0 0 0 1 1 -1\n" + "default 1 \"abc\"\n", true},
        {"box \"B\" 10 10 0 70000\n" + ok, false},
    };
    for (const Case& c : cases) {
        CmDialogFiles files;
        std::string error;
        EXPECT_EQ(mAssembleDialogSource("dialog 1\n" + c.body + "end\n", files, error), c.accepted)
            << c.body.substr(0, 80) << " -> " << error;
    }
    CmDialogFiles files;
    std::string error;
    EXPECT_FALSE(mAssembleDialogSource("dialog 2\n" + box + ok + "end\ndialog 2\n" + box + ok + "end\n",
                                       files, error));
    EXPECT_FALSE(mAssembleDialogSource("dialog 2\n" + box + ok, files, error));
    EXPECT_NE(error.find("no end"), std::string::npos);
}

// A shared part placed in two dialogs at different elements and boxes: the record is the one the
// part's lines written out in place would give, its numbers renumbered.
TEST(DialogSource, SharedPartsArePlacedWhereTheyAreUsed) {
    const std::string part =
        "part frame\n"
        "box \"Frame\" 200 60 @0 @2\n"
        "group @1\n"
        "group @0 @2\n"
        "element button 0 10 40 50 14 -1 label=\"OK\"\n"
        "element check 0 10 10 100 12 @1 label=\"@ not a number\" on=\";\\n  SAME\" off=\"\"\n"
        "element button 1 70 40 50 14 -1 label=\"Cancel\"\n"
        "endpart\n";
    const std::string head = "box \"Main\" 200 100 0 1\n"
                             "group 0 1\n"
                             "element button 0 0 0 50 14 -1 label=\"OK\"\n"
                             "element button 3 0 20 50 14 -1 box=1 label=\"&Frame...\"\n";
    const std::string spelled =
        "box \"Frame\" 200 60 2 4\n"
        "group 3\n"
        "group 2 4\n"
        "element button 0 10 40 50 14 -1 label=\"OK\"\n"
        "element check 0 10 10 100 12 3 label=\"@ not a number\" on=\";\\n  SAME\" off=\"\"\n"
        "element button 1 70 40 50 14 -1 label=\"Cancel\"\n";
    std::string error;
    const auto placed =
        mAssembleDialogRecord(part + "dialog 1\n" + head + "use frame 2 1\ntemplate 3\nend\n", 1, error);
    ASSERT_FALSE(placed.empty()) << error;
    const auto written = mAssembleDialogRecord("dialog 1\n" + head + spelled + "template 3\nend\n", 1, error);
    ASSERT_FALSE(written.empty()) << error;
    EXPECT_EQ(placed, written);

    // Refused: a part used where it would not land at the numbers given, an unknown part, a part
    // given twice or inside a dialog, a part without its end, a dialog line inside a part.
    const struct {
        std::string source;
        const char* error;
    } refused[] = {
        {part + "dialog 1\n" + head + "use frame 3 1\nend\n", "lands at element 2 and box 1"},
        {part + "dialog 1\n" + head + "use frame 2 2\nend\n", "lands at element 2 and box 1"},
        {"dialog 1\n" + head + "use frame 2 1\nend\n", "use needs a part"},
        {part + part, "given twice"},
        {"dialog 1\n" + head + part + "end\n", "part inside a dialog"},
        {"part frame\nbox \"F\" 10 10 0 0\n", "no endpart"},
        {"part frame\ntemplate 1\nendpart\n", "template inside a part"},
    };
    for (const auto& c : refused) {
        CmDialogFiles files;
        EXPECT_FALSE(mAssembleDialogSource(c.source, files, error)) << c.source;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Each damage of a sound record is found, so the record reads as a missing dialog.
TEST(DialogRecord, DamagedRecordsAreRefused) {
    const std::vector<uint16_t> good = goodRecord();
    ASSERT_EQ(mCheckDialogRecord(good), "");
    CmDialogRecord record(good);
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint16_t>&)> apply;
    };
    const auto elementWord = [&](int index, int at) { return record.elementAt(index) + at; };
    const Damage damages[] = {
        {"size word", [](auto& w) { w[0] += 2; }},
        {"element table beyond the record",
         [&](auto& w) { w[kHdrElements] = static_cast<uint16_t>(w.size()); }},
        {"element count above 500", [&](auto& w) { w[static_cast<std::size_t>(w[kHdrElements])] = 501; }},
        {"negative element count", [&](auto& w) { w[static_cast<std::size_t>(w[kHdrElements])] = 0xFFFF; }},
        {"box count 51", [](auto& w) { w[kHdrBoxCount] = 51; }},
        {"box count 0", [](auto& w) { w[kHdrBoxCount] = 0; }},
        {"element record beyond",
         [&](auto& w) { w[static_cast<std::size_t>(w[kHdrElements]) + 1] = 0x7FFF; }},
        {"controller", [&](auto& w) { w[static_cast<std::size_t>(elementWord(8, 6))] = 9; }},
        {"label beyond the pool", [&](auto& w) { w[static_cast<std::size_t>(elementWord(1, 8))] = 0x7000; }},
        {"unterminated pool", [&](auto& w) { w[kHdrTextPoolLength] -= 1; }},
        {"pool beyond the record", [&](auto& w) { w[kHdrTextPoolLength] += 4; }},
        {"template index", [&](auto& w) { w[static_cast<std::size_t>(w[kHdrTemplate]) + 1] = 9; }},
        {"template count", [&](auto& w) { w[static_cast<std::size_t>(w[kHdrTemplate])] = 0x4000; }},
        {"relation kind", [&](auto& w) { w[static_cast<std::size_t>(w[kHdrRelations])] = 11; }},
        {"relation count", [](auto& w) { w[kHdrRelationCount] = 0x7FFF; }},
        {"default entry size", [&](auto& w) { w[static_cast<std::size_t>(w[kHdrDefaults])] += 200; }},
        {"default text offset",
         [&](auto& w) { w[static_cast<std::size_t>(w[kHdrDefaults]) + 1 + 2] = 0x6000; }},
        {"unknown kind", [&](auto& w) { w[static_cast<std::size_t>(elementWord(0, 0))] = 7; }},
        {"radio group range", [&](auto& w) { w[static_cast<std::size_t>(elementWord(4, 9))] = 600; }},
        {"popup items", [&](auto& w) { w[static_cast<std::size_t>(elementWord(7, 7))] = 0x7FFF; }},
        {"box elements", [&](auto& w) { w[static_cast<std::size_t>(record.boxAt(1) + 5)] = 9; }},
        {"group index", [&](auto& w) { w[static_cast<std::size_t>(record.boxWord(0, 10)) + 1] = 500; }},
        {"group count", [&](auto& w) { w[static_cast<std::size_t>(record.boxAt(0) + 11)] = 0x7FFF; }},
        {"entry box", [](auto& w) { w[kHdrEntryBox] = 2; }},
    };
    for (const Damage& d : damages) {
        std::vector<uint16_t> words = good;
        d.apply(words);
        EXPECT_NE(mCheckDialogRecord(words), "") << d.what;
    }
    // A record cut short anywhere is refused by its size word or its offsets, never read past.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<uint16_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        if (n > 0)
            cut[0] = static_cast<uint16_t>(n * 2);
        EXPECT_NE(mCheckDialogRecord(cut), "") << n;
    }
    // Any word set to any of a few hostile values is either refused or sound; never a fault.
    for (std::size_t i = 0; i < good.size(); ++i)
        for (uint16_t value : {0, 1, 49, 50, 499, 500, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF}) {
            std::vector<uint16_t> words = good;
            words[i] = value;
            if (mCheckDialogRecord(words).empty()) {
                CmDialogRecord sound(words);
                (void)sound.defaults();
                (void)sound.commandTemplate();
            }
        }
}

// Index files and the records they point at, as read from bytes.
TEST(DialogRecord, IndexAndOffsetsAreCheckedAgainstTheFiles) {
    CmDialogFiles files;
    std::string error;
    ASSERT_TRUE(mAssembleDialogSource(kRecordSource, files, error)) << error;
    EXPECT_FALSE(mParseDialogIndex(""));
    EXPECT_FALSE(mParseDialogIndex(files.index.substr(0, files.index.size() - 1)));
    std::string huge = files.index;
    huge[3] = '\x7F'; // a count far beyond the file
    EXPECT_FALSE(mParseDialogIndex(huge));
    EXPECT_FALSE(mParseDialogRecord(files.definitions, static_cast<uint32_t>(files.definitions.size())));
    EXPECT_FALSE(mParseDialogRecord(files.definitions, 0xFFFFFFF0u));
    EXPECT_FALSE(mParseDialogRecord(files.definitions.substr(0, 40), 0));
    EXPECT_FALSE(mParseDialogRecord(files.definitions, 1));
}

class DialogFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx_dlgrec_XXXXXX";
        dir_ = mkdtemp(pattern);
        std::string error;
        ASSERT_TRUE(mAssembleDialogSource(kRecordSource, files_, error)) << error;
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    CmDialogReadResult read(INT4 number) {
        return mReadDialogRecordFrom((dir_ / "X.INX").string(), (dir_ / "X.DLG").string(), number, record_);
    }
    fs::path dir_;
    CmDialogFiles files_;
    CmDialogRecord record_;
};

TEST_F(DialogFilesTest, NumbersOutsideTheIndexOrWithoutARecordAreNotAvailable) {
    EXPECT_EQ(read(3), CmDialogReadResult::IndexMissing);
    write("X.INX", files_.index);
    EXPECT_EQ(read(3), CmDialogReadResult::DefinitionsMissing);
    write("X.DLG", files_.definitions);
    const std::pair<INT4, CmDialogReadResult> cases[] = {
        {3, CmDialogReadResult::Ok},
        {9, CmDialogReadResult::Ok},
        {10, CmDialogReadResult::NotAvailable},
        {4, CmDialogReadResult::NotAvailable},
        {0, CmDialogReadResult::NotAvailable},
        {-1, CmDialogReadResult::NotAvailable},
        {500, CmDialogReadResult::NotAvailable},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(read(number), expected) << number;
    // A definition file cut inside record 9 makes dialog 9 missing; dialog 3 still opens.
    write("X.DLG", files_.definitions.substr(0, files_.definitions.size() - 2));
    EXPECT_EQ(read(9), CmDialogReadResult::NotAvailable);
    EXPECT_EQ(read(3), CmDialogReadResult::Ok);
}

TEST_F(DialogFilesTest, ProgramFilesReportMissingFilesAndDialogs) {
    ksxtest::BoxRecorder boxes;
    const std::string before = host::runtimeFilesDir();
    // The string table goes along, so the boxes still find their texts.
    fs::copy_file(fs::path(before) / "KSX13.STR", dir_ / "KSX13.STR");
    setenv("KSX13_RESOURCES", dir_.string().c_str(), 1);
    EXPECT_FALSE(mLoadDialogRecord(3));
    write("KSX13.INX", files_.index);
    write("KSX13.DLG", files_.definitions);
    EXPECT_TRUE(mLoadDialogRecord(3));
    EXPECT_FALSE(mLoadDialogRecord(10));
    setenv("KSX13_RESOURCES", before.c_str(), 1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "File not found");
    EXPECT_EQ(boxes.boxes[0].caption, (dir_ / "KSX13.INX").string());
    EXPECT_EQ(boxes.boxes[1].text, "Dialog not available.");
}

// Default texts and pool texts that are numbers take the user's decimal character.
TEST(DialogRecord, DecimalPointsFollowTheInputDecimal) {
    struct Case {
        char decimal;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {',', "2.5", "2,5"}, {',', "1,000.5", "1,000.5"}, {',', "C1.5x", "C1.5x"},   {',', "3", "3"},
        {'.', "2.5", "2.5"}, {';', "0.25", "0;25"},       {',', "-1.5e3", "-1,5e3"},
    };
    const char saved = mGetInputDecimal();
    for (const Case& c : cases) {
        mSetInputDecimal(c.decimal);
        std::string text = c.text;
        std::vector<uint8_t> bytes{0, 0};
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), {'4', '.', '5', 0});
        mConvertDecimalTexts(bytes, 2, bytes.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2])), c.shown) << c.text;
    }
    mSetInputDecimal(',');
    CmDialogRecord record(goodRecord());
    mConvertRecordDecimals(record);
    const std::vector<uint8_t> entry = record.defaults();
    const std::size_t text = 2 + 18 + static_cast<std::size_t>(entry[2 + 2 * 2] | entry[3 + 2 * 2] << 8);
    // "C1-C3 2.5" is no number as a whole, so it keeps its point.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&entry[text])), "C1-C3 2.5");
    mSetInputDecimal(saved);
}

} // namespace

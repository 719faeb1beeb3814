// The definition file: compiled bytes checked against a hand-written image, the reader's refusal
// of truncated and lying files (nothing half-read stays), the registry's keys and lazy load.
#include "command/cdl/cdl_file.h"
#include "command/cdl/cdl_registry.h"
#include "command/cdl/cdl_source.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

// Little-endian bytes written by hand.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v) { return b.push_back(v), *this; }
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& raw(const char* s, size_t n) { return b.insert(b.end(), s, s + n), *this; }
    Bytes& text(const char* s) {
        return u32(static_cast<uint32_t>(std::strlen(s) + 1)).raw(s, std::strlen(s) + 1);
    }
    Bytes& zeros(size_t n) { return b.insert(b.end(), n, 0), *this; }
};

Bytes header() {
    Bytes h;
    h.u32(0).u32(28).raw("Kestrix Commands Version: 1", 28);
    return h;
}

const char* kSmallSource = R"(# a small definition
command ZT
  pattern P
    input TYPE=CON NUM_ARGS=1-2
  subcommand S
    required
    exclude X
  end
end
command MODL
  class 2
  model MAX_ORDER=3 MIXTURE=1
end
)";

std::vector<uint8_t> compile(const std::string& source) {
    std::vector<CDLCommandDef> commands;
    std::vector<CDLSourceError> errors;
    EXPECT_TRUE(mCompileCDLSource(source, "test.def", commands, errors));
    EXPECT_TRUE(mCheckCDLCommandSet(commands, errors));
    for (const auto& e : errors)
        ADD_FAILURE() << e.line << ": " << e.text;
    return mCDLWriteFileImage(commands);
}

std::vector<uint8_t> expectedSmallImage() {
    Bytes x = header();
    // command ZT
    x.u32(1).text("ZT").u8(0).u8(0).u8(1).u32(0);
    x.text("").text("").text("").text(""); // pre-process, post-process, finish, validation
    x.u32(0);                              // one-of
    x.u32(1);                              // patterns
    x.u32(3).text("P").u32(1).u32(4);      // pattern P, one input definition
    x.u32(0).u16(1).u16(2).u8(0).u8(1).u32(0).u32(0).zeros(8).text("");
    x.u8(0).u8(0).u8(1).u8(0).u8(0);  // private, keep no name, repeats, write, collect
    x.u8(0).u8(0).u8(1).u32(6).u8(0); // no cell part, no column part, constant part, no matrix part
    x.u32(0);                         // outputs
    x.u32(1);                         // subcommands
    x.u32(2).u32(0).text("S").u8(0).u8(0).u8(1).u32(0).text("").text("").text("").text("").u32(0).u32(0);
    x.u32(1).text("X").u8(1).u8(0).u32(0);
    // command MODL, class 2 with its 24-byte model block
    x.u32(1).text("MODL").u8(0).u8(0).u8(1).u32(2);
    x.u32(3).u8(1).u32(0x7FFFFFFF).u8(0).u8(0).u8(1).u32(0x7FFFFFFF).u8(1).u8(1).u32(0x7FFFFFFF).u8(1).u8(0);
    x.text("").text("").text("").text("").u32(0).u32(0).u32(0);
    return x.b;
}

TEST(CdlFile, SmallSourceCompilesToTheExactBytes) {
    EXPECT_EQ(compile(kSmallSource), expectedSmallImage());
}

TEST(CdlFile, ReadBackGivesTheCompiledDefinitions) {
    std::vector<uint8_t> image = expectedSmallImage();
    std::map<std::string, CDLCommandDef> commands;
    CDLReadResult r = mCDLReadFileImage(image.data(), image.size(), commands);
    ASSERT_EQ(r.status, CDLReadStatus::ok) << r.detail;
    ASSERT_EQ(commands.size(), 2u);
    const CDLCommandDef& zt = commands.at("ZT  ");
    const CDLArgDef* def = zt.mGetArgDef("P", true, 1);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->u2MinCount, 1);
    EXPECT_EQ(def->u2MaxCount, 2);
    EXPECT_TRUE(def->conPart && !def->colPart && !def->matPart && !def->cellPart);
    const CDLSubcommandDef* s = zt.mFindTopSubcommand("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bRequired, 1);
    ASSERT_EQ(s->vsExclusions.size(), 1u);
    const CDLCommandDef& modl = commands.at("MODL");
    ASSERT_NE(modl.mGetModelChecks(), nullptr);
    EXPECT_EQ(modl.mGetModelChecks()->i4MaxTermOrder, 3);
    EXPECT_EQ(modl.mGetModelChecks()->bMixtureSyntax, 1);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(mCDLWriteFileImage({zt, modl}), image);
}

// Every cut of a valid file is refused as damaged (leaving nothing) unless it ends exactly at a
// record boundary.
TEST(CdlFile, TruncatedFilesLeaveNoDefinitions) {
    std::vector<uint8_t> image = expectedSmallImage();
    size_t headerEnd = header().b.size();
    std::vector<uint8_t> firstOnly = compile("command ZT\n  pattern P\n    input TYPE=CON NUM_ARGS=1-2\n"
                                             "  subcommand S\n    required\n    exclude X\n  end\nend\n");
    size_t firstEnd = firstOnly.size();
    for (size_t n = 0; n < image.size(); ++n) {
        std::map<std::string, CDLCommandDef> commands;
        CDLReadResult r = mCDLReadFileImage(image.data(), n, commands);
        if (n == headerEnd || n == firstEnd) {
            EXPECT_EQ(r.status, CDLReadStatus::ok) << n;
            EXPECT_EQ(commands.size(), n == headerEnd ? 0u : 1u) << n;
        } else {
            EXPECT_NE(r.status, CDLReadStatus::ok) << n;
            EXPECT_TRUE(commands.empty()) << n;
        }
    }
}

struct LyingCase {
    const char* what;
    size_t offset; // where the 32-bit field is patched
    uint32_t value;
    CDLReadStatus status;
};

TEST(CdlFile, LyingCountsAndLengthsAreRefused) {
    std::vector<uint8_t> image = expectedSmallImage();
    size_t cmd = header().b.size();
    const LyingCase cases[] = {
        {"header length above 80", 4, 81, CDLReadStatus::damaged},
        {"header length past the end", 4, 60, CDLReadStatus::damaged},
        {"wrong header kind", 0, 7, CDLReadStatus::badHeader},
        {"wrong command kind", cmd, 2, CDLReadStatus::damaged},
        {"name length past the end", cmd + 4, 0xFFFFFFF0u, CDLReadStatus::damaged},
        {"name without its zero byte", cmd + 4, 2, CDLReadStatus::damaged},
        {"huge one-of count", cmd + 4 + 7 + 3 + 4 + 20, 0x7FFFFFFF, CDLReadStatus::damaged},
        {"huge pattern count", cmd + 4 + 7 + 3 + 4 + 24, 0xFFFFFFFF, CDLReadStatus::damaged},
    };
    for (const LyingCase& c : cases) {
        std::vector<uint8_t> bad = image;
        for (int i = 0; i < 4; ++i)
            bad[c.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        std::map<std::string, CDLCommandDef> commands;
        CDLReadResult r = mCDLReadFileImage(bad.data(), bad.size(), commands);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(commands.empty()) << c.what;
    }
}

TEST(CdlFile, HeaderTextAndVersion) {
    auto withHeader = [](const std::string& text) {
        Bytes b;
        b.u32(0).u32(static_cast<uint32_t>(text.size())).raw(text.data(), text.size());
        std::map<std::string, CDLCommandDef> commands;
        return mCDLReadFileImage(b.b.data(), b.b.size(), commands).status;
    };
    EXPECT_EQ(withHeader("Kestrix Commands Version: 1.1"), CDLReadStatus::ok);
    EXPECT_EQ(withHeader("Kestrix Commands Version: 1"), CDLReadStatus::ok);
    EXPECT_EQ(withHeader("Kestrix Commands Version: 2"), CDLReadStatus::badHeader);
    EXPECT_EQ(withHeader("Kestrix Commands"), CDLReadStatus::badHeader);
}

TEST(CdlFile, FirstCommandOfAKeyWinsAndShortNamesArePadded) {
    CDLCommandDef stack, stac2, zt;
    stack.sName = "STACK";
    stack.i4ClassKind = 5;
    stac2.sName = "STAC2";
    zt.sName = "ZT";
    std::vector<uint8_t> image = mCDLWriteFileImage({stack, stac2, zt});
    std::map<std::string, CDLCommandDef> commands;
    ASSERT_EQ(mCDLReadFileImage(image.data(), image.size(), commands).status, CDLReadStatus::ok);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands.at("STAC").sName.str(), "STACK");
    EXPECT_EQ(commands.count("ZT  "), 1u);
}

class CdlRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/ksx_cdl_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        path = folder + "/KSX13RD.CMD";
    }
    void TearDown() override {
        std::remove(path.c_str());
        rmdir(folder.c_str());
        CDLCmndDef::mReset();
    }
    void write(const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string folder, path;
    ksxtest::BoxRecorder boxes;
};

TEST_F(CdlRegistry, LoadsOnFirstLookupAndFindsByPaddedKey) {
    write(expectedSmallImage());
    CDLCmndDef::mReset(path);
    const CDLCommandDef* def = nullptr;
    EXPECT_TRUE(CDLCmndDef::mFindCommand("ZT  ", def));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->sName.str(), "ZT");
    EXPECT_FALSE(CDLCmndDef::mFindCommand("ZT", def)); // without its padding blanks
    EXPECT_EQ(CDLCmndDef::mGetClassKind("MODL"), 2);
    EXPECT_EQ(CDLCmndDef::mGetClassKind("NONE"), 0);
    // The file is read once: replacing it changes nothing.
    write(header().b);
    EXPECT_EQ(CDLCmndDef::mGetCommandCount(), 2);
    EXPECT_TRUE(CDLCmndDef::mFindCommand("MODL", def));
}

TEST_F(CdlRegistry, DamagedOrMissingFileLeavesTheRegistryEmpty) {
    std::vector<uint8_t> image = expectedSmallImage();
    image.erase(image.end() - 3, image.end());
    write(image);
    CDLCmndDef::mReset(path);
    const CDLCommandDef* def = nullptr;
    EXPECT_FALSE(CDLCmndDef::mFindCommand("ZT  ", def));
    EXPECT_EQ(CDLCmndDef::mGetCommandCount(), 0);
    EXPECT_EQ(CDLCmndDef::mGetLoadResult().status, CDLReadStatus::damaged);

    CDLCmndDef::mReset(folder + "/absent.cmd");
    EXPECT_EQ(CDLCmndDef::mGetClassKind("ZT  "), 0);
    EXPECT_EQ(CDLCmndDef::mGetLoadResult().status, CDLReadStatus::damaged);
}

} // namespace

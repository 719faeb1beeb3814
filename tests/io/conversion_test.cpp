// The conversion interface: the handle and its checks, option defaults, recognition and the
// read-as-text question, the last error, and the filter lists.
#include "files/conversion/io_binding.h"
#include "io/conversion.h"
#include "io_test_support.h"
#include "support/box_recorder.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace iotest;

namespace {

class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = EFileInitialize("KESTRIX");
        ASSERT_NE(handle, nullptr);
        std::memset(&options, 0, sizeof options);
        std::memset(&state, 0, sizeof state);
        ASSERT_TRUE(EFileGetOptionSettings(handle, nullptr, &options, &state));
        state.u4Rows = 10;
        state.u4Cols = 10;
        received() = Received{};
    }
    void TearDown() override { EXPECT_TRUE(EFileTerminate(handle)); }

    bool convert(const std::string& path, bool firstPass) {
        std::string name = path;
        return EFileConvertFrom(&mConversionTime(), handle, nullptr, name.data(), keepCell, firstPass);
    }

    void* handle = nullptr;
    _EFILEOPTIONS options;
    _PREVIEWINFO state;
};

TEST_F(ConversionTest, DefaultsOfOpenAndSave) {
    EXPECT_TRUE(options.bVarNames);
    EXPECT_FALSE(options.bIgnoreBlankRows);
    EXPECT_EQ(options.enFieldDefinition, FIELD_SINGLE_CHARACTER);
    EXPECT_EQ(options.i2Separator, 9);
    EXPECT_EQ(options.i2Delimiter, 34);
    _EFILEOPTIONS save{};
    ASSERT_TRUE(EFileGetSaveOptionSettings(handle, nullptr, &save, &state));
    EXPECT_EQ(save.i2Delimiter, kNoSeparator);
    // With a file name the record stays as it is.
    save.i2Separator = ',';
    ASSERT_TRUE(EFileGetSaveOptionSettings(handle, "x.txt", &save, &state));
    EXPECT_EQ(save.i2Separator, ',');
}

TEST_F(ConversionTest, TextNamedFilesAreReadWithoutAQuestion) {
    ksxtest::BoxRecorder boxes;
    const std::string path = writeFile("plain.txt", "1\t2\n");
    ASSERT_TRUE(convert(path, true));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(EFileGetFileType(handle), FILE_TEXT);
    EXPECT_EQ(options.enFileType, FILE_TEXT);
    EXPECT_EQ(EFileGetLastError(handle), 0);
}

TEST_F(ConversionTest, OtherNamesAskBeforeReadingAsText) {
    const std::string path = writeFile("table.xls", "1\t2\n");
    const std::string before = path;
    {
        ksxtest::BoxRecorder boxes;
        boxes.answers = {host::IDNO};
        std::string name = path;
        EXPECT_FALSE(EFileConvertFrom(&mConversionTime(), handle, nullptr, name.data(), keepCell, true));
        EXPECT_EQ(EFileGetLastError(handle), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find("This file does not appear to be a Excel file."),
                  std::string::npos);
        // The caller's name is left as it was.
        EXPECT_EQ(name, before);
        EXPECT_TRUE(received().cells.empty());
    }
    {
        ksxtest::BoxRecorder boxes;
        boxes.answers = {host::IDYES};
        EXPECT_TRUE(convert(path, true));
        EXPECT_EQ(EFileGetFileType(handle), FILE_TEXT);
    }
    {
        // The loading pass reads as text without asking.
        ksxtest::BoxRecorder boxes;
        EXPECT_TRUE(convert(path, false));
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

TEST_F(ConversionTest, LastErrorIsOfTheLastCallOnly) {
    EXPECT_FALSE(convert(scratchFile("missing.txt"), true));
    EXPECT_EQ(EFileGetLastError(handle), EFERR_FILE_NOT_FOUND);
    EXPECT_TRUE(convert(writeFile("ok.txt", "1\n"), true));
    EXPECT_EQ(EFileGetLastError(handle), 0);
    EXPECT_FALSE(EFileConvertFrom(&mConversionTime(), handle, nullptr, nullptr, keepCell, true));
    EXPECT_EQ(EFileGetLastError(handle), EFERR_INVALID_PARAMETERS);
}

TEST_F(ConversionTest, AWrongHandleIsRefused) {
    ksxtest::BoxRecorder boxes;
    INT4 fake[8] = {12345};
    EXPECT_FALSE(EFileGetOptionSettings(fake, nullptr, &options, &state));
    EXPECT_EQ(EFileGetLastError(fake), EFERR_INVALID_PARAMETERS);
    EXPECT_EQ(EFileGetLastError(nullptr), EFERR_OUT_OF_MEMORY);
    EXPECT_FALSE(EFileTerminate(nullptr));
}

TEST_F(ConversionTest, FilterListsReplaceOrAppend) {
    std::string list = "X|";
    ASSERT_TRUE(EFileGetSupportedFileTypeList(handle, &list, true));
    EXPECT_EQ(list.rfind("X|Kestrix (*.ksw)|*.ksw|", 0), 0u);
    ASSERT_TRUE(EFileGetSupportedFileSaveTypeList(handle, &list, false));
    EXPECT_EQ(list.rfind("Kestrix|*.ksw|Kestrix 12|", 0), 0u);
}

TEST_F(ConversionTest, WritingDispatchesByType) {
    table().rows = {{number(1)}};
    const std::string path = scratchFile("dispatch.txt");
    _EFILEOPTIONS save{};
    ASSERT_TRUE(EFileGetSaveOptionSettings(handle, nullptr, &save, &state));
    ASSERT_TRUE(EFileConvertTo(&mConversionTime(), handle, path.c_str(), FILE_TEXT, giveCell, nullptr));
    EXPECT_EQ(readFile(path), "1\n");
    EXPECT_EQ(EFileGetFileType(handle), FILE_TEXT);
}

} // namespace

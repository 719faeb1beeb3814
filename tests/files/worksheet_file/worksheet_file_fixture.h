// Fixture of the compound worksheet-file tests: a source worksheet filled with every kind of
// content, compound files in a temporary folder, and helpers that build record bytes by hand.
#pragma once
#include "files/worksheet_file/worksheet_storage.h"
#include "host/storage/storage.h"
#include "services/ksx_message.h"
#include "support/records_fixture.h"

#include <filesystem>

#include <string>
#include <unistd.h>

namespace ksxtest {

// A record frame followed by its body.
inline std::string record(int32_t type, const std::string& body, int32_t header = 12) {
    return le4(type) + le4(static_cast<int32_t>(12 + body.size())) + le4(header) + body;
}
inline std::string counted(const std::string& text) {
    return le4(static_cast<int32_t>(text.size())) + text;
}
// A header record written at time 0.
inline std::string headerRecord() {
    return record(1, le4(0) + "KSX13   WIN     " + le4(0));
}

class WorksheetFileTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        mResetMessageCollector();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("ksx_storage_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        RecordsTest::TearDown();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Numeric, text and date/time columns with names, formats, a description and value orders;
    // numeric and text constants; a matrix; the worksheet's descriptions.
    void fillSource() {
        CmVariable* c1 = variable(1, COLUMN_VARIABLE);
        const double values[] = {1.5, kMissingValue, -2.25, 1e300};
        c1->cmVarData.mSetNumericValues(4, 1, values, true);
        c1->mSetLabel(CmString("Yield"), false, true, false, true);
        c1->mSetFormatKind(CLASS_FIXED);
        CmVariable* c2 = variable(2, COLUMN_VARIABLE);
        const CmString texts[] = {"Low", "High", "Mid", "High"};
        c2->cmVarData.mSetTextValues(4, 1, texts, 4, true);
        const CmString order[] = {"Low", "Mid", "High"};
        c2->cmVarData.mSetTextOrder(order, 3, true);
        c2->mSetLabel(CmString("Level"), false, true, false, true);
        c2->mSetFormatKind(CLASS_TEXT);
        CmVariable* c5 = variable(5, COLUMN_VARIABLE);
        const double days[] = {36526.5, 51500.25, 2.0};
        c5->cmVarData.mSetNumericValues(3, 1, days, true);
        c5->mSetFormatKind(CLASS_DATETIME);
        const UINT4 pattern[3] = {0x12345678, 0x9ABCDEF0, 0x0F0F0F0F};
        c5->mGetFormat()->mSetPattern(pattern);
        c5->mSetDescription(CmString("arrival"));
        variable(1, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 0.1, true);
        variable(3, CONSTANT_VARIABLE)->cmVarData.mSetText(1, 1, CmString("maybe"), true);
        const double cells[] = {1, 2, 3, 4, 5, 6};
        variable(2, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(2, 3, cells, true);
        sheet->mSetTitle("Plant data", false);
        sheet->mSetCreator("A. Smith");
        sheet->mSetDates("2026");
        sheet->mSetComments("two\nlines");
    }

    // A worksheet to read into: open, not current.
    CmWorksheet* freshTarget(OwnerId owner = 3) {
        mAddWorksheet(owner);
        mSetCurrentWorksheet(1);
        return mFindWorksheet(owner);
    }

    // A compound file holding one "Worksheet" stream with the bytes.
    void makeFile(const std::string& file, const std::string& bytes) {
        host::Storage* storage = nullptr;
        ASSERT_EQ(host::createStorageFile(file, host::STGM_CREATE | host::STGM_READWRITE, &storage), 0);
        host::Stream* stream = nullptr;
        ASSERT_EQ(storage->createStream(kWorksheetStreamName, host::STGM_READWRITE, &stream), 0);
        stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
        stream->release();
        ASSERT_EQ(storage->commit(), 0);
        storage->release();
    }

    // The "Worksheet" stream of a compound file.
    std::string streamBytes(const std::string& file) {
        host::Storage* storage = nullptr;
        EXPECT_EQ(host::openStorageFile(file, host::STGM_READ, &storage), 0);
        if (storage == nullptr)
            return {};
        host::Stream* stream = nullptr;
        std::string bytes;
        if (storage->openStream(kWorksheetStreamName, host::STGM_READ, &stream) == 0) {
            bytes.resize(stream->size());
            stream->read(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
            stream->release();
        }
        storage->release();
        return bytes;
    }

    // Reads a stream made of the bytes into a fresh worksheet.
    host::HRESULT readBytes(const std::string& bytes) {
        makeFile(path("hand.ksw"), bytes);
        target = freshTarget();
        return mReadWorksheetFromFile(*target, path("hand.ksw"));
    }

    // The record types of a stream, in order.
    static std::vector<int32_t> recordTypes(const std::string& bytes) {
        std::vector<int32_t> types;
        for (size_t at = 0; at + 12 <= bytes.size();) {
            types.push_back(static_cast<int32_t>(wsrecU4(bytes, at)));
            const uint32_t size = wsrecU4(bytes, at + 4);
            if (size < 12)
                break;
            at += size;
        }
        return types;
    }
    static uint32_t wsrecU4(const std::string& bytes, size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return v;
    }

    std::filesystem::path folder;
    CmWorksheet* target = nullptr;
};

} // namespace ksxtest

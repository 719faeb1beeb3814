// Fixture of the tests that open and save files through the conversion library: a session in a
// folder of its own (FileSessionFixture) with the library bound by name and its options at their
// defaults.
#pragma once
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "support/file_session_fixture.h"

#include <gtest/gtest.h>

class ConversionFileFixture : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        ASSERT_TRUE(mBindConversionLibrary());
        mResetConversionOptions();
    }
    void TearDown() override {
        mUnbindConversionLibrary();
        FileSessionFixture::TearDown();
    }
};

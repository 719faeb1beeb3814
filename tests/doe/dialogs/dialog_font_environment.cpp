// The design dialogs' tables edit their cells in the dialog font, which the program makes at
// start-up: the tests of this program make it once before any test runs.
#include "base/system_fonts.h"

#include <gtest/gtest.h>

namespace {

class DialogFontEnvironment : public ::testing::Environment {
public:
    void SetUp() override { mCreateDialogFont(); }
};

const ::testing::Environment* const g_dialogFont =
    ::testing::AddGlobalTestEnvironment(new DialogFontEnvironment);

} // namespace

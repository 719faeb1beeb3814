// Typed factor and signal names, and typed signal levels: single values and ascending ranges
// start:end[/step] expanded; each refusal with the message that explains it.
#include "doe/taguchi/taguchi_checks.h"
#include "messages/message_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(TaguchiChecks, SignalLevelsAndRanges) {
    struct Case {
        const char* text;
        INT4 minimum;
        const char* levels; // expected, joined by blanks; empty when refused
        UINT4 message;
    } cases[] = {
        {"1 2 3", 2, "1 2 3", 0},
        {"1:3", 2, "1 2 3", 0},
        {"0:1/0.25 5", 2, "0 0.25 0.5 0.75 1 5", 0},
        {"10:20/5", 1, "10 15 20", 0},
        {"", 1, "", MSG_TG_SIGNAL_LEVELS_EMPTY},
        {"4", 2, "", MSG_TG_SIGNAL_LEVELS_MINIMUM},
        {"4", 1, "4", 0},
        {"4 4", 2, "", MSG_TG_SIGNAL_LEVELS_UNIQUE},
        {"1 x", 2, "", MSG_TG_SIGNAL_LEVELS_NUMERIC},
        {"a:3", 2, "", MSG_TG_SIGNAL_LEVELS_NUMERIC},
        {":3", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID},
        {"1/2:3", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID},
        {"3:1", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID}, // ranges only ascend
        {"1:1", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID}, // start equals end
        {"1:2/0", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID},
        {"1:", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID},
        {"-2:0", 2, "", MSG_TG_SIGNAL_LEVELS_INVALID}, // end 0
    };
    for (const Case& c : cases) {
        std::vector<std::string> levels;
        UINT4 message = 0;
        INT4 argument = 0;
        const bool ok = taguchi::mParseSignalLevels(c.text, c.minimum, levels, message, argument);
        EXPECT_EQ(ok, c.message == 0) << c.text;
        if (ok) {
            std::string joined;
            for (const std::string& l : levels)
                joined.append(joined.empty() ? "" : " ").append(l);
            EXPECT_EQ(joined, c.levels) << c.text;
        } else {
            EXPECT_EQ(message, c.message) << c.text;
        }
        if (c.message == MSG_TG_SIGNAL_LEVELS_MINIMUM) {
            EXPECT_EQ(argument, c.minimum);
        }
    }
}

TEST(TaguchiChecks, FactorNames) {
    struct Case {
        std::vector<std::string> names;
        bool ok;
        INT4 bad;
        UINT4 message; // 0 with a refusal: the variable-name rules say why
    } cases[] = {
        {{"Temp", "Time", "Press"}, true, -1, 0},
        {{"Temp", "temp"}, true, -1, 0}, // names differ by case
        {{"Temp", "", "Press"}, false, 1, MSG_TG_NAMES_EMPTY},
        {{"Temp", "Time", "Temp"}, false, 2, MSG_TG_NAMES_UNIQUE},
        {{"Temp", "Time's"}, false, 1, 0},
        {{"*Temp"}, false, 0, 0},
        {{std::string(32, 'x')}, false, 0, 0},
        {{std::string(31, 'x')}, true, -1, 0},
    };
    for (const Case& c : cases) {
        INT4 bad = 99;
        UINT4 message = 99;
        EXPECT_EQ(taguchi::mCheckFactorNames(c.names, bad, message), c.ok) << c.names.size();
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(message, c.message);
    }
    UINT4 message = 99;
    EXPECT_TRUE(taguchi::mCheckSignalName("Load", message));
    EXPECT_FALSE(taguchi::mCheckSignalName("", message));
    EXPECT_EQ(message, MSG_TG_SIGNAL_NAME_EMPTY);
    EXPECT_FALSE(taguchi::mCheckSignalName("Lo#ad", message));
    EXPECT_EQ(message, 0u);
}

} // namespace

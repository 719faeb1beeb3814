// Element words given by name assemble to the same record as the numbered words; names that the
// element's kind does not have are refused with their line.
#include "command/dialog/dialog_source.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kNumbered = R"(dialog 1
box "Test" 300 160 0 8 help 1
group 0
group 4 5
group 1 2 3 6 7 8
box "Storage" 200 80 9 11
group 9 10 11
element list 0 5 5 100 140 -1
element button 0 240 140 50 14 -1 8="OK"
element button 1 185 140 50 14 -1 8="Cancel"
element button 2 110 140 50 14 -1 8="Help"
element static 0 110 5 120 10 -1 10="&Variables:"
element text 2 110 16 180 12 -1 7=1 8=-1 9=1 10=1 11=1 14=-1 17=-1 21=-1 24=1 27=" " 28=";" 29="Variables"
element check 0 110 40 180 12 -1 7="&Tukey" 8=";\n  TUKEY" 9=""
element special 2 0 0 0 0 -1 7="DESCRIBE"
element button 3 110 60 80 14 -1 7=1 8="&Storage..."
element check 1 10 20 180 12 -1 7="&Fits" 8=";\n  FITS" 9="FITS" 10=-1 11=0 12=0 13=0 14=0 15=0 16=0 17=0 18=0
element button 0 100 60 50 14 -1 8="OK"
element button 1 160 60 50 14 -1 8="Cancel"
template 7 5 6 9
end
)";

const char* const kNamed = R"(dialog 1
box "Test" 300 160 0 8 help 1
group 0
group 4 5
group 1 2 3 6 7 8
box "Storage" 200 80 9 11
group 9 10 11
element list 0 5 5 100 140 -1
element button 0 240 140 50 14 -1 label="OK"
element button 1 185 140 50 14 -1 label="Cancel"
element button 2 110 140 50 14 -1 label="Help"
element static 0 110 5 120 10 -1 text="&Variables:"
element text 2 110 16 180 12 -1 min_items=1 max_items=-1 input=1 numbers=1 reals=1 lower_kind=-1 upper_kind=-1 max_length=-1 duplicates=1 prefix=" " suffix=";" label="Variables"
element check 0 110 40 180 12 -1 label="&Tukey" on=";\n  TUKEY" off=""
element special 2 0 0 0 0 -1 text="DESCRIBE"
element button 3 110 60 80 14 -1 box=1 label="&Storage..."
element check 1 10 20 180 12 -1 label="&Fits" prefix=";\n  FITS" stem="FITS" 10=-1 11=0 12=0 13=0 14=0 15=0 16=0 17=0 18=0
element button 0 100 60 50 14 -1 label="OK"
element button 1 160 60 50 14 -1 label="Cancel"
template 7 5 6 9
end
)";

TEST(DialogSourceNamesTest, NamedWordsGiveTheNumberedRecord) {
    std::string error;
    const auto numbered = mAssembleDialogRecord(kNumbered, 1, error);
    ASSERT_FALSE(numbered.empty()) << error;
    const auto named = mAssembleDialogRecord(kNamed, 1, error);
    ASSERT_FALSE(named.empty()) << error;
    EXPECT_EQ(named, numbered);
}

TEST(DialogSourceNamesTest, NamesOfAnotherKindAreRefused) {
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"min_items=1 ", "minimum=1 ", "line 13: element word: minimum=1"}, // unknown name
        {"text=\"&Variables:\"", "label=\"&Variables:\"", "line 12: element word: label=&Variables:"},
        {"box=1 ", "stem=1 ", "line 16: element word: stem=1"}, // a storing box's name
        {"on=\";\\n  TUKEY\"", "stem=\";\\n  TUKEY\"", "line 14: element word: stem=;\n  TUKEY"},
    };
    for (const auto& c : cases) {
        std::string source = kNamed;
        const std::size_t at = source.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        source.replace(at, std::string(c.from).size(), c.to);
        CmDialogFiles files;
        std::string error;
        EXPECT_FALSE(mAssembleDialogSource(source, files, error)) << c.to;
        EXPECT_EQ(error, c.error) << c.to;
    }
}

} // namespace

#include "host/text/xml_text.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlText, EscapesMarkupAndLeavesOutForbiddenControlCharacters) {
    const struct {
        std::string_view in, out;
    } cases[] = {
        {"plain", "plain"},
        {"a < b && c > \"d\"", "a &lt; b &amp;&amp; c &gt; &quot;d&quot;"},
        {"it's", "it's"},
        {std::string_view("x\0y\x01z\x1f", 6), "xyz"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::xmlEscaped(c.in), c.out) << c.in;
}

} // namespace

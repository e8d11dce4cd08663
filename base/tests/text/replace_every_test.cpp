/*
 * Checks that replacing each occurrence of a target goes through the text once.
 */
#include "base/text/replace_every.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplaceEvery, EscapesAngleBrackets)
{
    EXPECT_EQ(kovra::escape_angle_brackets("class a<b<int> >"), "class a&lt;b&lt;int&gt; &gt;");
    EXPECT_EQ(kovra::escape_angle_brackets("plain"), "plain");
}

// Inserted text is not searched again: each a in banana becomes aa once, where a rescan would go
// on forever. An empty target leaves the text alone.
TEST(ReplaceEvery, EndsWhenTheReplacementContainsTheTarget)
{
    const struct {
        const char* replacement;
        const char* target;
        const char* text;
        const char* expect;
    } cases[] = {
        {"aa", "a", "banana", "baanaanaa"},
        {"x", "", "abc", "abc"},
        {"", "ab", "abab-ab", "-"},
        {"<>", "<", "<<", "<><>"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        kovra::replace_every(c.replacement, c.target, text);
        EXPECT_EQ(text, c.expect) << c.text;
    }
}

}  // namespace

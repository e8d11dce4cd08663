/*
 * Checks conversion between UTF-16 and byte strings, by the count returned as well as by the text
 * written.
 */
#include "base/text/code_page.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, ConvertsAnsiAndUtf8)
{
    const std::u16string wide = u"\u041f\u0440\u0438\u0432\u0435\u0442 \u20ac\u4e2d";  // "Привет €中"
    std::string result = "old";
    // Nine characters give nine bytes; the last has no place in this code page and becomes a
    // question mark.
    EXPECT_EQ(kovra::wide_to_multibyte(wide.c_str(), result, kovra::kAnsiCodePage), 9);
    EXPECT_EQ(result, "\xcf\xf0\xe8\xe2\xe5\xf2 \x88?");
    EXPECT_EQ(kovra::wide_to_multibyte(wide.data(), 2, result, 1251), 2);
    EXPECT_EQ(result, "\xcf\xf0");
    // Six letters of two bytes, a space and two characters of three bytes make 19.
    EXPECT_EQ(kovra::wide_to_multibyte(wide.c_str(), result, kovra::kUtf8CodePage), 19);
    EXPECT_EQ(result, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac\xe4\xb8\xad");
    EXPECT_EQ(kovra::wide_to_multibyte(wide.c_str(), result, 437), -1);  // unknown page
    EXPECT_EQ(result, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac\xe4\xb8\xad");
    EXPECT_EQ(kovra::wide_to_multibyte(nullptr, result, 0), 0);

    std::u16string back;
    EXPECT_EQ(kovra::multibyte_to_wide("\xcf\xf0\xe8\xe2\xe5\xf2", 6, back), 6);
    EXPECT_EQ(back, wide.substr(0, 6));
}

}  // namespace

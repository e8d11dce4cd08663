/*
 * Checks the text that an Exception gives for a plain string and for the ErrorInfo kinds: nested
 * context, the system's last error and zlib status codes. An ErrorInfo writes itself into a
 * caller's buffer through describe(), and its limits are tested directly.
 */
#include "base/error_info.h"
#include "base/exception.h"

#include "platform/last_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using kovra::ErrorInfo;
using kovra::Exception;
using kovra::TextualErrorInfo;

TEST(Exception, MessagesFromTexts)
{
    EXPECT_STREQ(kovra::io::Failure("").what(), "i/o error");
    // Null is treated like an empty text: the class's default message appears.
    EXPECT_STREQ(kovra::io::Failure(static_cast<const char*>(nullptr)).what(), "i/o error");
    EXPECT_STREQ(Exception("boom").what(), "boom");

    const Exception empty("");
    EXPECT_STREQ(empty.what(), "class kovra::Exception");
    EXPECT_STREQ(empty.what(), "class kovra::Exception");  // stored, answered again

    const std::string long_text(3000, 'x');
    // The 3000 characters are cut to 2047, which makes 2048 bytes with the terminator.
    EXPECT_EQ(std::strlen(Exception(long_text.c_str()).what()), 2047u);
}

TEST(ErrorInfo, DescribeNestsAndQuotesContext)
{
    const TextualErrorInfo cause("Failed to open legacy stream.");
    const ErrorInfo outer("a.dat", &cause);
    // The cause's text comes first and the outer context follows in brackets.
    EXPECT_STREQ(Exception(outer).what(), "Failed to open legacy stream. ('a.dat')");

    char buffer[8] = "keep";
    EXPECT_EQ(outer.describe(buffer, 0), 0u);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(outer.describe(nullptr, 10), 0u);

    // Truncation keeps the terminator and reports what was written.
    EXPECT_EQ(outer.describe(buffer, sizeof buffer), 7u);
    // Eight bytes hold seven characters, the last being the space, and the terminator.
    EXPECT_STREQ(buffer, "Failed ");
}

TEST(ErrorInfo, SystemErrorTakesLastErrorAndDropsLineEnds)
{
    // The error is picked up on construction, so nothing that could change it may come between
    // these two lines.
    platform::set_last_error(ENOENT);
    const kovra::SystemErrorInfo info;
    EXPECT_EQ(info.code(), static_cast<std::uint32_t>(ENOENT));
    const std::string text = Exception(info).what();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
}

TEST(ErrorInfo, ZipErrorNamesStatusAndSurvivesUnknownOnes)
{
    EXPECT_STREQ(Exception(kovra::io::ZipError(-3)).what(), ": data error");
    // This code lies outside zlib's range, so it must not be used to look up a message.
    EXPECT_STREQ(Exception(kovra::io::ZipError(-1000)).what(), ": unknown zlib status");
}

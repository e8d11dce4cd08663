/*
 * Checks that constants marked in a source file can be read again from that file while the program
 * runs. A test writes a small source and registers a site for each line of interest through
 * source(), calls reload() to parse it, then looks at value() or at the messages gathered in
 * reports. The registered sites are state shared by the whole process, so the fixture resets them
 * around each test.
 */
#include "framework/app/tunable_values.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Report {
    std::string text;
    std::string caption;
    bool error = false;
};

class TunableValuesTest : public ::testing::Test {
protected:
    TunableValuesTest() { Tulo::ResetTunableValues(); }
    // The body runs before the members are destroyed, so the registry lets go of the sites while
    // they still exist.
    ~TunableValuesTest() override { Tulo::ResetTunableValues(); }

    // Writes the source, newer than the program, and registers one site on each given line.
    std::string source(const std::string& text, const std::vector<int>& lines)
    {
        const std::string file = dir.write("tuned.cpp", text).string();
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
        for (int line : lines) {
            sites.push_back(std::make_unique<Tulo::TunableSite>());
            // The site keeps a bare pointer into the string just added. If the vector had to grow,
            // short strings would move and earlier sites would point at dead characters, so a test
            // must reserve at least as many names as it passes lines.
            sites.back()->mFile = files.emplace_back(file).c_str();
            sites.back()->mLine = line;
            (void)Tulo::RegisterTunableSite(*sites.back());
        }
        return file;
    }
    bool reload()
    {
        return Tulo::ReloadTunableValues([this](const std::string& text, const std::string& caption, bool error) {
            reports.push_back({text, caption, error});
        });
    }
    const Tulo::TunableValue& value(std::size_t site) const { return *sites[site]->mValue; }

    platform::testing::TempDir dir;
    // Held by pointer so that a registered site keeps its address when the vector grows.
    std::vector<std::unique_ptr<Tulo::TunableSite>> sites;
    std::vector<std::string> files;  // reserved so that the names stay where they are
    std::vector<Report> reports;
};

TEST_F(TunableValuesTest, ReloadTakesTheValuesWrittenAfterTheMarkers)
{
    files.reserve(8);
    source("int a = TULO_M(3);\n"
           "float b = TULO_M(2.5f);\n"
           "const char* c = TULO_M(\"say \\\"hi\\\"\\tnow\"); // TULO_M(99) in a comment\n"
           "int d = TULO_M(0x1F);\n"
           "int e = TULO_M(-12);\n"
           "/* TULO_M(1) */ double f = TULO_M(-0.75);\n",
           {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(reload());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(value(0).mInt, 3);
    EXPECT_EQ(value(0).mDouble, 0.0);  // an integer sets only the integer
    EXPECT_EQ(value(1).mDouble, 2.5);
    EXPECT_EQ(value(2).mText, "say \"hi\"\tnow");
    EXPECT_EQ(value(3).mInt, 31);
    EXPECT_EQ(value(4).mInt, -12);
    EXPECT_EQ(value(5).mDouble, -0.75);
    // The site's mDouble is 0.0, yet the result is neither that nor the built 1.0f: the integer is
    // converted.
    EXPECT_EQ(Tulo::TunedValue(1.0f, *sites[0]), 3.0f);  // a float site written as "3"

    // Nothing changed since: a warning that names the files parsed.
    EXPECT_FALSE(reload());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].caption, "MODVAL WARNING!");
    EXPECT_EQ(reports[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  " + files[0]);
}

TEST_F(TunableValuesTest, OnlyAnMNotAfterALetterMarksAValue)
{
    files.reserve(8);
    source("x = NUM(5);\n"
           "x = xM(5);\n"
           "M(5);\n"
           "x = _M1(5);\n"
           "x = M9(5);\n",
           {1, 2, 3, 4, 5});
    ASSERT_TRUE(reload());
    const bool marked[] = {false, false, false, true, true};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(value(i).mValid, marked[i]) << "line " << i + 1;
}

TEST_F(TunableValuesTest, WhatCannotBeParsedIsReportedWithItsLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x = TULO_M(-0x1F);\n", "on line 1.  Parsing Error."},
        {"x = TULO_M(2.5e3);\n", "on line 1.  Parsing Error."},
        {"x = \"open;\ny = 2;\n", "on line 1: Error parsing quotes"},
        {"x = 1; /* never closed\ny = TULO_M(2);\n", "on line 2: Error parsing c comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The order matters: the registry forgets the sites before they are destroyed, and the
        // sites go before the names they point to.
        Tulo::ResetTunableValues();
        sites.clear();
        files.clear();
        files.reserve(2);
        reports.clear();
        const std::string file = source(c.text, {1, 2});
        EXPECT_FALSE(reload());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].error);
        EXPECT_EQ(reports[0].caption, "MODVAL ERROR");
        EXPECT_EQ(reports[0].text, "ERROR in " + file + " " + c.error);
    }
}

TEST_F(TunableValuesTest, WithoutSitesTheReloadSaysNoneWereParsed)
{
    EXPECT_FALSE(reload());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  none");
}

TEST_F(TunableValuesTest, AMarkedConstantIsItsBuiltValueUntilReloaded)
{
    const int built = TULO_M(7);
    const char* text = TULO_M("seven");
    EXPECT_EQ(built, 7);
    EXPECT_STREQ(text, "seven");
}

}  // namespace

/*
 * Fills a registry by hand, writes its report into a temporary directory and compares the text
 * read back, for an empty registry, one with records left and a path that can't be opened.
 */
#include "framework/app/leak_registry.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

TEST(LeakRegistry, EmptyReport)
{
    const platform::testing::TempDir dir;
    Tulo::LeakRegistry registry;
    ASSERT_TRUE(registry.WriteLeakReport((dir / "mem_leaks.txt").string()));
    const std::string text = dir.read(dir / "mem_leaks.txt");
    // The heading holds the time of writing, so only its shape is matched; a day below 10 is
    // padded with a space.
    EXPECT_TRUE(std::regex_match(text, std::regex("Memory Leak Report for \\w{3} \\w{3} [ 1-3]\\d "
                                                  "\\d\\d:\\d\\d:\\d\\d \\d{4}\n\n"
                                                  "-{59}\nTotal Unfreed: 0 bytes \\(0KB\\)\n\n")))
        << text;
}

TEST(LeakRegistry, ReportsRecordsInAddressOrder)
{
    const platform::testing::TempDir dir;
    Tulo::LeakRegistry registry;
    // Insertion, size and file name would each give another order than the addresses do.
    registry.RecordAllocation(0x3000, 3, "b.cpp", 20);
    registry.RecordAllocation(0x1000, 1, "a.cpp", 10);
    registry.RecordAllocation(0x2000, 1532, "c.cpp", 30);
    registry.RecordAllocation(0x4000, 99, "freed.cpp", 40);
    registry.ForgetAllocation(0x4000);
    ASSERT_TRUE(registry.WriteLeakReport((dir / "mem_leaks.txt").string()));
    const std::string text = dir.read(dir / "mem_leaks.txt");
    // Skips the heading, whose time varies, up to its blank line.
    const auto body = text.substr(text.find("\n\n") + 2);
    // 1 + 1532 + 3 = 1536 bytes, or 1.5 KB, shown rounded down; the forgotten 99 bytes don't
    // count.
    EXPECT_EQ(body,
              "a.cpp(10) : Leak 1 byte\n"
              "c.cpp(30) : Leak 1532 bytes\n"
              "b.cpp(20) : Leak 3 bytes\n"
              "-----------------------------------------------------------\n"
              "Total Unfreed: 1536 bytes (1KB)\n\n");
}

TEST(LeakRegistry, UnwritableFileIsAFailure)
{
    const platform::testing::TempDir dir;
    Tulo::LeakRegistry registry;
    // The directory "missing" is never created, and the report must not create it.
    EXPECT_FALSE(registry.WriteLeakReport((dir / "missing" / "mem_leaks.txt").string()));
}

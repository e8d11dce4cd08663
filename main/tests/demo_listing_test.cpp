/*
 * Checks that the text listing of a demo and its binary file convert into each other without loss,
 * and that bad input of either form raises std::runtime_error. One test sends a listing to bytes,
 * back to text and to bytes again, comparing both forms and the markers. The other feeds faulty
 * listings, then damaged bytes, to the same two functions.
 */
#include "main/tests/demo_listing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::testing {
namespace {

// Every record kind once, a pause long enough for fillers, two markers.
constexpr const char* kEveryRecordListing = R"(kovra demo
format 2
seed 4242
version 1.0 beta
marker 12 main menu
marker 3 start
length 90
at 0 registry_read 0
at 0 registry_read 1 4 01000000
at 0 registry_write 1
at 1 sync 0300616263
at 1 display_mode 1 60
at 2 loading_done
at 2 activation 1
at 2 mouse_entered
at 3 move_to 512 384
at 3 move_by -3 31
at 4 button down 1
at 4 button up -1
at 40 key_down 13
at 40 key_up 13
at 41 character 1040
at 41 character8 65
at 50 wheel -2
at 51 file_read 1 00ff
at 51 file_read 0
at 52 http 7 2 6f6b
at 60 minimized 1
at 61 mouse_left
at 89 close
)";

TEST(DemoListing, AListingMakesADemoFileWhoseListingIsTheSame)
{
    const std::vector<std::uint8_t> demo = demo_from_listing(kEveryRecordListing);
    const std::string listed = demo_listing(demo);
    // Written in the order the file keeps (markers by name), it comes back as it was.
    EXPECT_EQ(listed, kEveryRecordListing);
    // Equal text alone would not show a byte that the listing leaves out; rebuilding the file from
    // the listed text compares the bytes too.
    EXPECT_EQ(demo_from_listing(listed), demo);
    // The map sorts by name, so "main menu" at 12 stands before "start" at 3.
    EXPECT_EQ(demo_listing_markers(listed), (std::map<std::string, std::int32_t>{{"main menu", 12}, {"start", 3}}));
}

TEST(DemoListing, ABadListingOrFileIsRefusedNamingTheFault)
{
    const std::string head = "kovra demo\nformat 2\nseed 1\nversion 1\nlength 5\n";
    const struct {
        const char* name;
        std::string listing;
        const char* names;  // a part of the error
    } cases[] = {
        {"not a listing", "hello\n", "first line"},
        {"no length", "kovra demo\nformat 2\nseed 1\nversion 1\n", "\"length\""},
        {"unknown record", head + "at 1 jump 3\n", "line 6 (at 1 jump 3): unknown record"},
        {"going back in time", head + "at 4 close\nat 3 close\n", "line 7"},
        {"coordinate too large", head + "at 1 move_to 5000 1\n", "no number from 0 to 4095"},
        {"relative move too far", head + "at 1 move_by 40 0\n", "no number from -32 to 31"},
        {"odd hex", head + "at 1 sync abc\n", "no hexadecimal"},
        {"trailing words", head + "at 1 close now\n", "goes on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)demo_from_listing(c.listing);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The message must hold the expected part: a listing refused for some other fault
            // fails here.
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }

    // A demo file cut inside a record that claims more bytes than are left.
    std::vector<std::uint8_t> demo = demo_from_listing(head + "at 1 sync 0102030405060708\n");
    demo.resize(demo.size() - 4);
    EXPECT_THROW((void)demo_listing(demo), std::runtime_error);
    // Three bytes in all; only the exception's type is checked, not its message.
    EXPECT_THROW((void)demo_listing({1, 2, 3}), std::runtime_error);
}

}  // namespace
}  // namespace kovra::game::testing

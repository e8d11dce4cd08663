/*
 * Checks how BadClicksMeter gathers error from misses, loses it over time, reports a foul and
 * stores itself. The amounts come from the application-wide configuration, so the fixture loads it
 * around each test, and a test that needs other amounts loads its own file before making a meter.
 */
#include "logic/game/bad_clicks_meter.h"

#include "base/config/config_store.h"
#include "logic/testing/byte_streams.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

class BadClicksMeterTest : public ::testing::Test {
protected:
    // The defaults: 2 a click, 1 a second, a foul at 5.
    void SetUp() override { use_config(""); }
    // The configuration outlives the test, so without this the amounts of one test would reach the
    // next.
    void TearDown() override { use_config(""); }

    // Results are dropped, so a failed load shows only as wrong amounts in the expectations.
    static void use_config(const std::string& file)
    {
        (void)corvel::application_config().load(file);
        (void)corvel::application_config().load_values();
    }
};

TEST_F(BadClicksMeterTest, ThirdQuickMissIsAFoul)
{
    // The error runs 2, 4, 6, and the third miss passes 5. With the reset the fourth miss starts
    // again from 0 and reaches only 2; without it the error reaches 8.
    for (bool reset_on_foul : {false, true}) {
        BadClicksMeter meter;
        EXPECT_FALSE(meter.add_click(reset_on_foul));
        EXPECT_FALSE(meter.add_click(reset_on_foul));
        EXPECT_FLOAT_EQ(meter.error(), 4.0f);
        EXPECT_TRUE(meter.add_click(reset_on_foul));
        EXPECT_FLOAT_EQ(meter.error(), reset_on_foul ? 0.0f : 6.0f);
        // Without the reset every further miss is a foul too.
        EXPECT_EQ(meter.add_click(reset_on_foul), !reset_on_foul);
    }
}

TEST_F(BadClicksMeterTest, FallStopsAtZero)
{
    // Expected is 2 * clicks - dt, held at zero: one click and 3 seconds would give -1, so 0.
    const struct {
        float clicks;  // misses first, then a fall from error 2 * clicks
        float dt;
        float expected;
    } cases[] = {
        {1, 0.5f, 1.5f}, {1, 2.0f, 0.0f}, {1, 3.0f, 0.0f}, {2, 0.0f, 4.0f}, {0, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        BadClicksMeter meter;
        for (int i = 0; i < c.clicks; ++i)
            (void)meter.add_click(false);
        meter.fall(c.dt);
        EXPECT_FLOAT_EQ(meter.error(), c.expected) << c.clicks << " clicks, dt " << c.dt;
    }
    BadClicksMeter meter;
    (void)meter.add_click(false);
    // The error is 2 here, so the zero below comes from the reset.
    meter.reset();
    EXPECT_EQ(meter.error(), 0.0f);
}

TEST_F(BadClicksMeterTest, ValueAtTheThresholdIsAFoulAndAmountsComeFromTheConfiguration)
{
    const platform::testing::TempDir dir;
    use_config(dir.write("app.xml", "<root><bad_clicks click_error=\"2.5\" error_for_foul=\"5\" "
                                    "error_fall_speed=\"4\"/></root>")
                   .string());
    BadClicksMeter meter;
    EXPECT_FALSE(meter.add_click(true));
    // 2.5 + 2.5 is exact in binary, so this pins the threshold as inclusive.
    EXPECT_TRUE(meter.add_click(true));  // exactly 5.0
    EXPECT_EQ(meter.error(), 0.0f);
    (void)meter.add_click(true);
    // The foul cleared the meter, so one miss leaves 2.5, and half a second at speed 4 removes 2.
    meter.fall(0.5f);
    EXPECT_FLOAT_EQ(meter.error(), 0.5f);
}

TEST_F(BadClicksMeterTest, RecordIsFiveBytes)
{
    BadClicksMeter meter;
    (void)meter.add_click(false);
    // 2 - 0.75 is exactly 1.25, which lets the saved bytes be compared whole.
    meter.fall(0.75f);
    testing::BytesOut out;
    meter.save(out.stream());
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).f32(1.25f).str());

    testing::BytesIn in(testing::Bytes().u8(3).f32(3.5f).str());  // the version is not checked
    BadClicksMeter read;
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read.error(), 3.5f);
}

}  // namespace
}  // namespace kovra::game::logic

/*
 * Builds PipeMoveSettings from attributes written into a reader and checks the values read, the
 * list of creation zones and the two ways trouble shows. Missing movement values and an empty zone
 * list are reported to the log while construction goes on, but a value that does not convert
 * throws. LogCapture is created before the settings, since the reports counted here come from the
 * constructor.
 */
#include "minigames/pipe_move/pipe_move_settings.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

namespace kovra::pipe_move {
namespace {

TEST(PipeMoveSettings, ReadsValuesZonesAndPaths)
{
    corvel::XmlAttributesReader r;
    r["p/@graphics_dir"] = "gfx/pipe";
    r["p/@pipe_relative_path"] = "pipe.png";
    r["p/@attach_radius"] = "20";
    // Read as a signed number, so a negative value is kept and not clamped.
    r["p/@element_shadow_alpha"] = "-3";
    r["p/@leak_spot_speed_interval"] = "20.5;40";
    r["p/element/@down_shadow_shift"] = "3;-4";
    // Two channels are given: blue falls to 0 and alpha to 255.
    r["p/element/@connected_with_end_color"] = "255;0";
    r["p/elements_creation_zone_0/@position"] = "100;200";
    r["p/elements_creation_zone_0/@dimensions"] = "50;25";
    r["p/elements_creation_zone_1/@position"] = "0;0";
    r["p/elements_creation_zone_1/@dimensions"] = "10;10";
    r["p/elements_creation_zone_3/@position"] = "0;0";  // after a gap: never read
    r["p/elements_creation_zone_3/@dimensions"] = "10;10";
    testing::LogCapture log;
    const PipeMoveSettings s(r, "p", nullptr);

    EXPECT_EQ(s.attach_radius, 20u);
    EXPECT_EQ(s.element_shadow_alpha, -3);
    EXPECT_EQ(s.leak_spot_speed_interval, math::Point2<float>(20.5f, 40.0f));
    EXPECT_EQ(s.down_shadow_shift, math::Point2<int>(3, -4));
    EXPECT_EQ(s.connected_with_end_color, Tulo::Color(255, 0, 0, 255));
    EXPECT_EQ(s.not_attached_color, Tulo::Color(0, 0, 0, 255));  // absent: opaque black
    ASSERT_EQ(s.elements_creation_zones.zones().size(), 2u);
    const auto box = std::dynamic_pointer_cast<ZoneBox>(s.elements_creation_zones.zones()[0]);
    ASSERT_TRUE(box);
    // Left, top, right, bottom: 100 + 50 gives 150 and 200 + 25 gives 225.
    EXPECT_EQ(box->rect(), math::Rect2<float>(100, 200, 150, 225));
    EXPECT_EQ(s.pipe_path(), "gfx/pipe/pipe.png");
    // No background path was set, so the name is a default placed under graphics_dir.
    EXPECT_EQ(s.background_path(), "gfx/pipe/background");
    // The movement parameters report each missing value; the zones are there.
    EXPECT_EQ(log.count("Not exists value for: p/element/shift_mover_params/@"), 3);
    EXPECT_EQ(log.expectations("!elements_creation_zones.zones().empty()"), 0);
}

TEST(PipeMoveSettings, ZoneListEndsAtTheFirstIncompleteZone)
{
    // In the first row the list ends at zone 1, which has a position but no dimensions. In the
    // other two zone 0 is already incomplete, so the list stays empty and is reported once.
    const struct { bool position0, dimensions0; std::size_t zones; int reports; } cases[] = {
        {true, true, 1, 0},
        {true, false, 0, 1},  // dimensions missing: the list ends there
        {false, false, 0, 1},
    };
    for (const auto& c : cases) {
        corvel::XmlAttributesReader r;
        if (c.position0)
            r["p/elements_creation_zone_0/@position"] = "1;2";
        if (c.dimensions0)
            r["p/elements_creation_zone_0/@dimensions"] = "3;4";
        r["p/elements_creation_zone_1/@position"] = "1;2";
        testing::LogCapture log;
        const PipeMoveSettings s(r, "p", nullptr);
        EXPECT_EQ(s.elements_creation_zones.zones().size(), c.zones);
        EXPECT_EQ(log.expectations("!elements_creation_zones.zones().empty()"), c.reports);
    }
}

TEST(PipeMoveSettings, ABadNumberNamesItsKey)
{
    // One key each for the unsigned, signed and float conversions. The error must carry the full
    // key, so that the bad table entry can be found.
    const struct { const char* key; const char* error; } cases[] = {
        {"p/@attach_radius", "Cannot convert value to UInt (key \"p/@attach_radius\")"},
        {"p/element/@detach_radius", "Cannot convert value to Int (key \"p/element/@detach_radius\")"},
        {"p/@leak_spots_per_sec", "Cannot convert value to float (key \"p/@leak_spots_per_sec\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        corvel::XmlAttributesReader r;
        r[c.key] = "many";
        testing::LogCapture log;
        try {
            const PipeMoveSettings s(r, "p", nullptr);
            // Reached when the constructor did not throw.
            ADD_FAILURE() << "built";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kovra::pipe_move

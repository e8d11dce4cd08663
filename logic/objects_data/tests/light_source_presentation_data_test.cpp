/*
 * Checks how a light source record is filled from XML: its numbered animations, the times_min and
 * times_max pairs between them, the default image and its centre. A case parses an inline
 * document, reads the node "l" into a fresh record and compares the fields. Reading hinges on the
 * id attribute: without it the read returns false and the checked fields keep their initial
 * values.
 */
#include "logic/objects_data/light_source_presentation_data.h"

#include "base/testing/log_capture.h"
#include "logic/testing/presentation_data_xml_testing.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using testing::reader_of;
using Animation = LightSourcePresentationData::LightingAnimation;
using Changing = LightSourcePresentationData::AnimationChanging;

// The text of the condition that the log is searched for, so it has to follow the wording of the
// checked expression. One animation may go without changes; otherwise the two counts must be
// equal, which lets zero against zero pass as well.
constexpr const char* count_mismatch =
    "(light_source_animations.size() == 1 && animations_changing.size() == 0) || "
    "light_source_animations.size() == animations_changing.size()";

TEST(LightSourcePresentationData, ReadsAnimationsChangesAndDefaultImage)
{
    const struct {
        const char* what;
        const char* xml;
        std::vector<Animation> animations;
        // In the third case animation_1 lacks times_max, so animation_2 is left out although it is
        // complete, and {1, 2} alone remains.
        std::vector<Changing> changes;
        // Two animations against one change break the count rule, and the record is still filled
        // and the read still succeeds.
        bool mismatch_reported;
    } cases[] = {
        {"one animation with defaults, no changes",
         R"(<doc><l id="candle"><light_source_animation_0 file_name="flame.png"/></l></doc>)",
         {{"flame.png", 1, true, 1.0f, {0, 0}, {}}}, {}, false},
        {"two animations, one change",
         R"(<doc><l id="candle"><light_source_animation_0 file_name="a.png" num_rows="2" additive="false" play_time="0.5" junction_point="1.5;2"><lighting_animation><key_0 time="0" value="1"/></lighting_animation></light_source_animation_0><light_source_animation_1 file_name="b.png"/><animations_changing><animation_0 times_min="2" times_max="5"/></animations_changing></l></doc>)",
         {{"a.png", 2, false, 0.5f, {1.5f, 2}, AnimationKeys{{{0, 1}}}}, {"b.png", 1, true, 1.0f, {0, 0}, {}}},
         {{2, 5}}, true},
        {"a change without its maximum ends the changes",
         R"(<doc><l id="candle"><light_source_animation_0 file_name="a.png"/><light_source_animation_1 file_name="b.png"/><animations_changing><animation_0 times_min="1" times_max="2"/><animation_1 times_min="3"/><animation_2 times_min="4" times_max="5"/></animations_changing></l></doc>)",
         {{"a.png", 1, true, 1.0f, {0, 0}, {}}, {"b.png", 1, true, 1.0f, {0, 0}, {}}}, {{1, 2}}, true},
        {"no animations", R"(<doc><l id="candle"/></doc>)", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader = reader_of(c.xml);
        // Has to exist before read_xml runs, since the mismatch is reported during the read.
        const kovra::testing::LogCapture log;
        LightSourcePresentationData light;
        ASSERT_TRUE(light.read_xml(reader, "l"));
        EXPECT_EQ(light.id, BasicStrDup<char>(std::string("candle")));
        EXPECT_EQ(light.light_source_animations, c.animations);
        EXPECT_EQ(light.animations_changing, c.changes);
        EXPECT_EQ(log.expectations(count_mismatch), c.mismatch_reported ? 1 : 0) << log.text();
        // No document in the table gives a centre, so the flag is raised and the point stays at
        // (0, 0).
        EXPECT_TRUE(light.lighting_default_center_pos_missing);
        EXPECT_EQ(light.lighting_default_center_pos, math::Point2f(0, 0));
    }
}

TEST(LightSourcePresentationData, DefaultImageAndCentre)
{
    LightSourcePresentationData light;
    // The centre is written as two numbers with a semicolon between them, and the blank after it
    // must not disturb the second one.
    ASSERT_TRUE(light.read_xml(
        reader_of(R"(<doc><l id="lamp" lighting_image_default="glow.png" lighting_default_center_pos="16.5; 8"><light_source_animation_0 file_name="a.png"/></l></doc>)"),
        "l"));
    EXPECT_EQ(light.lighting_image_default, "glow.png");
    EXPECT_FALSE(light.lighting_default_center_pos_missing);
    EXPECT_EQ(light.lighting_default_center_pos, math::Point2f(16.5f, 8));
}

TEST(LightSourcePresentationData, WithoutIdNothingIsRead)
{
    LightSourcePresentationData light;
    EXPECT_FALSE(light.read_xml(reader_of(R"(<doc><l lighting_image_default="glow.png"/></doc>)"), "l"));
    EXPECT_TRUE(light.id.empty());
    EXPECT_EQ(light.lighting_image_default, "");
    // Still false, whereas a successful read without a centre sets it: a caller cannot take false
    // here to mean that a centre was given.
    EXPECT_FALSE(light.lighting_default_center_pos_missing);
}

}  // namespace
}  // namespace kovra::game::logic

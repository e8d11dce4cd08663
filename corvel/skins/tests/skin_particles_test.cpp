/*
 * Writes a particle description to a file, names it in a skin's "psi" attribute and reads it back
 * through the skin. The file and the description in memory use different scales for some fields,
 * so a description that was read does not equal the one that was written. Missing files and values
 * edited in the language manager are covered too.
 */
#include "corvel/skins/skin.h"
#include "corvel/testing/skin_fixture.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::corvel {
namespace {

TEST(SkinParticles, TheFileNamedByPsiInTheSkinsForm)
{
    testing::SkinFixture fixture;
    // Filled in the scale of the file, for example a speed of 250 that the skin will hand out as
    // 2.5.
    ParticleDescription written;
    written.emission = 40;
    written.lifetime = -1;
    written.life_min = 0.5f;
    written.speed_min = 100;
    written.speed_max = 250;
    written.gravity_min = -50;
    written.gravity_max = 200;
    written.radial_min = 10;
    written.radial_max = 30;
    written.tangential_min = -400;
    written.tangential_max = 400;
    written.size_start = 1.5f;
    written.color_start = {1.0f, 0.5f, 0.25f, 1.0f};
    // The bytes go into a string by their range, not as a C string, since zero bytes among them
    // would cut it short.
    const auto bytes = written.to_bytes();
    (void)fixture.dir().write("fx/sparks.psi", std::string(bytes.begin(), bytes.end()));
    Skin& skin = fixture.make_skin(
        R"(<menu><sparks psi="fx/sparks.psi"/><none psi="fx/missing.psi"/><edited psi="fx/missing.psi"/></menu>)");

    const ParticleDescription read = skin.particles_at("menu/sparks");
    EXPECT_EQ(read.emission, 40);
    EXPECT_EQ(read.sprite, nullptr);
    // Speeds and the three accelerations come divided by 100, nothing else does.
    const struct {
        const char* field;
        float got;
        float expect;
    } values[] = {
        {"lifetime", read.lifetime, -1.0f},          {"life_min", read.life_min, 0.5f},
        {"speed_min", read.speed_min, 1.0f},         {"speed_max", read.speed_max, 2.5f},
        {"gravity_min", read.gravity_min, -0.5f},    {"gravity_max", read.gravity_max, 2.0f},
        {"radial_min", read.radial_min, 0.1f},       {"radial_max", read.radial_max, 0.3f},
        {"tangential_min", read.tangential_min, -4}, {"tangential_max", read.tangential_max, 4},
        {"size_start", read.size_start, 1.5f},       {"green", read.color_start.green, 0.5f},
    };
    // Signs survive the division: gravity_min goes from -50 to -0.5, while size_start stays 1.5.
    for (const auto& v : values)
        EXPECT_FLOAT_EQ(v.got, v.expect) << v.field;

    // A file that is not there gives a description that emits nothing and shows nothing.
    const ParticleDescription none = skin.particles_at("menu/none");
    EXPECT_EQ(none.emission, 0);
    EXPECT_EQ(none.color_start.alpha, 0.0f);

    // The layout editor's value of "psi" wins over the skin file's.
    fixture.lang().create("menu/edited")->add_property(std::make_shared<properties::Property>("psi", "fx/sparks.psi"));
    // The skin file names a missing file for this element, so an emission of 40 can come only from
    // the edited value.
    EXPECT_EQ(skin.particles_at("menu/edited").emission, 40);
}

}  // namespace
}  // namespace kovra::corvel

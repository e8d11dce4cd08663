/*
 * Steps a particle emitter through chosen time spans and checks how many particles live, what
 * fraction of a birth is still owed and where the particles lie. The tests build a description,
 * hand it to an emitter, start it and then call advance, which ages, kills and emits. A second
 * constructor argument of 0 makes each advance one step of the given length, while a rate above 0
 * collects time into steps of fixed length. The last test takes a description to bytes, to a file
 * and back.
 */
#include "corvel/shell/particle_emitter.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kovra::corvel {
namespace {

// Long-lived particles, born at rest: only emission and timing matter.
ParticleDescription steady(std::int32_t emission, float lifetime = -1.0f)
{
    ParticleDescription d;
    d.emission = emission;
    // A negative lifetime means the emitter never stops by itself; a positive one is the age in
    // seconds at which emission ends.
    d.lifetime = lifetime;
    // With equal bounds every particle gets the same life, long enough that in the short runs
    // nothing dies and the live count equals the number born.
    d.life_min = d.life_max = 100.0f;
    d.color_start = d.color_end = {1, 1, 1, 1};
    return d;
}

TEST(ParticleEmitter, EmissionKeepsTheFractionForTheNextStep)
{
    seed_particle_random(1);
    ParticleEmitter emitter(steady(10), 0.0f);
    emitter.start();
    const struct {
        float dt;
        int live;
        float remainder;
    } steps[] = {
        {0.05f, 0, 0.5f},  // half a particle is owed
        {0.05f, 1, 0.0f},
        {0.25f, 3, 0.5f},
        {0.1f, 4, 0.5f},
    };
    // The rows share one emitter, so each builds on the last: the third adds 10 * 0.25 = 2.5 to a
    // remainder of 0, which bears two particles and leaves 0.5.
    for (const auto& s : steps) {
        emitter.advance(s.dt);
        EXPECT_EQ(emitter.live_count(), s.live) << s.dt;
        EXPECT_NEAR(emitter.emission_remainder(), s.remainder, 1e-5f) << s.dt;
    }
}

TEST(ParticleEmitter, AFixedStepLengthMakesAtMostOneStepPerCall)
{
    seed_particle_random(1);
    ParticleEmitter emitter(steady(30), 30.0f);  // one particle per step of 1/30 s
    emitter.start();
    const struct {
        float dt;
        int live;
    } calls[] = {
        {0.11f, 1},   // one step of 1/30; the two other whole steps are dropped
        {0.01f, 1},   // not a whole step yet
        {0.03f, 2},
        {1.0f, 3},
    };
    // The time left over carries across calls: 0.11 leaves about 0.01, adding 0.01 is still short
    // of 0.033, and adding 0.03 gives 0.05, enough for the second step.
    for (const auto& c : calls) {
        emitter.advance(c.dt);
        EXPECT_EQ(emitter.live_count(), c.live) << c.dt;
        EXPECT_LT(emitter.step_accumulator(), emitter.step_length()) << c.dt;
    }
}

TEST(ParticleEmitter, LifetimeStopsEmissionButNotTheParticles)
{
    ParticleEmitter endless(steady(2), 0.0f);
    endless.start();
    for (int i = 0; i < 10; ++i)
        endless.advance(0.5f);
    EXPECT_FALSE(endless.is_stopped());
    // An emitter without a lifetime keeps its age at -1 instead of counting up, even after 5 s.
    EXPECT_EQ(endless.age(), -1.0f);

    ParticleEmitter limited(steady(2, 2.0f), 0.0f);
    limited.start();
    // Steps of 0.5 are exact in binary, so the age is exactly 1.5 here and meets the limit of 2 on
    // the fourth step without rounding error.
    for (int i = 0; i < 3; ++i)
        limited.advance(0.5f);
    EXPECT_FALSE(limited.is_stopped());
    const int live = limited.live_count();
    limited.advance(0.5f);  // the age reaches 2: stopped before this step emits
    EXPECT_TRUE(limited.is_stopped());
    EXPECT_EQ(limited.live_count(), live);
    limited.advance(0.5f);
    EXPECT_EQ(limited.live_count(), live);
}

TEST(ParticleEmitter, NoMoreThanFiveHundredParticlesLive)
{
    ParticleEmitter emitter(steady(100001), 0.0f);
    emitter.start();
    emitter.advance(0.01f);  // 1000.01 wanted
    EXPECT_EQ(emitter.live_count(), ParticleEmitter::kMaxParticles);
    // Of the 1000 whole births only 500 find room; the rest are dropped, not owed, so just the
    // fraction stays in the remainder.
    EXPECT_NEAR(emitter.emission_remainder(), 0.01f, 1e-3f);
}

TEST(ParticleEmitter, DeadParticlesMakeRoomAndMovingTheEmitterMovesOrSpreadsThem)
{
    // Births draw random numbers, so a fixed seed keeps the positions below repeatable.
    seed_particle_random(7);
    ParticleDescription d = steady(20);
    d.life_min = d.life_max = 0.15f;
    ParticleEmitter emitter(d, 0.0f);
    emitter.start_at(0, 0);
    emitter.advance(0.1f);  // 2 born
    emitter.advance(0.1f);  // 2 more
    ASSERT_EQ(emitter.live_count(), 4);
    emitter.set_position(50, 10, true);  // every particle moves with the emitter
    // Particles were born within 2 units of (0, 0), so after the move they must lie within 2 units
    // of (50, 10).
    for (int i = 0; i < emitter.live_count(); ++i) {
        EXPECT_GE(emitter.particle(i).x, 48.0f);
        EXPECT_LE(emitter.particle(i).x, 52.0f);
        EXPECT_GE(emitter.particle(i).y, 8.0f);
        EXPECT_LE(emitter.particle(i).y, 12.0f);
    }
    emitter.advance(0.1f);  // the first two die (age 0.2); two are born
    EXPECT_EQ(emitter.live_count(), 4);

    emitter.halt(true);
    emitter.start_at(0, 0);
    emitter.set_position(100, 0, false);  // new particles spread along the way from (0, 0)
    d.emission = 400;
    // The new description takes effect on the running emitter without another start: 400 * 0.1
    // gives 40 births, and a total of exactly 40 shows that none of the earlier four is left.
    emitter.set_description(d);
    emitter.advance(0.1f);
    float lowest = 1000, highest = -1000;
    for (int i = 0; i < emitter.live_count(); ++i) {
        lowest = std::min(lowest, emitter.particle(i).x);
        highest = std::max(highest, emitter.particle(i).x);
    }
    EXPECT_EQ(emitter.live_count(), 40);
    EXPECT_GE(lowest, -2.0f);
    EXPECT_LE(highest, 102.0f);
    // Bounds alone would also hold if all births sat at one end, so these two checks demand
    // particles near both ends of the path.
    EXPECT_LT(lowest, 30.0f);
    EXPECT_GT(highest, 70.0f);
}

TEST(ParticleEmitter, ColoursArePackedWithEachChannelClamped)
{
    // Packing puts alpha in the top byte, then red, green and blue, and cuts fractions off: 0.5 *
    // 255 = 127.5 becomes 0x7F.
    const struct {
        ParticleColor color;
        std::uint32_t packed;
    } cases[] = {
        {{1, 0, 0, 1}, 0xFFFF0000u},
        {{0.5f, 0.25f, 1, 0}, 0x007F3FFFu},
        {{1.5f, 0, 0, 1}, 0xFFFF0000u},   // no carry into the alpha byte
        {{0, -0.5f, 2, 1}, 0xFF0000FFu},  // below 0 is 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParticleEmitter::pack_color(c.color), c.packed) << std::hex << c.packed;
}

// A damaged description's numbers (no number at all, or beyond any screen or count) neither
// break the emitter nor are drawn where no int reaches.
TEST(ParticleEmitter, NumbersBeyondAnyScreenOrCountAreHarmless)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    // Comparisons with NaN are false, so a plain clamp can let it through; here such a channel has
    // to come out as 0.
    EXPECT_EQ(ParticleEmitter::pack_color({nan, 1, nan, nan}), 0x0000FF00u);
    const struct {
        const char* what;
        std::int32_t emission;
        float speed;
        float fixed_step_rate;  // frames per second; 0: every advance is a step
        float advance;
        int live;
    } cases[] = {
        {"a rate beyond any count", 2147483647, 0, 0.0f, 1.0e6f, ParticleEmitter::kMaxParticles},
        {"a speed beyond any screen", 50, huge, 10.0f, 0.1f, 10},
        {"no number as speed", 50, nan, 10.0f, 0.1f, 10},
    };
    Tulo::MemoryImage sprite(nullptr);
    sprite.SetSize(4, 4);
    Tulo::MemoryImage target(nullptr);
    target.SetSize(32, 32);
    // At 10 steps per second an emission of 50 bears 5 particles per advance, hence 10 after two.
    // In the first row 1e6 s outlasts every particle's life, so the second advance has to fill the
    // emitter anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleDescription d = steady(c.emission);
        d.speed_min = d.speed_max = c.speed;
        d.sprite = &sprite;
        ParticleEmitter emitter(d, c.fixed_step_rate);
        emitter.start_at(16, 16);
        emitter.advance(c.advance);
        emitter.advance(c.advance);
        EXPECT_EQ(emitter.live_count(), c.live);
        Tulo::Graphics g(&target);
        // Converting a float outside the range of int, or NaN, is undefined in C++, so drawing
        // must sort out such positions first. No pixel is compared; the call just has to return.
        emitter.draw(&g);
    }
}

TEST(ParticleEmitter, CopiesTakeTheParticlesButNotTheAdditiveMode)
{
    ParticleEmitter emitter(steady(10), 0.0f);
    emitter.set_additive(true);
    emitter.start();
    emitter.advance(0.5f);
    const ParticleEmitter copy(emitter);
    // Half a second at 10 per second bears 5 particles, so index 4 is the last one.
    EXPECT_EQ(copy.live_count(), 5);
    EXPECT_EQ(copy.particle(4).x, emitter.particle(4).x);
}

TEST(ParticleDescriptionFile, ReadsWhatWasWrittenAndRefusesShortOrMissingFiles)
{
    ParticleDescription d = steady(40);
    d.speed_min = 150;
    d.speed_max = 250;
    d.relative = true;
    d.color_end = {0.25f, 0.5f, 0.75f, 0};
    d.alpha_variation = 0.5f;
    const auto bytes = d.to_bytes();
    static_assert(sizeof(bytes) == 128);
    EXPECT_EQ(bytes[4], 40);  // the emission, little-endian

    platform::testing::TempDir dir;
    const std::string whole = dir.write("sparks.psi", std::string(bytes.begin(), bytes.end())).string();
    const auto read = read_particle_description(whole);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->emission, 40);
    EXPECT_TRUE(read->relative);
    // 0.75 and 0.5 are exact in binary, so the values can be compared without a tolerance.
    EXPECT_EQ(read->color_end.blue, 0.75f);
    EXPECT_EQ(read->alpha_variation, 0.5f);

    // The skin's form divides speeds and accelerations by 100; a file that cannot be read is empty.
    const ParticleDescription skin = load_particle_description(whole);
    EXPECT_EQ(skin.speed_min, 1.5f);
    EXPECT_EQ(skin.speed_max, 2.5f);
    EXPECT_EQ(load_particle_description((dir / "none.psi").string()).emission, 0);

    // Cut to 100 of the 128 bytes, the file exists but cannot fill a description.
    const std::string short_file = dir.write("short.psi", std::string(bytes.begin(), bytes.begin() + 100)).string();
    for (const std::string& bad : {short_file, (dir / "none.psi").string()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read_particle_description(bad));
        ParticleEmitter emitter(bad, nullptr, 30.0f);
        EXPECT_FALSE(emitter.loaded());
        // Starting an emitter whose file failed to load is allowed; a full second at 30 steps per
        // second still bears nothing.
        emitter.start();
        emitter.advance(1.0f);
        EXPECT_EQ(emitter.live_count(), 0);
    }
}

}  // namespace
}  // namespace kovra::corvel

/*
 * Checks how an animation spot turns time into a frame of a cel strip, and what it does at either
 * end of a pass. The tests build small strips, move the clock by hand through set_time and update,
 * and compare the frame, the time and the playing state. The last test draws into a small picture
 * and reads one pixel back, which ties the play state to what is visible.
 */
#include "corvel/controls/animation_spot.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kovra::corvel {
namespace {

// A strip of cels one beside the other; cel i is filled with colours[i].
std::unique_ptr<Tulo::MemoryImage> strip(int cels, int cel_size, const std::vector<Tulo::Color>& colours = {})
{
    auto image = std::make_unique<Tulo::MemoryImage>(nullptr);
    image->SetSize(cels * cel_size, cel_size);
    image->SetCelColumns(cels);
    // The loop follows the colours, not the cels: without colours the strip stays unpainted, which
    // is enough for tests that look at timing alone.
    for (int i = 0; i < static_cast<int>(colours.size()); ++i)
        image->FillRect(Tulo::Rect{i * cel_size, 0, cel_size, cel_size}, colours[i], Tulo::DrawMode::normal);
    return image;
}

// Ten frames share the play time, so 1000 ms gives 100 ms a frame and 40 ms gives 4. A play time
// of 1 ms would leave 0 whole milliseconds a frame, and there the expected length is 100. At 250
// ms the frame is 250 / 100 = 2, whose cel starts at x = 2 * 4 = 8.
TEST(AnimationSpot, FrameLengthFromPlayTime)
{
    const auto image = strip(10, 4);
    AnimationSpot spot;
    spot.set_animation(image.get());
    EXPECT_EQ(spot.dimensions(), math::Dimensions2i(4, 4));
    const struct {
        float play;
        int play_ms;
        int frame_ms;
    } cases[] = {{1.0f, 1000, 100}, {0.04f, 40, 4}, {0.001f, 1, 100}};
    for (const auto& c : cases) {
        spot.set_play_time(c.play);
        EXPECT_EQ(to_milliseconds(spot.play_time()), c.play_ms);
        EXPECT_EQ(spot.frame_length_ms(), c.frame_ms);
    }
    spot.set_play_time(1.0f);
    spot.set_time(0.25f);
    EXPECT_EQ(spot.current_frame(), 2);
    EXPECT_EQ(spot.source_rect(), (Tulo::Rect{8, 0, 4, 4}));
    spot.set_time(1.0f);
    EXPECT_EQ(spot.current_frame(), 9);  // the last frame, not a tenth

    AnimationSpot empty;  // no frames yet: a usable frame length, no source rectangle
    empty.set_play_time(1.0f);
    EXPECT_EQ(empty.frame_length_ms(), 100);
    empty.set_time(0.5f);
    EXPECT_EQ(empty.source_rect(), Tulo::Rect{});
    empty.play();
    EXPECT_FALSE(empty.is_playing());
}

// Time left over at the end of a pass is not carried into the next: 1.005 s in a pass of 1 s lands
// on 0, not on 5 ms. Backward, 20 ms less 30 ms falls below 0, so a looping spot goes to 1000 ms
// and any other stops at 0.
TEST(AnimationSpot, EndOfPassStopsOrLoops)
{
    const auto image = strip(10, 4);
    const struct {
        int direction;
        bool loop;
        float start;
        float step;
        bool playing;
        int time_ms;
    } cases[] = {
        {0, false, 0.0f, 1.005f, false, 0},   // stops and rewinds
        {0, true, 0.0f, 1.005f, true, 0},     // restarts at exactly 0
        {0, false, 0.0f, 1.0f, true, 1000},   // the end itself is still inside the pass
        {1, true, 0.02f, 0.03f, true, 1000},  // backward past 0 jumps to the play time
        {1, false, 0.02f, 0.03f, false, 0},
    };
    for (const auto& c : cases) {
        AnimationSpot spot;
        spot.set_animation(image.get());
        spot.set_play_time(1.0f);
        spot.set_direction(c.direction);
        spot.set_loop(c.loop);
        spot.play();
        spot.set_time(c.start);
        spot.update(c.step);
        EXPECT_EQ(spot.is_playing(), c.playing);
        EXPECT_EQ(spot.is_stopped(), !c.playing);
        EXPECT_EQ(spot.time_ms(), c.time_ms);
    }
}

TEST(AnimationSpot, PauseFreezesTheTime)
{
    const auto image = strip(10, 4);
    AnimationSpot spot;
    spot.set_animation(image.get());
    spot.set_play_time(1.0f);
    spot.play();
    spot.update(0.3f);
    spot.pause();
    spot.update(0.3f);
    EXPECT_EQ(spot.time_ms(), 300);
    EXPECT_FALSE(spot.is_playing());
    spot.resume();
    spot.update(0.3f);
    // The step made during the pause does not count: 300 ms + 300 ms = 600 ms, which is frame 6.
    EXPECT_EQ(spot.current_frame(), 6);
    spot.set_direction(7);  // taken as forward, never an exception later
    EXPECT_EQ(spot.direction(), 0);
}

TEST(AnimationSpot, PositionAlphaAndCopy)
{
    AnimationSpot spot;
    spot.set_subpixel_position({-1.5f, 2.25f});
    // The whole-pixel position drops the fraction toward zero: -1.5 becomes -1, where rounding
    // down would give -2.
    EXPECT_EQ(spot.position(), math::Point2i(-1, 2));
    EXPECT_FLOAT_EQ(spot.subpixel_position().x(), -1.5f);
    EXPECT_FLOAT_EQ(spot.subpixel_position().y(), 2.25f);
    spot.set_position({-1, 2});  // the same point still drops the fraction
    EXPECT_FLOAT_EQ(spot.subpixel_position().x(), -1.0f);

    spot.set_alpha(1.2f);
    EXPECT_EQ(spot.color().GetAlpha(), 255);
    EXPECT_FLOAT_EQ(spot.alpha(), 1.0f);
    spot.set_alpha(0.5f);
    // 0.5 * 255 = 127.5 is rounded up to 128, while the 1.2 above is held at full opacity.
    EXPECT_EQ(spot.color().GetAlpha(), 128);

    const auto image = strip(4, 8);
    spot.set_animation(image.get());
    spot.set_play_time(0.4f);
    spot.set_loop(true);
    spot.set_color(Tulo::Color(1, 2, 3, 64));
    spot.play();
    const auto copy = spot.clone();
    EXPECT_EQ(copy->image(), image.get());
    // The play time travels with the copy: 400 ms over 4 cels. The running state does not, so a
    // copy of a playing spot has to be started by itself.
    EXPECT_EQ(copy->frame_length_ms(), 100);
    EXPECT_TRUE(copy->is_looping());
    EXPECT_FALSE(copy->is_playing());
    EXPECT_EQ(copy->color(), Tulo::Color(255, 255, 255, 64));  // only the alpha travels
}

// Pixels lie row after row in one array; the caller must keep x and y inside the picture, as
// nothing checks them here.
std::uint32_t pixel(Tulo::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

TEST(AnimationSpot, DrawsTheCurrentFrameOnlyWhilePlaying)
{
    const auto image = strip(2, 4, {Tulo::Color(255, 0, 0), Tulo::Color(0, 255, 0)});
    AnimationSpot spot;
    spot.set_animation(image.get());
    spot.set_play_time(0.2f);
    spot.set_position({2, 2});
    const auto draw = [&] {
        // A fresh target for each call keeps an earlier frame from being read as the present one.
        // The 4 x 4 cel at (2, 2) covers 2 to 5 both ways, so the probe at (3, 3) lies inside it.
        Tulo::MemoryImage target(nullptr);
        target.SetSize(8, 8);
        Tulo::Graphics g(&target);
        spot.draw(&g);
        // The blit may round a channel by one: answer which colour shows, if any.
        const std::uint32_t p = pixel(target, 3, 3);
        return std::string(p == 0 ? "none" : ((p >> 16) & 0xFF) > 250 ? "red" : ((p >> 8) & 0xFF) > 250 ? "green" : "other");
    };
    EXPECT_EQ(draw(), "none");  // never played
    spot.play();
    EXPECT_EQ(draw(), "red");
    // Two cels in 200 ms last 100 ms each, so 150 ms falls in the second; the next 100 ms reaches
    // 250 and passes the end.
    spot.update(0.15f);
    EXPECT_EQ(draw(), "green");
    spot.update(0.1f);  // past the end: stopped, hidden
    EXPECT_EQ(draw(), "none");
    spot.set_suppressed(false);
    EXPECT_EQ(draw(), "red");  // shown at time 0
}

}  // namespace
}  // namespace kovra::corvel
